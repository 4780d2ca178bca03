// Zuvevoru.Syntactic.Expressions, implicit aspect: the implicit operator base with its cached
// explicit form, the derivative node and the user-function call.
#include "algebra/syntactic_expressions_implicit.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <unordered_set>
#include <utility>
#include <vector>

#include "algebra/syntactic_expressions.hpp"
#include "core/base_utilities.hpp"
#include "core/syntactic_builder.hpp"
#include "core/utilities.hpp"
#include "parsing/syntactic_parser.hpp"

namespace Zuvevoru {

namespace {

using Rtl::TValue;

// Releases node and hands back its operand; every other part it held is freed. The node must
// only be freed afterwards.
TExpressionPtr TakeOperand(TImplicitOperatorExpression& node) {
  const TBaseExpression* operand = node.Operand();
  TExpressionList parts = node.Release();
  for (TExpressionPtr& part : parts) {
    if (operand && part.get() == operand) return std::move(part);
  }
  return nullptr;
}

// The operand of a degenerated structured node that has one, released from it; nil (and node
// untouched) otherwise.
TExpressionPtr MergedChild(TExpressionPtr& node) {
  auto* wrapper = dynamic_cast<TStructuredExpression*>(node.get());
  if (!wrapper || !wrapper->IsDegenerated() || !wrapper->Degenerated()) return nullptr;
  return wrapper->ReleaseDegenerated();
}

bool IsDegeneratedStructure(const TBaseExpression* node) {
  const auto* structured = dynamic_cast<const TStructuredExpression*>(node);
  return structured && structured->IsDegenerated();
}

// The literal's text needs brackets under a calculus sign: anything but a real, or a negative
// real that is no named constant (-2, -0, -∞, 3+2I, True).
bool SignedOrComplexLiteral(const TLiteralExpression& literal) {
  TFloat x = 0;
  if (!ExpressionDetail::ReadLiteralReal(literal.Value(), x)) return true;
  String symbol;
  return std::signbit(x) && !TParser::IsRealConstant(x, symbol);
}

// The table of MustEnclose, with the operand's text: a "/" or a "∂" outside brackets (bars do
// not hide one) would cut the derivative or the integral around it.
bool EnclosesUnderCalculus(const TBaseExpression* opnd, int precedence, std::u16string_view text) {
  if (!opnd) return false;
  if (ExpressionDetail::HasAtTopLevel(text, u'/') ||
      ExpressionDetail::HasAtTopLevel(text, u'\u2202')) {
    return true;
  }
  if (const auto* structured = dynamic_cast<const TStructuredExpression*>(opnd);
      structured && structured->IsDegenerated()) {
    if (!structured->Degenerated()) return false;
    const TDepthGuard guard;
    return EnclosesUnderCalculus(structured->Degenerated(), precedence, text);
  }
  if (const auto* chain = dynamic_cast<const TBinaryOperationsExpression*>(opnd)) {
    return chain->Precedence() <= precedence || text.starts_with(u'-');
  }
  if (const auto* unary = dynamic_cast<const TUnaryOperatorExpression*>(opnd)) {
    return unary->OperatorType() == TOperatorType::otMinus;
  }
  if (const auto* literal = dynamic_cast<const TLiteralExpression*>(opnd)) {
    return SignedOrComplexLiteral(*literal);
  }
  return dynamic_cast<const TDerivativeExpression*>(opnd) ||
         dynamic_cast<const TIntegralExpression*>(opnd);
}

// One superscript digit writes an order: a derivative of a higher total order is written as
// derivatives of derivatives, the innermost of this many steps each.
constexpr int LargestWrittenOrder = 9;

// The text of the derivative of operand by vars with orders. Up to LargestWrittenOrder steps in
// all it is one derivative; beyond, the steps in the order written are cut into nested
// derivatives, the outermost taking the first ones and the rest: ∂¹⁰f/∂x¹⁰ is written
// ∂(∂⁹f/∂x⁹)/∂x. Read back and simplified, the nesting merges into this node again (outer
// variables first), and its value is the same unsimplified.
String DerivativeText(const String& operand, bool enclose, const TStrings& vars,
                      const std::vector<int>& orders) {
  const int total = std::accumulate(orders.begin(), orders.end(), 0);
  if (total <= LargestWrittenOrder || vars.size() != orders.size()) {
    return TBuilder::BuildDerivative(operand, enclose, vars, orders);
  }
  struct TGroup {
    TStrings Vars;
    std::vector<int> Orders;
  };
  std::vector<TGroup> groups(1);
  int room = total - (total - 1) / LargestWrittenOrder * LargestWrittenOrder;
  for (std::size_t i = 0; i < vars.size(); ++i) {
    int order = orders[i];
    if (order <= 0) {
      groups.back().Vars.push_back(vars[i]);
      groups.back().Orders.push_back(order);
      continue;
    }
    while (order > 0) {
      if (room == 0) {
        groups.emplace_back();
        room = LargestWrittenOrder;
      }
      const int taken = std::min(order, room);
      groups.back().Vars.push_back(vars[i]);
      groups.back().Orders.push_back(taken);
      order -= taken;
      room -= taken;
    }
  }
  String text =
      TBuilder::BuildDerivative(operand, enclose, groups.back().Vars, groups.back().Orders);
  for (auto g = groups.rbegin() + 1; g != groups.rend(); ++g) {
    text = TBuilder::BuildDerivative(text, true, g->Vars, g->Orders);
  }
  return text;
}

}  // namespace

// --- TImplicitOperatorExpression ----------------------------------------------------------------

ZORVAN_DEFINE_CLASS(TImplicitOperatorExpression, TStructuredExpression)

TImplicitOperatorExpression::TImplicitOperatorExpression(TExpressionContext* ctxt, String aValue,
                                                         TExpressionPtr&& anOperand)
    : TStructuredExpression(std::move(aValue)), FOperand(std::move(anOperand)) {
  StoreContext(ctxt);
}

TImplicitOperatorExpression::~TImplicitOperatorExpression() {
  ExpressionDetail::DestroyTree(std::move(FOperand));
  ExpressionDetail::DestroyTree(std::move(FExplicit));
}

bool TImplicitOperatorExpression::GetOperandRealValue(TFloat& x) const {
  return FOperand && TLiteralExpression::GetRealValue(FOperand.get(), x);
}

void TImplicitOperatorExpression::ClearExplicit() const {
  ExpressionDetail::DestroyTree(std::move(FExplicit));
  FExplicit = nullptr;
  FExplicitBuilt = false;
}

const TBaseExpression* TImplicitOperatorExpression::ReadExplicit() const {
  if (!FExplicit && !FExplicitBuilt) {
    const ExpressionDetail::TExpansionScope scope;
    BuildExplicit();
    FExplicitBuilt = true;
  }
  return FExplicit.get();
}

void TImplicitOperatorExpression::SetExplicit(TExpressionPtr e) const {
  ExpressionDetail::DestroyTree(std::move(FExplicit));
  // Copies of the explicit form are read in its context, which is the node's.
  if (e && !e->Context()) {
    if (TExpressionContext* ctx = Context()) e->WriteContext(ctx);
  }
  FExplicit = std::move(e);
}

String TImplicitOperatorExpression::PrintExplicit(int level, const String& prefix) const {
  const TBaseExpression* e = CachedExplicit();
  return ExpressionDetail::Indent(level) + u"Explicit: " + u"\r" +
         (e ? e->Print(level + 1) : prefix + u"NULL");
}

int TImplicitOperatorExpression::ReplaceInOperand(const String& vName,
                                                  const TBaseExpression& expr) {
  return ReplaceInTree(FOperand, vName, expr);
}

void TImplicitOperatorExpression::SimplifyOperand() {
  if (FOperand) FOperand->Simplify();
}

void TImplicitOperatorExpression::MergeDegeneratedOperand() {
  if (TExpressionPtr child = MergedChild(FOperand)) FOperand = std::move(child);
}

void TImplicitOperatorExpression::SimplifyExplicit() {
  if (!ReadExplicit()) return;
  FExplicit->Simplify();
  if (TExpressionPtr child = MergedChild(FExplicit)) SetExplicit(std::move(child));
}

TExpressionContext* TImplicitOperatorExpression::FindContext() const {
  if (!FOperand || TDepthGuard::Full()) return nullptr;
  const TDepthGuard guard;
  return FOperand->Context();
}

void TImplicitOperatorExpression::PropagateContext(TExpressionContext* ctx) {
  if (!FOperand) return;
  const TDepthGuard guard;
  FOperand->WriteContext(ctx);
}

bool TImplicitOperatorExpression::IsConstant() const {
  if (!FOperand) return true;
  const TDepthGuard guard;
  return FOperand->IsConstant();
}

bool TImplicitOperatorExpression::DependsOn(const String& vName) const {
  if (!FOperand) return false;
  const TDepthGuard guard;
  return FOperand->DependsOn(vName);
}

void TImplicitOperatorExpression::Simplify() {
  const TDepthGuard guard;
  const ExpressionDetail::TExpansionScope scope;
  SimplifyOperand();
  MergeDegeneratedOperand();
  MergeNested();
  ReduceConstant();
  ClearExplicit();
  SimplifyExplicit();
}

void TImplicitOperatorExpression::VisitParts(TExpressionVisitor& visitor) const {
  visitor.Child(FOperand.get());
}

int TImplicitOperatorExpression::ReplaceInChildren(const String& vName,
                                                   const TBaseExpression& expr) {
  const int count = ReplaceInOperand(vName, expr);
  if (count > 0) ClearExplicit();
  return count;
}

int TImplicitOperatorExpression::PutIntoExplicit(const String& vName, const TBaseExpression& expr,
                                                 std::u16string_view refusal) {
  const TBaseExpression* e = ReadExplicit();
  if (!e) {
    throw EWrongArgument(String(refusal), TValue::FromString(u"TVariableExpression"),
                         TValue::FromString(expr.ClassType()->Name));
  }
  TExpressionPtr operand = e->Copy(false);
  const int count = ReplaceInTree(operand, vName, expr);
  FOperand = std::move(operand);  // the former operand is freed here
  Degenerate();
  ClearExplicit();
  return count + 1;
}

bool TImplicitOperatorExpression::Captures(const String& vName, const TBaseExpression& expr,
                                           std::span<const String> bound) const {
  if (std::none_of(bound.begin(), bound.end(),
                   [&](const String& v) { return v != vName && expr.DependsOn(v); })) {
    return false;
  }
  ExpressionDetail::TTakenNames names;
  names.Child(this);
  return names.Has(vName);
}

TExpressionPtr TImplicitOperatorExpression::CreateExplicit(bool simplified) const {
  const TDepthGuard guard;
  if (const TBaseExpression* e = ReadExplicit()) return e->Copy(simplified);
  return Copy(simplified);
}

TExpressionList TImplicitOperatorExpression::Release() {
  TExpressionList parts;
  if (FOperand) parts.push_back(std::move(FOperand));
  if (FExplicit) parts.push_back(std::move(FExplicit));
  FExplicitBuilt = false;
  return parts;
}

// --- TDerivativeExpression ----------------------------------------------------------------------

ZORVAN_DEFINE_CLASS(TDerivativeExpression, TImplicitOperatorExpression)

namespace {

// ctxt, the context of a new derivative node, once the variables and the orders are as many:
// the check runs before the base takes the operand, so a refused caller keeps it.
TExpressionContext* CheckedOrders(TExpressionContext* ctxt, const TStrings& vars,
                                  const std::vector<int>& orders) {
  if (vars.size() != orders.size()) {
    throw Rtl::EArgumentException(u"Derivative variables and orders count");
  }
  return ctxt;
}

}  // namespace

TDerivativeExpression::TDerivativeExpression(TExpressionContext* ctxt, String aValue,
                                             TExpressionPtr&& anOperand, TStrings vars,
                                             std::vector<int> orders)
    : TImplicitOperatorExpression(CheckedOrders(ctxt, vars, orders), std::move(aValue),
                                  std::move(anOperand)),
      FVariables(std::move(vars)),
      FOrders(std::move(orders)) {}

int TDerivativeExpression::Order() const {
  return std::accumulate(FOrders.begin(), FOrders.end(), 0);
}

int TDerivativeExpression::IndexOf(const String& vName) const {
  const auto hit = std::find(FVariables.begin(), FVariables.end(), vName);
  return hit == FVariables.end() ? -1 : static_cast<int>(hit - FVariables.begin());
}

TExpressionPtr TDerivativeExpression::ImplicitDerivative(const String& vName) const {
  TStrings vars = FVariables;
  std::vector<int> orders = FOrders;
  const int i = IndexOf(vName);
  if (i >= 0) {
    ++orders[static_cast<std::size_t>(i)];
  } else {
    vars.push_back(vName);
    orders.push_back(1);
  }
  return std::make_unique<TDerivativeExpression>(Context(), String(SNotDefined),
                                                 Operand() ? Operand()->Copy(false) : nullptr,
                                                 std::move(vars), std::move(orders));
}

int TDerivativeExpression::GetOwnPrecedence() const {
  return TUtilities::GetOperatorPrecedence(TOperatorType::otDivide);
}

void TDerivativeExpression::Degenerate() {
  FVariables.clear();
  FOrders.clear();
}

void TDerivativeExpression::BuildExplicit() const {
  const TDepthGuard guard;
  ClearExplicit();
  if (!OwnContext()) throw ENULLArgument(u"Derivative expression Update", u"Context");
  if (IsDegenerated()) {
    SetExplicit(ExplicitExpression(Operand(), false));
    return;
  }
  if (!Operand()) return;
  // The derivative of order 0 is the operand itself (∂⁰f/∂x⁰ is f): every order 0 takes no step.
  if (std::all_of(FOrders.begin(), FOrders.end(), [](int order) { return order <= 0; })) {
    SetExplicit(ExplicitExpression(Operand(), false));
    return;
  }
  const TExpressionPtr result = ExpressionDetail::DerivativeSteps(Operand(), FVariables, FOrders);
  if (result) SetExplicit(ExplicitExpression(result.get(), false));
}

namespace ExpressionDetail {

void CountSimplifyWork(const TBaseExpression* tree) {
  TExpansionScope::CountWork(NodeCount(tree, std::numeric_limits<std::int64_t>::max() - 1) *
                             SimplifyWalkNodes);
}

TExpressionPtr WithinAllowance(std::int64_t nodes, const std::function<TExpressionPtr()>& make) {
  // Half of what is left above the end of the allowance around it: the innermost allowance
  // always ends first, and the one around it has room left when it is spent.
  const std::int64_t outer = TExpansionAllowance::Floor();
  const std::int64_t left = TExpansionScope::Left();
  const std::int64_t room = (left - outer) / 2;
  if (nodes > room) return nullptr;
  try {
    const TExpansionAllowance allowance(left - room);
    return make();
  } catch (const EAllowanceSpent&) {
    return nullptr;
  }
}

String UserFunctionLead(const String& name) {
  return u"User function \"" + name + u"\" expands into";
}

TExpressionPtr DerivativeSteps(const TBaseExpression* operand, std::span<const String> vars,
                               std::span<const int> orders) {
  const TExpansionScope scope;
  TExpansionSubject subject(String{});
  TExpressionPtr result;
  std::int64_t taken = 0;
  for (std::size_t v = 0; v < vars.size() && v < orders.size(); ++v) {
    for (int k = 0; k < orders[v]; ++k) {
      ++taken;
      subject.Rename(u"Derivative of order " + Rtl::IntToStr(taken) + u" too large:");
      TExpansionScope::Count(DerivativeStepNodes);
      TExpressionPtr next = (result ? result.get() : operand)->Derivative(vars[v]);
      if (!next) return nullptr;
      next->Simplify();
      result = std::move(next);  // the previous result is freed here
      // Every later step of 0 is 0 again.
      if (TLiteralExpression::IsZero(result->This())) return result;
    }
  }
  return result;
}

}  // namespace ExpressionDetail

TExpressionPtr TDerivativeExpression::OwnIntegral(const String& vName) const {
  // The integral of ∂ⁿf/∂xⁿ by x lowers the order; an order 0 is no derivative to undo.
  if (FVariables.size() == 1 && FVariables.front() == vName && FOrders.front() > 0) {
    TStrings vars = FVariables;
    std::vector<int> orders = FOrders;
    TExpressionPtr operand = Operand() ? Operand()->Copy(false) : nullptr;
    if (DecreaseOrder(0, vars, orders)) return operand;
    return std::make_unique<TDerivativeExpression>(
        Context(), String(SNotDefined), std::move(operand), std::move(vars), std::move(orders));
  }
  if (!Operand()) return nullptr;
  TExpressionPtr integral = Operand()->Integrate(vName);
  if (!integral) return nullptr;
  return BuildSame(std::move(integral));
}

void TDerivativeExpression::MergeNested() {
  if (IsDegenerated() || IsDegeneratedStructure(Operand())) return;
  if (auto* inner = dynamic_cast<TDerivativeExpression*>(MutableOperand().get())) {
    for (std::size_t i = 0; i < inner->FVariables.size(); ++i) {
      if (inner->FOrders[i] <= 0) continue;
      const int at = IndexOf(inner->FVariables[i]);
      if (at >= 0) {
        FOrders[static_cast<std::size_t>(at)] += inner->FOrders[i];
      } else {
        FVariables.push_back(inner->FVariables[i]);
        FOrders.push_back(inner->FOrders[i]);
      }
    }
    MutableOperand() = TakeOperand(*inner);  // the emptied inner node is freed here
  }
  auto* integral = dynamic_cast<TIntegralExpression*>(MutableOperand().get());
  if (!integral || integral->IsDegenerated() || integral->HasLimits()) return;
  const int at = IndexOf(integral->Variable());
  if (at < 0 || FOrders[static_cast<std::size_t>(at)] <= 0) return;
  TExpressionPtr operand = TakeOperand(*integral);
  MutableOperand() = operand ? std::move(operand) : MakeUnit();
  DecreaseOrder(at, FVariables, FOrders);
  if (FVariables.empty()) Degenerate();
}

void TDerivativeExpression::ReduceConstant() {
  if (IsDegenerated()) return;
  for (std::size_t i = 0; i < FVariables.size(); ++i) {
    if (FOrders[i] <= 0 || DependsOn(FVariables[i])) continue;
    Degenerate();
    MutableOperand() = MakeZero();  // the former operand is freed here
    return;
  }
}

int TDerivativeExpression::ReplaceInChildren(const String& vName, const TBaseExpression& expr) {
  const auto putIn = [&] {
    return PutIntoExplicit(vName, expr,
                           u"Derivative Variable can be replaced by another variable only");
  };
  // The node is a function of its variables: a name of expr that is one of them must not be
  // taken for the variable differentiated by, so expr goes into the explicit form, where the
  // variables are free (∂(x*y^2)/∂y with y put in for x is 2*y*y).
  if (IndexOf(vName) < 0 && Captures(vName, expr, FVariables)) return putIn();
  int count = 0;
  if (IndexOf(vName) >= 0) {
    const auto* variable = dynamic_cast<const TVariableExpression*>(&expr);
    // A name the node already has would merge two variables into one: put in like a value.
    const bool renames = variable && (variable->Name() == vName ||
                                      (IndexOf(variable->Name()) < 0 &&
                                       (!Operand() || !Operand()->DependsOn(variable->Name()))));
    if (!renames) return putIn();
    for (String& v : FVariables) {
      if (v == vName && variable->Name() != vName) {
        v = variable->Name();
        ++count;
      }
    }
  }
  count += ReplaceInOperand(vName, expr);
  if (count > 0) ClearExplicit();
  return count;
}

String TDerivativeExpression::Reconstruct() const {
  const TDepthGuard guard;
  const String operand = Operand() ? Operand()->Reconstruct() : String();
  if (IsDegenerated()) return operand;
  return DerivativeText(operand, EnclosesUnderCalculus(Operand(), Precedence(), operand),
                        FVariables, FOrders);
}

TExpressionPtr TDerivativeExpression::Derivative(const String& vName) const {
  const TDepthGuard guard;
  if (!DependsOn(vName)) return MakeZero();
  if (IsDegenerated()) return Operand()->Derivative(vName);
  if (IndexOf(vName) >= 0) return ImplicitDerivative(vName);
  TExpressionPtr inner = Operand()->Derivative(vName);
  return inner ? BuildSame(std::move(inner)) : nullptr;
}

TExpressionPtr TDerivativeExpression::BuildSame(TExpressionPtr opnd) const {
  return std::make_unique<TDerivativeExpression>(Context(), String(SNotDefined), std::move(opnd),
                                                 FVariables, FOrders);
}

String TDerivativeExpression::Print(int level) const {
  const TDepthGuard guard;
  const String p = ExpressionDetail::Indent(level);
  String text = p + u"Derivative expression: Order=" + Rtl::IntToStr(Order()) + u"\r" + p +
                u"Operand:" + u"\r" + ExpressionDetail::PrintOf(Operand(), level + 1) + u"\r" + p +
                u"Derivatives: ";
  for (std::size_t i = 0; i < FVariables.size(); ++i) {
    text += FVariables[i] + u"(" + Rtl::IntToStr(FOrders[i]) + u") ";
  }
  return text + u"\r" + PrintExplicit(level, p) + u"\r";
}

void TDerivativeExpression::VisitParts(TExpressionVisitor& visitor) const {
  visitor.Child(Operand());
  for (const String& v : FVariables) visitor.Name(v);
}

String TDerivativeExpression::ToString() const {
  return u"Derivative expression: Order=" + Rtl::IntToStr(Order());
}

bool TDerivativeExpression::MustEnclose(const TBaseExpression* opnd, int precedence) {
  return opnd && EnclosesUnderCalculus(opnd, precedence, opnd->Reconstruct());
}

bool TDerivativeExpression::DecreaseOrder(int vn, TStrings& vars, std::vector<int>& orders) {
  const auto i = static_cast<std::size_t>(vn);
  if (vn < 0 || i >= orders.size() || i >= vars.size()) {
    throw Rtl::EArgumentOutOfRangeException(u"Derivative order index " + Rtl::IntToStr(vn));
  }
  if (--orders[i] > 0) return false;
  orders.erase(orders.begin() + vn);
  vars.erase(vars.begin() + vn);
  return true;
}

namespace ExpressionDetail {

void TTakenNames::Child(const TBaseExpression* child) {
  if (!child) return;
  const TDepthGuard guard;
  child->VisitParts(*this);
  // A call's formula is replaced in too, for the names that are no formal variable of it.
  if (const auto* call = dynamic_cast<const TImplicitFunctionExpression*>(child)) {
    Child(call->Operand());
  }
}

String TTakenNames::Fresh(String name) {
  while (!FNames.insert(name).second) name += u'_';
  return name;
}

std::int64_t NodeCount(const TBaseExpression* tree, std::int64_t cap) {
  std::int64_t count = 0;
  std::vector<const TBaseExpression*> pending;
  if (tree) pending.push_back(tree);
  while (!pending.empty() && count <= cap) {
    const TBaseExpression* node = pending.back();
    pending.pop_back();
    ++count;
    node->ForEachChild([&pending](const TBaseExpression* child) {
      if (child) pending.push_back(child);
    });
  }
  return count;
}

bool EnclosedUnderCalculus(const TBaseExpression* opnd, int precedence, std::u16string_view text) {
  return EnclosesUnderCalculus(opnd, precedence, text);
}

bool EnclosedLiteral(const TLiteralExpression& literal) { return SignedOrComplexLiteral(literal); }

}  // namespace ExpressionDetail

// --- TImplicitFunctionExpression ----------------------------------------------------------------

ZORVAN_DEFINE_CLASS(TImplicitFunctionExpression, TImplicitOperatorExpression)

namespace {

// The explicit forms that calls alike share while the outermost explicit form of a call on this
// thread is made: no definition changes meanwhile, so two calls read within it whose formulas
// are unchanged since and whose arguments read the same have the same explicit form. Each
// making has its own number, so a call read before it (an older definition's) shares nothing.
struct TCallForms {
  int Open = 0;
  std::uint64_t Current = 0;  // the making open; 0 when none is
  std::uint64_t Last = 0;
  std::map<std::pair<const TExpressionContext*, String>, TExpressionPtr> Forms;
};
thread_local TCallForms GCallForms;

// One BuildExplicit of a call: the outermost one starts a making and frees its forms at its end.
class TCallFormsScope {
 public:
  TCallFormsScope() {
    if (FDepth.Outermost()) GCallForms.Current = ++GCallForms.Last;
  }
  ~TCallFormsScope() {
    if (!FDepth.Outermost()) return;
    GCallForms.Current = 0;
    for (auto& entry : GCallForms.Forms) ExpressionDetail::DestroyTree(std::move(entry.second));
    GCallForms.Forms.clear();
  }
  TCallFormsScope(const TCallFormsScope&) = delete;
  TCallFormsScope& operator=(const TCallFormsScope&) = delete;

