// Zovazadidu.Base: the number base - real power and root, factorial, continued fractions,
// solvers and the total order on reals.
#include "core/number_base.hpp"

#include <cmath>
#include <limits>
#include <utility>

#include "core/rtl/checked_float.hpp"

namespace Zovazadidu {

namespace {

constexpr TFloat NaN = std::numeric_limits<TFloat>::quiet_NaN();
constexpr TFloat TwoTo63 = 9223372036854775808.0;

/// Integral exponents up to this magnitude keep the products they always had: a negative base
/// multiplied in one factor at a time, any other by square-and-multiply. Their rounding stays
/// within 1e-14 of the power; beyond, the rounding of the products adds up (thirty squarings
/// for 1.0000001^1e9 lose eight digits), and the library's power, correctly rounded, takes
/// their place.
constexpr std::uint64_t LargestSmallExponent = 64;

// --- arithmetic under the engine's floating-point setting, so formulas read as written --------

struct TChecked {
  TFloat V;
};

TChecked operator+(TChecked a, TChecked b) { return {Rtl::Add(a.V, b.V)}; }
TChecked operator-(TChecked a, TChecked b) { return {Rtl::Subtract(a.V, b.V)}; }
TChecked operator*(TChecked a, TChecked b) { return {Rtl::Multiply(a.V, b.V)}; }
TChecked operator/(TChecked a, TChecked b) { return {Rtl::Divide(a.V, b.V)}; }
TChecked operator-(TChecked a) { return {-a.V}; }
TChecked Sqrt(TChecked a) { return {Rtl::CheckResult(std::sqrt(a.V), a.V)}; }
TChecked Cos(TChecked a) { return {Rtl::CheckResult(std::cos(a.V), a.V)}; }
TChecked ArcCos(TChecked a) { return {Rtl::CheckResult(std::acos(a.V), a.V)}; }
TChecked Abs(TChecked a) { return {std::fabs(a.V)}; }

// --- powers --------------------------------------------------------------------------------

/// x^k without checks (the caller judges the result): while k is even, halve it and square x;
/// then take one factor x into the result.
TFloat SquareAndMultiply(TFloat x, std::uint64_t k) {
  TFloat r = 1;
  while (k > 0) {
    while ((k & 1) == 0) {
      k >>= 1;
      x *= x;
    }
    --k;
    r *= x;
  }
  return r;
}

TFloat RepeatedProduct(TFloat x, std::uint64_t n) {
  TFloat r = 1;
  for (std::uint64_t i = 0; i < n; ++i) r *= x;
  return r;
}

/// The library power, whose result is correctly underflowed or infinite where the integral
/// routes cannot tell; an infinity from finite operands is an overflow.
TFloat LibraryPower(TFloat x, TFloat y) { return Rtl::CheckResult(std::pow(x, y), x, y); }

/// x^y for an integral y, from r = x^|y| computed without checks. A negative y takes the
/// reciprocal, except where x^|y| left the double range although x^y may lie inside it (2^-1100
/// underflows to 0, 0.5^-2000 overflows): there the library power decides. 0^-n stays a
/// division by zero.
TFloat FinishIntegralPower(TFloat x, TFloat y, TFloat r) {
  if (!(y < 0)) return Rtl::CheckResult(r, x);
  const bool outOfRange = (r == 0 && x != 0) || (std::isinf(r) && std::isfinite(x));
  if (outOfRange) return LibraryPower(x, y);
  return Rtl::Divide(1, r);
}

/// exp(y * ln x) for x >= 0 (or NaN) and y != 0, with the failures of that route: ln 0 is a
/// division by zero, infinity * ln 1 an invalid operation. The value comes from the library
/// power, which keeps all digits where exp and ln in double precision would lose some.
TFloat PowerByLogarithm(TFloat x, TFloat y) {
  if (x == 0) Rtl::RaiseZeroDivide();
  if (std::isnan(x) || std::isnan(y)) return NaN;
  if (x == 1 && std::isinf(y)) Rtl::RaiseInvalidOp();
  return LibraryPower(x, y);
}

/// The power of the platform: 1 for y = 0, 0 for 0 to a positive y, square-and-multiply for
/// small integral exponents, an invalid operation for a negative base otherwise, and the
/// logarithm route for the rest (larger integral exponents included: the library's power is
/// exact where the integral routes would not be, and 0 to a negative power stays a division by
/// zero).
TFloat PlatformPower(TFloat x, TFloat y) {
  if (y == 0) return 1;
  if (x == 0 && y > 0) return 0;
  const TFloat magnitude = std::fabs(y);
  if (Rtl::Frac(y) == 0 && magnitude <= LargestSmallExponent) {
    const auto k = static_cast<std::uint64_t>(magnitude);
    return FinishIntegralPower(x, y, SquareAndMultiply(x, k));
  }
  if (x < 0) Rtl::RaiseInvalidOp();
  return PowerByLogarithm(x, y);
}

/// A negative base with an integral exponent of any magnitude. Beyond the small exponents the
/// library's power takes the sign from the exponent's parity (from 2^53 on every exponent is
/// even) and gives 1, 0 or an overflow where the base's magnitude decides.
TFloat NegativeBaseIntegralPower(TFloat x, TFloat y) {
  const TFloat magnitude = std::fabs(y);
  if (magnitude > LargestSmallExponent) return LibraryPower(x, y);
  const auto n = static_cast<std::uint64_t>(magnitude);
  return FinishIntegralPower(x, y, RepeatedProduct(x, n));
}

// --- continued fractions --------------------------------------------------------------------

int Sign(TFloat x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

/// One convergent of the expansion of a: numerator and denominator, and the denominator before.
struct TConvergent {
  std::int64_t Num;
  std::int64_t Den;
  std::int64_t DenBefore;
};

/// The convergent after c for the partial quotient f (f > 1); false, leaving c as it is, when a
/// part of it does not fit 64-bit integers.
bool NextConvergent(TFloat a, TFloat f, TConvergent& c) {
  if (!(f < TwoTo63)) return false;
  std::int64_t den;
  if (__builtin_mul_overflow(static_cast<std::int64_t>(f), c.Den, &den)) return false;
  if (__builtin_add_overflow(den, c.DenBefore, &den)) return false;
  const TFloat num = a * static_cast<TFloat>(den) + 0.5;
  if (!(num < TwoTo63)) return false;
  c = {static_cast<std::int64_t>(num), den, c.Den};
  return true;
}

/// The expansion of a, 0 <= a < 2^63: at most 595 convergents, stopping where the remainder
/// falls below the tolerance, the convergent equals a, or the next one would not fit.
TConvergent ExpandFraction(TFloat a) {
  TConvergent c{static_cast<std::int64_t>(a), 1, 0};
  TFloat f = Rtl::Frac(a);
  int steps = 594;
  while (std::fabs(f) > 0) {
    f = 1 / f;
    if (!NextConvergent(a, f, c)) break;
    if (--steps < 0) break;
    f = Rtl::Frac(f);
    const TFloat error = std::fabs(a - static_cast<TFloat>(c.Num) / static_cast<TFloat>(c.Den));
    if (!(std::fabs(f) > FractionTolerance && error > 0)) break;
  }
  return c;
}

}  // namespace

TBaseConstants InitBaseConstants() {
  const TFloat ln10 = std::log(10.0);
  const TFloat ln2 = std::log(2.0);
  return {ln10, ln2, 1 / ln10, 1 / ln2, std::exp(1.0)};
}

int CompareFloat(TFloat a, TFloat b) {
  const bool aNaN = std::isnan(a);
  const bool bNaN = std::isnan(b);
  if (aNaN && bNaN) return 0;
  if (std::isinf(a) && a == b) return 0;
  if (std::isinf(a)) return a > 0 ? 1 : -1;
  if (std::isinf(b)) return b > 0 ? -1 : 1;
  if (bNaN) return 1;
  if (aNaN) return -1;
  if (a > b) return 1;
  if (b > a) return -1;
  return 0;
}

TFloat RealPower(TFloat x, TFloat y) {
  // The square, by far the most common power, without the integral-exponent tests: the same
  // product and the same checks as square-and-multiply gives it.
  if (y == 2) return Rtl::CheckResult(x * x, x);
  if (x < 0 && Rtl::Frac(y) == 0) {
    // Frac is 0 for a NaN and the infinities too: they have no parity.
    if (!std::isfinite(y)) Rtl::RaiseInvalidOp();
    return NegativeBaseIntegralPower(x, y);
  }
  return PlatformPower(x, y);
}

TFloat RealRoot(std::int64_t n, TFloat x) {
  const TFloat exponent = Rtl::Divide(1, static_cast<TFloat>(n));
  if (x < 0 && !IsEven(n)) return -PlatformPower(-x, exponent);
  return PlatformPower(x, exponent);
}

TFloat Factorial(std::int64_t n) {
  constexpr std::int64_t LargestFinite = 170;
  if (n < 2) return 1;
  if (n > LargestFinite) Rtl::RaiseOverflow();
  TFloat r = 1;
  for (std::int64_t i = 2; i <= n; ++i) r *= static_cast<TFloat>(i);  // 170! is finite
  return r;
}

TFloat Delta(TFloat x) { return x == 0 ? 1 : 0; }

TFloat Heaviside(TFloat x) { return x >= 0 ? 1 : 0; }

bool IsEven(std::int64_t n) { return (n & 1) == 0; }

void SinhCosh(TFloat x, TFloat& s, TFloat& c) {
  // The library functions rather than (e -+ 1/e) / 2: near 0 the difference of the two
  // exponentials cancels most digits, and far out 1/e would fail where the result still fits.
  s = Rtl::CheckResult(std::sinh(x), x);
  c = Rtl::CheckResult(std::cosh(x), x);
}

std::int64_t Gcd(std::int64_t a, std::int64_t b) {
  while (b != 0) {
    // Every remainder by -1 is 0; asking for it of INT64_MIN would overflow.
    const std::int64_t r = b == -1 ? 0 : a % b;
    a = b;
    b = r;
  }
  return a;
}

void FloatToFraction(TFloat x, std::int64_t& num, std::int64_t& den) {
  if (std::isnan(x)) {
    num = 0;
    den = 0;
    return;
  }
  const TFloat a = std::fabs(x);
  if (!(a < TwoTo63)) {
    num = Sign(x);
    den = 0;
    return;
  }
  const TConvergent c = ExpandFraction(a);
  num = Sign(x) * c.Num;
  den = c.Den;
}

bool SolveQuadratic(TFloat a, TFloat b, TFloat c, TFloat& x1, TFloat& x2) {
  x1 = x2 = NaN;
  if (a == 0) {
    if (b == 0) return false;
    x1 = x2 = (-TChecked{c} / TChecked{b}).V;
    return true;
  }
  const TChecked A{a}, B{b}, C{c};
  const TChecked D = B * B - TChecked{4} * A * C;
  if (D.V < 0) return false;
  const TChecked s = Sqrt(D);
  const TChecked k = TChecked{0.5} / A;
  x1 = ((s - B) * k).V;
  x2 = ((-B - s) * k).V;
  return true;
}

bool SolveCubic(TFloat a, TFloat b, TFloat c, TFloat d, TFloat eps, TFloat& x1, TFloat& x2,
                TFloat& x3) {
  x1 = x2 = x3 = NaN;
  if (a == 0) {
    const bool solved = SolveQuadratic(b, c, d, x1, x2);
    x3 = x2;
    return solved;
  }
  const TChecked A{a};
  const TChecked B = TChecked{b} / A, C = TChecked{c} / A, E = TChecked{d} / A;
  const TChecked Q = (B * B - TChecked{3} * C) / TChecked{9};
  const TChecked R =
      (TChecked{2} * B * B * B - TChecked{9} * B * C + TChecked{27} * E) / TChecked{54};
  TChecked D = Q * Q * Q - R * R;
  // A nearly repeated root counts as repeated (the test divides by a itself, not by a^2).
  if (D.V < 0 && Abs(D / A).V <= eps) D = TChecked{0};
  const TChecked shift = B / TChecked{3};
  if (D.V > 0) {
    constexpr TFloat TwoThirdsPi = 2.0943951023931953;
    const TChecked m = TChecked{-2} * Sqrt(Q);
    const TChecked t = ArcCos(R / Sqrt(Q * Q * Q)) / TChecked{3};
    x1 = (m * Cos(t) - shift).V;
    x2 = (m * Cos(t + TChecked{TwoThirdsPi}) - shift).V;
    x3 = (m * Cos(t - TChecked{TwoThirdsPi}) - shift).V;
    return true;
  }
  if (D.V == 0) {
    if (R.V > 0) {
      const TChecked g{PlatformPower(R.V, 0.3333333333333333)};
      x1 = (TChecked{-2} * g - shift).V;
      x2 = x3 = (g - shift).V;
    } else {
      const TChecked g = Sqrt(Q);
      x1 = (TChecked{2} * g - shift).V;
      x2 = x3 = (-g - shift).V;
    }
    return true;
  }
  return false;
}

bool SolveLinear2(TFloat a, TFloat b, TFloat c, TFloat d, TFloat e, TFloat f, TFloat& x,
                  TFloat& y) {
  x = y = NaN;
  const TChecked A{a}, B{b}, C{c}, D{d}, E{e}, F{f};
  const TChecked det = A * D - B * C;
  if (det.V == 0) return false;
  x = ((E * D - B * F) / det).V;
  y = ((A * F - E * C) / det).V;
  return true;
}

void SortDescending3(TFloat& p, TFloat& q, TFloat& r) {
  // Three compare-exchanges sort any three numbers, equal ones included.
  if (q > p) std::swap(p, q);
  if (r > q) std::swap(q, r);
  if (q > p) std::swap(p, q);
}

}  // namespace Zovazadidu
