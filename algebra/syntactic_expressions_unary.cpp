// Zuvevoru.Syntactic.Expressions, unary aspect: the unary operator node, its factories and
// recognisers, and the non-recursive destruction of subtrees.
#include "algebra/syntactic_expressions_unary.hpp"

#include <cmath>
#include <utility>

#include "algebra/syntactic_expressions.hpp"
#include "core/syntactic_builder.hpp"
#include "core/utilities.hpp"
#include "parsing/syntactic_parser.hpp"

namespace Zuvevoru {

namespace {

using TType = TOperatorType;

String SignOf(TType t) { return TUtilities::GetOperatorSign(t); }

// Builds a new unary node with an undefined value text, taking the sign and position from the
// operator table for t; the operand is consumed and not simplified.
TExpressionPtr NewUnary(TType t, TExpressionPtr operand) {
  return std::make_unique<TUnaryOperatorExpression>(
      String(SNotDefined), SignOf(t), TUtilities::GetOperatorPosition(t), std::move(operand));
}

// 0, 1, ∞ and NaN: the literals that √ and || leave as they are.
bool IsFixedPoint(const TBaseExpression* expr) {
  return TLiteralExpression::IsZero(expr) || TLiteralExpression::IsUnit(expr) ||
         TLiteralExpression::IsInfinity(expr) || TLiteralExpression::IsNaN(expr);
}

// The new literal that stands for expr under √, ! and || when expr is one of 0, 1, ∞ and NaN
// (zero gives zeroValue); nil for any other expr.
TExpressionPtr FixedPoint(const TBaseExpression* expr, TExpressionPtr (*zeroValue)()) {
  // Zero is tested first and its result is left to the caller: Factorial passes MakeUnit so 0
  // gives 1 (0! = 1), while Sqrt and Abs pass MakeZero so 0 stays 0; 1, ∞ and NaN map to
  // themselves under all three.
  if (TLiteralExpression::IsZero(expr)) return zeroValue();
  if (TLiteralExpression::IsUnit(expr)) return MakeUnit();
  if (TLiteralExpression::IsInfinity(expr)) return MakeInfinity();
  if (TLiteralExpression::IsNaN(expr)) return MakeNaN();
  return nullptr;
}

// text holds an outfix bar inside brackets, or anywhere when text itself is to be enclosed.
bool HasBarInBrackets(std::u16string_view text, bool enclosed) {
  // When the text is to be enclosed, the brackets added around it count as one level already, so a
  // bar at the text's own top level counts too: "|x|+1" gives true when enclosed and false when
  // not.
  int depth = enclosed ? 1 : 0;
  for (const Rtl::Char c : text) {
    if (c == u'(' || c == u'[' || c == u'{') {
      ++depth;
    } else if (c == u')' || c == u']' || c == u'}') {
      --depth;
    } else if (depth > 0 && OutfixSigns.find(c) != TCharList::npos) {
      return true;
    }
  }
  return false;
}

// Variables, indexings, function calls and arrays print as self-contained units, so MustEnclose
// never brackets them under a prefix or postfix sign.
bool IsLeafOfCall(const TBaseExpression* opnd) {
  return dynamic_cast<const TVariableExpression*>(opnd) ||
         dynamic_cast<const TIndexingExpression*>(opnd) ||
         dynamic_cast<const TFunctionExpression*>(opnd) ||
         dynamic_cast<const TArrayExpression*>(opnd);
}

}  // namespace

// --- non-recursive destruction -----------------------------------------------------------------

void ExpressionDetail::DestroyTree(TExpressionList&& nodes) {
  // Walks the trees with an explicit stack instead of recursion, so the depth of a tree does not
  // grow the call stack; each structured node hands its children to the stack through Release
  // before it is freed, so its own destructor finds nothing left to descend into.
  TExpressionList pending = std::move(nodes);
  while (!pending.empty()) {
    TExpressionPtr node = std::move(pending.back());
    pending.pop_back();
    if (auto* structured = dynamic_cast<TStructuredExpression*>(node.get())) {
      for (TExpressionPtr& child : structured->Release()) {
        // Null children, such as the empty slots of an already released node, are skipped.
        if (child) pending.push_back(std::move(child));
      }
    }
  }  // each node is freed once it holds no children
}

// Wraps one node in a list; a null node is pushed as well and passes through the loop, because
// dynamic_cast of a null pointer gives null.
void ExpressionDetail::DestroyTree(TExpressionPtr&& node) {
  TExpressionList nodes;
  nodes.push_back(std::move(node));
  DestroyTree(std::move(nodes));
}

// True only for c at bracket depth 0, all three bracket kinds counted together: "(a/b)/c" with '/'
// gives true at the second slash, "(a/b)" gives false.
bool ExpressionDetail::HasAtTopLevel(std::u16string_view text, Rtl::Char c) {
  int depth = 0;
  for (const Rtl::Char x : text) {
    if (x == u'(' || x == u'[' || x == u'{') {
      ++depth;
    } else if (x == u')' || x == u']' || x == u'}') {
      --depth;
    } else if (x == c && depth == 0) {
      return true;
    }
  }
  return false;
}

// --- TUnaryOperatorExpression ------------------------------------------------------------------

ZORVAN_DEFINE_CLASS(TUnaryOperatorExpression, TStructuredExpression)

TUnaryOperatorExpression::TUnaryOperatorExpression(String aValue, String aSign,
                                                   TOperatorPosition pos, TExpressionPtr anOperand)
    : TStructuredExpression(std::move(aValue)),
      FSign(std::move(aSign)),
      FPosition(pos),
      FOperand(std::move(anOperand)) {
  InitializeContext();
}

TUnaryOperatorExpression::~TUnaryOperatorExpression() {
  // Hands the operand to the iterative DestroyTree, so a long chain of nested operators is freed
  // without each destructor recursing into the next.
  ExpressionDetail::DestroyTree(std::move(FOperand));
}

TOperatorType TUnaryOperatorExpression::OperatorType() const {
  // The sign is resolved with unary arity, since the same sign text (such as "-") may also name a
  // binary operator.
  return TUtilities::GetOperatorType(FSign, TOperatorArity::oaUnary);
}

void TUnaryOperatorExpression::MergeDegeneratedOperand() {
  // Only an operand that has degenerated and still holds the node it stands for is unwrapped; that
  // node takes the operand slot and the emptied wrapper is freed by the assignment.
  auto* wrapper = dynamic_cast<TStructuredExpression*>(FOperand.get());
  if (!wrapper || !wrapper->IsDegenerated() || !wrapper->Degenerated()) return;
  TExpressionPtr child = wrapper->ReleaseDegenerated();
  FOperand = std::move(child);
}

bool TUnaryOperatorExpression::MustEnclose(const TBaseExpression* opnd) const {
  if (!opnd) return false;
  // Outfix bars decide by the operand's printed text, not by its type (see OutfixEncloses).
  if (FPosition == TOperatorPosition::opOutfix) return OutfixEncloses(opnd->Reconstruct());
  if (IsLeafOfCall(opnd)) return false;
  // A degenerated wrapper prints as the node it stands for, so the decision is delegated to that
  // node under a depth guard.
  if (const auto* structured = dynamic_cast<const TStructuredExpression*>(opnd);
      structured && structured->IsDegenerated()) {
    const TDepthGuard guard;
    return MustEnclose(structured->Degenerated());
  }
  if (const auto* unary = dynamic_cast<const TUnaryOperatorExpression*>(opnd)) {
    // A minus right after a prefix sign would read as a subtraction (√-x), so every prefix
    // operator encloses a negated operand, not only the minus itself: -(-a), √(-x).
    const bool prefix = FPosition == TOperatorPosition::opPrefix;
    // Besides the minus rule, a prefix operand under a postfix sign is enclosed: (-x)! and not
    // -x!, which would read as -(x!).
    if (prefix && unary->OperatorType() == TType::otMinus) return true;
    return unary->Position() == TOperatorPosition::opPrefix &&
           FPosition == TOperatorPosition::opPostfix;
  }
  if (const auto* literal = dynamic_cast<const TLiteralExpression*>(opnd)) {
    // A numeric literal needs brackets only when its text is negative (-(-3) but -3 alone stays
    // bare); a literal whose text is not a real number is always enclosed.
    if (TParser::IsReal(literal->Value())) return literal->Value().starts_with(u'-');
    return true;
  }
  // Every chain of binary operations is enclosed: -(a+b), (a*b)!.
  if (dynamic_cast<const TBinaryOperationsExpression*>(opnd)) return true;
  if (dynamic_cast<const TDerivativeExpression*>(opnd) ||
      dynamic_cast<const TIntegralExpression*>(opnd)) {
    // Derivatives and integrals are enclosed when this operator binds at least as tightly as they
    // do.
    return Precedence() >= opnd->Precedence();
  }
  // A sum or product over an index reads like a prefix operator: a postfix sign after it would
  // be read as part of its operand (∑i{i=1:3}! as ∑ over i{i=1:3}!).
  if (dynamic_cast<const TImplicitSequenceExpression*>(opnd)) {
    return FPosition == TOperatorPosition::opPostfix;
  }
  if (dynamic_cast<const TImplicitFunctionExpression*>(opnd)) return false;
  // Any other operand type raises EOperationNotApplicable naming the operand's primary value.
  throw EOperationNotApplicable(TValue::FromString(u"Unary Enclose"),
                                TValue::FromString(opnd->PrimaryValue()));
}

bool TUnaryOperatorExpression::OutfixEncloses(std::u16string_view operand) const {
  // Bars pair up by counting, so a bar of the same kind inside would pair with the wrong one
  // (||-a|| reads as || and -a||), and bars right inside bars read as one more pair; and bars
  // do not hide a "/" from the split of a derivative around them (∂|(x/y)|/∂x).
  const auto has = [&](Rtl::Char c) { return ExpressionDetail::HasAtTopLevel(operand, c); };
  const auto isBar = [](Rtl::Char c) { return OutfixSigns.find(c) != TCharList::npos; };
  // An operand whose text starts or ends with any outfix bar is enclosed, so ||x|| inside bars
  // does not read as an extra pair.
  if (!operand.empty() && (isBar(operand.front()) || isBar(operand.back()))) return true;
  // Otherwise the operand is enclosed when a '/' or either end character of this node's own sign
  // appears outside brackets in its text.
  return has(u'/') || (!FSign.empty() && (has(FSign.front()) || has(FSign.back())));
}

TExpressionContext* TUnaryOperatorExpression::FindContext() const {
  // The context is read from the operand; without one, or once the depth guard is full, there is
  // none.
  if (!FOperand || TDepthGuard::Full()) return nullptr;
  const TDepthGuard guard;
  return FOperand->Context();
}

void TUnaryOperatorExpression::PropagateContext(TExpressionContext* ctx) {
  if (!FOperand) return;
  const TDepthGuard guard;
  FOperand->WriteContext(ctx);
}

String TUnaryOperatorExpression::Reconstruct() const {
  const TDepthGuard guard;
  // A degenerated node prints only its operand, so it is invisible in the text.
  if (IsDegenerated()) return FOperand ? FOperand->Reconstruct() : String();
  const String operand = FOperand ? FOperand->Reconstruct() : String();
  // The outfix rule reads the operand's text, which is printed once only.
  const bool enclose = FPosition == TOperatorPosition::opOutfix && FOperand
                           ? OutfixEncloses(operand)
                           : MustEnclose(FOperand.get());
  // A bar inside brackets inside bars reads as the end of the outer pair (|(|x|+1)| does not
  // read back): such an absolute value is written as the call of abs, which has its value.
  if (FPosition == TOperatorPosition::opOutfix && OperatorType() == TType::otAbsolute &&
      HasBarInBrackets(operand, enclose)) {
    // The absolute value is printed as an abs call with the operand text as its argument, so
    // |(|x|+1)| becomes abs of (|x|+1).
    return TBuilder::BuildFunction(u"abs", {}, {operand});
  }
  return TBuilder::BuildUnaryOperation(FSign, operand, FPosition, enclose);
}

bool TUnaryOperatorExpression::IsConstant() const {
  // A node without an operand counts as constant.
  if (!FOperand) return true;
  const TDepthGuard guard;
  return FOperand->IsConstant();
}

bool TUnaryOperatorExpression::DependsOn(const String& vName) const {
  if (!FOperand) return false;
  const TDepthGuard guard;
  return FOperand->DependsOn(vName);
}

TExpressionPtr TUnaryOperatorExpression::Derivative(const String& vName) const {
  const TDepthGuard guard;
  if (IsDegenerated()) {
    // A degenerated node without an operand falls back to the base class derivative.
    if (!FOperand) return TBaseExpression::Derivative(vName);
    return FOperand->Derivative(vName);
  }
  // A node free of vName gives 0 before the type is read, so an operator without a derivative rule
  // raises only when it depends on vName.
  if (!DependsOn(vName)) return MakeZero();
  const TType type = OperatorType();
  switch (type) {
    case TType::otMinus:
      return Negate(FOperand->Derivative(vName));
    case TType::otSquareRoot:
      // The operand is copied because SqrtDerivative consumes its argument.
      return SqrtDerivative(FOperand->Copy(false), vName);
    case TType::otDerivative:
    case TType::otIntegral:
    case TType::otDelta:
    case TType::otSum:
      // ∂, ∫, Δ and ∑ commute with the derivative here: the derivative of the operand is wrapped
      // in a new node with the same sign and position.
      return std::make_unique<TUnaryOperatorExpression>(String(SNotDefined), FSign, FPosition,
                                                        FOperand->Derivative(vName));
    case TType::otAbsolute: {
      // |u|' = sgn(u)·u': both the sgn call and the derivative are built from the operand, which
      // stays with this node.
      TExpressionPtr sign = TFunctionExpression::CreateSimple(u"sgn", FOperand->Copy(false));
      return TProductExpression::MakeProduct(std::move(sign), FOperand->Derivative(vName));
    }
    default:
      throw EOperatorDerivative(type);
  }
}

TExpressionPtr TUnaryOperatorExpression::OwnIntegral(const String& vName) const {
  // No depth guard of its own: Integrate holds the one of this level.
  if (!FOperand) return nullptr;
  switch (OperatorType()) {
    case TType::otMinus:
    case TType::otDerivative:
    case TType::otIntegral:
    case TType::otDelta:
    case TType::otSum: {
      // A nil integral of the operand gives nil for the whole node.
      TExpressionPtr integral = FOperand->Integrate(vName);
      if (!integral) return nullptr;
      return std::make_unique<TUnaryOperatorExpression>(String(SNotDefined), FSign, FPosition,
                                                        std::move(integral));
    }
    case TType::otSquareRoot:
      return SquareRootIntegral(vName);
    case TType::otAbsolute:
      return AbsoluteIntegral(vName);
    case TType::otNot:
    case TType::otQuestion:
    case TType::otNumber:
    case TType::otTilde:
    case TType::otFactorial:
    case TType::otApostrophe:
    case TType::otAccent:
    case TType::otNorm:
      // These operators raise EExpressionTypeIntegral, while any type not listed returns nil,
      // leaving the integration to the caller.
      throw EExpressionTypeIntegral(FSign, Reconstruct());
    default:
      return nullptr;
  }
}

TExpressionPtr TUnaryOperatorExpression::SquareRootIntegral(const String& vName) const {
  using TP = TProductExpression;
  // (2/3)·u^(3/2), over a for u = a·x + b.
  const auto twoThirdsOf = [](TExpressionPtr u) {
    // Builds (2/3)·u^(3/2) from u, consuming u.
    TExpressionPtr power = TPowerExpression::MakePower(
        std::move(u), TP::MakeDivision(TLiteralExpression::Make(3), TLiteralExpression::Make(2)));
    return TP::MakeProduct(
        TP::MakeDivision(TLiteralExpression::Make(2), TLiteralExpression::Make(3)),
        std::move(power));
  };
  // √x integrates to (2/3)·x^(3/2) directly, without the linear extraction.
  if (TVariableExpression::IsVariable(FOperand.get(), vName)) {
    return twoThirdsOf(std::make_unique<TVariableExpression>(vName));
  }
  // For u = a·x + b the result is (2/3)·u^(3/2)/a: √(2x+1) gives (2/3)·(2x+1)^(3/2)/2.
  const std::unique_ptr<TLinearExpression> linear =
      TLinearExpression::Extract(FOperand.get(), vName);
  // Any other operand has no integral of this node's own.
  if (!linear) return nullptr;
  // A is copied out of the extracted form, which holds its own nodes and is freed at return.
  return TP::MakeDivision(twoThirdsOf(FOperand->Copy(false)), linear->A()->Copy(false));
}

TExpressionPtr TUnaryOperatorExpression::AbsoluteIntegral(const String& vName) const {
  // u·|u|/(2·a) for u = a·x + b: continuous through the root of u, where sgn (u) times the
  // integral of u would jump. Any other operand has no integral of the node's own.
  const std::unique_ptr<TLinearExpression> linear =
      TLinearExpression::Extract(FOperand.get(), vName);
  if (!linear) return nullptr;
  using TP = TProductExpression;
  // |2x-4| gives (2x-4)·|2x-4|/(2·2); its derivative is (a·|u| + u·sgn(u)·a)/(2a) = |u|.
  TExpressionPtr product = TP::MakeProduct(FOperand->Copy(false), Abs(FOperand->Copy(false)));
  return TP::MakeDivision(std::move(product),
                          TP::MakeProduct(TLiteralExpression::Make(2), linear->A()->Copy(false)));
}

TUnaryOperatorExpression* TUnaryOperatorExpression::OperandOfType(TOperatorType t) const {
  // Matches only a direct operand that is a non-degenerated unary node of type t.
  auto* inner = dynamic_cast<TUnaryOperatorExpression*>(FOperand.get());
  return inner && !inner->IsDegenerated() && inner->OperatorType() == t ? inner : nullptr;
}

void TUnaryOperatorExpression::LiftInnerOperand() {
  auto* inner = dynamic_cast<TUnaryOperatorExpression*>(FOperand.get());
  // Callers check OperandOfType first: the inner node is emptied and its operand takes its place,
  // and the emptied inner node is freed by the assignment.
  TExpressionList released = inner->Release();
  FOperand = std::move(released.front());  // the emptied inner node is freed here
}

void TUnaryOperatorExpression::Simplify() {
  const TDepthGuard guard;
  if (!FOperand) return;
  // The operand is simplified and unwrapped before any test, so the checks below see its simplest
  // form.
  FOperand->Simplify();
  MergeDegeneratedOperand();
  // An operand simplification may have left this node degenerated already; then there is nothing
  // of its own to simplify.
  if (IsDegenerated()) return;
  const TType type = OperatorType();
  switch (type) {
    case TType::otNot:
      // ¬false becomes true and ¬true false; the new literal replaces the operand and the node
      // degenerates to it.
      if (TLiteralExpression::IsFalse(FOperand.get())) {
        FOperand = MakeTrue();
        Degenerate();
      } else if (TLiteralExpression::IsTrue(FOperand.get())) {
        FOperand = MakeFalse();
        Degenerate();
      }
      break;
    case TType::otMinus:
      if (TLiteralExpression::IsZero(FOperand.get())) {
        // -0 degenerates to its operand 0.
        Degenerate();
      } else if (OperandOfType(TType::otMinus)) {
        // -(-u): the inner operand u is lifted and the node degenerates to it.
        LiftInnerOperand();
        Degenerate();
      } else if (auto* sum = dynamic_cast<TSumExpression*>(FOperand.get())) {
        // -(a+b): the sum flips its signs in place and is simplified again, and the node then
        // stands for that sum; products do the same below.
        sum->Negate();
        sum->Simplify();
        Degenerate();
      } else if (auto* product = dynamic_cast<TProductExpression*>(FOperand.get())) {
        product->Negate();
        product->Simplify();
        Degenerate();
      }
      break;
    case TType::otTilde:
    case TType::otApostrophe:
    case TType::otAccent:
      // A doubled ~, ' or accent cancels: ~~u gives u.
      if (OperandOfType(type)) {
        LiftInnerOperand();
        Degenerate();
      }
      break;
    case TType::otSquareRoot:
      SimplifySquareRoot();
      break;
    case TType::otFactorial:
      // 0! and 1! become 1; ∞ and NaN stay as they are and the node degenerates to them.
      if (TLiteralExpression::IsZero(FOperand.get()) ||
          TLiteralExpression::IsUnit(FOperand.get())) {
        FOperand = MakeUnit();
        Degenerate();
      } else if (TLiteralExpression::IsInfinity(FOperand.get()) ||
                 TLiteralExpression::IsNaN(FOperand.get())) {
        Degenerate();
      }
      break;
    case TType::otAbsolute:
      SimplifyAbsolute();
      break;
    default:
      break;
  }
}

void TUnaryOperatorExpression::SimplifySquareRoot() {
  const TBaseExpression* operand = FOperand.get();
  // √0, √1, √∞ and √NaN equal their operand, so the node degenerates to it.
  if (IsFixedPoint(operand)) {
    Degenerate();
    return;
  }
  // Only a single base^exponent power is considered; the return below leaves any other power as it
  // is.
  if (auto* power = dynamic_cast<TPowerExpression*>(FOperand.get());
      power && power->OperationCount() == 1) {
    // √(x^y) is (x^y)^(1/2): halved only where the power merges its exponents.
    bool absoluteBase = false;
    const TExpressionPtr half = MakeOneHalf();
    // MergesExponents decides whether the exponents may be multiplied and sets absoluteBase when
    // the base needs an absolute value.
    if (TPowerExpression::MergesExponents(power->Operands()[0].get(), power->Operands()[1].get(),
                                          half.get(), absoluteBase)) {
      HalveExponent(*power, absoluteBase);
    }
    return;
  }
  TFloat r = 0;
  std::int64_t n = 0;
  // Only a positive literal that is an integer up to rounding can give an exact integer root.
  if (TLiteralExpression::IsRealValue(operand, r) && r > 0 &&
      TUtilities::IsIntegerUpToRounding(r, n)) {
    // An exact square only: √(10^16+1) is within any tolerance of 10^8 but is not 10^8.
    const TFloat root = std::round(std::sqrt(r));
    // √16: root 4 and 4·4 = 16, so the operand becomes 4; √10: root 3 and 9 ≠ 10, so the node
    // stays.
    if (root * root == std::round(r) && TUtilities::IsInteger(root, n)) {
      FOperand = TLiteralExpression::Make(n);
      Degenerate();
    }
  }
}

void TUnaryOperatorExpression::HalveExponent(TPowerExpression& power, bool absoluteBase) {
  // √(x^y) = x^(y·1/2), and √(x^(2k)) for an odd k is |x|^k: halving an even exponent into an
  // odd one would change the value for a negative x.
  TExpressionList operands = power.Release();
  TExpressionPtr base = std::move(operands[0]);
  TExpressionPtr exponent = std::move(operands[1]);
  if (absoluteBase) {
    // The base is wrapped in | | and simplified, so √(x^2) becomes |x|^1.
    base = Abs(std::move(base));
    base->Simplify();
  }
  // The exponent is multiplied by 1/2 and simplified: √(x^4) gives x^(4·1/2), that is x^2.
  TExpressionPtr halved = TProductExpression::MakeProduct(std::move(exponent), MakeOneHalf());
  halved->Simplify();
  FOperand = TPowerExpression::MakePower(std::move(base), std::move(halved));
  // The node degenerates to the new power, which is then simplified with its halved exponent.
  Degenerate();
  FOperand->Simplify();
}

void TUnaryOperatorExpression::SimplifyAbsolute() {
  if (IsFixedPoint(FOperand.get())) {
    Degenerate();
    return;
  }
  if (OperandOfType(TType::otMinus)) {
    // The lifted operand is not simplified again here.
    LiftInnerOperand();  // |-u| = |u|: the node stays an absolute value
    return;
  }
  TFloat r = 0;
  if (TLiteralExpression::IsRealValue(FOperand.get(), r)) {
    // A real literal is replaced by its absolute value: |-3.5| gives 3.5.
    FOperand = TLiteralExpression::Make(std::fabs(r));
    Degenerate();
  }
}

String TUnaryOperatorExpression::Print(int level) const {
  const TDepthGuard guard;
  const String indent = ExpressionDetail::Indent(level);
  // The sign and position go on one line, "Operand:" on the next, and the operand is printed one
  // level deeper, lines separated by "\r".
  String text = indent + u"Operator: " + FSign + u" Position: " + OperatorPositionName(FPosition) +
                u"\r" + indent + u"Operand: " + u"\r";
  text += ExpressionDetail::PrintOf(FOperand.get(), level + 1);
  return text;
}

int TUnaryOperatorExpression::GetOwnPrecedence() const {
  return TUtilities::GetOperatorPrecedence(OperatorType());
}

int TUnaryOperatorExpression::ReplaceInChildren(const String& vName, const TBaseExpression& expr) {
  return ReplaceInTree(FOperand, vName, expr);
}

TExpressionPtr TUnaryOperatorExpression::CreateExplicit(bool simplified) const {
  return std::make_unique<TUnaryOperatorExpression>(String(SNotDefined), FSign, FPosition,
                                                    ExplicitExpression(FOperand.get(), simplified));
}

void TUnaryOperatorExpression::VisitParts(TExpressionVisitor& visitor) const {
  visitor.Child(FOperand.get());
}

TExpressionList TUnaryOperatorExpression::Release() {
  // The node is left without sign and operand; its destructor then has nothing to free.
  FSign.clear();
  TExpressionList children;
  if (FOperand) children.push_back(std::move(FOperand));
  return children;
}

String TUnaryOperatorExpression::ToString() const {
  return u"Unary operation: " + FSign + u" Position: " + OperatorPositionName(FPosition) +
         u" Operand: " + (FOperand ? FOperand->Reconstruct() : String());
}

// --- factories and recognisers -------------------------------------------------------------------

TExpressionPtr TUnaryOperatorExpression::Negate(TExpressionPtr expr) {
  // -0 gives a new zero.
  if (TLiteralExpression::IsZero(expr.get())) return MakeZero();
  if (auto* minus = dynamic_cast<TUnaryOperatorExpression*>(expr.get());
      minus && !minus->IsDegenerated() && minus->OperatorType() == TType::otMinus) {
    // -(-u) gives u; the emptied minus node is freed when expr goes out of scope, and an empty one
    // gives zero.
    TExpressionList released = minus->Release();
    return released.empty() ? MakeZero() : std::move(released.front());
  }
  TFloat x = 0;
  // A real literal is negated directly: 3 gives the literal -3.
  if (TLiteralExpression::IsRealValue(expr.get(), x)) return TLiteralExpression::Make(-x);
  return NewUnary(TType::otMinus, std::move(expr));
}

TExpressionPtr TUnaryOperatorExpression::Sqrt(TExpressionPtr expr) {
  // √0, √1, √∞ and √NaN give a new literal instead of a node.
  if (TExpressionPtr fixed = FixedPoint(expr.get(), &MakeZero)) return fixed;
  return NewUnary(TType::otSquareRoot, std::move(expr));
}

TExpressionPtr TUnaryOperatorExpression::Factorial(TExpressionPtr expr) {
  // 0! gives 1; 1!, ∞! and NaN! give themselves.
  if (TExpressionPtr fixed = FixedPoint(expr.get(), &MakeUnit)) return fixed;
  return NewUnary(TType::otFactorial, std::move(expr));
}

TExpressionPtr TUnaryOperatorExpression::Abs(TExpressionPtr expr) {
  if (TExpressionPtr fixed = FixedPoint(expr.get(), &MakeZero)) return fixed;
  return NewUnary(TType::otAbsolute, std::move(expr));
}

TExpressionPtr TUnaryOperatorExpression::SqrtDerivative(TExpressionPtr operand,
                                                        const String& vName) {
  // A missing operand or one free of vName gives 0.
  if (!operand || !operand->DependsOn(vName)) return MakeZero();
  // The inner derivative is taken before the operand is moved into Sqrt below.
  TExpressionPtr inner = operand->Derivative(vName);  // a failure frees the operand
  using TP = TProductExpression;
  // u' / (2√u), unsimplified: x^2+1 gives (1/(2·√(x^2+1)))·(2x).
  TExpressionPtr twice = TP::MakeProduct(TLiteralExpression::Make(2.0), Sqrt(std::move(operand)));
  TExpressionPtr outer = TP::MakeDivision(MakeUnit(), std::move(twice));
  return TP::MakeProduct(std::move(outer), std::move(inner));
}

bool TUnaryOperatorExpression::IsNegation(const TBaseExpression* expr) {
  if (!expr) return false;
  // Recognises -1 written as a non-degenerated unary minus over the literal 1.
  const auto* unary = dynamic_cast<const TUnaryOperatorExpression*>(expr->This());
  return unary && !unary->IsDegenerated() && unary->OperatorType() == TType::otMinus &&
         TLiteralExpression::IsUnit(unary->Operand());
}

bool ExpressionDetail::IsMinusOne(const TBaseExpression* e) {
  // A minus one counts in either form: what TLiteralExpression::IsNegation accepts, or a unary
  // minus over the literal 1.
  return TLiteralExpression::IsNegation(e) || TUnaryOperatorExpression::IsNegation(e);
}

bool TUnaryOperatorExpression::IsUnary(const TBaseExpression* expr, TOperatorType t) {
  const auto* unary = dynamic_cast<const TUnaryOperatorExpression*>(expr);
  // Degenerated nodes never count as an operator of their type.
  return unary && !unary->IsDegenerated() && unary->OperatorType() == t;
}

bool TUnaryOperatorExpression::IsUnary(const TBaseExpression* expr, TOperatorType t,
                                       const String& vName) {
  if (!IsUnary(expr, t)) return false;
  // An empty vName accepts any operand.
  if (vName.empty()) return true;
  const auto* unary = static_cast<const TUnaryOperatorExpression*>(expr->This());
  // Otherwise the operand must be the variable vName itself: √x matches for "x", √(2x) does not.
  return unary->Operand() && TVariableExpression::IsVariable(unary->Operand(), vName);
}

}  // namespace Zuvevoru
