// Zuvevoru.Syntactic.Expressions, product aspect: the product's steps of the chain's
// simplification pipeline (Flatten, RemoveNeutral, FoldConstants) and AbsorbNegation.
#include "parsing/syntactic_expressions_product.hpp"

#include "parsing/syntactic_expressions.hpp"

namespace Zuvevoru {

void TProductExpression::Flatten() {}

void TProductExpression::RemoveNeutral() {}

void TProductExpression::FoldConstants() {}

bool TProductExpression::AbsorbNegation() { return false; }

}  // namespace Zuvevoru
