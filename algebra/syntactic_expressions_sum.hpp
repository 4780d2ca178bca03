// Zuvevoru.Syntactic.Expressions, sum aspect: TSumExpression, the chain of the sum level (+ -),
// with its factories (MakeSum, MakeDifference), its negation, its derivative and integral and its
// simplification steps (Flatten, RemoveNeutral, FoldConstants); and TLinearExpression, the form
// a*x + b over one variable, which Extract recognises in any tree.
#pragma once

#include <cstdint>
#include <memory>

#include "algebra/syntactic_expressions_chains.hpp"
#include "core/limits.hpp"

namespace Zuvevoru {

/// A chain of + and - (botSum). The sum's own operations raise EUnsupportedExpressionType for a
/// sign of another level.
class TSumExpression : public TBinaryOperationsExpression {
  ZORVAN_CLASS(TSumExpression)

 public:
  using TBinaryOperationsExpression::TBinaryOperationsExpression;

  // --- overrides, in slot order ---
  /// The sum of the operands' integrals; nil when one operand has none.
  TExpressionPtr OwnIntegral(const String& vName) const override;
  /// 0 for a sum free of vName; else the sum of the operands' derivatives, unsimplified.
  TExpressionPtr Derivative(const String& vName) const override;
  /// The precedence of otAdd.
  int GetOwnPrecedence() const override;
  /// botSum.
  TBinaryOperationType ReadBinaryType() const override;
  /// Absorbs minus signs, nested sums and products with a negative first factor; repeats until
  /// nothing changes (at most MaxSumFlattenRuns runs).
  void Flatten() override;
  /// Combines terms of identical text (x + y + x gives 2*x + y) and drops zero terms.
  void RemoveNeutral() override;
  /// Folds the numeric terms into one exact fraction or real literal, placed first when the
  /// first term was numeric and last otherwise (x - 2 - 3 gives x - 5).
  void FoldConstants() override;

  // --- further operations ---
  /// In place: the first operand is negated and, unless the sum is degenerated, every sign
  /// inverted.
  void Negate();

  // --- class functions: node arguments are consumed ---
  /// x1 + x2 without zero terms; -a + -b gives -(a + b), x1 + -b gives x1 - b.
  static TExpressionPtr MakeSum(TExpressionPtr x1, TExpressionPtr x2);
  /// x1 - x2 without zero terms; 0 - x2 gives -x2, x1 - -u gives x1 + u.
  static TExpressionPtr MakeDifference(TExpressionPtr x1, TExpressionPtr x2);
  /// The sum x1 sign x2 ("NOT_DEFINED"), without any test.
  static TExpressionPtr MakeOperation(TExpressionPtr x1, TExpressionPtr x2, const String& sign);
  /// False for "+", true for "-"; another sign raises EUnsupportedExpressionType.
  static bool IsSubtraction(const String& sign);
  /// "+" and "-" exchanged; another sign raises EUnsupportedExpressionType.
  static void InvertSign(String& sign);
  /// numerator/denominator as a product of integer literals when x is such a fraction within
  /// FractionBound (and no integer); else the real literal of x (π and e by their symbols).
  static TExpressionPtr MakeConstant(TFloat x);

 private:
  /// One run of Flatten; whether it changed anything.
  bool FlattenRun();
  void CombineIdenticalTerms();
  /// The term becomes d times its operand (the operand of a leading -u when negated); its sign
  /// carries the sign of d except for the leading term.
  static void MergeTerm(String& sign, TExpressionPtr& operand, std::int64_t d, bool negated,
                        bool leading);
  void RemoveZeroTerms();
};

/// a*x + b over the variable x, a and b free of x; b may be missing. The first operand is
/// MakeProduct (a, x): x itself for a = 1, -x for a = -1; then A is a private literal. X, A and
/// B point into the node's own tree: they stay valid while the node is only read, and become
/// nil (A keeps a private literal) once an operation rewrites or releases the node.
class TLinearExpression : public TSumExpression {
  ZORVAN_CLASS(TLinearExpression)

 public:
  /// Takes x, a and b (b may be nil) only once its checks pass, so a refused caller still
  /// holds them. Raises ENULLArgument for a missing x or a; EWrongArgument for a zero or
  /// not-a-number coefficient and for a coefficient or free term that depends on x.
  TLinearExpression(String aValue, std::unique_ptr<TVariableExpression>&& x, TExpressionPtr&& a,
                    TExpressionPtr&& b);
  ~TLinearExpression() override;

  const TVariableExpression* X() const { return FX; }
  const TBaseExpression* A() const { return FA; }
  /// Nil when there is no free term.
  const TBaseExpression* B() const { return FB; }

  /// The operations that may rewrite the operands first forget X, A and B.
  void Simplify() override;
  TExpressionList Release() override;
  int ReplaceInChildren(const String& vName, const TBaseExpression& expr) override;

  /// The linear form of expr in vName, built from copies and new nodes (expr is untouched and
  /// never aliased); nil when expr is not of that form (or does not depend on vName).
  static std::unique_ptr<TLinearExpression> Extract(const TBaseExpression* expr,
                                                    const String& vName);

 private:
  struct TLinearParts;
  /// The operands of a*x + b and where X, A and B sit in them, after the checks.
  static TLinearParts Parts(std::unique_ptr<TVariableExpression>&& x, TExpressionPtr&& a,
                            TExpressionPtr&& b);
  TLinearExpression(String aValue, TLinearParts&& parts);
  void Forget();

  TExpressionPtr FAData;
  const TVariableExpression* FX = nullptr;
  const TBaseExpression* FA = nullptr;
  const TBaseExpression* FB = nullptr;
};

}  // namespace Zuvevoru
