// Literals: which texts are Boolean, real and complex literals, their values and types, the order
// of the evaluators, and the texts values are written back as.
#include "parsing/syntactic_parser.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "core/number_base.hpp"
#include "core/value_model.hpp"
#include "parser_text.hpp"

using namespace Zuvevoru;
using ParserTest::U;
using ParserTest::Utf8;

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

const Rtl::TFormatSettings FullStop{u'.', u','};
const Rtl::TFormatSettings Comma{u',', u'.'};

// The kind of literal a text is, with its value: "none", "Boolean true", "TFloat -5",
// "TComplex 1 -2000".
std::string Literal(const String& text) {
  TValue value;
  // The type starts as int's type, not null, so the check on a refusal proves that EvaluateLiteral
  // resets it.
  PTypeInfo type = TValue::From<int>(0).TypeInfo();
  const bool found = TParser::EvaluateLiteral(text, value, type);
  // EvaluateLiteral and IsLiteral must agree on every text.
  EXPECT_EQ(found, TParser::IsLiteral(text)) << Utf8(text);
  if (!found) {
    EXPECT_EQ(type, nullptr);
    EXPECT_TRUE(value.IsEmpty());
    return "none";
  }
  // The value must carry the same type that the evaluator reports.
  EXPECT_EQ(value.TypeInfo(), type);
  // Only values exactly equal to pi or the Euler number are printed by name. Others are printed
  // with 15 significant digits and a full stop, so 1e-5 reads "1E-5".
  const auto number = [](double x) {
    if (x == std::numbers::pi) return std::string("pi");
    if (x == Zovazadidu::EulerNumber) return std::string("e");
    return Utf8(Rtl::FloatToStrGeneral(x, FullStop, 15));
  };
  if (type == BooleanInfo()) {
    return std::string("Boolean ") + (value.RawBoolean() ? "true" : "false");
  }
  if (type == FloatInfo()) return "TFloat " + number(value.RawFloat());
  if (type == ComplexInfo()) {
    const auto z = value.AsType<TComplex>();
    return "TComplex " + number(z.Re) + " " + number(z.Im);
  }
  // Any other type fails the comparison with every expected outcome.
  return "unknown type";
}

struct TLiteralCase {
  const char* Text;
  const char* Outcome;
};

void ExpectLiterals(const Rtl::TFormatSettings& settings,
                    std::initializer_list<TLiteralCase> cases) {
  // The settings are made current before any case is read, because the decimal separator decides
  // which texts are reals.
  const Rtl::TScopedFormatSettings scope(settings);
  for (const TLiteralCase& c : cases) EXPECT_EQ(Literal(U(c.Text)), c.Outcome) << c.Text;
}

// A worked case: "1-2e+3I" has real part 1 and imaginary part -2e+3, so it reads as "TComplex 1
// -2000". "1+2-3I" is refused because a literal has at most one sign between its parts.
TEST(Literals, KindAndValueOfEachText) {
  ExpectLiterals(FullStop, {
                               // Booleans in any letter case.
                               {"True", "Boolean true"},
                               {"tRuE", "Boolean true"},
                               {"FALSE", "Boolean false"},
                               {"T", "none"},
                               // Reals: signs belong to the literal, words are exact.
                               {"-5", "TFloat -5"},
                               {"+5", "TFloat 5"},
                               {"5-", "none"},
                               {"1", "TFloat 1"},
                               {".5", "TFloat 0.5"},
                               {"5.", "TFloat 5"},
                               {" 3 ", "TFloat 3"},
                               {".", "none"},
                               {"1e-5", "TFloat 1E-5"},
                               {"1e400", "none"},
                               {"1e-400", "TFloat 0"},
                               {"1e99999", "none"},
                               {"e", "TFloat e"},
                               {"E", "none"},
                               {"2e", "none"},
                               {"2e1", "TFloat 20"},
                               {"∞", "TFloat INF"},
                               {"Inf", "TFloat INF"},
                               {"Infinity", "TFloat INF"},
                               {"-Inf", "none"},
                               {"INF", "none"},
                               {"inf", "none"},
                               {"π", "TFloat pi"},
                               {"Pi", "TFloat pi"},
                               {"PI", "none"},
                               {"NaN", "none"},
                               {"1,5", "none"},
                               {"0x10", "none"},
                               {"1 000", "none"},
                               // Complex numbers: the unit I after the imaginary part.
                               {"I", "TComplex 0 1"},
                               {"2I", "TComplex 0 2"},
                               {"-I", "TComplex 0 -1"},
                               {"+I", "TComplex 0 1"},
                               {"3-I", "TComplex 3 -1"},
                               {"1+2I", "TComplex 1 2"},
                               {"-1.5-2I", "TComplex -1.5 -2"},
                               {"2e-3I", "TComplex 0 0.002"},
                               {"1-2e+3I", "TComplex 1 -2000"},
                               {"1e-2-3e-4I", "TComplex 0.01 -0.0003"},
                               {"Pi+2I", "TComplex pi 2"},
                               {"3+1e-13I", "TComplex 3 1E-13"},
                               {"1e-300-1e-300I", "TComplex 1E-300 -1E-300"},
                               {"1+2-3I", "none"},
                               {"2i", "none"},
                               {"2πI", "none"},
                               {"xI", "none"},
                               {"II", "none"},
                               {"", "none"},
                               {"x", "none"},
                           });
}

