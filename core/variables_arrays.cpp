// Zuvevoru.Variables, arrays: the generic array, matrix and block variables, their value test,
// sizes, texts and item and slice access, instantiated for the three item types.
#include <array>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "core/exceptions.hpp"
#include "core/syntactic_builder.hpp"
#include "core/variables.hpp"

namespace Zuvevoru {

namespace {

using TIndexes = TIndexedVariable::TIndexes;

/// Item i of a after the range check.
template <class A>
auto& At(A& a, int i) {
  CheckIndexRange(i, a.size());
  return a[static_cast<std::size_t>(i)];
}

template <class E>
TValue ItemValue(const Rtl::TArrayItem<E>& item) {
  return TValue::From(static_cast<E>(item));
}

/// The sizes in brackets, [2][3], or "NULL" without data.
String SizesText(int count, std::initializer_list<int> sizes) {
  if (count == 0) return u"NULL";
  TStrings texts;
  for (int size : sizes) texts.push_back(Rtl::IntToStr(size));
  return TBuilder::BuildArrayIndexes(texts);
}

int Length(std::size_t size) { return static_cast<int>(size); }

/// An index list of IndexCount entries, else EIndexCount.
void CheckIndexCount(const TIndexedVariable& a, TIndexes indexes) {
  const int count = a.IndexCount();
  if (Length(indexes.size()) != count) throw EIndexCount(count, Length(indexes.size()));
}

/// The type of what an index list addresses in a matrix or block of E: E with no index free,
/// the array of E with one, the matrix of E with two. A list of another length than the index
/// count raises EIndexCount, one whose every index is free ESlicingNotImplemented.
template <class E>
PTypeInfo SliceType(const TIndexedVariable& a, TIndexes indexes) {
  CheckIndexCount(a, indexes);
  int free = 0;
  for (int i : indexes) free += i < 0 ? 1 : 0;
  if (free == a.IndexCount()) throw ESlicingNotImplemented(a.Name());
  if (free == 0) return Rtl::TypeInfoOf<E>();
  return free == 1 ? Rtl::TypeInfoOf<TArray<E>>() : Rtl::TypeInfoOf<TArray<TArray<E>>>();
}

}  // namespace

// --- TBaseArrayVariable -------------------------------------------------------------------------

template <class T>
void TBaseArrayVariable<T>::SetValue(const TValue& value) {
  if (!value.IsEmpty() && !TUtilities::TypeCompatible(GetValueType(), value.TypeInfo())) {
    throw Rtl::EArgumentException(u"Value is not an array.");
  }
  // No type at all raises the invalid cast; an empty value of any type reads as no data.
  FData = value.AsType<TItems>();
}

// --- TArrayVariable -----------------------------------------------------------------------------

template <class E>
E TArrayVariable<E>::Values(int i) const {
  return At(this->Data(), i);
}

template <class E>
String TArrayVariable<E>::ValueToString() const {
  return SizesText(Length(), {Length()});
}

template <class E>
TValue TArrayVariable<E>::GetItemValue(TIndexes indexes) const {
  CheckIndexCount(*this, indexes);
  return ItemValue<E>(At(this->Data(), indexes[0]));
}

template <class E>
void TArrayVariable<E>::SetItemValue(TIndexes indexes, const TValue& v) {
  CheckIndexCount(*this, indexes);
  const E item = v.AsType<E>();
  At(this->MutableData(), indexes[0]) = item;
}

template <class E>
PTypeInfo TArrayVariable<E>::GetItemType(TIndexes) const {
  return Rtl::TypeInfoOf<E>();
}

// --- TMatrixVariable ----------------------------------------------------------------------------

template <class E>
int TMatrixVariable<E>::ColumnCount() const {
  return this->Data().empty() ? 0 : Length(this->Data()[0].size());
}

template <class E>
E TMatrixVariable<E>::Values(int row, int column) const {
  return At(At(this->Data(), row), column);
}

template <class E>
String TMatrixVariable<E>::ValueToString() const {
  return SizesText(RowCount(), {RowCount(), ColumnCount()});
}

template <class E>
PTypeInfo TMatrixVariable<E>::GetItemType(TIndexes indexes) const {
  return SliceType<E>(*this, indexes);
}

template <class E>
TValue TMatrixVariable<E>::GetItemValue(TIndexes indexes) const {
  GetItemType(indexes);  // the count and the free indexes
  const auto& rows = this->Data();
  const int r = indexes[0];
  const int c = indexes[1];
  if (r >= 0 && c >= 0) return ItemValue<E>(Values(r, c));
  // The row itself: an array copies its items before it is written, so the reader's and the
  // matrix's stay apart.
  if (r >= 0) return TValue::From(At(rows, r));
  TArray<E> column(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) column[i] = At(rows[i], c);
  return TValue::From(column);
}

template <class E>
void TMatrixVariable<E>::SetItemValue(TIndexes indexes, const TValue& v) {
  GetItemType(indexes);
  auto& rows = this->MutableData();
  const int r = indexes[0];
  const int c = indexes[1];
  if (r >= 0 && c >= 0) {
    const E item = v.AsType<E>();
    At(At(rows, r), c) = item;
    return;
  }
  // A row that shares its buffer with the given array takes a copy of its own when it is
  // written, so the array keeps the former items.
  const TArray<E> a = v.AsType<TArray<E>>();
  if (r >= 0) {
    if (Length(a.size()) != ColumnCount()) throw EIndexCount(ColumnCount(), Length(a.size()));
    At(rows, r) = a;
    return;
  }
  if (Length(a.size()) != RowCount()) throw EIndexCount(RowCount(), Length(a.size()));
  std::vector<Rtl::TArrayItem<E>*> cells;
  cells.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) cells.push_back(&At(rows[i], c));
  for (std::size_t i = 0; i < cells.size(); ++i) *cells[i] = a[i];
}

