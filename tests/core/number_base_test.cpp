// The number base: total order on reals, power, root, factorial, step functions, Euclid,
// continued fractions and the small solvers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/number_base.hpp"
#include "core/rtl/exceptions.hpp"

using namespace Zovazadidu;

namespace {

// Shorthands for the edge values the cases use. Int64Min has no positive counterpart in int64,
// which is why it recurs in the integer cases.
constexpr double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::nan("");
constexpr std::int64_t Int64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t Int64Max = std::numeric_limits<std::int64_t>::max();

// The floating-point exception class a call must raise, where None means the call must return
// normally.
enum class TFailure { None, InvalidOp, ZeroDivide, Overflow };

/// Runs f and checks that it raises exactly the floating-point error expected, with its text.
void ExpectFailure(TFailure expected, const std::function<void()>& f, const std::string& what) {
  try {
    // If f returns, the case passes only when no failure was expected.
    f();
    EXPECT_EQ(expected, TFailure::None) << what << ": nothing raised";
  } catch (const Rtl::Exception& e) {
    // Only Rtl::Exception is caught here; any other exception escapes to gtest, which reports it
    // as a failure.
    const std::string message = e.what();
    switch (expected) {
      case TFailure::InvalidOp:
        // typeid compares the exact dynamic type, so even a subclass of the expected class fails.
        EXPECT_EQ(typeid(e), typeid(Rtl::EInvalidOp)) << what;
        EXPECT_EQ(message, "Invalid floating point operation") << what;
        break;
      case TFailure::ZeroDivide:
        EXPECT_EQ(typeid(e), typeid(Rtl::EZeroDivide)) << what;
        EXPECT_EQ(message, "Floating point division by zero") << what;
        break;
      case TFailure::Overflow:
        EXPECT_EQ(typeid(e), typeid(Rtl::EOverflow)) << what;
        EXPECT_EQ(message, "Floating point overflow") << what;
        break;
      // Reached when a call that should have returned raised instead.
      case TFailure::None:
        ADD_FAILURE() << what << ": raised " << message;
    }
  }
}

/// Equal as doubles, two NaNs included, and with the same sign of zero.
void ExpectSameDouble(double expected, double actual, const std::string& what) {
  // NaN never equals itself, so a NaN expectation is checked with isnan alone, and any NaN sign or
  // payload is accepted.
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << what << ": " << actual;
    return;
  }
  EXPECT_EQ(expected, actual) << what;
  // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign bit is compared separately. For example,
  // RealPower(-2, -1101) must give -0.0, not 0.
  EXPECT_EQ(std::signbit(expected), std::signbit(actual)) << what << ": sign of zero";
}

std::string Describe(const char* name, double a, double b) {
  // std::to_string prints six fixed decimals, so a tiny value such as 5e-324 shows as 0.000000.
  // The label only identifies the case; it does not show the exact value.
  return std::string(name) + "(" + std::to_string(a) + ", " + std::to_string(b) + ")";
}

}  // namespace

// --- constants ------------------------------------------------------------------------------

TEST(BaseConstants, EqualThePlatformLogarithmAndExponential) {
  const TBaseConstants c = InitBaseConstants();
  // The first checks are exact, so InitBaseConstants must match the namespace constants bit for
  // bit.
  EXPECT_EQ(c.Ln10, Ln10);
  EXPECT_EQ(c.Ln2, Ln2);
  EXPECT_EQ(c.InvLn10, InvLn10);
  EXPECT_EQ(c.InvLn2, InvLn2);
  EXPECT_EQ(c.EulerNumber, EulerNumber);
  // The product and the logarithm are rounded, so only closeness within four ulps is asked.
  EXPECT_DOUBLE_EQ(InvLn10 * Ln10, 1.0);
  EXPECT_DOUBLE_EQ(std::log(EulerNumber), 1.0);
}

// --- CompareFloat ---------------------------------------------------------------------------

