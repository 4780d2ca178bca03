// Zuvevoru.Syntactic.Expressions, unary aspect: TUnaryOperatorExpression, one prefix, postfix or
// outfix operator over one operand, with its factories (Negate, Sqrt, Factorial, Abs), its
// recognisers, its bracketing and its derivatives, integrals and simplification; and the
// non-recursive destruction that every node with children uses.
#pragma once

#include "algebra/syntactic_expressions_base.hpp"

namespace Zuvevoru {

class TPowerExpression;

/// One unary operator over one operand: -x, √x, ¬b (prefix), x! (postfix), |x|, ‖x‖ (outfix,
/// the sign holding the opening and the closing character). A degenerated node (empty sign)
/// stands for its operand.
class TUnaryOperatorExpression : public TStructuredExpression {
  ZORVAN_CLASS(TUnaryOperatorExpression)

 public:
  /// Takes the operand (which may be nil) and the context it carries.
  TUnaryOperatorExpression(String aValue, String aSign, TOperatorPosition pos,
                           TExpressionPtr anOperand);
  ~TUnaryOperatorExpression() override;

  /// The sign as written; empty when degenerated.
  const String& Sign() const { return FSign; }
  TOperatorPosition Position() const { return FPosition; }
  const TBaseExpression* Operand() const { return FOperand.get(); }
  TBaseExpression* Operand() { return FOperand.get(); }
  /// The unary type of Sign; otUnknown when degenerated.
  TOperatorType OperatorType() const;

  // --- virtual operations added here, in slot order ---
  /// A degenerated structured operand that has a child is replaced by that child.
  virtual void MergeDegeneratedOperand();
  /// Whether opnd is printed in parentheses. Raises EOperationNotApplicable ("Unary Enclose",
  /// opnd's primary text) for a node class no rule covers.
  virtual bool MustEnclose(const TBaseExpression* opnd) const;

  // --- overrides ---
  TExpressionContext* FindContext() const override;
  void PropagateContext(TExpressionContext* ctx) override;
  TExpressionPtr OwnIntegral(const String& vName) const override;
  String Reconstruct() const override;
  bool IsConstant() const override;
  bool DependsOn(const String& vName) const override;
  TExpressionPtr Derivative(const String& vName) const override;
  void Simplify() override;
  String Print(int level) const override;
  /// The operand.
  void VisitParts(TExpressionVisitor& visitor) const override;
  int GetOwnPrecedence() const override;
  void Degenerate() override { FSign.clear(); }
  int ReplaceInChildren(const String& vName, const TBaseExpression& expr) override;
  TExpressionPtr CreateExplicit(bool simplified) const override;
  bool IsDegenerated() const override { return FSign.empty(); }
  /// The operand.
  TBaseExpression* Degenerated() const override { return FOperand.get(); }
  /// Hands over the operand and clears the sign.
  TExpressionList Release() override;
  String ToString() const override;

  // --- class functions: the factories consume expr ---
  /// 0 for zero; u for -u; the negated literal for a real value; else -expr.
  static TExpressionPtr Negate(TExpressionPtr expr);
  /// 0, 1, ∞ and NaN for themselves; else √expr.
  static TExpressionPtr Sqrt(TExpressionPtr expr);
  /// 1 for 0 and 1; ∞ and NaN for themselves; else expr!.
  static TExpressionPtr Factorial(TExpressionPtr expr);
  /// 0, 1, ∞ and NaN for themselves; else |expr|.
  static TExpressionPtr Abs(TExpressionPtr expr);
  /// (1/(2·√u))·u' for the operand u, consumed; 0 when it does not depend on vName.
  static TExpressionPtr SqrtDerivative(TExpressionPtr operand, const String& vName);
  /// expr (or the operand of a degenerated wrapper) is a unary minus over the literal 1.
  static bool IsNegation(const TBaseExpression* expr);
  /// expr is a non-degenerated unary node of type t.
  static bool IsUnary(const TBaseExpression* expr, TOperatorType t);
  /// The same, and when vName is not empty the operand is the variable vName.
  static bool IsUnary(const TBaseExpression* expr, TOperatorType t, const String& vName);

 private:
  /// The operand, when it is a non-degenerated unary node of type t; nil otherwise.
  TUnaryOperatorExpression* OperandOfType(TOperatorType t) const;
  /// The operand is replaced by its own operand, which the inner node hands over.
  void LiftInnerOperand();
  /// Whether an outfix node encloses an operand printed as that text.
  bool OutfixEncloses(std::u16string_view operand) const;
  /// (2/3)·x^(3/2) for the variable, the same over a for a linear operand; nil otherwise.
  TExpressionPtr SquareRootIntegral(const String& vName) const;
  /// u·|u|/(2·a) for a linear operand u = a·x + b; nil otherwise.
  TExpressionPtr AbsoluteIntegral(const String& vName) const;
  void SimplifySquareRoot();
  /// √(x^y) becomes x^(y·1/2), |x|^(y·1/2) with absoluteBase (y is 2k with an odd k, or
  /// even); the node then stands for the power.
  void HalveExponent(TPowerExpression& power, bool absoluteBase);
  void SimplifyAbsolute();

  String FSign;
  TOperatorPosition FPosition;
  TExpressionPtr FOperand;
};

namespace ExpressionDetail {

/// Frees the nodes and everything below them without recursion: a tree that factories made
/// deeper than any operation may walk is still freed without exhausting the stack. The
/// destructors of the nodes with children hand their children here.
void DestroyTree(TExpressionList&& nodes);
void DestroyTree(TExpressionPtr&& node);

/// The text has the character outside every bracket pair.
bool HasAtTopLevel(std::u16string_view text, Rtl::Char c);

/// e is -1 in either form a tree writes it: the literal (TLiteralExpression::IsNegation) or
/// the minus over the literal 1 (TUnaryOperatorExpression::IsNegation).
bool IsMinusOne(const TBaseExpression* e);

}  // namespace ExpressionDetail

}  // namespace Zuvevoru
