// Runtime layer: IEEE double arithmetic in which an invalid operation, a division by zero and an
// overflow raise errors, while underflow and inexact results pass silently. There are no hardware
// traps: each operation classifies its own result, which costs one test on the usual path.
#pragma once

#include <cmath>
#include <cstdint>

namespace Rtl {

[[noreturn]] void RaiseInvalidOp();   // EInvalidOp  "Invalid floating point operation"
[[noreturn]] void RaiseZeroDivide();  // EZeroDivide "Floating point division by zero"
[[noreturn]] void RaiseOverflow();    // EOverflow   "Floating point overflow"

/// The result r of an operation on the operands given: a NaN made from operands that hold no NaN
/// is an invalid operation; an infinity made from finite operands is an overflow. Quiet NaNs and
/// infinities that come in pass through unchanged, as IEEE arithmetic propagates them.
inline double CheckResult(double r, double a) {
  if (std::isfinite(r)) [[likely]]
    return r;
  if (std::isnan(r)) {
    if (!std::isnan(a)) RaiseInvalidOp();
  } else if (std::isfinite(a)) {
    RaiseOverflow();
  }
  return r;
}

inline double CheckResult(double r, double a, double b) {
  if (std::isfinite(r)) [[likely]]
    return r;
  if (std::isnan(r)) {
    if (!std::isnan(a) && !std::isnan(b)) RaiseInvalidOp();
  } else if (std::isfinite(a) && std::isfinite(b)) {
    RaiseOverflow();
  }
  return r;
}

/// A function with a pole at the given argument: an infinite result from a finite argument is a
/// division by zero (ln 0, 1/0), not an overflow.
inline double CheckPoleResult(double r, double a) {
  if (std::isfinite(r)) [[likely]]
    return r;
  if (std::isnan(r)) {
    if (!std::isnan(a)) RaiseInvalidOp();
  } else if (std::isfinite(a)) {
    RaiseZeroDivide();
  }
  return r;
}

inline double Add(double a, double b) { return CheckResult(a + b, a, b); }
inline double Subtract(double a, double b) { return CheckResult(a - b, a, b); }
inline double Multiply(double a, double b) { return CheckResult(a * b, a, b); }

/// a / b. A finite non-zero dividend over zero is a division by zero; 0/0 an invalid operation.
inline double Divide(double a, double b) {
  const double r = a / b;
  if (std::isfinite(r)) [[likely]]
    return r;
  if (std::isnan(r)) {
    if (!std::isnan(a) && !std::isnan(b)) RaiseInvalidOp();
  } else if (std::isfinite(a) && std::isfinite(b)) {
    if (b == 0) RaiseZeroDivide();
    RaiseOverflow();
  }
  return r;
}

/// Towards zero, to a 64-bit integer; NaN, infinities and values outside the 64-bit range are an
/// invalid operation.
std::int64_t Trunc(double v);
/// To the nearest 64-bit integer, an exact half to the even one; the same failures as Trunc.
std::int64_t Round(double v);
/// v - Trunc(v) for 1 <= |v| < 2^52, v itself for |v| < 1, 0 for |v| >= 2^52, infinities and NaN.
double Frac(double v);

}  // namespace Rtl
