// Zuvevoru.Syntactic.Expressions, power aspect: TPowerExpression, the chain of ^, and
// TArrowExpression, the chain of the arrow signs. For now plain chains of their levels; their
// algebra comes with the power algebra, together with the stand-in below.
#pragma once

#include "parsing/syntactic_expressions_chains.hpp"

namespace Zuvevoru {

/// A chain of ^ (botPower), read from the left: x^y^z is (x^y)^z.
class TPowerExpression : public TBinaryOperationsExpression {
  ZORVAN_CLASS(TPowerExpression)

 public:
  using TBinaryOperationsExpression::TBinaryOperationsExpression;
};

/// A chain of ← → ↑ ↓ ↔ ↕ (botArrow).
class TArrowExpression : public TBinaryOperationsExpression {
  ZORVAN_CLASS(TArrowExpression)

 public:
  using TBinaryOperationsExpression::TBinaryOperationsExpression;
};

namespace ExpressionDetail {

/// a^b as a plain power chain; consumes both. The integral paths use it until
/// TPowerExpression::MakePower arrives.
TExpressionPtr PowerStandIn(TExpressionPtr a, TExpressionPtr b);

}  // namespace ExpressionDetail

}  // namespace Zuvevoru