TEST(CompareFloat, RulesInOrder) {
  struct TCase {
    double A, B;
    int Expected;
  };
  // The cases spell out an order. -Inf is lowest, then every NaN whatever its sign, then the
  // finite values with -0.0 equal to 0.0, then Inf. For example, {NaN, -1e308} gives -1 because
  // NaN sits below every finite value.
  const TCase cases[] = {
      {NaN, NaN, 0},   {NaN, -NaN, 0},    {Inf, Inf, 0},    {-Inf, -Inf, 0},   {Inf, NaN, 1},
      {-Inf, NaN, -1}, {NaN, Inf, -1},    {NaN, -Inf, 1},   {5, NaN, 1},       {NaN, 5, -1},
      {-0.0, 0.0, 0},  {0.0, -0.0, 0},    {1, 2, -1},       {2, 1, 1},         {-Inf, Inf, -1},
      {Inf, -Inf, 1},  {-1e308, -Inf, 1}, {1e308, Inf, -1}, {NaN, -1e308, -1},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(CompareFloat(c.A, c.B), c.Expected) << Describe("CompareFloat", c.A, c.B);
  }
}

TEST(CompareFloat, IsATotalOrderConsistentWithRanks) {
  // Ascending, with equal ranks for values that compare equal.
  struct TRanked {
    double Value;
    int Rank;
  };
  const TRanked values[] = {
      {-Inf, 0}, {NaN, 1}, {-NaN, 1},   {-1e308, 2}, {-1, 3},    {-5e-324, 4},
      {-0.0, 5}, {0.0, 5}, {5e-324, 6}, {1, 7},      {1e308, 8}, {Inf, 9},
  };
  for (const TRanked& a : values) {
    for (const TRanked& b : values) {
      // The expected result is the sign of the rank difference: -0.0 and 0.0 both have rank 5 and
      // give 0. All 144 ordered pairs are checked, each value against itself included, so
      // antisymmetry and agreement with the ranks are both covered.
      const int expected = (a.Rank > b.Rank) - (a.Rank < b.Rank);
      EXPECT_EQ(CompareFloat(a.Value, b.Value), expected)
          << Describe("CompareFloat", a.Value, b.Value);
    }
  }
}

// --- RealPower and RealRoot -----------------------------------------------------------------

struct TPowerCase {
  double X, Y;
  double Expected;  // ignored when a failure is expected
  // The exception the call must raise, or None for a returned value.
  TFailure Failure;
};

TEST(RealPower, ValuesAndFailures) {
  using enum TFailure;
  // A negative base with a non-integral exponent has no real result, hence InvalidOp for -8 to the
  // 1/3, since 1/3 is not integral. Every double of 1e19 or more is an even integer, so -1 to 1e19
  // gives 1. 2^-1100 lies below the smallest subnormal 2^-1074 and underflows, taking the odd
  // power's sign for -1101. Unlike std::pow, 1 to Inf raises InvalidOp and 0 to NaN raises
  // ZeroDivide.
  const TPowerCase cases[] = {
      // a negative base with an integral exponent
      {-2, 3, -8, None},
      {-2, -2, 0.25, None},
      {-2, 0, 1, None},
      {-3, 5, -243, None},
      {-1, 1e9, 1, None},
      {-1, 1e9 + 1, -1, None},
      {-1, -(1e9 + 1), -1, None},
      {-1, 9007199254740991, -1, None},  // 2^53 - 1, odd
      {-1, 1e19, 1, None},               // beyond 2^63: even
      {-1, -1e300, 1, None},
      {-2, 1023, -std::ldexp(1.0, 1023), None},
      {-2, -1073, -std::ldexp(1.0, -1073), None},  // a subnormal
      {-2, -1100, 0, None},                        // underflows to zero
      {-2, -1101, -0.0, None},
      {-0.5, 3000, 0, None},
      {-Inf, 3, -Inf, None},
      {-Inf, -2, 0, None},
      {-2, 1025, 0, Overflow},
      {-10, 309, 0, Overflow},
      {-0.5, -2001, 0, Overflow},
      {-1.0000001, 1e12, 0, Overflow},
      {-1.5, 1e300, 0, Overflow},
      {-8, 1.0 / 3, 0, InvalidOp},
      {-2, 0.5, 0, InvalidOp},
      {-2, Inf, 0, InvalidOp},
      {-2, -Inf, 0, InvalidOp},
      {-2, NaN, 0, InvalidOp},
      // the platform power
      {0, 0, 1, None},
      {NaN, 0, 1, None},
      {Inf, 0, 1, None},
      {0, 5, 0, None},
      {0, 0.5, 0, None},
      {2, 10, 1024, None},
      {-3, 2, 9, None},  // squares take a shorter road: same values, same failures
      {1e-200, 2, 0, None},
      {-Inf, 2, Inf, None},
      {2, -1, 0.5, None},
      {2, 0.5, std::sqrt(2.0), None},
      {4, -0.5, 0.5, None},
      {8, 1.0 / 3, 2, None},
      {10, 22, 1e22, None},
      {2, -1050, std::ldexp(1.0, -1050), None},  // a subnormal, not an overflow of 2^1050
      {2, -1100, 0, None},
      {2, -1e10, 0, None},
      {0.5, 1e10, 0, None},
      {2, Inf, Inf, None},
      {0.5, Inf, 0, None},
      {Inf, 0.5, Inf, None},
      {Inf, -0.5, 0, None},
      {NaN, 2, NaN, None},
      {NaN, 0.5, NaN, None},
      {2, NaN, NaN, None},
      {1, NaN, NaN, None},
      {0, -1, 0, ZeroDivide},
      {0, -2, 0, ZeroDivide},
      {-0.0, -1, 0, ZeroDivide},
      {0, -0.5, 0, ZeroDivide},
      {0, -Inf, 0, ZeroDivide},
      {0, NaN, 0, ZeroDivide},
      {2, 1024, 0, Overflow},
      {-1e200, 2, 0, Overflow},
      {10, 400.5, 0, Overflow},
      {2, 1e10, 0, Overflow},
      {0.5, -2000, 0, Overflow},
      {1, Inf, 0, InvalidOp},
  };
  // A value case compares both the value and the sign of zero; a failure case ignores Expected and
  // checks only the raised class and text.
  for (const TPowerCase& c : cases) {
    const std::string what = Describe("RealPower", c.X, c.Y);
    if (c.Failure == TFailure::None) {
      ExpectSameDouble(c.Expected, RealPower(c.X, c.Y), what);
    } else {
      ExpectFailure(
          c.Failure, [&] { RealPower(c.X, c.Y); }, what);
    }
  }
}

