// Zuvevoru.Syntactic.Expressions, chains aspect: the binary chain with its printing, pipeline,
// expansion and operand surgery, MakeBinary, and the logical and relational chains.
#include "algebra/syntactic_expressions_chains.hpp"

#include <cmath>
#include <limits>
#include <utility>

#include "algebra/syntactic_expressions.hpp"
#include "core/syntactic_builder.hpp"
#include "core/utilities.hpp"
#include "parsing/syntactic_parser.hpp"

namespace Zuvevoru {

namespace {

TStrings&& CheckedOperators(TStrings&& operators, const TExpressionList& operands) {
  if (operands.size() != operators.size() + 1) {
    throw Rtl::EArgumentException(u"Operator-Operand count");
  }
  return std::move(operators);
}

bool IsUnaryMinus(const TBaseExpression* e) {
  const auto* unary = dynamic_cast<const TUnaryOperatorExpression*>(e);
  return unary && !unary->IsDegenerated() && unary->OperatorType() == TOperatorType::otMinus;
}

// The chain's text begins with a minus or a literal that is no plain real, which after a sign
// of a looser chain would break the split of that chain: x+(-a*b), x+(-2^b*c).
bool StartsNegative(const TBinaryOperationsExpression& chain) {
  // Recursion through nested first operands is bounded by the depth guard. Only the innermost node
  // of the first operand is examined, and when that node gets brackets the text opens with "("
  // rather than a sign.
  const TDepthGuard guard;
  if (chain.Operands().empty()) return false;
  const TBaseExpression* first = ExpressionDetail::Innermost(chain.Operands().front().get());
  if (!first || chain.MustEnclose(0, first)) return false;  // the text begins with "("
  if (IsUnaryMinus(first)) return true;
  if (const auto* literal = dynamic_cast<const TLiteralExpression*>(first)) {
    return !TParser::IsReal(literal->Value()) || literal->Value().starts_with(u'-');
  }
  if (const auto* inner = dynamic_cast<const TBinaryOperationsExpression*>(first)) {
    return StartsNegative(*inner);
  }
  return false;
}

}  // namespace

// --- TBinaryOperationsExpression -------------------------------------------------------------

ZORVAN_DEFINE_CLASS(TBinaryOperationsExpression, TStructuredExpression)

TBinaryOperationsExpression::TBinaryOperationsExpression(String aValue, TStrings&& theOperators,
                                                         TExpressionList&& theOperands)
    : TStructuredExpression(std::move(aValue)),
      FOperators(CheckedOperators(std::move(theOperators), theOperands)),
      FOperands(std::move(theOperands)) {
  InitializeContext();
}

TBinaryOperationsExpression::~TBinaryOperationsExpression() { DestroyOperations(); }

TBinaryOperationType TBinaryOperationsExpression::ReadBinaryType() const {
  if (FOperators.empty()) return TBinaryOperationType::botUnknown;
  return TUtilities::GetBinaryOperationType(FOperators.front());
}

void TBinaryOperationsExpression::SimplifyOperands() { SimplifyList(FOperands, true); }

void TBinaryOperationsExpression::MergeDegeneratedOperands() {
  TStructuredExpression::MergeDegenerated(FOperands);
}

bool TBinaryOperationsExpression::CanExpandOperands() const {
  const TDepthGuard guard;
  for (const TExpressionPtr& operand : FOperands) {
    if (!operand) continue;
    // Only an operand whose This is itself a chain is asked whether it can expand; any other
    // operand never makes the chain expandable.
    const auto* chain = dynamic_cast<const TBinaryOperationsExpression*>(operand->This());
    if (chain && chain->CanExpand()) return true;
  }
  return false;
}

TExpressionPtr TBinaryOperationsExpression::ExpandOperands() const {
  const TDepthGuard guard;
  // Nil tells the caller that nothing expands, so it keeps the chain as it is.
  if (FOperands.empty() || !CanExpandOperands()) return nullptr;
  TExpressionList expanded;
  expanded.reserve(FOperands.size());
  for (const TExpressionPtr& operand : FOperands) {
    const TBaseExpression* t = operand ? operand->This() : nullptr;
    TExpressionPtr item;
    // Each operand becomes its expansion when it can expand, otherwise a copy. A null operand
    // stays null, so the new chain keeps the old operand positions and an unchanged copy of the
    // signs.
    if (const auto* chain = dynamic_cast<const TBinaryOperationsExpression*>(t);
        chain && chain->CanExpand()) {
      item = chain->Expand();
    }
    if (!item && t) item = t->Copy(false);
    expanded.push_back(std::move(item));
  }
  return CreateBinaryExpression(String(SNotDefined), BinaryType(), TStrings(FOperators),
                                std::move(expanded));
}

bool TBinaryOperationsExpression::MustEnclose(int index, const TBaseExpression* opnd) const {
  // Atoms (variables, indexings, calls, arrays) never take brackets. A degenerated structured
  // operand is judged by the node it stands for.
  if (!opnd) return true;
  if (dynamic_cast<const TVariableExpression*>(opnd) ||
      dynamic_cast<const TIndexingExpression*>(opnd) ||
      dynamic_cast<const TFunctionExpression*>(opnd) ||
      dynamic_cast<const TArrayExpression*>(opnd)) {
    return false;
  }
  if (const auto* structured = dynamic_cast<const TStructuredExpression*>(opnd);
      structured && structured->IsDegenerated()) {
    const TDepthGuard guard;
    return MustEnclose(index, structured->Degenerated());
  }
  // A minus or a negative number reads as a sign at the start and right after "^" (a^-b), and
  // nowhere else: a+(-b), a*(-2).
  const bool afterPower =
      index > 0 && static_cast<std::size_t>(index) <= FOperators.size() &&
      TUtilities::GetOperatorType(FOperators[static_cast<std::size_t>(index) - 1],
                                  TOperatorArity::oaBinary) == TOperatorType::otPower;
  if (const auto* unary = dynamic_cast<const TUnaryOperatorExpression*>(opnd)) {
    if (unary->OperatorType() != TOperatorType::otMinus) return false;
    // Sign i - 1 precedes operand i. In a+b^-c the signs are [+, ^], so for operand 2 afterPower
    // is true and the minus stays bare.
    return index > 0 && !afterPower;
  }
  if (const auto* literal = dynamic_cast<const TLiteralExpression*>(opnd)) {
    if (TParser::IsReal(literal->Value())) {
      // A plain real is enclosed only when it is negative and neither first nor after "^": a*(-2)
      // gets brackets, -2*a and a^-2 do not.
      return index > 0 && literal->Value().starts_with(u'-') && !afterPower;
    }
    TComplex z;
    if (TParser::IsComplex(literal->Value(), z)) {
      // A NaN real part counts as not 0; so does a zero one written out (0+2I), whose sign
      // would split the chain around it.
      const bool written = literal->Value().find_first_of(u"+-", 1) != String::npos;
      // Any complex literal with a nonzero real part is enclosed. So is one with a sign after its
      // first character, like 0+2I. So is one with a negative imaginary part that is not first.
      return !(z.Re == 0) || written || (z.Im < 0 && index > 0);
    }
    // A literal that is neither real nor complex always takes brackets.
    return true;
  }
  if (const auto* chain = dynamic_cast<const TBinaryOperationsExpression*>(opnd)) {
    // An inner chain of equal or lower precedence is enclosed, for example a sum inside a product.
    // A tighter chain is enclosed only when it is not first and its text starts negative.
    if (chain->Precedence() <= Precedence()) return true;
    return index > 0 && StartsNegative(*chain);
  }
  if (const auto* implicit = dynamic_cast<const TImplicitOperatorExpression*>(opnd)) {
    // The comparison here includes equality, so an implicit operator of the same precedence is
    // enclosed too.
    return Precedence() >= implicit->Precedence();
  }
  throw EOperationNotApplicable(TValue::FromString(u"MustEnclose"),
                                TValue::FromString(opnd->PrimaryValue()));
}

TExpressionContext* TBinaryOperationsExpression::FindContext() const {
  // When the depth guard is already full, the search stops and reports no context instead of going
  // deeper.
  if (TDepthGuard::Full()) return nullptr;
  const TDepthGuard guard;
  return GetDataContext(FOperands);
}

void TBinaryOperationsExpression::PropagateContext(TExpressionContext* ctx) {
  const TDepthGuard guard;
  SetDataContext(FOperands, ctx);
}

String TBinaryOperationsExpression::Reconstruct() const {
  const TDepthGuard guard;
  // A degenerated chain prints as its sole operand; a null operand yields an empty text.
  if (IsDegenerated()) return FOperands.front() ? FOperands.front()->Reconstruct() : String();
  std::vector<bool> enclose;
  enclose.reserve(FOperands.size());
  for (std::size_t i = 0; i < FOperands.size(); ++i) {
    enclose.push_back(MustEnclose(static_cast<int>(i), FOperands[i].get()));
  }
  const TStrings texts = GetReconstructed(FOperands);
  String text = TBuilder::BuildBinaryOperations(texts, FOperators, enclose);
  // A real and an imaginary number joined by a sign read back as one complex literal (2+2I):
  // the last operand in brackets keeps the chain a chain.
  if (TParser::IsLiteral(text)) {
    // Example: the operands 2 and 2I joined by + print as "2+2I", which the parser reads as one
    // literal. Enclosing the last operand gives "2+(2I)".
    enclose.back() = true;
    text = TBuilder::BuildBinaryOperations(texts, FOperators, enclose);
  }
  return text;
}

bool TBinaryOperationsExpression::IsConstant() const {
  const TDepthGuard guard;
  return AreConstant(FOperands);
}

bool TBinaryOperationsExpression::DependsOn(const String& vName) const {
  const TDepthGuard guard;
  return IsDependant(FOperands, vName);
}

void TBinaryOperationsExpression::Simplify() {
  const TDepthGuard guard;
  // The operands are simplified first so that the hooks see simplified children. Merging comes
  // before Flatten, so Flatten sees the children themselves rather than degenerated wrappers.
  SimplifyOperands();
  MergeDegeneratedOperands();
  Flatten();
  RemoveNeutral();
  FoldConstants();
}

String TBinaryOperationsExpression::Print(int level) const {
  const TDepthGuard guard;
  const String indent = ExpressionDetail::Indent(level);
  String text = indent + u"Binary operations (" + BinaryOperationTypeName(BinaryType()) + u")." +
                u" Count: " + Rtl::IntToStr(OperationCount());
  for (std::size_t i = 0; i < FOperands.size(); ++i) {
    // Sign i - 1 is printed on its own line before operand i. Lines are separated by '\r'.
    if (i > 0) text += u'\r' + indent + FOperators[i - 1];
    text += u'\r';
    text += ExpressionDetail::PrintOf(FOperands[i].get(), level + 1);
  }
  return text;
}

int TBinaryOperationsExpression::GetOwnPrecedence() const {
  if (FOperators.empty()) {
    // A degenerated or emptied chain has no sign to take its precedence from.
    throw Rtl::ENotImplemented(u"Operator Precedence of a chain without operators");
  }
  return TUtilities::GetOperatorPrecedence(
      TUtilities::GetOperatorType(FOperators.front(), TOperatorArity::oaBinary));
}

void TBinaryOperationsExpression::Degenerate() {
  if (FOperands.empty()) return;
  TExpressionList rest;
  // With four operands, rest collects operands 3, 2 and 1, and resize keeps operand 0. The removed
  // operands are freed only after the chain is consistent again.
  for (std::size_t i = FOperands.size(); i-- > 1;) rest.push_back(std::move(FOperands[i]));
  FOperands.resize(1);
  FOperators.clear();
  ExpressionDetail::DestroyTree(std::move(rest));
}

int TBinaryOperationsExpression::ReplaceInChildren(const String& vName,
                                                   const TBaseExpression& expr) {
  return ReplaceInList(FOperands, vName, expr);
}

TExpressionPtr TBinaryOperationsExpression::CreateExplicit(bool simplified) const {
  TExpressionList copies;
  copies.reserve(FOperands.size());
  for (const TExpressionPtr& operand : FOperands) {
    // Each operand is replaced by its explicit form and the signs are copied. The kind of the new
    // chain follows BinaryType, the level of the first sign.
    copies.push_back(ExplicitExpression(operand.get(), simplified));
  }
  return CreateBinaryExpression(String(SNotDefined), BinaryType(), TStrings(FOperators),
                                std::move(copies));
}

TBaseExpression* TBinaryOperationsExpression::Degenerated() const {
  return FOperands.empty() ? nullptr : FOperands.front().get();
}

void TBinaryOperationsExpression::VisitParts(TExpressionVisitor& visitor) const {
  for (const TExpressionPtr& operand : FOperands) visitor.Child(operand.get());
}

TExpressionList TBinaryOperationsExpression::Release() {
  FOperators.clear();
  return ReleaseList(FOperands);
}

String TBinaryOperationsExpression::ToString() const {
  return u"Binary operations (" + BinaryOperationTypeName(BinaryType()) + u")." + u" Count: " +
         Rtl::IntToStr(OperationCount()) + u" = " + GetText();
}

void TBinaryOperationsExpression::CheckOperandIndex(int i, int limit) const {
  // The limit is inclusive. Deletions pass OperationCount - 1, so a+b-c allows 0..1. Insertions
  // pass OperationCount, so a+b allows 0..1.
  if (i < 0 || i > limit) {
    throw Rtl::EArgumentOutOfRangeException(u"Operand index " + Rtl::IntToStr(i) + u" outside " +
                                            Reconstruct());
  }
}

void TBinaryOperationsExpression::DeleteOperand(int i) {
  // Example: on a+b-c with i = 1, operand b and the sign "-" go, leaving a+c. The last operand
  // cannot be removed this way because there is no sign after it.
  CheckOperandIndex(i, OperationCount() - 1);
  const auto at = static_cast<std::ptrdiff_t>(i);
  TExpressionPtr operand = std::move(FOperands[static_cast<std::size_t>(i)]);
  FOperands.erase(FOperands.begin() + at);
  FOperators.erase(FOperators.begin() + at);
  // The operand is freed only after both lists are consistent again.
  ExpressionDetail::DestroyTree(std::move(operand));
}

void TBinaryOperationsExpression::DeleteNextOperand(int i) {
  CheckOperandIndex(i, OperationCount() - 1);
  const auto at = static_cast<std::ptrdiff_t>(i);
  // Example: on a+b-c with i = 1, operand c and the sign "-" go, leaving a+b.
  TExpressionPtr operand = std::move(FOperands[static_cast<std::size_t>(i) + 1]);
  FOperands.erase(FOperands.begin() + at + 1);
  FOperators.erase(FOperators.begin() + at);
  ExpressionDetail::DestroyTree(std::move(operand));
}

void TBinaryOperationsExpression::InsertOperand(int i, String sign, TExpressionPtr expr) {
  CheckOperandIndex(i, OperationCount());
  const auto at = static_cast<std::ptrdiff_t>(i);
  // Example: InsertOperand(0, "*", x) on a+b gives the operands x, a, b and the signs *, +, which
  // reads x*a+b.
  FOperands.insert(FOperands.begin() + at, std::move(expr));
  FOperators.insert(FOperators.begin() + at, std::move(sign));
}

void TBinaryOperationsExpression::InsertNextOperand(int i, String sign, TExpressionPtr expr) {
  CheckOperandIndex(i, OperationCount());
  const auto at = static_cast<std::ptrdiff_t>(i);
  // Example: InsertNextOperand(0, "*", x) on a+b gives a*x+b. With i = 1 it gives a+b*x.
  FOperands.insert(FOperands.begin() + at + 1, std::move(expr));
  FOperators.insert(FOperators.begin() + at, std::move(sign));
}

int TBinaryOperationsExpression::GetRealValues(std::vector<bool>& flags,
                                               std::vector<TFloat>& values) const {
  // Both vectors are resized to the operand count, so their old contents never leak into the
  // result. A slot stays false and NaN unless the operand has a plain real value.
  flags.assign(FOperands.size(), false);
  values.assign(FOperands.size(), std::numeric_limits<TFloat>::quiet_NaN());
  int count = 0;
  for (std::size_t i = 0; i < FOperands.size(); ++i) {
    TFloat x = 0;
    if (!TLiteralExpression::IsRealValue(FOperands[i].get(), x)) continue;
    flags[i] = true;
    values[i] = x;
    ++count;
  }
  return count;
}

void TBinaryOperationsExpression::DestroyOperations() {
  FOperators.clear();
  ExpressionDetail::DestroyTree(std::move(FOperands));
  // The list is cleared after the move because a moved-from vector is valid but its contents are
  // unspecified; this leaves OperationCount at -1.
  FOperands.clear();
}

TExpressionPtr TBinaryOperationsExpression::MakeBinary(TBinaryOperationType bt,
                                                       TExpressionList operands,
                                                       TStrings operators) {
  if (operands.empty()) return nullptr;
  // With a single operand, the operand itself is returned and the signs are dropped.
  if (operands.size() == 1) return std::move(operands.front());
  return CreateBinaryExpression(String(SNotDefined), bt, std::move(operators), std::move(operands));
}

TExpressionPtr TBinaryOperationsExpression::MakeBinary(TExpressionList expressions,
                                                       const String& Sign) {
  if (expressions.empty()) return nullptr;
  // One sign fewer than the expressions, all the same: [a, b, c] with "+" gives a+b+c.
  TStrings operators(expressions.size() - 1, Sign);
  return MakeBinary(TUtilities::GetBinaryOperationType(Sign), std::move(expressions),
                    std::move(operators));
}

// --- TLogicalExpression, TRelationalExpression -----------------------------------------------

ZORVAN_DEFINE_CLASS(TLogicalExpression, TBinaryOperationsExpression)
ZORVAN_DEFINE_CLASS(TRelationalExpression, TBinaryOperationsExpression)

TBinaryOperationType TLogicalExpression::ReadBinaryType() const {
  // The kind is botLogical whatever signs the chain holds.
  return TBinaryOperationType::botLogical;
}

int TLogicalExpression::GetOwnPrecedence() const {
  // Every logical chain takes the precedence of otAnd, not the precedence of its own first sign.
  return TUtilities::GetOperatorPrecedence(TOperatorType::otAnd);
}

TExpressionPtr TLogicalExpression::OwnIntegral(const String&) const {
  throw EExpressionTypeIntegral(u"Logical", Reconstruct());
}

TExpressionPtr TLogicalExpression::Derivative(const String& vName) const {
  // A chain free of vName differentiates to 0. Otherwise no rule exists, so it raises.
  if (DependsOn(vName)) throw EOperationsDerivative(TBinaryOperationType::botLogical);
  return MakeZero();
}

TBinaryOperationType TRelationalExpression::ReadBinaryType() const {
  return TBinaryOperationType::botRelational;
}

int TRelationalExpression::GetOwnPrecedence() const {
  // Every relational chain takes the precedence of otGreater, whichever comparison it holds.
  return TUtilities::GetOperatorPrecedence(TOperatorType::otGreater);
}

TExpressionPtr TRelationalExpression::OwnIntegral(const String&) const {
  throw EExpressionTypeIntegral(u"Relational", Reconstruct());
}

TExpressionPtr TRelationalExpression::Derivative(const String& vName) const {
  // As in the logical chain, only a chain free of vName has a derivative, which is 0.
  if (DependsOn(vName)) throw EOperationsDerivative(TBinaryOperationType::botRelational);
  return MakeZero();
}

}  // namespace Zuvevoru
