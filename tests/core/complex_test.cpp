// Complex numbers: construction and reduction, tolerant equality, arithmetic and its zero
// divisors, the elementary functions against the standard library, their special values, small
// magnitudes against high-precision values, the text form, the declared operator overloads and
// the converting read of a value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <iomanip>
#include <limits>
#include <numbers>
#include <string>

#include "core/complex.hpp"
#include "core/exceptions.hpp"
#include "core/utilities_operators.hpp"
#include "core/value_model.hpp"

using Rtl::TValue;
using Zovazadidu::TComplex;
using Zovazadidu::TFloat;

namespace {

using C = TComplex;
using Std = std::complex<double>;

constexpr double Pi = std::numbers::pi;
const double Inf = std::numeric_limits<double>::infinity();

// Converts the UTF-16 text the library returns into a std::string so gtest can compare it with
// narrow literals and print it.
std::string Utf8(std::u16string_view s) { return Rtl::ToUtf8(s); }

// Formats with default-constructed TFormatSettings and is used only in failure messages, so
// whatever separator those defaults hold never decides a test.
std::string Show(const C& z) { return Utf8(z.ToString(Rtl::TFormatSettings{})); }

/// Exactly the same parts, NaN matching NaN and the sign of zero ignored.
void ExpectParts(const C& z, double re, double im, const std::string& what) {
  // a == b already treats -0 and +0 as equal, since -0.0 == 0.0 is true; the isnan pair is needed
  // because NaN compares unequal to everything, itself included. So same(-0.0, 0) and same(NAN,
  // NAN) are true, and same(1e-300, 0) is false.
  const auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
  // Both parts are checked in one expectation so a failure prints the whole value through Show.
  EXPECT_TRUE(same(z.Re, re) && same(z.Im, im)) << what << ": " << Show(z);
}

/// The call raises exactly E with exactly that message.
template <class E>
void ExpectFailure(const std::function<void()>& call, const char* message, const char* what) {
  // An exception of any type other than E is not caught here and leaves the test body, where gtest
  // reports it and fails the test; a normal return is caught by ADD_FAILURE instead.
  try {
    call();
    ADD_FAILURE() << what << ": no exception, expected " << message;
  } catch (const E& e) {
    // The message is compared after UTF-8 conversion, so it must match character for character,
    // including its final period.
    EXPECT_EQ(Utf8(e.Message()), message) << what;
  }
}

// Only zeros are normalized, to +0. Create keeps parts down to 1e-300, and the arithmetic
// operators do not round small parts away either.
TEST(Complex, ConstructionKeepsEveryPartThatIsNotZero) {
  ExpectParts(C::Create(1e-13, 2), 1e-13, 2, "Create keeps a tiny real part");
  ExpectParts(C::Create(3, -1e-300), 3, -1e-300, "however small");
  ExpectParts(C::Create(-2.5), -2.5, 0, "a real");
  const C zeros = C::Create(-0.0, -0.0);
  // ExpectParts ignores the sign of zero, so signbit is tested separately: both parts of
  // Create(-0.0, -0.0) must come out as +0.
  EXPECT_FALSE(std::signbit(zeros.Re) || std::signbit(zeros.Im)) << "a zero becomes +0";
  // Polar takes a phase that is the double nearest to a multiple of pi/2 for that multiple.
  ExpectParts(C::Polar(2, Pi / 2), 0, 2, "Polar reduces cos(pi/2)");
  // std::sin(Pi) is about 1.2e-16, not 0, so the exact 0 expected for the imaginary part passes
  // only if Polar replaces it.
  ExpectParts(C::Polar(2, Pi), -2, 0, "Polar reduces sin(pi)");
  // Negative phases are reduced too: -3 * Pi / 2 stands for an odd multiple of pi/2, so the real
  // part must be exactly 0 and the imaginary part 0.5.
  ExpectParts(C::Polar(0.5, -3 * Pi / 2), 0, 0.5, "Polar reduces cos(-3pi/2)");
  // The modulus plays no part in the reduction; a modulus of 1e-13 with phase 0 keeps its value.
  ExpectParts(C::Polar(1e-13, 0), 1e-13, 0, "a small modulus");
  // Sums and products of brace-built values keep a 1e-13 part exactly; these checks use exact
  // EXPECT_EQ.
  EXPECT_EQ((C{1e-13, 0} + C{0, 2}).Re, 1e-13) << "the sum keeps the tiny part";
  EXPECT_EQ((C{1, 1e-13} * 1.0).Im, 1e-13) << "a product keeps the tiny part";
  // The constants are built directly.
  ExpectParts(C::NaN, NAN, NAN, "NaN");
  // The infinities have a zero imaginary part, not NaN.
  ExpectParts(C::PositiveInfinity, Inf, 0, "PositiveInfinity");
  ExpectParts(C::NegativeInfinity, -Inf, 0, "NegativeInfinity");
  ExpectParts(C::NegativeI, 0, -1, "NegativeI");
}

// IsZero holds only when both parts compare equal to zero, of either sign; the smallest subnormal,
// 5e-324, already makes a value nonzero. IsInfinite holds when either part is infinite, and NaN
// counts as neither zero nor infinite.
TEST(Complex, PredicatesAndMeasures) {
  EXPECT_TRUE((C{0, -0.0}.IsZero()));
  EXPECT_FALSE((C{1e-12, -1e-12}.IsZero()));
  EXPECT_FALSE((C{0, 5e-324}.IsZero()));
  EXPECT_FALSE(C::NaN.IsZero());
  EXPECT_TRUE((C{1, -Inf}.IsInfinite()));
  EXPECT_FALSE(C::NaN.IsInfinite());
  EXPECT_TRUE((C{NAN, 0}.IsNaN()));
  EXPECT_FALSE(C::PositiveInfinity.IsNaN());
  // 3, 4 and 5 are exact in binary, so the modulus and its square are compared exactly.
  EXPECT_EQ((C{3, -4}.Modulus()), 5);
  EXPECT_EQ(C::Abs(C{-3, 4}), 5);
  EXPECT_EQ(C::AbsSqr(C{-3, 4}), 25);
  EXPECT_EQ(C::Angle(C{0, 2}), Pi / 2);
  // Brace construction keeps the negative zero that Create turns into +0, and that sign puts -1 on
  // the lower side of the cut: the phase is -Pi rather than Pi.
  EXPECT_EQ((C{-1, -0.0}.Phase()), -Pi);
}

// Rows show a relative difference of 1e-13 passing and one of 1e-11 failing: 1e6 equals 1e6 + 1e-7
// but not 1e6 + 1e-5. Below size 1 the bound shrinks, so 1e-13 is not equal to zero, while 1e-13 +
// 1e-26 still equals 1e-13.
TEST(Complex, ToleranceEquality) {
  struct {
    C A;
    C B;
    bool Equal;
  } cases[] = {
      {{1, 2}, {1 + 1e-13, 2}, true},
      {{1e6, 0}, {1e6 + 1e-7, 0}, true},
      {{1e6, 0}, {1e6 + 1e-5, 0}, false},
      {{1, 2}, {1, 2.000001}, false},
      {{0, 0}, {2e-12, 0}, false},
      // The floor 1e-12 holds from size 1 on and shrinks with the smaller number below.
      {{1, 1e-17}, {1, 0}, true},
      {{1e6, 1}, {1e6, 1.0000001}, false},
      {{1e-13, 0}, {0, -1e-13}, false},
      {{0, 1e-13}, C::Zero, false},
      {{0, 1e-13}, {0, 5e-13}, false},
      {{0, 1e-13}, {0, 1e-13 + 1e-26}, true},
      {{1e-13, 1e-26}, {1e-13, 0}, true},
      {{1e-13, 1e-20}, {1e-13, 0}, false},
      {C::PositiveInfinity, C::PositiveInfinity, false},
      {C::NaN, C::NaN, false},
      {{1e308, 0}, {-1e308, 0}, false},
  };
  // Each row checks both operators, so != must stay the exact negation of ==, including for
  // infinities and NaN, which never equal themselves here. The last row compares values whose
  // difference exceeds the double range; it must give false with no exception, since a throw would
  // fail the test.
  for (const auto& c : cases) {
    EXPECT_EQ(c.A == c.B, c.Equal) << Show(c.A) << " vs " << Show(c.B);
    EXPECT_EQ(c.A != c.B, !c.Equal) << Show(c.A) << " vs " << Show(c.B);
  }
}

// Every expected part is exact in binary, so ExpectParts compares exactly. Worked rows: (1 + 2i)(3
// + 4i) = 3 + 4i + 6i - 8 = -5 + 10i; 2 / (1 + i) = 2(1 - i) / 2 = 1 - i; Sqr(1 + 2i) = 1 + 4i - 4
// = -3 + 4i.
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
  // Each Result is computed while the array is initialized, before any comparison, so an exception
  // from one row fails the whole test without naming the row. A real operand on either side acts
  // as a value with a zero imaginary part, so 5 - (1 + 2i) = 4 - 2i, and the divisor 1e-7 is not
  // refused as zero.
  for (const auto& c : cases) ExpectParts(c.Result, c.Re, c.Im, c.What);
}

