// Zuvevoru.Functions.Special: abs, sgn, delta, H, ceil, floor and frac.
#include "core/functions_special.hpp"

#include <cmath>
#include <cstdint>

#include "core/number_base.hpp"
#include "core/rtl/checked_float.hpp"

namespace Zuvevoru {

namespace {

/// From 2^52 in magnitude on every double is an integer.
bool IsWhole(TFloat x) {
  constexpr TFloat TwoTo52 = 4503599627370496.0;
  return std::isfinite(x) && std::fabs(x) >= TwoTo52;
}

/// x truncated toward zero as a 64-bit integer (every x below 2^52 in magnitude has one); the
/// infinities and a NaN have none: an invalid operation.
TFloat Truncated(TFloat x) {
  if (!std::isfinite(x)) Rtl::RaiseInvalidOp();
  return static_cast<TFloat>(Rtl::Trunc(x));
}

}  // namespace

ZORVAN_DEFINE_CLASS(TAbsolute, TRealSpecialFunction)
ZORVAN_DEFINE_CLASS(TSignum, TRealSpecialFunction)
ZORVAN_DEFINE_CLASS(TDelta, TRealSpecialFunction)
ZORVAN_DEFINE_CLASS(THeaviside, TRealSpecialFunction)
ZORVAN_DEFINE_CLASS(TCeiling, TRealSpecialFunction)
ZORVAN_DEFINE_CLASS(TFloor, TRealSpecialFunction)
ZORVAN_DEFINE_CLASS(TFraction, TRealSpecialFunction)

TFloat TAbsolute::Evaluate(TFloat x) const { return std::fabs(x); }

TFloat TSignum::Evaluate(TFloat x) const {
  if (x == 0) return 0;
  return std::signbit(x) ? -1 : 1;
}

TFloat TDelta::Evaluate(TFloat x) const { return Zovazadidu::Delta(x); }

TFloat THeaviside::Evaluate(TFloat x) const { return Zovazadidu::Heaviside(x); }

// Below 2^52 the integer parts are taken as 64-bit integers; from there on x is its own.

TFloat TCeiling::Evaluate(TFloat x) const {
  if (IsWhole(x)) return x;
  const TFloat t = Truncated(x);
  return x - t > 0 ? t + 1 : t;
}

TFloat TFloor::Evaluate(TFloat x) const {
  if (IsWhole(x)) return x;
  const TFloat t = Truncated(x);
  return x - t < 0 ? t - 1 : t;
}

TFloat TFraction::Evaluate(TFloat x) const { return Rtl::Frac(x); }

}  // namespace Zuvevoru
