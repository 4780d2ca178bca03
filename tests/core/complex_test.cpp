// Complex numbers: construction and reduction, tolerant equality, arithmetic and its zero
// divisors, the elementary functions against the standard library, their special values, the
// text form, the declared operator overloads and the converting read of a value.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <string>

#include "core/exceptions.hpp"
#include "core/utilities_operators.hpp"
#include "core/value_model.hpp"
#include "core/zovazadidu_complex.hpp"

using Rtl::TValue;
using Zovazadidu::TComplex;
using Zovazadidu::TFloat;

namespace {

using C = TComplex;
using Std = std::complex<double>;

constexpr double Pi = std::numbers::pi;
const double Inf = std::numeric_limits<double>::infinity();

std::string Utf8(std::u16string_view s) { return Rtl::ToUtf8(s); }

std::string Show(const C& z) { return Utf8(z.ToString(Rtl::TFormatSettings{})); }

/// Exactly the same parts, NaN matching NaN and the sign of zero ignored.
void ExpectParts(const C& z, double re, double im, const std::string& what) {
  const auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
  EXPECT_TRUE(same(z.Re, re) && same(z.Im, im)) << what << ": " << Show(z);
}

/// The call raises exactly E with exactly that message.
template <class E>
void ExpectFailure(const std::function<void()>& call, const char* message, const char* what) {
  try {
    call();
    ADD_FAILURE() << what << ": no exception, expected " << message;
  } catch (const E& e) {
    EXPECT_EQ(Utf8(e.Message()), message) << what;
  }
}

TEST(Complex, ConstructionReducesAndOperatorsDoNot) {
  ExpectParts(C::Create(1e-13, 2), 0, 2, "Create drops a tiny real part");
  ExpectParts(C::Create(3, -1e-12), 3, 0, "the bound itself counts as zero");
  ExpectParts(C::Create(-2.5), -2.5, 0, "a real");
  ExpectParts(C::Polar(2, Pi / 2), 0, 2, "Polar reduces cos(pi/2)");
  ExpectParts(C::Polar(2, Pi), -2, 0, "Polar reduces sin(pi)");
  EXPECT_EQ((C{1e-13, 0} + C{0, 2}).Re, 1e-13) << "the sum keeps the tiny part";
  EXPECT_EQ((C{1, 1e-13} * 1.0).Im, 1e-13) << "a product keeps the tiny part";
  // The constants are built directly.
  ExpectParts(C::NaN, NAN, NAN, "NaN");
  ExpectParts(C::PositiveInfinity, Inf, 0, "PositiveInfinity");
  ExpectParts(C::NegativeInfinity, -Inf, 0, "NegativeInfinity");
  ExpectParts(C::NegativeI, 0, -1, "NegativeI");
}

TEST(Complex, PredicatesAndMeasures) {
  EXPECT_TRUE((C{1e-12, -1e-12}.IsZero()));
  EXPECT_FALSE((C{1.1e-12, 0}.IsZero()));
  EXPECT_FALSE(C::NaN.IsZero());
  EXPECT_TRUE((C{1, -Inf}.IsInfinite()));
  EXPECT_FALSE(C::NaN.IsInfinite());
  EXPECT_TRUE((C{NAN, 0}.IsNaN()));
  EXPECT_FALSE(C::PositiveInfinity.IsNaN());
  EXPECT_EQ((C{3, -4}.Modulus()), 5);
  EXPECT_EQ(C::Abs(C{-3, 4}), 5);
  EXPECT_EQ(C::AbsSqr(C{-3, 4}), 25);
  EXPECT_EQ(C::Angle(C{0, 2}), Pi / 2);
  EXPECT_EQ((C{-1, -0.0}.Phase()), -Pi);
}

TEST(Complex, ToleranceEquality) {
  struct {
    C A;
    C B;
    bool Equal;
  } cases[] = {
      {{1, 2}, {1 + 1e-13, 2}, true},
      {{1e6, 0}, {1e6 + 1e-7, 0}, true},
      {{1e6, 0}, {1e6 + 1e-5, 0}, false},
      {{1e-13, 0}, {0, -1e-13}, true},
      {{1, 2}, {1, 2.000001}, false},
      {{0, 0}, {2e-12, 0}, false},
      {C::PositiveInfinity, C::PositiveInfinity, false},
      {C::NaN, C::NaN, false},
      {{1e308, 0}, {-1e308, 0}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.A == c.B, c.Equal) << Show(c.A) << " vs " << Show(c.B);
    EXPECT_EQ(c.A != c.B, !c.Equal) << Show(c.A) << " vs " << Show(c.B);
  }
}

TEST(Complex, Arithmetic) {
  const C a{1, 2};
  struct {
    const char* What;
    C Result;
    double Re;
    double Im;
  } cases[] = {
      {"z + z", a + C{3, 4}, 4, 6},
      {"x + z", 2 + a, 3, 2},
      {"z + x", a + 2, 3, 2},
      {"z - z", a - C{3, 5}, -2, -3},
      {"x - z", 5 - a, 4, -2},
      {"z - x", a - 5, -4, 2},
      {"z * z", a * C{3, 4}, -5, 10},
      {"x * z", 2 * a, 2, 4},
      {"z * x", a * -1, -1, -2},
      {"z / z", C{-5, 10} / C{3, 4}, 1, 2},
      {"x / z", 2 / C{1, 1}, 1, -1},
      {"z / x", C{2, 4} / 2, 1, 2},
      {"z / tiny x", C{1e-7, 2e-7} / 1e-7, 1, 2},
      {"-z", -a, -1, -2},
      {"conjugate", C::Conjugate(a), 1, -2},
      {"inverse", C::Inverse(C{0, 2}), 0, -0.5},
      {"sqr", C::Sqr(a), -3, 4},
  };
  for (const auto& c : cases) ExpectParts(c.Result, c.Re, c.Im, c.What);
}

TEST(Complex, ZeroDivisorsFail) {
  const C a{1, 2};
  struct {
    const char* What;
    std::function<void()> Call;
  } cases[] = {
      {"z / (1e-7, 0): the squares sum to 1e-14",
       [&] {
         (void)(a / C{1e-7, 0});
       }},
      {"x / (0, 1e-7)",
       [] {
         (void)(1.0 / C{0, 1e-7});
       }},
      {"z / 0", [&] { (void)(a / 0.0); }},
      {"z / 1e-13", [&] { (void)(a / 1e-13); }},
      {"inverse of zero", [] { (void)C::Inverse(C::Zero); }},
      {"inverse of (1e-7, 1e-7)",
       [] {
         (void)C::Inverse(C{1e-7, 1e-7});
       }},
      {"tan where cos 2re + cosh 2im vanishes",
       [] {
         (void)C::Tan(C{3 * Pi / 2, 0});
       }},
      {"cot of pi: sin pi is below the tolerance",
       [] {
         (void)C::Cot(C{Pi, 0});
       }},
      {"csc of pi",
       [] {
         (void)C::Csc(C{Pi, 0});
       }},
      {"log to the base 1",
       [] {
         (void)C::LogN(1, C{2, 0});
       }},
      {"complex root of degree 0",
       [] {
         (void)C::Root(C::Zero, C{2, 0});
       }},
  };
  for (const auto& c : cases) {
    ExpectFailure<Rtl::EDivByZero>(c.Call, "Division by zero", c.What);
  }
}

TEST(Complex, PartsFollowTheCheckedDoubleArithmetic) {
  ExpectFailure<Rtl::EOverflow>(
      [] {
        (void)(C{1e308, 0} + C{1e308, 0});
      },
      "Floating point overflow", "sum beyond the range");
  ExpectFailure<Rtl::EOverflow>(
      [] {
        (void)C::Exp(C{1000, 0});
      },
      "Floating point overflow", "exp beyond the range");
  ExpectFailure<Rtl::EZeroDivide>(
      [] {
        (void)C::Root(0.0, C{2, 0});
      },
      "Floating point division by zero", "real root of degree 0");
  ExpectParts(C::Exp(C{-1000, 0}), 0, 0, "underflow is silent");
  ExpectParts(C::NaN + C{1, 1}, NAN, NAN, "a NaN passes through");
}

/// The quotient in long double, whose range holds every square of a double.
Std LongQuotient(const C& a, const C& b) {
  using L = long double;
  const L d = L(b.Re) * b.Re + L(b.Im) * b.Im;
  return {static_cast<double>((L(a.Re) * b.Re + L(a.Im) * b.Im) / d),
          static_cast<double>((L(a.Im) * b.Re - L(a.Re) * b.Im) / d)};
}

TEST(Complex, QuotientsOfLargeNumbersAreNoOverflow) {
  // The squared modulus or a product of the textbook formula leaves the double range; the
  // quotient does not.
  ExpectParts(C{1e200, 0} / C{1e200, 0}, 1, 0, "(1e200+0I)/(1e200+0I)");
  ExpectParts(C{1e300, 1e300} / C{1e300, 1e300}, 1, 0, "(1e300+1e300I)/(1e300+1e300I)");
  ExpectParts(C{1e308, 1e308} / C{1, 1}, 1e308, 0, "(1e308+1e308I)/(1+1I): the sum overflows");
  ExpectParts(C{-1e308, 0} / C{-1e308, 0}, 1, 0, "the largest parts");
  ExpectParts(C{1e-300, 0} / C{1e300, 0}, 0, 0, "a quotient below the range underflows silently");
  const struct {
    const char* What;
    C A, B;
  } cases[] = {
      {"(3+4I)/(1e200+2e200I)", {3, 4}, {1e200, 2e200}},
      {"(1e300-1e299I)/(-2e299+7e300I)", {1e300, -1e299}, {-2e299, 7e300}},
      {"(1e308+1e-300I)/(1e-300+1e155I)", {1e308, 1e-300}, {1e-300, 1e155}},
      {"(-1.7e308+1.7e308I)/(1.7e308+1e308I)", {-1.7e308, 1.7e308}, {1.7e308, 1e308}},
      {"(1e250+1e250I)/(3e160-4e160I)", {1e250, 1e250}, {3e160, -4e160}},
  };
  // Within 1e-14 of the modulus of the quotient, in each part.
  const auto expectQuotient = [](const C& q, const C& a, const C& b, const char* what) {
    const Std truth = LongQuotient(a, b);
    EXPECT_LE(std::abs(Std(q.Re, q.Im) - truth), 1e-14 * std::abs(truth)) << what;
  };
  for (const auto& c : cases) expectQuotient(c.A / c.B, c.A, c.B, c.What);
  // A real over a complex and the inverse take the same road.
  expectQuotient(2.0 / C{1e200, 1e200}, C{2, 0}, C{1e200, 1e200}, "2/(1e200+1e200I)");
  expectQuotient(C::Inverse(C{1e300, 0}), C::Unity, C{1e300, 0}, "inverse of 1e300");
  expectQuotient(C::Inverse(C{0, -1e200}), C::Unity, C{0, -1e200}, "inverse of -1e200I");
  // A quotient beyond the range still overflows, and the zero test of the divisor stays.
  ExpectFailure<Rtl::EOverflow>(
      [] {
        (void)(C{1e308, 1e308} / C{1e-5, 1e-5});
      },
      "Floating point overflow", "a quotient beyond the range");
  ExpectFailure<Rtl::EOverflow>(
      [] {
        (void)(C{1e308, 0} / C{1e-200, 1e-5});
      },
      "Floating point overflow", "a quotient beyond the range");
  ExpectFailure<Rtl::EDivByZero>(
      [] {
        (void)(C{1e300, 1e300} / C{1e-200, 1e-200});
      },
      "Division by zero", "a divisor that is zero within 1e-12");
  // With an infinite part the textbook formula keeps every answer, its overflows included.
  ExpectFailure<Rtl::EOverflow>(
      [] {
        (void)(C{Inf, 0} / C{1e300, 1e300});
      },
      "Floating point overflow", "an infinite dividend");
  ExpectFailure<Rtl::EInvalidOp>(
      [] {
        (void)(C{1e300, 1e300} / C{Inf, 0});
      },
      "Invalid floating point operation", "an infinite divisor");
}

/// Every function against the standard library at points off the branch cuts.
TEST(Complex, ElementaryFunctionsAgreeWithTheStandardLibrary) {
  using F = std::function<C(const C&)>;
  using G = std::function<Std(Std)>;
  const Std one(1, 0);
  struct {
    const char* Name;
    F Ours;
    G Reference;
  } functions[] = {
      {"Exp", C::Exp, [](Std z) { return std::exp(z); }},
      {"Ln", C::Ln, [](Std z) { return std::log(z); }},
      {"Log10", C::Log10, [](Std z) { return std::log10(z); }},
      {"Log2", C::Log2, [](Std z) { return std::log(z) / std::numbers::ln2; }},
      {"LogN 3", [](const C& z) { return C::LogN(3, z); },
       [](Std z) { return std::log(z) / std::log(3.0); }},
      {"Sqrt", C::Sqrt, [](Std z) { return std::sqrt(z); }},
      {"Power",
       [](const C& z) {
         return C::Power(z, C{0.5, -1.5});
       },
       [](Std z) { return std::pow(z, Std(0.5, -1.5)); }},
      {"Power real exponent", [](const C& z) { return C::Power(z, 2.5); },
       [](Std z) { return std::pow(z, 2.5); }},
      {"Power real base", [](const C& z) { return C::Power(1.7, z); },
       [](Std z) { return std::pow(Std(1.7), z); }},
      {"Root",
       [](const C& z) {
         return C::Root(C{2, 1}, z);
       },
       [](Std z) { return std::pow(z, 1.0 / Std(2, 1)); }},
      {"Root real degree", [](const C& z) { return C::Root(3.0, z); },
       [](Std z) { return std::pow(z, 1.0 / 3); }},
      {"Root of a real", [](const C& z) { return C::Root(z, 2.0); },
       [](Std z) { return std::pow(Std(2.0), 1.0 / z); }},
      {"Cos", C::Cos, [](Std z) { return std::cos(z); }},
      {"Sin", C::Sin, [](Std z) { return std::sin(z); }},
      {"Tan", C::Tan, [](Std z) { return std::tan(z); }},
      {"Cot", C::Cot, [&](Std z) { return one / std::tan(z); }},
      {"Csc", C::Csc, [&](Std z) { return one / std::sin(z); }},
      {"Sec", C::Sec, [&](Std z) { return one / std::cos(z); }},
      {"ArcSin", C::ArcSin, [](Std z) { return std::asin(z); }},
      {"ArcCos", C::ArcCos, [](Std z) { return std::acos(z); }},
      {"ArcTan", C::ArcTan, [](Std z) { return std::atan(z); }},
      {"ArcCot", C::ArcCot, [&](Std z) { return std::atan(one / z); }},
      {"ArcCsc", C::ArcCsc, [&](Std z) { return std::asin(one / z); }},
      {"ArcSec", C::ArcSec, [&](Std z) { return std::acos(one / z); }},
      {"CosH", C::CosH, [](Std z) { return std::cosh(z); }},
      {"SinH", C::SinH, [](Std z) { return std::sinh(z); }},
      {"TanH", C::TanH, [](Std z) { return std::tanh(z); }},
      {"CotH", C::CotH, [&](Std z) { return one / std::tanh(z); }},
      {"CscH", C::CscH, [&](Std z) { return one / std::sinh(z); }},
      {"SecH", C::SecH, [&](Std z) { return one / std::cosh(z); }},
      {"ArcSinH", C::ArcSinH, [](Std z) { return std::asinh(z); }},
      {"ArcCosH", C::ArcCosH, [](Std z) { return std::acosh(z); }},
      {"ArcTanH", C::ArcTanH, [](Std z) { return std::atanh(z); }},
      {"ArcCotH", C::ArcCotH, [&](Std z) { return std::atanh(one / z); }},
      {"ArcCscH", C::ArcCscH, [&](Std z) { return std::asinh(one / z); }},
      {"ArcSecH", C::ArcSecH, [&](Std z) { return std::acosh(one / z); }},
  };
  const C points[] = {{0.5, 0.3}, {-1.2, 0.7}, {2, -1.5}, {-0.3, -0.8}, {0.1, 3}};
  for (const auto& f : functions) {
    for (const C& z : points) {
      const C ours = f.Ours(z);
      const Std expected = f.Reference(Std(z.Re, z.Im));
      const double scale = std::max(1.0, std::abs(expected));
      EXPECT_NEAR(ours.Re, expected.real(), 1e-12 * scale) << f.Name << " of " << Show(z);
      EXPECT_NEAR(ours.Im, expected.imag(), 1e-12 * scale) << f.Name << " of " << Show(z);
    }
  }
}

TEST(Complex, SpecialValues) {
  const C halfPi{Pi / 2, 0};
  struct {
    const char* What;
    C Result;
    double Re;
    double Im;
  } cases[] = {
      {"Power(1e-7, 2): a tiny base", C::Power(C{1e-7, 0}, C{2, 0}), 0, 0},
      {"Power(0, 0)", C::Power(C::Zero, C::Zero), 1, 0},
      {"Power(0, 1e-5)", C::Power(C::Zero, C{1e-5, 0}), 0, 0},
      {"Power(0, 1e-7): a tiny exponent", C::Power(C::Zero, C{1e-7, 0}), 1, 0},
      {"Sqrt(-4)", C::Sqrt(C{-4, 0}), 0, 2},
      {"Sqrt(-4 - 0i)", C::Sqrt(C{-4, -0.0}), 0, 2},
      {"Sqrt(-3 - 4i)", C::Sqrt(C{-3, -4}), 1, -2},
      {"Sqrt(3 + 4i)", C::Sqrt(C{3, 4}), 2, 1},
      {"Sqrt(tiny)", C::Sqrt(C{1e-13, -1e-13}), 0, 0},
      {"Ln(0)", C::Ln(C::Zero), -Inf, 0},
      {"Log10(0)", C::Log10(C::Zero), -Inf, 0},
      {"Log2(0)", C::Log2(C{1e-13, 0}), -Inf, 0},
      {"LogN(10, 0)", C::LogN(10, C::Zero), -Inf, 0},
      {"Tan(pi/2)", C::Tan(halfPi), NAN, NAN},
      {"Tan(pi/2 within the tolerance)", C::Tan(C{Pi / 2 + 1e-13, 0}), NAN, NAN},
      {"Sec(pi/2)", C::Sec(halfPi), NAN, NAN},
      {"Cot(0)", C::Cot(C::Zero), NAN, NAN},
      {"Csc(0)", C::Csc(C::Zero), NAN, NAN},
      {"ArcCsc(0)", C::ArcCsc(C::Zero), NAN, NAN},
      {"ArcSec(0)", C::ArcSec(C::Zero), NAN, NAN},
      {"CotH(0)", C::CotH(C::Zero), NAN, NAN},
      {"CscH(0)", C::CscH(C::Zero), NAN, NAN},
      {"ArcCscH(0)", C::ArcCscH(C::Zero), NAN, NAN},
      {"TanH(0)", C::TanH(C::Zero), 0, 0},
      {"ArcTan(0)", C::ArcTan(C::Zero), 0, 0},
      {"ArcTanH(1)", C::ArcTanH(C::Unity), Inf, 0},
      {"ArcTanH(-1)", C::ArcTanH(C::NegativeUnity), -Inf, 0},
      {"ArcCotH(1)", C::ArcCotH(C{1 + 1e-13, 0}), Inf, 0},
      {"ArcCotH(-1)", C::ArcCotH(C::NegativeUnity), -Inf, 0},
      {"ArcSecH(0)", C::ArcSecH(C::Zero), Inf, 0},
      {"SecH(0)", C::SecH(C::Zero), 1, 0},
  };
  for (const auto& c : cases) ExpectParts(c.Result, c.Re, c.Im, c.What);
}

TEST(Complex, TextForm) {
  const Rtl::TFormatSettings dot{u'.', u','};
  const Rtl::TFormatSettings comma{u',', u'.'};
  struct {
    C Value;
    const Rtl::TFormatSettings& Settings;
    const char* Text;
  } cases[] = {
      {{2, 3}, dot, "2+3I"},
      {{2, -3}, dot, "2-3I"},
      {{0, 1}, dot, "0+1I"},
      {{-1.5, 0}, dot, "-1.5+0I"},
      {{-1.5, 0.25}, comma, "-1,5+0,25I"},
      {{1.0 / 3, -1e-20}, dot, "0.333333333333333-1E-20I"},
      {{0, -0.0}, dot, "0+0I"},
      {C::NaN, dot, "NAN-NANI"},
      {{Inf, -Inf}, dot, "INF-INFI"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8(c.Value.ToString(c.Settings)), c.Text);
  Rtl::TScopedFormatSettings process(comma);
  EXPECT_EQ(Utf8(C{0.5, -2}.ToString()), "0,5-2I");
}

TEST(ComplexOverloads, DeclaredInOrder) {
  const Rtl::PTypeInfo c = Zuvevoru::ComplexInfo();
  const Rtl::PTypeInfo f = Zuvevoru::FloatInfo();
  const Rtl::PTypeInfo b = Zuvevoru::BooleanInfo();
  struct {
    const char16_t* Name;
    std::vector<Rtl::PTypeInfo> Parameters;
    Rtl::PTypeInfo Result;
  } expected[] = {
      {u"&op_Addition", {c, c}, c},    {u"&op_Addition", {f, c}, c},
      {u"&op_Addition", {c, f}, c},    {u"&op_Subtraction", {c, c}, c},
      {u"&op_Subtraction", {f, c}, c}, {u"&op_Subtraction", {c, f}, c},
      {u"&op_Multiply", {c, c}, c},    {u"&op_Multiply", {f, c}, c},
      {u"&op_Multiply", {c, f}, c},    {u"&op_Division", {c, c}, c},
      {u"&op_Division", {f, c}, c},    {u"&op_Division", {c, f}, c},
      {u"&op_UnaryNegation", {c}, c},  {u"&op_Equality", {c, c}, b},
      {u"&op_Inequality", {c, c}, b},
  };
  const auto& overloads = c->Overloads();
  ASSERT_EQ(overloads.size(), std::size(expected));
  for (std::size_t i = 0; i < overloads.size(); ++i) {
    EXPECT_EQ(Utf8(overloads[i].Name), Utf8(expected[i].Name)) << i;
    EXPECT_EQ(overloads[i].Parameters, expected[i].Parameters) << i;
    EXPECT_EQ(overloads[i].ReturnType, expected[i].Result) << i;
    EXPECT_NE(overloads[i].Invoke, nullptr) << i;
  }
}

TValue Call(const Rtl::TOperatorOverload& op, std::initializer_list<TValue> arguments) {
  return op.Invoke(std::span<const TValue>(arguments.begin(), arguments.size()));
}

TEST(ComplexOverloads, InvokedThroughTheOperatorLookup) {
  using Zuvevoru::TOperatorTableUtilities;
  using Zuvevoru::TOperatorType;
  const TValue z = TValue::From(C{1, 2});
  const TValue x = TValue::From(4.0);
  Rtl::PTypeInfo overloader = nullptr;
  Rtl::PTypeInfo res = nullptr;
  const Rtl::String name = TOperatorTableUtilities::GetExplicitBinaryOperator(
      TOperatorType::otSubtract, Zuvevoru::FloatInfo(), Zuvevoru::ComplexInfo(), overloader, res);
  ASSERT_EQ(Utf8(name), "&op_Subtraction");
  EXPECT_EQ(overloader, Zuvevoru::ComplexInfo());
  const Rtl::TOperatorOverload* op = TOperatorTableUtilities::GetBinaryOperatorMethodFrom(
      overloader, name, Zuvevoru::FloatInfo(), Zuvevoru::ComplexInfo(), res);
  ASSERT_NE(op, nullptr);
  ExpectParts(Call(*op, {x, z}).AsType<C>(), 3, -2, "4 - (1 + 2i)");

  const auto& overloads = Zuvevoru::ComplexInfo()->Overloads();
  const TValue nearZ = TValue::From(C{1 + 1e-13, 2});
  EXPECT_TRUE(Call(overloads[13], {z, nearZ}).AsType<bool>());
  EXPECT_FALSE(Call(overloads[14], {z, nearZ}).AsType<bool>());
  // The empty value counts as 0.
  ExpectParts(Call(overloads[6], {z, TValue()}).AsType<C>(), 0, 0, "z * empty");
  ExpectParts(Call(overloads[12], {z}).AsType<C>(), -1, -2, "-z");
  ExpectFailure<Zuvevoru::EOperandCount>([&] { (void)Call(overloads[0], {z}); },
                                         "Error of operand count. Expected 2 got 1.",
                                         "a binary overload with one operand");
  ExpectFailure<Zuvevoru::EOperandCount>(
      [&] {
        (void)Call(overloads[12], {z, z});
      },
      "Error of operand count. Expected 1 got 2.", "the negation with two operands");
  ExpectFailure<Rtl::EDivByZero>(
      [&] {
        (void)Call(overloads[9], {z, TValue::From(C{0, 1e-7})});
      },
      "Division by zero", "division overload");
}

TEST(ComplexValue, ConvertingRead) {
  using Zovazadidu::AsComplex;
  ExpectParts(AsComplex(TValue::From(C{1, -2})), 1, -2, "a complex value");
  ExpectParts(AsComplex(TValue::From(2.5)), 2.5, 0, "a real");
  ExpectParts(AsComplex(TValue::From(1e-13)), 1e-13, 0, "a real is not reduced");
  ExpectParts(AsComplex(TValue::FromInteger(-3)), -3, 0, "an integer");
  ExpectParts(AsComplex(TValue()), 0, 0, "the empty value");
  ExpectParts(AsComplex(TValue::From(Rtl::TArray<TFloat>())), 0, 0, "an empty array");
  const TValue refused[] = {TValue::From(true), TValue::FromString(u"1+2I"),
                            TValue::From(Rtl::TArray<TFloat>{1})};
  for (const TValue& v : refused) {
    ExpectFailure<Rtl::EInvalidCast>([&] { (void)AsComplex(v); }, "Invalid class typecast",
                                     "not a number");
  }
}

}  // namespace
