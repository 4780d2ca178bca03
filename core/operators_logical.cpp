// Zuvevoru.Operators.Logical: the logical operators and the Boolean-to-real conversion.
#include "core/operators_logical.hpp"

namespace Zuvevoru {

namespace {
// Single names for the template bases, which the class definitions take as one argument.
using TBooleanNotBase = TGenericNotOperator<bool>;
using TBooleanAndBase = TGenericAndOperator<bool, bool>;
using TBooleanOrBase = TGenericOrOperator<bool, bool>;
using TBooleanNumberBase = TGenericNumberOperator<bool, TFloat>;
}  // namespace

ZORVAN_DEFINE_CLASS(TBooleanNotOperator, TBooleanNotBase)
ZORVAN_DEFINE_CLASS(TBooleanAndOperator, TBooleanAndBase)
ZORVAN_DEFINE_CLASS(TBooleanOrOperator, TBooleanOrBase)
ZORVAN_DEFINE_CLASS(TBooleanNumberOperator, TBooleanNumberBase)

bool TBooleanNotOperator::Evaluate(bool x) const { return !x; }
bool TBooleanAndOperator::Evaluate(bool a, bool b) const { return a && b; }
bool TBooleanOrOperator::Evaluate(bool a, bool b) const { return a || b; }
TFloat TBooleanNumberOperator::Evaluate(bool x) const { return x ? 1 : 0; }

}  // namespace Zuvevoru