TEST(Literals, TheDecimalSeparatorOfTheSettingsDecides) {
  ExpectLiterals(
      Comma,
      {
          {"2.5", "none"},  // neither a real nor, through its last character, a complex number
          {"2,5", "TFloat 2.5"},
          {"1,5-2,5I", "TComplex 1.5 -2.5"},
          {"1.5I", "none"},
      });
  double x = 0;
  // The overload with explicit settings reads "2.5" even though Comma is no longer current here.
  // Its scope ended with ExpectLiterals.
  EXPECT_TRUE(TParser::IsReal(u"2.5", FullStop, x));  // the explicit settings win
  EXPECT_EQ(x, 2.5);
  TComplex z;
  EXPECT_FALSE(TParser::IsComplex(u"2.5I", Comma, z));
}

TEST(Literals, OutResultsAreClearedOnRefusal) {
  // Each output starts non-zero, so the checks prove that a refusal clears it rather than leaving
  // it untouched.
  double x = 7;
  EXPECT_FALSE(TParser::IsReal(u"x", x));
  EXPECT_EQ(x, 0);
  bool b = true;
  EXPECT_FALSE(TParser::IsBoolean(u"yes", b));
  EXPECT_FALSE(b);
  TComplex z{4, 5};
  EXPECT_FALSE(TParser::IsComplex(u"4+5J", z));
  EXPECT_EQ(z.Re, 0);
  EXPECT_EQ(z.Im, 0);
  PTypeInfo t = FloatInfo();
  EXPECT_TRUE(TParser::EvaluateReal(u"yes", t).IsEmpty());
  EXPECT_EQ(t, nullptr);
  t = FloatInfo();
  EXPECT_TRUE(TParser::EvaluateComplex(u"3", t).IsEmpty());  // a real text is no complex one
  EXPECT_EQ(t, nullptr);
  t = FloatInfo();
  EXPECT_TRUE(TParser::EvaluateBoolean(u"1", t).IsEmpty());
  EXPECT_EQ(t, nullptr);
}

TEST(Literals, RealAndBooleanTexts) {
  const Rtl::TScopedFormatSettings fullStop(FullStop);
  // In double arithmetic 0.1 + 0.2 is not exactly 0.3, yet the text is "0.3", so RealToString
  // prints fewer digits than an exact round trip would need.
  EXPECT_EQ(Utf8(TParser::RealToString(0.1 + 0.2)), "0.3");
  EXPECT_EQ(Utf8(TParser::RealToString(1e-5)), "1E-5");
  EXPECT_EQ(Utf8(TParser::RealToString(-Inf)), "-INF");
  EXPECT_EQ(Utf8(TParser::BooleanToString(true)), "True");
  EXPECT_EQ(Utf8(TParser::BooleanToString(false)), "False");
  const Rtl::TScopedFormatSettings comma(Comma);
  EXPECT_EQ(Utf8(TParser::RealToString(2.5)), "2,5");
}

TEST(Literals, RealConstants) {
  struct TConstantCase {
    double X;
    const char* Symbol;  // "" when the value is no constant
  };
  // 3.14159265359 counts as π while 3.1416 does not. e + 9e-11 counts as e while e + 2e-10 does
  // not, so the accepted distance lies between these two offsets.
  const TConstantCase cases[] = {
      {3.14159265359, "π"},
      {std::numbers::pi, "π"},
      {3.1416, ""},
      {std::numbers::e + 9e-11, "e"},
      {std::numbers::e + 2e-10, ""},
      {NaN, ""},
      {Inf, ""},
      {0, ""},
  };
  for (const TConstantCase& c : cases) {
    // The symbol is preset to "stale" to prove that a refusal empties it.
    String symbol = u"stale";
    // A constant is expected exactly when the row's symbol is non-empty.
    EXPECT_EQ(TParser::IsRealConstant(c.X, symbol), *c.Symbol != 0) << c.X;
    EXPECT_EQ(Utf8(symbol), c.Symbol) << c.X;
  }
}

