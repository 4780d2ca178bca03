// Zuvevoru.Syntactic.Expressions, power aspect: the class descriptors of the power and arrow
// chains and the power stand-in of the integral paths.
#include "parsing/syntactic_expressions_power.hpp"

#include <utility>

namespace Zuvevoru {

ZORVAN_DEFINE_CLASS(TPowerExpression, TBinaryOperationsExpression)
ZORVAN_DEFINE_CLASS(TArrowExpression, TBinaryOperationsExpression)

TExpressionPtr ExpressionDetail::PowerStandIn(TExpressionPtr a, TExpressionPtr b) {
  TExpressionList operands;
  operands.push_back(std::move(a));
  operands.push_back(std::move(b));
  return std::make_unique<TPowerExpression>(String(SNotDefined), TStrings{u"^"},
                                            std::move(operands));
}

}  // namespace Zuvevoru
