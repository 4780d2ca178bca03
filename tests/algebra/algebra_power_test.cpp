// Tests of the power and arrow nodes: the power factories, the simplification steps (nested
// powers spliced, neutral exponents, constants folded, |x| where a merged exponent would lose the
// sign), the derivative of f^g in every case of dependence, the integrals of powers of linear
// forms and of exponentials, the expansion of (ab)^n and (a+b)^n within its bound, and the
// arrow chain's refusals.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>

#include "algebra_eval.hpp"
#include "allocations.hpp"
#include "expressions_nodes_util.hpp"

namespace {

using namespace AlgebraTest;
using ExpressionTest::ExpectRaises;
using ExpressionTest::Lit;
using ExpressionTest::Var;
using NodeTest::As;
using P = TPowerExpression;

using TPowerTest = ExpressionTest::TPointSettings;

TEST_F(TPowerTest, SimplificationMergesExponentsAndFoldsConstants) {
  const std::pair<const char*, const char*> cases[] = {
      {"((x^2)^3)", "x^6"},
      // (x^a)^b is no x^(a*b) for a negative x: with x = -2, a = 2, b = 1/2 it is 2, not -2
      {"(x^a)^b", "x^a^b"},
      {"x^2^3", "x^6"},
      {"x^0", "1"},
      {"1^x", "1"},
      {"x^1", "x"},
      {"x^a^0", "1"},
      {"(-x)^2", "x^2"},
      {"(-x)^-4", "x^-4"},
      {"(-x)^3", "-x^3"},  // a leading minus binds closer than ^: this is (-x)^3
      {"(√x)^2", "x"},
      {"2^3", "8"},
      {"4^0.5", "2"},
      {"2^3^2", "64"},
      {"0^y", "0^y"},
      // merged exponents that are no longer even integers keep the sign of a negative base
      {"(x^2)^(3/2)", "|x|^3"},
      {"(x^2)^(1/2)", "|x|"},
      {"(x^4)^(1/2)", "x^2"},
      {"(x^3)^(1/3)", "x"},
      {"(x^6)^(1/3)", "x^2"},
      {"(x^-2)^(1/2)", "|x|^-1"},
      {"(x^2)^y", "|x|^(2*y)"},
  };
  for (const auto& [text, simplified] : cases) EXPECT_EQ(Simplified(text), simplified) << text;
}

TEST_F(TPowerTest, SimplifiedPowersKeepTheirValue) {
  for (const char* text :
       {"(x^2)^(3/2)", "((x^2)^3)", "(-x)^2", "(x^2)^(1/2)", "(√x)^2", "(x^-2)^(1/2)"}) {
    TExpressionPtr tree = Tree(text);
    const TExpressionPtr original = tree->Copy(false);
    tree->Simplify();
    for (double x : {-1.7, 0.4, 2.5}) {
      if (x < 0 && std::string(text).find("√") != std::string::npos) continue;
      const TPoint at{{"x", x}};
      ExpectNear(Evaluate(original, at), Evaluate(tree, at),
                 std::string(text) + " -> " + Text(tree));
    }
  }
}

TEST_F(TPowerTest, FactoriesDropNeutralExponentsAndBases) {
  EXPECT_EQ(Text(P::MakePower(Var("x"), Lit("1"))), "x");
  EXPECT_EQ(Text(P::MakePower(Var("x"), Lit("0"))), "1");
  EXPECT_EQ(Text(P::MakePower(Lit("0"), Lit("0"))), "1");
  EXPECT_EQ(Text(P::MakePower(Lit("1"), Var("y"))), "1");
  EXPECT_EQ(Text(P::MakePower(Lit("0"), Var("y"))), "0^y");
  EXPECT_EQ(Text(P::MakePower(Var("x"), Var("y"))), "x^y");
  const std::pair<const char*, const char*> squares[] = {
      {"0", "0"}, {"1", "1"}, {"∞", "∞"}, {"x", "x^2"}};
  for (const auto& [value, square] : squares) {
    EXPECT_EQ(Text(P::MakeSquare(Tree(value))), square) << value;
  }
  const TFloat nan = std::numeric_limits<TFloat>::quiet_NaN();
  EXPECT_EQ(Text(P::MakeSquare(TLiteralExpression::Make(nan))), "NaN");
  EXPECT_EQ(Text(P::MakeSquareRoot(TLiteralExpression::Make(nan))), "NaN");
  EXPECT_EQ(Text(P::MakeSquareRoot(Var("x"))), "x^(1/2)");
  EXPECT_EQ(Text(P::MakeSquareRoot(Lit("∞"))), "∞");
  const TExpressionPtr chain = Tree("x^y^z");
  EXPECT_EQ(Text(As<P>(chain).MakeNested()), "(x^y)^z");
  EXPECT_EQ(Text(As<P>(chain).CombineExponents()), "x^(y*z)");
}

TEST_F(TPowerTest, DerivativeTextsInEveryCaseOfDependence) {
  const std::pair<const char*, const char*> cases[] = {
      {"x^3", "3*x^2*1"},
      {"x^n", "n*x^(n-1)*1"},
      {"2^x", "ln(2)*2^x*1"},
      {"e^x", "e^x"},
      {"x^x", "ln(x)*x^x*1+x*x^(x-1)*1"},
      {"x^1", "1"},
      {"x^0", "0"},
      {"1^x", "0"},
      {"y^2", "0"},
  };
  for (const auto& [text, derivative] : cases) {
    EXPECT_EQ(Text(Tree(text)->Derivative(u"x")), derivative) << text;
  }
  EXPECT_EQ(Text(Tree("x^2^3")->Derivative(u"x")), Text(Tree("(x^2)^3")->Derivative(u"x")));
}

TEST_F(TPowerTest, DerivativesHaveTheValueOfTheSlope) {
  for (const char* text : {"x^3", "2^x", "x^x", "(2*x+1)^2.5", "x^2^3", "e^(x^2)", "x^y",
                           "(x^2+1)^(x/3)", "(√x)^3", "x^-2"}) {
    ExpectDerivativeByValue(text, {0.4, 1.3, 2.2});
  }
}

TEST_F(TPowerTest, IntegralTextsOfPowersAndExponentials) {
  const std::pair<const char*, const char*> cases[] = {
      {"x^2", "x^(2+1)/(2+1)"},
      {"x^-1", "ln(|x|)"},
      {"(2*x+1)^-1", "ln(|2*x+1|)/2"},
      {"(2*x)^-1", "ln(|x|)/2"},
      {"(2*x+1)^3", "(2*x+1)^(3+1)/(2*(3+1))"},
      {"2^x", "2^x/ln(2)"},
      {"e^x", "e^x"},
      {"e^(3*x+1)", "e^(3*x+1)/3"},
      // 0 where the exponent is positive, no value where it is negative: so is y*0^y.
      {"0^x", "x*0^x"},
      {"0^(2-3*x)", "(2-3*x)*0^(2-3*x)"},
  };
  for (const auto& [text, integral] : cases) {
    EXPECT_EQ(Text(Tree(text)->Integrate(u"x")), integral) << text;
  }
  for (const char* text : {"x^x", "(x^2)^3", "2^(x^2)", "(x^2+1)^3", "0^(x^2)"}) {
    EXPECT_EQ(Tree(text)->OwnIntegral(u"x"), nullptr) << text;
  }
}

TEST_F(TPowerTest, IntegralsDifferentiateBackToTheIntegrand) {
  for (const char* text : {"x^2", "x^-1", "(2*x+1)^-1", "(3*x-1)^2.5", "2^x", "e^(3*x+1)",
                           "3^(2-x)", "x^y", "x^2^2"}) {
    ExpectIntegralByValue(text, {0.4, 1.3, 2.2});
  }
}

TEST_F(TPowerTest, RootsAndBarsOfLinearFormsDifferentiateAndIntegrateByValue) {
  for (const char* text : {"√x", "|x|", "√(2*x+1)", "|x-1|", "|3-2*x|", "√(x^2+1)"}) {
    ExpectDerivativeByValue(text, {0.4, 1.3, 2.2});
  }
  // |u| integrates to u*|u|/(2*a), continuous through the root of u (here 1 and 1.5).
  for (const char* text : {"√x", "√(2*x+1)", "|x-1|", "|3-2*x|", "|x/2|"}) {
    ExpectIntegralByValue(text, {0.4, 1.3, 2.2});
  }
  for (const char* text : {"|x^2-1|", "√(x^2)", "|x*x|"}) {
    EXPECT_EQ(Tree(text)->OwnIntegral(u"x"), nullptr) << text;
  }
}

TEST_F(TPowerTest, ExpandMultipliesOutProductsAndSums) {
  const std::pair<const char*, const char*> cases[] = {
      {"(a*b)^2", "a^2*b^2"},
      {"(a*b/c)^3", "a^3*b^3/c^3"},
      {"(|a|*√b)^n", "|a|^n*√b^n"},
      {"(a+b)^2", "a^2+a*b+b*a+b^2"},
  };
  for (const auto& [text, expanded] : cases) {
    const TExpressionPtr power = Tree(text);
    EXPECT_TRUE(As<P>(power).CanExpand()) << text;
    EXPECT_EQ(Text(As<P>(power).Expand()), expanded) << text;
  }
  // (a*b)^n is no a^n*b^n for two negative factors and a fractional n.
  for (const char* text :
       {"(a+b)^x", "(a+b)^1.5", "(a+b)^1", "a^2", "(a+b)^-2", "(a*b/c)^n", "(a*b)^0.5"}) {
    const TExpressionPtr power = Tree(text);
    EXPECT_FALSE(As<P>(power).CanExpand()) << text;
    EXPECT_EQ(As<P>(power).Expand(), nullptr) << text;
  }
  const TExpressionPtr cube = Tree("(x+1)^3");
  const TExpressionPtr expanded = As<P>(cube).Expand();
  for (double x : {-1.5, 0.3, 2.0}) {
    ExpectNear(Evaluate(cube, {{"x", x}}), Evaluate(expanded, {{"x", x}}), Text(expanded));
  }
}

TEST_F(TPowerTest, ExpandOfAHugeSumPowerStopsAtItsBound) {
  for (const char* text : {"(a+b)^100000", "(a+b+c)^20", "(a+b)^1e15"}) {
    const TExpressionPtr power = Tree(text);
    // The bound is checked before any term is built: a few allocations, not the 4096 terms of
    // the bound, let alone the terms of the expansion.
    const AllocationTest::TAllocationCount allocations;
    EXPECT_FALSE(As<P>(power).CanExpand()) << text;
    EXPECT_EQ(As<P>(power).Expand(), nullptr) << text;
    EXPECT_LT(allocations.Count(), 1000) << text;
    EXPECT_EQ(Text(power), text) << "the power stays as it was";
  }
}

TEST_F(TPowerTest, LongFlatPowerChainsSimplifyAndIntegrateButNestTooDeepToDifferentiate) {
  std::string text = "x";
  for (int i = 0; i < 3000; ++i) text += i % 2 ? "^0.5" : "^2";
  const TExpressionPtr chain = Tree(text);
  EXPECT_EQ(Text(chain->Copy(false)), text);
  ExpectIntegralByValue(text, {0.4, 1.3});  // as x^(2*0.5*...)
  // (x^2)^0.5 is |x| at every step, and || of || is ||.
  TExpressionPtr simplified = chain->Copy(false);
  simplified->Simplify();
  EXPECT_EQ(Text(simplified), "|x|");
  // The derivative reads the chain from the left, (((x^2)^0.5)^2)..., one level per exponent.
  ExpectRaises<EZuvevoru>([&] { chain->Derivative(u"x"); }, "Expression nesting too deep");
  EXPECT_EQ(TDepthGuard::Depth(), 0);
}

TEST_F(TPowerTest, ArrowChainsRefuseDerivativesAndIntegralsByTheirVariables) {
  EXPECT_EQ(Text(Tree("a→b")->Derivative(u"x")), "0");
  ExpectRaises<EOperationsDerivative>(
      [] { Tree("a→x")->Derivative(u"x"); },
      "Derivative not defined for botArrow operations.\rDerivative can be calculated for the "
      "operations not depending on the variable.");
  ExpectRaises<EExpressionTypeIntegral>([] { Tree("x↔b")->Integrate(u"x"); },
                                        "Integral not defined for Arrow expression type (x↔b).");
  TExpressionPtr arrow = Tree("(1+2)→(x+x)↑(y^1)");
  arrow->Simplify();
  EXPECT_EQ(Text(arrow), "3→(2*x)↑y");
}

}  // namespace
