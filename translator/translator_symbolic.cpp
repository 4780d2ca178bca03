// Zuvevoru.Translator: the symbolic operations on equation text (simplification, explicit forms,
// substitution of values, variable names, derivatives, integrals) and the user functions.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "core/messages.hpp"
#include "core/rtl/string.hpp"
#include "core/utilities.hpp"
#include "parsing/syntactic_parser.hpp"
#include "translator/translator.hpp"

namespace Zuvevoru {

namespace {

/// The row of the value table whose type accepts t; -1 for none.
int ValueRow(PTypeInfo t) {
  const auto& table = ValueDataTable();
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (TUtilities::TypeCompatible(table[i].TypeData, t)) return static_cast<int>(i);
  }
  return -1;
}

/// The literal or array node of a value of the row's type; none for an array without items.
TExpressionPtr ValueNode(int row, const TValue& v) {
  using TB = bool;
  switch (row) {
    case 0:
      return TLiteralExpression::Make(v.AsType<TB>());
    case 1:
      return TVectorExpression::Make(v.AsType<TArray<TB>>());
    case 2:
      return TMatrixExpression::Make(v.AsType<TArray<TArray<TB>>>());
    case 3:
      return TBlockExpression::Make(v.AsType<TArray<TArray<TArray<TB>>>>());
    case 4:
      return TLiteralExpression::Make(v.AsFloat());
    case 5:
      return TVectorExpression::Make(v.AsType<TArray<TFloat>>());
    case 6:
      return TMatrixExpression::Make(v.AsType<TArray<TArray<TFloat>>>());
    case 7:
      return TBlockExpression::Make(v.AsType<TArray<TArray<TArray<TFloat>>>>());
    case 8:
      return TLiteralExpression::Make(v.AsType<TComplex>());
    case 9:
      return TVectorExpression::Make(v.AsType<TArray<TComplex>>());
    case 10:
      return TMatrixExpression::Make(v.AsType<TArray<TArray<TComplex>>>());
    default:
      return TBlockExpression::Make(v.AsType<TArray<TArray<TArray<TComplex>>>>());
  }
}

/// The tree simplified; none for none.
TExpressionPtr Simplified(TExpressionPtr tree) {
  if (!tree) return tree;
  ExpressionDetail::CountSimplifyWork(tree.get());
  tree->Simplify();
  return tree;
}

/// The simplified tree of a text; none for an empty one.
TExpressionPtr SimplifiedTree(TExpressionContext* context, const String& text) {
  return Simplified(TBaseExpression::Build(context, text));
}

String TextOf(const TBaseExpression* tree) { return tree ? tree->Reconstruct() : String(); }

/// The text of the derivative of tree by each variable as often as its order says, each step
/// simplified (ExpressionDetail::DerivativeSteps); the tree's text for no steps, empty for no
/// tree.
String DerivativeSteps(const TBaseExpression* tree, std::span<const String> vars,
                       std::span<const int> orders) {
  if (!tree) return {};
  bool steps = false;
  for (const int order : orders) steps = steps || order > 0;
  if (!steps) return tree->Reconstruct();
  return TextOf(ExpressionDetail::DerivativeSteps(tree, vars, orders).get());
}

}  // namespace

// --- simplification, explicit forms, substitution -----------------------------------------------

String TTranslator::Simplify(const String& value) const {
  const TWorkScope work(FMaxRunRounds, FMaxExpansionNodes);
  const TExpressionPtr tree = SimplifiedTree(FEContext.get(), value);
  return tree ? tree->Reconstruct() : value;
}

String TTranslator::Explicit(const String& value) const {
  const TWorkScope work(FMaxRunRounds, FMaxExpansionNodes);
  const TExpressionPtr tree = TBaseExpression::Build(FEContext.get(), value);
  if (!tree) return value;
  const TExpressionPtr e = TBaseExpression::ExplicitExpression(tree.get(), false);
  return e ? e->Reconstruct() : value;
}