TEST(RealPower, SmallNegativeBasePowersAreOneFactorAtATime) {
  // The same rounding as multiplying the factors in order, for every exponent up to 64.
  const double x = -1.1;
  double product = 1;
  for (int n = 1; n <= 64; ++n) {
    // Multiplying -1.1 in one step at a time gives the exact rounding the small-exponent route
    // must reproduce, so equality is asked, not nearness. The negative exponent must equal the
    // reciprocal of that same product.
    product *= x;
    EXPECT_EQ(RealPower(x, n), product) << n;
    EXPECT_EQ(RealPower(x, -n), 1 / product) << n;
  }
}

TEST(RealPower, LargeIntegralExponentsKeepTheirDigits) {
  // Beyond the small exponents the rounding of many squarings added up (1.0000001^1e9 lost
  // eight digits). True values to twenty digits from arbitrary-precision arithmetic.
  const struct {
    double X, Y, True;
  } cases[] = {
      {1.0000001, 1e9, 2.6881038582144646055e+43},
      {-1.0000001, 1e9 + 1, -2.6881041270248505839e+43},
      {1.0000001, -1e9, 3.7200943592418933357e-44},
      {1.1, 65, 490.37072529785183717},
      {1.1, -65, 0.0020392734484559588195},
      {-1.1, 65, -490.37072529785183717},
      {-1.1, -65, -0.0020392734484559588195},
      {3, 100, 5.1537752073201133104e+47},
      {-3, 101, -1.5461325621960339931e+48},
      {0.999, 100000, 3.5385276883431277428e-44},
      {1.5, -1000, 8.1047746565275666705e-177},
      {-10, -301, -1e-301},
  };
  for (const auto& c : cases) {
    const double r = RealPower(c.X, c.Y);
    // The allowed error is relative: for 3^100, about 5.15e47, the gap may reach about 5.15e33.
    EXPECT_LE(std::fabs(r - c.True), 1e-14 * std::fabs(c.True)) << Describe("RealPower", c.X, c.Y);
  }
  // Past the bound every integral exponent gives the library's power, of either sign of base;
  // up to it the products stay, and within 1e-14 of the power.
  std::uint64_t state = 1;
  // A fixed-seed 64-bit linear congruential generator, so all 300 rounds are the same on every
  // run. Its top 53 bits, scaled by 2^-53, give a double in [0, 1).
  const auto next = [&state] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(state >> 11) * 0x1p-53;
  };
  for (int i = 0; i < 300; ++i) {
    // An exponent from 65 to 2^31 and a base whose power lies within 2^-1000 and 2^1000.
    const double y = std::max(65.0, std::floor(std::pow(2.0, 6 + 25 * next())));
    const double x = std::exp2((2000 * next() - 1000) / y);
    // Equality with std::pow is asked bit for bit, for -x as well, where the parity of the
    // integral y picks the sign.
    EXPECT_EQ(RealPower(x, y), std::pow(x, y)) << Describe("RealPower", x, y);
    EXPECT_EQ(RealPower(-x, y), std::pow(-x, y)) << Describe("RealPower", -x, y);
    EXPECT_EQ(RealPower(x, -y), std::pow(x, -y)) << Describe("RealPower", x, -y);
    // small runs over the integers -64 to 64 and b over [0.5, 2). The truth is computed in long
    // double, and the result must lie within 1e-14 of it relatively.
    const double small = std::floor(129 * next()) - 64;  // -64 to 64
    const double b = 0.5 + 1.5 * next();
    for (const double base : {b, -b}) {
      const long double truth = std::pow(static_cast<long double>(base), small);
      EXPECT_LE(std::fabs(RealPower(base, small) - truth), 1e-14 * std::fabs(truth))
          << Describe("RealPower", base, small);
    }
  }
  // Overflow, underflow and the failures are those of the integral routes.
  ExpectSameDouble(0, RealPower(0.5, 1075), "underflow");
  ExpectSameDouble(-0.0, RealPower(-2, -1075), "underflow to -0");
  ExpectSameDouble(std::ldexp(1.0, -1074), RealPower(2, -1074), "the smallest subnormal");
  ExpectSameDouble(0, RealPower(0, 1e9), "0 to a large power");
  // The product 7^(2^31-1) is far past the double range, and with -7 the odd exponent makes it
  // negative, yet both must raise Overflow.
  ExpectFailure(
      TFailure::Overflow, [] { RealPower(7, 2147483647); }, "7^(2^31-1)");
  ExpectFailure(
      TFailure::Overflow, [] { RealPower(-7, 2147483647); }, "(-7)^(2^31-1)");
  ExpectFailure(
      TFailure::Overflow, [] { RealPower(0.5, -1025); }, "0.5^-1025");
  // A zero base with a negative exponent raises ZeroDivide whatever the sign of zero.
  ExpectFailure(
      TFailure::ZeroDivide, [] { RealPower(0, -100); }, "0^-100");
  ExpectFailure(
      TFailure::ZeroDivide, [] { RealPower(-0.0, -101); }, "-0^-101");
}

