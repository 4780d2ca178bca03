// Zuvevoru.Syntactic.Expressions, product aspect: the class descriptor of the product chain and
// the product and quotient stand-ins of the derivative and integral paths.
#include "parsing/syntactic_expressions_product.hpp"

#include <utility>

namespace Zuvevoru {

ZORVAN_DEFINE_CLASS(TProductExpression, TBinaryOperationsExpression)

namespace {

TExpressionPtr TwoFactors(TExpressionPtr a, const char16_t* sign, TExpressionPtr b) {
  TExpressionList operands;
  operands.push_back(std::move(a));
  operands.push_back(std::move(b));
  return std::make_unique<TProductExpression>(String(SNotDefined), TStrings{sign},
                                              std::move(operands));
}

}  // namespace

TExpressionPtr ExpressionDetail::ProductStandIn(TExpressionPtr a, TExpressionPtr b) {
  if (TLiteralExpression::IsUnit(a.get())) return b;
  if (TLiteralExpression::IsUnit(b.get())) return a;
  return TwoFactors(std::move(a), u"*", std::move(b));
}

TExpressionPtr ExpressionDetail::QuotientStandIn(TExpressionPtr a, TExpressionPtr b) {
  return TwoFactors(std::move(a), u"/", std::move(b));
}

}  // namespace Zuvevoru