namespace {

/// The node of each variable's value, in order (none for an array without items); a variable of
/// a type outside the value table raises EWrongArgument before any node is made.
std::vector<TExpressionPtr> ValueNodes(std::span<TVariable* const> values) {
  std::vector<int> rows;
  rows.reserve(values.size());
  for (const TVariable* v : values) {
    if (v == nullptr) throw ENULLArgument(u"Evaluate", u"values");
    const int row = ValueRow(v->ValueType());
    if (row < 0) {
      throw EWrongArgument(
          u"Evaluate supports Boolean/Real/Complex Scalar/Vector/Matrix/Block types",
          TUtilities::TypeToValue(FloatInfo()), TValue::FromString(v->TypeToString()));
    }
    rows.push_back(row);
  }
  std::vector<TExpressionPtr> nodes;
  nodes.reserve(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    nodes.push_back(ValueNode(rows[i], values[i]->Value()));
  }
  return nodes;
}

/// Puts each node in for its variable's name, in order; the count of the places replaced.
int PutIn(std::span<TVariable* const> values, std::span<const TExpressionPtr> nodes,
          TExpressionPtr& expr) {
  int count = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (nodes[i]) count += TStructuredExpression::ReplaceInTree(expr, values[i]->Name(), *nodes[i]);
  }
  return count;
}

/// The rounds that writing an array's node at so many places costs, counted as a FOR round
/// counts its work (TNodeCharge): the nodes of a copy and the text it writes.
std::int64_t PutInRounds(const TBaseExpression& node, int places) {
  const std::int64_t before = TExpansionScope::Made();
  const TExpressionPtr copy = node.Copy(false);
  const auto text = static_cast<std::int64_t>(copy->Reconstruct().size());
  const std::int64_t made = TExpansionScope::Made() - before;
  return TRoundsScope::Times(places, TNodeCharge::Rounds(made, text));
}

}  // namespace

bool TTranslator::Evaluate(std::span<TVariable* const> values, TExpressionPtr& expr) {
  if (values.empty() || !expr) return false;
  const std::vector<TExpressionPtr> nodes = ValueNodes(values);
  return PutIn(values, nodes, expr) > 0;
}

String TTranslator::Evaluate(std::span<TVariable* const> values, TExpressionContext* context,
                             const String& value) {
  TExpressionPtr tree = TBaseExpression::Build(context, value);
  return Evaluate(values, tree) ? tree->Reconstruct() : value;
}

String TTranslator::EvaluateCharged(std::span<TVariable* const> values, const String& value) const {
  // The rounds taken before the values were written count as this work's, so that a FOR
  // round around it does not count the same nodes and text again.
  TNodeCharge charge;
  std::int64_t rounds = 0;
  TExpressionPtr tree = TBaseExpression::Build(FEContext.get(), value);
  if (values.empty() || !tree) return value;
  const std::vector<TExpressionPtr> nodes = ValueNodes(values);
  // An array is written out at every place it goes to: the places are counted first, on a copy
  // that takes a number there instead (the replacement takes the same steps for both), and the
  // rounds of what the arrays would write are taken before anything is written.
  const auto isArray = [](const TExpressionPtr& node) {
    return dynamic_cast<const TArrayExpression*>(node.get()) != nullptr;
  };
  if (std::any_of(nodes.begin(), nodes.end(), isArray)) {
    const TExpressionPtr number = TLiteralExpression::Make(TFloat{0});
    TExpressionPtr probe = tree->Copy(false);
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (!nodes[i]) continue;
      const bool array = isArray(nodes[i]);
      const int places = TStructuredExpression::ReplaceInTree(probe, values[i]->Name(),
                                                              array ? *number : *nodes[i]);
      if (!array) continue;
      // Saturated: more than any count holds is refused all the same.
      rounds = TRoundsScope::Plus(rounds, PutInRounds(*nodes[i], places));
    }
    TRoundsScope::Take(rounds);
  }
  String text = PutIn(values, nodes, tree) > 0 ? tree->Reconstruct() : value;
  if (rounds > 0) charge.Settle(rounds, text.size());
  return text;
}

