// Zuvevoru.Translator: the reports that PRINT answers with: the translator, its variables,
// operators, functions and user functions, the operator types and the derivative rules, the
// tables built with the text-table routines and their lines joined by carriage returns.
#include <array>
#include <vector>

#include "core/base_text.hpp"
#include "core/base_utilities.hpp"
#include "core/syntactic_builder.hpp"
#include "core/utilities.hpp"
#include "parsing/syntactic_parser.hpp"
#include "translator/translator.hpp"

namespace Zuvevoru {

namespace {

constexpr Rtl::Char CR = u'\r';

/// The first count names of the list, as the texts of a call.
TStrings FirstNames(std::span<const std::u16string_view> names, int count) {
  // Stops at count or at the list's end, whichever comes first, so a count of 12 over nine names
  // gives nine texts, and a count of zero or less gives none.
  TStrings result;
  for (int i = 0; i < count && i < static_cast<int>(names.size()); ++i) {
    result.emplace_back(names[static_cast<std::size_t>(i)]);
  }
  return result;
}

}  // namespace

// Each heading is followed by a carriage return, and an extra one separates the operations from
// the variables; without an operation list the operations section stays empty.
String TTranslator::Print() const {
  String text = u"Translator: ";
  text += CR;
  text += u"Operations: ";
  text += CR;
  if (FOperations) text += FOperations->Print();
  text += CR;
  text += u"Variables: ";
  text += CR;
  text += PrintVariables();
  return text;
}

// Empty text when the translator has no variable list.
String TTranslator::PrintVariables() const { return FVariables ? FVariables->Print() : String(); }

String TTranslator::PrintFunctions() const {
  return FOperations ? FOperations->PrintFunctions() : String();
}

String TTranslator::PrintOperators() const {
  return FOperations ? FOperations->PrintOperators() : String();
}

String TTranslator::PrintUserFunctions() const {
  String text = u"User Functions:";
  text += CR;
  if (FFunctions) text += FFunctions->Print();
  return text;
}

String TTranslator::PrintOperatorTypes() {
  std::vector<String> arities;
  Base::EnumNames(Rtl::TypeInfoOf<TOperatorArity>(), false, arities);
  Base::TTextColumn names{u"Operator", {}};
  Base::TTextColumn signs{u"Symbol", {}};
  Base::TTextColumn types{u"Type", {}};
  Base::TTextColumn positions{u"Position", {}};
  Base::TTextColumn derivatives{u"Derivative", {}};
  // Operator types are read as the values 1 through OperatorCount, so the value 0 gets no row;
  // each row fills one cell of all five columns, keeping the columns the same length.
  for (int i = 1; i <= TUtilities::OperatorCount(); ++i) {
    const auto t = static_cast<TOperatorType>(i);
    names.Cells.push_back(Base::PrettyEnumName(OperatorTypeName(t)));
    signs.Cells.push_back(TUtilities::GetOperatorSign(t));
    // The arity's enum value indexes its list of names, so an arity outside that list makes at
    // raise instead of reading past the end.
    types.Cells.push_back(arities.at(static_cast<std::size_t>(TUtilities::GetOperatorArity(t))));
    positions.Cells.push_back(OperatorPositionName(TUtilities::GetOperatorPosition(t)));
    derivatives.Cells.push_back(TParser::BooleanToString(TUtilities::IsDerivativeDefined(t)));
  }
  return Base::ReportTable({names, signs, types, positions, derivatives});
}

// A call's parameters are named from a onward and its arguments from x onward, nine of each at
// most: a rule with 1 parameter and 2 arguments gets parameter a and arguments x and y.
String TTranslator::PrintDerivatives() const {
  static constexpr std::array<std::u16string_view, 9> parameters = {u"a", u"b", u"c", u"d", u"e",
                                                                    u"f", u"g", u"h", u"i"};
  static constexpr std::array<std::u16string_view, 9> arguments = {u"x", u"y", u"z", u"u", u"v",
                                                                   u"w", u"r", u"s", u"t"};
  Base::TTextColumn calls{u"Function", {}};
  Base::TTextColumn results{u"Derivative", {}};
  // Without derivative rules, and for null rules, the table has its headings and no rows.
  if (FDerivatives) {
    for (const auto& rule : FDerivatives->FunctionDerivatives()) {
      if (!rule) continue;
      const String call = TBuilder::BuildFunction(rule->FunctionName(),
                                                  FirstNames(parameters, rule->ParameterCount()),
                                                  FirstNames(arguments, rule->ArgumentCount()));
      calls.Cells.push_back(call);
      // The derivative is taken by x, the name every call gives its first argument.
      results.Cells.push_back(Derivative(call, u"x"));
    }
  }
  return Base::ReportTable({calls, results});
}

}  // namespace Zuvevoru
