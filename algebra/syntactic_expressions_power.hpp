// Zuvevoru.Syntactic.Expressions, power aspect: TPowerExpression, the chain of ^ read from the
// left, with its factories (MakePower, MakeSquare, MakeSquareRoot), the derivative of f^g, the
// integrals of powers of linear forms and of exponentials, the expansion of (ab)^n and (a+b)^n
// and its simplification steps; and TArrowExpression, the chain of the arrow signs.
#pragma once

#include "algebra/syntactic_expressions_chains.hpp"
#include "core/limits.hpp"

namespace Zuvevoru {

/// A chain of ^ (botPower), read from the left: x^y^z is (x^y)^z.
class TPowerExpression : public TBinaryOperationsExpression {
  ZORVAN_CLASS(TPowerExpression)

 public:
  using TBinaryOperationsExpression::TBinaryOperationsExpression;

  // --- overrides, in slot order ---
  /// Powers of the variable or of a linear form with a free exponent, exponentials of the
  /// variable or of a linear form; nil when no rule applies.
  TExpressionPtr OwnIntegral(const String& vName) const override;
  /// The derivative of the chain read from the left; unsimplified.
  TExpressionPtr Derivative(const String& vName) const override;
  /// The precedence of otPower.
  int GetOwnPrecedence() const override;
  /// botPower.
  TBinaryOperationType ReadBinaryType() const override;
  /// Splices a power base into the chain ((x^a)^b is x^a^b) and turns a square-root base into
  /// the exponent 1/2.
  void Flatten() override;
  /// Bases 1 and exponents 0 give 1, exponents 1 go, exponents multiply into one where that
  /// keeps the value for a negative base too (x^2^3 is x^6, x^2^y is |x|^(2*y), x^a^b stays),
  /// even powers of a negation lose the minus.
  void RemoveNeutral() override;
  /// A numeric base and exponent are evaluated, adjacent numeric exponents multiplied where
  /// that keeps the value whatever the power below them is.
  void FoldConstants() override;
  /// An operand can expand, or the power is (ab...)^n, or (a+b...)^n with an integer n above 1
  /// whose expansion stays within MaxExpansionTerms terms.
  bool CanExpand() const override;
  /// (ab)^n as a^n b^n, (a+b)^n multiplied out; nil when nothing expands.
  TExpressionPtr Expand() const override;

  // --- further operations: new trees from copies ---
  /// MakePower applied from the left: ((x^y)^z)...; a copy for fewer than two operands.
  TExpressionPtr MakeNested() const;
  /// x^(y*z*...); a copy for fewer than two operands.
  TExpressionPtr CombineExponents() const;

  // --- class functions: node arguments are consumed ---
  /// x^y without exponents 1 and 0 and without a base 1 (0^0 gives 1).
  static TExpressionPtr MakePower(TExpressionPtr x, TExpressionPtr y);
  /// value^2; 0, 1, ∞ and NaN give themselves.
  static TExpressionPtr MakeSquare(TExpressionPtr value);
  /// value^(1/2); 0, 1, ∞ and NaN give themselves.
  static TExpressionPtr MakeSquareRoot(TExpressionPtr value);
  /// value is non-negative wherever it has a value: a number >= 0, |u|, √u, abs, sqrt and exp
  /// of one argument, an even or fractional power, a power of such a base.
  static bool IsNonNegative(const TBaseExpression* value);
  /// (base^a)^b equals base^(a*b) for every value of the parts where the first has one; where
  /// it does with |base| for base (a even), absoluteBase says so. base may be nil: nothing
  /// known of it.
  static bool MergesExponents(const TBaseExpression* base, const TBaseExpression* a,
                              const TBaseExpression* b, bool& absoluteBase);
  /// The derivative of f^g by vName in every case of dependence; unsimplified.
  static TExpressionPtr PowerDerivative(TExpressionPtr f, TExpressionPtr g, const String& vName);

 private:
  /// One run of Flatten; whether it changed anything.
  bool FlattenRun();
  /// Multiplies runs of exponents into one where that keeps the value for every base (an
  /// integer outer exponent, a base known to be non-negative, an odd or fractional inner one;
  /// an even inner one with the base in bars); false when a product came to 0 (the chain is 1).
  bool MergeExponents();
  /// The chain becomes the single operand value.
  void ClearTo(TExpressionPtr value);
  /// x^y for an exponent that depends on vName.
  TExpressionPtr ExponentialIntegral(const TBaseExpression* x, const TBaseExpression* y,
                                     const String& vName) const;
  /// x^y for an exponent free of vName.
  TExpressionPtr PowerIntegral(const TBaseExpression* x, const TBaseExpression* y,
                               const String& vName) const;
};

/// A chain of ← → ↑ ↓ ↔ ↕ (botArrow): no derivative by a variable it holds, no integral.
class TArrowExpression : public TBinaryOperationsExpression {
  ZORVAN_CLASS(TArrowExpression)

 public:
  using TBinaryOperationsExpression::TBinaryOperationsExpression;

  /// Raises EExpressionTypeIntegral ("Arrow", the chain's text).
  TExpressionPtr OwnIntegral(const String& vName) const override;
  /// 0 for a chain free of vName; else EOperationsDerivative (botArrow).
  TExpressionPtr Derivative(const String& vName) const override;
  /// The chain's pipeline: only the operands are simplified.
  void Simplify() override;
  /// The precedence of otLeftarrow.
  int GetOwnPrecedence() const override;
  /// botArrow.
  TBinaryOperationType ReadBinaryType() const override;
};

namespace ExpressionDetail {

/// a^b as a plain power chain; consumes both. Kept for the paths of the other aspects that have
/// not moved to TPowerExpression::MakePower yet.
TExpressionPtr PowerStandIn(TExpressionPtr a, TExpressionPtr b);

}  // namespace ExpressionDetail

}  // namespace Zuvevoru
