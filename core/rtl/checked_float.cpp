// Runtime layer: floating-point errors and the integer conversions of reals.
#include "core/rtl/checked_float.hpp"

#include "core/rtl/exceptions.hpp"

namespace Rtl {

namespace {
constexpr double TwoTo63 = 9223372036854775808.0;
constexpr double TwoTo52 = 4503599627370496.0;

bool InInt64Range(double v) { return v >= -TwoTo63 && v < TwoTo63; }
}  // namespace

void RaiseInvalidOp() { throw EInvalidOp(String(SInvalidOp)); }
void RaiseZeroDivide() { throw EZeroDivide(String(SZeroDivide)); }
void RaiseOverflow() { throw EOverflow(String(SOverflow)); }

std::int64_t Trunc(double v) {
  if (std::isnan(v)) RaiseInvalidOp();
  const double t = std::trunc(v);
  if (!InInt64Range(t)) RaiseInvalidOp();
  return static_cast<std::int64_t>(t);
}

std::int64_t Round(double v) {
  if (std::isnan(v)) RaiseInvalidOp();
  const double r = std::nearbyint(v);  // the default rounding mode: nearest, ties to even
  if (!InInt64Range(r)) RaiseInvalidOp();
  return static_cast<std::int64_t>(r);
}

double Frac(double v) {
  if (!std::isfinite(v)) return 0;
  const double a = std::fabs(v);
  if (a < 1) return v;
  if (a >= TwoTo52) return 0;
  return v - std::trunc(v);
}

}  // namespace Rtl
