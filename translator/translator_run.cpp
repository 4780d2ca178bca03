// Zuvevoru.Translator: the one-command interpreter. Run reads a command as a statement (a row of
// the table Statements: IF, FOR, DERIVATIVE, INTEGRAL, EVALUATE, PRINT), an assignment of a
// variable, an array item or a user function, or an equation, and answers with a message
// instead of raising.
#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

#include "core/messages.hpp"
#include "core/rtl/exceptions.hpp"
#include "core/rtl/string.hpp"
#include "core/syntactic_builder.hpp"
#include "core/utilities.hpp"
#include "core/variables_standard.hpp"
#include "parsing/syntactic_parser.hpp"
#include "translator/translator.hpp"
#include "translator/translator_messages.hpp"

namespace Zuvevoru {

namespace {

constexpr std::u16string_view SNull = u"NULL";
constexpr Rtl::Char CR = u'\r';

using enum TMessage;
using enum TRunMessage;

/// The message followed by a blank and a name: "Variable removed. x".
String Named(TMessage m, std::u16string_view name) {
  String s(Message(m));
  s += u' ';
  s += name;
  return s;
}

String Formatted(TMessage m, std::initializer_list<std::u16string_view> args) {
  return Rtl::Format(Message(m), args);
}

String Formatted(TRunMessage m, std::initializer_list<std::u16string_view> args) {
  return Rtl::Format(RunMessage(m), args);
}

/// The line that stands for what a cut report leaves out.
String ReportCut() {
  return Formatted(rmReportCut, {Rtl::IntToStr(static_cast<std::int64_t>(MaxReportLength))});
}

/// A report written piece by piece that keeps at most MaxReportLength characters. A longer one
/// is cut: its first characters, the line ReportCut, and its last line (a failed command's
/// report ends in its failure), together MaxReportLength characters at most. A last line longer
/// than half of that, or one that is the line ReportCut itself, is not kept. Whatever is left
/// out is not stored, so a report of many long pieces takes no more memory than the bound.
class TReportText {
 public:
  void Append(std::u16string_view piece) {
    if (!FCut) {
      const std::size_t room = MaxReportLength - FHead.size();
      if (piece.size() <= room) {
        FHead += piece;
        return;
      }
      FHead += piece.substr(0, room);
      FCut = true;
      piece.remove_prefix(room);
      // The last line so far begins within the first characters, or is all of them.
      const std::size_t cr = FHead.rfind(CR);
      AppendLast(std::u16string_view(FHead).substr(cr == String::npos ? 0 : cr + 1));
    }
    // Past the cut only the line that may end the report is kept.
    if (const std::size_t cr = piece.rfind(CR); cr != std::u16string_view::npos) {
      FLastLong = false;
      FLast.clear();
      piece.remove_prefix(cr + 1);
    }
    AppendLast(piece);
  }

  /// Appends a line, after a carriage return unless the report is empty.
  void AppendLine(std::initializer_list<std::u16string_view> line) {
    if (FCut || !FHead.empty()) Append({&CR, 1});
    for (const std::u16string_view piece : line) Append(piece);
  }

  String Text() && {
    if (!FCut) return std::move(FHead);
    const String cut = ReportCut();
    const bool last = !FLastLong && !FLast.empty() && FLast != cut;
    // The report is longer than the bound, so the first characters end before the last line
    // begins: none of it shows twice.
    std::size_t head = MaxReportLength - 1 - cut.size() - (last ? 1 + FLast.size() : 0);
    // Never half a surrogate pair.
    if (head > 0 && FHead[head - 1] >= 0xD800 && FHead[head - 1] <= 0xDBFF) --head;
    FHead.resize(head);
    FHead += CR;
    FHead += cut;
    if (last) {
      FHead += CR;
      FHead += FLast;
    }
    return std::move(FHead);
  }

  /// A whole text as a report: the text itself, or its cut when it is longer than the bound.
  static String Of(String text) {
    if (text.size() <= MaxReportLength) return text;
    TReportText report;
    report.Append(text);
    return std::move(report).Text();
  }

