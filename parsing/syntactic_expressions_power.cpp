// Zuvevoru.Syntactic.Expressions, power aspect: the power chain's factories, derivative,
// integrals, expansion and simplification steps, and the arrow chain's refusals.
#include "parsing/syntactic_expressions_power.hpp"

#include <utility>

#include "core/utilities.hpp"
#include "parsing/syntactic_expressions.hpp"

namespace Zuvevoru {

ZORVAN_DEFINE_CLASS(TPowerExpression, TBinaryOperationsExpression)
ZORVAN_DEFINE_CLASS(TArrowExpression, TBinaryOperationsExpression)

namespace {

using TType = TOperatorType;

String SignOf(TType t) { return TUtilities::GetOperatorSign(t); }

TExpressionPtr NewPower(TExpressionPtr x, TExpressionPtr y) {
  TExpressionList operands;
  operands.push_back(std::move(x));
  operands.push_back(std::move(y));
  return std::make_unique<TPowerExpression>(String(SNotDefined), TStrings{SignOf(TType::otPower)},
                                            std::move(operands));
}

// A new literal for the fixed points 0, 1, ∞ and NaN of squaring and square roots; nil else.
TExpressionPtr FixedLiteral(const TBaseExpression* value) {
  if (TLiteralExpression::IsZero(value)) return MakeZero();
  if (TLiteralExpression::IsUnit(value)) return MakeUnit();
  if (TLiteralExpression::IsInfinity(value)) return MakeInfinity();
  if (TLiteralExpression::IsNaN(value)) return MakeNaN();
  return nullptr;
}

}  // namespace

TExpressionPtr ExpressionDetail::PowerStandIn(TExpressionPtr a, TExpressionPtr b) {
  return NewPower(std::move(a), std::move(b));
}

// --- TPowerExpression: overrides -----------------------------------------------------------------

TExpressionPtr TPowerExpression::OwnIntegral(const String&) const { return nullptr; }

TExpressionPtr TPowerExpression::Derivative(const String& vName) const {
  const TDepthGuard guard;
  const TExpressionList& operands = Operands();
  if (operands.empty()) return nullptr;
  if (operands.size() == 1) return operands.front()->Derivative(vName);
  if (operands.size() == 2) {
    return PowerDerivative(operands[0]->Copy(false), operands[1]->Copy(false), vName);
  }
  const TExpressionPtr nested = MakeNested();
  return nested->Derivative(vName);
}

int TPowerExpression::GetOwnPrecedence() const {
  return TUtilities::GetOperatorPrecedence(TType::otPower);
}

TBinaryOperationType TPowerExpression::ReadBinaryType() const {
  return TBinaryOperationType::botPower;
}

void TPowerExpression::Flatten() {}

void TPowerExpression::RemoveNeutral() {}

void TPowerExpression::FoldConstants() {}

bool TPowerExpression::CanExpand() const { return CanExpandOperands(); }

TExpressionPtr TPowerExpression::Expand() const { return ExpandOperands(); }

// --- TPowerExpression: further operations --------------------------------------------------------

TExpressionPtr TPowerExpression::MakeNested() const {
  const TExpressionList& operands = Operands();
  if (operands.size() < 2) return Copy(false);
  TExpressionPtr nested = operands.front()->Copy(false);
  for (std::size_t i = 1; i < operands.size(); ++i) {
    nested = MakePower(std::move(nested), operands[i]->Copy(false));
  }
  return nested;
}

TExpressionPtr TPowerExpression::CombineExponents() const {
  const TExpressionList& operands = Operands();
  if (operands.size() < 2) return Copy(false);
  TExpressionList exponents;
  for (std::size_t i = 1; i < operands.size(); ++i) exponents.push_back(operands[i]->Copy(false));
  return MakePower(operands.front()->Copy(false),
                   MakeBinary(std::move(exponents), SignOf(TType::otMultiply)));
}

TExpressionPtr TPowerExpression::MakePower(TExpressionPtr x, TExpressionPtr y) {
  if (TLiteralExpression::IsUnit(y.get())) return x;
  if (TLiteralExpression::IsZero(y.get())) return MakeUnit();
  if (TLiteralExpression::IsUnit(x.get())) return MakeUnit();
  return NewPower(std::move(x), std::move(y));
}

TExpressionPtr TPowerExpression::MakeSquare(TExpressionPtr value) {
  if (TExpressionPtr fixed = FixedLiteral(value.get())) return fixed;
  return MakePower(std::move(value), TLiteralExpression::Make(2));
}

TExpressionPtr TPowerExpression::MakeSquareRoot(TExpressionPtr value) {
  if (TExpressionPtr fixed = FixedLiteral(value.get())) return fixed;
  return MakePower(std::move(value), MakeOneHalf());
}

TExpressionPtr TPowerExpression::PowerDerivative(TExpressionPtr f, TExpressionPtr g,
                                                 const String& vName) {
  if (!f->DependsOn(vName) && !g->DependsOn(vName)) return MakeZero();
  TExpressionPtr power = NewPower(std::move(f), std::move(g));
  return power->TBaseExpression::Derivative(vName);
}

// --- TArrowExpression ----------------------------------------------------------------------------

TExpressionPtr TArrowExpression::OwnIntegral(const String&) const {
  throw EExpressionTypeIntegral(u"Arrow", Reconstruct());
}

TExpressionPtr TArrowExpression::Derivative(const String& vName) const {
  if (DependsOn(vName)) throw EOperationsDerivative(TBinaryOperationType::botArrow);
  return MakeZero();
}

void TArrowExpression::Simplify() { TBinaryOperationsExpression::Simplify(); }

int TArrowExpression::GetOwnPrecedence() const {
  return TUtilities::GetOperatorPrecedence(TType::otLeftarrow);
}

TBinaryOperationType TArrowExpression::ReadBinaryType() const {
  return TBinaryOperationType::botArrow;
}

}  // namespace Zuvevoru
