// Zuvevoru.Syntactic.Expressions, implicit aspect: the sum and the product of an operand over the
// integers of an index, their expansion into a chain and its bound.
#include <utility>

#include "algebra/syntactic_expressions.hpp"
#include "core/number_base.hpp"
#include "core/rtl/checked_float.hpp"
#include "core/syntactic_builder.hpp"
#include "core/utilities.hpp"
#include "parsing/syntactic_parser.hpp"

namespace Zuvevoru {

namespace {

std::int64_t TermCount(int a, int b) { return std::int64_t{b} - a + 1; }

// The nodes an expansion makes per node of the operand and term, about: the copy of the
// operand, the literal put in and the copy of that term's explicit form.
constexpr std::int64_t ExpansionCopies = 3;

// x within the integer tolerance of an integer of at most 2147483647 in magnitude: the 32-bit
// integer test of the value model, which the calculation of a sequence applies to its limits.
bool IsIntegerLimit(TFloat x, std::int32_t& n) { return TUtilities::IsInteger(x, n); }

// A "{" outside brackets: the sequence's own brace would pair with it (∑f{2}(i){i=1:3}).
bool OpensBraceAtTopLevel(std::u16string_view text) {
  int depth = 0;
  for (const Rtl::Char c : text) {
    if (c == u'{' && depth == 0) return true;
    if (c == u'(' || c == u'[' || c == u'{') {
      ++depth;
    } else if (c == u')' || c == u']' || c == u'}') {
      --depth;
    }
  }
  return false;
}

// An indefinite integral in the tree whose integrand holds the index: its antiderivative is
// the one of the integrand as written, with the index a name (the one the calculation of the
// sequence takes term by term), not the one of each term's integrand: ∫(x+1)^i∂x at i = 1 is
// (x+1)^2/2, not x^2/2+x.
bool HoldsIndefiniteIntegralOf(const TBaseExpression* tree, const String& index) {
  if (!tree) return false;
  const TDepthGuard guard;
  if (const auto* integral = dynamic_cast<const TIntegralExpression*>(tree);
      integral && !integral->IsDegenerated() && !integral->HasLimits() &&
      integral->DependsOn(index)) {
    return true;
  }
  bool found = false;
  tree->ForEachChild([&](const TBaseExpression* child) {
    found = found || HoldsIndefiniteIntegralOf(child, index);
  });
  return found;
}

bool EnclosesAfterSign(const TBaseExpression* opnd, int precedence, std::u16string_view text) {
  if (!opnd) return false;
  if (precedence >= opnd->This()->Precedence() || OpensBraceAtTopLevel(text)) return true;
  // A sign or a second part of a literal would cut the text as a sum: ∑(-2){i=1:3}.
  const auto* literal = dynamic_cast<const TLiteralExpression*>(opnd->This());
  return literal && ExpressionDetail::EnclosedLiteral(*literal);
}

}  // namespace

// --- TImplicitSequenceExpression ----------------------------------------------------------------

ZORVAN_DEFINE_CLASS(TImplicitSequenceExpression, TImplicitLimitExpression)

bool TImplicitSequenceExpression::IntegerLimits(std::int32_t& a, std::int32_t& b) const {
  TFloat x1 = 0;
  TFloat x2 = 0;
  return GetRealLimits(x1, x2) && IsIntegerLimit(x1, a) && IsIntegerLimit(x2, b) && b >= a;
}

TExpressionPtr TImplicitSequenceExpression::ExpandRange(int a, int b) const {
  const TDepthGuard guard;
  const std::int64_t n = TermCount(a, b);
  if (!Operand() || n <= 0 || n > MaxSequenceTerms) return nullptr;
  const ExpressionDetail::TExpansionScope scope;
  // Each term copies the operand and then its explicit form; a range that would pass its
  // allowance of the budget, the sequences in its operand included, has no explicit form.
  const std::int64_t nodes =
      ExpressionDetail::NodeCount(Operand(), ExpressionDetail::TExpansionScope::Left());
  return ExpressionDetail::WithinAllowance(n * nodes * ExpansionCopies, [&] {
    const String sign = TUtilities::GetOperatorSign(OperatorType());
    // Each term from the operand, or from its explicit form where an antiderivative depends on
    // the index.
    // (An integrand that has an antiderivative only for given values of the index, (x^2)^i,
    // is integrated term by term.)
    TExpressionPtr general;
    if (HoldsIndefiniteIntegralOf(Operand(), Variable())) {
      try {
        general = ExplicitExpression(Operand(), false);
      } catch (const EExpressionIntegral&) {
        general = nullptr;
      }
    }
    const TBaseExpression* source = general ? general.get() : Operand();
    TExpressionList operands;
    TStrings signs;
    operands.reserve(static_cast<std::size_t>(n));
    for (std::int64_t i = a; i <= b; ++i) {
      TExpressionPtr term = source->Copy(false);
      ReplaceInTree(term, Variable(), *TLiteralExpression::Make(i));
      operands.push_back(ExplicitExpression(term.get(), false));
      if (i > a) signs.push_back(sign);
    }
    return CreateBinaryExpression(PrimaryValue(),
                                  TUtilities::GetBinaryOperationType(OperatorType()),
                                  std::move(signs), std::move(operands));
  });
}

void TImplicitSequenceExpression::CheckLimits(const String& vName) const {
  if (!HasLimits()) return;
  for (const TBaseExpression* limit : {Limit1(), Limit2()}) {
    if (limit->DependsOn(vName)) {
      throw EDerivative(u"Sequence limit must not depend on variabe: " + limit->Reconstruct());
    }
  }
}

int TImplicitSequenceExpression::GetOwnPrecedence() const {
  return TUtilities::GetOperatorPrecedence(TOperatorType::otIntegral);
}

bool TImplicitSequenceExpression::IsConstant() const {
  const TDepthGuard guard;
  if (Operand() && !Operand()->IsConstant()) return false;
  if (!HasLimits()) return true;
  return Limit1()->IsConstant() && Limit2()->IsConstant();
}

bool TImplicitSequenceExpression::DependsOn(const String& vName) const {
  if (!IsDegenerated() && vName == Variable()) return false;
  const TDepthGuard guard;
  if (Operand() && Operand()->DependsOn(vName)) return true;
  return HasLimits() && (Limit1()->DependsOn(vName) || Limit2()->DependsOn(vName));
}

void TImplicitSequenceExpression::ReduceConstant() {
  if (IsDegenerated()) return;
  std::int32_t a = 0;
  std::int32_t b = 0;
  TFloat c = 0;
  if (!IntegerLimits(a, b) || !GetOperandRealValue(c)) return;
  String symbol;
  TExpressionPtr value = TParser::IsRealConstant(c, symbol)
                             ? RepeatConstant(a, b, symbol)
                             : TLiteralExpression::Make(RepeatValue(a, b, c));
  Degenerate();
  MutableOperand() = std::move(value);  // the former operand is freed here
}

void TImplicitSequenceExpression::BuildExplicit() const {
  const TDepthGuard guard;
  ClearExplicit();
  if (IsDegenerated()) {
    SetExplicit(Operand() ? ExplicitExpression(Operand(), false) : MakeZero());
    return;
  }
  std::int32_t a = 0;
  std::int32_t b = 0;
  // Symbolic or fractional limits, limit 2 below limit 1 or too many terms: no explicit form.
  if (IntegerLimits(a, b)) SetExplicit(ExpandRange(a, b));
}

TExpressionPtr TImplicitSequenceExpression::Derivative(const String& vName) const {
  const TDepthGuard guard;
  if (!DependsOn(vName)) return MakeZero();
  if (IsDegenerated()) return Operand() ? Operand()->Derivative(vName) : nullptr;
  CheckLimits(vName);
  return SequenceDerivative(vName);
}

String TImplicitSequenceExpression::Reconstruct() const {
  const TDepthGuard guard;
  const String operand = Operand() ? Operand()->Reconstruct() : String();
  if (IsDegenerated()) return Operand() ? operand : String(u"0");
  return TBuilder::BuildSequence(Name(), operand, Variable(), Limit1Text(), Limit2Text(),
                                 EnclosesAfterSign(Operand(), Precedence(), operand));
}

String TImplicitSequenceExpression::Print(int level) const {
  const TDepthGuard guard;
  const String p = ExpressionDetail::Indent(level);
  String text = p + u"Sequence expression: " + Name() + u"\r" + p + u"Operand:";
  text += Operand() ? u"\r" + Operand()->Print(level + 1) : String(u"NULL");
  return text + PrintBinding(level);
}

String TImplicitSequenceExpression::ToString() const {
  return u"Sequence expression: " + Name() + u" " + Variable();
}

bool TImplicitSequenceExpression::MustEnclose(const TBaseExpression* opnd, int precedence) {
  return opnd && EnclosesAfterSign(opnd, precedence, opnd->Reconstruct());
}

// --- TImplicitSumExpression ---------------------------------------------------------------------

ZORVAN_DEFINE_CLASS(TImplicitSumExpression, TImplicitSequenceExpression)

String TImplicitSumExpression::ReadName() const { return u"\u2211"; }

TFloat TImplicitSumExpression::RepeatValue(int a, int b, TFloat x) const {
  if (x == 0) return 0;
  return Rtl::Multiply(x, static_cast<TFloat>(TermCount(a, b)));
}

TExpressionPtr TImplicitSumExpression::RepeatConstant(int a, int b, const String& symbol) const {
  return TProductExpression::MakeProduct(TLiteralExpression::Make(TermCount(a, b)),
                                         std::make_unique<TLiteralExpression>(symbol));
}

TExpressionPtr TImplicitSumExpression::SequenceDerivative(const String& vName) const {
  if (!Operand()) return nullptr;
  TExpressionPtr derivative = Operand()->Derivative(vName);
  return derivative ? BuildSame(std::move(derivative)) : nullptr;
}

TExpressionPtr TImplicitSumExpression::OwnIntegral(const String& vName) const {
  if (!Operand()) return nullptr;
  if (IsDegenerated()) return Operand()->Integrate(vName);
  CheckLimits(vName);
  TExpressionPtr integral = Operand()->Integrate(vName);
  return integral ? BuildSame(std::move(integral)) : nullptr;
}

TExpressionPtr TImplicitSumExpression::Create(TExpressionContext* ctxt, String aValue,
                                              TExpressionPtr&& anOperand, TExpressionPtr&& L1,
                                              TExpressionPtr&& L2, String ivar) const {
  return std::make_unique<TImplicitSumExpression>(ctxt, std::move(aValue), std::move(anOperand),
                                                  std::move(L1), std::move(L2), std::move(ivar));
}

// --- TImplicitProductExpression -----------------------------------------------------------------

ZORVAN_DEFINE_CLASS(TImplicitProductExpression, TImplicitSequenceExpression)

String TImplicitProductExpression::ReadName() const { return u"\u220F"; }

TFloat TImplicitProductExpression::RepeatValue(int a, int b, TFloat x) const {
  if (x == 0) return 0;
  if (x == 1) return 1;
  return Zovazadidu::RealPower(x, static_cast<TFloat>(TermCount(a, b)));
}

TExpressionPtr TImplicitProductExpression::RepeatConstant(int a, int b,
                                                          const String& symbol) const {
  return TPowerExpression::MakePower(std::make_unique<TLiteralExpression>(symbol),
                                     TLiteralExpression::Make(TermCount(a, b)));
}

TExpressionPtr TImplicitProductExpression::SequenceDerivative(const String& vName) const {
  const TBaseExpression* e = ReadExplicit();
  if (!e || ExpressionDetail::NodeCount(e, MaxProductDerivativeNodes) > MaxProductDerivativeNodes) {
    throw EDerivative(u"Cannot evaluate derivative for " + Reconstruct());
  }
  return e->Derivative(vName);
}

TExpressionPtr TImplicitProductExpression::OwnIntegral(const String& vName) const {
  if (IsDegenerated()) return Operand() ? Operand()->Integrate(vName) : nullptr;
  const TBaseExpression* e = ReadExplicit();
  return e ? e->Integrate(vName) : nullptr;
}

TExpressionPtr TImplicitProductExpression::Create(TExpressionContext* ctxt, String aValue,
                                                  TExpressionPtr&& anOperand, TExpressionPtr&& L1,
                                                  TExpressionPtr&& L2, String ivar) const {
  return std::make_unique<TImplicitProductExpression>(
      ctxt, std::move(aValue), std::move(anOperand), std::move(L1), std::move(L2), std::move(ivar));
}

}  // namespace Zuvevoru