TStrings TTranslator::VariableNames(const TBaseExpression* expr) {
  TStrings names;
  TBaseExpression::GetVariableNames(expr, names);
  return names;
}

TStrings TTranslator::VariableNames(TExpressionContext* context, const String& value) {
  const TExpressionPtr tree = TBaseExpression::Build(context, value);
  return VariableNames(tree.get());
}

// --- derivatives --------------------------------------------------------------------------------

TExpressionPtr TTranslator::Derivative(const TBaseExpression* expr, const String& vName) const {
  if (!expr) return nullptr;
  const TWorkScope work(FMaxRunRounds, FMaxExpansionNodes);
  const int order = 1;
  return ExpressionDetail::DerivativeSteps(expr, {&vName, 1}, {&order, 1});
}

String TTranslator::Derivative(const String& formula, const String& vName) const {
  const TWorkScope work(FMaxRunRounds, FMaxExpansionNodes);
  const TExpressionPtr tree = SimplifiedTree(FEContext.get(), formula);
  return tree ? TextOf(Derivative(tree.get(), vName).get()) : String();
}

String TTranslator::Derivative(const String& formula, const String& vName, int order) const {
  if (order < 0) throw ENonnegativeValue(u"N-th derivative");
  const TWorkScope work(FMaxRunRounds, FMaxExpansionNodes);
  const TExpressionPtr tree = SimplifiedTree(FEContext.get(), formula);
  return DerivativeSteps(tree.get(), {&vName, 1}, {&order, 1});
}

String TTranslator::Derivative(const String& formula, std::span<const String> vNames) const {
  const TWorkScope work(FMaxRunRounds, FMaxExpansionNodes);
  const TExpressionPtr tree = SimplifiedTree(FEContext.get(), formula);
  return DerivativeSteps(tree.get(), vNames, std::vector<int>(vNames.size(), 1));
}

// --- integrals ----------------------------------------------------------------------------------

TExpressionPtr TTranslator::Integral(const TBaseExpression* expr, const String& vName) const {
  if (!expr) return nullptr;
  const TWorkScope work(FMaxRunRounds, FMaxExpansionNodes);
  const TExpansionScope expansion;
  return Simplified(expr->Integral(vName));
}

String TTranslator::Integral(const String& formula, const String& vName) const {
  const TWorkScope work(FMaxRunRounds, FMaxExpansionNodes);
  const TExpressionPtr tree = SimplifiedTree(FEContext.get(), formula);
  return tree ? TextOf(Integral(tree.get(), vName).get()) : String();
}

TExpressionPtr TTranslator::Integral(const TBaseExpression* expr, const TBaseExpression* x1,
                                     const TBaseExpression* x2, const String& vName) const {
  if (!expr || !x1 || !x2) return nullptr;
  const TWorkScope work(FMaxRunRounds, FMaxExpansionNodes);
  const TExpansionScope expansion;
  TExpressionPtr f = Integral(expr, vName);
  if (!f) return nullptr;
  // F(x2) - F(x1) only where the integrand has a value between the limits.
  const std::optional<TFloat> a = ExpressionDetail::ConstantValue(x1);
  const std::optional<TFloat> b = ExpressionDetail::ConstantValue(x2);
  if (a && b) ExpressionDetail::CheckPoles(*expr, vName, *a, *b, expr->Reconstruct());
  f->Simplify();
  TExpressionPtr g = f->Copy(false);
  TStructuredExpression::ReplaceInTree(f, vName, *x1);
  TStructuredExpression::ReplaceInTree(g, vName, *x2);
  TExpressionPtr d = TSumExpression::MakeDifference(std::move(g), std::move(f));
  d->Simplify();
  return d;
}

