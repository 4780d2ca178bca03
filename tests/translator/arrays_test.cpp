// The translator and arrays: array literals become vector, matrix and block formulas typed by
// their first item, real arrays, matrices and blocks are added as variables, and their items and
// slices are read through indexing, outside the data refused.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/utilities.hpp"
#include "core/variables_standard.hpp"
#include "expect_raises.hpp"
#include "translator/translator.hpp"

using namespace Zuvevoru;
using Rtl::String;
using TestSupport::ExpectRaises;

namespace {

using TVector = TArray<TFloat>;
using TMatrix = TArray<TVector>;
using TBlock = TArray<TMatrix>;

std::string Utf8(std::u16string_view s) { return Rtl::ToUtf8(s); }
String U(std::string_view s) { return Rtl::FromUtf8(s); }

// The fixture sets up a scalar x = 2, a vector v made from FVector, a 2×3 matrix m, a ragged
// matrix r with rows of three and one items, and a 2×2×2 block b. Members are set up in
// declaration order before the constructor body runs, so FVector exists when it is added.
class TranslatorArraysTest : public ::testing::Test {
 protected:
  TranslatorArraysTest() {
    FTranslator->Add(u"x", 2.0);
    FTranslator->Add(u"v", FVector);
    FTranslator->Add(u"m", TMatrix({TVector{1, 2, 3}, TVector{4, 5, 6}}));
    FTranslator->Add(u"r", TMatrix({TVector{1, 2, 3}, TVector{4}}));
    FTranslator->Add(u"b", TBlock({TMatrix({TVector{1, 2}, TVector{3, 4}}),
                                   TMatrix({TVector{5, 6}, TVector{7, 8}})}));
  }

  // Calculates the equation and renders the value with SafeToString, compared as UTF-8.
  std::string Result(const std::string& equation) {
    return Utf8(TUtilities::SafeToString(FTranslator->Calculate(U(equation))));
  }
  // Builds the formula without calculating it and reads its result type.
  PTypeInfo ResultType(const std::string& equation) {
    return FTranslator->BuildFormula(U(equation))->ResultType();
  }