/// Only a divisor whose parts are both zero (of either sign) is refused; small ones have their
/// quotients (Complex.SmallMagnitudesKeepTheirValues).
TEST(Complex, ZeroDivisorsFail) {
  // Each call is wrapped in a lambda so the exception is raised inside ExpectFailure's try block
  // rather than while the array is built.
  const C a{1, 2};
  struct {
    const char* What;
    std::function<void()> Call;
  } cases[] = {
      {"z / (0, 0)", [&] { (void)(a / C::Zero); }},
      {"z / (-0, -0)",
       [&] {
         (void)(a / C{-0.0, -0.0});
       }},
      {"x / (0, -0)",
       [] {
         (void)(1.0 / C{0, -0.0});
       }},
      {"tiny / (0, 0)",
       [] {
         (void)(C{1e-300, 0} / C::Zero);
       }},
      {"z / 0", [&] { (void)(a / 0.0); }},
      {"z / -0", [&] { (void)(a / -0.0); }},
      {"inverse of zero", [] { (void)C::Inverse(C::Zero); }},
      {"log to the base 1",
       [] {
         (void)C::LogN(1, C{2, 0});
       }},
      {"complex root of degree 0",
       [] {
         (void)C::Root(C::Zero, C{2, 0});
       }},
  };
  // All nine cases must raise EDivByZero with the same message: both parts zero in any sign
  // combination, a real zero divisor of either sign, Inverse of zero, LogN with base 1 and Root
  // with the complex degree C::Zero.
  for (const auto& c : cases) {
    ExpectFailure<Rtl::EDivByZero>(c.Call, "Division by zero", c.What);
  }
}

