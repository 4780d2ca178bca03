// Zuvevoru.Syntactic.Expressions, product aspect: TProductExpression, the chain of the product
// level (* / • ×), with its factories (MakeProduct, MakeDivision), its tests and splitting,
// the product and quotient rules, its own integral, expansion over sums and its simplification
// steps (Flatten, RemoveNeutral, FoldConstants with AbsorbNegation).
#pragma once

#include <memory>

#include "algebra/fractions.hpp"
#include "algebra/syntactic_expressions_chains.hpp"
#include "core/limits.hpp"

namespace Zuvevoru {

using Zovazadidu::TFraction;

/// A chain of * / • × (botProduct). A factor after "*", "•" or "×" (and the first operand)
/// belongs to the numerator, a factor after "/" to the denominator. The product's own
/// operations raise EUnsupportedExpressionType for a sign of another level.
class TProductExpression : public TBinaryOperationsExpression {
  ZORVAN_CLASS(TProductExpression)

 public:
  using TBinaryOperationsExpression::TBinaryOperationsExpression;

  // --- overrides, in slot order ---
  /// 1/x and 1/(a·x+b) give logarithms; constant factors are pulled out of the integral of
  /// the rest; nil when no rule applies.
  TExpressionPtr OwnIntegral(const String& vName) const override;
  /// The product rule, or the quotient rule when there are "/" factors; unsimplified.
  TExpressionPtr Derivative(const String& vName) const override;
  /// The precedence of otMultiply.
  int GetOwnPrecedence() const override;
  /// botProduct.
  TBinaryOperationType ReadBinaryType() const override;
  /// Splices nested products, cancels and gathers minus signs, merges factors of one base into
  /// a power and turns negative exponents into divisions; repeats until nothing changes.
  void Flatten() override;
  /// Drops factors 1, reduces a zero numerator to 0, cancels equal factors above and below
  /// the line (never a factor 0, so 0/0 stays).
  void RemoveNeutral() override;
  /// Folds the numeric factors into one leading integer, exact fraction or real.
  void FoldConstants() override;
  /// An operand can expand, or a sum is a factor that is not under "/". A sign of another
  /// level raises EOperationNotApplicable ("Expand", sign).
  bool CanExpand() const override;
  /// Distributes the product over its sum factors; nil when nothing expands (or the terms
  /// would exceed MaxExpansionTerms).
  TExpressionPtr Expand() const override;

  // --- further operations ---
  /// Degenerated, or every sign is "*" or "/".
  bool IsInvertible() const;
  /// In place: the first operand is replaced by its negation; the signs stay.
  void Negate();
  /// A new tree: numerator chain, divided by the denominator chain when there is one.
  TExpressionPtr ToFraction() const;
  /// Copies of the numerator and denominator factors, each half a well-formed chain (k items,
  /// k - 1 signs; the denominator joined by "*"). The product is unchanged. Out lists are
  /// replaced.
  void SplitFraction(TExpressionList& numerator, TExpressionList& denominator,
                     TStrings& numeratorSigns, TStrings& denominatorSigns) const;
  /// Copies of the factors free of vName into constant, of those that depend on it into
  /// variable, in order; a minus over a dependent factor moves to the constant part as -1. An
  /// empty part is nil.
  void SplitByVariable(const String& vName, std::unique_ptr<TProductExpression>& constant,
                       std::unique_ptr<TProductExpression>& variable) const;
  /// A two-operand product of -1 and a sum, variable, item, call or user-function call becomes
  /// the (degenerated) negation of that operand. True when it did so.
  bool AbsorbNegation();

  // --- class functions: node arguments are consumed ---
  /// x1·x2 with the identities of NaN, 0 (not against ∞), 1 and -1.
  static TExpressionPtr MakeProduct(TExpressionPtr x1, TExpressionPtr x2);
  /// x1/x2 with the identities of NaN, a divisor 1 or -1 and a zero dividend over a nonzero
  /// divisor; 0/0 stays 0/0.
  static TExpressionPtr MakeDivision(TExpressionPtr x1, TExpressionPtr x2);
  /// The product operand1 sign operand2 ("NOT_DEFINED"), without any test.
  static TExpressionPtr MakeOperation(TExpressionPtr operand1, TExpressionPtr operand2,
                                      const String& sign);
  /// ((m0·m1)·m2)... with MakeProduct; nil for no multipliers.
  static TExpressionPtr SimplifyProduct(TExpressionList multipliers);
  /// expr's This is a product of integer literals (up to rounding): r is their exact fraction.
  /// Otherwise false with r = 1. expr is not consumed. Raises Rtl::EDivByZero "Zero
  /// denominator not allowed" for divisors that multiply to 0, and Rtl::EIntOverflow when the
  /// numerator or denominator leaves 64 bits.
  static bool IsRational(const TBaseExpression* expr, TFraction& r);
  /// The product rule over the multipliers joined by operators; nil for none.
  static TExpressionPtr ProductDerivative(TExpressionList multipliers, TStrings operators,
                                          const String& vName);
  /// The quotient rule for n/d.
  static TExpressionPtr DivisionDerivative(TExpressionPtr n, TExpressionPtr d, const String& vName);
  /// True for "*" and "/", false for "•" and "×"; another sign raises
  /// EUnsupportedExpressionType.
  static bool IsInvertibleSign(const String& sign);
  /// True for "/", false for "*", "•" and "×"; another sign raises EUnsupportedExpressionType.
  static bool IsDivision(const String& sign);
  /// "*" and "/" exchanged; another sign raises EUnsupportedExpressionType.
  static void InvertSign(String& sign);

 private:
  /// The integral of 1/u.
  TExpressionPtr ReciprocalIntegral(const TBaseExpression& u, const String& vName) const;
  /// Step 2 of Expand: the product distributed over its sum factors.
  TExpressionPtr Distribute() const;

  friend class TProductFlattener;  // the phases of Flatten work on the operand lists
};

/// The product 1/2 (not the literal 0.5).
TExpressionPtr MakeOneHalf();

}  // namespace Zuvevoru