// --- TBlockVariable -----------------------------------------------------------------------------

namespace {

/// The extent of each dimension of a block slice: a free dimension runs over the block's size,
/// a fixed one has the one index.
std::array<int, 3> SliceExtents(TIndexes indexes, const std::array<int, 3>& sizes) {
  std::array<int, 3> extents{};
  for (std::size_t k = 0; k < 3; ++k) extents[k] = indexes[k] < 0 ? sizes[k] : 1;
  return extents;
}

/// The extents of the free dimensions, in order: the shape of the slice.
std::vector<std::size_t> SliceShape(TIndexes indexes, const std::array<int, 3>& extents) {
  std::vector<std::size_t> shape;
  for (std::size_t k = 0; k < 3; ++k) {
    if (indexes[k] < 0) shape.push_back(static_cast<std::size_t>(extents[k]));
  }
  return shape;
}

/// Visits the cells of a block that one index list addresses, in the order row, column, depth:
/// fixed indexes as given, free ones over the slice's extents. Every cell is checked against
/// the extents that really hold it, so ragged data raise instead of being read or written
/// outside.
template <class B, class F>
void ForEachBlockCell(B& block, TIndexes indexes, const std::array<int, 3>& extents, F&& visit) {
  for (int i = 0; i < extents[0]; ++i) {
    auto& row = At(block, indexes[0] < 0 ? i : indexes[0]);
    for (int j = 0; j < extents[1]; ++j) {
      auto& column = At(row, indexes[1] < 0 ? j : indexes[1]);
      for (int l = 0; l < extents[2]; ++l) visit(At(column, indexes[2] < 0 ? l : indexes[2]));
    }
  }
}

/// The cells of ForEachBlockCell in order. The sizes measured on the first row and column may
/// promise far more cells than a ragged block holds, so every cell is checked before anything
/// is reserved.
template <class B>
auto BlockCells(B& block, TIndexes indexes, const std::array<int, 3>& extents) {
  using TCell = std::remove_reference_t<decltype(block[0][0][0])>;
  std::size_t count = 0;
  ForEachBlockCell(block, indexes, extents, [&count](TCell&) { ++count; });
  std::vector<TCell*> cells;
  cells.reserve(count);
  ForEachBlockCell(block, indexes, extents, [&cells](TCell& cell) { cells.push_back(&cell); });
  return cells;
}

}  // namespace

template <class E>
int TBlockVariable<E>::ColumnCount() const {
  return this->Data().empty() ? 0 : Length(this->Data()[0].size());
}

