// Zuvevoru.Functions.Algebraic: sqrt, root and pow.
#include "core/functions_algebraic.hpp"

#include <cmath>

#include "core/number_base.hpp"
#include "core/rtl/checked_float.hpp"

namespace Zuvevoru {

namespace {

bool IsWhole(TFloat x) { return std::isfinite(x) && x == std::trunc(x); }

}  // namespace

TNoValue PowerNoValue(TFloat n) {
  if (IsWhole(n)) return {n >= 0 ? TNoValueKind::nvNowhere : TNoValueKind::nvZero};
  return {n > 0 ? TNoValueKind::nvNegative : TNoValueKind::nvNotPositive};
}

ZORVAN_DEFINE_CLASS(TSquareRoot, TRealElementaryFunction)
ZORVAN_DEFINE_CLASS(TNthRoot, TRealParametricElementaryFunction)
ZORVAN_DEFINE_CLASS(TPower, TRealParametricElementaryFunction)

TFloat TSquareRoot::Evaluate(TFloat x) const { return Rtl::CheckResult(std::sqrt(x), x); }

TFloat TNthRoot::Evaluate(TFloat p, TFloat x) const {
  // The degree is any integer below 2^63 in magnitude, taken as a 64-bit integer.
  TUtilities::CheckIntegerArgument(p, u"root");
  return Zovazadidu::RealRoot(Rtl::Round(p), x);
}

TNoValue TNthRoot::NoValue(TFloat p) const {
  if (!IsWhole(p) || p == 0) return {};
  // An odd root takes a negative x too; an even one does not.
  const bool odd = std::fmod(p, 2) != 0;
  if (p > 0) return {odd ? TNoValueKind::nvNowhere : TNoValueKind::nvNegative};
  return {odd ? TNoValueKind::nvZero : TNoValueKind::nvNotPositive};
}

TFloat TPower::Evaluate(TFloat p, TFloat x) const { return Zovazadidu::RealPower(x, p); }

}  // namespace Zuvevoru