TEST(RealRoot, ValuesAndFailures) {
  using enum TFailure;
  struct TCase {
    std::int64_t N;
    double X;
    double Expected;
    TFailure Failure;
  };
  // N is the degree. An odd root of a negative number is real, while an even one raises InvalidOp.
  // A negative N gives the reciprocal, so N = -1 of -8 is -0.125 and N = -2 of 4 is 0.5. N = 0,
  // and a negative degree at 0, raise ZeroDivide.
  const TCase cases[] = {
      {3, -8, -2, None},     {3, 8, 2, None},        {2, 4, 2, None},
      {1, -5, -5, None},     {-1, -8, -0.125, None}, {-2, 4, 0.5, None},
      {5, -Inf, -Inf, None}, {2, 0, 0, None},        {2, NaN, NaN, None},
      {2, -4, 0, InvalidOp}, {4, -16, 0, InvalidOp}, {-2, -4, 0, InvalidOp},
      {0, 8, 0, ZeroDivide}, {0, -8, 0, ZeroDivide}, {-3, 0, 0, ZeroDivide},
  };
  for (const TCase& c : cases) {
    // The label uses std::to_string and names the case without the exact value.
    const std::string what = "RealRoot(" + std::to_string(c.N) + ", " + std::to_string(c.X) + ")";
    if (c.Failure == TFailure::None) {
      ExpectSameDouble(c.Expected, RealRoot(c.N, c.X), what);
    } else {
      ExpectFailure(
          c.Failure, [&] { RealRoot(c.N, c.X); }, what);
    }
  }
}

// --- Factorial, Delta, Heaviside, IsEven, SinhCosh --------------------------------------------