// Overflow in a part raises EOverflow, while underflow to zero and NaN propagation pass without an
// exception. Exp(1000) overflows because e^1000 is about 2e434, beyond the largest double, near
// 1.8e308.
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
  // A real degree of 0 raises EZeroDivide, with a different message from the EDivByZero that the
  // complex degree C::Zero gives in ZeroDivisorsFail; the two kinds of degree reach different
  // errors.
  ExpectFailure<Rtl::EZeroDivide>(
      [] {
        (void)C::Root(0.0, C{2, 0});
      },
      "Floating point division by zero", "real root of degree 0");
  // e^-1000 lies far below the smallest subnormal, so both parts round to 0.
  ExpectParts(C::Exp(C{-1000, 0}), 0, 0, "underflow is silent");
  ExpectParts(C::NaN + C{1, 1}, NAN, NAN, "a NaN passes through");
}

/// The quotient in long double, whose range holds every square of a double.
Std LongQuotient(const C& a, const C& b) {
  using L = long double;
  // d is |b|^2 in long double; for b = 1e200 + 2e200i it is 5e400, a value the double range cannot
  // hold.
  const L d = L(b.Re) * b.Re + L(b.Im) * b.Im;
  // The numerator is a times the conjugate of b; each part is divided by d and rounded to double
  // only once, at the cast.
  return {static_cast<double>((L(a.Re) * b.Re + L(a.Im) * b.Im) / d),
          static_cast<double>((L(a.Im) * b.Re - L(a.Re) * b.Im) / d)};
}