TEST(Literals, ComplexTexts) {
  const Rtl::TScopedFormatSettings fullStop(FullStop);
  struct TTextCase {
    TComplex Z;
    const char* Text;
  };
  // A zero real part is left out, a unit imaginary part prints as "I" or "-I", a zero imaginary
  // part beside a real part prints as "+0I", and negative zero prints like zero.
  const TTextCase cases[] = {
      {{0, 0}, "0I"},
      {{0, 1}, "I"},
      {{0, -1}, "-I"},
      {{0, 2}, "2I"},
      {{3, 0}, "3+0I"},
      {{3, 1}, "3+I"},
      {{3, -1}, "3-I"},
      {{3, -2.5}, "3-2.5I"},
      {{-0.0, -0.0}, "0I"},
      {{NaN, 1}, "NAN+I"},
      {{NaN, NaN}, "NaNI"},
      {{0, NaN}, "NANI"},
      {{1e20, -1e-7}, "1E20-1E-7I"},
  };
  for (const TTextCase& c : cases) {
    EXPECT_EQ(Utf8(TParser::ComplexToString(c.Z)), c.Text) << c.Text;
  }
  // What a complex literal's value prints as reads back as the same value.
  for (const char* text : {"1-2000I", "-1.5-2I", "3+I", "-I", "0.25I"}) {
    // Each text is read with FullStop current and must print back unchanged.
    TComplex z;
    ASSERT_TRUE(TParser::IsComplex(U(text), z)) << text;
    EXPECT_EQ(Utf8(TParser::ComplexToString(z)), text);
  }
}

TEST(Literals, ComplexConstants) {
  const Rtl::TScopedFormatSettings fullStop(FullStop);
  struct TConstantCase {
    TComplex Z;
    const char* Symbol;
  };
  // A part that is tiny beside the other is dropped: {2, 1e-12} becomes "2+0I" and {1e-12, 3}
  // becomes "3I". {1, 1} has no such part and is no constant.
  const TConstantCase cases[] = {
      {{0, 0}, "0I"},
      {{2, 1e-12}, "2+0I"},
      {{1e-12, 3}, "3I"},
      {{1e-13, 1e-25}, "1E-13+0I"},  // the real part stays, however small
      {{1, 1}, ""},
      {{1e-300, 1e300}, "1E300I"},  // an overflowing ratio is no error, just not small
      {{NaN, 1}, ""},
  };
  for (const TConstantCase& c : cases) {
    String symbol = u"stale";
    EXPECT_EQ(TParser::IsComplexConstant(c.Z, symbol), *c.Symbol != 0) << c.Symbol;
    EXPECT_EQ(Utf8(symbol), c.Symbol);
  }
}

// A registered kind comes after the three of the parser: it decides only texts they refuse.
TEST(Literals, RegisteredEvaluatorsComeLast) {
  // Registration is global. This assertion holds only if no earlier test in the same process
  // registered an evaluator.
  ASSERT_EQ(TParser::LiteralEvaluators().size(), 3u);
  TParser::RegisterLiteralEvaluator(
      [](std::u16string_view text) { return text == u"2" || text == u"\u22A4\u22A4"; },
      [](std::u16string_view text, PTypeInfo& t) {
        t = Rtl::StringType();
        return TValue::FromString(String(text));
      });
  EXPECT_EQ(TParser::LiteralEvaluators().size(), 4u);
  // A null pair is not added, so the count stays at four.
  TParser::RegisterLiteralEvaluator(nullptr, nullptr);
  EXPECT_EQ(TParser::LiteralEvaluators().size(), 4u);
  TValue value;
  PTypeInfo type = nullptr;
  ASSERT_TRUE(TParser::EvaluateLiteral(u"\u22A4\u22A4", value, type));
  EXPECT_EQ(type, Rtl::StringType());
  EXPECT_EQ(Utf8(value.StringPayload()), "⊤⊤");
  // The new evaluator also accepts "2", but the real evaluator is asked first, so "2" stays a
  // TFloat.
  EXPECT_EQ(Literal(u"2"), "TFloat 2");
}

}  // namespace
