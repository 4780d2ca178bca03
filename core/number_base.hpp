// Zovazadidu.Base: the number base - numeric constants, real power and root, factorial, delta
// and step, hyperbolic sine and cosine, greatest common divisor, continued fractions, small
// solvers and the total order on reals that every relational operator uses.
#pragma once

#include <cstdint>
#include <numbers>

#include "core/rtl/value.hpp"

namespace Zovazadidu {

using Rtl::TFloat;

// The module constants. They are compile-time values (the correctly rounded doubles of the
// mathematical constants), so no start-up order can read them before they are set.
inline constexpr TFloat Ln10 = std::numbers::ln10;
inline constexpr TFloat Ln2 = std::numbers::ln2;
inline constexpr TFloat InvLn10 = 1.0 / Ln10;
inline constexpr TFloat InvLn2 = 1.0 / Ln2;
inline constexpr TFloat EulerNumber = std::numbers::e;

/// Below this distance from the last convergent the continued fraction stops.
inline constexpr TFloat FractionTolerance = 1e-15;

struct TBaseConstants {
  TFloat Ln10;
  TFloat Ln2;
  TFloat InvLn10;
  TFloat InvLn2;
  TFloat EulerNumber;
};

/// The five constants computed with the platform's natural logarithm and exponential; they equal
/// the compile-time constants above.
TBaseConstants InitBaseConstants();

/// -1, 0 or 1 under the total order: -infinity < NaN < every finite number < +infinity; two NaNs
/// are equal, and -0 equals +0.
int CompareFloat(TFloat a, TFloat b);

/// x raised to y. A negative base takes only an integral exponent (else an invalid operation);
/// 0 to a negative power is a division by zero; a result beyond the double range is an overflow,
/// one below it underflows silently to a subnormal or 0.
TFloat RealPower(TFloat x, TFloat y);

/// The n-th root of x; an odd root of a negative x is negative. n = 0 is a division by zero, an
/// even root of a negative x an invalid operation.
TFloat RealRoot(std::int64_t n, TFloat x);

/// n! as a real: 1 for n < 2; every n from 171 on, whose factorial has no finite double, is an
/// overflow, raised without multiplying.
TFloat Factorial(std::int64_t n);

/// 1 when x is either zero, else 0 (0 for a NaN).
TFloat Delta(TFloat x);

/// 1 when x >= 0 (either zero), else 0 (0 for a NaN).
TFloat Heaviside(TFloat x);

/// The lowest bit of n is 0.
bool IsEven(std::int64_t n);

/// The hyperbolic sine and cosine of x together; a result beyond the double range is an overflow.
void SinhCosh(TFloat x, TFloat& s, TFloat& c);

/// Euclid's algorithm with the remainder taking the sign of the dividend, so the result carries
/// the sign of the last non-zero remainder: Gcd(12, 18) = 6, Gcd(4, -6) = -2, Gcd(0, 0) = 0.
/// Every pair is defined, the most negative integer included: Gcd(INT64_MIN, -1) = -1, and
/// Gcd(INT64_MIN, 0) = Gcd(INT64_MIN, INT64_MIN) = INT64_MIN, the one result without a positive
/// magnitude.
std::int64_t Gcd(std::int64_t a, std::int64_t b);

/// A continued-fraction approximation of x with the sign on the numerator: 0.75 gives 3/4,
/// -0.5 gives -1/2, an integral x gives x/1 and 0 gives 0/1. The denominator is then positive.
/// The expansion stops at the last convergent that fits 64-bit integers, so a finite x never
/// fails. What has no such fraction gets a zero denominator, as the fraction constants have it:
/// a NaN gives 0/0, +infinity and every x >= 2^63 give 1/0, -infinity and every x <= -2^63
/// give -1/0.
void FloatToFraction(TFloat x, std::int64_t& num, std::int64_t& den);

/// The real roots of a*x^2 + b*x + c = 0. With a = 0 the single root of the linear equation is
/// given twice. False, with both roots NaN, when there is none (a = b = 0 or a negative
/// discriminant).
bool SolveQuadratic(TFloat a, TFloat b, TFloat c, TFloat& x1, TFloat& x2);

/// The real roots of a*x^3 + b*x^2 + c*x + d = 0 when all three are real: three distinct ones, or
/// a single and a double root (x2 = x3), a negative discriminant within eps (relative to a)
/// counting as zero. False, with all three NaN, when two roots are complex. With a = 0 it
/// solves the quadratic, and x3 repeats x2.
bool SolveCubic(TFloat a, TFloat b, TFloat c, TFloat d, TFloat eps, TFloat& x1, TFloat& x2,
                TFloat& x3);

/// The system a*x + b*y = e, c*x + d*y = f by Cramer's rule; false, with x and y NaN, when the
/// determinant is 0.
bool SolveLinear2(TFloat a, TFloat b, TFloat c, TFloat d, TFloat e, TFloat f, TFloat& x, TFloat& y);

/// Reorders the three so that p >= q >= r.
void SortDescending3(TFloat& p, TFloat& q, TFloat& r);

}  // namespace Zovazadidu