// The exact expectations come first; the table rows after them are compared with LongQuotient.
TEST(Complex, QuotientsOfLargeNumbersAreNoOverflow) {
  // The squared modulus or a product of the textbook formula leaves the double range; the
  // quotient does not.
  ExpectParts(C{1e200, 0} / C{1e200, 0}, 1, 0, "(1e200+0I)/(1e200+0I)");
  // A value over itself is 1 + 0i even though its squared modulus, 2e600 for 1e300 + 1e300i,
  // leaves the double range.
  ExpectParts(C{1e300, 1e300} / C{1e300, 1e300}, 1, 0, "(1e300+1e300I)/(1e300+1e300I)");
  // The textbook real-part numerator, 1e308 * 1 + 1e308 * 1 = 2e308, leaves the range, yet the
  // quotient 1e308 does not.
  ExpectParts(C{1e308, 1e308} / C{1, 1}, 1e308, 0, "(1e308+1e308I)/(1+1I): the sum overflows");
  ExpectParts(C{-1e308, 0} / C{-1e308, 0}, 1, 0, "the largest parts");
  // 1e-300 / 1e300 = 1e-600 lies below even the subnormal range, so it rounds to 0 with no
  // exception.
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
    // The bound is relative to the modulus of the whole quotient, so a part much smaller than the
    // other may carry a large relative error. For (3 + 4i) / (1e200 + 2e200i) the truth is (3 +
    // 4i)(1 - 2i) / 5e200 = (11 - 2i) / 5e200, that is 2.2e-200 - 4e-201i, and each part may be
    // off by about 2.2e-214.
    EXPECT_LE(std::abs(Std(q.Re, q.Im) - truth), 1e-14 * std::abs(truth)) << what;
  };
  for (const auto& c : cases) expectQuotient(c.A / c.B, c.A, c.B, c.What);
  // A real over a complex and the inverse take the same road.
  expectQuotient(2.0 / C{1e200, 1e200}, C{2, 0}, C{1e200, 1e200}, "2/(1e200+1e200I)");
  // Inverse(z) is compared with Unity / z, so Inverse of 1e300 must come within the same bound of
  // 1e-300.
  expectQuotient(C::Inverse(C{1e300, 0}), C::Unity, C{1e300, 0}, "inverse of 1e300");
  expectQuotient(C::Inverse(C{0, -1e200}), C::Unity, C{0, -1e200}, "inverse of -1e200I");
  // A quotient beyond the range still overflows, and the zero test of the divisor stays.
  ExpectFailure<Rtl::EOverflow>(
      [] {
        (void)(C{1e308, 1e308} / C{1e-5, 1e-5});
      },
      "Floating point overflow", "a quotient beyond the range");
  // The real part here is about 1e118, but the imaginary part, about -1e313, leaves the range, so
  // one overflowing part is enough to raise.
  ExpectFailure<Rtl::EOverflow>(
      [] {
        (void)(C{1e308, 0} / C{1e-200, 1e-5});
      },
      "Floating point overflow", "a quotient beyond the range");
  ExpectFailure<Rtl::EOverflow>(
      [] {
        (void)(C{1e300, 1e300} / C{1e-200, 1e-200});
      },
      "Floating point overflow", "a quotient of 1e500 by a small divisor");
  // With an infinite part the textbook formula keeps every answer, its overflows included.
  ExpectFailure<Rtl::EOverflow>(
      [] {
        (void)(C{Inf, 0} / C{1e300, 1e300});
      },
      "Floating point overflow", "an infinite dividend");
  // An infinite divisor makes the result an invalid operation rather than a zero quotient.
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
  // one builds the reciprocal references because std::complex has no cot, csc or sec, nor their
  // inverse and hyperbolic forms; for the same reason Log2 divides the natural logarithm by ln 2.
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
         // Root takes the degree first: its reference raises z to 1 / n, here 1 / (2 + i), and
         // Root(z, 2.0) below is 2 raised to 1 / z.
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
  // Each point has nonzero real and imaginary parts, so none lies on an axis, where the branch
  // cuts of these functions run, and the two implementations cannot differ by the choice of a
  // side.
  const C points[] = {{0.5, 0.3}, {-1.2, 0.7}, {2, -1.5}, {-0.3, -0.8}, {0.1, 3}};
  for (const auto& f : functions) {
    for (const C& z : points) {
      const C ours = f.Ours(z);
      const Std expected = f.Reference(Std(z.Re, z.Im));
      // The bound is absolute, 1e-12, for results of modulus up to 1, and relative above that: a
      // result of modulus 20 may be off by 2e-11 in each part.
      const double scale = std::max(1.0, std::abs(expected));
      EXPECT_NEAR(ours.Re, expected.real(), 1e-12 * scale) << f.Name << " of " << Show(z);
      EXPECT_NEAR(ours.Im, expected.imag(), 1e-12 * scale) << f.Name << " of " << Show(z);
    }
  }
}

