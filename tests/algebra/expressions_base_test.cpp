// Expression tree base: the literal and variable leaves (tests, makers, Simplify, real values,
// derivatives), degenerated wrappers, replacing and merging, copies, integration through the
// context's integrators, the list class functions, the contexts and the depth guard.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "algebra/syntactic_expressions.hpp"
#include "core/number_base.hpp"
#include "core/utilities.hpp"
#include "expressions_test_util.hpp"

using namespace Zuvevoru;
using namespace ExpressionTest;

namespace {

using TLeafTest = TPointSettings;

using TLiteralTest = bool (*)(const TBaseExpression*);

// Name labels a failed case, Test is the static predicate under test, Text is the literal's
// source, and Expected is the predicate's answer.
struct TLiteralTestCase {
  const char* Name;
  TLiteralTest Test;
  const char* Text;
  bool Expected;
};

TEST_F(TLeafTest, LiteralTestsReadTheTextAndTheRealValue) {
  // IsZero compares exactly, so 1e-12 is not zero. IsUnit and IsNegation allow only rounding-level
  // error: 1.0000000000000002 counts as 1, while 1.0000000002 and 0.99999999999 do not. IsPi and
  // IsEuler accept 11 decimals but not 4. NaN is matched by exact case, but True and FALSE are
  // not.
  const TLiteralTestCase cases[] = {
      {"IsZero", &TLiteralExpression::IsZero, "0", true},
      {"IsZero", &TLiteralExpression::IsZero, "0.0", true},
      {"IsZero", &TLiteralExpression::IsZero, "-0", true},
      {"IsZero", &TLiteralExpression::IsZero, "1e-12", false},  // exact comparison
      {"IsZero", &TLiteralExpression::IsZero, "False", false},
      // 1 and -1 up to rounding only: a factor 0.99999999999 was dropped as a 1.
      {"IsUnit", &TLiteralExpression::IsUnit, "0.99999999999", false},
      {"IsUnit", &TLiteralExpression::IsUnit, "1.0000000002", false},
      {"IsUnit", &TLiteralExpression::IsUnit, "1.0000000000000002", true},
      {"IsUnit", &TLiteralExpression::IsUnit, "1.0", true},
      {"IsNegation", &TLiteralExpression::IsNegation, "-1.00000000001", false},
      {"IsNegation", &TLiteralExpression::IsNegation, "-0.9999999999999999", true},
      {"IsNegation", &TLiteralExpression::IsNegation, "-1", true},
      {"IsNegation", &TLiteralExpression::IsNegation, "1", false},
      {"IsPi", &TLiteralExpression::IsPi, "π", true},
      {"IsPi", &TLiteralExpression::IsPi, "Pi", true},
      {"IsPi", &TLiteralExpression::IsPi, "3.14159265359", true},
      {"IsPi", &TLiteralExpression::IsPi, "3.1416", false},
      {"IsEuler", &TLiteralExpression::IsEuler, "e", true},
      {"IsEuler", &TLiteralExpression::IsEuler, "2.71828182846", true},
      {"IsEuler", &TLiteralExpression::IsEuler, "2.7183", false},
      {"IsNaN", &TLiteralExpression::IsNaN, "NaN", true},
      {"IsNaN", &TLiteralExpression::IsNaN, "NAN", false},
      {"IsInfinity", &TLiteralExpression::IsInfinity, "∞", true},
      {"IsInfinity", &TLiteralExpression::IsInfinity, "Inf", true},
      {"IsInfinity", &TLiteralExpression::IsInfinity, "Infinity", true},
      {"IsInfinity", &TLiteralExpression::IsInfinity, "1e400", false},  // text only
      {"IsTrue", &TLiteralExpression::IsTrue, "True", true},
      {"IsTrue", &TLiteralExpression::IsTrue, "true", true},
      {"IsTrue", &TLiteralExpression::IsTrue, "False", false},
      {"IsFalse", &TLiteralExpression::IsFalse, "FALSE", true},
      {"IsFalse", &TLiteralExpression::IsFalse, "0", false},
  };
  // Each case builds a fresh literal from its text and passes the raw pointer to the predicate.
  // Name and Text label any failure.
  for (const TLiteralTestCase& c : cases) {
    EXPECT_EQ(c.Test(Lit(c.Text).get()), c.Expected) << c.Name << " " << c.Text;
  }
}

// The predicates accept any node. Both nullptr and a variable give false.
TEST_F(TLeafTest, LiteralTestsAnswerFalseForAnythingButALiteral) {
  const TExpressionPtr variable = Var("x");
  for (const TLiteralTest test :
       {&TLiteralExpression::IsZero, &TLiteralExpression::IsUnit, &TLiteralExpression::IsPi,
        &TLiteralExpression::IsNaN, &TLiteralExpression::IsTrue}) {
    EXPECT_FALSE(test(nullptr));
    EXPECT_FALSE(test(variable.get()));
  }
}

TEST_F(TLeafTest, MakersGiveTheirTexts) {
  // Make chooses a named form when the value matches exactly: pi gives π, Euler's number gives e,
  // and the infinities give ∞ and -∞. Inside a complex value, pi is printed as digits, with the
  // imaginary part written even when it is 0.
  const std::pair<TExpressionPtr, const char*> cases[] = {
      {TLiteralExpression::Make(3.141592653589793), "π"},
      {TLiteralExpression::Make(Zovazadidu::EulerNumber), "e"},
      {TLiteralExpression::Make(2.5), "2.5"},
      {TLiteralExpression::Make(-0.001), "-0.001"},
      {TLiteralExpression::Make(std::numeric_limits<double>::infinity()), "∞"},
      {TLiteralExpression::Make(-std::numeric_limits<double>::infinity()), "-∞"},
      {TLiteralExpression::Make(std::numeric_limits<double>::quiet_NaN()), "NaN"},
      {TLiteralExpression::Make(std::int64_t{-1}), "-1"},
      {TLiteralExpression::Make(12), "12"},
      {TLiteralExpression::Make(true), "True"},
      {TLiteralExpression::Make(false), "False"},
      {TLiteralExpression::Make(TComplex::Create(3, 2)), "3+2I"},
      {TLiteralExpression::Make(TComplex::Create(std::numbers::pi, 0)), "3.14159265358979+0I"},
      {MakeZero(), "0"},
      {MakeUnit(), "1"},
      {MakeNegativeUnit(), "-1"},
      {MakeEuler(), "e"},
      {MakePi(), "π"},
      {MakeInfinity(), "∞"},
      {MakeNaN(), "NaN"},
      {MakeTrue(), "True"},
      {MakeFalse(), "False"},
  };
  // Each made node must be a literal whose source text and printed text both equal the expected
  // text.
  for (const auto& [node, text] : cases) {
    ASSERT_TRUE(dynamic_cast<const TLiteralExpression*>(node.get())) << text;
    EXPECT_EQ(Utf8(node->PrimaryValue()), text);
    EXPECT_EQ(Text(node), text);
  }
}

TEST_F(TLeafTest, InfinitiesMadeFromValuesKeepThoseValues) {
  for (const double x :
       {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
    // GetRealValue returns true and writes the value, so +∞ and -∞ keep their sign. The copy
    // through text must give back the same value.
    const TExpressionPtr literal = TLiteralExpression::Make(x);
    TFloat value = 0;
    EXPECT_TRUE(TLiteralExpression::GetRealValue(literal.get(), value));
    EXPECT_EQ(value, x);
    const TExpressionPtr read = literal->Copy(false);
    EXPECT_EQ(read->Reconstruct(), literal->Reconstruct());
    EXPECT_TRUE(TLiteralExpression::GetRealValue(read.get(), value));
    EXPECT_EQ(value, x);
  }
}

TEST_F(TLeafTest, ANotANumberLiteralIsNotRebuiltAsAVariable) {
  // A NaN cannot be copied, whether alone or as a function argument. The message quotes the whole
  // text being rebuilt. ∞ in the same position copies without error.
  ExpectRaises<EZuvevoru>([] { MakeNaN()->Copy(false); },
                          "Expression cannot be rebuilt from its text: NaN");
  const TExpressionPtr call = TFunctionExpression::CreateSimple(u"f", MakeNaN());
  ExpectRaises<EZuvevoru>([&] { call->Copy(false); },
                          "Expression cannot be rebuilt from its text: f(NaN)");
  EXPECT_EQ(Text(TFunctionExpression::CreateSimple(u"f", MakeInfinity())->Copy(false)), "f(∞)");
}

TEST_F(TLeafTest, SimplifySnapsToNamedConstantsAndKeepsOtherTexts) {
  // Values near e or pi snap to e or π, and "Pi" becomes π. Other texts stay as written, even
  // "2.50", "1e3" and "Inf". In complex values, a tiny imaginary part prints as 0I and a zero real
  // part is dropped.
  const std::pair<const char*, const char*> cases[] = {
      {"2.718281828459045", "e"},
      {"3.14159265359", "π"},
      {"Pi", "π"},
      {"2.5", "2.5"},
      {"2.50", "2.50"},
      {"1e3", "1e3"},
      {"Inf", "Inf"},
      {"True", "True"},
      {"3+0.00000000001I", "3+0I"},
      {"0+2I", "2I"},
      {"1+2I", "1+2I"},
  };
  for (const auto& [text, simplified] : cases) {
    const TExpressionPtr literal = Lit(text);
    // Simplify rewrites the literal in place.
    literal->Simplify();
    EXPECT_EQ(Text(literal), simplified) << text;
  }
}

TEST_F(TLeafTest, RealValuesOfLiterals) {
  TFloat x = 0;
  // IsRealValue answers false for the named constant π, yet still writes pi into x.
  EXPECT_FALSE(TLiteralExpression::IsRealValue(Lit("π").get(), x));
  EXPECT_EQ(x, std::numbers::pi);
  EXPECT_TRUE(TLiteralExpression::IsRealValue(Lit("-2.5").get(), x));
  EXPECT_EQ(x, -2.5);
  // For a non-number, whether a boolean literal or a variable, GetRealValue returns false and sets
  // x to NaN.
  EXPECT_FALSE(TLiteralExpression::GetRealValue(Lit("True").get(), x));
  EXPECT_TRUE(std::isnan(x));
  EXPECT_FALSE(TLiteralExpression::GetRealValue(Var("x").get(), x));
  EXPECT_TRUE(std::isnan(x));

  // n starts at 7 so that the reset to 0 on failure is visible. 3.000000001 is close enough to
  // count as 3, while 2.5 and e are not integers.
  std::int64_t n = 7;
  EXPECT_TRUE(TLiteralExpression::IsInteger(Lit("3.000000001").get(), n));
  EXPECT_EQ(n, 3);
  EXPECT_FALSE(TLiteralExpression::IsInteger(Lit("2.5").get(), n));
  EXPECT_EQ(n, 0);
  EXPECT_FALSE(TLiteralExpression::IsInteger(Lit("e").get(), n));
}

TEST_F(TLeafTest, LeavesDescribeAndDifferentiateThemselves) {
  const TExpressionPtr literal = Lit("2.5");
  const TExpressionPtr variable = Var("x");
  // Print(n) adds two spaces per level before the same "Kind: text" line that ToString gives.
  EXPECT_EQ(Utf8(literal->ToString()), "Literal: 2.5");
  EXPECT_EQ(Utf8(variable->Print(2)), "    Variable: x");
  EXPECT_EQ(Utf8(literal->Print(1)), "  Literal: 2.5");
  // Literals and variables share the variable precedence.
  EXPECT_EQ(literal->Precedence(), TUtilities::GetVariablePrecedence());
  EXPECT_EQ(variable->Precedence(), TUtilities::GetVariablePrecedence());

  // Names are case-sensitive: x depends on x but not on X, and its derivative with respect to y is
  // 0.
  EXPECT_EQ(Text(variable->Derivative(u"x")), "1");
  EXPECT_EQ(Text(variable->Derivative(u"y")), "0");
  EXPECT_EQ(Text(literal->Derivative(u"x")), "0");
  EXPECT_TRUE(variable->DependsOn(u"x"));
  EXPECT_FALSE(variable->DependsOn(u"X"));
  EXPECT_FALSE(literal->DependsOn(u"x"));
  EXPECT_TRUE(literal->IsConstant());
  EXPECT_FALSE(variable->IsConstant());
  // A leaf's This() is the node itself.
  EXPECT_EQ(literal->This(), literal.get());
}

TEST_F(TLeafTest, IsVariableComparesNamesExactly) {
  const TExpressionPtr x = Var("x");
  // The name argument is optional. With a name given, the comparison is exact, and both a literal
  // and nullptr give false.
  EXPECT_TRUE(TVariableExpression::IsVariable(x.get()));
  EXPECT_TRUE(TVariableExpression::IsVariable(x.get(), u"x"));
  EXPECT_FALSE(TVariableExpression::IsVariable(x.get(), u"X"));
  EXPECT_FALSE(TVariableExpression::IsVariable(Lit("2").get()));
  EXPECT_FALSE(TVariableExpression::IsVariable(nullptr));
}

TEST_F(TLeafTest, PrimaryTextAndGetText) {
  // A literal built directly from SNotDefined has no other text to show.
  const TExpressionPtr synthesized = std::make_unique<TLiteralExpression>(String(SNotDefined));
  EXPECT_EQ(Utf8(synthesized->GetText()), "NOT_DEFINED");  // a leaf prints its text
  EXPECT_EQ(Utf8(Lit("2")->GetText()), "2");
}

TExpressionList List(std::initializer_list<const char*> texts) {
  TExpressionList list;
  // An empty text puts a nullptr item in the list, so tests can build lists with holes.
  for (const char* text : texts) list.push_back(*text ? Tree(text) : nullptr);
  return list;
}

std::string Texts(const TExpressionList& list) {
  std::string out;
  // Each item is written in brackets. As the expected strings show, a nullptr item prints as nil.
  for (const TExpressionPtr& item : list) out += ParserTest::Cat({"[", Text(item), "]"});
  return out;
}

// --- structured nodes --------------------------------------------------------------------------

using TStructuredTest = TPointSettings;

// A unary node made a degenerated wrapper of its operand.
TExpressionPtr Wrapper(TExpressionPtr operand) {
  // A prefix minus whose operand is the wrapped node.
  auto node = std::make_unique<TUnaryOperatorExpression>(
      String(SNotDefined), u"-", TOperatorPosition::opPrefix, std::move(operand));
  // Once degenerated, the node stands for its operand, so Wrapper(Lit("0")) prints "0", not "-0".
  node->Degenerate();
  return node;
}

TEST_F(TStructuredTest, DegeneratedWrappersStandForTheirChild) {
  // Two wrapper levels still print as the bare literal and take a leaf's precedence. This() points
  // past the outer wrapper.
  const TExpressionPtr wrapper = Wrapper(Wrapper(Lit("0")));
  EXPECT_EQ(Text(wrapper), "0");
  EXPECT_EQ(wrapper->Precedence(), TUtilities::GetVariablePrecedence());
  EXPECT_NE(wrapper->This(), wrapper.get());
  // The literal tests look at the node itself, the real value through the wrappers.
  EXPECT_FALSE(TLiteralExpression::IsZero(wrapper.get()));
  // x starts at 1, so the 0 written through the wrappers is visible.
  TFloat x = 1;
  EXPECT_TRUE(TLiteralExpression::GetRealValue(wrapper.get(), x));
  EXPECT_EQ(x, 0);
  // IsVariable sees through a wrapper, which the literal tests above do not.
  EXPECT_TRUE(TVariableExpression::IsVariable(Wrapper(Var("x")).get(), u"x"));
}

TEST_F(TStructuredTest, RealValuesThroughMinusAndWrappers) {
  // Unary minus and brackets are folded: -(-2) gives 2 and -(-(3.5)) gives 3.5.
  const std::pair<const char*, double> cases[] = {
      {"-(2)", -2}, {"-(-2)", 2}, {"-(-(3.5))", 3.5}, {"(((4)))", 4}};
  for (const auto& [text, value] : cases) {
    TFloat x = 0;
    EXPECT_TRUE(TLiteralExpression::GetRealValue(Tree(text).get(), x)) << text;
    EXPECT_EQ(x, value) << text;
  }
  TFloat x = 0;
  // A sum or root is not evaluated, so the result is false and x is NaN.
  EXPECT_FALSE(TLiteralExpression::GetRealValue(Tree("2+3").get(), x));
  EXPECT_TRUE(std::isnan(x));
  EXPECT_FALSE(TLiteralExpression::GetRealValue(Tree("√4").get(), x));
  // A wrapped π is still the named constant and gives false, but writes pi.
  EXPECT_FALSE(TLiteralExpression::IsRealValue(Wrapper(Lit("π")).get(), x));
  EXPECT_EQ(x, std::numbers::pi);
  EXPECT_TRUE(TLiteralExpression::IsRealValue(Tree("-π").get(), x));  // no named constant
  EXPECT_EQ(x, -std::numbers::pi);
  std::int64_t n = 0;
  // IsInteger also folds the minus, so -(4) gives -4.
  EXPECT_TRUE(TLiteralExpression::IsInteger(Tree("-(4)").get(), n));
  EXPECT_EQ(n, -4);
}

TEST_F(TStructuredTest, MergeDegeneratedRemovesOneLevelPerPass) {
  TExpressionList list;
  TExpressionPtr variable = Var("x");
  const TBaseExpression* x = variable.get();
  list.push_back(Wrapper(std::move(variable)));
  list.push_back(Wrapper(Wrapper(Var("y"))));
  list.push_back(Tree("a+b"));
  list.push_back(nullptr);
  // Each pass replaces each degenerated item by its child and returns how many it replaced. The
  // nullptr and a+b are skipped. Pass one does 2, pass two does the remaining inner wrapper of y,
  // and pass three does 0.
  EXPECT_EQ(TStructuredExpression::MergeDegenerated(list), 2);
  EXPECT_EQ(list[0].get(), x);  // the variable itself, not a copy
  EXPECT_TRUE(dynamic_cast<const TStructuredExpression*>(list[1].get())->IsDegenerated());
  EXPECT_EQ(TStructuredExpression::MergeDegenerated(list), 1);
  EXPECT_TRUE(dynamic_cast<const TVariableExpression*>(list[1].get()));
  EXPECT_EQ(TStructuredExpression::MergeDegenerated(list), 0);
  TExpressionList none;
  EXPECT_EQ(TStructuredExpression::MergeDegenerated(none), 0);
}

TEST_F(TStructuredTest, ReleaseListHandsOverTheItems) {
  TExpressionList list;
  list.push_back(Var("a"));
  const TBaseExpression* a = list[0].get();
  // ReleaseList moves the handles out, leaving the source empty and the node pointers unchanged.
  const TExpressionList released = TStructuredExpression::ReleaseList(list);
  EXPECT_TRUE(list.empty());
  ASSERT_EQ(released.size(), 1u);
  EXPECT_EQ(released[0].get(), a);
}

TEST_F(TStructuredTest, ReplaceInListSubstitutesCopies) {
  TExpressionList list;
  list.push_back(Tree("x"));
  list.push_back(Tree("x+1"));
  list.push_back(Tree("y"));
  const TExpressionPtr two = Lit("2");
  // The count is 2, one for x and one for x+1. Each replaced spot gets its own copy of the
  // replacement, and only the changed item's source text records the substitution.
  EXPECT_EQ(TStructuredExpression::ReplaceInList(list, u"x", *two), 2);
  EXPECT_EQ(Texts(list), "[2][2+1][y]");
  EXPECT_NE(list[0].get(), two.get());
  EXPECT_EQ(Utf8(list[1]->PrimaryValue()), "Replace{x->2}(x+1)");
  EXPECT_EQ(Utf8(list[2]->PrimaryValue()), "y");
}

TEST_F(TStructuredTest, ReplaceInTreeHandsTheNewRootBack) {
  // A root that is the variable itself becomes a copy of what is put in, held by the same
  // handle (the former root freed); any other root stays the same node, replaced inside.
  const TExpressionPtr sum = Tree("(a+b)");
  // Count is the number of occurrences of x, Replaced is the text afterwards, and SameRoot says
  // whether the handle still holds the original node. A root copy of (a+b) prints a+b, while
  // inside other nodes it keeps its brackets.
  const struct {
    const char* Tree;
    int Count;
    const char* Replaced;
    bool SameRoot;
  } cases[] = {
      {"x", 1, "a+b", false},
      {"y", 0, "y", true},
      {"2", 0, "2", true},
      {"-x", 1, "-(a+b)", true},
      {"x*(x-y)", 2, "(a+b)*((a+b)-y)", true},
      {"f(x)", 1, "f(a+b)", true},
      {"v[x]", 1, "v[a+b]", true},
  };
  for (const auto& c : cases) {
    TExpressionPtr tree = Tree(c.Tree);
    const TBaseExpression* root = tree.get();
    EXPECT_EQ(TStructuredExpression::ReplaceInTree(tree, u"x", *sum), c.Count) << c.Tree;
    EXPECT_EQ(Text(tree), c.Replaced) << c.Tree;
    EXPECT_EQ(tree.get() == root, c.SameRoot) << c.Tree;
    // The tree never holds the replacement node itself.
    EXPECT_NE(tree.get(), sum.get()) << c.Tree;
  }
  // An empty handle gives 0 and stays empty.
  TExpressionPtr none;
  EXPECT_EQ(TStructuredExpression::ReplaceInTree(none, u"x", *sum), 0);
  EXPECT_EQ(none, nullptr);
}

TEST_F(TStructuredTest, ReplaceInTreeKeepsTheRootWhenTheReplacementRaises) {
  // NaN cannot be copied (its text reads back as a variable): the handle keeps its root with
  // every child in place, so that a later replacement still reaches them.
  const TExpressionPtr nan = MakeNaN();
  const TExpressionPtr two = Lit("2");
  const std::pair<const char*, const char*> cases[] = {
      {"x", "2"}, {"-x", "-2"}, {"y+x*x", "y+2*2"}, {"f{x}(x)", "f{2}(2)"}};
  for (const auto& [text, replaced] : cases) {
    TExpressionPtr tree = Tree(text);
    const TBaseExpression* root = tree.get();
    ExpectRaises<EZuvevoru>([&] { TStructuredExpression::ReplaceInTree(tree, u"x", *nan); },
                            "Expression cannot be rebuilt from its text: NaN");
    // After the exception, the handle holds the same root and prints the same text as before.
    EXPECT_EQ(tree.get(), root) << text;
    EXPECT_EQ(Text(tree), text) << text;
    TStructuredExpression::ReplaceInTree(tree, u"x", *two);
    EXPECT_EQ(Text(tree), replaced) << text;
  }
}

TEST_F(TStructuredTest, ReplaceRewritesThePrimaryTextOnlyWhenSomethingChanged) {
  const TExpressionPtr tree = Tree("(-x)");
  auto* unary = dynamic_cast<TStructuredExpression*>(tree.get());
  ASSERT_TRUE(unary);
  // A name that does not occur gives 0 and leaves the source text (-x) alone.
  EXPECT_EQ(unary->Replace(u"y", *Lit("1")), 0);
  EXPECT_EQ(Utf8(tree->PrimaryValue()), "(-x)");
  EXPECT_EQ(unary->Replace(u"x", *Tree("(a+b)")), 1);
  EXPECT_EQ(Text(tree), "-(a+b)");
  // After a change, the source text becomes Replace{name->replacement's own source text}(old
  // source text), and GetText returns that same string.
  EXPECT_EQ(Utf8(tree->PrimaryValue()), "Replace{x->(a+b)}((-x))");
  EXPECT_EQ(Utf8(tree->GetText()), "Replace{x->(a+b)}((-x))");
}

TEST_F(TStructuredTest, ExplicitCopies) {
  // nullptr in gives nullptr out.
  EXPECT_EQ(TBaseExpression::ExplicitExpression(nullptr, false), nullptr);
  const TExpressionPtr sum = Tree("(a+b)*c");
  const TExpressionPtr copy = TBaseExpression::ExplicitExpression(sum.get(), false);
  EXPECT_EQ(Text(copy), "(a+b)*c");
  // The copy has no source text, and GetText falls back to the rebuilt text "(a+b)*c".
  EXPECT_EQ(Utf8(copy->PrimaryValue()), "NOT_DEFINED");
  EXPECT_EQ(Utf8(copy->GetText()), "(a+b)*c");
  const TExpressionPtr wrapped = Wrapper(Tree("√9"));
  // With the simplify flag, the wrapper around √9 yields 3 and "Pi" yields π.
  const TExpressionPtr simplified = TBaseExpression::ExplicitExpression(wrapped.get(), true);
  EXPECT_EQ(Text(simplified), "3");
  EXPECT_EQ(Text(TBaseExpression::ExplicitExpression(Lit("Pi").get(), true)), "π");
}

TEST_F(TStructuredTest, CopyReadsTheTextAgainInTheSameContext) {
  TExpressionContext context(nullptr, nullptr, nullptr);
  // Copy parses the printed text again, so the copy gets that text as its source and the same
  // context.
  const TExpressionPtr tree = Tree("(a+(-b))*f{2}(x[i])", &context);
  const TExpressionPtr copy = tree->Copy(false);
  EXPECT_EQ(Text(copy), "(a+(-b))*f{2}(x[i])");
  EXPECT_EQ(Utf8(copy->PrimaryValue()), "(a+(-b))*f{2}(x[i])");
  EXPECT_EQ(copy->Context(), &context);
  // Copy(true) also simplifies, so -(-a) becomes a.
  EXPECT_EQ(Text(Tree("-(-a)")->Copy(true)), "a");
}

TEST_F(TStructuredTest, SimplifyListMergesOnRequest) {
  TExpressionList list;
  list.push_back(Tree("-(-a)"));
  list.push_back(Tree("√9"));
  list.push_back(nullptr);
  // Without merging, each item is simplified but -(-a) stays a unary node. With merging, it
  // becomes the variable a. √9 becomes 3, and the nullptr item stays nil.
  TBaseExpression::SimplifyList(list, false);
  EXPECT_TRUE(dynamic_cast<const TUnaryOperatorExpression*>(list[0].get()));
  TBaseExpression::SimplifyList(list, true);
  EXPECT_TRUE(dynamic_cast<const TVariableExpression*>(list[0].get()));
  EXPECT_EQ(Texts(list), "[a][3][nil]");
}

TEST_F(TStructuredTest, TheBaseDerivativeNamesTheNode) {
  // The qualified call skips any override and reaches the base version, which raises with the
  // node's text.
  ExpectRaises<EDerivative>([] { Tree("a+b")->TBaseExpression::Derivative(u"a"); },
                            "Derivative not defined for a+b");
}

// --- integration --------------------------------------------------------------------------------

// Integrators that answer a fixed text, counting the questions.
template <class TFamily>
class TFixedIntegrator : public TFamily {
 public:
  // answer is parsed again on each question, and an empty answer means no integral. asked is a
  // caller-owned counter, bumped before answering.
  TFixedIntegrator(const char* answer, int* asked) : FAnswer(answer), FAsked(asked) {}
  TExpressionPtr Integral(const TBaseExpression&, const String&) const override {
    ++*FAsked;
    return *FAnswer ? Tree(FAnswer) : nullptr;
  }

 private:
  const char* FAnswer;
  int* FAsked;
};

// The families' own steps are never reached: each answer overrides Integral itself.
class TTemplateAnswer : public TFixedIntegrator<TTemplateIntegrator> {
  ZORVAN_CLASS(TTemplateAnswer)
 public:
  using TFixedIntegrator::TFixedIntegrator;
  std::unique_ptr<TMatchData> MatchTemplate(const TBaseExpression&, const String&) const override {
    return nullptr;
  }
  TExpressionPtr IntegrateMatch(const TBaseExpression&, const TMatchData&,
                                const String&) const override {
    return nullptr;
  }
};
class TSimplifyAnswer : public TFixedIntegrator<TSimplifyIntegrator> {
  ZORVAN_CLASS(TSimplifyAnswer)
 public:
  using TFixedIntegrator::TFixedIntegrator;
  TExpressionPtr Rewrite(const TBaseExpression&, const String&) const override { return nullptr; }
};
class TAlgorithmAnswer : public TFixedIntegrator<TAlgorithmIntegrator> {
  ZORVAN_CLASS(TAlgorithmAnswer)
 public:
  using TFixedIntegrator::TFixedIntegrator;
};
class TOtherAnswer : public TFixedIntegrator<TIntegrator> {
  ZORVAN_CLASS(TOtherAnswer)
 public:
  using TFixedIntegrator::TFixedIntegrator;
};

ZORVAN_DEFINE_CLASS(TTemplateAnswer, TTemplateIntegrator)
ZORVAN_DEFINE_CLASS(TSimplifyAnswer, TSimplifyIntegrator)
ZORVAN_DEFINE_CLASS(TAlgorithmAnswer, TAlgorithmIntegrator)
ZORVAN_DEFINE_CLASS(TOtherAnswer, TIntegrator)

using TIntegrateTest = TPointSettings;

// A constant c gives c*x, with 1 giving x alone. y and a+b do not depend on x, so they count as
// constants. x and ((x)) give (1/2)*x^2. Each result carries the context of its source.
TEST_F(TIntegrateTest, ConstantsAndVariablesIntegrateThemselves) {
  TExpressionContext context(nullptr, nullptr, nullptr);
  const std::pair<const char*, const char*> cases[] = {{"2", "2*x"},       {"1", "x"},
                                                       {"y", "y*x"},       {"x", "(1/2)*x^2"},
                                                       {"a+b", "(a+b)*x"}, {"((x))", "(1/2)*x^2"}};
  for (const auto& [text, integral] : cases) {
    const TExpressionPtr result = Tree(text, &context)->Integral(u"x");
    EXPECT_EQ(Text(result), integral) << text;
    EXPECT_EQ(result->Context(), &context) << text;
  }
  // A degenerated wrapper integrates like its literal, here with respect to t.
  EXPECT_EQ(Text(Wrapper(Lit("3"))->Integrate(u"t")), "3*t");
}

TEST_F(TIntegrateTest, WithoutARuleTheContextsIntegratorsAreAsked) {
  // With no context at all, Integrate raises. A context with no integral context, or with an empty
  // one, makes Integrate return nullptr and makes Integral raise.
  ExpectRaises<EIntegral>([] { Tree("x*x")->Integrate(u"x"); },
                          "Expression context not assigned for integration: x*x");
  TExpressionContext bare(nullptr, nullptr, nullptr);
  EXPECT_EQ(Tree("x*x", &bare)->Integrate(u"x"), nullptr);
  TIntegralContext empty;
  TExpressionContext none(nullptr, &empty, nullptr);
  EXPECT_EQ(Tree("x*x", &none)->Integrate(u"x"), nullptr);
  ExpectRaises<EExpressionIntegral>([&] { Tree("x*x", &none)->Integral(u"x"); },
                                    "Integral cannot be evaluated for \"x*x\" expression.");
}

TEST_F(TIntegrateTest, IntegratorFamiliesAreTriedInTheirOrder) {
  int other = 0;
  int algorithm = 0;
  int simplify = 0;
  int templ = 0;
  TIntegralContext integrals;
  // TOtherAnswer is added without complaint but belongs to no family, so it is never asked.
  ASSERT_TRUE(integrals.Add(std::make_unique<TOtherAnswer>("o", &other)));
  ASSERT_TRUE(integrals.Add(std::make_unique<TAlgorithmAnswer>("a", &algorithm)));
  ASSERT_TRUE(integrals.Add(std::make_unique<TSimplifyAnswer>("", &simplify)));
  std::unique_ptr<TIntegrator> second = std::make_unique<TSimplifyAnswer>("s", &simplify);
  // Add refuses a second integrator of an already added class and leaves the handle with the
  // caller.
  EXPECT_FALSE(integrals.Add(std::move(second)));  // one integrator per class
  EXPECT_TRUE(second);
  TExpressionContext context(nullptr, &integrals, nullptr);
  const TExpressionPtr product = Tree("x*x", &context);

  // Without a template integrator, the simplify family is asked first and answers nothing, so the
  // algorithm family's "a" is returned.
  EXPECT_EQ(Text(product->Integrate(u"x")), "a");
  EXPECT_EQ(simplify, 1);
  EXPECT_EQ(algorithm, 1);

  // Once a template integrator is present, it answers before the simplify family, which stays at
  // one question.
  ASSERT_TRUE(integrals.Add(std::make_unique<TTemplateAnswer>("t", &templ)));
  const TExpressionPtr result = product->Integrate(u"x");
  EXPECT_EQ(Text(result), "t");
  EXPECT_EQ(result->Context(), &context);  // the answer gets the node's context
  EXPECT_EQ(templ, 1);
  EXPECT_EQ(simplify, 1);
  EXPECT_EQ(other, 0);  // of no family: never asked
}

TEST_F(TIntegrateTest, IntegralsOfListsStopAtTheFirstMissing) {
  TExpressionContext context(nullptr, nullptr, nullptr);
  TExpressionList list;
  list.push_back(Tree("2", &context));
  list.push_back(Tree("x", &context));
  // Each item is integrated in order, giving [2*x][(1/2)*x^2].
  const std::optional<TExpressionList> integrals = TBaseExpression::Integrals(list, u"x");
  ASSERT_TRUE(integrals);
  EXPECT_EQ(Texts(*integrals), "[2*x][(1/2)*x^2]");
  list.push_back(Tree("x*x", &context));
  // x*x has no integral in a context without integrators, so the whole result is empty. An empty
  // list gives an engaged, empty result.
  EXPECT_FALSE(TBaseExpression::Integrals(list, u"x"));
  EXPECT_TRUE(TBaseExpression::Integrals({}, u"x"));
}

// --- lists --------------------------------------------------------------------------------------

using TListTest = TPointSettings;

TEST_F(TListTest, BuildListKeepsNilItemsForEmptyTexts) {
  const TStrings texts = {u"a", u"", u"2"};
  // With a null context, an empty text becomes a nil item and the other positions are kept.
  const TExpressionList list = TBaseExpression::BuildList(nullptr, texts);
  EXPECT_EQ(Texts(list), "[a][nil][2]");
  EXPECT_TRUE(TBaseExpression::BuildArray(nullptr, {}).empty());
}

TEST_F(TListTest, TextsOfItems) {
  const TExpressionList list = List({"a", "", "(b)"});
  // A nil item gives an empty text. For "(b)", both the source text and the rebuilt text list b.
  EXPECT_EQ(ParserTest::L(TBaseExpression::GetPrimaries(list)), "[a][][b]");
  EXPECT_EQ(ParserTest::L(TBaseExpression::GetReconstructed(list)), "[a][][b]");
  EXPECT_TRUE(TBaseExpression::GetPrimaries({}).empty());
}

TEST_F(TListTest, DependencyAndConstancy) {
  const TExpressionList list = List({"2", "", "x"});
  // IsDependant is true if any item depends on the name. Nil items are skipped, and an empty list
  // gives false.
  EXPECT_TRUE(TBaseExpression::IsDependant(list, u"x"));
  EXPECT_FALSE(TBaseExpression::IsDependant(list, u"y"));
  EXPECT_FALSE(TBaseExpression::IsDependant({}, u"x"));
  // AreConstant treats nil items as constant, and an empty list as constant too.
  EXPECT_FALSE(TBaseExpression::AreConstant(list));
  EXPECT_TRUE(TBaseExpression::AreConstant(List({"2", "", "π"})));
  EXPECT_TRUE(TBaseExpression::AreConstant({}));
}

TEST_F(TListTest, DerivativesOfItemsInOrder) {
  // Derivatives keep each position, so the nil item stays nil.
  EXPECT_EQ(Texts(TBaseExpression::Derivatives(List({"x", "y", "", "3"}), u"x")), "[1][0][nil][0]");
}

TEST_F(TListTest, FindCountComparesReconstructedTexts) {
  const TExpressionList list = List({"a", "b", "(a)", ""});
  // Items are compared by rebuilt text, so "(a)" matches a and the count is 2. A nullptr target
  // gives 0.
  EXPECT_EQ(TBaseExpression::FindCount(list, Var("a").get()), 2);
  EXPECT_EQ(TBaseExpression::FindCount(list, Var("c").get()), 0);
  EXPECT_EQ(TBaseExpression::FindCount(list, nullptr), 0);
}

TEST_F(TListTest, DestroyListCountsAndEmpties) {
  TExpressionList list = List({"a", "", "b"});
  // Every slot is counted, the nil one included, and the list is left empty.
  EXPECT_EQ(TBaseExpression::DestroyList(list), 3);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(TBaseExpression::DestroyList(list), 0);
}

TEST_F(TListTest, RemoveSameCancelsEqualItemsWithTheirSigns) {
  // a+b+c against b-d: b cancels with the sign before it in e1 ("+") and the first sign in e2.
  TExpressionList e1 = List({"a", "b", "c"});
  TExpressionList e2 = List({"b", "d"});
  TStrings o1 = {u"+", u"+"};
  TStrings o2 = {u"-"};
  // The return value is the number of cancelled pairs. Removing b at index 1 of e1 takes o1[0].
  // Removing b at index 0 of e2 takes o2[0].
  EXPECT_EQ(TBaseExpression::RemoveSame(e1, e2, o1, o2), 1);
  EXPECT_EQ(Texts(e1), "[a][c]");
  EXPECT_EQ(ParserTest::L(o1), "[+]");
  EXPECT_EQ(Texts(e2), "[d]");
  EXPECT_TRUE(o2.empty());

  // Repeated items cancel pairwise, the last of e1 first.
  TExpressionList f1 = List({"x", "y", "x"});
  TExpressionList f2 = List({"x", "x", "x"});
  TStrings p1 = {u"*", u"/"};
  TStrings p2 = {u"*", u"*"};
  // Two of the three x in f2 cancel with both x in f1. All signs are used up, leaving [y] and [x].
  EXPECT_EQ(TBaseExpression::RemoveSame(f1, f2, p1, p2), 2);
  EXPECT_EQ(Texts(f1), "[y]");
  EXPECT_TRUE(p1.empty());
  EXPECT_EQ(Texts(f2), "[x]");
  EXPECT_TRUE(p2.empty());

  TExpressionList none;
  // An empty first list cancels nothing.
  EXPECT_EQ(TBaseExpression::RemoveSame(none, f2, p1, p2), 0);
}

// --- contexts -----------------------------------------------------------------------------------

TEST_F(TListTest, ContextsAreFoundInOrderAndHandedOn) {
  TExpressionContext first(nullptr, nullptr, nullptr);
  TExpressionContext second(nullptr, nullptr, nullptr);
  TExpressionList list = List({"", "a", "b"});
  // No item has a context yet.
  EXPECT_EQ(TBaseExpression::GetDataContext(list), nullptr);
  list[2]->WriteContext(&second);
  list[1]->WriteContext(&first);
  // The first item with a context wins, in list order: list[1] gives first, even though list[2]
  // was given second earlier. The nil item is skipped.
  EXPECT_EQ(TBaseExpression::GetDataContext(list), &first);
  // SetDataContext writes the context into the items.
  TBaseExpression::SetDataContext(list, &second);
  EXPECT_EQ(list[1]->Context(), &second);
  EXPECT_EQ(Tree("a", &first)->Context(), &first);
  // Parsing without a context leaves the node with none.
  EXPECT_EQ(Tree("a")->Context(), nullptr);
}

// --- depth --------------------------------------------------------------------------------------

TEST(TDepthGuardTest, RefusesBeyondTheLimitAndRestoresTheCount) {
  // Each guard raises the shared depth count while it lives, so the test records the starting
  // depth.
  const int before = TDepthGuard::Depth();
  {
    std::vector<std::unique_ptr<TDepthGuard>> guards;
    // A level for each of the 256 nestings and one for the innermost operand.
    EXPECT_EQ(TDepthGuard::MaxLevels, MaxExpressionDepth + 1);
    // Guards are added until the count reaches MaxLevels, and no earlier level reports Full.
    while (TDepthGuard::Depth() < TDepthGuard::MaxLevels) {
      EXPECT_FALSE(TDepthGuard::Full());
      guards.push_back(std::make_unique<TDepthGuard>());
    }
    EXPECT_TRUE(TDepthGuard::Full());
    // One more guard raises, and the count stays at MaxLevels because the failed guard does not
    // count.
    ExpectRaises<EZuvevoru>([] { TDepthGuard guard; }, "Expression nesting too deep");
    EXPECT_EQ(TDepthGuard::Depth(), TDepthGuard::MaxLevels);
  }
  // Destroying the vector's guards brings the count back to where it started.
  EXPECT_EQ(TDepthGuard::Depth(), before);
}

}  // namespace
