// Zuvevoru.Syntactic.Expressions, Build: the one road from equation text to a tree, the chain
// factory by binary kind, and the class functions that tell the node classes apart
// (GetVariableNames, GetRealValue).
#include <algorithm>
#include <array>
#include <numeric>
#include <unordered_set>

#include "algebra/syntactic_contexts.hpp"
#include "algebra/syntactic_expressions.hpp"
#include "core/syntactic_elements.hpp"
#include "parsing/syntactic_parser.hpp"

namespace Zuvevoru {

namespace {

using Rtl::TValue;

TValue Text(const String& text) { return TValue::FromString(text); }
TValue Int(std::size_t value) { return TValue::FromInteger(static_cast<std::int32_t>(value)); }
int Size(std::size_t value) { return static_cast<int>(value); }

// The signs of the sums and products over an index.
const std::array<String, 2>& SequenceSigns() {
  static const std::array<String, 2> signs = {u"\u2211", u"\u220F"};
  return signs;
}

// --- array forms: the items of every row, rectangular, read into the node ----------------------

TExpressionList BuildItems(TExpressionContext* context, const String& kind, const TStrings& texts) {
  TExpressionList items = TBaseExpression::BuildArray(context, texts);
  if (items.empty()) throw ENULLArgument(kind, u"Items");
  return items;
}

TExpressionPtr BuildBlock(TExpressionContext* context, std::u16string_view value,
                          const std::vector<std::vector<TStrings>>& layers) {
  const String kind = u"Block Expression";
  const String message = u"Block Expression must have rectangular structure";
  if (layers.empty()) throw ENULLArgument(kind, u"Depthes");
  const std::size_t rows = layers.front().size();
  if (rows == 0) throw ENULLArgument(kind, u"Rows");
  const std::size_t columns = layers.front().front().size();
  if (columns == 0) throw ENULLArgument(kind, u"Columns");
  TStrings texts;
  for (const std::vector<TStrings>& layer : layers) {
    if (layer.size() != rows) throw EWrongArgument(message, Int(rows), Int(layer.size()));
    for (const TStrings& row : layer) {
      if (row.size() != columns) throw EWrongArgument(message, Int(columns), Int(row.size()));
      texts.insert(texts.end(), row.begin(), row.end());
    }
  }
  TExpressionList items = BuildItems(context, kind, texts);
  return std::make_unique<TBlockExpression>(String(value), std::move(items), Size(layers.size()),
                                            Size(rows), Size(columns));
}

TExpressionPtr BuildMatrix(TExpressionContext* context, std::u16string_view value,
                           const std::vector<TStrings>& rows) {
  const String kind = u"Matrix Expression";
  if (rows.empty()) throw ENULLArgument(kind, u"Rows");
  const std::size_t columns = rows.front().size();
  if (columns == 0) throw ENULLArgument(kind, u"Columns");
  TStrings texts;
  for (const TStrings& row : rows) {
    if (row.size() != columns) {
      throw EWrongArgument(u"Matrix Expression must have rectangular structure", Int(columns),
                           Int(row.size()));
    }
    texts.insert(texts.end(), row.begin(), row.end());
  }
  TExpressionList items = BuildItems(context, kind, texts);
  return std::make_unique<TMatrixExpression>(String(value), std::move(items), Size(rows.size()),
                                             Size(columns));
}

TExpressionPtr BuildVector(TExpressionContext* context, std::u16string_view value,
                           const TStrings& texts) {
  return std::make_unique<TVectorExpression>(String(value),
                                             BuildItems(context, u"Vector Expression", texts));
}

// --- calculus forms and user-function calls -----------------------------------------------------

TExpressionPtr BuildText(TExpressionContext* context, std::u16string_view value);

/// BuildList over views of the one text.
TExpressionList BuildParts(TExpressionContext* context, const TStringViews& texts) {
  TExpressionList nodes;
  nodes.reserve(texts.size());
  for (const std::u16string_view text : texts) nodes.push_back(BuildText(context, text));
  return nodes;
}

bool IsSuperscriptDigit(Rtl::Char c) {
  return std::find(SuperscriptDigits.begin(), SuperscriptDigits.end(), c) !=
         SuperscriptDigits.end();
}

// An order is one superscript digit: one of more digits (∂¹⁰f/∂x¹⁰) is read as its first digit
// and the rest as part of the operand or of the name. Raises for such an order: after ∂, where
// no operand begins with a superscript digit; after a name, where the orders do not add up as
// written (a name may end with one: ∂f/∂x²¹ is by the variable x²).
void CheckOneDigitOrders(const String& operandText, int order, const TStrings& vars,
                         const std::vector<int>& orders, bool ordersAddUp) {
  String digits;
  if (!operandText.empty() && IsSuperscriptDigit(operandText.front())) {
    digits.push_back(SuperscriptDigits[static_cast<std::size_t>(order)]);
    for (std::size_t i = 0; i < operandText.size() && IsSuperscriptDigit(operandText[i]); ++i) {
      digits.push_back(operandText[i]);
    }
  } else if (!ordersAddUp) {
    for (std::size_t v = 0; v < vars.size() && digits.empty(); ++v) {
      const String& name = vars[v];
      std::size_t start = name.size();
      while (start > 1 && IsSuperscriptDigit(name[start - 1])) --start;
      if (start == name.size()) continue;
      digits = name.substr(start);
      digits.push_back(SuperscriptDigits[static_cast<std::size_t>(orders[v])]);
    }
  }
  if (digits.empty()) return;
  throw EDerivative(u"Derivative order " + digits +
                    u" has more than one digit: orders are written up to 9, a higher order as "
                    u"derivatives of derivatives, \u2202(\u2202\u2079f/\u2202x\u2079)/\u2202x");
}

TExpressionPtr BuildDerivative(TExpressionContext* context, std::u16string_view value,
                               const String& operandText, int order, TStrings& vars,
                               std::vector<int>& orders) {
  for (const String& var : vars) {
    if (!TParser::IsValidName(var)) throw EInvalidName(var);
  }
  const int sum = std::accumulate(orders.begin(), orders.end(), 0);
  CheckOneDigitOrders(operandText, order, vars, orders, sum == order);
  if (sum != order) {
    throw EWrongArgument(u"Derivative expression order mismatch", TValue::FromInteger(order),
                         TValue::FromInteger(sum));
  }
  const String method = u"Build derivative expression";
  if (!context) throw ENULLArgument(method, u"Context");
  TExpressionPtr operand = BuildText(context, operandText);
  if (!operand) throw ENULLArgument(method, u"Operand");
  return std::make_unique<TDerivativeExpression>(context, String(value), std::move(operand),
                                                 std::move(vars), std::move(orders));
}

// A limit node, refused when it depends on the variable it limits.
TExpressionPtr BuildLimit(TExpressionContext* context, const String& message,
                          const String& variable, const String& text) {
  TExpressionPtr limit = BuildText(context, text);
  if (limit && limit->DependsOn(variable)) {
    throw EWrongArgument(message, Text(u"const"), Text(text));
  }
  return limit;
}

TExpressionPtr BuildIntegral(TExpressionContext* context, std::u16string_view value,
                             const String& operandText, const String& variable, const String& lim1,
                             const String& lim2) {
  if (!TParser::IsValidName(variable)) throw EInvalidName(variable);
  TExpressionPtr operand = BuildText(context, operandText);
  const String message = u"Integral limit MUST NOT depend on the variable";
  TExpressionPtr limit1;
  TExpressionPtr limit2;
  if (!lim1.empty() && !lim2.empty()) {
    limit1 = BuildLimit(context, message, variable, lim1);
    limit2 = BuildLimit(context, message, variable, lim2);
  } else if (!lim2.empty()) {
    throw ENULLArgument(u"Build integral expression", u"Limit 1");
  } else if (!lim1.empty()) {
    throw ENULLArgument(u"Build integral expression", u"Limit 2");
  }
  return std::make_unique<TIntegralExpression>(context, String(value), std::move(operand),
                                               std::move(limit1), std::move(limit2), variable);
}

TExpressionPtr BuildSequence(TExpressionContext* context, std::u16string_view value,
                             const String& sign, const String& operandText, const String& variable,
                             const String& lim1, const String& lim2) {
  const std::array<String, 2>& signs = SequenceSigns();
  if (std::find(signs.begin(), signs.end(), sign) == signs.end()) {
    throw EWrongArgument(u"Unsupported sequence", Text(u"Sequence"), Text(sign));
  }
  if (!TParser::IsValidName(variable)) throw EInvalidName(variable);
  const String method = u"Build Sequence expression";
  TExpressionPtr operand = BuildText(context, operandText);
  if (!operand) throw ENULLArgument(method, u"Operand");
  if (lim1.empty()) throw ENULLArgument(method, u"Limit 1");
  if (lim2.empty()) throw ENULLArgument(method, u"Limit 2");
  const String message = u"Sequence limit MUST NOT depend on the variable";
  TExpressionPtr limit1 = BuildLimit(context, message, variable, lim1);
  TExpressionPtr limit2 = BuildLimit(context, message, variable, lim2);
  if (sign == signs[0]) {
    return std::make_unique<TImplicitSumExpression>(context, String(value), std::move(operand),
                                                    std::move(limit1), std::move(limit2), variable);
  }
  return std::make_unique<TImplicitProductExpression>(
      context, String(value), std::move(operand), std::move(limit1), std::move(limit2), variable);
}

// The user-function bodies that the outermost Build on this thread reads: a body may call its
// own function, directly or through others, or double the calls at every level.
struct TUserBodies {
  int Builds = 0;
  int Nesting = 0;
  std::int64_t Read = 0;
};
thread_local TUserBodies GUserBodies;

// One Build: the outermost one starts the count of bodies read.
class TBuildScope {
 public:
  TBuildScope() {
    if (GUserBodies.Builds++ == 0) GUserBodies.Read = 0;
  }
  ~TBuildScope() { --GUserBodies.Builds; }
  TBuildScope(const TBuildScope&) = delete;
  TBuildScope& operator=(const TBuildScope&) = delete;
};

// The reading of one body of the function name, refused beyond either bound.
class TBodyScope {
 public:
  explicit TBodyScope(const String& name) {
    if (GUserBodies.Nesting >= MaxUserCallNesting) {
      throw EZuvevoru(u"User function \"" + name + u"\" calls nested more than " +
                      Rtl::IntToStr(MaxUserCallNesting) + u" deep");
    }
    if (GUserBodies.Read >= MaxUserCallBodies) {
      throw EZuvevoru(u"User function \"" + name + u"\" called more than " +
                      Rtl::IntToStr(MaxUserCallBodies) + u" times in one expression");
    }
    ++GUserBodies.Read;
    ++GUserBodies.Nesting;
  }
  ~TBodyScope() { --GUserBodies.Nesting; }
  TBodyScope(const TBodyScope&) = delete;
  TBodyScope& operator=(const TBodyScope&) = delete;
};

// A call of a user function of the context: one without parameters whose argument count is the
// count of the definition's variables.
const TFunctionalData* UserFunction(TExpressionContext* context, const String& name,
                                    const TStringViews& parameters, const TStringViews& arguments) {
  if (!context || !context->Functions() || !parameters.empty()) return nullptr;
  const TFunctionalData* data = context->Functions()->GetData(name);
  if (!data || data->Variables().size() != arguments.size()) return nullptr;
  return data;
}

TExpressionPtr BuildUserCall(TExpressionContext* context, std::u16string_view value,
                             const TFunctionalData& data, const TStringViews& arguments) {
  TExpressionList nodes = BuildParts(context, arguments);
  for (const TExpressionPtr& node : nodes) {
    if (!node) throw ENULLArgument(u"Build function", u"Argument");
  }
  // The body is read anew for every call: its nodes count in the budget of expansions.
  TExpressionPtr body;
  {
    const TBodyScope scope(data.Name());
    const ExpressionDetail::TExpansionScope expansion;
    const ExpressionDetail::TExpansionSubject subject(
        ExpressionDetail::UserFunctionLead(data.Name()));
    body = TBaseExpression::Build(context, data.Formula());
  }
  return std::make_unique<TImplicitFunctionExpression>(
      context, String(value), data.Name(), data.Variables(), std::move(body), std::move(nodes));
}

// --- the forms with nodes -----------------------------------------------------------------------

TExpressionPtr BuildChain(TExpressionContext* context, std::u16string_view value,
                          TBinaryOperationType kind, const TStringViews& operands,
                          TStrings& operators) {
  TExpressionList nodes = BuildParts(context, operands);
  for (const TExpressionPtr& node : nodes) {
    if (!node) throw ENULLArgument(u"Binary Expression", u"Operand");
  }
  return TBaseExpression::CreateBinaryExpression(String(value), kind, std::move(operators),
                                                 std::move(nodes));
}

TExpressionPtr BuildUnary(TExpressionContext* context, std::u16string_view value,
                          std::u16string_view operandText, const String& sign,
                          TOperatorPosition position) {
  TExpressionPtr operand = BuildText(context, operandText);
  if (!operand) throw ENULLArgument(u"Unary Expression", u"Operand");
  return std::make_unique<TUnaryOperatorExpression>(String(value), sign, position,
                                                    std::move(operand));
}

TExpressionPtr BuildCall(TExpressionContext* context, std::u16string_view value, const String& name,
                         const TStringViews& parameters, const TStringViews& arguments) {
  if (!TParser::IsValidName(name)) throw EInvalidName(name);
  if (const TFunctionalData* data = UserFunction(context, name, parameters, arguments)) {
    return BuildUserCall(context, value, *data, arguments);
  }
  TExpressionList parameterNodes = BuildParts(context, parameters);
  TExpressionList argumentNodes = BuildParts(context, arguments);
  return std::make_unique<TFunctionExpression>(String(value), name, std::move(parameterNodes),
                                               std::move(argumentNodes));
}

TExpressionPtr BuildItem(TExpressionContext* context, std::u16string_view value,
                         std::u16string_view t) {
  String name;
  TStringViews indexes;
  if (!TParser::IsArrayItem(t, name, indexes)) throw EUnknownExpression(String(t));
  if (!TParser::IsValidName(name)) throw EInvalidName(name);
  TExpressionList nodes = BuildParts(context, indexes);
  return std::make_unique<TIndexingExpression>(String(value), name, std::move(nodes));
}

// The binary level of t, loosest first, with its operand texts and signs; the calculus forms
// between the sum and the product level end Build with their node in calculus. The six levels
// are read in one scan of t.
TBinaryOperationType BinaryLevel(TExpressionContext* context, std::u16string_view value,
                                 std::u16string_view t, TStringViews& operands, TStrings& operators,
                                 TExpressionPtr& calculus) {
  using ParserDetail::TBinaryLevel;
  const ParserDetail::TBinaryLevels levels(t);
  // logical := operand ("&" | "\") operand {("&" | "\") operand}
  if (levels.Chain(TBinaryLevel::blLogical, operands, operators)) {
    return TBinaryOperationType::botLogical;
  }
  // relational := operand ("≡" | "≈" | "≠" | ">" | "<" | "≥" | "≤") operand {sign operand}
  if (levels.Chain(TBinaryLevel::blRelational, operands, operators)) {
    return TBinaryOperationType::botRelational;
  }
  // sum := operand ("+" | "-") operand {("+" | "-") operand}, no prefix or exponent sign
  if (levels.Chain(TBinaryLevel::blSum, operands, operators)) return TBinaryOperationType::botSum;
  // derivative := "∂" [order] operand "/" "∂" name [order] {"∂" name [order]}, order a
  // superscript digit
  {
    String operand;
    int order = 0;
    TStrings vars;
    std::vector<int> orders;
    if (TParser::IsDerivativeExpression(t, operand, order, vars, orders)) {
      calculus = BuildDerivative(context, value, operand, order, vars, orders);
      return TBinaryOperationType::botUnknown;
    }
  }
  // integral := "∫" [operand] "∂" name ["{" lower " " upper "}"]
  {
    String operand;
    String variable;
    String lim1;
    String lim2;
    if (TParser::IsIntegralExpression(t, operand, variable, lim1, lim2)) {
      calculus = BuildIntegral(context, value, operand, variable, lim1, lim2);
      return TBinaryOperationType::botUnknown;
    }
  }
  // product := operand ("*" | "/" | "•" | "×") operand {sign operand}
  if (levels.Chain(TBinaryLevel::blProduct, operands, operators)) {
    return TBinaryOperationType::botProduct;
  }
  // power := operand "^" operand {"^" operand}
  if (levels.Chain(TBinaryLevel::blPower, operands, operators)) {
    return TBinaryOperationType::botPower;
  }
  // arrow := operand ("←" | "→" | "↑" | "↓" | "↔" | "↕") operand {sign operand}
  if (levels.Chain(TBinaryLevel::blArrow, operands, operators)) {
    return TBinaryOperationType::botArrow;
  }
  return TBinaryOperationType::botUnknown;
}

// Steps 3 to 14: the node of the first form that matches t (value with its enclosing
// parentheses removed). Both are views of the text Build was given.
TExpressionPtr BuildForm(TExpressionContext* context, std::u16string_view value,
                         std::u16string_view t) {
  {
    std::vector<std::vector<TStrings>> layers;
    std::vector<TStrings> rows;
    TStrings items;
    // block := "[" matrix {" " matrix} "]"; matrix := "[" vector {" " vector} "]";
    // vector := "[" item {" " item} "]"
    if (TParser::IsBlockExpression(t, layers)) return BuildBlock(context, value, layers);
    if (TParser::IsMatrixExpression(t, rows)) return BuildMatrix(context, value, rows);
    if (TParser::IsVectorExpression(t, items)) return BuildVector(context, value, items);
  }
  // literal := "True" | "False" | number | "e" | "π" | "Pi" | "∞" | "Inf" | [real] imaginary "I"
  if (TParser::IsLiteral(t)) return std::make_unique<TLiteralExpression>(String(t));
  // variable := letter {letter | digit | "_" | script digit}
  if (TParser::IsValidName(t)) return std::make_unique<TVariableExpression>(String(t));

  TStringViews operands;
  TStrings operators;
  TExpressionPtr calculus;
  const TBinaryOperationType kind = BinaryLevel(context, value, t, operands, operators, calculus);
  if (calculus) return calculus;
  if (kind != TBinaryOperationType::botUnknown) {
    return BuildChain(context, value, kind, operands, operators);
  }

  String sign;
  String operand;
  String variable;
  String lim1;
  String lim2;
  // sequence := ("∑" | "∏") operand "{" name "=" lower ":" upper "}"
  if (TParser::IsSequenceExpression(t, SequenceSigns(), sign, operand, variable, lim1, lim2)) {
    return BuildSequence(context, value, sign, operand, variable, lim1, lim2);
  }
  std::u16string_view inner;
  // prefix := ("¬" | "-" | "√" | "~" | "?" | "#" | "∆" | "∑" | "∏") operand
  if (TParser::IsPrefixExpression(t, inner, sign)) {
    return BuildUnary(context, value, inner, sign, TOperatorPosition::opPrefix);
  }
  // postfix := operand ("!" | "'" | "`")
  if (TParser::IsPostfixExpression(t, inner, sign)) {
    return BuildUnary(context, value, inner, sign, TOperatorPosition::opPostfix);
  }
  // outfix := "|" operand "|" | "‖" operand "‖"
  if (TParser::IsOutfixExpression(t, inner, sign)) {
    return BuildUnary(context, value, inner, sign, TOperatorPosition::opOutfix);
  }
  String name;
  TStringViews parameters;
  TStringViews arguments;
  // call := name ["{" parameter {" " parameter} "}"] "(" [argument {" " argument}] ")"
  if (TParser::IsFunction(t, name, parameters, arguments)) {
    return BuildCall(context, value, name, parameters, arguments);
  }
  // item := name "[" [index] "]" {"[" [index] "]"}
  return BuildItem(context, value, t);
}

// One level of Build: every part is read on a view of the one text, so no level copies more
// than the texts of the nodes it makes.
// expression := "(" expression ")" | form
TExpressionPtr BuildText(TExpressionContext* context, std::u16string_view value) {
  if (value.empty()) return nullptr;
  const TDepthGuard guard;
  // Every level reads its whole text: within an expansion (a copy, a body) that is its cost.
  ExpressionDetail::TExpansionScope::CountText(value.size());
  const std::u16string_view t = TParser::InsideSurrounders(value, Parentheses, BracketPairs);
  TExpressionPtr node = BuildForm(context, value, t);
  if (node && context && !node->Context()) node->WriteContext(context);
  return node;
}

// Adds the names of a tree to names, each once; seen holds the names already there.
class TNameCollector final : public TExpressionVisitor {
 public:
  TNameCollector(TStrings& names, std::unordered_set<String>& seen) : FNames(names), FSeen(seen) {}