 private:
  TScopeDepth FDepth{GCallForms.Open};
};

// The form kept under the key in the making open; nil for none.
const TBaseExpression* SharedForm(const TExpressionContext* context, const String& key) {
  const auto found = GCallForms.Forms.find({context, key});
  return found == GCallForms.Forms.end() ? nullptr : found->second.get();
}

// Keeps form under the key until the making ends (the one kept first, when there is one); the
// form kept.
const TBaseExpression* KeepShared(const TExpressionContext* context, const String& key,
                                  TExpressionPtr form) {
  if (!form) return nullptr;
  const auto [at, kept] = GCallForms.Forms.try_emplace({context, key}, std::move(form));
  if (!kept) ExpressionDetail::DestroyTree(std::move(form));
  return at->second.get();
}

// A key's part of any text: its length first, so that no two lists of texts give one key.
void AppendKeyPart(String& key, const String& text) {
  key += Rtl::IntToStr(static_cast<std::int64_t>(text.size()));
  key += u':';
  key += text;
}

TExpressionContext* CheckedArguments(TExpressionContext* ctxt, const TStrings& variables,
                                     const TExpressionList& arguments) {
  if (variables.size() != arguments.size()) {
    throw Rtl::EArgumentException(u"Variable-Argument count");
  }
  return ctxt;
}

}  // namespace

TImplicitFunctionExpression::TImplicitFunctionExpression(TExpressionContext* ctxt, String aValue,
                                                         String aName, TStrings variables,
                                                         TExpressionPtr&& anOperand,
                                                         TExpressionList&& arguments)
    : TImplicitOperatorExpression(CheckedArguments(ctxt, variables, arguments), std::move(aValue),
                                  std::move(anOperand)),
      FName(std::move(aName)),
      FVariables(std::move(variables)),
      FArguments(std::move(arguments)),
      FFormulaRead(GCallForms.Current) {
  FSubNames.reserve(FVariables.size());
  for (std::size_t i = 0; i < FVariables.size(); ++i) {
    FSubNames.push_back(u"sub_" + FVariables[i] + u"_" +
                        Rtl::IntToStr(static_cast<std::int64_t>(i)) + u"_");
  }
}

TImplicitFunctionExpression::~TImplicitFunctionExpression() {
  ExpressionDetail::DestroyTree(std::move(FArguments));
}

TExpressionContext* TImplicitFunctionExpression::FindContext() const {
  if (TDepthGuard::Full()) return nullptr;
  const TDepthGuard guard;
  if (TExpressionContext* ctx = TImplicitOperatorExpression::FindContext()) return ctx;
  return GetDataContext(FArguments);
}

void TImplicitFunctionExpression::PropagateContext(TExpressionContext* ctx) {
  const TDepthGuard guard;
  TImplicitOperatorExpression::PropagateContext(ctx);
  SetDataContext(FArguments, ctx);
}

int TImplicitFunctionExpression::GetOwnPrecedence() const {
  return TUtilities::GetFunctionPrecedence();
}

void TImplicitFunctionExpression::SimplifyOperand() { SimplifyList(FArguments, false); }

void TImplicitFunctionExpression::MergeDegeneratedOperand() {
  TImplicitOperatorExpression::MergeDegeneratedOperand();
  TStructuredExpression::MergeDegenerated(FArguments);
}

std::optional<String> TImplicitFunctionExpression::SharedFormKey() const {
  const auto readWithin = [](const TImplicitFunctionExpression& call) {
    return call.FFormulaRead != 0 && call.FFormulaRead == GCallForms.Current;
  };
  if (!readWithin(*this)) return std::nullopt;
  String key;
  AppendKeyPart(key, FName);
  for (const String& v : FVariables) AppendKeyPart(key, v);
  for (const TExpressionPtr& argument : FArguments) {
    if (!argument) return std::nullopt;
    // The text of an argument is what it is, but for the formulas of the calls in it.
    std::vector<const TBaseExpression*> pending{argument.get()};
    while (!pending.empty()) {
      const TBaseExpression* node = pending.back();
      pending.pop_back();
      if (const auto* call = dynamic_cast<const TImplicitFunctionExpression*>(node);
          call && !readWithin(*call)) {
        return std::nullopt;
      }
      node->ForEachChild([&pending](const TBaseExpression* child) {
        if (child) pending.push_back(child);
      });
    }
    AppendKeyPart(key, argument->Reconstruct());  // its chains count the text they write
  }
  return key;
}

TExpressionPtr TImplicitFunctionExpression::MakeExplicit() const {
  const TDepthGuard guard;
  // The formal variables become temporary names first, so that an argument that names another
  // formal variable (f(y x)) is not replaced again when that variable is put in. A temporary
  // name is none of the names of the formula, the arguments and the formal variables, so it
  // meets nothing of the user's (sub_x_0_, or sub_x_0__ and so on when that one is taken).
  ExpressionDetail::TTakenNames taken;
  taken.Child(Operand());
  for (const TExpressionPtr& argument : FArguments) taken.Child(argument.get());
  for (const String& v : FVariables) taken.Name(v);
  TStrings subNames = FSubNames;
  for (String& name : subNames) name = taken.Fresh(std::move(name));
  TExpressionPtr body = Operand()->Copy(false);
  for (std::size_t i = 0; i < FVariables.size(); ++i) {
    ReplaceInTree(body, FVariables[i], TVariableExpression(subNames[i]));
  }
  for (std::size_t i = 0; i < FVariables.size(); ++i) {
    const TExpressionPtr argument = ExplicitExpression(FArguments[i].get(), false);
    if (argument) ReplaceInTree(body, subNames[i], *argument);
  }
  TExpressionPtr e = ExplicitExpression(body.get(), false);
  // Copies of the explicit form are read in its context, which is the node's.
  if (e && !e->Context()) {
    if (TExpressionContext* ctx = Context()) e->WriteContext(ctx);
  }
  return e;
}

void TImplicitFunctionExpression::BuildExplicit() const {
  const TDepthGuard guard;
  ClearExplicit();
  if (!Operand()) return;
  const ExpressionDetail::TExpansionSubject subject(ExpressionDetail::UserFunctionLead(FName));
  const TCallFormsScope forms;
  if (const std::optional<String> key = SharedFormKey()) {
    const TBaseExpression* shared = SharedOrMade(*key);
    SetExplicit(shared ? shared->Copy(false) : nullptr);
    return;
  }
  SetExplicit(MakeExplicit());
}

const TBaseExpression* TImplicitFunctionExpression::SharedOrMade(const String& key) const {
  const TBaseExpression* shared = SharedForm(Context(), key);
  return shared ? shared : KeepShared(Context(), key, MakeExplicit());
}

TExpressionPtr TImplicitFunctionExpression::CreateExplicit(bool simplified) const {
  // A call that shares its form was read for the explicit form being made around it, which
  // copies the form and frees the call: it hands out a copy of the shared form and keeps none.
  if (!CachedExplicit() && Operand()) {
    if (const std::optional<String> key = SharedFormKey()) {
      const TDepthGuard guard;
      if (const TBaseExpression* shared = SharedOrMade(*key)) return shared->Copy(simplified);
    }
  }
  return TImplicitOperatorExpression::CreateExplicit(simplified);
}

bool TImplicitFunctionExpression::IsConstant() const {
  const TDepthGuard guard;
  const TBaseExpression* formula = Operand();
  if (!formula || formula->IsConstant()) return true;
  for (std::size_t i = 0; i < FArguments.size(); ++i) {
    const TBaseExpression* argument = FArguments[i].get();
    if (argument && !argument->IsConstant() && formula->DependsOn(FVariables[i])) return false;
  }
  const TBaseExpression* e = ReadExplicit();
  return !e || e->IsConstant();
}

bool TImplicitFunctionExpression::DependsOn(const String& vName) const {
  const TDepthGuard guard;
  const TBaseExpression* formula = Operand();
  if (!formula || formula->IsConstant()) return false;
  for (std::size_t i = 0; i < FArguments.size(); ++i) {
    const TBaseExpression* argument = FArguments[i].get();
    if (argument && argument->DependsOn(vName) && formula->DependsOn(FVariables[i])) return true;
  }
  const TBaseExpression* e = ReadExplicit();
  return e && e->DependsOn(vName);
}

int TImplicitFunctionExpression::ReplaceInChildren(const String& vName,
                                                   const TBaseExpression& expr) {
  int count = 0;
  if (std::find(FVariables.begin(), FVariables.end(), vName) == FVariables.end()) {
    // A formal variable that expr names takes a fresh name in the formula first, so that no
    // argument is put in for that name of expr: with f(y)=y+x, f(2) with y put in for x is 2+y.
    if (Operand() && Captures(vName, expr, FVariables)) {
      ExpressionDetail::TTakenNames taken;
      taken.Child(this);
      taken.Child(&expr);
      taken.Name(vName);
      for (const String& v : FVariables) taken.Name(v);
      for (String& v : FVariables) {
        if (!expr.DependsOn(v)) continue;
        String fresh = taken.Fresh(v);
        count += ReplaceInOperand(v, TVariableExpression(fresh)) + 1;
        v = std::move(fresh);
      }
    }
    // A renamed formal variable leaves the function what it was; a name put into the formula
    // makes it another one.
    const int inFormula = ReplaceInOperand(vName, expr);
    if (inFormula > 0) FFormulaRead = 0;
    count += inFormula;
  }
  count += ReplaceInList(FArguments, vName, expr);
  if (count > 0) ClearExplicit();
  return count;
}

TExpressionPtr TImplicitFunctionExpression::BuildSame(TExpressionPtr opnd) const {
  TExpressionList arguments;
  arguments.reserve(FArguments.size());
  for (const TExpressionPtr& argument : FArguments) {
    arguments.push_back(argument ? argument->Copy(false) : nullptr);
  }
  auto call = std::make_unique<TImplicitFunctionExpression>(
      Context(), String(SNotDefined), FName, FVariables, std::move(opnd), std::move(arguments));
  call->FFormulaRead = 0;  // another formula
  return call;
}

TExpressionPtr TImplicitFunctionExpression::Derivative(const String& vName) const {
  const TDepthGuard guard;
  const TBaseExpression* e = ReadExplicit();
  return e ? e->Derivative(vName) : nullptr;
}

TExpressionPtr TImplicitFunctionExpression::OwnIntegral(const String& vName) const {
  const TBaseExpression* e = ReadExplicit();
  return e ? e->Integrate(vName) : nullptr;
}

String TImplicitFunctionExpression::Reconstruct() const {
  const TDepthGuard guard;
  return TBuilder::BuildFunction(FName, {}, GetReconstructed(FArguments));
}

String TImplicitFunctionExpression::Print(int level) const {
  const TDepthGuard guard;
  const String p = ExpressionDetail::Indent(level);
  String variables;
  for (std::size_t i = 0; i < FVariables.size(); ++i) {
    if (i > 0) variables += u", ";
    variables += FVariables[i];
  }
  String text = p + u"Implicit function expression: " + FName + u"\r" + p + u"Variables: " +
                variables + u"\r" + p + u"Operand:";
  if (Operand()) text += u"\r" + Operand()->Print(level + 1);
  text += u"\r" + p + u"Arguments:" + u"\r";
  for (std::size_t j = 0; j < FArguments.size(); ++j) {
    text += p + u"A#" + Rtl::IntToStr(static_cast<std::int64_t>(j)) + u"\r" +
            ExpressionDetail::PrintOf(FArguments[j].get(), level + 1) + u"\r";
  }
  return text + u"\r" + PrintExplicit(level, String()) + u"\r";
}

void TImplicitFunctionExpression::VisitParts(TExpressionVisitor& visitor) const {
  for (const TExpressionPtr& argument : FArguments) visitor.Child(argument.get());
}

TExpressionList TImplicitFunctionExpression::Release() {
  TExpressionList parts = TImplicitOperatorExpression::Release();
  for (TExpressionPtr& argument : ReleaseList(FArguments)) {
    if (argument) parts.push_back(std::move(argument));
  }
  return parts;
}

String TImplicitFunctionExpression::ToString() const {
  return u"Implicit function expression: " + Reconstruct();
}

}  // namespace Zuvevoru
