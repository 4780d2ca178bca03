// Real <-> text conversions of the runtime layer: the general format and the decimal reader.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/rtl/format.hpp"

using namespace Rtl;

namespace {

TFormatSettings Dot() { return TFormatSettings{u'.', u','}; }
TFormatSettings Comma() { return TFormatSettings{u',', u'.'}; }

struct TGeneralCase {
  const char* Name;
  double Value;
  const char16_t* Text;
};

TEST(FloatToStrGeneral, FifteenSignificantDigits) {
  const double inf = std::numeric_limits<double>::infinity();
  const TGeneralCase cases[] = {
      {"third", 1.0 / 3, u"0.333333333333333"},
      {"two thirds", 2.0 / 3, u"0.666666666666667"},
      {"tenth", 0.1, u"0.1"},
      {"ten thousandth", 0.0001, u"0.0001"},
      {"hundred thousandth", 0.00001, u"1E-5"},
      {"1e15", 1e15, u"1E15"},
      {"1e15 - 1", 1e15 - 1, u"999999999999999"},
      {"1e300", 1e300, u"1E300"},
      {"1e-300", 1e-300, u"1E-300"},
      {"hundred", 100, u"100"},
      {"half past", 1234567.5, u"1234567.5"},
      {"negative", -2.5, u"-2.5"},
      {"zero", 0.0, u"0"},
      {"negative zero", -0.0, u"0"},
      {"nan", std::nan(""), u"NAN"},
      {"inf", inf, u"INF"},
      {"-inf", -inf, u"-INF"},
      {"rounds up to a new digit", 9.9999999999999999e14, u"1E15"},
      {"scientific with digits", -1.5e-7, u"-1.5E-7"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToUtf8(FloatToStrGeneral(c.Value, Dot())), ToUtf8(c.Text)) << c.Name;
  }
}

TEST(FloatToStrGeneral, UsesTheDecimalSeparatorOfTheSettings) {
  EXPECT_EQ(FloatToStrGeneral(1.0 / 3, Comma()), u"0,333333333333333");
  EXPECT_EQ(FloatToStrGeneral(-1.5e-7, Comma()), u"-1,5E-7");
}

struct TReadCase {
  const char16_t* Text;
  bool Ok;
  double Value;
};

TEST(TryStrToFloat, DecimalNumbers) {
  const TReadCase cases[] = {
      {u"2.5", true, 2.5},  {u"-3", true, -3},       {u"+3", true, 3},
      {u".5", true, 0.5},   {u"5.", true, 5},        {u"1e-5", true, 1e-5},
      {u"2e1", true, 20},   {u"  7  ", true, 7},     {u"1e400", false, 0},
      {u"1e-400", true, 0}, {u"1e-5000", true, 0},   {u"1e99999999", false, 0},
      {u"2e", false, 0},    {u"e", false, 0},        {u".", false, 0},
      {u"", false, 0},      {u"1,5", false, 0},      {u"1.2.3", false, 0},
      {u"inf", false, 0},   {u"NaN", false, 0},      {u"0x10", false, 0},
      {u"1 2", false, 0},   {u"0.000e999", true, 0}, {u"4.9e-324", true, 4.9e-324},
  };
  for (const auto& c : cases) {
    double x = -123;
    EXPECT_EQ(TryStrToFloat(c.Text, x, Dot()), c.Ok) << ToUtf8(c.Text);
    EXPECT_EQ(x, c.Ok ? c.Value : -123) << ToUtf8(c.Text);
  }
}

TEST(TryStrToFloat, CommaSettingsRefuseTheFullStop) {
  double x = 0;
  EXPECT_FALSE(TryStrToFloat(u"2.5", x, Comma()));
  EXPECT_TRUE(TryStrToFloat(u"2,5", x, Comma()));
  EXPECT_EQ(x, 2.5);
}

}  // namespace