// Power of zero to a zero exponent of either sign is 1, and to a positive real, however small, is
// 0. Logarithms of zero give -Inf + 0i without an exception, and the poles of Tan, Sec, Cot, Csc
// and their hyperbolic and inverse forms give NaN in both parts.
TEST(Complex, SpecialValues) {
  const C halfPi{Pi / 2, 0};
  struct {
    const char* What;
    C Result;
    double Re;
    double Im;
  } cases[] = {
      {"Power(0, 0)", C::Power(C::Zero, C::Zero), 1, 0},
      {"Power(0, -0)", C::Power(C::Zero, C{-0.0, 0}), 1, 0},
      {"Power(0, 1e-5)", C::Power(C::Zero, C{1e-5, 0}), 0, 0},
      {"Power(0, 1e-7): a tiny exponent", C::Power(C::Zero, C{1e-7, 0}), 0, 0},
      {"Power(0, 1e-300 as a real)", C::Power(C::Zero, 1e-300), 0, 0},
      {"Sqrt(-4)", C::Sqrt(C{-4, 0}), 0, 2},
      {"Sqrt(-4 - 0i)", C::Sqrt(C{-4, -0.0}), 0, 2},
      {"Sqrt(-3 - 4i)", C::Sqrt(C{-3, -4}), 1, -2},
      {"Sqrt(3 + 4i)", C::Sqrt(C{3, 4}), 2, 1},
      {"Sqrt(0)", C::Sqrt(C{-0.0, 0}), 0, 0},
      {"Ln(0)", C::Ln(C::Zero), -Inf, 0},
      {"Log10(0)", C::Log10(C::Zero), -Inf, 0},
      {"Log2(0)", C::Log2(C{0, -0.0}), -Inf, 0},
      {"LogN(10, 0)", C::LogN(10, C::Zero), -Inf, 0},
      {"Tan(pi/2)", C::Tan(halfPi), NAN, NAN},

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
      {"ArcCotH(1)", C::ArcCotH(C::Unity), Inf, 0},
      {"ArcCotH(-1)", C::ArcCotH(C::NegativeUnity), -Inf, 0},
      {"ArcSecH(0)", C::ArcSecH(C::Zero), Inf, 0},
      {"SecH(0)", C::SecH(C::Zero), 1, 0},
  };
  // Sqrt(-4 - 0i) must be +2i: the negative zero imaginary part does not move the root to -2i. Tan
  // at the double nearest pi/2 gives NaN here, while Tan(3pi/2) in SmallMagnitudesKeepTheirValues
  // gives a large finite value.
  for (const auto& c : cases) ExpectParts(c.Result, c.Re, c.Im, c.What);
}

/// Each part within ulps units in the last place of its true value (one unit of the subnormal
/// range below the normal one), a part that is 0 exactly.
void ExpectNear(const C& z, double re, double im, int ulps, const std::string& what) {
  // A true value of 0 demands an exact 0. Otherwise, with ulps 4 and a truth of 1, the tolerance
  // is 4 * 2.2e-16, about 8.9e-16; for the subnormal 5e-320 that product lies far below
  // denorm_min, about 4.9e-324, so the floor allows one step of the subnormal spacing.
  const auto near = [ulps](double got, double truth) {
    if (truth == 0) return got == 0;
    const double tolerance =
        std::max(ulps * std::numeric_limits<double>::epsilon() * std::fabs(truth),
                 std::numeric_limits<double>::denorm_min());
    return std::fabs(got - truth) <= tolerance;
  };
  // Seventeen significant digits print each double so that it reads back as the same value, so a
  // failure shows the digits where got and truth differ.
  EXPECT_TRUE(near(z.Re, re) && near(z.Im, im)) << what << ": " << std::setprecision(17) << z.Re
                                                << " " << z.Im << ", true " << re << " " << im;
}

