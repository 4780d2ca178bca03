// Zuvevoru.Syntactic.Expressions, chains aspect: TBinaryOperationsExpression, the flat chain of n
// operands and n - 1 signs of one binary level, with its printing, its fixed simplification
// pipeline whose steps the sum, product and power chains fill in, expansion and the operand
// surgery those steps use; and the logical and relational chains.
#pragma once

#include <vector>

#include "algebra/syntactic_expressions_base.hpp"
#include "algebra/syntactic_expressions_unary.hpp"

namespace Zuvevoru {

/// n operands joined by n - 1 signs of one binary level: sign i stands between operand i and
/// operand i + 1. With one operand and no sign the chain is degenerated and stands for that
/// operand. After Release or DestroyOperations it holds nothing (OperationCount -1).
class TBinaryOperationsExpression : public TStructuredExpression {
  ZORVAN_CLASS(TBinaryOperationsExpression)

 public:
  /// Takes both lists, moving from them only when there is exactly one operand more than
  /// signs; otherwise raises EArgumentException "Operator-Operand count" and the caller still
  /// holds them.
  TBinaryOperationsExpression(String aValue, TStrings&& theOperators,
                              TExpressionList&& theOperands);
  ~TBinaryOperationsExpression() override;

  const TStrings& Operators() const { return FOperators; }
  const TExpressionList& Operands() const { return FOperands; }
  /// Operands - 1; -1 without operands.
  int OperationCount() const { return static_cast<int>(FOperands.size()) - 1; }
  TBinaryOperationType BinaryType() const { return ReadBinaryType(); }

  // --- virtual operations added here, in slot order ---
  /// The level of the first sign; botUnknown without signs.
  virtual TBinaryOperationType ReadBinaryType() const;
  /// Every operand simplified, degenerated operands merged.
  virtual void SimplifyOperands();
  /// Every degenerated structured operand that has a child is replaced by that child.
  virtual void MergeDegeneratedOperands();
  /// Hooks of the simplification pipeline, empty here: splice nested chains of the same kind,
  /// drop neutral operands, combine constant operands.
  virtual void Flatten() {}
  virtual void RemoveNeutral() {}
  virtual void FoldConstants() {}
  /// Some operand's This is a chain that can expand.
  virtual bool CanExpandOperands() const;
  /// A new chain of the expanded operands (copies of the others); nil when none can expand.
  virtual TExpressionPtr ExpandOperands() const;
  /// Whether operand index (opnd) is printed in parentheses. Raises EOperationNotApplicable
  /// ("MustEnclose", opnd's primary text) for a node class no rule covers.
  virtual bool MustEnclose(int index, const TBaseExpression* opnd) const;
  virtual bool CanExpand() const { return CanExpandOperands(); }
  virtual TExpressionPtr Expand() const { return ExpandOperands(); }

  // --- overrides ---
  TExpressionContext* FindContext() const override;
  void PropagateContext(TExpressionContext* ctx) override;
  String Reconstruct() const override;
  bool IsConstant() const override;
  bool DependsOn(const String& vName) const override;
  /// One pass: SimplifyOperands, MergeDegeneratedOperands, Flatten, RemoveNeutral,
  /// FoldConstants.
  void Simplify() override;
  String Print(int level) const override;
  /// Every operand in order.
  void VisitParts(TExpressionVisitor& visitor) const override;
  /// The precedence of the first sign's operator type.
  int GetOwnPrecedence() const override;
  /// Frees the operands from the last down to the second and empties the signs.
  void Degenerate() override;
  int ReplaceInChildren(const String& vName, const TBaseExpression& expr) override;
  TExpressionPtr CreateExplicit(bool simplified) const override;
  bool IsDegenerated() const override { return OperationCount() == 0; }
  /// The first operand; nil without operands.
  TBaseExpression* Degenerated() const override;
  /// Hands over the operands and empties the signs.
  TExpressionList Release() override;
  String ToString() const override;

  // --- operand and sign operations for the simplification steps; an index outside the chain
  // raises EArgumentOutOfRangeException ---
  /// Removes operand i and sign i (i < OperationCount) and frees the operand.
  void DeleteOperand(int i);
  /// Removes operand i + 1 and sign i and frees the operand.
  void DeleteNextOperand(int i);
  /// Inserts sign at sign position i and expr at operand position i.
  void InsertOperand(int i, String sign, TExpressionPtr expr);
  /// Inserts sign at sign position i and expr at operand position i + 1.
  void InsertNextOperand(int i, String sign, TExpressionPtr expr);
  /// One entry per operand: whether it has a plain real value, and the value (NaN without
  /// one). The number of operands that have one.
  int GetRealValues(std::vector<bool>& flags, std::vector<TFloat>& values) const;
  /// Frees the operands and the signs; the chain then holds nothing.
  void DestroyOperations();
  /// DestroyOperations, leaving empty lists.
  void ClearOperations() { DestroyOperations(); }

  // --- class functions: they consume the lists ---
  /// Nil for no operands; the operand itself for one; else the chain of kind bt
  /// (CreateBinaryExpression with the text "NOT_DEFINED").
  static TExpressionPtr MakeBinary(TBinaryOperationType bt, TExpressionList operands,
                                   TStrings operators);
  /// The operands joined by Sign each time, as a chain of Sign's level; nil for no operands.
  static TExpressionPtr MakeBinary(TExpressionList expressions, const String& Sign);

 protected:
  TExpressionList& MutableOperands() { return FOperands; }
  TStrings& MutableOperators() { return FOperators; }

 private:
  /// Raises EArgumentOutOfRangeException unless 0 <= i <= limit.
  void CheckOperandIndex(int i, int limit) const;

  TStrings FOperators;
  TExpressionList FOperands;
};

/// A chain of & and \ (botLogical), with no algebra of its own.
class TLogicalExpression : public TBinaryOperationsExpression {
  ZORVAN_CLASS(TLogicalExpression)

 public:
  using TBinaryOperationsExpression::TBinaryOperationsExpression;

  TBinaryOperationType ReadBinaryType() const override;
  int GetOwnPrecedence() const override;
  /// Raises EExpressionTypeIntegral ("Logical", the chain's text).
  TExpressionPtr OwnIntegral(const String& vName) const override;
  /// 0 for a chain free of vName; else EOperationsDerivative (botLogical).
  TExpressionPtr Derivative(const String& vName) const override;
};

/// A chain of ≡ ≈ ≠ > < ≥ ≤ (botRelational), with no algebra of its own.
class TRelationalExpression : public TBinaryOperationsExpression {
  ZORVAN_CLASS(TRelationalExpression)

 public:
  using TBinaryOperationsExpression::TBinaryOperationsExpression;

  TBinaryOperationType ReadBinaryType() const override;
  int GetOwnPrecedence() const override;
  /// Raises EExpressionTypeIntegral ("Relational", the chain's text).
  TExpressionPtr OwnIntegral(const String& vName) const override;
  /// 0 for a chain free of vName; else EOperationsDerivative (botRelational).
  TExpressionPtr Derivative(const String& vName) const override;
};

}  // namespace Zuvevoru
