// Zuvevoru.Syntactic.Expressions, sum aspect: the sum chain's factories, sign operations,
// negation, derivative, integral and simplification steps, and the linear form with Extract.
#include "parsing/syntactic_expressions_sum.hpp"

#include <utility>

#include "core/utilities.hpp"
#include "parsing/syntactic_expressions.hpp"

namespace Zuvevoru {

// Registers the class descriptors; TLinearExpression is declared as a kind of TSumExpression, so a
// linear form is also a sum chain.
ZORVAN_DEFINE_CLASS(TSumExpression, TBinaryOperationsExpression)
ZORVAN_DEFINE_CLASS(TLinearExpression, TSumExpression)

namespace {

using TType = TOperatorType;

// Reads a sign as a binary operator, so that a "-" sign here means subtraction and not negation.
TType BinaryTypeOf(const String& sign) {
  return TUtilities::GetOperatorType(sign, TOperatorArity::oaBinary);
}

String SignOf(TType t) { return TUtilities::GetOperatorSign(t); }

bool IsUnaryMinus(const TBaseExpression* e) {
  return TUnaryOperatorExpression::IsUnary(e, TType::otMinus);
}

// The operand of a unary minus node, handed over; the emptied node is freed.
TExpressionPtr OperandOfMinus(TExpressionPtr minus) {
  TExpressionList released = static_cast<TUnaryOperatorExpression&>(*minus).Release();
  // A minus node that held no operand gives zero in its place, so the caller always gets an
  // expression back.
  return released.empty() ? MakeZero() : std::move(released.front());
}

}  // namespace

// --- TSumExpression: overrides -----------------------------------------------------------------

TExpressionPtr TSumExpression::OwnIntegral(const String& vName) const {
  // No depth guard of its own: Integrate holds the one of this level.
  std::optional<TExpressionList> integrals = Integrals(Operands(), vName);
  // Without integrals for the operands the sum has none; otherwise ∫(a ± b) is ∫a ± ∫b, so the
  // signs are copied unchanged.
  if (!integrals) return nullptr;
  return std::make_unique<TSumExpression>(String(SNotDefined), TStrings(Operators()),
                                          std::move(*integrals));
}

// A degenerated chain defers to its single operand, or to the base class when it has none; a sum
// that does not depend on vName differentiates to zero; otherwise each term is differentiated
// under the same signs.
TExpressionPtr TSumExpression::Derivative(const String& vName) const {
  const TDepthGuard guard;
  if (IsDegenerated()) {
    if (!Degenerated()) return TBaseExpression::Derivative(vName);
    return Degenerated()->Derivative(vName);
  }
  if (!DependsOn(vName)) return MakeZero();
  return std::make_unique<TSumExpression>(String(SNotDefined), TStrings(Operators()),
                                          Derivatives(Operands(), vName));
}

// The precedence of the whole chain is the precedence of binary +.
int TSumExpression::GetOwnPrecedence() const {
  return TUtilities::GetOperatorPrecedence(TType::otAdd);
}

TBinaryOperationType TSumExpression::ReadBinaryType() const {
  return TBinaryOperationType::botSum;
}

void TSumExpression::Flatten() {}

void TSumExpression::RemoveNeutral() {}

void TSumExpression::FoldConstants() {}

// --- TSumExpression: further operations ----------------------------------------------------------

void TSumExpression::Negate() {
  // The first operand has no sign of its own, so it is wrapped in a negation; every later sign is
  // then flipped. For example, a - b + c becomes -a + b - c.
  TExpressionList& operands = MutableOperands();
  if (operands.empty()) return;
  operands.front() = TUnaryOperatorExpression::Negate(std::move(operands.front()));
  // A degenerated chain has only the one operand, so after its negation there are no signs to
  // flip.
  if (IsDegenerated()) return;
  for (String& sign : MutableOperators()) InvertSign(sign);
}

// Consumes both arguments. A zero operand is dropped, and (-a) + (-b) becomes -(a + b) through a
// recursive MakeSum. a + (-b) becomes MakeDifference(a, b), that is a - b. (-a) + b is kept as the
// two-operand chain -a + b.
TExpressionPtr TSumExpression::MakeSum(TExpressionPtr x1, TExpressionPtr x2) {
  if (TLiteralExpression::IsZero(x1.get())) return x2;
  if (TLiteralExpression::IsZero(x2.get())) return x1;
  const bool minus1 = IsUnaryMinus(x1.get());
  const bool minus2 = IsUnaryMinus(x2.get());
  if (minus1 && minus2) {
    TExpressionPtr a = OperandOfMinus(std::move(x1));
    TExpressionPtr b = OperandOfMinus(std::move(x2));
    return TUnaryOperatorExpression::Negate(MakeSum(std::move(a), std::move(b)));
  }
  if (!minus2) return MakeOperation(std::move(x1), std::move(x2), SignOf(TType::otAdd));
  return MakeDifference(std::move(x1), OperandOfMinus(std::move(x2)));
}

// Consumes both arguments. 0 - b becomes -b, and a - (-b) becomes a + b through MakeSum.
TExpressionPtr TSumExpression::MakeDifference(TExpressionPtr x1, TExpressionPtr x2) {
  if (TLiteralExpression::IsZero(x2.get())) return x1;
  if (TLiteralExpression::IsZero(x1.get())) return TUnaryOperatorExpression::Negate(std::move(x2));
  if (IsUnaryMinus(x2.get())) return MakeSum(std::move(x1), OperandOfMinus(std::move(x2)));
  return MakeOperation(std::move(x1), std::move(x2), SignOf(TType::otSubtract));
}

// Always a fresh two-operand chain, with no simplification of its own.
TExpressionPtr TSumExpression::MakeOperation(TExpressionPtr x1, TExpressionPtr x2,
                                             const String& sign) {
  TExpressionList operands;
  operands.push_back(std::move(x1));
  operands.push_back(std::move(x2));
  return std::make_unique<TSumExpression>(String(SNotDefined), TStrings{sign},
                                          std::move(operands));
}

// Any sign other than + or - throws, so InvertSign throws on such a sign as well.
bool TSumExpression::IsSubtraction(const String& sign) {
  const TType t = BinaryTypeOf(sign);
  if (t == TType::otAdd) return false;
  if (t == TType::otSubtract) return true;
  throw EUnsupportedExpressionType(TValue::From(t));
}

void TSumExpression::InvertSign(String& sign) {
  sign = SignOf(IsSubtraction(sign) ? TType::otAdd : TType::otSubtract);
}

// --- TLinearExpression ---------------------------------------------------------------------------

namespace {

// The checks of the linear constructor, before it takes anything over.
void CheckLinear(const TVariableExpression* x, const TBaseExpression* a,
                 const TBaseExpression* b) {
  // Every check runs before Parts moves anything, so when one throws, the caller's x, a and b are
  // left untouched. A null b is allowed and means a form with no constant term.
  if (!x) throw ENULLArgument(u"Linear expression", u"Variable");
  if (!a) throw ENULLArgument(u"Linear expression", u"Linear coefficient");
  if (TLiteralExpression::IsZero(a)) {
    throw EWrongArgument(u"Linear coefficient must not be 0", TValue::FromString(u"Nonzero"),
                         TValue::FromString(a->Reconstruct()));
  }
  if (TLiteralExpression::IsNaN(a)) {
    // a*x would be NaN without x in it.
    throw EWrongArgument(u"Linear coefficient must be a number", TValue::FromString(u"Number"),
                         TValue::FromString(a->Reconstruct()));
  }
  const auto dependent = [&](const TBaseExpression* e) {
    if (!e || !e->DependsOn(x->Name())) return;
    throw EWrongArgument(u"Linear expression coefficient must not depend on the variable",
                         TValue::FromString(u"Const"), TValue::FromString(e->Reconstruct()));
  };
  dependent(a);
  dependent(b);
}

// Anything that either class's IsNegation accepts is treated here as a coefficient of minus one.
bool IsMinusOne(const TBaseExpression* e) {
  return TLiteralExpression::IsNegation(e) || TUnaryOperatorExpression::IsNegation(e);
}

// The private literal that stands for the coefficient when a*x does not keep a as a node.
TExpressionPtr CoefficientData(const TBaseExpression* a) {
  // For 1, -1 and ∞ a private literal is kept, and FA points at it. For any other coefficient the
  // result is null, and FA points at the coefficient node inside the product.
  if (TLiteralExpression::IsUnit(a)) return MakeUnit();
  if (IsMinusOne(a)) return MakeNegativeUnit();
  if (TLiteralExpression::IsInfinity(a)) return MakeInfinity();
  return nullptr;
}

}  // namespace

// Carries the operands between Parts and the delegating constructor, together with raw pointers to
// nodes among them. The pointers stay valid because moving a unique_ptr does not move the node it
// owns.
struct TLinearExpression::TLinearParts {
  TStrings Signs;
  TExpressionList Operands;
  TExpressionPtr AData;
  const TVariableExpression* X = nullptr;
  const TBaseExpression* A = nullptr;
  const TBaseExpression* B = nullptr;
};

// The operands [a*x] or [a*x, b] and where X, A and B sit in them; consumes x, a and b only
// once the checks have passed.
TLinearExpression::TLinearParts TLinearExpression::Parts(std::unique_ptr<TVariableExpression>&& x,
                                                        TExpressionPtr&& a, TExpressionPtr&& b) {
  CheckLinear(x.get(), a.get(), b.get());
  TLinearParts parts;
  parts.AData = CoefficientData(a.get());
  parts.X = x.get();
  // A and X are taken before the moves below; the moves change the owners but not the nodes
  // themselves.
  parts.A = parts.AData ? parts.AData.get() : a.get();
  TExpressionPtr variable = std::move(x);
  TExpressionPtr coefficient = std::move(a);
  // MakeProduct (a, x) for the coefficients that are kept as nodes: the product a*x itself,
  // built here so that A and X stay the nodes inside it.
  if (TLiteralExpression::IsUnit(coefficient.get())) {
    // 1·x is stored as x alone, and -1·x as -x. Every other coefficient, ∞ included, becomes the
    // product node a*x. For ∞ that product node is kept, but FA still points at the private
    // literal.
    parts.Operands.push_back(std::move(variable));
  } else if (IsMinusOne(coefficient.get())) {
    parts.Operands.push_back(TUnaryOperatorExpression::Negate(std::move(variable)));
  } else {
    parts.Operands.push_back(TProductExpression::MakeOperation(
        std::move(coefficient), std::move(variable), SignOf(TType::otMultiply)));
  }
  // The constant term is optional; only when it is present do the sign + and a second operand
  // appear, giving [a*x, b].
  if (b) {
    parts.B = b.get();
    parts.Signs.push_back(SignOf(TType::otAdd));
    parts.Operands.push_back(std::move(b));
  }
  return parts;
}

// Parts runs before the base class is built, so a failed check throws before any sum exists.
TLinearExpression::TLinearExpression(String aValue, std::unique_ptr<TVariableExpression>&& x,
                                     TExpressionPtr&& a, TExpressionPtr&& b)
    : TLinearExpression(std::move(aValue), Parts(std::move(x), std::move(a), std::move(b))) {}

TLinearExpression::TLinearExpression(String aValue, TLinearParts&& parts)
    : TSumExpression(std::move(aValue), std::move(parts.Signs), std::move(parts.Operands)),
      FAData(std::move(parts.AData)),
      FX(parts.X),
      FA(parts.A),
      FB(parts.B) {}

TLinearExpression::~TLinearExpression() = default;

// Simplify, Release and ReplaceInChildren may replace or free the nodes that FX, FA and FB point
// into. So the pointers are dropped first, and FA falls back to the private literal, which this
// object still owns; when there is none, FA is null.
void TLinearExpression::Forget() {
  FX = nullptr;
  FA = FAData.get();
  FB = nullptr;
}

void TLinearExpression::Simplify() {
  Forget();
  TSumExpression::Simplify();
}

TExpressionList TLinearExpression::Release() {
  Forget();
  return TSumExpression::Release();
}

int TLinearExpression::ReplaceInChildren(const String& vName, const TBaseExpression& expr) {
  Forget();
  return TSumExpression::ReplaceInChildren(vName, expr);
}

// Null, or an expression that does not depend on vName, gives no linear form. A bare variable
// vName gives 1·vName with no constant term. Every other expression also gives nullptr.
std::unique_ptr<TLinearExpression> TLinearExpression::Extract(const TBaseExpression* expr,
                                                              const String& vName) {
  const TDepthGuard guard;
  if (!expr || !expr->DependsOn(vName)) return nullptr;
  if (TVariableExpression::IsVariable(expr, vName)) {
    return std::make_unique<TLinearExpression>(vName,
                                               std::make_unique<TVariableExpression>(vName),
                                               MakeUnit(), nullptr);
  }
  return nullptr;
}

}  // namespace Zuvevoru