/// No part is taken for zero that is not: construction, quotients by small divisors, the
/// functions at small arguments and next to their poles.
TEST(Complex, SmallMagnitudesKeepTheirValues) {
  // The true values: mpmath 1.3 at 50 digits (mp.dps = 50) of the double parts themselves,
  // rounded to 20 digits, with the same formula: mpc(a, b) * mpf(c), mpc / mpc, abs, log,
  // log(z, 2), sqrt, exp(log(z) * w) for Power, tanh, coth, cot, csc, csch, asin(1 / z),
  // acosh(1 / z), asinh(1 / z), tan, sec, atanh, atanh(1 / z), mpf(r) * exp(i mpf(phase)).
  // A power is exp(w) of w = e Ln z, whose rounding, up to |w| units of the last place, it
  // carries: its rows allow 4 + |w| units. Every other row allows 4, but one (its comment).
  const double halfPi = Pi / 2;
  // The Result of each row is computed when the array is built, so an exception from any row, such
  // as EDivByZero from a divisor taken for zero, fails the test before any comparison.
  const struct {
    const char* What;
    C Result;
    double Re;
    double Im;
    // Rows that give a fifth value replace this default. Power(1e-7, 2) gets 37: w = 2 Ln(1e-7) is
    // about -32.2, rounded up to 33, plus 4. Power(1e-13i, 0.5) gets 19: w = 0.5(-29.93 + 1.571i)
    // has a modulus of about 15.0. Power(2, 1e-13) keeps 4, since its w is near 7e-14.
    int Ulps = 4;
  } cases[] = {
      // construction dropped every part up to 1e-12
      {"(1e-13+1e-13I)*1e13", C::Create(1e-13, 1e-13) * 1e13, 1.0000000000000000304,
       1.0000000000000000304},
      {"(2-1e-13I)-2", C::Create(2, -1e-13) - 2.0, 0, -1.0000000000000000304e-13},
      // quotients refused every divisor whose squared modulus was up to 1e-12
      {"1/(0+3.14159265358979E-7I)", 1.0 / C::Create(0, 3.14159265358979E-7), 0,
       -3183098.8618379099511},
      {"5/(0.000001+0I)", 5.0 / C::Create(0.000001, 0), 5000000.0000000002263, 0},
      {"(1+2I)/(1e-7+0I)", C{1, 2} / C{1e-7, 0}, 10000000.000000000453, 20000000.000000000905},
      {"1/(1e-7I)", 1.0 / C{0, 1e-7}, 0, -10000000.000000000453},
      {"(1+2I)/1e-13", C{1, 2} / 1e-13, 9999999999999.9996963, 19999999999999.999393},
      {"Inverse(1e-7+1e-7I)", C::Inverse(C{1e-7, 1e-7}), 5000000.0000000002263,
       -5000000.0000000002263},
      // products and squares below the normal range: the scaled quotient
      {"(1e-200+1e-200I)/(1e-200-1e-200I)", C{1e-200, 1e-200} / C{1e-200, -1e-200}, 0, 1},
      {"(1e-300+0I)/(1e-300+1e-300I)", C{1e-300, 0} / C{1e-300, 1e-300}, 0.5, -0.5},
      {"2^-600/2^-500", C{0x1p-600, 0} / C{0x1p-500, 0}, 7.8886090522101180541e-31, 0},
      {"Inverse(1e-160)", C::Inverse(C{1e-160, 0}), 1.0000000000000000114e160, 0},
      {"Inverse(1e-200+1e-200I)", C::Inverse(C{1e-200, 1e-200}), 5.0000000000000000895e199,
       -5.0000000000000000895e199},
      {"3/(1e-170-2e-170I)", 3.0 / C{1e-170, -2e-170}, 6.0000000000000000999e169,
       1.20000000000000002e170},
      // the modulus where a square leaves the normal range
      {"|1e-200+1e-200I|", C{C{1e-200, 1e-200}.Modulus(), 0}, 1.4142135623730950235e-200, 0},
      {"|1e200-1e200I|", C{C{1e200, -1e200}.Modulus(), 0}, 1.414213562373095006e200, 0},
      {"|3e-320+4e-320I|", C{C{3e-320, 4e-320}.Modulus(), 0}, 4.9999443359134150271e-320, 0},
      // the functions took every z within 1e-12 of zero for zero
      {"Ln(1e-13I)", C::Ln(C{0, 1e-13}), -29.933606208922593862, 1.5707963267948966192},
      {"Ln(1e-200+1e-200I)", C::Ln(C{1e-200, 1e-200}), -460.17044500852916417,
       0.78539816339744830962},
      {"Ln(-1e-310)", C::Ln(C{-1e-310, 0}), -713.8013788281541651, 3.1415926535897932385},
      {"Log2(1e-13)", C::Log2(C{1e-13, 0}), -43.185065233535710478, 0},
      {"Sqrt(1e-13-1e-13I)", C::Sqrt(C{1e-13, -1e-13}), 3.4743442276011563346e-7,
       -1.4391204994250743098e-7},
      {"Sqrt(-1e-14)", C::Sqrt(C{-1e-14, 0}), 0, 9.9999999999999999941e-8},
      {"Sqrt(1e-300I)", C::Sqrt(C{0, 1e-300}), 7.0710678118654753326e-151,
       7.0710678118654753326e-151},
      {"Power(1e-7, 2)", C::Power(C{1e-7, 0}, C{2, 0}), 9.999999999999999095e-15, 0, 37},
      {"Power(1e-13I, 0.5)", C::Power(C{0, 1e-13}, 0.5), 2.2360679774997897304e-7,
       2.2360679774997897304e-7, 19},
      {"Power(2, 1e-13)", C::Power(C{2, 0}, 1e-13), 1.0000000000000693147, 0},
      {"TanH(1e-13)", C::TanH(C{1e-13, 0}), 1.0000000000000000304e-13, 0},
      {"TanH(1e-13+1e-13I)", C::TanH(C{1e-13, 1e-13}), 1.0000000000000000304e-13,
       1.0000000000000000304e-13},
      {"CotH(1e-13)", C::CotH(C{1e-13, 0}), 9999999999999.9996963, 0},
      {"Cot(1e-13)", C::Cot(C{1e-13, 0}), 9999999999999.9996963, 0},
      {"Csc(1e-13I)", C::Csc(C{0, 1e-13}), 0, -9999999999999.9996963},
      {"CscH(-1e-13)", C::CscH(C{-1e-13, 0}), -9999999999999.9996963, 0},
      {"ArcCsc(1e-13)", C::ArcCsc(C{1e-13, 0}), 1.5707963267948966192, -30.626753389482539171},
      {"ArcSecH(1e-13)", C::ArcSecH(C{1e-13, 0}), 30.626753389482539171, 0},
      {"ArcCscH(1e-13I)", C::ArcCscH(C{0, 1e-13}), -30.626753389482539171, -1.5707963267948966192},
      // next to the poles: sin pi and cos 3pi/2 are no zeros, the tolerant pi/2 and 1 were
      {"Cot(pi)", C::Cot(C{Pi, 0}), -8165619676597684.878, 0},
      {"Csc(pi)", C::Csc(C{Pi, 0}), 8165619676597684.878, 0},
      {"Tan(3pi/2)", C::Tan(C{3 * Pi / 2, 0}), 5443746451065123.252, 0},
      {"Tan(pi/2+1e-13)", C::Tan(C{halfPi + 1e-13, 0}), -10014135966717.431469, 0},
      {"Tan(pi/2+1e-13I)", C::Tan(C{halfPi, 1e-13}), 6123231699.8926046594, 9999996250601.9488407},
      {"Tan(pi/2+1e-5)", C::Tan(C{halfPi + 1e-5, 0}), -99999.999996623869664, 0},
      {"Tan(1.4+0.1I)", C::Tan(C{1.4, 0.1}), 4.3033035879230711386, 2.5863898221771338588},
      {"Tan(-1.7-0.05I)", C::Tan(C{-1.7, -0.05}), 6.6885113870489780598, -2.6217561198474846632},
      {"Sec(pi/2+1e-13)", C::Sec(C{halfPi + 1e-13, 0}), -10014135966717.431469, 0},
      {"ArcTanH(1-1e-13)", C::ArcTanH(C{1 - 1e-13, 0}), 15.313221246314329389, 0},
      {"ArcTanH(1+1e-13I)", C::ArcTanH(C{1, 1e-13}), 15.313376694741269586, 0.78539816339747330962},
      // ArcCotH takes 1/z first and carries its rounding, next to 1 about z - 1 relative to
      // 1 - 1/z: 1e-13 of the value here, some 16 units
      {"ArcCotH(1+1e-13)", C::ArcCotH(C{1 + 1e-13, 0}), 15.313776493456392959, 0, 16},
      // Polar reduces only the axis that a phase nearest to a multiple of pi/2 stands for
      {"Polar(1e-13, 0.5)", C::Polar(1e-13, 0.5), 8.7758256189037274277e-14,
       4.7942553860420301484e-14},
      {"Polar(1, 1e-20)", C::Polar(1, 1e-20), 1, 9.9999999999999994515e-21},
      {"Polar(3, 1e20)", C::Polar(3, 1e20), 2.2919112133251849012, -1.9357538557973425326},
  };
  // Each row is checked against its own allowance, in units of the last place of each part
  // separately.
  for (const auto& c : cases) ExpectNear(c.Result, c.Re, c.Im, c.Ulps, c.What);
}

