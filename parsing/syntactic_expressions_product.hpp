// Zuvevoru.Syntactic.Expressions, product aspect: TProductExpression, the chain of the product
// level (* / • ×). For now a plain chain of its level; its algebra (MakeProduct, MakeDivision,
// the product and quotient rules, integrals, expansion and simplification) comes with the
// product algebra, together with the stand-ins below, which those factories replace.
#pragma once

#include "parsing/syntactic_expressions_chains.hpp"

namespace Zuvevoru {

/// A chain of * / • × (botProduct).
class TProductExpression : public TBinaryOperationsExpression {
  ZORVAN_CLASS(TProductExpression)

 public:
  using TBinaryOperationsExpression::TBinaryOperationsExpression;
};

namespace ExpressionDetail {

/// a*b as a plain product chain, a unit factor left out; consumes both. The derivative and
/// integral paths use it until TProductExpression::MakeProduct arrives.
TExpressionPtr ProductStandIn(TExpressionPtr a, TExpressionPtr b);
/// a/b as a plain product chain; consumes both. Until TProductExpression::MakeDivision.
TExpressionPtr QuotientStandIn(TExpressionPtr a, TExpressionPtr b);

}  // namespace ExpressionDetail

}  // namespace Zuvevoru
