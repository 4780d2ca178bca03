// Zuvevoru.Syntactic.Expressions, implicit aspect: the base of the nodes that bind a variable
// between two limits, and the integral node.
#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <utility>

#include "algebra/syntactic_expressions.hpp"
#include "core/syntactic_builder.hpp"
#include "core/utilities.hpp"

namespace Zuvevoru {

namespace {

using Rtl::TValue;

// ctxt, the context of a new limit node, once no limit depends on the variable: the check runs
// before the base takes the operand, so a refused caller keeps every part.
TExpressionContext* CheckedLimits(TExpressionContext* ctxt, const TExpressionPtr& L1,
                                  const TExpressionPtr& L2, const String& ivar) {
  // Both limits are checked here, before the base constructor takes the operand, so a throw leaves
  // the caller's pointers untouched. A null limit, as in an indefinite integral, passes unchecked.
  if (L1 && L1->DependsOn(ivar)) {
    throw EWrongArgument(u"Implicit Limit MUST NOT depend on the variable",
                         TValue::FromString(u"const"), TValue::FromString(L1->Reconstruct()));
  }
  if (L2 && L2->DependsOn(ivar)) {
    throw EWrongArgument(u"Implicit limit MUST NOT depend on the variable",
                         TValue::FromString(u"const"), TValue::FromString(L2->Reconstruct()));
  }
  return ctxt;
}

// A null operand counts as not zero, because an integral with no operand stands for the integrand
// 1 (see ExplicitIntegrand and Print).
bool IsZeroOperand(const TBaseExpression* operand) {
  return operand && TLiteralExpression::IsZero(operand->This());
}

}  // namespace

// --- the degree of an integrand ----------------------------------------------------------------

int ExpressionDetail::PolynomialDegree(const TBaseExpression* e, const String& vName) {
  // -1 means the expression is not a polynomial in vName. The cap on the degree keeps sums and
  // products of degrees from overflowing int.
  constexpr int unknown = -1;
  constexpr int highest = 100000;
  const TDepthGuard guard;
  e = Innermost(e);
  if (!e) return unknown;
  // Any subtree free of vName has degree 0, even one that is not a polynomial, such as sin(y) when
  // vName is x.
  if (!e->DependsOn(vName)) return 0;
  if (TVariableExpression::IsVariable(e, vName)) return 1;
  if (const auto* unary = dynamic_cast<const TUnaryOperatorExpression*>(e)) {
    // Only unary minus keeps the degree; bars, roots and the other unary signs give unknown.
    if (unary->OperatorType() != TOperatorType::otMinus) return unknown;
    return PolynomialDegree(unary->Operand(), vName);
  }
  const auto* chain = dynamic_cast<const TBinaryOperationsExpression*>(e);
  if (!chain || chain->Operands().empty()) return unknown;
  const auto& operands = chain->Operands();
  // A sum takes the highest degree of its terms, with no cancellation: x - x gives 1.
  switch (chain->BinaryType()) {
    case TBinaryOperationType::botSum: {
      int degree = 0;
      for (const TExpressionPtr& term : operands) {
        const int d = PolynomialDegree(term.get(), vName);
        if (d < 0) return unknown;
        degree = std::max(degree, d);
      }
      return degree;
    }
    case TBinaryOperationType::botProduct: {
      int degree = 0;
      for (std::size_t i = 0; i < operands.size(); ++i) {
        // Operator i-1 sits between operands i-1 and i. Dividing by a constant keeps the degree,
        // so x^2/2 gives 2, but x/x gives unknown.
        const bool divide = i > 0 && chain->Operators()[i - 1] ==
                                         TUtilities::GetOperatorSign(TOperatorType::otDivide);
        if (divide) {
          if (operands[i]->DependsOn(vName)) return unknown;
          continue;
        }
        const int d = PolynomialDegree(operands[i].get(), vName);
        if (d < 0 || degree + d > highest) return unknown;
        degree += d;
      }
      return degree;
    }
    case TBinaryOperationType::botPower: {
      // The power must be a single operation whose exponent is free of vName.
      if (chain->OperationCount() != 1 || operands[1]->DependsOn(vName)) return unknown;
      const std::optional<TFloat> n = ConstantValue(operands[1].get());
      const int d = PolynomialDegree(operands[0].get(), vName);
      // The exponent must be a whole number of at least 0; !(n >= 0) also rejects NaN. The product
      // is checked against the cap before the cast. For example, (x+1)^3 gives 3*1 = 3, and x^0.5
      // gives unknown.
      if (!n || d < 0 || !(*n >= 0) || *n != std::trunc(*n) || *n * d > highest) return unknown;
      return static_cast<int>(*n) * d;
    }
    default:
      return unknown;
  }
}

// --- TImplicitLimitExpression -------------------------------------------------------------------

ZORVAN_DEFINE_CLASS(TImplicitLimitExpression, TImplicitOperatorExpression)

TImplicitLimitExpression::TImplicitLimitExpression(TExpressionContext* ctxt, String aValue,
                                                   TExpressionPtr&& anOperand, TExpressionPtr&& L1,
                                                   TExpressionPtr&& L2, String ivar)
    : TImplicitOperatorExpression(CheckedLimits(ctxt, L1, L2, ivar), std::move(aValue),
                                  std::move(anOperand)),
      FVariable(std::move(ivar)),
      FLimit1(std::move(L1)),
      FLimit2(std::move(L2)) {}

TImplicitLimitExpression::~TImplicitLimitExpression() {
  ExpressionDetail::DestroyTree(std::move(FLimit1));
  ExpressionDetail::DestroyTree(std::move(FLimit2));
}

// This is false for an indefinite integral and for any limit that is not a real literal.
bool TImplicitLimitExpression::GetRealLimits(TFloat& x1, TFloat& x2) const {
  return HasLimits() && TLiteralExpression::IsRealValue(FLimit1.get(), x1) &&
         TLiteralExpression::IsRealValue(FLimit2.get(), x2);
}

// The code assumes that HasLimits means both limits exist, since it dereferences both.
void TImplicitLimitExpression::SimplifyLimits() {
  if (!HasLimits()) return;
  FLimit1->Simplify();
  FLimit2->Simplify();
}

int TImplicitLimitExpression::ReplaceInLimits(const String& vName, const TBaseExpression& expr) {
  if (!HasLimits()) return 0;
  // The result is the number of replacements in both limits together.
  const int count = ReplaceInTree(FLimit1, vName, expr);
  return count + ReplaceInTree(FLimit2, vName, expr);
}

// The recursion stops with no context once the depth guard is full. Otherwise the operand side is
// tried first, then the first limit, then the second.
TExpressionContext* TImplicitLimitExpression::FindContext() const {
  if (TDepthGuard::Full()) return nullptr;
  const TDepthGuard guard;
  if (TExpressionContext* ctx = TImplicitOperatorExpression::FindContext()) return ctx;
  if (FLimit1) {
    if (TExpressionContext* ctx = FLimit1->Context()) return ctx;
  }
  return FLimit2 ? FLimit2->Context() : nullptr;
}

void TImplicitLimitExpression::PropagateContext(TExpressionContext* ctx) {
  const TDepthGuard guard;
  TImplicitOperatorExpression::PropagateContext(ctx);
  // The limits get the context too, so that they evaluate in the same context as the operand.
  if (FLimit1) FLimit1->WriteContext(ctx);
  if (FLimit2) FLimit2->WriteContext(ctx);
}

// After this, the node keeps only its operand: it has no variable and no limits, and the other
// methods then treat it as that operand.
void TImplicitLimitExpression::Degenerate() {
  FVariable.clear();
  ExpressionDetail::DestroyTree(std::move(FLimit1));
  ExpressionDetail::DestroyTree(std::move(FLimit2));
}

void TImplicitLimitExpression::Simplify() {
  const TDepthGuard guard;
  const ExpressionDetail::TExpansionScope scope;
  // The limits are simplified before the operand, and both run under one expansion scope.
  SimplifyLimits();
  TImplicitOperatorExpression::Simplify();
}

int TImplicitLimitExpression::ReplaceInChildren(const String& vName, const TBaseExpression& expr) {
  const auto putIn = [&] {
    return PutIntoExplicit(vName, expr,
                           u"Implicit Variable can be replaced by another variable only");
  };
  int count = 0;
  // This case applies when the name put in would be captured by the node's own variable.
  if (!FVariable.empty() && vName != FVariable &&
      Captures(vName, expr, std::span<const String>(&FVariable, 1))) {
    // An indefinite integral is a function of its variable: expr goes into the explicit form,
    // where the variable is free.
    if (!BindsVariable()) return putIn();
    // A bound variable that expr names takes a fresh name first: ∑(x*i){i=1:2} with i put in
    // for x is ∑(i*i_){i_=1:2}, not ∑(i*i){i=1:2}.
    ExpressionDetail::TTakenNames taken;
    // The fresh name avoids every name in this node, in expr and vName itself, so the renaming
    // cannot clash with the substitution that follows.
    taken.Child(this);
    taken.Child(&expr);
    taken.Name(vName);
    String fresh = taken.Fresh(FVariable);
    // The +1 counts the rename of the bound variable itself.
    count += ReplaceInOperand(FVariable, TVariableExpression(fresh)) + 1;
    FVariable = std::move(fresh);
  }
  // This case is a replacement of the node's own variable.
  if (!FVariable.empty() && vName == FVariable) {
    if (BindsVariable()) {
      // The operand's occurrences are the node's own; only the limits stand outside it.
      count = ReplaceInLimits(vName, expr);
      if (count > 0) ClearExplicit();
      return count;
    }
    const auto* variable = dynamic_cast<const TVariableExpression*>(&expr);
    // A name the operand already has would merge two variables into one: put in like a value.
    const bool renames = variable && (variable->Name() == vName || !Operand() ||
                                      !Operand()->DependsOn(variable->Name()));
    if (!renames) return putIn();
    if (variable->Name() != FVariable) {
      FVariable = variable->Name();
      ++count;
    }
  }
  count += ReplaceInOperand(vName, expr);
  count += ReplaceInLimits(vName, expr);
  // The cached explicit form is dropped after any change, so that it is built again.
  if (count > 0) ClearExplicit();
  return count;
}

// The limits are copied and the variable kept. The call goes through the virtual Create, so a
// subclass builds a node of its own type.
TExpressionPtr TImplicitLimitExpression::BuildSame(TExpressionPtr opnd) const {
  TExpressionPtr l1 = FLimit1 ? FLimit1->Copy(false) : nullptr;
  TExpressionPtr l2 = FLimit2 ? FLimit2->Copy(false) : nullptr;
  return Create(Context(), String(SNotDefined), std::move(opnd), std::move(l1), std::move(l2),
                FVariable);
}

void TImplicitLimitExpression::VisitParts(TExpressionVisitor& visitor) const {
  visitor.Child(Operand());
  // A degenerate node shows its visitor the operand only: no variable and no limits.
  if (IsDegenerated()) return;
  visitor.Name(FVariable);
  if (!HasLimits()) return;
  visitor.Child(FLimit1.get());
  visitor.Child(FLimit2.get());
}

TExpressionList TImplicitLimitExpression::Release() {
  // The base's parts come first, then limit 1, then limit 2.
  TExpressionList parts = TImplicitOperatorExpression::Release();
  if (FLimit1) parts.push_back(std::move(FLimit1));
  if (FLimit2) parts.push_back(std::move(FLimit2));
  return parts;
}

String TImplicitLimitExpression::Limit1Text() const {
  // An indefinite integral has empty limit texts.
  return HasLimits() ? FLimit1->Reconstruct() : String();
}

String TImplicitLimitExpression::Limit2Text() const {
  return HasLimits() ? FLimit2->Reconstruct() : String();
}

String TImplicitLimitExpression::PrintBinding(int level) const {
  const String p = ExpressionDetail::Indent(level);
  // Lines are separated by \r and indented by level, as in Print.
  String text = u"\r" + p + u"Variable: " + FVariable;
  if (FLimit1) text += u"\r" + p + u"Limit 1:" + FLimit1->Print(level + 1);
  if (FLimit2) text += u"\r" + p + u"Limit 2:" + FLimit2->Print(level + 1);
  return text + u"\r" + PrintExplicit(level, p) + u"\r";
}

// --- TIntegralExpression ------------------------------------------------------------------------

ZORVAN_DEFINE_CLASS(TIntegralExpression, TImplicitLimitExpression)

int TIntegralExpression::GetOwnPrecedence() const {
  // An integral binds as tightly as a multiplication when enclosing is decided.
  return TUtilities::GetOperatorPrecedence(TOperatorType::otMultiply);
}

bool TIntegralExpression::IsConstant() const {
  const TDepthGuard guard;
  // A degenerate node is constant when its operand is, or when it has no operand, which then
  // stands for 0.
  if (IsDegenerated()) return !Operand() || Operand()->IsConstant();
  if (IsZeroOperand(Operand())) return true;
  if (!HasLimits()) return false;
  // With limits, only the integrand 1 (a null operand) between constant limits is reported
  // constant.
  return !Operand() && Limit1()->IsConstant() && Limit2()->IsConstant();
}

bool TIntegralExpression::DependsOn(const String& vName) const {
  const TDepthGuard guard;
  if (IsDegenerated()) return Operand() && Operand()->DependsOn(vName);
  if (IsZeroOperand(Operand())) return false;
  // An indefinite integral depends on its variable, and a definite one does not. For example, ∫x
  // dx{x=0:y} depends on y but not on x.
  const bool bound = vName == Variable();
  const bool r = bound || (Operand() && Operand()->DependsOn(vName));
  if (!HasLimits()) return r;
  if (bound) return false;
  return r || Limit1()->DependsOn(vName) || Limit2()->DependsOn(vName);
}

namespace {

/// The integrand as it is integrated, with the context's integrators.
TExpressionPtr ExplicitIntegrand(const TIntegralExpression& e) {
  // With no operand, the integrand is 1.
  TExpressionPtr f = e.Operand() ? TBaseExpression::ExplicitExpression(e.Operand(), true) : nullptr;
  if (!f) f = MakeUnit();
  // The integrators and the table integrals are the context's.
  if (!f->Context()) {
    if (TExpressionContext* ctx = e.Context()) f->WriteContext(ctx);
  }
  return f;
}

/// F(b) - F(a) of e's antiderivative F.
TExpressionPtr LimitsDifference(const TIntegralExpression& e, TExpressionPtr antiderivative) {
  // The copy is evaluated at Limit2, the upper limit b, and the original at Limit1, the lower
  // limit a. With F = x²/2 and limits 1 and 3, this gives 4.5 - 0.5 = 4.
  TExpressionPtr atUpper = antiderivative->Copy(false);
  TStructuredExpression::ReplaceInTree(antiderivative, e.Variable(), *e.Limit1());
  TStructuredExpression::ReplaceInTree(atUpper, e.Variable(), *e.Limit2());
  return TSumExpression::MakeDifference(std::move(atUpper), std::move(antiderivative));
}

}  // namespace

TExpressionPtr TIntegralExpression::UncheckedDifference() const {
  const TDepthGuard guard;
  // Unlike BuildExplicit, this skips the pole check. It dereferences both limits, so it needs a
  // definite integral.
  return LimitsDifference(*this, ExplicitIntegrand(*this)->Integral(Variable()));
}

void TIntegralExpression::BuildExplicit() const {
  const TDepthGuard guard;
  // The explicit form is cleared first, so a throw below leaves no explicit form behind.
  ClearExplicit();
  if (IsDegenerated()) {
    // A degenerate node's explicit form is its operand's, or 0 when it has no operand.
    SetExplicit(Operand() ? ExplicitExpression(Operand(), false) : MakeZero());
    return;
  }
  TExpressionPtr f = ExplicitIntegrand(*this);
  TExpressionPtr antiderivative = f->Integral(Variable());
  if (!HasLimits()) {
    SetExplicit(std::move(antiderivative));
    return;
  }
  // F(b) - F(a) only where the integrand has a value between the limits.
  const std::optional<TFloat> a = ExpressionDetail::ConstantValue(Limit1());
  const std::optional<TFloat> b = ExpressionDetail::ConstantValue(Limit2());
  // Poles are sought only when both limits are numbers. For 1/x over [-1, 1], the divisor x
  // reaches 0 at 0, and CheckPoles throws.
  if (a && b) {
    ExpressionDetail::CheckPoles(*f, Variable(), *a, *b,
                                 Operand() ? Operand()->Reconstruct() : String(u"1"));
  }
  SetExplicit(LimitsDifference(*this, std::move(antiderivative)));
}

TExpressionPtr TIntegralExpression::Derivative(const String& vName) const {
  const TDepthGuard guard;
  if (!DependsOn(vName)) {
    // A definite integral is a constant only where it has a value: one across a pole has
    // none, and neither has its derivative.
    if (!IsDegenerated() && HasLimits() && !IsZeroOperand(Operand()) && !ReadExplicit()) {
      throw ENULLArgument(u"Integral Expression: Derivative", u"Explicit");
    }
    return MakeZero();
  }
  if (IsDegenerated()) return Operand() ? Operand()->Derivative(vName) : MakeZero();
  // Any derivative other than d/dx of an indefinite ∫…dx goes through the explicit form.
  if (vName != Variable() || HasLimits()) {
    const TBaseExpression* e = ReadExplicit();
    if (!e) throw ENULLArgument(u"Integral Expression: Derivative", u"Explicit");
    return e->Derivative(vName);
  }
  // The derivative of ∫f dx by x is f, or 1 when there is no operand.
  return Operand() ? Operand()->Copy(false) : MakeUnit();
}

TExpressionPtr TIntegralExpression::OwnIntegral(const String& vName) const {
  // The result is null when there is no explicit form to integrate.
  if (IsDegenerated()) return Operand() ? Operand()->Integrate(vName) : nullptr;
  const TBaseExpression* e = ReadExplicit();
  return e ? e->Integrate(vName) : nullptr;
}

void TIntegralExpression::ReduceConstant() {
  // Only a zero integrand reduces: the node becomes degenerate around an explicit 0.
  if (IsDegenerated() || !IsZeroOperand(Operand())) return;
  MutableOperand() = MakeZero();
  Degenerate();
}

String TIntegralExpression::Reconstruct() const {
  const TDepthGuard guard;
  const String operand = Operand() ? Operand()->Reconstruct() : String();
  // A degenerate node prints as its operand, or as 0 when it has none.
  if (IsDegenerated()) return Operand() ? operand : String(u"0");
  return TBuilder::BuildIntegral(
      operand, Variable(), Limit1Text(), Limit2Text(),
      ExpressionDetail::EnclosedUnderCalculus(Operand(), Precedence(), operand));
}

String TIntegralExpression::Print(int level) const {
  const TDepthGuard guard;
  const String p = ExpressionDetail::Indent(level);
  String text = p + u"Integral expression: " + u"\r" + p + u"Operand:";
  if (Operand()) {
    text += u"\r" + Operand()->Print(level + 1);
  } else {
    // A missing operand prints as 0 when degenerate and as 1 otherwise, matching IsConstant and
    // ExplicitIntegrand.
    text += IsDegenerated() ? u"0" : u"1";
  }
  return text + PrintBinding(level);
}

String TIntegralExpression::ToString() const { return u"Integral expression: " + Variable(); }

bool TIntegralExpression::MustEnclose(const TBaseExpression* opnd, int precedence) {
  // Integrals enclose their operand by the same rule as derivatives.
  return TDerivativeExpression::MustEnclose(opnd, precedence);
}

TExpressionPtr TIntegralExpression::Create(TExpressionContext* ctxt, String aValue,
                                           TExpressionPtr&& anOperand, TExpressionPtr&& L1,
                                           TExpressionPtr&& L2, String ivar) const {
  // BuildSame calls this, so copies stay integrals.
  return std::make_unique<TIntegralExpression>(ctxt, std::move(aValue), std::move(anOperand),
                                               std::move(L1), std::move(L2), std::move(ivar));
}

}  // namespace Zuvevoru
