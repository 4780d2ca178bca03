// Zuvevoru.Operators.Real: the mathematics of the real operators.
#include "core/operators_real.hpp"

#include <cmath>

#include "core/number_base.hpp"
#include "core/rtl/checked_float.hpp"

namespace Zuvevoru {

namespace {

// Single names for the template bases, which the class definitions below take as one argument.
using TRealSquareRootBase = TGenericSquareRootOperator<TFloat, TFloat>;
using TRealIdenticallyBase = TGenericIdenticallyOperator<TFloat, TFloat>;
using TRealApproximatelyBase = TGenericApproximatelyOperator<TFloat, TFloat>;
using TRealNotequalBase = TGenericNotequalOperator<TFloat, TFloat>;
using TRealGreaterBase = TGenericGreaterOperator<TFloat, TFloat>;
using TRealLessBase = TGenericLessOperator<TFloat, TFloat>;
using TRealGreaterorequalBase = TGenericGreaterorequalOperator<TFloat, TFloat>;
using TRealLessorequalBase = TGenericLessorequalOperator<TFloat, TFloat>;
using TRealQuestionBase = TGenericQuestionOperator<TFloat, bool>;

/// Both operands by the converting read, the first before the second.
template <class Operation>
TValue RealBinary(const TValue& operand1, const TValue& operand2, Operation operation) {
  // Two separate statements fix the order: operand1 is converted, and may raise, before operand2
  // is read. As arguments of one call the two reads would come in an unspecified order.
  const TFloat a = operand1.AsFloat();
  const TFloat b = operand2.AsFloat();
  return TValue::From(operation(a, b));
}

}  // namespace

// The template bases go through the one-word aliases because a comma between template arguments
// would split the macro argument in two.
ZORVAN_DEFINE_CLASS(TRealAdd, TAddOperator)
ZORVAN_DEFINE_CLASS(TRealSubtract, TSubtractOperator)
ZORVAN_DEFINE_CLASS(TRealMultiply, TMultiplyOperator)
ZORVAN_DEFINE_CLASS(TRealDivide, TDivideOperator)
ZORVAN_DEFINE_CLASS(TRealPower, TPowerOperator)
ZORVAN_DEFINE_CLASS(TRealMinus, TMinusOperator)
ZORVAN_DEFINE_CLASS(TRealFactorial, TFactorialOperator)
ZORVAN_DEFINE_CLASS(TRealSquareRoot, TRealSquareRootBase)
ZORVAN_DEFINE_CLASS(TRealAbsolute, TAbsoluteOperator)
ZORVAN_DEFINE_CLASS(TRealIdentically, TRealIdenticallyBase)
ZORVAN_DEFINE_CLASS(TRealApproximately, TRealApproximatelyBase)
ZORVAN_DEFINE_CLASS(TRealNotequal, TRealNotequalBase)
ZORVAN_DEFINE_CLASS(TRealGreater, TRealGreaterBase)
ZORVAN_DEFINE_CLASS(TRealLess, TRealLessBase)
ZORVAN_DEFINE_CLASS(TRealGreaterorequal, TRealGreaterorequalBase)
ZORVAN_DEFINE_CLASS(TRealLessorequal, TRealLessorequalBase)
ZORVAN_DEFINE_CLASS(TRealQuestionOperator, TRealQuestionBase)

// --- arithmetic -------------------------------------------------------------------------------

TValue TRealAdd::CalculateBinary(const TValue& operand1, const TValue& operand2) const {
  // Rtl::Add is the checked addition, so an invalid result raises before anything is wrapped into
  // a TValue.
  return RealBinary(operand1, operand2, Rtl::Add);
}

TValue TRealSubtract::CalculateBinary(const TValue& operand1, const TValue& operand2) const {
  return RealBinary(operand1, operand2, Rtl::Subtract);
}

TValue TRealMultiply::CalculateBinary(const TValue& operand1, const TValue& operand2) const {
  return RealBinary(operand1, operand2, Rtl::Multiply);
}

TValue TRealDivide::CalculateBinary(const TValue& operand1, const TValue& operand2) const {
  return RealBinary(operand1, operand2, Rtl::Divide);
}

TValue TRealPower::CalculateBinary(const TValue& operand1, const TValue& operand2) const {
  // The power goes through the same converting read as the four arithmetic operators.
  return RealBinary(operand1, operand2, Zovazadidu::RealPower);
}

TValue TRealMinus::CalculateUnary(const TValue& operand) const {
  // Negation is exact, so it needs no check; -0 becomes 0 and NaN stays NaN.
  return TValue::From(-operand.AsFloat());
}

TValue TRealFactorial::CalculateUnary(const TValue& operand) const {
  const TFloat x = operand.AsFloat();
  // n stays 0 unless IsInteger accepts x and stores its integer there. For x = 4, n becomes 4 and
  // the result is 24.
  std::int64_t n = 0;
  // x < 0 is tested first and short-circuits, so a negative x never reaches IsInteger.
  if (x < 0 || !TUtilities::IsInteger(x, n)) {
    // The failing path alone builds the sign text, so that messages name the operator.
    const String sign = Sign();
    // The non-negative check runs before the integer check, so a value such as -2.5 is reported as
    // negative rather than as non-integral.
    TUtilities::CheckNonnegativeArgument(x, sign);
    TUtilities::CheckIntegerArgument(x, sign);
  }
  return TValue::From(Zovazadidu::Factorial(n));
}

TValue TRealAbsolute::CalculateUnary(const TValue& operand) const {
  // std::fabs also clears the sign of -0 and of a NaN.
  return TValue::From(std::fabs(operand.AsFloat()));
}

// CheckResult gets the argument as well as the root. std::sqrt(-0) is -0, so only a truly negative
// x gives an invalid result.
TFloat TRealSquareRoot::Evaluate(TFloat x) const { return Rtl::CheckResult(std::sqrt(x), x); }

// --- relations --------------------------------------------------------------------------------

using Zovazadidu::CompareFloat;

// CompareFloat orders the operands in the header's total order, so Identically(NaN, NaN) and
// Identically(-0, 0) are both true.
bool TRealIdentically::Evaluate(TFloat a, TFloat b) const { return CompareFloat(a, b) == 0; }

bool TRealApproximately::Evaluate(TFloat a, TFloat b) const {
  // NaNs are ruled out before subtracting, so ≈ never holds for a NaN, while ≡ does hold for two
  // NaNs.
  if (std::isnan(a) || std::isnan(b)) return false;
  // For example, 1 ≈ 1 + t/2 holds when t is ApproximationTolerance. The difference uses the same
  // checked Rtl::Subtract as the binary minus.
  return std::fabs(Rtl::Subtract(a, b)) <= ApproximationTolerance;
}

bool TRealNotequal::Evaluate(TFloat a, TFloat b) const { return CompareFloat(a, b) != 0; }
// Because of the shared order, Greater(1, NaN) and Less(-infinity, NaN) are both true.
bool TRealGreater::Evaluate(TFloat a, TFloat b) const { return CompareFloat(a, b) > 0; }
bool TRealLess::Evaluate(TFloat a, TFloat b) const { return CompareFloat(a, b) < 0; }
bool TRealGreaterorequal::Evaluate(TFloat a, TFloat b) const { return CompareFloat(a, b) >= 0; }
bool TRealLessorequal::Evaluate(TFloat a, TFloat b) const { return CompareFloat(a, b) <= 0; }

// --- conversion -------------------------------------------------------------------------------

bool TRealQuestionOperator::Evaluate(TFloat x) const { return x != 0; }

}  // namespace Zuvevoru