// ToString prints 15 significant digits for 1/3, switches to an E exponent for a small part,
// always writes the sign of the imaginary part and ends with I; a negative zero prints as 0 with a
// plus sign.
TEST(Complex, TextForm) {
  // The first field is the decimal separator, as the comma row "-1,5+0,25I" shows.
  const Rtl::TFormatSettings dot{u'.', u','};
  const Rtl::TFormatSettings comma{u',', u'.'};
  struct {
    C Value;
    // A reference is enough here, because dot and comma outlive the cases array.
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
  // ToString without settings follows the ones this object installs, so this result uses a comma.
  Rtl::TScopedFormatSettings process(comma);
  EXPECT_EQ(Utf8(C{0.5, -2}.ToString()), "0,5-2I");
}

// The order is part of what callers rely on: InvokedThroughTheOperatorLookup picks overloads by
// index, 13 and 14 for equality and inequality, so any reordering breaks that test too. Each
// arithmetic operator comes in three forms: both complex, Float on the left, and Float on the
// right.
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
  // ASSERT stops the test on a size mismatch, so the loop never indexes past either array.
  ASSERT_EQ(overloads.size(), std::size(expected));
  for (std::size_t i = 0; i < overloads.size(); ++i) {
    EXPECT_EQ(Utf8(overloads[i].Name), Utf8(expected[i].Name)) << i;
    EXPECT_EQ(overloads[i].Parameters, expected[i].Parameters) << i;
    EXPECT_EQ(overloads[i].ReturnType, expected[i].Result) << i;
    // Each overload must carry a callable Invoke, the function that
    // InvokedThroughTheOperatorLookup calls through.
    EXPECT_NE(overloads[i].Invoke, nullptr) << i;
  }
}

