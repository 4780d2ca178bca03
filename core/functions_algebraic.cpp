// Zuvevoru.Functions.Algebraic: sqrt, root and pow.
#include "core/functions_algebraic.hpp"

#include <cmath>

#include "core/number_base.hpp"
#include "core/rtl/checked_float.hpp"

namespace Zuvevoru {

ZORVAN_DEFINE_CLASS(TSquareRoot, TRealElementaryFunction)
ZORVAN_DEFINE_CLASS(TNthRoot, TRealParametricElementaryFunction)
ZORVAN_DEFINE_CLASS(TPower, TRealParametricElementaryFunction)

TFloat TSquareRoot::Evaluate(TFloat x) const { return Rtl::CheckResult(std::sqrt(x), x); }

TFloat TNthRoot::Evaluate(TFloat p, TFloat x) const {
  // The degree is any integer below 2^63 in magnitude, taken as a 64-bit integer.
  TUtilities::CheckIntegerArgument(p, u"root");
  return Zovazadidu::RealRoot(Rtl::Round(p), x);
}

TFloat TPower::Evaluate(TFloat p, TFloat x) const { return Zovazadidu::RealPower(x, p); }

}  // namespace Zuvevoru
