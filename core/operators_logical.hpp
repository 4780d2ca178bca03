// Zuvevoru.Operators.Logical: the logical operators on Booleans (¬, & and \) and the conversion
// # of a Boolean to the real 1 or 0. Both operands of & and \ are always evaluated before the
// operator is applied, so there is no short-circuit.
#pragma once

#include "core/operators.hpp"

namespace Zuvevoru {

/// ¬x.
class TBooleanNotOperator : public TGenericNotOperator<bool> {
  ZORVAN_CLASS(TBooleanNotOperator)
  static bool IsRealized() { return true; }
  bool Evaluate(bool x) const override;
};

/// a & b.
class TBooleanAndOperator : public TGenericAndOperator<bool, bool> {
  ZORVAN_CLASS(TBooleanAndOperator)
  static bool IsRealized() { return true; }
  bool Evaluate(bool a, bool b) const override;
};

/// a \ b: a or b.
class TBooleanOrOperator : public TGenericOrOperator<bool, bool> {
  ZORVAN_CLASS(TBooleanOrOperator)
  static bool IsRealized() { return true; }
  bool Evaluate(bool a, bool b) const override;
};

/// #x: 1 when x is true, else 0.
class TBooleanNumberOperator : public TGenericNumberOperator<bool, TFloat> {
  ZORVAN_CLASS(TBooleanNumberOperator)
  static bool IsRealized() { return true; }
  TFloat Evaluate(bool x) const override;
};

}  // namespace Zuvevoru
