// Zuvevoru.Syntactic.Expressions, sum aspect: TSumExpression, the chain of the sum level (+ -).
// For now a plain chain of its level; its algebra (factories, negation, derivative, integral
// and the simplification steps) and TLinearExpression come with the sum algebra.
#pragma once

#include "parsing/syntactic_expressions_chains.hpp"

namespace Zuvevoru {

/// A chain of + and - (botSum).
class TSumExpression : public TBinaryOperationsExpression {
  ZORVAN_CLASS(TSumExpression)

 public:
  using TBinaryOperationsExpression::TBinaryOperationsExpression;
};

}  // namespace Zuvevoru
