// Zuvevoru.Functions.Special: abs, sgn, delta, H, ceil, floor and frac.
#include "core/functions_special.hpp"

#include <cmath>
#include <cstdint>

#include "core/rtl/checked_float.hpp"
#include "core/zovazadidu_base.hpp"

namespace Zuvevoru {

namespace {

/// x truncated toward zero as a 64-bit integer; from 2^63 in magnitude on, for the infinities and
/// for a NaN there is none: an invalid operation.
TFloat Truncated(TFloat x) {
  constexpr TFloat TwoTo63 = 9223372036854775808.0;
  if (!(std::fabs(x) < TwoTo63)) Rtl::RaiseInvalidOp();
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

// The integer parts are 64-bit: every real of magnitude below 2^63 has one.

TFloat TCeiling::Evaluate(TFloat x) const {
  const TFloat t = Truncated(x);
  return x - t > 0 ? t + 1 : t;
}

TFloat TFloor::Evaluate(TFloat x) const {
  const TFloat t = Truncated(x);
  return x - t < 0 ? t - 1 : t;
}

TFloat TFraction::Evaluate(TFloat x) const { return Rtl::Frac(x); }

}  // namespace Zuvevoru
