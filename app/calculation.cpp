// The program's one door to the engine: a translator per calculation.
#include "app/calculation.hpp"

#include "core/utilities.hpp"
#include "translator/translator.hpp"

namespace Zorvan {

struct TCalculator::TEngine {
  std::unique_ptr<Zuvevoru::TTranslator> Translator;
};

TCalculator::TCalculator() = default;

TCalculator::~TCalculator() = default;

void TCalculator::Prepare(std::span<const TVariableValue> variables) {
  // The previous calculation's translator goes first, so only one lives at a time.
  FEngine.reset();
  auto engine = std::make_unique<TEngine>();
  engine->Translator = Zuvevoru::TTranslator::Create();
  for (const TVariableValue& v : variables) engine->Translator->Add(v.Name, v.Value);
  FEngine = std::move(engine);
}

Rtl::String TCalculator::Evaluate(const Rtl::String& equation) {
  if (!FEngine) Prepare({});
  Zuvevoru::TTranslator& translator = *FEngine->Translator;
  translator.CheckSyntax(equation);
  return Zuvevoru::TUtilities::SafeToString(translator.Calculate(equation));
}

}  // namespace Zorvan
