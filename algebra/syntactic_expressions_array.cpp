// Zuvevoru.Syntactic.Expressions, array aspect: the array nodes' checks, their item-by-item
// operations and texts, and the Make functions, one routine per rank.
#include "algebra/syntactic_expressions_array.hpp"

#include <utility>

#include "algebra/syntactic_expressions.hpp"
#include "core/syntactic_builder.hpp"
#include "core/utilities.hpp"

namespace Zuvevoru {

namespace {

// Wraps a size as a 64-bit value, so that EWrongArgument can report both the expected and the
// found count.
TValue Count(std::size_t n) { return TValue::From(static_cast<std::int64_t>(n)); }

// Narrows a container size to the int the array constructors take for each dimension.
int Size(std::size_t n) { return static_cast<int>(n); }

/// The items as they are handed to a constructor: the checks of TArrayExpression, then the move.
TExpressionList Checked(TExpressionList&& items, const std::vector<int>& sizes) {
  // The checks run in a fixed order: no items, then no sizes, then a size below 1, then a mismatch
  // between the product of the sizes and the item count. Each raises EArgumentException.
  if (items.empty()) throw Rtl::EArgumentException(u"Array expression items");
  if (sizes.empty()) throw Rtl::EArgumentException(u"Array expression sizes");
  // Sizes below 1 shape no array, even where their product is the item count.
  for (int size : sizes) {
    if (size < 1) throw Rtl::EArgumentException(u"Array expression sizes");
  }
  const auto count = static_cast<std::int64_t>(items.size());
  std::int64_t product = 1;
  // Every size is at least 1, so the product never falls. Once it passes the count it can never
  // equal it again, and the loop stops there, which keeps the product from growing without bound.
  // Example: 6 items with sizes {7, 1000} stop at 7, which is not 6, so the call raises.
  for (std::size_t i = 0; i < sizes.size() && product <= count; ++i) product *= sizes[i];
  if (product != count) throw Rtl::EArgumentException(u"Array expression items count");
  return std::move(items);
}

// --- Make: one routine per rank, over the element type -------------------------------------

template <class T>
TExpressionPtr Literal(const Rtl::TArrayItem<T>& value) {
  // Converts the array item to T and wraps it as a literal leaf.
  return TLiteralExpression::Make(static_cast<T>(value));
}

template <class T>
TExpressionPtr MakeVector(const Rtl::TArray<T>& values) {
  // Empty data gives nil rather than an empty vector, which Checked would refuse.
  if (values.empty()) return nullptr;
  TExpressionList items;
  items.reserve(values.size());
  for (const auto& value : values) items.push_back(Literal<T>(value));
  // The shape is the item count, set by the vector constructor.
  return std::make_unique<TVectorExpression>(String(SNotDefined), std::move(items));
}

template <class T>
TExpressionPtr MakeMatrix(const Rtl::TArray<Rtl::TArray<T>>& values) {
  if (values.empty()) return nullptr;
  // The first row sets the column count, and every row is compared with it. Rows of lengths 3, 3,
  // 2 raise with 3 expected and 2 found. When every row is empty, the item list is empty and the
  // constructor raises instead.
  const std::size_t n = values[0].size();
  for (const Rtl::TArray<T>& row : values) {
    if (row.size() != n) {
      throw EWrongArgument(u"Data for Matrix expression must have rectangular structure", Count(n),
                           Count(row.size()));
    }
  }
  TExpressionList items;
  // Items are laid out row after row, so row i, column j lands at index i·n + j.
  items.reserve(values.size() * n);
  for (const Rtl::TArray<T>& row : values) {
    for (const auto& value : row) items.push_back(Literal<T>(value));
  }
  return std::make_unique<TMatrixExpression>(String(SNotDefined), std::move(items),
                                             Size(values.size()), Size(n));
}

template <class T>
TExpressionPtr MakeBlock(const Rtl::TArray<Rtl::TArray<Rtl::TArray<T>>>& values) {
  // Unlike a matrix, a block with an empty first matrix or an empty first row gives nil. Every
  // later matrix and row must match the first one's sizes.
  if (values.empty() || values[0].empty() || values[0][0].empty()) return nullptr;
  const std::size_t n = values[0].size();
  const std::size_t k = values[0][0].size();
  const String message = u"Data for Block expression must have rectangular structure";
  for (const Rtl::TArray<Rtl::TArray<T>>& matrix : values) {
    if (matrix.size() != n) throw EWrongArgument(message, Count(n), Count(matrix.size()));
    for (const Rtl::TArray<T>& row : matrix) {
      if (row.size() != k) throw EWrongArgument(message, Count(k), Count(row.size()));
    }
  }
  TExpressionList items;
  // Items run by matrix, then row, then column: element (a, b, c) lands at index (a·n + b)·k + c.
  items.reserve(values.size() * n * k);
  for (const Rtl::TArray<Rtl::TArray<T>>& matrix : values) {
    for (const Rtl::TArray<T>& row : matrix) {
      for (const auto& value : row) items.push_back(Literal<T>(value));
    }
  }
  return std::make_unique<TBlockExpression>(String(SNotDefined), std::move(items),
                                            Size(values.size()), Size(n), Size(k));
}

}  // namespace

// --- TArrayExpression -------------------------------------------------------------------------

ZORVAN_DEFINE_CLASS(TArrayExpression, TStructuredExpression)

TArrayExpression::TArrayExpression(String aValue, TExpressionList&& items, std::vector<int> sizes)
    : TStructuredExpression(std::move(aValue)),
      FData(Checked(std::move(items), sizes)),
      FSize(std::move(sizes)) {
  // Runs after FData and FSize are both set, so the context work sees the checked items.
  InitializeContext();
}

// Hands the whole item list to DestroyTree in one call, instead of letting each item be freed on
// its own.
TArrayExpression::~TArrayExpression() { ExpressionDetail::DestroyTree(std::move(FData)); }

int TArrayExpression::GetSize(int dim) const {
  // dim counts from 1: dim 1 reads FSize[0], and the last valid dim is the rank.
  CheckIndexRange(dim, FSize.size(), 1);
  return FSize[static_cast<std::size_t>(dim - 1)];
}

void TArrayExpression::SimplifyItems() { SimplifyList(FData, false); }

TExpressionList TArrayExpression::ItemDerivatives(const String& vName) const {
  return Derivatives(FData, vName);
}

TStrings TArrayExpression::ItemTexts() const { return GetReconstructed(FData); }

// Sizes joined by 'x', so {2, 3} gives "2x3" and a vector of 4 gives "4".
String TArrayExpression::SizeText() const {
  String text;
  for (std::size_t i = 0; i < FSize.size(); ++i) {
    if (i > 0) text += u'x';
    text += Rtl::IntToStr(FSize[i]);
  }
  return text;
}

TExpressionContext* TArrayExpression::FindContext() const {
  // When the depth guard is already full, the search gives nil instead of going one level deeper.
  if (TDepthGuard::Full()) return nullptr;
  const TDepthGuard guard;
  return GetDataContext(FData);
}

void TArrayExpression::PropagateContext(TExpressionContext* ctx) {
  const TDepthGuard guard;
  SetDataContext(FData, ctx);
}

int TArrayExpression::GetOwnPrecedence() const { return TUtilities::GetArrayPrecedence(); }

bool TArrayExpression::IsConstant() const {
  const TDepthGuard guard;
  return AreConstant(FData);
}

bool TArrayExpression::DependsOn(const String& vName) const {
  const TDepthGuard guard;
  return IsDependant(FData, vName);
}

void TArrayExpression::Simplify() {
  const TDepthGuard guard;
  SimplifyItems();
}

TExpressionPtr TArrayExpression::Derivative(const String& vName) const {
  const TDepthGuard guard;
  // Differentiates each item, and NewArray keeps this node's kind and shape.
  return NewArray(ItemDerivatives(vName));
}

TExpressionPtr TArrayExpression::OwnIntegral(const String& vName) const {
  const TDepthGuard guard;
  std::optional<TExpressionList> integrals = Integrals(FData, vName);
  // When the items yield no integral list, the array has no integral of its own.
  if (!integrals) return nullptr;
  return NewArray(std::move(*integrals));
}

int TArrayExpression::ReplaceInChildren(const String& vName, const TBaseExpression& expr) {
  return ReplaceInList(FData, vName, expr);
}

TExpressionPtr TArrayExpression::CreateExplicit(bool simplified) const {
  TExpressionList items;
  items.reserve(FData.size());
  for (const TExpressionPtr& item : FData) {
    // Each item is made explicit on its own, and the results are rebuilt into an array of the same
    // shape.
    items.push_back(ExplicitExpression(item.get(), simplified));
  }
  return NewArray(std::move(items));
}

TExpressionList TArrayExpression::Release() {
  // The shape is cleared along with the released items, so the emptied node keeps no sizes.
  FSize.clear();
  return ReleaseList(FData);
}

void TArrayExpression::VisitParts(TExpressionVisitor& visitor) const {
  for (const TExpressionPtr& item : FData) visitor.Child(item.get());
}

String TArrayExpression::Print(int level) const {
  const TDepthGuard guard;
  const String indent = ExpressionDetail::Indent(level);
  String text = indent + ToString();
  for (std::size_t i = 0; i < FData.size(); ++i) {
    // Each item gets a header line carrying its index from 0, and the item itself is printed one
    // level deeper. Lines are separated by carriage returns.
    text += u'\r' + indent + u"Item " + Rtl::IntToStr(static_cast<std::int64_t>(i)) + u":\r";
    text += ExpressionDetail::PrintOf(FData[i].get(), level + 1);
  }
  return text;
}

// The kind name followed by the size text, such as "… expression: 2x3".
String TArrayExpression::ToString() const { return KindName() + u" expression: " + SizeText(); }

// --- the three kinds --------------------------------------------------------------------------

ZORVAN_DEFINE_CLASS(TVectorExpression, TArrayExpression)
ZORVAN_DEFINE_CLASS(TMatrixExpression, TArrayExpression)
ZORVAN_DEFINE_CLASS(TBlockExpression, TArrayExpression)

TVectorExpression::TVectorExpression(String aValue, TExpressionList&& items)
    : TArrayExpression(std::move(aValue), std::move(items), {Size(items.size())}) {}

TExpressionPtr TVectorExpression::NewArray(TExpressionList&& items) const {
  // The vector's shape comes from the new item count, so any number of items is accepted.
  return std::make_unique<TVectorExpression>(String(SNotDefined), std::move(items));
}

String TVectorExpression::Reconstruct() const {
  const TDepthGuard guard;
  return TBuilder::BuildVector(ItemTexts());
}

TMatrixExpression::TMatrixExpression(String aValue, TExpressionList&& items, int m, int n)
    : TArrayExpression(std::move(aValue), std::move(items), {m, n}) {}

TExpressionPtr TMatrixExpression::NewArray(TExpressionList&& items) const {
  // The shape is copied from this node, so the new item list must hold m·n items or Checked
  // raises.
  return std::make_unique<TMatrixExpression>(String(SNotDefined), std::move(items), Sizes()[0],
                                             Sizes()[1]);
}

String TMatrixExpression::Reconstruct() const {
  const TDepthGuard guard;
  // The item texts go to the builder with the row and column counts to lay them out.
  return TBuilder::BuildMatrix(ItemTexts(), Sizes()[0], Sizes()[1]);
}

TBlockExpression::TBlockExpression(String aValue, TExpressionList&& items, int m, int n, int k)
    : TArrayExpression(std::move(aValue), std::move(items), {m, n, k}) {}

TExpressionPtr TBlockExpression::NewArray(TExpressionList&& items) const {
  // The three sizes are copied, so the new list must hold m·n·k items.
  return std::make_unique<TBlockExpression>(String(SNotDefined), std::move(items), Sizes()[0],
                                            Sizes()[1], Sizes()[2]);
}

String TBlockExpression::Reconstruct() const {
  const TDepthGuard guard;
  return TBuilder::BuildBlock(ItemTexts(), Sizes()[0], Sizes()[1], Sizes()[2]);
}

TExpressionPtr TVectorExpression::Make(const Rtl::TArray<TFloat>& values) {
  // Each Make overload forwards to the routine for its rank; empty data gives nil.
  return MakeVector(values);
}
TExpressionPtr TVectorExpression::Make(const Rtl::TArray<TComplex>& values) {
  return MakeVector(values);
}
TExpressionPtr TVectorExpression::Make(const Rtl::TArray<bool>& values) {
  return MakeVector(values);
}
TExpressionPtr TMatrixExpression::Make(const Rtl::TArray<Rtl::TArray<TFloat>>& values) {
  return MakeMatrix(values);
}
TExpressionPtr TMatrixExpression::Make(const Rtl::TArray<Rtl::TArray<TComplex>>& values) {
  return MakeMatrix(values);
}
TExpressionPtr TMatrixExpression::Make(const Rtl::TArray<Rtl::TArray<bool>>& values) {
  return MakeMatrix(values);
}
TExpressionPtr TBlockExpression::Make(const Rtl::TArray<Rtl::TArray<Rtl::TArray<TFloat>>>& values) {
  return MakeBlock(values);
}
TExpressionPtr TBlockExpression::Make(
    const Rtl::TArray<Rtl::TArray<Rtl::TArray<TComplex>>>& values) {
  return MakeBlock(values);
}
TExpressionPtr TBlockExpression::Make(const Rtl::TArray<Rtl::TArray<Rtl::TArray<bool>>>& values) {
  return MakeBlock(values);
}

}  // namespace Zuvevoru
