// Zuvevoru.Syntactic.Expressions, sum aspect: the class descriptor of the sum chain.
#include "parsing/syntactic_expressions_sum.hpp"

namespace Zuvevoru {

ZORVAN_DEFINE_CLASS(TSumExpression, TBinaryOperationsExpression)

}  // namespace Zuvevoru