 private:
  void AppendLast(std::u16string_view piece) {
    if (FLastLong) return;
    if (FLast.size() + piece.size() > MaxReportLength / 2) {
      FLastLong = true;
      FLast.clear();
      return;
    }
    FLast += piece;
  }

  String FHead;
  bool FCut = false;
  // Once cut: the text of the last line, unless it grew past half of the bound.
  String FLast;
  bool FLastLong = false;
};

static_assert(MaxReportLength > 1000, "a cut report has room for its line and its last line");

/// The rounds of MaxCalculationRounds one FOR round over the statement counts before it runs.
std::int64_t ForRoundRounds(const String& statement) {
  return std::max(MinForRoundRounds,
                  ForRoundCharacterRounds * static_cast<std::int64_t>(statement.size()));
}

PTypeInfo ResultTypeOf(const TFormula* f) { return f == nullptr ? nullptr : f->ResultType(); }

/// One level of Run for its lifetime.
using TRunLevel = TScopeDepth;

/// DERIVATIVE and INTEGRAL: a valid variable name, an expression that passes the syntax check,
/// and the text of the operation.
template <class F>
bool ByVariable(const String& v, const String& expr, String& msg, F&& operation) {
  msg.clear();
  if (!TParser::IsValidName(v)) {
    msg = Formatted(msgInvalidName, {v});
    return false;
  }
  TTranslator::CheckSyntax(expr);
  msg = operation();
  return true;
}

/// The pieces of a statement as TParser::IsStatement cuts them.
struct TStatementPieces {
  std::u16string_view Name;
  std::span<const String> Parameters;
  std::span<const String> Arguments;
};

/// A statement of the interpreter: its row of StatementForms (name and counts) and its handler,
/// which takes the pieces with the statement's recogniser and runs them. A handler whose
/// recogniser refuses the pieces (a FOR parameter that is no range) answers nothing, leaving the
/// message as it was.
struct TStatement {
  TStatementKind Kind;
  std::optional<bool> (*Run)(TTranslator& t, const TStatementPieces& s, String& msg);
};

/// The handler of a statement that its recogniser cuts into a variable and an expression
/// (DERIVATIVE, INTEGRAL).
template <auto Recognise, auto Handle>
std::optional<bool> ByVariableStatement(TTranslator& t, const TStatementPieces& s, String& msg) {
  String v;
  String expr;
  if (!Recognise(s.Name, s.Parameters, s.Arguments, v, expr)) return std::nullopt;
  return std::invoke(Handle, t, v, expr, msg);
}

/// The handlers of the statements, one for each row of StatementForms and in its order, which
/// is the order RunStatement tries them in. A new statement is a row of StatementForms, its
/// recogniser, a row here and a handler of TTranslator.
constexpr std::array<TStatement, StatementForms.size()> Statements = {{
    {TStatementKind::skIf,
     [](TTranslator& t, const TStatementPieces& s, String& msg) -> std::optional<bool> {
       String condition;
       String first;
       String second;
       if (!TParser::IsIFStatement(s.Name, s.Parameters, s.Arguments, condition, first, second)) {
         return std::nullopt;
       }
       return t.RunIf(condition, first, second, msg);
     }},
    {TStatementKind::skFor,
     [](TTranslator& t, const TStatementPieces& s, String& msg) -> std::optional<bool> {
       String v;
       String a;
       String b;
       String statement;
       if (!TParser::IsForStatement(s.Name, s.Parameters, s.Arguments, v, a, b, statement)) {
         return std::nullopt;
       }
       return t.RunFor(v, a, b, statement, msg);
     }},
    {TStatementKind::skDerivative,
     ByVariableStatement<&TParser::IsDerivativeStatement, &TTranslator::RunDerivative>},
    {TStatementKind::skIntegral,
     ByVariableStatement<&TParser::IsIntegralStatement, &TTranslator::RunIntegral>},
    {TStatementKind::skEvaluate,
     [](TTranslator& t, const TStatementPieces& s, String& msg) -> std::optional<bool> {
       TStrings items;
       String expr;
       if (!TParser::IsEvaluateStatement(s.Name, s.Parameters, s.Arguments, items, expr)) {
         return std::nullopt;
       }
       return t.RunEvaluate(items, expr, msg);
     }},
    {TStatementKind::skPrint,
     [](TTranslator& t, const TStatementPieces& s, String& msg) -> std::optional<bool> {
       String item;
       TStrings args;
       if (!TParser::IsPrintStatement(s.Name, s.Parameters, s.Arguments, item, args)) {
         return std::nullopt;
       }
       return t.RunPrint(item, msg);
     }},
}};

static_assert(
    [] {
      for (std::size_t i = 0; i < Statements.size(); ++i) {
        if (Statements[i].Kind != StatementForms[i].Kind) return false;
      }
      return true;
    }(),
    "every statement form has its handler, in the order of StatementForms");

/// An item of a statement, by its name.
template <class TOperation>
struct TNamedItem {
  std::u16string_view Name;
  TOperation Operation;
};

/// The item of that name; none when the table has none.
template <class TOperation, std::size_t N>
const TNamedItem<TOperation>* FindItem(const std::array<TNamedItem<TOperation>, N>& items,
                                       std::u16string_view name) {
  const auto it = std::find_if(items.begin(), items.end(), [&](const TNamedItem<TOperation>& item) {
    return item.Name == name;
  });
  return it == items.end() ? nullptr : &*it;
}

/// The operations EVALUATE runs for a single item of their name instead of putting in values.
using TTextOperation = String (TTranslator::*)(const String&) const;
constexpr std::array<TNamedItem<TTextOperation>, 2> EvaluateItems = {{
    {u"EXPLICIT", &TTranslator::Explicit},
    {u"SIMPLIFY", &TTranslator::Simplify},
}};

/// The reports PRINT gives, by item.
using TReport = String (TTranslator::*)() const;
constexpr std::array<TNamedItem<TReport>, 5> PrintItems = {{
    {u"VARIABLES", &TTranslator::PrintVariables},
    {u"OPERATORS", &TTranslator::PrintOperators},
    {u"FUNCTIONS", &TTranslator::PrintFunctions},
    {u"USERFUNCTIONS", &TTranslator::PrintUserFunctions},
    {u"DERIVATIVES", &TTranslator::PrintDerivatives},
}};

}  // namespace

// --- commands -----------------------------------------------------------------------------------

bool TTranslator::Run(const String& command, String& msg) {
  const bool result = RunCommand(command, msg);
  // The commands within IF and FOR are lines of the report around them, which is cut as one.
  if (FRunDepth == 0) msg = TReportText::Of(std::move(msg));
  return result;
}

bool TTranslator::RunCommand(const String& command, String& msg) {
  msg.clear();
  if (command == SNull) return true;
  try {
    const TRunLevel level(FRunDepth);
    const TWorkScope work(FMaxRunRounds, FMaxExpansionNodes);
    String sName;
    TStrings prms;
    TStrings args;
    if (TParser::IsStatement(command, sName, prms, args)) {
      // The statement inside MaxStatementDepth others is one too many.
      if (FRunDepth > MaxStatementDepth) {
        throw EZuvevoru(Formatted(rmStatementsNested, {Rtl::IntToStr(MaxStatementDepth)}));
      }
      return RunStatement(command, sName, prms, args, msg);
    }
    String left;
    String right;
    // x==5 and x=5= are no assignment: such a command is an equation, refused as the equation
    // road refuses it.
    if (TParser::IsAssignment(command, left, right)) {
      String name;
      TStrings indexes;
      if (TParser::IsFunction(left, name, prms, args)) {
        if (!prms.empty()) {
          msg = Named(msgParametersNotAllowed, TBuilder::BuildFunctionParameters(prms));
          return false;
        }
        return RunFunctionAssignment(name, args, right, msg);
      }
      if (TParser::IsArrayItem(left, name, indexes)) {
        return RunAssignment(name, indexes, left, right, msg);
      }
      if (TParser::IsValidName(left)) return RunAssignment(left, {}, left, right, msg);
      msg = Named(msgUnknownAssignment, left);
      return false;
    }
    CheckSyntax(command);
    const TFormulaPtr formula = BuildFormula(command);
    if (formula == nullptr) {
      msg = Named(msgUnknownCommand, command);
      return false;
    }
    msg = command + u"=" + TUtilities::SafeToString(formula->Calculate());
    return true;
  } catch (...) {
    // Whatever raised ends the command with the engine's message for it: the engine's own,
    // and out of memory or an internal fault for what the standard library raises.
    msg = Rtl::CurrentExceptionMessage();
    return false;
  }
}

bool TTranslator::RunStatement(const String& command, const String& sName,
                               std::span<const String> prms, std::span<const String> args,
                               String& msg) {
  const TStatementPieces pieces{sName, prms, args};
  for (const TStatement& statement : Statements) {
    if (!TParser::IsTheStatement(sName, prms, args, statement.Kind)) continue;
    if (const std::optional<bool> result = statement.Run(*this, pieces, msg)) return *result;
  }
  msg = Named(msgUnknownStatement, command);
  return false;
}

// --- assignments --------------------------------------------------------------------------------

bool TTranslator::RunFunctionAssignment(const String& name, std::span<const String> vars,
                                        const String& right, String& msg) {
  msg.clear();
  if (!TParser::IsValidName(name)) {
    msg = Formatted(msgInvalidName, {name});
    return false;
  }
  if (right != SNull) {
    const bool added = AddFunction(name, right, vars);
    if (added) msg = Named(msgFunctionCreated, FFunctions->GetData(name)->ToString());
    return added;
  }
  const TFunctionalData* data = FFunctions->GetData(name);
  if (data == nullptr) {
    msg = Message(msgFunctionNotFound);
    return true;
  }
  const String text = data->ToString();
  if (!data->CheckVariables(vars)) {
    msg = Named(msgFunctionVariablesMustMatch, text);
    return false;
  }
  const bool removed = RemoveFunction(name);
  if (removed) msg = Named(msgFunctionRemoved, text);
  return removed;
}

std::vector<int> TTranslator::EvaluateIndices(std::span<const String> indexes) {
  std::vector<int> result;
  result.reserve(indexes.size());
  for (const String& text : indexes) {
    const TFormulaPtr formula = BuildFormula(text);
    if (formula == nullptr) {
      result.push_back(-1);
      continue;
    }
    // An index is a real, as the indexing formula reads it: v[True] is refused alike.
    if (!TUtilities::TypeEquals(formula->ResultType(), FloatInfo())) {
      throw EIndexType(FloatInfo(), formula->ResultType());
    }
    std::int32_t index = 0;
    if (!TUtilities::IsInteger(formula->Calculate().AsFloat(), index)) throw EIndexValue();
    result.push_back(index);
  }
  return result;
}

bool TTranslator::RunAssignment(const String& name, std::span<const String> indexes,
                                const String& left, const String& right, String& msg) {
  msg.clear();
  TVariable* v = Get(name);
  if (!indexes.empty()) {
    if (right == SNull) {
      msg = Named(msgNullToIndexing, left);
      return false;
    }
    if (v == nullptr) {
      msg = Named(msgVariableNotFound, name);
      return false;
    }
    auto* a = dynamic_cast<TIndexedVariable*>(v);
    if (a == nullptr) {
      msg = Named(msgIndexedVariableExpected, name);
      return false;
    }
    // The count first, then each index's type and value, as the indexing formula reads them.
    const int count = a->IndexCount();
    if (static_cast<int>(indexes.size()) > count) {
      throw EIndexCount(count, static_cast<int>(indexes.size()));
    }
    std::vector<int> at = EvaluateIndices(indexes);
    at.resize(static_cast<std::size_t>(count), -1);
    bool slice = false;
    for (const int i : at) slice = slice || i == -1;
    if (slice && !a->IsSlicingImplemented()) {
      msg = Formatted(msgSlicingNotImplemented, {a->ToString()});
      return false;
    }
    const TFormulaPtr formula = BuildFormula(right);
    if (formula == nullptr) {
      msg = Formatted(msgCannotBuildFormula, {right});
      return false;
    }
    const PTypeInfo itemType = a->GetItemType(at);
    if (!TUtilities::TypeCompatible(itemType, formula->ResultType())) {
      msg = Formatted(msgVariableTypeMismatch, {TUtilities::TypeToString(itemType),
                                                TUtilities::TypeToString(formula->ResultType())});
      return false;
    }
    const TValue value = formula->Calculate();
    a->SetItemValue(at, value);
    msg = Formatted(msgVariableAssigned, {left, TUtilities::SafeToString(value)});
    return true;
  }
  // Equations would read such a variable as the literal; NULL on the right removes a variable.
  if (IsLiteralName(name)) {
    msg = LiteralNameMessage(name);
    return false;
  }
  if (right == SNull) {
    if (v != nullptr) {
      Delete(name);
      msg = Named(msgVariableRemoved, name);
    } else {
      msg = Named(msgVariableNotFound, name);
    }
    return true;
  }
  CheckSyntax(right);
  const TFormulaPtr formula = BuildFormula(right);
  if (formula == nullptr) {
    msg = Formatted(msgCannotBuildFormula, {right});
    return false;
  }
  const PTypeInfo type = formula->ResultType();
  if (v == nullptr) {
    const TVariableCreatorClass creator = FVariables ? FVariables->FindCreator(type) : nullptr;
    if (creator == nullptr) {
      msg = Formatted(msgCannotCreateVariable, {TUtilities::TypeToString(type)});
      return false;
    }
    const TValue value = formula->Calculate();
    Add(creator->CreateVariable(name, value));
    msg = Named(msgVariableCreated, name + u"=" + TUtilities::SafeToString(value));
    return true;
  }
  if (!TUtilities::TypeCompatible(v->ValueType(), type)) {
    msg = Formatted(msgVariableTypeMismatch, {v->TypeToString(), TUtilities::TypeToString(type)});
    return false;
  }
  const TValue value = formula->Calculate();
  v->SetValue(value);
  msg = Formatted(msgVariableAssigned, {name, TUtilities::SafeToString(value)});
  return true;
}

// --- IF and FOR ---------------------------------------------------------------------------------

bool TTranslator::RunIf(const String& condition, const String& first, const String& second,
                        String& msg) {
  msg.clear();
  bool value = false;
  {
    // Freed before the chosen statement runs: it may remove what the condition reads.
    const TFormulaPtr formula = BuildFormula(condition);
    const PTypeInfo type = ResultTypeOf(formula.get());
    if (formula == nullptr || !TUtilities::TypeCompatible(BooleanInfo(), type)) {
      msg = Formatted(msgIfConditionType, {condition, TUtilities::TypeToString(type)});
      return false;
    }
    value = formula->Calculate().AsType<bool>();
  }
  const String& chosen = value ? first : second;
  TReportText report;
  report.Append(Formatted(msgIfRunning, {condition, TParser::BooleanToString(value), chosen}));
  String inner;
  const bool result = Run(chosen, inner);
  report.AppendLine({inner});
  msg = std::move(report).Text();
  return result;
}

bool TTranslator::EvaluateRangeValue(const String& text, int& value, String& msg) {
  const TFormulaPtr formula = BuildFormula(text);
  const PTypeInfo type = ResultTypeOf(formula.get());
  if (formula == nullptr || !TUtilities::TypeCompatible(FloatInfo(), type)) {
    msg = Formatted(msgRangeValueType, {text, TUtilities::TypeToString(type)});
    return false;
  }
  std::int32_t x = 0;
  if (!TUtilities::IsInteger(formula->Calculate().AsFloat(), x)) {
    msg = Formatted(msgArgumentNotInteger, {text});
    return false;
  }
  value = x;
  return true;
}

bool TTranslator::RunFor(const String& v, const String& a, const String& b, const String& statement,
                         String& msg) {
  // Called on its own, the loop is the outermost command: a level of Run, with its own count
  // of rounds.
  const TWorkScope work(FMaxRunRounds, FMaxExpansionNodes);
  if (FRunDepth == 0) {
    const TRunLevel level(FRunDepth);
    return RunFor(v, a, b, statement, msg);
  }
  msg.clear();
  if (!TParser::IsValidName(v)) {
    msg = Formatted(msgInvalidName, {v});
    return false;
  }
  if (IsLiteralName(v)) {
    msg = LiteralNameMessage(v);
    return false;
  }
  // The loop variable must hold reals; the statement may remove it or put another variable in
  // its place, so it is looked up anew every round and never kept.
  const auto realMismatch = [&](const TVariable& var, String& text) {
    if (TUtilities::TypeCompatible(FloatInfo(), var.ValueType())) return false;
    text = Formatted(msgVariableTypeMismatch,
                     {TUtilities::TypeToString(FloatInfo()), var.TypeToString()});
    return true;
  };
  if (const TVariable* var = Get(v); var != nullptr && realMismatch(*var, msg)) return false;
  int min = 0;
  int max = 0;
  if (!EvaluateRangeValue(a, min, msg) || !EvaluateRangeValue(b, max, msg)) return false;
  if (max < min) {
    msg = Formatted(msgRangeOrder, {Rtl::IntToStr(min), Rtl::IntToStr(max)});
    return false;
  }
  if (Get(v) == nullptr) Add(v, static_cast<TFloat>(min));
  const std::int64_t rounds = static_cast<std::int64_t>(max) - min + 1;
  const std::int64_t roundRounds = ForRoundRounds(statement);
  TReportText report;
  bool result = true;
  for (std::int64_t i = min; i <= max; ++i) {
    String inner;
    // A round takes the rounds of its statement's length before it runs, and after it the
    // rounds of the nodes it made and of its report beyond them: a round that spends the count
    // runs to its end, and the next one is refused.
    TNodeCharge charge;
    const TExpansionRound expansions;
    if (!TRoundsScope::TryTake(roundRounds)) {
      result = false;
      inner = TRoundsScope::Refusal();
    } else {
      TVariable* var = Get(v);
      if (var == nullptr) {
        Add(v, static_cast<TFloat>(i));
        result = Run(statement, inner);
      } else if (realMismatch(*var, inner)) {
        result = false;
      } else {
        var->SetValue(TValue::From(static_cast<TFloat>(i)));
        result = Run(statement, inner);
      }
      charge.Settle(roundRounds, inner.size());
    }
    if (rounds <= 10 || i == min || i == max || !result) {
      report.AppendLine({v, u"=", Rtl::IntToStr(i), u": ", inner});
    }
    if (rounds > 10 && i == min + 1 && result) report.AppendLine({u"..."});
    if (!result) break;
  }
  msg = std::move(report).Text();
  return result;
}

// --- symbolic statements ------------------------------------------------------------------------

bool TTranslator::RunDerivative(const String& v, const String& expr, String& msg) {
  return ByVariable(v, expr, msg, [&] { return Derivative(expr, v); });
}

bool TTranslator::RunIntegral(const String& v, const String& expr, String& msg) {
  return ByVariable(v, expr, msg, [&] { return Integral(expr, v); });
}

bool TTranslator::RunEvaluate(std::span<const String> items, const String& expr, String& msg) {
  msg.clear();
  CheckSyntax(expr);
  const auto* operation = items.size() == 1 ? FindItem(EvaluateItems, items.front()) : nullptr;
  if (operation != nullptr) {
    msg = std::invoke(operation->Operation, *this, expr);
    return true;
  }
  std::vector<TVariable*> values;
  values.reserve(items.size());
  for (const String& item : items) {
    TVariable* v = Get(item);
    if (v == nullptr) {
      msg = Named(msgVariableNotFound, item);
      return false;
    }
    values.push_back(v);
  }
  msg = EvaluateCharged(values, expr);
  return true;
}

bool TTranslator::RunPrint(const String& item, String& msg) {
  const auto* report = FindItem(PrintItems, item);
  if (report == nullptr) {
    msg = Named(msgUnknownItem, item);
    return false;
  }
  msg = std::invoke(report->Operation, *this);
  return true;
}

}  // namespace Zuvevoru
