// Zuvevoru.Functions.Transcendental: the trigonometric, hyperbolic, inverse and logarithmic real
// functions and exp. Every step goes through the checked arithmetic, so an invalid operation, a
// division by zero and an overflow raise where the step meets them.
#include "core/functions_transcendental.hpp"

#include <cmath>
#include <limits>
#include <numbers>

#include "core/rtl/checked_float.hpp"

namespace Zuvevoru {

namespace {

using Rtl::Add;
using Rtl::Divide;
using Rtl::Multiply;
using Rtl::Subtract;

constexpr TFloat Infinity = std::numeric_limits<TFloat>::infinity();

TFloat Sin(TFloat x) { return Rtl::CheckResult(std::sin(x), x); }
TFloat Cos(TFloat x) { return Rtl::CheckResult(std::cos(x), x); }
TFloat Tan(TFloat x) { return Rtl::CheckResult(std::tan(x), x); }
TFloat Sqrt(TFloat x) { return Rtl::CheckResult(std::sqrt(x), x); }
TFloat Exp(TFloat x) { return Rtl::CheckResult(std::exp(x), x); }
/// ln 0 is a division by zero, ln of a negative number an invalid operation.
TFloat Ln(TFloat x) { return Rtl::CheckPoleResult(std::log(x), x); }
TFloat ArcTan2(TFloat y, TFloat x) { return Rtl::CheckResult(std::atan2(y, x), y, x); }

/// sqrt((1 + x)(1 - x)), the cosine of arcsin x; beyond 1 in magnitude there is no real value,
/// also where the product would overflow first (from about 1.3e154 on).
TFloat RootOfOneMinusSquare(TFloat x) {
  if (std::fabs(x) > 1) Rtl::RaiseInvalidOp();
  return Sqrt(Multiply(Add(1, x), Subtract(1, x)));
}

TFloat ArcSin(TFloat x) { return ArcTan2(x, RootOfOneMinusSquare(x)); }
TFloat ArcCos(TFloat x) { return ArcTan2(RootOfOneMinusSquare(x), x); }

/// From 1 up to here in magnitude the inverse functions of 1 / x and of x near 1 take x itself:
/// there 1 / x rounded, and the logarithm of a sum near 1, lose the digits of x - 1 (more than
/// one unit in the last place of the value from about 1.25 down, half of the digits at 1 + 1e-8).
constexpr TFloat NearOne = 1.25;

/// sqrt((|x| - 1)(|x| + 1)) for 1 <= |x| <= 2, where |x| - 1 is exact.
TFloat RootOfSquareLessOne(TFloat x) {
  const TFloat a = std::fabs(x);
  return Sqrt(Multiply(Subtract(a, 1), Add(a, 1)));
}

/// ln(1 + x), exact for small x where 1 + x would drop its digits.
TFloat Ln1p(TFloat x) { return Rtl::CheckPoleResult(std::log1p(x), x); }
/// exp x - 1, overflowing where exp x does.
TFloat Expm1(TFloat x) { return Rtl::CheckResult(std::expm1(x), x); }

/// The largest double whose exponential is finite: ln of the largest double, 709.782712893384,
/// rounded down (the next double's exponential lies beyond the largest double by far more than
/// half a unit).
constexpr TFloat LnMax = 0x1.62e42fefa39efp+9;

/// e^|x| leaves the double range although x is finite (from about 709.78 on): the test of the
/// argument against LnMax, which costs no exponential.
bool ExpOfAbsOverflows(TFloat x) { return std::fabs(x) > LnMax && std::isfinite(x); }

/// e^|x| / 2 as (e^(|x|/2) / 2) e^(|x|/2), which stays finite up to ln(2 max), about 710.476;
/// beyond, the product overflows. Where e^|x| overflows, the other term of sinh and cosh, e^-|x|,
/// lies some 600 orders of magnitude below the last digit.
TFloat HalfExpOfAbs(TFloat x) {
  const TFloat root = Exp(std::fabs(x) / 2);
  return Multiply(root / 2, root);
}

TFloat Sinh(TFloat x) {
  if (x == 0) return 0;
  if (ExpOfAbsOverflows(x)) return std::copysign(HalfExpOfAbs(x), x);
  // (exp x - exp(-x)) / 2 written as (expm1 x - expm1(-x)) / 2: the same value, without the
  // cancellation that leaves only four digits at 2e-12; down to the smallest x the two terms
  // have opposite signs and their difference keeps every digit of 2x.
  const TFloat e = Expm1(x);
  return Divide(Subtract(e, Expm1(-x)), 2);
}

TFloat Cosh(TFloat x) {
  // Below 1e-12 the value 1 + x^2/2 rounds to 1: that is its last digit, not a tolerance.
  if (std::fabs(x) <= 1e-12) return 1;
  if (ExpOfAbsOverflows(x)) return HalfExpOfAbs(x);
  const TFloat e = Exp(x);
  return Divide(Add(e, Exp(-x)), 2);
}

TFloat Tanh(TFloat x) {
  if (x == 0) return x;  // keeps the sign of zero
  if (std::fabs(x) > 23) return std::copysign(1.0, x);
  return std::tanh(x);
}

/// ln(x + sqrt(x * x + 1)) for x >= 0.
TFloat ArsinhOfNonnegative(TFloat x) {
  // From 2^28 on, sqrt(x * x + 1) rounds to x itself, so the formula is ln(2x); taking that
  // form keeps x * x from overflowing from about 1.3e154 on.
  constexpr TFloat Large = 268435456.0;  // 2^28
  if (x >= Large) {
    if (x <= std::numeric_limits<TFloat>::max() / 2) return Ln(2 * x);
    return Add(Ln(x), std::numbers::ln2);
  }
  // x + sqrt(x * x + 1) = 1 + x + x * x / (1 + sqrt(x * x + 1)); ln(1 + u) keeps the digits of
  // a small x, which ln of the rounded sum would lose.
  const TFloat root = Sqrt(Add(Multiply(x, x), 1));
  return Ln1p(Add(x, Divide(Multiply(x, x), Add(1, root))));
}

TFloat Arsinh(TFloat x) {
  // For negative x the sum x + sqrt(x * x + 1) cancels (digits lost from about -5, a zero sum
  // and a division by zero near -1e8); the function is odd, so take it from -x.
  if (x < 0) return -ArsinhOfNonnegative(-x);
  return ArsinhOfNonnegative(x);
}

/// 2 e^-|x|: 2 / (e^x + e^-x) and 2 / |e^x - e^-x| where e^|x| leaves the double range, the
/// other term lying far below the last digit. A number below 1e-308 that underflows silently.
TFloat TwiceExpOfMinusAbs(TFloat x) { return Multiply(2, Exp(-std::fabs(x))); }

/// 0.5 ln((1 + x) / (1 - x)) for x >= 0, where 1 - x loses no digits.
TFloat ArtanhOfNonnegative(TFloat x) {
  // (x + 1) / (1 - x) = 1 + 2x / (1 - x): ln(1 + u) keeps the digits of a small x.
  return Multiply(0.5, Ln1p(Divide(Multiply(2, x), Subtract(1, x))));
}

/// 0.5 ln((x + 1) / (x - 1)) for x >= 0, where x - 1 loses no digits.
TFloat ArcothOfNonnegative(TFloat x) {
  // (x + 1) / (x - 1) = 1 + 2 / (x - 1): ln(1 + u) keeps the digits of a large x.
  return Multiply(0.5, Ln1p(Divide(2, Subtract(x, 1))));
}

}  // namespace

ZORVAN_DEFINE_CLASS(TSine, TRealElementaryFunction)
ZORVAN_DEFINE_CLASS(TCosine, TRealElementaryFunction)
ZORVAN_DEFINE_CLASS(TTangent, TRealElementaryFunction)
ZORVAN_DEFINE_CLASS(TCotangent, TRealElementaryFunction)
ZORVAN_DEFINE_CLASS(TSecant, TRealElementaryFunction)
ZORVAN_DEFINE_CLASS(TCosecant, TRealElementaryFunction)
ZORVAN_DEFINE_CLASS(TArcsine, TRealElementaryFunction)
ZORVAN_DEFINE_CLASS(TArccosine, TRealElementaryFunction)
ZORVAN_DEFINE_CLASS(TArctangent, TRealElementaryFunction)
ZORVAN_DEFINE_CLASS(TArccotangent, TRealElementaryFunction)
ZORVAN_DEFINE_CLASS(TArcsecant, TRealElementaryFunction)
ZORVAN_DEFINE_CLASS(TArccosecant, TRealElementaryFunction)
ZORVAN_DEFINE_CLASS(THyperbolicSine, TRealElementaryFunction)
ZORVAN_DEFINE_CLASS(THyperbolicCosine, TRealElementaryFunction)
ZORVAN_DEFINE_CLASS(THyperbolicTangent, TRealElementaryFunction)
ZORVAN_DEFINE_CLASS(THyperbolicCotangent, TRealElementaryFunction)
ZORVAN_DEFINE_CLASS(THyperbolicSecant, TRealElementaryFunction)
ZORVAN_DEFINE_CLASS(THyperbolicCosecant, TRealElementaryFunction)
ZORVAN_DEFINE_CLASS(THyperbolicArcsine, TRealElementaryFunction)
ZORVAN_DEFINE_CLASS(THyperbolicArccosine, TRealElementaryFunction)
ZORVAN_DEFINE_CLASS(THyperbolicArctangent, TRealElementaryFunction)
ZORVAN_DEFINE_CLASS(THyperbolicArccotangent, TRealElementaryFunction)
ZORVAN_DEFINE_CLASS(THyperbolicArcsecant, TRealElementaryFunction)
ZORVAN_DEFINE_CLASS(THyperbolicArcosecant, TRealElementaryFunction)
ZORVAN_DEFINE_CLASS(TLogarithm, TRealParametricElementaryFunction)
ZORVAN_DEFINE_CLASS(TNaturalLogarithm, TRealElementaryFunction)
ZORVAN_DEFINE_CLASS(TDecimalLogarithm, TRealElementaryFunction)
ZORVAN_DEFINE_CLASS(TBinaryLogarithm, TRealElementaryFunction)
ZORVAN_DEFINE_CLASS(TExponent, TRealElementaryFunction)

// --- trigonometric ------------------------------------------------------------------------------

TFloat TSine::Evaluate(TFloat x) const { return Sin(x); }
TFloat TCosine::Evaluate(TFloat x) const { return Cos(x); }
TFloat TTangent::Evaluate(TFloat x) const { return Tan(x); }

TFloat TCotangent::Evaluate(TFloat x) const {
  if (x == 0) return Infinity;
  return Divide(1, Tan(x));
}

TFloat TSecant::Evaluate(TFloat x) const { return Divide(1, Cos(x)); }
TFloat TCosecant::Evaluate(TFloat x) const { return Divide(1, Sin(x)); }

// --- inverse trigonometric ----------------------------------------------------------------------

TFloat TArcsine::Evaluate(TFloat x) const { return ArcSin(x); }
TFloat TArccosine::Evaluate(TFloat x) const { return ArcCos(x); }
TFloat TArctangent::Evaluate(TFloat x) const { return std::atan(x); }

// For a finite x other than 0, 1 / x is infinite only where the quotient leaves the double range
// (|x| below about 5.6e-309): the plain quotient then stands for it, as the functions of it
// have their limits there.

TFloat TArccotangent::Evaluate(TFloat x) const {
  // The branch of arctan(1 / x): from -pi/2 (x just below 0) down to 0 and back from 0 to
  // pi/2 (x just above 0), continuous on each side of 0 and jumping there only. 0 itself, of
  // either sign, takes the positive side, pi/2, as cotan takes +infinity at either zero.
  if (x == 0) return std::numbers::pi / 2;
  return std::atan(1 / x);
}

// arccos(1 / x) and arcsin(1 / x) have no real value for 0 < |x| < 1; 0 itself, of either sign,
// gives positive infinity.

// Near +-1 the angle comes from x itself: for |x| >= 1 the cosine of arcsec x is 1 / x and its
// sine sqrt(x^2 - 1) / |x|, so arcsec x = arctan2(sqrt(x^2 - 1), sgn x) and arccsc x =
// arctan2(sgn x, sqrt(x^2 - 1)). Where 0 < |x| < 1, |1 / x| > 1 has no real value.

TFloat TArcsecant::Evaluate(TFloat x) const {
  if (x == 0) return Infinity;
  if (std::fabs(x) >= 1 && std::fabs(x) < NearOne) {
    return ArcTan2(RootOfSquareLessOne(x), std::copysign(1.0, x));
  }
  return ArcCos(1 / x);
}

TFloat TArccosecant::Evaluate(TFloat x) const {
  if (x == 0) return Infinity;
  if (std::fabs(x) >= 1 && std::fabs(x) < NearOne) {
    return ArcTan2(std::copysign(1.0, x), RootOfSquareLessOne(x));
  }
  return ArcSin(1 / x);
}

// --- hyperbolic ---------------------------------------------------------------------------------

TFloat THyperbolicSine::Evaluate(TFloat x) const { return Sinh(x); }
TFloat THyperbolicCosine::Evaluate(TFloat x) const { return Cosh(x); }
TFloat THyperbolicTangent::Evaluate(TFloat x) const { return Tanh(x); }
TFloat THyperbolicCotangent::Evaluate(TFloat x) const { return Divide(1, Tanh(x)); }
TFloat THyperbolicSecant::Evaluate(TFloat x) const {
  // Where e^|x| overflows, 2 e^-|x| keeps the digits that the reciprocal of e^|x| / 2 (a
  // number near the largest double, then infinity) would lose or overflow on.
  if (ExpOfAbsOverflows(x)) return TwiceExpOfMinusAbs(x);
  return Divide(1, Cosh(x));
}

TFloat THyperbolicCosecant::Evaluate(TFloat x) const {
  // As sech; e^|x| - 1 overflows where e^|x| does.
  if (ExpOfAbsOverflows(x)) return std::copysign(TwiceExpOfMinusAbs(x), x);
  return Divide(1, Sinh(x));
}

// --- inverse hyperbolic -------------------------------------------------------------------------

TFloat THyperbolicArcsine::Evaluate(TFloat x) const { return Arsinh(x); }

TFloat THyperbolicArccosine::Evaluate(TFloat x) const {
  // Beyond half the largest double the sum below, 2x, overflows; there sqrt((x - 1) / (x + 1))
  // is 1 to the last digit and the value is ln 2x = ln x + ln 2.
  if (std::isfinite(x) && x > std::numeric_limits<TFloat>::max() / 2) {
    return Add(Ln(x), std::numbers::ln2);
  }
  if (x >= 1 && x < NearOne) {
    // The sum is 1 + (x - 1) + sqrt((x - 1)(x + 1)), x - 1 exact: ln(1 + u) keeps the digits
    // that the logarithm of the rounded sum near 1 loses.
    const TFloat below = Subtract(x, 1);
    return Ln1p(Add(below, Sqrt(Multiply(below, Add(x, 1)))));
  }
  const TFloat next = Add(x, 1);
  return Ln(Add(x, Multiply(Sqrt(Divide(Subtract(x, 1), next)), next)));
}

// Both are odd. Near -1 the quotients of the formulas lie near -1, and ln(1 + u) of them loses
// the digits that 1 + u cancels: the negative side is taken from the positive one.

// The poles are +-1 themselves: next to them (1 - x and x - 1 are exact there) the formulas
// keep every digit, and beyond them the logarithm of a negative number is invalid.

TFloat THyperbolicArctangent::Evaluate(TFloat x) const {
  if (x == 1) return Infinity;
  if (x == -1) return -Infinity;
  if (x < 0) return -ArtanhOfNonnegative(-x);
  return ArtanhOfNonnegative(x);
}

TFloat THyperbolicArccotangent::Evaluate(TFloat x) const {
  if (x == 1) return Infinity;
  if (x == -1) return -Infinity;
  if (x < 0) return -ArcothOfNonnegative(-x);
  return ArcothOfNonnegative(x);
}

TFloat THyperbolicArcsecant::Evaluate(TFloat x) const {
  if (x == 0) return Infinity;  // either zero: the pole
  if (x >= 0.5) {
    // ln((sqrt(1 - x * x) + 1) / x) = ln(1 + (1 - x + sqrt((1 - x)(1 + x))) / x): 1 - x is
    // exact from 0.5 on, and ln(1 + u) keeps the digits of a small u, where 1 - x * x would
    // lose those of x near 1 (three digits were left at x = 1 - 1e-13) and the logarithm of
    // the rounded sum more.
    const TFloat below = Subtract(1, x);
    const TFloat root = Sqrt(Multiply(below, Add(1, x)));
    return Ln1p(Divide(Add(below, root), x));
  }
  const TFloat sum = Add(Sqrt(Subtract(1, Multiply(x, x))), 1);
  // Below about 1.1e-308 the quotient 2 / x leaves the double range; its logarithm does not
  // (and a negative x stays invalid).
  if (std::isinf(sum / x)) return Subtract(std::numbers::ln2, Ln(x));
  return Ln(Divide(sum, x));
}

TFloat THyperbolicArcosecant::Evaluate(TFloat x) const {
  if (x == 0) return Infinity;  // either zero
  // ln((sqrt(x * x + 1) + 1) / x), and ln((1 - sqrt(x * x + 1)) / x) for negative x, are
  // arsinh(1 / x); that form neither cancels nor overflows in x * x from about 1.3e154.
  const TFloat inverse = 1 / x;
  // Below about 5.6e-309 in magnitude 1 / x leaves the double range; arsinh(1 / |x|) is
  // ln(2 / |x|) to the last digit there.
  if (std::isinf(inverse) && std::isfinite(x)) {
    return std::copysign(Subtract(std::numbers::ln2, Ln(std::fabs(x))), x);
  }
  return Arsinh(Divide(1, x));
}

// --- logarithms and exp -------------------------------------------------------------------------

TFloat TLogarithm::Evaluate(TFloat p, TFloat x) const {
  const TFloat lnx = Ln(x);
  return Divide(lnx, Ln(p));
}

TNoValue TLogarithm::NoValue(TFloat b) const {
  if (!(b > 0) || b == 1) return {};
  return {TNoValueKind::nvNotPositive};
}

TFloat TNaturalLogarithm::Evaluate(TFloat x) const { return Ln(x); }
TFloat TDecimalLogarithm::Evaluate(TFloat x) const { return Multiply(Ln(x), 0.4342944819032518); }
TFloat TBinaryLogarithm::Evaluate(TFloat x) const { return Multiply(Ln(x), 1.4426950408889634); }
TFloat TExponent::Evaluate(TFloat x) const { return Exp(x); }

}  // namespace Zuvevoru