template <class E>
int TBlockVariable<E>::DepthCount() const {
  const auto& rows = this->Data();
  if (rows.empty() || rows[0].empty()) return 0;
  return Length(rows[0][0].size());
}

template <class E>
E TBlockVariable<E>::Values(int row, int column, int depth) const {
  return At(At(At(this->Data(), row), column), depth);
}

template <class E>
String TBlockVariable<E>::ValueToString() const {
  return SizesText(RowCount(), {RowCount(), ColumnCount(), DepthCount()});
}

template <class E>
PTypeInfo TBlockVariable<E>::GetItemType(TIndexes indexes) const {
  return SliceType<E>(*this, indexes);
}

template <class E>
TValue TBlockVariable<E>::GetItemValue(TIndexes indexes) const {
  GetItemType(indexes);
  const std::array<int, 3> extents =
      SliceExtents(indexes, {RowCount(), ColumnCount(), DepthCount()});
  const auto cells = BlockCells(this->Data(), indexes, extents);
  const std::vector<std::size_t> shape = SliceShape(indexes, extents);
  if (shape.empty()) return ItemValue<E>(*cells[0]);
  if (shape.size() == 1) {
    TArray<E> a(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) a[i] = *cells[i];
    return TValue::From(a);
  }
  TArray<TArray<E>> m(shape[0]);
  for (std::size_t i = 0; i < shape[0]; ++i) {
    TArray<E> row(shape[1]);
    for (std::size_t j = 0; j < shape[1]; ++j) row[j] = *cells[i * shape[1] + j];
    m[i] = row;
  }
  return TValue::From(m);
}

template <class E>
void TBlockVariable<E>::SetItemValue(TIndexes indexes, const TValue& v) {
  GetItemType(indexes);
  const std::array<int, 3> extents =
      SliceExtents(indexes, {RowCount(), ColumnCount(), DepthCount()});
  const std::vector<std::size_t> shape = SliceShape(indexes, extents);
  // The value's items in the cells' order, once its shape fits the slice.
  std::vector<Rtl::TArrayItem<E>> items;
  if (shape.empty()) {
    items.push_back(v.AsType<E>());
  } else if (shape.size() == 1) {
    const TArray<E> a = v.AsType<TArray<E>>();
    if (a.size() != shape[0]) throw EIndexCount(Length(shape[0]), Length(a.size()));
    items.assign(a.begin(), a.end());
  } else {
    const TArray<TArray<E>> m = v.AsType<TArray<TArray<E>>>();
    if (m.size() != shape[0]) throw EIndexCount(Length(shape[0]), Length(m.size()));
    // A matrix must have a first row to measure, and every row the slice's width.
    if (m.empty()) throw EIndexCount(1, 0);
    for (const TArray<E>& row : m) {
      if (row.size() != shape[1]) throw EIndexCount(Length(shape[1]), Length(row.size()));
      items.insert(items.end(), row.begin(), row.end());
    }
  }
  const auto cells = BlockCells(this->MutableData(), indexes, extents);
  for (std::size_t i = 0; i < cells.size(); ++i) *cells[i] = items[i];
}

// --- the three item types -----------------------------------------------------------------------

template class TBaseArrayVariable<TFloat>;
template class TBaseArrayVariable<TComplex>;
template class TBaseArrayVariable<bool>;
template class TBaseArrayVariable<TArray<TFloat>>;
template class TBaseArrayVariable<TArray<TComplex>>;
template class TBaseArrayVariable<TArray<bool>>;
template class TBaseArrayVariable<TArray<TArray<TFloat>>>;
template class TBaseArrayVariable<TArray<TArray<TComplex>>>;
template class TBaseArrayVariable<TArray<TArray<bool>>>;
template class TArrayVariable<TFloat>;
template class TArrayVariable<TComplex>;
template class TArrayVariable<bool>;
template class TMatrixVariable<TFloat>;
template class TMatrixVariable<TComplex>;
template class TMatrixVariable<bool>;
template class TBlockVariable<TFloat>;
template class TBlockVariable<TComplex>;
template class TBlockVariable<bool>;

}  // namespace Zuvevoru
