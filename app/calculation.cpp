// The program's one door to the engine: a translator per calculation.
#include "app/calculation.hpp"

#include "core/utilities.hpp"
#include "translator/translator.hpp"

namespace Zorvan {

TNameReading ReadVariableName(std::u16string_view name) {
  using TNameUse = Zuvevoru::TTranslator::TNameUse;
  switch (Zuvevoru::TTranslator::VariableNameUse(name)) {
    case TNameUse::nuVariable:
      return TNameReading::Variable;
    case TNameUse::nuInvalid:
      return TNameReading::NoName;
    case TNameUse::nuLiteral:
      return TNameReading::Literal;
    case TNameUse::nuNoValue:
      return TNameReading::NoValue;
  }
  return TNameReading::NoName;
}

TCalculator::TCalculator() = default;

TCalculator::~TCalculator() = default;

void TCalculator::Prepare(std::span<const TVariableValue> variables) {
  // The previous calculation's translator goes first, so only one lives at a time.
  FTranslator.reset();
  std::unique_ptr<Zuvevoru::TTranslator> translator = Zuvevoru::TTranslator::Create();
  for (const TVariableValue& v : variables) translator->Add(v.Name, v.Value);
  FTranslator = std::move(translator);
}

Rtl::String TCalculator::Evaluate(const Rtl::String& equation) {
  if (!FTranslator) Prepare({});
  Zuvevoru::TTranslator& translator = *FTranslator;
  translator.CheckSyntax(equation);
  return Zuvevoru::TUtilities::SafeToString(translator.Calculate(equation));
}

}  // namespace Zorvan
