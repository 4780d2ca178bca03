// Array, matrix and block variables: sizes and texts, the value test, arrays of their own, items
// and slices of every pattern, and access outside the data (refused before anything is written).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/exceptions.hpp"
#include "core/rtl/format.hpp"
#include "core/variable_set.hpp"
#include "core/variables_standard.hpp"
#include "expect_raises.hpp"

using namespace Zuvevoru;
using TestSupport::ExpectRaises;

namespace {

using TVector = TArray<TFloat>;
using TMatrix = TArray<TVector>;
using TBlock = TArray<TMatrix>;
using TIndexList = std::vector<int>;

std::string Utf8(const String& s) { return Rtl::ToUtf8(s); }

/// The array literal of a value ([1 2], [[1 2] [3]]); the pack prints arrays.
std::string Text(const TValue& v) { return Utf8(TUtilities::SafeToString(v)); }

TMatrix Rows(std::initializer_list<TVector> rows) { return TMatrix(std::vector<TVector>(rows)); }
TBlock Layers(std::initializer_list<TMatrix> layers) {
  return TBlock(std::vector<TMatrix>(layers));
}

/// The 2 x 3 x 4 block whose item (r, c, d) is 100r + 10c + d.
TBlock NumberedBlock() {
  TBlock block(2);
  for (std::size_t r = 0; r < 2; ++r) {
    TMatrix layer(3);
    for (std::size_t c = 0; c < 3; ++c) {
      TVector column(4);
      for (std::size_t d = 0; d < 4; ++d) column[d] = static_cast<TFloat>(100 * r + 10 * c + d);
      layer[c] = column;
    }
    block[r] = layer;
  }
  return block;
}

class ArrayVariablesTest : public ::testing::Test {
 protected:
  Rtl::TScopedFormatSettings FSettings{Rtl::TFormatSettings{u'.', u','}};
};

// --- sizes, texts, values -----------------------------------------------------------------------

TEST_F(ArrayVariablesTest, AnArrayFromTheNameAloneHasNoItems) {
  const TRealArrayVariable empty(u"v");
  EXPECT_EQ(empty.Length(), 0);
  EXPECT_EQ(Utf8(empty.ValueToString()), "NULL");
  EXPECT_EQ(empty.Value().TypeInfo(), FloatVectorInfo());

  const TRealArrayVariable v(u"v", TVector{1.5, 2, 3});
  EXPECT_EQ(Utf8(v.ValueToString()), "[3]");
  EXPECT_EQ(Utf8(v.ToString()), "v (TArray<TFloat>) = [3]");
  EXPECT_EQ(v.Values(0), 1.5);
  EXPECT_EQ(v.BaseType(), FloatInfo());
  EXPECT_EQ(v.IndexCount(), 1);
  EXPECT_FALSE(v.IsSlicingImplemented());
  for (const TIndexList& list : {TIndexList{}, TIndexList{-1}, TIndexList{7, 8}}) {
    EXPECT_EQ(v.GetItemType(list), FloatInfo());
  }
}

TEST_F(ArrayVariablesTest, EachKindHasItsTypesAndSizeText) {
  struct TCase {
    std::unique_ptr<TIndexedVariable> Variable;
    PTypeInfo ValueType;
    PTypeInfo BaseType;
    const char* Text;
  };
  TCase cases[] = {
      {std::make_unique<TRealMatrixVariable>(u"m", Rows({{1, 2, 3}, {4, 5, 6}})), FloatMatrixInfo(),
       FloatInfo(), "m (TArray<TArray<TFloat>>) = [2][3]"},
      {std::make_unique<TRealBlockVariable>(u"b", NumberedBlock()), FloatBlockInfo(), FloatInfo(),
       "b (TArray<TArray<TArray<TFloat>>>) = [2][3][4]"},
      {std::make_unique<TComplexArrayVariable>(u"z", TArray<TComplex>{TComplex{1, 2}}),
       ComplexVectorInfo(), ComplexInfo(), "z (TArray<TComplex>) = [1]"},
      {std::make_unique<TComplexMatrixVariable>(u"z"), ComplexMatrixInfo(), ComplexInfo(),
       "z (TArray<TArray<TComplex>>) = NULL"},
      {std::make_unique<TComplexBlockVariable>(u"z"), ComplexBlockInfo(), ComplexInfo(),
       "z (TArray<TArray<TArray<TComplex>>>) = NULL"},
      {std::make_unique<TBooleanArrayVariable>(u"p", TArray<bool>{true, false}),
       BooleanVectorInfo(), BooleanInfo(), "p (TArray<Boolean>) = [2]"},
      {std::make_unique<TBooleanMatrixVariable>(u"p"), BooleanMatrixInfo(), BooleanInfo(),
       "p (TArray<TArray<Boolean>>) = NULL"},
      {std::make_unique<TBooleanBlockVariable>(u"p"), BooleanBlockInfo(), BooleanInfo(),
       "p (TArray<TArray<TArray<Boolean>>>) = NULL"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(c.Variable->ValueType(), c.ValueType) << c.Text;
    EXPECT_EQ(c.Variable->BaseType(), c.BaseType) << c.Text;
    EXPECT_EQ(Utf8(c.Variable->ToString()), c.Text);
  }
}

TEST_F(ArrayVariablesTest, SizesAreMeasuredOnTheFirstRowAndColumn) {
  const TRealBlockVariable noColumns(u"b", Layers({TMatrix(), Rows({{1, 2}})}));
  EXPECT_EQ(noColumns.RowCount(), 2);
  EXPECT_EQ(noColumns.ColumnCount(), 0);
  EXPECT_EQ(noColumns.DepthCount(), 0);
  EXPECT_EQ(Utf8(noColumns.ValueToString()), "[2][0][0]");
  const TRealMatrixVariable ragged(u"r", Rows({{1, 2, 3}, {4}}));
  EXPECT_EQ(ragged.ColumnCount(), 3);
  EXPECT_EQ(Utf8(ragged.ValueToString()), "[2][3]");
  const TRealMatrixVariable empty(u"m");
  EXPECT_EQ(empty.RowCount(), 0);
  EXPECT_EQ(empty.ColumnCount(), 0);
}

TEST_F(ArrayVariablesTest, SetValueTestsTheTypeAndKeepsTheFormerDataOnFailure) {
  TRealArrayVariable v(u"v", TVector{1, 2});
  ExpectRaises<Rtl::EArgumentException>([&] { v.SetValue(TValue::From(2.5)); },
                                        "Value is not an array.");
  ExpectRaises<Rtl::EArgumentException>([&] { v.SetValue(TValue::From(Rows({{1}}))); },
                                        "Value is not an array.");
  ExpectRaises<Rtl::EInvalidCast>([&] { v.SetValue(TValue()); }, "Invalid class typecast");
  EXPECT_EQ(Text(v.Value()), "[1 2]");

  TRealMatrixVariable m(u"m", Rows({{1}}));
  ExpectRaises<Rtl::EArgumentException>([&] { m.SetValue(TValue::From(TVector{1})); },
                                        "Value is not an array.");
  // An empty value of another type leaves no data; an array type of the same text is taken.
  v.SetValue(TValue::From(TArray<bool>()));
  EXPECT_EQ(Utf8(v.ValueToString()), "NULL");
  const PTypeInfo otherDescriptor = Rtl::Detail::NewDynArrayType(FloatInfo(), nullptr);
  v.SetValue(TValue::FromWithType(TVector{4, 5, 6}, otherDescriptor));
  EXPECT_EQ(Utf8(v.ValueToString()), "[3]");
}

// --- arrays of their own ------------------------------------------------------------------------

TEST_F(ArrayVariablesTest, TheVariableKeepsTheArrayAndWritesOnlyItsOwn) {
  // Reading copies nothing: the variable keeps the array given and hands it out.
  TVector items{1, 2, 3};
  TRealArrayVariable v(u"v", items);
  EXPECT_TRUE(v.Data().SharesWith(items));
  EXPECT_TRUE(v.Value().AsType<TVector>().SharesWith(items));
  const TVector other{7};
  v.SetValue(TValue::From(other));
  EXPECT_TRUE(v.Data().SharesWith(other));
  v.SetData(items);
  EXPECT_TRUE(v.Data().SharesWith(items));
  // Fault: a write through the variable changed the array it was given, and the caller's
  // write changed the variable. Each now writes its own items.
  const TValue readOut = v.Value();
  v.SetItemValue(TIndexList{0}, TValue::From(10.0));
  items[1] = 20;
  EXPECT_EQ(Text(v.Value()), "[10 2 3]");
  EXPECT_EQ(Text(TValue::From(items)), "[1 20 3]");
  EXPECT_EQ(Text(readOut), "[1 2 3]");
  // Once its own, the variable writes in place: a second write copies nothing.
  const auto* buffer = v.Data().Buffer().get();
  v.SetItemValue(TIndexList{2}, TValue::From(30.0));
  EXPECT_EQ(v.Data().Buffer().get(), buffer);
}

/// A variable made by a creator from the value of a first variable, as an assignment makes it.
std::unique_ptr<TVariable> MadeFrom(const TVariable& first, Rtl::TClass creator) {
  return TVariableCreator::ClassObject(creator)->CreateVariable(u"b", first.Value());
}

TEST_F(ArrayVariablesTest, AVariableMadeFromAnothersValueIsItsOwn) {
  // Fault: the second variable shared the first's items and rows, so an item or slice written
  // through either showed through both.
  const struct {
    const char* Name;
    TIndexList Indexes;
    TValue Written;
  } matrixWrites[] = {
      {"an item", {0, 1}, TValue::From(20.0)},
      {"a row", {1, -1}, TValue::From(TVector{7, 8})},
      {"a column", {-1, 0}, TValue::From(TVector{5, 6})},
  };
  for (const auto& w : matrixWrites) {
    for (const bool throughSecond : {true, false}) {
      TRealMatrixVariable first(u"a", Rows({{1, 2}, {3, 4}}));
      const std::unique_ptr<TVariable> made =
          MadeFrom(first, TRealMatrixVariableCreator::ClassInfo());
      auto& second = dynamic_cast<TRealMatrixVariable&>(*made);
      auto& written = throughSecond ? static_cast<TIndexedVariable&>(second) : first;
      const TRealMatrixVariable& other = throughSecond ? first : second;
      written.SetItemValue(w.Indexes, w.Written);
      EXPECT_EQ(Text(other.Value()), "[[1 2] [3 4]]") << w.Name << " " << throughSecond;
      EXPECT_NE(Text(written.GetValue()), "[[1 2] [3 4]]") << w.Name;
    }
  }
  const struct {
    const char* Name;
    TIndexList Indexes;
  } blockWrites[] = {
      {"an item", {1, 2, 3}},
      {"a matrix of a row", {0, -1, -1}},
      {"a column's matrix", {-1, 1, -1}},
      {"a depth's matrix", {-1, -1, 2}},
      {"an array", {-1, 1, 2}},
      {"a row's array", {0, -1, 2}},
      {"a column's array", {0, 1, -1}},
  };
  for (const auto& w : blockWrites) {
    TRealBlockVariable first(u"a", NumberedBlock());
    const std::string original = Text(first.Value());
    const std::unique_ptr<TVariable> made = MadeFrom(first, TRealBlockVariableCreator::ClassInfo());
    auto& second = dynamic_cast<TRealBlockVariable&>(*made);
    // Written with the slice of a block of other items, of the shape the slice has.
    TRealBlockVariable ones(u"o", NumberedBlock());
    for (int r = 0; r < 2; ++r) {
      for (int c = 0; c < 3; ++c) {
        for (int d = 0; d < 4; ++d) ones.SetItemValue(TIndexList{r, c, d}, TValue::From(-1.0));
      }
    }
    second.SetItemValue(w.Indexes, ones.GetItemValue(w.Indexes));
    EXPECT_EQ(Text(first.Value()), original) << w.Name;
    EXPECT_NE(Text(second.Value()), original) << w.Name;
    EXPECT_EQ(Text(ones.Value()).find_first_not_of("[]- 1"), std::string::npos) << w.Name;
  }
  // A creator refuses a value of another type and makes nothing.
  const TVariableCreator* creator =
      TVariableCreator::ClassObject(TRealMatrixVariableCreator::ClassInfo());
  ExpectRaises<Rtl::EArgumentException>(
      [&] { creator->CreateVariable(u"c", TValue::From(TVector{1})); }, "Value is not an array.");
}

TEST_F(ArrayVariablesTest, ASliceReadIsItsOwnAndAWriteCopiesOnlyWhatItWrites) {
  TRealMatrixVariable m(u"m", Rows({{1, 2, 3}, {4, 5, 6}}));
  // A row read and written back into another row: the three stay apart.
  const TValue row = m.GetItemValue(TIndexList{0, -1});
  m.SetItemValue(TIndexList{1, -1}, row);
  m.SetItemValue(TIndexList{1, 0}, TValue::From(40.0));
  TVector read = row.AsType<TVector>();
  read[2] = 30;
  EXPECT_EQ(Text(m.Value()), "[[1 2 3] [40 2 3]]");
  EXPECT_EQ(Text(row), "[1 2 3]");
  // A column written from a row of the same matrix takes its former items.
  TRealMatrixVariable square(u"s", Rows({{1, 2}, {3, 4}}));
  square.SetItemValue(TIndexList{-1, 1}, square.GetItemValue(TIndexList{0, -1}));
  EXPECT_EQ(Text(square.Value()), "[[1 1] [3 2]]");
  // After a copy, an item written copies the rows array and that row only.
  TRealMatrixVariable copy(u"c", m.Data());
  copy.SetItemValue(TIndexList{0, 0}, TValue::From(0.0));
  EXPECT_FALSE(copy.Data().SharesWith(m.Data()));
  EXPECT_FALSE(copy.Data()[0].SharesWith(m.Data()[0]));
  EXPECT_TRUE(copy.Data()[1].SharesWith(m.Data()[1]));
  EXPECT_EQ(Text(m.Value()), "[[1 2 3] [40 2 3]]");
}

// --- matrices -----------------------------------------------------------------------------------

TEST_F(ArrayVariablesTest, MatrixItemsRowsAndColumns) {
  TRealMatrixVariable m(u"m", Rows({{1, 2, 3}, {4, 5, 6}}));
  EXPECT_EQ(Utf8(m.ValueToString()), "[2][3]");
  EXPECT_EQ(m.GetItemType(TIndexList{1, -1}), FloatVectorInfo());
  EXPECT_EQ(m.GetItemType(TIndexList{-1, 2}), FloatVectorInfo());
  EXPECT_EQ(m.GetItemType(TIndexList{1, 2}), FloatInfo());
  const TValue row = m.GetItemValue(TIndexList{1, -1});
  EXPECT_EQ(Text(row), "[4 5 6]");
  TVector read = row.AsType<TVector>();
  read[0] = 40;  // an array of its own: the matrix stays
  EXPECT_EQ(m.Values(1, 0), 4);
  EXPECT_EQ(Text(m.GetItemValue(TIndexList{-1, 2})), "[3 6]");
  EXPECT_EQ(Text(m.GetItemValue(TIndexList{0, 1})), "2");

  ExpectRaises<EIndexCount>(
      [&] {
        m.SetItemValue(TIndexList{0, -1}, TValue::From(TVector{7, 8}));
      },
      "Error of index count. Expected 3 got 2.");
  ExpectRaises<EIndexCount>(
      [&] {
        m.SetItemValue(TIndexList{-1, 1}, TValue::From(TVector{7, 8, 9}));
      },
      "Error of index count. Expected 2 got 3.");
  EXPECT_EQ(Text(m.Value()), "[[1 2 3] [4 5 6]]");
  m.SetItemValue(TIndexList{-1, 0}, TValue::From(TVector{9, 9}));
  EXPECT_EQ(Text(m.Value()), "[[9 2 3] [9 5 6]]");
  // A row is replaced by a copy: the given array stays the caller's.
  TVector given{7, 8, 0};
  m.SetItemValue(TIndexList{0, -1}, TValue::From(given));
  given[2] = 100;
  m.SetItemValue(TIndexList{1, 2}, TValue::From(-1.0));
  EXPECT_EQ(Text(m.Value()), "[[7 8 0] [9 5 -1]]");
  // A column written from a row of the same matrix takes the row's former items.
  m.SetItemValue(TIndexList{-1, 1}, m.GetItemValue(TIndexList{-1, 0}));
  EXPECT_EQ(Text(m.Value()), "[[7 7 0] [9 9 -1]]");
}

// --- blocks -------------------------------------------------------------------------------------

TEST_F(ArrayVariablesTest, BlockSlicesOfEveryPatternReadAndWriteTheSameCells) {
  const struct {
    TIndexList Indexes;
    PTypeInfo Type;
    const char* Read;
  } rows[] = {
      {{1, 2, 3}, FloatInfo(), "123"},
      {{0, -1, -1}, FloatMatrixInfo(), "[[0 1 2 3] [10 11 12 13] [20 21 22 23]]"},
      {{-1, 1, -1}, FloatMatrixInfo(), "[[10 11 12 13] [110 111 112 113]]"},
      {{-1, -1, 2}, FloatMatrixInfo(), "[[2 12 22] [102 112 122]]"},
      {{-1, 1, 2}, FloatVectorInfo(), "[12 112]"},
      {{0, -1, 2}, FloatVectorInfo(), "[2 12 22]"},
      {{0, 1, -1}, FloatVectorInfo(), "[10 11 12 13]"},
  };
  for (const auto& row : rows) {
    TRealBlockVariable b(u"b", NumberedBlock());
    const std::string original = Text(b.Value());
    EXPECT_EQ(b.GetItemType(row.Indexes), row.Type) << row.Read;
    const TValue slice = b.GetItemValue(row.Indexes);
    EXPECT_EQ(Text(slice), row.Read);
    // Writing the slice back changes nothing; writing it negated changes exactly its cells.
    b.SetItemValue(row.Indexes, slice);
    EXPECT_EQ(Text(b.Value()), original) << row.Read;
    TBlock data = NumberedBlock();
    for (std::size_t r = 0; r < 2; ++r) {
      for (std::size_t c = 0; c < 3; ++c) {
        for (std::size_t d = 0; d < 4; ++d) data[r][c][d] = -data[r][c][d] - 1;
      }
    }
    const TRealBlockVariable negated(u"n", data);
    b.SetItemValue(row.Indexes, negated.GetItemValue(row.Indexes));
    int changed = 0;
    for (int r = 0; r < 2; ++r) {
      for (int c = 0; c < 3; ++c) {
        for (int d = 0; d < 4; ++d) {
          const bool inSlice = (row.Indexes[0] < 0 || row.Indexes[0] == r) &&
                               (row.Indexes[1] < 0 || row.Indexes[1] == c) &&
                               (row.Indexes[2] < 0 || row.Indexes[2] == d);
          const TFloat expected = 100 * r + 10 * c + d;
          EXPECT_EQ(b.Values(r, c, d), inSlice ? -expected - 1 : expected) << row.Read;
          changed += inSlice ? 1 : 0;
        }
      }
    }
    EXPECT_GT(changed, 0);
  }
}

TEST_F(ArrayVariablesTest, BlockSliceWritesTestTheShapeBeforeWriting) {
  TRealBlockVariable b(u"b", NumberedBlock());
  const std::string original = Text(b.Value());
  const struct {
    TIndexList Indexes;
    TValue Value;
    const char* Message;
  } rows[] = {
      {{0, -1, -1}, TValue::From(Rows({{1, 2, 3, 4}, {1, 2, 3, 4}})), "Expected 3 got 2."},
      {{0, -1, -1}, TValue::From(Rows({{1, 2, 3}, {1, 2, 3, 4}, {1}})), "Expected 4 got 3."},
      // Every row is measured, not the first alone.
      {{0, -1, -1}, TValue::From(Rows({{1, 2, 3, 4}, {1, 2, 3, 4}, {1}})), "Expected 4 got 1."},
      {{-1, -1, 0}, TValue::From(Rows({{1, 2, 3}, {1, 2, 3, 4}})), "Expected 3 got 4."},
      {{-1, 1, 2}, TValue::From(TVector{1, 2, 3}), "Expected 2 got 3."},
      {{1, 2, -1}, TValue::From(TVector{}), "Expected 4 got 0."},
  };
  for (const auto& row : rows) {
    ExpectRaises<EIndexCount>([&] { b.SetItemValue(row.Indexes, row.Value); },
                              std::string("Error of index count. ") + row.Message);
  }
  EXPECT_EQ(Text(b.Value()), original);
  // A matrix without rows has no first row to measure, even where the slice has no rows.
  TRealBlockVariable flat(u"f", Layers({TMatrix(), TMatrix()}));
  ExpectRaises<EIndexCount>(
      [&] {
        flat.SetItemValue(TIndexList{0, -1, -1}, TValue::From(TMatrix()));
      },
      "Error of index count. Expected 1 got 0.");
}

// --- access outside the data --------------------------------------------------------------------

TEST_F(ArrayVariablesTest, IndexesOutsideTheRowsTheyAddressAreRefused) {
  TRealArrayVariable v(u"v", TVector{1.5, 2, 3});
  TRealArrayVariable none(u"n");
  TRealMatrixVariable m(u"m", Rows({{1, 2, 3}, {4, 5, 6}}));
  TRealMatrixVariable r(u"r", Rows({{1, 2, 3}, {4}}));
  TRealBlockVariable b(u"b", Layers({Rows({{1, 2}, {3, 4}}), Rows({{5}, {7, 8}})}));
  const TValue item = TValue::From(0.0);
  const TValue two = TValue::From(TVector{0, 0});
  const TValue three = TValue::From(TVector{0, 0, 0});
  // Each write value has the slice's own shape, so that only the range can refuse it.
  const struct {
    TIndexedVariable* Variable;
    TIndexList Indexes;
    TValue Value;
    const char* Range;
  } rows[] = {
      {&v, {3}, item, "Expected 0..2 got 3."},
      {&v, {-1}, item, "Expected 0..2 got -1."},
      {&none, {0}, item, "Expected none got 0."},
      {&m, {2, 0}, item, "Expected 0..1 got 2."},
      {&m, {0, 3}, item, "Expected 0..2 got 3."},
      {&m, {2, -1}, three, "Expected 0..1 got 2."},
      // A ragged matrix: each column index against the row it addresses.
      {&r, {1, 2}, item, "Expected 0..0 got 2."},
      {&r, {-1, 2}, two, "Expected 0..0 got 2."},
      {&b, {1, 0, 1}, item, "Expected 0..0 got 1."},
      {&b, {-1, 0, 1}, two, "Expected 0..0 got 1."},
      // A slice runs over the sizes of the first row and column.
      {&b, {1, -1, -1}, TValue::From(Rows({{0, 0}, {0, 0}})), "Expected 0..0 got 1."},
      {&b, {2, -1, 0}, two, "Expected 0..1 got 2."},
  };
  for (const auto& row : rows) {
    TIndexedVariable& a = *row.Variable;
    const std::string message = std::string("Index out of range ") + row.Range;
    const std::string before = Text(a.Value());
    ExpectRaises<EWrongArgument>([&] { a.GetItemValue(row.Indexes); }, message);
    ExpectRaises<EWrongArgument>([&] { a.SetItemValue(row.Indexes, row.Value); }, message);
    EXPECT_EQ(Text(a.Value()), before) << message;
  }
  ExpectRaises<EWrongArgument>([&] { v.Values(3); }, "Index out of range Expected 0..2 got 3.");
  ExpectRaises<EWrongArgument>([&] { r.Values(1, 1); }, "Index out of range Expected 0..0 got 1.");
  ExpectRaises<EWrongArgument>([&] { b.Values(0, 2, 0); },
                               "Index out of range Expected 0..1 got 2.");
}

TEST_F(ArrayVariablesTest, ARaggedBlockSliceChecksItsCellsBeforeReservingThem) {
  // Fault: a slice reserved rows x columns x depth cells from the sizes measured on the first
  // row and column before the range checks, so a ragged block of 2 MB asked for 80 GB. One row
  // of 100 000 columns whose first column holds 100 000 items, the others one.
  constexpr std::size_t wide = 100000;
  TMatrix columns(wide);
  columns[0] = TVector(wide);
  for (std::size_t j = 1; j < wide; ++j) columns[j] = TVector(1);
  TRealBlockVariable b(u"b", TBlock(std::vector<TMatrix>{columns}));
  EXPECT_EQ(Utf8(b.ValueToString()), "[1][100000][100000]");
  const TIndexList row{0, -1, -1};
  const std::string message = "Index out of range Expected 0..0 got 1.";
  ExpectRaises<EWrongArgument>([&] { b.GetItemValue(row); }, message);
  // The depth of the second column, read and written with the measured length.
  const TIndexList depth{0, 1, -1};
  ExpectRaises<EWrongArgument>([&] { b.GetItemValue(depth); }, message);
  TVector nines(wide);
  for (std::size_t i = 0; i < wide; ++i) nines[i] = 9;
  ExpectRaises<EWrongArgument>([&] { b.SetItemValue(depth, TValue::From(nines)); }, message);
  EXPECT_EQ(b.Values(0, 1, 0), 0.0);
}

TEST_F(ArrayVariablesTest, EveryIndexFreeOrAWrongCountIsRefused) {
  TRealArrayVariable v(u"v", TVector{1});
  TRealMatrixVariable m(u"m", Rows({{1}}));
  TRealBlockVariable b(u"b", Layers({Rows({{1}})}));
  for (TIndexedVariable* a : std::initializer_list<TIndexedVariable*>{&m, &b}) {
    const TIndexList free(static_cast<std::size_t>(a->IndexCount()), -1);
    const std::string message = "Slicing not implemented for " + Utf8(a->Name()) + ".";
    ExpectRaises<ESlicingNotImplemented>([&] { a->GetItemType(free); }, message);
    ExpectRaises<ESlicingNotImplemented>([&] { a->GetItemValue(free); }, message);
    ExpectRaises<ESlicingNotImplemented>([&] { a->SetItemValue(free, a->Value()); }, message);
  }
  ExpectRaises<EIndexCount>(
      [&] {
        v.GetItemValue(TIndexList{0, 0});
      },
      "Error of index count. Expected 1 got 2.");
  ExpectRaises<EIndexCount>([&] { m.GetItemType(TIndexList{0}); },
                            "Error of index count. Expected 2 got 1.");
  ExpectRaises<EIndexCount>([&] { b.SetItemValue(TIndexList{}, TValue::From(1.0)); },
                            "Error of index count. Expected 3 got 0.");
}

TEST_F(ArrayVariablesTest, BooleanAndComplexItemsReadAndWriteAsTheirType) {
  TBooleanMatrixVariable p(u"p", TArray<TArray<bool>>(std::vector<TArray<bool>>{
                                     TArray<bool>{true, false}, TArray<bool>{false, false}}));
  EXPECT_EQ(p.GetItemValue(TIndexList{0, 0}).TypeInfo(), BooleanInfo());
  p.SetItemValue(TIndexList{-1, 1}, TValue::From(TArray<bool>{true, true}));
  EXPECT_EQ(Text(p.Value()), "[[True True] [False True]]");
  TComplexBlockVariable z(u"z",
                          TArray<TArray<TArray<TComplex>>>(std::vector<TArray<TArray<TComplex>>>{
                              TArray<TArray<TComplex>>(std::vector<TArray<TComplex>>{
                                  TArray<TComplex>{TComplex{1, 2}, TComplex{3, 0}}})}));
  z.SetItemValue(TIndexList{0, 0, 1}, TValue::From(TComplex{0, -1}));
  EXPECT_EQ(Text(z.GetItemValue(TIndexList{0, 0, -1})), "[1+2I 0-1I]");
  // A value of another type than the item type is refused, never reinterpreted.
  ExpectRaises<Rtl::EInvalidCast>(
      [&] {
        z.SetItemValue(TIndexList{0, 0, 0}, TValue::From(1.0));
      },
      "Invalid class typecast");
}

TEST_F(ArrayVariablesTest, TheSetPrintsArrayKindsWithTheirSizes) {
  TVariableSet set;
  set.Add(std::make_unique<TRealArrayVariable>(u"v", TVector{1, 2, 3}));
  const String text = set.Print();
  EXPECT_NE(Utf8(text).find("Real Array Variable  |  v     |  Array<Float>  |  [3]"),
            std::string::npos)
      << Utf8(text);
}

}  // namespace
