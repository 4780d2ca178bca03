// Derivatives and integrals checked by value through the translator: the printed text of each
// result is calculated over a real variable and compared with central differences.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/rtl/format.hpp"
#include "translator/translator.hpp"

namespace {

using Rtl::String;
using Zuvevoru::TTranslator;

/// The value of an equation text with x set to a real.
double Value(const String& text, double x) {
  const auto t = TTranslator::Create();
  t->Add(u"x", x);
  return t->Calculate(text).AsFloat();
}

/// The symmetric difference quotient of text at x.
double CentralDifference(const String& text, double x) {
  const double h = 1e-5 * std::fmax(1.0, std::fabs(x));
  return (Value(text, x + h) - Value(text, x - h)) / (2 * h);
}

void ExpectClose(double expected, double actual, const String& what, double x) {
  EXPECT_NEAR(expected, actual, 1e-6 * std::fmax(1.0, std::fabs(expected)))
      << Rtl::ToUtf8(what) << " at x = " << x;
}

struct TCase {
  const char16_t* Text;
  std::vector<double> Points;
};

// Points inside each domain, negative ones where the function is defined there.
const std::vector<double> Positive = {0.3, 0.7, 1.9, 2.6};
const std::vector<double> Everywhere = {-1.3, -0.4, 0.3, 0.7, 1.9, 2.6};

class TCalculusTest : public ::testing::Test {
 protected:
  TCalculusTest() { Rtl::FormatSettings() = Rtl::TFormatSettings{u'.', u','}; }

  /// The tree of text in a translator's context, which must outlive it.
  Zuvevoru::TExpressionPtr Tree(const String& text) {
    return Zuvevoru::TBaseExpression::Build(FTranslator->Context(), text);
  }

  std::unique_ptr<TTranslator> FTranslator = TTranslator::Create();
};

TEST_F(TCalculusTest, DerivativesMatchCentralDifferences) {
  const TCase cases[] = {
      {u"x^3", Everywhere},         {u"2^x", Everywhere},       {u"sin(x)*x", Everywhere},
      {u"ln(x^2+1)", Everywhere},   {u"√(2*x+1)", Positive},    {u"1/(x+1)", Positive},
      {u"arctan(x)/x", Everywhere}, {u"tanh(x)^2", Everywhere}, {u"log{2}(x)", Positive},
      {u"root{3}(x)", Positive},    {u"√x", Positive},          {u"|x|", Everywhere},
  };
  for (const TCase& c : cases) {
    const String derivative = Tree(c.Text)->Derivative(u"x")->Reconstruct();
    for (const double x : c.Points) {
      ExpectClose(CentralDifference(c.Text, x), Value(derivative, x), u"d/dx " + derivative, x);
    }
  }
}

TEST_F(TCalculusTest, IntegralsDifferentiateToTheIntegrand) {
  const TCase cases[] = {
      {u"x^2", Everywhere},     {u"e^(3*x+1)", Everywhere}, {u"sin(2*x+1)", Everywhere},
      {u"1/(2*x+1)", Positive}, {u"√x", Positive},          {u"cosh(x)", Everywhere},
      {u"|x-1|", Everywhere},
  };
  for (const TCase& c : cases) {
    const String integral = Tree(c.Text)->Integral(u"x")->Reconstruct();
    for (const double x : c.Points) {
      ExpectClose(Value(c.Text, x), CentralDifference(integral, x), u"∫ " + integral, x);
    }
  }
}

TEST_F(TCalculusTest, IntegralOfAbsoluteValueIsContinuousAcrossTheRoot) {
  // A primitive that jumped at x = 1 would give 0 here instead of the area 1/2 + 1/2.
  const String integral = Tree(u"|x-1|")->Integral(u"x")->Reconstruct();
  EXPECT_NEAR(1.0, Value(integral, 2) - Value(integral, 0), 1e-12) << Rtl::ToUtf8(integral);
}

}  // namespace