TEST(Factorial, ValuesUpTo170AndOverflowBeyond) {
  EXPECT_EQ(Factorial(0), 1);
  EXPECT_EQ(Factorial(1), 1);
  // A negative argument gives 1, down to Int64Min.
  EXPECT_EQ(Factorial(-3), 1);
  EXPECT_EQ(Factorial(Int64Min), 1);
  EXPECT_EQ(Factorial(5), 120);
  // 20! has eighteen factors of 2, so its odd part fits in 53 bits and the double is exact, hence
  // EXPECT_EQ. 170! is the largest factorial below the double maximum, and 171! passes it.
  EXPECT_EQ(Factorial(20), 2432902008176640000.0);
  EXPECT_DOUBLE_EQ(Factorial(170), 7.257415615307994e306);
  // The list reaches past the 32-bit range and up to Int64Max, and each value must raise Overflow.
  for (const std::int64_t n :
       {std::int64_t{171}, std::int64_t{1000}, std::int64_t{2147483653}, Int64Max}) {
    ExpectFailure(
        TFailure::Overflow, [&] { Factorial(n); }, "Factorial " + std::to_string(n));
  }
}

TEST(StepFunctions, DeltaAndHeaviside) {
  struct TCase {
    double X;
    double Delta, Heaviside;
  };
  // Delta is 1 only at zero of either sign. Heaviside is 1 from zero upward, -0.0 included, and 0
  // below zero and for NaN.
  const TCase cases[] = {
      {0.0, 1, 1}, {-0.0, 1, 1}, {1e-300, 0, 1}, {-1e-300, 0, 0}, {5, 0, 1},
      {-5, 0, 0},  {Inf, 0, 1},  {-Inf, 0, 0},   {NaN, 0, 0},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(Delta(c.X), c.Delta) << c.X;
    EXPECT_EQ(Heaviside(c.X), c.Heaviside) << c.X;
  }
}

TEST(IsEven, LowestBit) {
  EXPECT_TRUE(IsEven(0));
  EXPECT_FALSE(IsEven(1));
  EXPECT_FALSE(IsEven(-1));
  EXPECT_TRUE(IsEven(-2));
  // Int64Min has only its top bit set in two's complement, so its lowest bit is clear and it is
  // even.
  EXPECT_TRUE(IsEven(Int64Min));
  EXPECT_FALSE(IsEven(Int64Max));
  EXPECT_TRUE(IsEven(std::int64_t{1} << 40));
}

TEST(SinhCosh, AccurateNearZeroAndOverflowFarOut) {
  double s = NaN, c = NaN;
  SinhCosh(0, s, c);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(c, 1);
  // (e - 1/e) / 2 would keep only seven digits here.
  SinhCosh(1e-10, s, c);
  EXPECT_DOUBLE_EQ(s, 1e-10);
  EXPECT_EQ(c, 1);
  SinhCosh(-1, s, c);
  EXPECT_DOUBLE_EQ(s, -1.1752011936438014);
  EXPECT_DOUBLE_EQ(c, 1.5430806348152437);
  SinhCosh(710, s, c);  // exp(710) itself is beyond the double range
  // cosh(710), about e^710/2 = 1.117e308, fits in a double even though e^710 does not.
  EXPECT_DOUBLE_EQ(c, 1.1169973830808557e308);
  // At 711, e^711/2 is about 3.04e308, past the double maximum of about 1.80e308. At -800 the same
  // magnitude overflows, since cosh is even.
  ExpectFailure(
      TFailure::Overflow, [&] { SinhCosh(711, s, c); }, "SinhCosh(711)");
  ExpectFailure(
      TFailure::Overflow, [&] { SinhCosh(-800, s, c); }, "SinhCosh(-800)");
  // NaN in gives NaN out for both results, with no exception.
  SinhCosh(NaN, s, c);
  EXPECT_TRUE(std::isnan(s) && std::isnan(c));
}

// --- Gcd and FloatToFraction ----------------------------------------------------------------

