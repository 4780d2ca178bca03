// Zuvevoru.Syntactic.Parser: the statements of the one-command interpreter, NAME{parameters}
// (arguments), and the pieces each statement takes.
#include "parsing/syntactic_parser.hpp"

#include <algorithm>

namespace Zuvevoru {

namespace {

// An empty name passes this test, but IsStatement only sees names that NameBefore found nonblank.
bool IsUpperCaseName(std::u16string_view name) {
  return std::all_of(name.begin(), name.end(),
                     [](Rtl::Char c) { return ParserDetail::IsUnicodeUpper(c); });
}

/// A statement of one variable and one expression, kind{v}(f): DERIVATIVE, INTEGRAL.
bool IsVariableStatement(std::u16string_view sName, std::span<const String> parameters,
                         std::span<const String> arguments, TStatementKind kind, String& vname,
                         String& f_expr) {
  vname.clear();
  f_expr.clear();
  // The counts are checked against the form of the kind first, and the indexing below depends on
  // that check.
  if (!TParser::IsTheStatement(sName, parameters, arguments, kind)) return false;
  vname = parameters[0];
  f_expr = arguments[0];
  return true;
}

}  // namespace

// Reads NAME{parameters}(arguments) through IsFunction. It keeps the text as a statement only when
// at least one parameter is given and every character of the name is upper-case, so "f{x}(y)" and
// "F(y)" are refused.
bool TParser::IsStatement(std::u16string_view value, String& sName, TStrings& prms,
                          TStrings& args) {
  sName.clear();
  prms.clear();
  args.clear();
  String name;
  TStrings parameters;
  TStrings arguments;
  if (value.size() <= 4 || !IsFunction(value, name, parameters, arguments)) return false;
  if (parameters.empty() || !IsUpperCaseName(name)) return false;
  sName = std::move(name);
  prms = std::move(parameters);
  args = std::move(arguments);
  return true;
}

bool TParser::IsTheStatement(std::u16string_view sName, std::span<const String> prms,
                             std::span<const String> args, std::u16string_view expected, int pCount,
                             int aCount) {
  // An expected count of -1 accepts any number of pieces.
  const auto countIs = [](std::size_t count, int expectedCount) {
    return expectedCount == -1 || count == static_cast<std::size_t>(expectedCount);
  };
  // The name comparison is exact, so case matters.
  return sName == expected && countIs(prms.size(), pCount) && countIs(args.size(), aCount);
}

bool TParser::IsTheStatement(std::u16string_view sName, std::span<const String> prms,
                             std::span<const String> args, TStatementKind kind) {
  // The name and both counts come from the form that StatementForm gives for the kind.
  const TStatementForm& form = StatementForm(kind);
  return IsTheStatement(sName, prms, args, form.Name, form.ParameterCount, form.ArgumentCount);
}

bool TParser::IsIFStatement(std::u16string_view sName, std::span<const String> parameters,
                            std::span<const String> arguments, String& condition,
                            String& true_statement, String& false_statement) {
  condition.clear();
  true_statement.clear();
  false_statement.clear();
  if (!IsTheStatement(sName, parameters, arguments, TStatementKind::skIf)) return false;
  // The condition is the first parameter, and the two arguments are the statements for true and
  // for false.
  condition = parameters[0];
  true_statement = arguments[0];
  false_statement = arguments[1];
  return true;
}

bool TParser::IsForStatement(std::u16string_view sName, std::span<const String> parameters,
                             std::span<const String> arguments, String& vname, String& min_expr,
                             String& max_expr, String& loop_statement) {
  vname.clear();
  min_expr.clear();
  max_expr.clear();
  loop_statement.clear();
  if (!IsTheStatement(sName, parameters, arguments, TStatementKind::skFor)) return false;
  String left;
  String right;
  // The first parameter must be an assignment whose right side is a range, as in i=1:10. The left
  // side becomes the loop variable and the first argument becomes the loop body.
  if (!IsAssignment(parameters[0], left, right) || !IsRange(right, min_expr, max_expr)) {
    return false;
  }
  vname = std::move(left);
  loop_statement = arguments[0];
  return true;
}

bool TParser::IsDerivativeStatement(std::u16string_view sName, std::span<const String> parameters,
                                    std::span<const String> arguments, String& vname,
                                    String& f_expr) {
  return IsVariableStatement(sName, parameters, arguments, TStatementKind::skDerivative, vname,
                             f_expr);
}

bool TParser::IsIntegralStatement(std::u16string_view sName, std::span<const String> parameters,
                                  std::span<const String> arguments, String& vname,
                                  String& f_expr) {
  return IsVariableStatement(sName, parameters, arguments, TStatementKind::skIntegral, vname,
                             f_expr);
}

bool TParser::IsEvaluateStatement(std::u16string_view sName, std::span<const String> parameters,
                                  std::span<const String> arguments, TStrings& items,
                                  String& expr) {
  items.clear();
  expr.clear();
  if (!IsTheStatement(sName, parameters, arguments, TStatementKind::skEvaluate)) return false;
  // Every parameter becomes an item, and the first argument is the expression.
  items.assign(parameters.begin(), parameters.end());
  expr = arguments[0];
  return true;
}

bool TParser::IsPrintStatement(std::u16string_view sName, std::span<const String> parameters,
                               std::span<const String> arguments, String& item, TStrings& args) {
  item.clear();
  args.clear();
  if (!IsTheStatement(sName, parameters, arguments, TStatementKind::skPrint)) return false;
  item = parameters[0];
  // The first parameter is the item, and every argument is passed on.
  args.assign(arguments.begin(), arguments.end());
  return true;
}

}  // namespace Zuvevoru
