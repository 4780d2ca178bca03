// Real <-> text conversions of the runtime layer: the general format and the decimal reader.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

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

// The written exponent was clamped to 1024 before the digits were counted, and leading zeros
// counted as digits: long texts read as the wrong power of ten or were refused.
TEST(TryStrToFloat, LongTextsReadAsTheCorrectlyRoundedDoubleOfTheirValue) {
  const std::u16string zeros730(730, u'0');
  const std::u16string zeros1000(1000, u'0');
  // 1 + 2^-53, exactly halfway between 1 and the next double: ties go to the even 1, anything
  // above goes up, however far down the excess is written.
  const std::u16string half = u"1.00000000000000011102230246251565404236316680908203125";
  struct {
    const char* Name;
    std::u16string Text;
    bool Ok;
    double Value;
  } cases[] = {
      {"730 zeros after the point, e1030", u"0." + zeros730 + u"1e1030", true, 1e299},
      {"722 zeros before e-1030", u"1" + std::u16string(722, u'0') + u"e-1030", true, 1e-308},
      {"400 leading zeros, e-399", std::u16string(400, u'0') + u"1e-399", true, 0},
      {"400 leading zeros, e-300", std::u16string(400, u'0') + u"1e-300", true, 1e-300},
      {"1000 zeros after the point, e1001", u"0." + zeros1000 + u"1e1001", true, 1},
      {"1000 zeros after the point, e1310", u"0." + zeros1000 + u"1e1310", false, 0},
      {"a thousand digits", u"1" + zeros1000, false, 0},
      {"a subnormal written long", u"0." + zeros730 + u"5e407", true, 5e-324},
      {"an exact tie", half, true, 1},
      {"a tie passed far down", half + zeros1000 + u"1", true, std::nextafter(1.0, 2.0)},
      {"a huge exponent", u"1e99999999999999999999999", false, 0},
      {"a huge negative exponent", u"-1e-99999999999999999999999", true, -0.0},
      {"zero with a huge exponent", u"0e99999999999999999999999", true, 0},
      {"beyond the range", u"1e309", false, 0},
  };
  for (const auto& c : cases) {
    double x = -123;
    EXPECT_EQ(TryStrToFloat(c.Text, x, Dot()), c.Ok) << c.Name;
    EXPECT_EQ(x, c.Ok ? c.Value : -123) << c.Name;
    if (c.Ok) {
      EXPECT_EQ(std::signbit(x), std::signbit(c.Value)) << c.Name;
    }
  }
}

// The four largest doubles printed as 1.79769313486232E308, which was refused as beyond the
// range: a text that passes the largest double by less than half a unit of its last written
// digit reads as the largest double.
TEST(TryStrToFloat, TextsJustAboveTheLargestDoubleReadAsIt) {
  const double largest = std::numeric_limits<double>::max();
  struct {
    const char16_t* Text;
    bool Ok;
    double Value;
  } cases[] = {
      {u"1.79769313486232E308", true, largest},
      {u"-1.79769313486232E308", true, -largest},
      {u"1.7976931348623158e308", true, largest},  // rounds to it anyway
      {u"1.797693134862316E308", true, largest},   // 0.3 of its last digit above
      {u"2E308", true, largest},
      {u"1.79769313486233E308", false, 0},   // 1.4 of its last digit above
      {u"1.797693134862317E308", false, 0},  // 1.3 of its last digit above
      {u"1.7976931348623159e308", false, 0},
      {u"1.797693134862320000E308", false, 0},  // every written digit counts
      {u"3E308", false, 0},
      {u"1E309", false, 0},
  };
  for (const auto& c : cases) {
    double x = -123;
    EXPECT_EQ(TryStrToFloat(c.Text, x, Dot()), c.Ok) << ToUtf8(c.Text);
    EXPECT_EQ(x, c.Ok ? c.Value : -123) << ToUtf8(c.Text);
  }
}

TEST(TryStrToFloat, ThePrintedTextOfEveryFiniteValueReadsBackNearIt) {
  std::vector<double> values;
  double v = std::numeric_limits<double>::max();
  for (int i = 0; i < 8; ++i, v = std::nextafter(v, 0.0)) values.push_back(v);
  for (int e = -1074; e <= 1023; ++e) {
    values.push_back(std::ldexp(1.0, e));
    values.push_back(std::ldexp(1.9999999999999998, e));
  }
  for (const double value : values) {
    for (const double signedValue : {value, -value}) {
      const String text = FloatToStrGeneral(signedValue, Dot());
      double x = 0;
      ASSERT_TRUE(TryStrToFloat(text, x, Dot())) << ToUtf8(text);
      // 15 digits keep the value to half a unit of the fifteenth, subnormals to their spacing.
      EXPECT_LE(std::fabs(x - signedValue), std::fabs(signedValue) * 5e-15 + 5e-324)
          << ToUtf8(text);
    }
  }
}

TEST(TryStrToFloat, CommaSettingsRefuseTheFullStop) {
  double x = 0;
  EXPECT_FALSE(TryStrToFloat(u"2.5", x, Comma()));
  EXPECT_TRUE(TryStrToFloat(u"2,5", x, Comma()));
  EXPECT_EQ(x, 2.5);
}

}  // namespace