TEST(Gcd, EuclidWithTheSignOfTheLastRemainder) {
  struct TCase {
    std::int64_t A, B, Expected;
  };
  // Euclid with C++'s truncating remainder, traced for {4, -6}: 4 % -6 is 4, giving (-6, 4); -6 %
  // 4 is -2, giving (4, -2); 4 % -2 is 0, so the result is -2. Int64Min with 0 gives Int64Min
  // itself, because 2^63 has no positive int64.
  const TCase cases[] = {
      {12, 18, 6},
      {18, 12, 6},
      {-4, 6, 2},
      {4, -6, -2},
      {-12, -18, -6},
      {7, 13, 1},
      {0, 5, 5},
      {5, 0, 5},
      {0, 0, 0},
      {Int64Min, -1, -1},
      {-1, Int64Min, -1},
      {Int64Max, Int64Min, -1},
      {Int64Min, 6, -2},
      {Int64Min, std::int64_t{1} << 40, std::int64_t{1} << 40},
      {Int64Min, 0, Int64Min},
      {0, Int64Min, Int64Min},
      {Int64Min, Int64Min, Int64Min},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(Gcd(c.A, c.B), c.Expected) << c.A << ", " << c.B;
  }
}

TEST(FloatToFraction, ConvergentsWithTheSignOnTheNumerator) {
  struct TCase {
    double X;
    std::int64_t Num, Den;
  };
  // The sign goes on the numerator, and the denominator is positive. If the integer part does not
  // fit in int64, as with 2^63 or 1e300, the result is ±1/0; NaN gives 0/0. For 1e-19 the first
  // quotient, 1e19, does not fit, so 0/1 is kept. 245850922/78256779 is a convergent of the double
  // nearest pi.
  const TCase cases[] = {
      {0.75, 3, 4},
      {-0.5, -1, 2},
      {0.1, 1, 10},
      {1.0 / 3, 1, 3},
      {-2.0 / 3, -2, 3},
      {0.0, 0, 1},
      {-0.0, 0, 1},
      {5, 5, 1},
      {-7, -7, 1},
      {1e18, 1000000000000000000, 1},
      {3.141592653589793, 245850922, 78256779},
      {1e-10, 1, 10000000000},
      // the first partial quotient does not fit: 0 is the last convergent
      {1e-19, 0, 1},
      {1e-300, 0, 1},
      {5e-324, 0, 1},
      // no fraction: a zero denominator
      {NaN, 0, 0},
      {Inf, 1, 0},
      {-Inf, -1, 0},
      {9223372036854775808.0, 1, 0},
      {-9223372036854775808.0, -1, 0},
      {1e300, 1, 0},
  };
  for (const TCase& c : cases) {
    // Both outputs start at -99, so a case where the function leaves them unset cannot pass.
    std::int64_t num = -99, den = -99;
    FloatToFraction(c.X, num, den);
    EXPECT_EQ(num, c.Num) << c.X;
    EXPECT_EQ(den, c.Den) << c.X;
  }
}

TEST(FloatToFraction, StopsAtTheLastConvergentThatFits) {
  // Values whose next convergent needs a denominator beyond 2^63.
  for (const double x : {5.7021809233960519e-11, 1.0952359588588085e-14, 3.7215312589214809e-09,
                         2.2896551752200928e-14}) {
    std::int64_t num = 0, den = 0;
    FloatToFraction(x, num, den);
    EXPECT_GT(num, 0) << x;
    // A denominator above 2^50 shows the expansion went deep before stopping. The quotient must
    // lie within 1e-15 relative of x.
    EXPECT_GT(den, std::int64_t{1} << 50) << x;
    EXPECT_NEAR(static_cast<double>(num) / static_cast<double>(den), x, x * 1e-15) << x;
    // Negating x must flip the numerator's sign; only that sign is checked here.
    FloatToFraction(-x, num, den);
    EXPECT_LT(num, 0) << x;
  }
}

// --- solvers and ordering -------------------------------------------------------------------

TEST(SolveQuadratic, RootsAndNoRoots) {
  struct TCase {
    double A, B, C;
    bool Solved;
    double X1, X2;
  };
  // In every solved case here x1 is the larger root. With a = 0, 2x - 4 = 0 gives 2 in both
  // outputs. With no real root, the result is false and both outputs are NaN.
  const TCase cases[] = {
      {1, -3, 2, true, 2, 1},     {2, 0, -8, true, 2, -2},    {1, 2, 1, true, -1, -1},
      {0, 2, -4, true, 2, 2},     {0, 0, 1, false, NaN, NaN}, {1, 0, 1, false, NaN, NaN},
      {0, 0, 0, false, NaN, NaN},
  };
  for (const TCase& c : cases) {
    double x1 = 0, x2 = 0;
    EXPECT_EQ(SolveQuadratic(c.A, c.B, c.C, x1, x2), c.Solved) << c.A << " " << c.B << " " << c.C;
    ExpectSameDouble(c.X1, x1, "x1");
    ExpectSameDouble(c.X2, x2, "x2");
  }
  double x1 = 0, x2 = 0;
  // b*b, about 1e600, exceeds the double range and must raise Overflow.
  ExpectFailure(
      TFailure::Overflow, [&] { SolveQuadratic(1, 1e300, 1, x1, x2); },
      "SolveQuadratic with b*b beyond the range");
}