  void Child(const TBaseExpression* child) override {
    if (!child) return;
    const TDepthGuard guard;
    child->VisitParts(*this);
  }
  void Name(const String& name) override {
    if (FSeen.insert(name).second) FNames.push_back(name);
  }

 private:
  TStrings& FNames;
  std::unordered_set<String>& FSeen;
};

}  // namespace

TExpressionPtr TBaseExpression::Build(TExpressionContext* context, std::u16string_view value) {
  // One pass first: a text nested beyond the limit is refused before any of it is read.
  TDepthGuard::Require(ExpressionDetail::NestingLevels(value));
  const TBuildScope bodies;
  // The bodies of user functions read for one Build share one budget of expansions.
  const ExpressionDetail::TExpansionScope budget(/*counting=*/false);
  return BuildText(context, value);
}

TExpressionPtr TBaseExpression::CreateBinaryExpression(String x, TBinaryOperationType bt,
                                                       TStrings&& operators,
                                                       TExpressionList&& operands) {
  switch (bt) {
    case TBinaryOperationType::botLogical:
      return std::make_unique<TLogicalExpression>(std::move(x), std::move(operators),
                                                  std::move(operands));
    case TBinaryOperationType::botRelational:
      return std::make_unique<TRelationalExpression>(std::move(x), std::move(operators),
                                                     std::move(operands));
    case TBinaryOperationType::botSum:
      return std::make_unique<TSumExpression>(std::move(x), std::move(operators),
                                              std::move(operands));
    case TBinaryOperationType::botProduct:
      return std::make_unique<TProductExpression>(std::move(x), std::move(operators),
                                                  std::move(operands));
    case TBinaryOperationType::botPower:
      return std::make_unique<TPowerExpression>(std::move(x), std::move(operators),
                                                std::move(operands));
    case TBinaryOperationType::botArrow:
      return std::make_unique<TArrowExpression>(std::move(x), std::move(operators),
                                                std::move(operands));
    default:
      throw EUnsupportedExpressionType(TValue::From(bt));
  }
}

void TBaseExpression::GetVariableNames(const TBaseExpression* expr, TStrings& names) {
  std::unordered_set<String> seen(names.begin(), names.end());
  TNameCollector collector(names, seen);
  collector.Child(expr);
}

bool TLiteralExpression::GetRealValue(const TBaseExpression* expr, TFloat& x) {
  x = std::numeric_limits<TFloat>::quiet_NaN();
  if (const auto* literal = dynamic_cast<const TLiteralExpression*>(expr)) {
    return ExpressionDetail::ReadLiteralReal(literal->Value(), x);
  }
  const auto* structured = dynamic_cast<const TStructuredExpression*>(expr);
  if (!structured) return false;
  if (structured->IsDegenerated()) return GetRealValue(structured->Degenerated(), x);
  const auto* unary = dynamic_cast<const TUnaryOperatorExpression*>(expr);
  if (!unary || unary->OperatorType() != TOperatorType::otMinus) return false;
  if (!GetRealValue(unary->Operand(), x)) return false;
  x = -x;
  return true;
}

}  // namespace Zuvevoru