// The initializer_list's backing array lives as long as this call, so the span passed to Invoke
// stays valid throughout it; Invoke itself checks the operand count.
TValue Call(const Rtl::TOperatorOverload& op, std::initializer_list<TValue> arguments) {
  return op.Invoke(std::span<const TValue>(arguments.begin(), arguments.size()));
}

// The lookup runs in two steps: GetExplicitBinaryOperator returns the operator name for the
// operand types and fills overloader and res through its parameters; GetBinaryOperatorMethodFrom
// then resolves the overload on that type, with Float on the left.
TEST(ComplexOverloads, InvokedThroughTheOperatorLookup) {
  using Zuvevoru::TOperatorTableUtilities;
  using Zuvevoru::TOperatorType;
  const TValue z = TValue::From(C{1, 2});
  const TValue x = TValue::From(4.0);
  // overloader starts null, so the check against ComplexInfo shows that the lookup set it.
  Rtl::PTypeInfo overloader = nullptr;
  Rtl::PTypeInfo res = nullptr;
  const Rtl::String name = TOperatorTableUtilities::GetExplicitBinaryOperator(
      TOperatorType::otSubtract, Zuvevoru::FloatInfo(), Zuvevoru::ComplexInfo(), overloader, res);
  ASSERT_EQ(Utf8(name), "&op_Subtraction");
  EXPECT_EQ(overloader, Zuvevoru::ComplexInfo());
  const Rtl::TOperatorOverload* op = TOperatorTableUtilities::GetBinaryOperatorMethodFrom(
      overloader, name, Zuvevoru::FloatInfo(), Zuvevoru::ComplexInfo(), res);
  ASSERT_NE(op, nullptr);
  // 4 - (1 + 2i) = 3 - 2i, so the Float operand is taken as the left side.
  ExpectParts(Call(*op, {x, z}).AsType<C>(), 3, -2, "4 - (1 + 2i)");

  const auto& overloads = Zuvevoru::ComplexInfo()->Overloads();
  const TValue nearZ = TValue::From(C{1 + 1e-13, 2});
  // Overload 13 is equality and uses the same tolerance as ==, so a real part differing by 1e-13
  // still counts as equal; overload 14 gives the opposite.
  EXPECT_TRUE(Call(overloads[13], {z, nearZ}).AsType<bool>());
  EXPECT_FALSE(Call(overloads[14], {z, nearZ}).AsType<bool>());
  // The empty value counts as 0.
  ExpectParts(Call(overloads[6], {z, TValue()}).AsType<C>(), 0, 0, "z * empty");
  // Overload 12, the negation, takes one operand; the failures below show that both binary and
  // unary overloads check their count, with the expected and given numbers in the message.
  ExpectParts(Call(overloads[12], {z}).AsType<C>(), -1, -2, "-z");
  ExpectFailure<Zuvevoru::EOperandCount>([&] { (void)Call(overloads[0], {z}); },
                                         "Error of operand count. Expected 2 got 1.",
                                         "a binary overload with one operand");
  ExpectFailure<Zuvevoru::EOperandCount>(
      [&] {
        (void)Call(overloads[12], {z, z});
      },
      "Error of operand count. Expected 1 got 2.", "the negation with two operands");
  // Overload 9, complex over complex, raises the same EDivByZero as the / operator.
  ExpectFailure<Rtl::EDivByZero>(
      [&] {
        (void)Call(overloads[9], {z, TValue::From(C::Zero)});
      },
      "Division by zero", "division overload");
}

TEST(ComplexValue, ConvertingRead) {
  using Zovazadidu::AsComplex;
  // A real or an integer gets a zero imaginary part, and a real is not reduced however small; the
  // empty value and an empty array read as 0.
  ExpectParts(AsComplex(TValue::From(C{1, -2})), 1, -2, "a complex value");
  ExpectParts(AsComplex(TValue::From(2.5)), 2.5, 0, "a real");
  ExpectParts(AsComplex(TValue::From(1e-13)), 1e-13, 0, "a real is not reduced");
  ExpectParts(AsComplex(TValue::FromInteger(-3)), -3, 0, "an integer");
  ExpectParts(AsComplex(TValue()), 0, 0, "the empty value");
  ExpectParts(AsComplex(TValue::From(Rtl::TArray<TFloat>())), 0, 0, "an empty array");
  // A boolean, text that would read as a complex number, and an array with one element are all
  // refused with EInvalidCast, although the empty array above reads as 0.
  const TValue refused[] = {TValue::From(true), TValue::FromString(u"1+2I"),
                            TValue::From(Rtl::TArray<TFloat>{1})};
  for (const TValue& v : refused) {
    ExpectFailure<Rtl::EInvalidCast>([&] { (void)AsComplex(v); }, "Invalid class typecast",
                                     "not a number");
  }
}

}  // namespace
