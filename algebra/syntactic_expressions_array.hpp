// Zuvevoru.Syntactic.Expressions, array aspect: the nodes of array literals - TArrayExpression and
// its vector [a b c], matrix [[a b] [c d]] and block [[[a b] [c d]] [[e f] [g h]]] - whose items
// are expressions, kept in row-major order, with the Make functions that build them from plain
// values.
#pragma once

#include <cstdint>
#include <vector>

#include "algebra/syntactic_expressions_base.hpp"
#include "core/rtl/value.hpp"

namespace Zuvevoru {

/// An array literal: items in row-major order (item (i, j) of an m x n matrix at i*n + j, item
/// (i, j, l) of an m x n x k block at (i*n + j)*k + l) and its sizes. The node keeps its kind and
/// sizes for life: simplification, replacement, derivatives and integrals act item by item.
/// Never degenerated.
class TArrayExpression : public TStructuredExpression {
  ZORVAN_CLASS(TArrayExpression)

 public:
  /// Checks in this order, each raising EArgumentException: items given ("Array expression
  /// items"); sizes given, each at least 1 ("Array expression sizes"); the product of the sizes
  /// is the number of items ("Array expression items count"). Moves from items only once the
  /// checks pass. The context is the first item's.
  TArrayExpression(String aValue, TExpressionList&& items, std::vector<int> sizes);
  ~TArrayExpression() override;

  /// The items, in row-major order.
  const TExpressionList& Data() const { return FData; }
  int Dimension() const { return ReadDimension(); }
  int Length() const { return static_cast<int>(FData.size()); }
  /// The size of dimension dim, from 1; outside 1 to Dimension raises EWrongArgument "Index out
  /// of range".
  int GetSize(int dim) const;

  // --- virtual operations added here, in slot order ---
  /// The number of sizes.
  virtual int ReadDimension() const { return static_cast<int>(FSize.size()); }
  /// Simplify on every item in order.
  virtual void SimplifyItems();
  /// The items' derivatives in order; a failure frees those made and passes on.
  virtual TExpressionList ItemDerivatives(const String& vName) const;
  /// A node of this kind and these sizes over items, with the text "NOT_DEFINED".
  virtual TExpressionPtr NewArray(TExpressionList&& items) const = 0;
  /// The items' Reconstruct texts, in order (empty for a nil item).
  virtual TStrings ItemTexts() const;
  /// The sizes joined by "x": 3, 2x3, 2x2x2.
  virtual String SizeText() const;
  /// "Vector", "Matrix" or "Block".
  virtual String KindName() const = 0;

  // --- overrides ---
  /// The context of the first item that has one.
  TExpressionContext* FindContext() const override;
  void PropagateContext(TExpressionContext* ctx) override;
  /// The precedence of a variable or a call: an array literal is enclosed by its brackets.
  int GetOwnPrecedence() const override;
  bool IsConstant() const override;
  bool DependsOn(const String& vName) const override;
  /// SimplifyItems.
  void Simplify() override;
  /// The array of the items' derivatives, of the same kind and sizes.
  TExpressionPtr Derivative(const String& vName) const override;
  /// The array of the items' integrals; nil as soon as one item has none.
  TExpressionPtr OwnIntegral(const String& vName) const override;
  int ReplaceInChildren(const String& vName, const TBaseExpression& expr) override;
  /// The array of the items' explicit forms.
  TExpressionPtr CreateExplicit(bool simplified) const override;
  /// Hands over the items and forgets the sizes.
  TExpressionList Release() override;
  /// Every item, in row-major order.
  void VisitParts(TExpressionVisitor& visitor) const override;
  /// KindName + " expression: " + SizeText, then per item a line "Item i:" and its print one
  /// level deeper; lines separated by a carriage return, none at the end.
  String Print(int level) const override;
  /// KindName + " expression: " + SizeText.
  String ToString() const override;

 protected:
  const std::vector<int>& Sizes() const { return FSize; }

 private:
  TExpressionList FData;
  std::vector<int> FSize;
};

/// [a b c]: one size, the number of items.
class TVectorExpression : public TArrayExpression {
  ZORVAN_CLASS(TVectorExpression)

 public:
  TVectorExpression(String aValue, TExpressionList&& items);

  TExpressionPtr NewArray(TExpressionList&& items) const override;
  String KindName() const override { return u"Vector"; }
  String Reconstruct() const override;

  /// A vector of the values' literals with the text "NOT_DEFINED"; nil for no values. Reals
  /// within the constant tolerance of π or e become those symbols.
  static TExpressionPtr Make(const Rtl::TArray<TFloat>& values);
  static TExpressionPtr Make(const Rtl::TArray<TComplex>& values);
  static TExpressionPtr Make(const Rtl::TArray<bool>& values);
};

/// [[a b] [c d]]: m rows of n items.
class TMatrixExpression : public TArrayExpression {
  ZORVAN_CLASS(TMatrixExpression)

 public:
  TMatrixExpression(String aValue, TExpressionList&& items, int m, int n);

  TExpressionPtr NewArray(TExpressionList&& items) const override;
  String KindName() const override { return u"Matrix"; }
  String Reconstruct() const override;

  /// A matrix of the values' literals with the text "NOT_DEFINED"; nil for no rows. Every row
  /// must have the first row's length, else EWrongArgument ("Data for Matrix expression must
  /// have rectangular structure", that length, the row's); rows that are all empty raise
  /// "Array expression items".
  static TExpressionPtr Make(const Rtl::TArray<Rtl::TArray<TFloat>>& values);
  static TExpressionPtr Make(const Rtl::TArray<Rtl::TArray<TComplex>>& values);
  static TExpressionPtr Make(const Rtl::TArray<Rtl::TArray<bool>>& values);
};

/// [[[a b] [c d]] [[e f] [g h]]]: m matrices of n rows of k items.
class TBlockExpression : public TArrayExpression {
  ZORVAN_CLASS(TBlockExpression)

 public:
  TBlockExpression(String aValue, TExpressionList&& items, int m, int n, int k);

  TExpressionPtr NewArray(TExpressionList&& items) const override;
  String KindName() const override { return u"Block"; }
  String Reconstruct() const override;

  /// A block of the values' literals with the text "NOT_DEFINED"; nil when there are no
  /// matrices, the first has no rows or its first row no values. Every matrix must have the
  /// first one's row count and every row the first row's length, examined matrix by matrix and
  /// within one its row count before its rows, else EWrongArgument ("Data for Block expression
  /// must have rectangular structure", the expected count, the count found).
  static TExpressionPtr Make(const Rtl::TArray<Rtl::TArray<Rtl::TArray<TFloat>>>& values);
  static TExpressionPtr Make(const Rtl::TArray<Rtl::TArray<Rtl::TArray<TComplex>>>& values);
  static TExpressionPtr Make(const Rtl::TArray<Rtl::TArray<Rtl::TArray<bool>>>& values);
};

}  // namespace Zuvevoru