String TTranslator::Integral(const String& formula, const String& vName, const String& x1,
                             const String& x2) const {
  const TWorkScope work(FMaxRunRounds, FMaxExpansionNodes);
  const TExpressionPtr tree = SimplifiedTree(FEContext.get(), formula);
  const TExpressionPtr t1 = SimplifiedTree(FEContext.get(), x1);
  const TExpressionPtr t2 = SimplifiedTree(FEContext.get(), x2);
  return TextOf(Integral(tree.get(), t1.get(), t2.get(), vName).get());
}

TValue TTranslator::Integrate(const TBaseExpression* expr, const TBaseExpression* x1,
                              const TBaseExpression* x2, const String& vName) {
  const TWorkScope work(FMaxRunRounds, FMaxExpansionNodes);
  const TExpressionPtr d = Integral(expr, x1, x2, vName);
  if (!d) throw ENULLArgument(u"Integrate", u"integral");
  return Calculate(d.get());
}

TValue TTranslator::Integrate(const String& formula, const String& vName, const String& x1,
                              const String& x2) {
  const TWorkScope work(FMaxRunRounds, FMaxExpansionNodes);
  const TExpressionPtr tree = TBaseExpression::Build(FEContext.get(), formula);
  if (!tree) throw ENULLArgument(u"Integrate", u"expr");
  const TExpressionPtr t1 = TBaseExpression::Build(FEContext.get(), x1);
  if (!t1) throw ENULLArgument(u"Integrate", u"x1");
  const TExpressionPtr t2 = TBaseExpression::Build(FEContext.get(), x2);
  if (!t2) throw ENULLArgument(u"Integrate", u"x2");
  return Integrate(tree.get(), t1.get(), t2.get(), vName);
}

// --- user functions -----------------------------------------------------------------------------

bool TTranslator::AddFunction(const String& aName, const String& f, std::span<const String> vars) {
  if (!TParser::IsValidName(aName)) throw EInvalidName(aName);
  // Equations and the engine's texts (cos(x) as the derivative of sin(x)) would read a call of
  // such a function as the user's.
  if (IsBuiltInName(aName)) throw EZuvevoru(BuiltInNameMessage(aName));
  for (std::size_t i = 0; i < vars.size(); ++i) {
    if (!TParser::IsValidName(vars[i])) throw EInvalidName(vars[i]);
    // The body would read such a parameter as its literal, never as the argument.
    if (IsLiteralName(vars[i])) throw EZuvevoru(LiteralNameMessage(vars[i]));
    for (std::size_t j = i + 1; j < vars.size(); ++j) {
      if (vars[j] == vars[i]) throw EZuvevoru(u"Duplicated variable name: " + vars[i] + u".");
    }
  }
  CheckSyntax(f);
  // A body that builds no tree has no value to give: refused like one that is no expression.
  if (f.empty()) throw EZuvevoru(String(Message(TMessage::msgEmptyFormula)));
  if (FFunctions->GetData(aName)) throw EZuvevoru(u"Function '" + aName + u"' already exists.");
  CheckBody(f);
  return FFunctions->Add(
      std::make_unique<TFunctionalData>(aName, TStrings(vars.begin(), vars.end()), f));
}

void TTranslator::CheckBody(const String& f) const {
  // Every call reads the body anew as a tree: one that the builder refuses now has no call
  // that works. The names it reads as variables must be names a variable can take, where
  // the body needs them (an integral over limits binds its own variable): NULL is none.
  const TWorkScope work(FMaxRunRounds, FMaxExpansionNodes);
  const TExpressionPtr body = TBaseExpression::Build(FEContext.get(), f);
  for (const String& name : VariableNames(body.get())) {
    if (IsLiteralName(name) && body->DependsOn(name) && FindVariable(name) == nullptr) {
      throw EVariableNotFound(name);
    }
  }
}

bool TTranslator::RemoveFunction(const String& aName) { return FFunctions->Remove(aName); }

void TTranslator::ClearFunctions() { FFunctions->Clear(); }

}  // namespace Zuvevoru
