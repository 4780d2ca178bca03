// The program's one door to the engine. The translator facade is not part of the engine yet, so
// Evaluate reports that; the rest of the road is whole.
#include "app/calculation.hpp"

#include "core/exceptions.hpp"

namespace Zorvan {

struct TCalculator::TEngine {};

TCalculator::TCalculator() = default;

TCalculator::~TCalculator() = default;

void TCalculator::Prepare(std::span<const TVariableValue> variables) {
  (void)variables;
  FEngine = std::make_unique<TEngine>();
}

Rtl::String TCalculator::Evaluate(const Rtl::String& equation) {
  (void)equation;
  throw Zuvevoru::EZuvevoru(u"The engine's translator is not available.");
}

}  // namespace Zorvan
