// Array nodes: Build of vectors, matrices and blocks, sizes and texts, the constructor's checks,
// item-by-item simplification, derivatives, integrals and replacement, reports, copies through
// the text, and the Make functions from plain values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expressions_nodes_util.hpp"
#include "parsing/syntactic_parser.hpp"

using namespace NodeTest;
using ExpressionTest::ExpectRaises;
using ExpressionTest::Text;
using ExpressionTest::Tree;
using ExpressionTest::Utf8;

namespace {

using TArrayTest = ExpressionTest::TPointSettings;

/// The texts of the items, each in brackets.
std::string Items(const TBaseExpression* node) {
  // Items casts to an array reference, so any non-array node throws std::bad_cast and fails the
  // test. Item order follows Data(): "[[a b c] [d e f]]" gives "[a][b][c][d][e][f]", row by row.
  std::string out;
  for (const TExpressionPtr& item : dynamic_cast<const TArrayExpression&>(*node).Data()) {
    out += "[" + Text(item) + "]";
  }
  return out;
}
// Overload for an owning handle that forwards its raw pointer.
std::string Items(const TExpressionPtr& node) { return Items(node.get()); }

// Each row gives the source text, the expected kind name, the size of each dimension, the sizes
// joined by "x", and the bracketed item texts in storage order.
TEST_F(TArrayTest, BuildReadsEachRankWithItsSizes) {
  const struct {
    const char* Text;
    const char* Kind;
    std::vector<int> Sizes;
    const char* SizeText;
    const char* Items;
  } rows[] = {
      {"[a b c]", "Vector", {3}, "3", "[a][b][c]"},
      {"[[a b c] [d e f]]", "Matrix", {2, 3}, "2x3", "[a][b][c][d][e][f]"},
      {"[[[1 2] [3 4]] [[5 6] [7 8]]]", "Block", {2, 2, 2}, "2x2x2", "[1][2][3][4][5][6][7][8]"},
      {"[[x+1 2*y]]", "Matrix", {1, 2}, "1x2", "[x+1][2*y]"},
      {"[[[-1] [√x] [f(a b)]]]", "Block", {1, 3, 1}, "1x3x1", "[-1][√x][f(a b)]"},
  };
  for (const auto& row : rows) {
    const TExpressionPtr tree = Tree(row.Text);
    const auto& array = dynamic_cast<const TArrayExpression&>(*tree);
    EXPECT_EQ(Utf8(array.KindName()), row.Kind);
    // The ASSERT stops the row before the loop below reads Sizes past its end when the dimension
    // count is wrong.
    ASSERT_EQ(array.Dimension(), static_cast<int>(row.Sizes.size())) << row.Text;
    // GetSize is 1-based, so Sizes is read at dim-1. For "[[a b c] [d e f]]", GetSize(1) is 2
    // (rows) and GetSize(2) is 3 (columns).
    for (int dim = 1; dim <= array.Dimension(); ++dim) {
      EXPECT_EQ(array.GetSize(dim), row.Sizes[static_cast<std::size_t>(dim - 1)]) << row.Text;
    }
    EXPECT_EQ(Utf8(array.SizeText()), row.SizeText);
    // ToString joins the kind name and the size text, for example "Matrix expression: 2x3".
    EXPECT_EQ(Utf8(array.ToString()), std::string(row.Kind) + " expression: " + row.SizeText);
    EXPECT_EQ(Items(tree), row.Items) << row.Text;
    // Length counts every stored item across all dimensions: 6 for the 2x3 matrix and 8 for the
    // 2x2x2 block.
    EXPECT_EQ(array.Length(), static_cast<int>(array.Data().size()));
    EXPECT_EQ(Text(tree), row.Text);
    EXPECT_EQ(Utf8(array.PrimaryValue()), row.Text);
  }
  // The node keeps its text with the brackets that enclose it; outside 1 to Dimension GetSize
  // raises.
  const TExpressionPtr matrix = Tree("([[1 2]])");
  // A 1x2 matrix, so GetSize accepts only 1 and 2. Both the value above and the value below that
  // range are checked.
  EXPECT_EQ(Utf8(matrix->PrimaryValue()), "([[1 2]])");
  const auto& m = dynamic_cast<const TMatrixExpression&>(*matrix);
  ExpectRaises<EWrongArgument>([&] { m.GetSize(3); }, "Index out of range Expected 1..2 got 3.");
  ExpectRaises<EWrongArgument>([&] { m.GetSize(0); }, "Index out of range Expected 1..2 got 0.");
}

TEST_F(TArrayTest, AnItemThatIsNoExpressionFailsTheWholeArray) {
  // The bad item sits inside the second row, and in the block inside the second layer. The whole
  // parse fails, and the message names only that item's text.
  ExpectRaises<EUnknownExpression>([] { Tree("[[1 2] [3 a$b]]"); }, "Unknown expression a$b.");
  ExpectRaises<EUnknownExpression>([] { Tree("[[[1] [2]] [[3] [a$b]]]"); },
                                   "Unknown expression a$b.");
}

// Each call breaks a different rule: an empty item list, 3 items for a 2x2 shape that needs 4,
// negative sizes, and sizes of 2^20 each whose product is nowhere near 3.
TEST_F(TArrayTest, TheConstructorChecksItemsAndSizesBeforeTakingTheItems) {
  ExpectRaises<Rtl::EArgumentException>([] { TVectorExpression(u"[]", TExpressionList{}); },
                                        "Array expression items");
  TExpressionList three = List(Lit("1"), Lit("2"), Lit("3"));
  ExpectRaises<Rtl::EArgumentException>([&] { TMatrixExpression(u"m", std::move(three), 2, 2); },
                                        "Array expression items count");
  ExpectRaises<Rtl::EArgumentException>(
      [&] { TBlockExpression(u"b", std::move(three), 3, -1, -1); }, "Array expression sizes");
  ExpectRaises<Rtl::EArgumentException>(
      [&] { TBlockExpression(u"b", std::move(three), 1 << 20, 1 << 20, 1 << 20); },
      "Array expression items count");
  // std::move only casts, so the list survives all three calls only because each constructor threw
  // before taking its items.
  ASSERT_EQ(three.size(), 3u);  // refused, and still the caller's
  EXPECT_EQ(Text(three[2]), "3");
}

TEST_F(TArrayTest, AnArrayIsConstantAndDependentThroughItsItems) {
  // The named constants π and e count as constant. The variable x does not.
  EXPECT_TRUE(Tree("[[1 π] [2 e]]")->IsConstant());
  EXPECT_FALSE(Tree("[1 x]")->IsConstant());
  // DependsOn looks through the call f(x) inside the last item.
  EXPECT_TRUE(Tree("[[1 2] [3 f(x)]]")->DependsOn(u"x"));
  EXPECT_FALSE(Tree("[[1 2] [3 f(x)]]")->DependsOn(u"y"));
  EXPECT_EQ(Tree("[a b]")->Precedence(), TUtilities::GetArrayPrecedence());
}

TEST_F(TArrayTest, SimplifyActsOnEveryItemAndKeepsTheShape) {
  // Each item simplifies on its own: 1+1 becomes 2, x*1 becomes x, 0+y becomes y, and (2) loses
  // its brackets. The 2x2 shape is unchanged.
  const TExpressionPtr tree = Tree("[[1+1 x*1] [0+y (2)]]");
  tree->Simplify();
  EXPECT_EQ(Text(tree), "[[2 x] [y 2]]");
  EXPECT_EQ(dynamic_cast<const TMatrixExpression&>(*tree).SizeText(), u"2x2");
}

TEST_F(TArrayTest, DerivativesAndIntegralsAreTakenItemByItem) {
  // Each expected item is the derivative of that item taken alone, so the test does not fix how
  // those derivatives print. The result is a new vector built without source text, hence
  // NOT_DEFINED.
  const TExpressionPtr vector = Tree("[x x^2 3]");
  const TExpressionPtr derivative = vector->Derivative(u"x");
  ASSERT_TRUE(dynamic_cast<const TVectorExpression*>(derivative.get()));
  EXPECT_EQ(Items(derivative), "[" + Text(Tree("x")->Derivative(u"x")) + "][" +
                                   Text(Tree("x^2")->Derivative(u"x")) + "][" +
                                   Text(Tree("3")->Derivative(u"x")) + "]");
  EXPECT_EQ(Utf8(derivative->PrimaryValue()), "NOT_DEFINED");
  const TExpressionPtr block = Tree("[[[x] [y]]]");
  // With respect to y, x gives 0 and y gives 1, and the result stays a 1x2x1 block.
  EXPECT_EQ(Text(block->Derivative(u"y")), "[[[0] [1]]]");
  // The first item that has no derivative stops it.
  ExpectRaises<EFunctionDerivative>([] { Tree("[x f(x)]")->Derivative(u"x"); },
                                    Utf8(EFunctionDerivative::Build(u"f", 0, 1).Message()));

  // The integral keeps the matrix kind, and each item is compared with its own integral taken
  // alone.
  const TExpressionPtr integral = Tree("[[x 2]]")->Integral(u"x");
  ASSERT_TRUE(dynamic_cast<const TMatrixExpression*>(integral.get()));
  EXPECT_EQ(Items(integral),
            "[" + Text(Tree("x")->Integral(u"x")) + "][" + Text(Tree("2")->Integral(u"x")) + "]");
  // An item without an integral leaves the whole array without one.
  TExpressionContext context(nullptr, nullptr, nullptr);
  // The context has no integrators, so x^x has no integral. The ASSERT checks that premise.
  // Integrate then returns nullptr for the whole vector instead of raising.
  const TExpressionPtr withPower = Tree("[x x^x]", &context);
  ASSERT_EQ(Tree("x^x", &context)->Integrate(u"x"), nullptr);
  EXPECT_EQ(withPower->Integrate(u"x"), nullptr);
}

TEST_F(TArrayTest, ReplaceReachesEveryItem) {
  const TExpressionPtr vector = Tree("[x 1]");
  const TExpressionPtr y = Var("y");
  // Replace returns the number of occurrences replaced. The new source text records the
  // substitution around the old text.
  EXPECT_EQ(dynamic_cast<TArrayExpression&>(*vector).Replace(u"x", *y), 1);
  EXPECT_EQ(Text(vector), "[y 1]");
  EXPECT_EQ(Utf8(vector->PrimaryValue()), "Replace{x->y}([x 1])");
  const TExpressionPtr matrix = Tree("[[x 1] [2 x+x]]");
  // Three occurrences: one in the first row, and two inside x+x.
  EXPECT_EQ(dynamic_cast<TArrayExpression&>(*matrix).Replace(u"x", *y), 3);
  EXPECT_EQ(Text(matrix), "[[y 1] [2 y+y]]");
  // A name that occurs nowhere gives 0.
  EXPECT_EQ(dynamic_cast<TArrayExpression&>(*matrix).Replace(u"z", *y), 0);
}

TEST_F(TArrayTest, ReportsListTheItems) {
  // Print(n) indents by two spaces per level and separates lines with \r. Item headers are
  // numbered from 0, and each item body is one level deeper.
  EXPECT_EQ(Utf8(Tree("[1 2]")->Print(0)),
            "Vector expression: 2\rItem 0:\r  Literal: 1\rItem 1:\r  Literal: 2");
  EXPECT_EQ(Utf8(Tree("[[a] [b]]")->Print(1)),
            "  Matrix expression: 2x1\r  Item 0:\r    Variable: a\r  Item 1:\r    Variable: b");
}

TEST_F(TArrayTest, TheItemsAreTheChildrenInRowMajorOrder) {
  // ForEachChild visits all 8 items row by row and keeps the repeated a. GetVariableNames lists
  // each name once in first-seen order, so the second a is dropped and x[i] adds x and i.
  const TExpressionPtr tree = Tree("[[[a b] [c a]] [[d g] [f x[i]]]]");
  TStrings children;
  tree->ForEachChild(
      [&](const TBaseExpression* child) { children.push_back(child->Reconstruct()); });
  EXPECT_EQ(ParserTest::L(children), "[a][b][c][a][d][g][f][x[i]]");
  TStrings names;
  TBaseExpression::GetVariableNames(tree.get(), names);
  EXPECT_EQ(ParserTest::L(names), "[a][b][c][d][g][f][x][i]");
  auto& array = dynamic_cast<TArrayExpression&>(*tree);
  // Release hands over every item and leaves the array empty, with Length and Dimension both 0.
  const TExpressionList released = array.Release();
  EXPECT_EQ(released.size(), 8u);
  EXPECT_EQ(array.Length(), 0);
  EXPECT_EQ(array.Dimension(), 0);
}

TEST_F(TArrayTest, TheContextIsTheFirstItemsOne) {
  TExpressionContext first(nullptr, nullptr, nullptr);
  TExpressionContext second(nullptr, nullptr, nullptr);
  TExpressionPtr a = Var("a");
  TExpressionPtr b = Var("b");
  b->WriteContext(&second);
  // a is given no context and b is given second. The vector reports second.
  const TVectorExpression vector(u"[a b]", List(std::move(a), std::move(b)));
  EXPECT_EQ(vector.Context(), &second);
  // When parsing with a context, the array and each of its items receive that context.
  const TExpressionPtr built = Tree("[[a] [b]]", &first);
  EXPECT_EQ(built->Context(), &first);
  built->ForEachChild([&](const TBaseExpression* child) { EXPECT_EQ(child->Context(), &first); });
}

TEST_F(TArrayTest, CopiesReadBackIntoTheSameTree) {
  // The texts cover arrays as operands of operators, function arguments, indices, and arrays of
  // complex and boolean items. Each one must read back unchanged through the plain text, Copy, and
  // CopyExplicit.
  for (const char* text :
       {"[a b c]", "[[1 2] [3 4]]", "[[[1 2] [3 4]] [[5 6] [7 8]]]", "[x+1 -y 2*z]", "-[1 2]",
        "[1 2]*x", "√[1 2]", "|[a b]|", "[a b]!", "f([1 2] [3 4])", "v[[1 2]]", "[1 2]+[3 4]-[5 6]",
        "[1 2]^2", "[1+2I 3]", "[[True False]]", "[[a] [b]]&[[c] [d]]"}) {
    const TExpressionPtr tree = Tree(text);
    EXPECT_EQ(Text(tree), text);
    EXPECT_EQ(Text(tree->Copy(false)), text);
    const auto* structured = dynamic_cast<const TStructuredExpression*>(tree.get());
    // Every text here parses to a structured node, so the cast must succeed before CopyExplicit is
    // called.
    ASSERT_TRUE(structured);
    const TExpressionPtr explicitCopy = structured->CopyExplicit(false);
    EXPECT_EQ(Text(explicitCopy), text);
  }
  // A constant array integrates as array·x, and that prints and reads back.
  const TExpressionPtr integral = Tree("[1 2]")->Integral(u"x");
  EXPECT_EQ(Text(integral->Copy(false)), Text(integral));
}

TEST_F(TArrayTest, NestingBeyondTheDepthLimitRaisesAndAFlatVectorIsFine) {
  std::string deep;
  // 2000 nested brackets exceed the depth guard, so parsing raises.
  for (int i = 0; i < 2000; ++i) deep += "[";
  deep += "1";
  for (int i = 0; i < 2000; ++i) deep += "]";
  ExpectRaises<EZuvevoru>([&] { Tree(deep); }, "Expression nesting too deep");
  // One level holding 10000 items stays within the limit, and the copy reads the whole text back.
  std::string flat = "[x0";
  for (int i = 1; i < 10000; ++i) flat += " x" + std::to_string(i);
  flat += "]";
  const TExpressionPtr tree = Tree(flat);
  EXPECT_EQ(dynamic_cast<const TArrayExpression&>(*tree).Length(), 10000);
  EXPECT_EQ(Text(tree->Copy(false)), flat);
  // Arrays nested by the factories deeper than any walk are still freed.
  TExpressionPtr node = Var("x");
  for (int i = 0; i < 10000; ++i) {
    // Each pass wraps the previous node in a new one-item vector built without source text. The
    // final chain is 10001 nodes deep and is destroyed when node goes out of scope.
    node = std::make_unique<TVectorExpression>(String(SNotDefined), List(std::move(node)));
  }
}

// --- Make -------------------------------------------------------------------------------------

TEST_F(TArrayTest, MakeBuildsLiteralsOfPlainValues) {
  // Empty input gives nullptr rather than an exception.
  EXPECT_EQ(TVectorExpression::Make(TArray<TFloat>()), nullptr);
  EXPECT_EQ(TMatrixExpression::Make(TArray<TArray<bool>>()), nullptr);
  // 3.14159265358979 becomes the π literal and 2.0 prints as 2. Every item is a plain literal, and
  // the vector has no source text.
  const TExpressionPtr vector = TVectorExpression::Make(TArray<TFloat>{1.5, 2, 3.14159265358979});
  ASSERT_TRUE(dynamic_cast<const TVectorExpression*>(vector.get()));
  EXPECT_EQ(Items(vector), "[1.5][2][π]");
  EXPECT_EQ(Utf8(vector->PrimaryValue()), "NOT_DEFINED");
  for (const TExpressionPtr& item : dynamic_cast<const TArrayExpression&>(*vector).Data()) {
    EXPECT_TRUE(dynamic_cast<const TLiteralExpression*>(item.get()));
  }
  // Booleans print as True and False. Complex items use the parser's own complex formatting.
  EXPECT_EQ(Text(TVectorExpression::Make(TArray<bool>{true, false})), "[True False]");
  EXPECT_EQ(Text(TVectorExpression::Make(TArray<TComplex>{TComplex{1, 2}})),
            Utf8(u"[" + TParser::ComplexToString(TComplex{1, 2}) + u"]"));
  using TRows = TArray<TArray<TFloat>>;
  EXPECT_EQ(Text(TMatrixExpression::Make(TRows({TArray<TFloat>{1, 2}, TArray<TFloat>{3, 4}}))),
            "[[1 2] [3 4]]");
  // The first row sets the expected length, 2. The second row has 1, so Make raises with both
  // counts.
  ExpectRaises<EWrongArgument>(
      [] {
        TMatrixExpression::Make(TRows({TArray<TFloat>{1, 2}, TArray<TFloat>{3}}));
      },
      "Data for Matrix expression must have rectangular structure Expected 2 got 1.");
  // All rows are empty, so there is nothing to be ragged about. The constructor then refuses zero
  // items, and that error escapes instead of nullptr.
  ExpectRaises<Rtl::EArgumentException>(
      [] {
        TMatrixExpression::Make(TRows({TArray<TFloat>(), TArray<TFloat>()}));
      },
      "Array expression items");
}

TEST_F(TArrayTest, MakeOfABlockTestsEveryMatrixAndRow) {
  using TRow = TArray<TFloat>;
  using TRows = TArray<TRow>;
  using TLayers = TArray<TRows>;
  // Two identical 2x2 layers make a 2x2x2 block.
  const TRows square({TRow{1, 2}, TRow{3, 4}});
  EXPECT_EQ(Text(TBlockExpression::Make(TLayers({square, square}))),
            "[[[1 2] [3 4]] [[1 2] [3 4]]]");
  // Make returns nullptr for no layers, for an empty first layer even when the second is full, and
  // for a layer whose only row is empty.
  EXPECT_EQ(TBlockExpression::Make(TLayers()), nullptr);
  EXPECT_EQ(TBlockExpression::Make(TLayers({TRows(), square})), nullptr);
  EXPECT_EQ(TBlockExpression::Make(TLayers({TRows({TRow()})})), nullptr);
  const std::string message = "Data for Block expression must have rectangular structure ";
  // Counts are checked against the first layer's row count and its first row's length. Cases: a
  // short row in the second layer (1 vs 2), a long row inside the first layer (3 vs 2), too few
  // rows (1 vs 2), and too many rows (3 vs 2).
  const struct {
    TLayers Values;
    const char* Counts;
  } rows[] = {
      {TLayers({square, TRows({TRow{5}, TRow{6, 7}})}), "Expected 2 got 1."},
      {TLayers({TRows({TRow{1, 2}, TRow{3, 4, 5}}), square}), "Expected 2 got 3."},
      {TLayers({square, TRows({TRow{1, 2}})}), "Expected 2 got 1."},
      {TLayers({square, TRows({TRow{1, 2}, TRow{3, 4}, TRow{5, 6}})}), "Expected 2 got 3."},
  };
  for (const auto& row : rows) {
    // Every case gives the same message prefix, followed by its own expected and actual counts.
    ExpectRaises<EWrongArgument>([&] { TBlockExpression::Make(row.Values); }, message + row.Counts);
  }
  // A 1x1x1 boolean block prints with three levels of brackets.
  EXPECT_EQ(Text(TBlockExpression::Make(
                TArray<TArray<TArray<bool>>>({TArray<TArray<bool>>({TArray<bool>{true}})}))),
            "[[[True]]]");
}

}  // namespace