TEST(SolveCubic, ThreeRootsRepeatedRootsAndComplexPairs) {
  struct TCase {
    double A, B, C, D, Eps;
    bool Solved;
    double X1, X2, X3;
  };
  // The roots are compared in the order returned, which is not sorted: (x-1)(x-2)(x-3) gives 1, 3,
  // 2. The cases with a double root pass Eps = 1e-12, while the others pass 0.
  const TCase cases[] = {
      {1, -6, 11, -6, 0, true, 1, 3, 2},       // (x-1)(x-2)(x-3), three distinct
      {2, -12, 22, -12, 0, true, 1, 3, 2},     // the same scaled
      {1, -4, 5, -2, 1e-12, true, 2, 1, 1},    // (x-1)^2 (x-2): R < 0
      {1, 4, 5, 2, 1e-12, true, -2, -1, -1},   // (x+1)^2 (x+2): R > 0
      {1, -3, 3, -1, 0, true, 1, 1, 1},        // (x-1)^3
      {1, 0, 0, -1, 0, false, NaN, NaN, NaN},  // one real root, a complex pair
      {0, 1, -3, 2, 0, true, 2, 1, 1},         // the quadratic, x3 repeating x2
      {0, 0, 0, 1, 0, false, NaN, NaN, NaN},
  };
  for (const TCase& c : cases) {
    double x1 = 0, x2 = 0, x3 = 0;
    EXPECT_EQ(SolveCubic(c.A, c.B, c.C, c.D, c.Eps, x1, x2, x3), c.Solved)
        << c.A << " " << c.B << " " << c.C << " " << c.D;
    for (const auto& [expected, actual] :
         {std::pair{c.X1, x1}, std::pair{c.X2, x2}, std::pair{c.X3, x3}}) {
      if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual));
      } else {
        // 1e-7 allows for the rounding of the closed-form cubic solution.
        EXPECT_NEAR(actual, expected, 1e-7) << c.A << " " << c.B << " " << c.C << " " << c.D;
      }
    }
  }
}

TEST(SolveLinear2, CramersRule) {
  double x = 0, y = 0;
  // The arguments read as rows (a, b) and (c, d) with right side (e, f), as both solved cases bear
  // out: x+y=3 and x-y=1 give 2 and 1.
  EXPECT_TRUE(SolveLinear2(1, 1, 1, -1, 3, 1, x, y));
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 1);
  EXPECT_TRUE(SolveLinear2(2, 0, 0, 4, 1, 1, x, y));
  EXPECT_EQ(x, 0.5);
  EXPECT_EQ(y, 0.25);
  // The determinant 1*4 - 2*2 is zero, so the call returns false and sets both outputs to NaN.
  EXPECT_FALSE(SolveLinear2(1, 2, 2, 4, 1, 1, x, y));
  EXPECT_TRUE(std::isnan(x) && std::isnan(y));
}

TEST(SortDescending3, EveryOrderOfDistinctAndEqualValues) {
  const std::vector<std::vector<double>> sets = {
      {1, 2, 3}, {1, 2, 2}, {1, 1, 2}, {5, 5, 5}, {-Inf, 0, Inf}};
  for (std::vector<double> v : sets) {
    // Sorting first lets next_permutation visit every distinct arrangement exactly once, the
    // repeated values included.
    std::sort(v.begin(), v.end());
    do {
      double p = v[0], q = v[1], r = v[2];
      SortDescending3(p, q, r);
      EXPECT_TRUE(p >= q && q >= r)
          << v[0] << " " << v[1] << " " << v[2] << " -> " << p << " " << q << " " << r;
      // Reversing the output and comparing it with the sorted input shows the values were only
      // reordered, none lost or duplicated.
      std::vector<double> sorted = {r, q, p};
      std::vector<double> original = v;
      std::sort(original.begin(), original.end());
      EXPECT_EQ(sorted, original);
    } while (std::next_permutation(v.begin(), v.end()));
  }
}