  // Sets "." as the decimal separator so results such as 1.5 and 0.25 print as the rows expect.
  Rtl::TScopedFormatSettings FSettings{Rtl::TFormatSettings{u'.', u','}};
  std::unique_ptr<TTranslator> FTranslator = TTranslator::Create();
  TVector FVector{1.5, 2, 3};
};

// Each literal's type comes from its first item. In "[x 2*x v[2]]", x = 2, 2*x = 4 and v[2] = 3,
// giving [2 4 3]. Parentheses around a literal leave its type unchanged.
TEST_F(TranslatorArraysTest, ArrayLiteralsCalculateToArraysOfTheirFirstItemsType) {
  const struct {
    const char* Equation;
    PTypeInfo Type;
    const char* Result;
  } rows[] = {
      {"[1 2 3]", FloatVectorInfo(), "[1 2 3]"},
      {"[[1 2] [3 4]]", FloatMatrixInfo(), "[[1 2] [3 4]]"},
      {"[[[1 2] [3 4]] [[5 6] [7 8]]]", FloatBlockInfo(), "[[[1 2] [3 4]] [[5 6] [7 8]]]"},
      {"[True 1<2]", BooleanVectorInfo(), "[True True]"},
      {"[[x>1] [¬(x>1)]]", BooleanMatrixInfo(), "[[True] [False]]"},
      {"[[[1+2I]]]", ComplexBlockInfo(), "[[[1+2I]]]"},
      {"[x 2*x v[2]]", FloatVectorInfo(), "[2 4 3]"},
      {"([1/4 m[1][2]])", FloatVectorInfo(), "[0.25 6]"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(ResultType(row.Equation), row.Type) << row.Equation;
    EXPECT_EQ(Result(row.Equation), row.Result);
  }
}

TEST_F(TranslatorArraysTest, EveryItemMustHaveTheFirstItemsType) {
  // Every refusal shares this prefix; each row adds the expected and found types.
  const std::string message = "Array expression supports only Boolean/Real/Complex items. ";
  const struct {
    const char* Equation;
    const char* Types;
  } rows[] = {
      {"[1 1<2]", "Expected TFloat got Boolean."},
      {"[1+2I 3]", "Expected TComplex got TFloat."},
      {"[True 1]", "Expected Boolean got TFloat."},
      {"[[1 2] [3 True]]", "Expected TFloat got Boolean."},
      {"[[[1]] [[x≡2]]]", "Expected TFloat got Boolean."},
      // A first item of none of the three types is refused against the last one tried.
      {"[v 1]", "Expected Boolean got TArray<TFloat>."},
      {"[m[1] 1]", "Expected Boolean got TArray<TFloat>."},
  };
  for (const auto& row : rows) {
    ExpectRaises<EWrongArgument>([&] { Result(row.Equation); }, message + row.Types);
  }
  // An unknown name inside a literal raises the variable error, not the item-type one.
  ExpectRaises<EVariableNotFound>([&] { Result("[1 y]"); }, "Variable NOT found \"y\".");
}

/// An array node of four dimensions, which no literal makes.
class TFourDimensions : public TArrayExpression {
 public:
  // The dimension list has four entries, one more than the translator accepts.
  explicit TFourDimensions(TExpressionList&& items)
      : TArrayExpression(u"4D", std::move(items), {1, 1, 1, 1}) {}
  TExpressionPtr NewArray(TExpressionList&&) const override { return nullptr; }
  String KindName() const override { return u"Tensor"; }
  String Reconstruct() const override { return u"4D"; }
};

// The refusal comes from the dimension count alone: the single item is a plain literal.
TEST_F(TranslatorArraysTest, AnArrayOfAnotherDimensionIsRefused) {
  TExpressionList items;
  items.push_back(std::make_unique<TLiteralExpression>(u"1"));
  const TFourDimensions tensor(std::move(items));
  ExpectRaises<EWrongArgument>([&] { FTranslator->BuildExpressionFormula(&tensor); },
                               "Array expressions dimension Expected 3 got 4.");
}

TEST_F(TranslatorArraysTest, AddKeepsTheArrayWithoutACopyAndRefusesAHeldName) {
  auto* v = dynamic_cast<TRealArrayVariable*>(FTranslator->Get(u"v"));
  ASSERT_NE(v, nullptr);
  // After Add the variable's data shares storage with FVector. The writes below still show each
  // side keeping its own values.
  EXPECT_TRUE(v->Data().SharesWith(FVector));
  // Add answers false for a held name whatever the new value's shape, even when a scalar holds the
  // name.
  EXPECT_FALSE(FTranslator->Add(u"v", TVector{9}));
  EXPECT_FALSE(FTranslator->Add(u"x", TMatrix({TVector{9}})));
  EXPECT_FALSE(FTranslator->Add(u"m", TBlock()));
  EXPECT_EQ(Result("v"), "[1.5 2 3]");
  // An empty block is accepted under a new name and becomes a real block variable.
  EXPECT_TRUE(FTranslator->Add(u"e0", TBlock()));
  EXPECT_EQ(FTranslator->Get(u"e0")->ClassType(), TRealBlockVariable::ClassInfo());
  // The text shows name, type and dimensions, not items: [2][3] for the two rows of three.
  EXPECT_EQ(Utf8(FTranslator->Get(u"m")->ToString()), "m (TArray<TArray<TFloat>>) = [2][3]");
  // A formula reads the variable live: an item written through the variable shows in the next
  // value. Fault: the caller's array and the variable were one, so a write into either changed
  // the other; each now writes its own.
  const TFormulaPtr formula = FTranslator->BuildFormula(u"v[1]+1");
  // v[1] is 2, so the formula gives 3.
  EXPECT_EQ(Utf8(TUtilities::SafeToString(formula->Calculate())), "3");
  FVector[1] = 10;
  // Writing the caller's array leaves the variable and the formula at 3.
  EXPECT_EQ(Utf8(TUtilities::SafeToString(formula->Calculate())), "3");
  const std::vector<int> second{1};
  v->SetItemValue(second, TValue::From(TFloat(20)));
  // A write through the variable shows in the next calculation: 20 + 1 = 21.
  EXPECT_EQ(Utf8(TUtilities::SafeToString(formula->Calculate())), "21");
  EXPECT_EQ(FVector[1], 10);
  // A value read out, written and given back changes the variable alone.
  TVector read = v->Value().AsType<TVector>();
  read[0] = 7;
  EXPECT_EQ(Result("v"), "[1.5 20 3]");
  // w takes the changed copy, holding 7 where v still holds 1.5.
  FTranslator->Add(u"w", read);
  EXPECT_EQ(Result("w"), "[7 20 3]");
  EXPECT_EQ(Result("v"), "[1.5 20 3]");
}

// An empty index leaves its dimension free. "m[][2]" takes item 2 of every row, giving [3 6]. The
// last row works out as 1 + 8 × 1.5 = 13.
TEST_F(TranslatorArraysTest, ItemsAndSlicesAreReadThroughIndexing) {
  const struct {
    const char* Equation;
    PTypeInfo Type;
    const char* Result;
  } rows[] = {
      {"v[0]", FloatInfo(), "1.5"},
      {"v[x]", FloatInfo(), "3"},
      {"m[1][0]", FloatInfo(), "4"},
      {"m[1]", FloatVectorInfo(), "[4 5 6]"},
      {"m[][2]", FloatVectorInfo(), "[3 6]"},
      {"r[1]", FloatVectorInfo(), "[4]"},
      {"b[1][0][1]", FloatInfo(), "6"},
      {"b[0]", FloatMatrixInfo(), "[[1 2] [3 4]]"},
      {"b[][1]", FloatMatrixInfo(), "[[3 4] [7 8]]"},
      {"b[][][1]", FloatMatrixInfo(), "[[2 4] [6 8]]"},
      {"b[1][]", FloatMatrixInfo(), "[[5 6] [7 8]]"},
      {"b[][1][0]", FloatVectorInfo(), "[3 7]"},
      {"b[0][][1]", FloatVectorInfo(), "[2 4]"},
      {"b[1][1]", FloatVectorInfo(), "[7 8]"},
      {"m[0][0]+b[1][1][1]*v[0]", FloatInfo(), "13"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(ResultType(row.Equation), row.Type) << row.Equation;
    EXPECT_EQ(Result(row.Equation), row.Result);
  }
}

TEST_F(TranslatorArraysTest, IndexingOutsideTheRulesIsRefused) {
  const struct {
    const char* Equation;
    const char* Message;
  } rows[] = {
      {"m[1][2][0]", "Error of index count. Expected 2 got 3."},
      {"v[]", "Slicing not implemented for v."},
      {"m[][]", "Slicing not implemented for m."},
      {"b[]", "Slicing not implemented for b."},
      {"v[0.5]", "Index value is not Integer."},
      {"v+1", "Binary operator + not found for operand types TArray<TFloat> and TFloat."},
      {"v[3]", "Index out of range Expected 0..2 got 3."},
      {"v[0-1]", "Index out of range Expected 0..2 got -1."},
      {"m[2][0]", "Index out of range Expected 0..1 got 2."},
      {"m[0][3]", "Index out of range Expected 0..2 got 3."},
      {"r[1][2]", "Index out of range Expected 0..0 got 2."},
      {"r[][2]", "Index out of range Expected 0..0 got 2."},
      {"b[2]", "Index out of range Expected 0..1 got 2."},
      {"b[0][0][2]", "Index out of range Expected 0..1 got 2."},
      {"x[0]", "Error of argument type. Expected TIndexedVariable got TRealVariable."},
  };
  // Every row must raise. ADD_FAILURE records a row that does not and goes on to the next.
  // Catching the base Rtl::Exception compares messages whatever the error's type.
  for (const auto& row : rows) {
    try {
      Result(row.Equation);
      ADD_FAILURE() << row.Equation << ": nothing raised";
    } catch (const Rtl::Exception& e) {
      EXPECT_EQ(Utf8(e.Message()), row.Message) << row.Equation;
    }
  }
  // The out-of-range message is raised as EWrongArgument.
  ExpectRaises<EWrongArgument>([&] { Result("r[][2]"); },
                               "Index out of range Expected 0..0 got 2.");
  // The slicing refusal has its own error type, ESlicingNotImplemented.
  ExpectRaises<ESlicingNotImplemented>([&] { Result("m[][]"); }, "Slicing not implemented for m.");
  // A negative index computed on a matrix leaves its dimension free, as an absent one does.
  EXPECT_EQ(Result("m[0-1][0]"), "[1 4]");
}

}  // namespace
