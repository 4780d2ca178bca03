// Regression tests of constant folding: folding turned every constant within 1e-8 of an integer
// into that integer (anything below 1e-8 into 0, so whole terms dropped out), a value below
// 2^-63 into the fraction 0/1, and an infinite factor blocked folding. A folded constant keeps
// its value; it becomes an integer only where it is one up to the rounding that made it.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <random>
#include <string>
#include <utility>

#include "algebra_eval.hpp"
#include "expressions_nodes_util.hpp"

namespace {

using namespace AlgebraTest;
using NodeTest::As;

using TFoldingTest = ExpressionTest::TPointSettings;

TExpressionPtr Simplified(const std::string& text) {
  TExpressionPtr tree = Tree(text);
  tree->Simplify();
  return tree;
}

TEST_F(TFoldingTest, FoldedConstantsKeepTheirValue) {
  const std::pair<const char*, const char*> cases[] = {
      // products: small coefficients are no zeros, near-integers no integers
      {"6.674e-11*2*x", "1.3348E-10*x"},
      {"1e-11*2", "2E-11"},
      {"x*3e-9*2", "6E-9*x"},
      {"3.000000004*2*x", "6.000000008*x"},
      {"2.000000001*x*3", "6.000000003*x"},
      {"x*2e-20*3", "6E-20*x"},
      {"1.00000000001*2*x", "2.00000000002*x"},
      {"x*1.00000000001", "x*1.00000000001"},
      {"x*(-1.00000000001)", "-x*1.00000000001"},
      {"x^1.00000000001", "x^1.00000000001"},
      {"1.00000000001^x", "1.00000000001^x"},
      {"x*1e-300/1e10", "9.99999999999997E-311*x"},
      // products that are exact stay exact
      {"2*x*3", "6*x"},
      {"0.1*x*10", "x"},
      {"x*3/7*7", "x*3"},
      {"1/3*x*3", "x"},
      {"x*0.3*0.3", "9/100*x"},
      {"6/4", "3/2"},
      {"2*x*(-0.5)", "-x"},
      // sums
      {"x+1e-11*2", "x+2E-11"},
      {"x+1e-11+1e-11", "x+2E-11"},
      {"1/3+1/6", "1/2"},
      {"x+0.1+0.2", "x+3/10"},
      // powers and roots
      {"(-x)^2", "x^2"},
      {"√4.000000001", "√4.000000001"},
      {"√4", "2"},
      {"1e-6^2", "1E-12"},
      // an infinite factor folds where its calculation has a value
      {"∞*2*x", "∞*x"},
      {"2*∞", "∞"},
      {"x*∞/2", "∞*x"},
      {"-2*∞*x", "(-∞)*x"},
      {"∞*0*x", "0"},
      {"∞*1e200*1e200*x", "∞*1e200*1e200*x"},
  };
  for (const auto& [text, simplified] : cases) {
    EXPECT_EQ(Text(Simplified(text)), simplified) << text;
  }
}

TEST_F(TFoldingTest, SimplifiedNearIntegersKeepTheValueOfTheOriginal) {
  // (-x)^2.000000001 became x^2, which has a value where the original has none.
  for (const char* text : {"(-x)^2.000000001", "(-x)^1.999999999", "√4.000000001*x",
                           "2.000000001*x*3", "x*1e-11*2", "x/3.000000001*3"}) {
    const TExpressionPtr original = Tree(text);
    const TExpressionPtr simplified = Simplified(text);
    for (const double x : {-1.5, -2.0, -1e5}) {
      const TPoint at{{"x", x}};
      EXPECT_NEAR(Evaluate(simplified, at), Evaluate(original, at),
                  std::fabs(Evaluate(original, at)) * 1e-14)
          << text << " -> " << Text(simplified);
    }
  }
}

TEST_F(TFoldingTest, RandomConstantProductsKeepTheirValueWhenFolded) {
  const char* constants[] = {"3",     "0.5",   "2.000000001", "1e-11",         "6.674e-11",
                             "3e-9",  "7",     "1e9",         "1.00000000001", "0.99999999999",
                             "2e-20", "0.3",   "12345",       "4.000000004",   "1e-5",
                             "(-2)",  "0.125", "31725355904", "1.5e-30",       "(-0.999999999)"};
  const char* signs[] = {"*", "/"};
  std::mt19937 random(20240611);
  const auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  for (int i = 0; i < 2000; ++i) {
    const std::size_t factors = 2 + pick(4);
    const std::size_t at = pick(factors + 1);  // where x stands
    std::string text;
    for (std::size_t k = 0; k <= factors; ++k) {
      if (k > 0) text += signs[pick(2)];
      text += k == at ? "x" : constants[pick(std::size(constants))];
    }
    const TExpressionPtr original = Tree(text);
    const TExpressionPtr simplified = Simplified(text);
    const TPoint point{{"x", 1.7}};
    const double expected = Evaluate(original, point);
    if (!std::isfinite(expected) || expected == 0) continue;  // out of the range of doubles
    EXPECT_NEAR(Evaluate(simplified, point), expected, std::fabs(expected) * 1e-13)
        << text << " -> " << Text(simplified);
  }
}

TEST_F(TFoldingTest, ANearIntegerExponentIsNoExpansionCount) {
  // (a+b)^2.000000001 was multiplied out as (a+b)^2.
  for (const char* text : {"(a+b)^2.000000001", "(a+b)^1.9999999999"}) {
    const TExpressionPtr power = Tree(text);
    EXPECT_FALSE(As<TPowerExpression>(power).CanExpand()) << text;
  }
  EXPECT_TRUE(As<TPowerExpression>(Tree("(a+b)^2")).CanExpand());
}

TEST_F(TFoldingTest, DerivativesAndIntegralsOfSmallCoefficientsKeepTheirValue) {
  struct {
    const char* Text;
    const char* By;
    bool Integrate;
    double At;
    double Value;
  } cases[] = {
      {"6.674e-11*x^2", "x", false, 1, 1.3348e-10},
      {"x/200000000", "x", false, 1, 5e-9},
      {"3.000000004*x^2", "x", false, 1, 6.000000008},
      {"7*(1E9+√2)*x/31725355904", "x", false, 1, 7 * (1e9 + std::sqrt(2.0)) / 31725355904},
      {"x*3e-9*2", "x", true, 1, 3e-9},
      {"x*(1E9+√2)/1E9", "x", true, 2, 2 * (1e9 + std::sqrt(2.0)) / 1e9},
  };
  for (const auto& c : cases) {
    const TExpressionPtr tree = Tree(c.Text);
    TExpressionPtr result = c.Integrate ? tree->Integrate(U(c.By)) : tree->Derivative(U(c.By));
    result->Simplify();
    const double value = Evaluate(result, {{c.By, c.At}});
    EXPECT_NEAR(value, c.Value, std::fabs(c.Value) * 1e-12) << c.Text << " -> " << Text(result);
  }
}

}  // namespace
