// Zuvevoru.Literals: the literal evaluator record.
#include "parsing/literals.hpp"

#include <utility>

namespace Zuvevoru {

TLiteralEvaluator TLiteralEvaluator::Create(TLiteralIs li, TLiteralEvaluate le) {
  return TLiteralEvaluator{std::move(li), std::move(le)};
}

}  // namespace Zuvevoru
