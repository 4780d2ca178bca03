// Values the symbolic roads must keep, checked through the translator: powers of a negative
// base merged, split and halved only where that holds for every value; integrals through every
// wrapper; definite integrals refused over an interval where the integrand has no value; the
// derivatives of the step functions, absolute values that print as text that reads back, a
// base that is identically zero, and the integral of a derivative on both roads.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/utilities.hpp"
#include "expect_raises.hpp"
#include "translator/translator.hpp"

using namespace Zuvevoru;
using Rtl::String;
using TestSupport::ExpectRaises;

namespace {

std::string Utf8(std::u16string_view s) { return Rtl::ToUtf8(s); }
String U(const std::string& s) { return Rtl::FromUtf8(s); }

class CalculusValuesTest : public ::testing::Test {
 protected:
  CalculusValuesTest() {
    for (const char16_t* name : {u"x", u"y", u"z", u"w"}) FTranslator->Add(name, 0.0);
  }

  void Set(const std::vector<std::pair<const char16_t*, double>>& values) {
    for (const auto& [name, value] : values) {
      FTranslator->Get(name)->SetValue(TValue::From(TFloat(value)));
    }
  }

  /// The value of the text, or NaN where it has none.
  double ValueOf(const String& text) {
    try {
      const double value = FTranslator->Calculate(text).AsFloat();
      return std::isfinite(value) ? value : NAN;
    } catch (const Rtl::Exception&) {
      return NAN;
    }
  }

  static void ExpectSame(double expected, double actual, const std::string& what) {
    EXPECT_NEAR(actual, expected, 1e-9 * std::max(1.0, std::fabs(expected))) << what;
  }

  TExpressionPtr Tree(const std::string& text) {
    return TBaseExpression::Build(FTranslator->Context(), U(text));
  }

  Rtl::TScopedFormatSettings FSettings{Rtl::TFormatSettings{u'.', u','}};
  std::unique_ptr<TTranslator> FTranslator = TTranslator::Create();
};

/// Every point of x, y, z in the grid, negative bases among them.
template <class F>
void OverTheGrid(F&& at) {
  for (const double x : {-2.0, -0.5, 0.5, 3.0}) {
    for (const double y : {2.0, 3.0, -1.0, 0.5}) {
      for (const double z : {0.5, 2.0, 3.0, 1.0 / 3}) at(x, y, z);
    }
  }
}

// --- powers of a negative base ------------------------------------------------------------------

TEST_F(CalculusValuesTest, SimplifiedPowersKeepTheValueOfANegativeBase) {
  // Regression: x^a^b was merged into x^(a*b) for a symbolic exponent, so with x = -2, y = 2
  // and z = 0.5 the simplified (x^y)^z gave -2 where the power is 2; √(x^y) was halved alike.
  const char* const texts[] = {
      "(x^y)^z",     "x^y^z*w",   "((x^y)^z)^2", "(x^y)^2",     "(x^2)^y",
      "(x^2)^(y*z)", "√(x^y)",    "√(x^y)^z",    "√(x^2)",      "√(x^6)",
      "(x^3)^(1/3)", "(x^y)^0.5", "(x^0.5)^y",   "x^y^2^0.5",   "((-1)^y)^0.5",
      "(-x)^y^z",    "(x^2)^y^z", "(|x|^y)^z",   "((x^y)^z)^y", "(x^2)^0.5*(x^y)^z",
  };
  int negative = 0;  // points with a negative base where the power has a value
  for (const char* text : texts) {
    const String simplified = FTranslator->Simplify(U(text));
    SCOPED_TRACE(std::string(text) + " -> " + Utf8(simplified));
    EXPECT_TRUE(FTranslator->CheckSyntax(simplified));
    OverTheGrid([&](double x, double y, double z) {
      Set({{u"x", x}, {u"y", y}, {u"z", z}, {u"w", 3}});
      const double original = ValueOf(U(text));
      if (std::isnan(original)) return;  // where it has no value anything may be answered
      if (x < 0) ++negative;
      ExpectSame(
          original, ValueOf(simplified),
          "at x=" + std::to_string(x) + " y=" + std::to_string(y) + " z=" + std::to_string(z));
    });
  }
  EXPECT_GT(negative, 200);
}

TEST_F(CalculusValuesTest, DerivativesThroughPowersOfANegativeBase) {
  Set({{u"x", -2}, {u"y", 2}, {u"z", 0.5}, {u"w", 3}});
  const struct {
    const char* Text;
    const char16_t* By;
    double Value;
  } rows[] = {
      {"(x^y)^z*w", u"w", 2},
      {"(x^y)^z", u"z", 2 * std::log(4.0)},
      {"√(x^y)*z", u"z", 2},
      {"(x^2)^z", u"x", -1},  // |x|' = sgn(x)
  };
  for (const auto& row : rows) {
    const String derivative = FTranslator->Derivative(U(row.Text), row.By);
    ExpectSame(row.Value, ValueOf(derivative), row.Text + std::string(" -> ") + Utf8(derivative));
  }
}

TEST_F(CalculusValuesTest, PowersOfProductsSplitOnlyWhereEveryValueStays) {
  // Regression: (x*y)^z expanded into x^z*y^z, which has no value for two negative factors.
  const struct {
    const char* Text;
    bool Expands;
  } rows[] = {
      {"(x*y)^z", false},   {"(x*y)^0.5", false},  {"(x*y)^2", true},
      {"(x*y/w)^-3", true}, {"(|x|*y^2)^z", true}, {"(x^2*√y)^z", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Text);
    const TExpressionPtr tree = Tree(row.Text);
    const auto& power = dynamic_cast<const TPowerExpression&>(*tree);
    ASSERT_EQ(power.CanExpand(), row.Expands);
    if (!row.Expands) {
      EXPECT_EQ(power.Expand(), nullptr);
      continue;
    }
    const String expanded = power.Expand()->Reconstruct();
    OverTheGrid([&](double x, double y, double z) {
      Set({{u"x", x}, {u"y", y}, {u"z", z}, {u"w", -1.5}});
      const double original = ValueOf(U(row.Text));
      if (!std::isnan(original)) ExpectSame(original, ValueOf(expanded), Utf8(expanded));
    });
  }
}

// --- integrals ----------------------------------------------------------------------------------

TEST_F(CalculusValuesTest, IntegralsSeeThroughEveryWrapper) {
  // Regression: √(x^2) simplified to |x| in two wrappers, of which Integrate saw through one.
  EXPECT_EQ(FTranslator->Integral(u"√(x^2)", u"x"), u"x*|x|/2");
  EXPECT_EQ(FTranslator->Integral(u"√(x^2)", u"x"), FTranslator->Integral(u"|x|", u"x"));
  ExpectSame(2.5, ValueOf(u"∫(√(x^2))∂x{-1 2}"), "∫(√(x^2))∂x{-1 2}");
}

TEST_F(CalculusValuesTest, DefiniteIntegralsNeedAValueOnTheWholeInterval) {
  // Regression: ∫(1/x^2)∂x{-1 1} gave -2, ∫(1/x)∂x{-1 1} 0, ∫(tan(x))∂x{0 2} 0.8767 and
  // ∫(tan(x))∂x{1 2} 0.261, each across a pole.
  Set({{u"x", 3}, {u"y", 0.5}, {u"z", -1}, {u"w", 2}});
  const struct {
    const char* Text;
    const char* Answer;  // a message, or the value's text
  } rows[] = {
      {"∫(1/x^2)∂x{-1 1}", "Definite integral not defined: \"1/x^2\" has no value at x=0."},
      {"∫(1/x)∂x{-1 1}", "Definite integral not defined: \"1/x\" has no value at x=0."},
      {"∫(tan(x))∂x{0 2}",
       "Definite integral not defined: \"tan(x)\" has no value at x=1.5707963267949."},
      {"∫(tan(x))∂x{1 2}",
       "Definite integral not defined: \"tan(x)\" has no value at x=1.5707963267949."},
      // limits and coefficients that are variables: checked with their values
      {"∫(1/x)∂x{z w}", "Definite integral not defined: \"1/x\" has no value at x=0."},
      {"∫(1/(x-y))∂x{0 1}", "Definite integral not defined: \"1/(x-y)\" has no value at x=0.5."},
      {"∫(1/(x-y))∂x{1 2}", "1.09861228866811"},
      // the points where the form does not tell: arcsin has no value below -1
      {"∫(arcsin(x))∂x{-2 1}",
       "Definite integral not defined: \"arcsin(x)\" has no value at x=-2."},
      {"∫(√x)∂x{-1 1}", "Definite integral not defined: \"√x\" has no value at x=-1."},
      // what has a value on the whole interval keeps its value
      {"∫(1/x^2)∂x{1 2}", "0.5"},
      {"∫(tan(x))∂x{0 1}", "0.615626470386014"},
      {"∫(x/x)∂x{-1 1}", "2"},  // x/x is 1 once simplified
      {"∫(∫(x*y)∂y{0 x})∂x{0 1}", "0.125"},
      {"∑(∫(x^2)∂x{0 1}){i=1:3}", "1"},
  };
  FTranslator->Add(u"i", 0.0);
  for (const auto& row : rows) {
    String answer;
    try {
      answer = TUtilities::SafeToString(FTranslator->Calculate(U(row.Text)));
    } catch (const EZuvevoru& e) {
      answer = e.Message();
    }
    EXPECT_EQ(Utf8(answer), row.Answer) << row.Text;
  }
  // The symbolic operations refuse as well, where the limits are numbers.
  ExpectRaises<EDefiniteIntegral>([&] { FTranslator->Explicit(u"∫(1/x)∂x{-1 1}"); },
                                  "Definite integral not defined: \"1/x\" has no value at x=0.");
  ExpectRaises<EDefiniteIntegral>([&] { FTranslator->Integral(u"1/x", u"x", u"-1", u"1"); },
                                  "Definite integral not defined: \"1/x\" has no value at x=0.");
  ExpectRaises<EDefiniteIntegral>(
      [&] { FTranslator->Integrate(u"tan(x)", u"x", u"0", u"2"); },
      "Definite integral not defined: \"tan(x)\" has no value at x=1.5707963267949.");
}

// --- the symbolic roads -------------------------------------------------------------------------

TEST_F(CalculusValuesTest, AbsoluteValuesPrintAsTextThatReadsBack) {
  // Regression: |(x^2)^y| simplified to |(|x|^(2*y))|, which the syntax check refuses: a bar
  // inside brackets inside bars reads as the end of the outer pair.
  Set({{u"x", -1.5}, {u"y", 1.3}});
  for (const char* text : {"|(x^2)^y|", "|(x^2)^y-3|", "|2*(x^2)^y-3|", "|sin((x^2)^y)|"}) {
    const TExpressionPtr tree = Tree(text);
    const double original = FTranslator->Calculate(tree.get()).AsFloat();
    const String simplified = FTranslator->Simplify(U(text));
    SCOPED_TRACE(std::string(text) + " -> " + Utf8(simplified));
    EXPECT_TRUE(FTranslator->CheckSyntax(simplified));
    ExpectSame(original, ValueOf(simplified), "read back");
  }
  EXPECT_EQ(FTranslator->Simplify(u"|(x^2)^y|"), u"abs(|x|^(2*y))");
}

TEST_F(CalculusValuesTest, ANegativeZeroUnderASequenceSignKeepsItsBrackets) {
  // Regression: -0 was taken for no negative number, so ∑(-0){i=2:4} printed as ∑-0{i=2:4},
  // which the syntax check refuses ("Invalid construction ∑-.").
  for (const char* text : {"∑(-0){i=2:4}", "∏(-0){i=1:2}", "∑(-2){i=2:4}"}) {
    const TExpressionPtr tree = Tree(text);
    EXPECT_EQ(Utf8(tree->Reconstruct()), text);
    EXPECT_TRUE(FTranslator->CheckSyntax(tree->Reconstruct())) << text;
  }
}

TEST_F(CalculusValuesTest, ABaseThatIsIdenticallyZeroDifferentiatesToZero) {
  // Regression: (y-y)^x differentiated to ln(0)*0^x, a division by zero.
  for (const char16_t* text : {u"(y-y)^x", u"(0*y)^x", u"(y-y)^(x^2)", u"(y-y)^0.5*x"}) {
    EXPECT_EQ(FTranslator->Derivative(text, u"x"), u"0") << Utf8(text);
  }
  Set({{u"x", 2}, {u"y", 5}});
  ExpectSame(0, ValueOf(u"∂((y-y)^x)/∂x"), "the equation road");
  // Bases that are not zero keep their derivative texts.
  EXPECT_EQ(FTranslator->Derivative(u"(y+1)^x", u"x"), u"ln(y+1)*(y+1)^x");
}

TEST_F(CalculusValuesTest, AnArgumentWhoseDerivativeIsZeroGivesAZeroDerivative) {
  // Regression: the chain rule multiplied the argument's derivative 0 by an outer derivative
  // without a value there (arcsin'(1) = 1/0), so ∂(arcsin(x/x))/∂x ended in "Floating point
  // division by zero" while DERIVATIVE printed 0. Where the argument has no value, or its
  // derivative is not 0, the derivative keeps its failure.
  const struct {
    const char* Text;
    double X;
    double Value;  // NaN: no value
  } rows[] = {
      {"∂(arcsin(x/x))/∂x", 0.7, 0},
      {"∂(arccsc(x/x))/∂x", 0.7, 0},
      {"∂(arcosh(x/x))/∂x", 0.7, 0},
      {"∂(arcsin(x-x+1))/∂x", 0.7, 0},
      {"∂(arcsin(floor(x)+1))/∂x", 0.7, 0},  // floor's derivative is 0 between its jumps
      {"∂(ln(arcsin(x/x)))/∂x", 0.7, 0},
      {"∂(sin(x/x))/∂x", 0.7, 0},
      {"∂²(arcsin(x/x))/∂x²", 0.7, 0},
      {"∂(arcsin(x/x))/∂x", 0, NAN},  // x/x has no value at 0
      {"∂(ln(x-x))/∂x", 0.7, NAN},    // nor has ln(0)
      {"∂(arcsin(x^2))/∂x", 1, NAN},  // 2x is not 0: arcsin(x^2) has no slope at 1
      {"∂(arcsin(x*x/x))/∂x", 0.5, 1.1547005383792515},
  };
  for (const auto& row : rows) {
    Set({{u"x", row.X}});
    const double value = ValueOf(U(row.Text));
    if (std::isnan(row.Value)) {
      EXPECT_TRUE(std::isnan(value)) << row.Text << " at " << row.X << " gave " << value;
    } else {
      ExpectSame(row.Value, value, row.Text);
    }
  }
  for (const char* text : {"arcsin(x/x)", "arccsc(x/x)", "arcosh(x/x)"}) {
    EXPECT_EQ(Utf8(FTranslator->Derivative(U(text), u"x")), "0") << text;
  }
}

TEST_F(CalculusValuesTest, TheIntegralOfADerivativeIsTheSameOnEveryRoad) {
  // Regression: ∫(∂(y+x)/∂x)∂x simplified to y+x (0.7 at x = 0.3, y = 0.4) while its explicit
  // form, as the equation calculates it, is x (0.3). The simplified form now keeps the integral
  // and so the explicit road's antiderivative, the one every integral is given.
  Set({{u"x", 0.3}, {u"y", 0.4}});
  for (const char* text : {"∫(∂(y+x)/∂x)∂x", "∫(∂(x*y)/∂x)∂x", "∫(∂²(x^3*y+y)/∂x²)∂x",
                           "∫(∂(sin(x)+y^2)/∂x)∂x", "∫(∂(x^2+y)/∂x)∂x{0 1}"}) {
    const double equation = ValueOf(U(text));
    const String simplified = FTranslator->Simplify(U(text));
    const String explicitForm = FTranslator->Explicit(U(text));
    SCOPED_TRACE(std::string(text) + " -> " + Utf8(simplified) + ", " + Utf8(explicitForm));
    EXPECT_FALSE(std::isnan(equation));
    ExpectSame(equation, ValueOf(simplified), "simplified");
    ExpectSame(equation, ValueOf(explicitForm), "explicit");
  }
  EXPECT_EQ(FTranslator->Explicit(u"∫(∂(y+x)/∂x)∂x"), u"x");
}

TEST_F(CalculusValuesTest, AParametersValueTheGeneralFormCannotTakeIsWorkedOutWithIt) {
  // Regression: the general antiderivative or derivative was taken before the parameter's value
  // was known, so k = 0 in sin(k*x)/k, n = -1 in x^(n+1)/(n+1) and n = 0 in n*x^(n-1) at x = 0
  // ended in a floating-point failure, while a user function called with 0 answered.
  FTranslator->Functions()->Add(
      std::make_unique<TFunctionalData>(u"f", TStrings{u"k"}, u"∫(cos(k*x))∂x{0 1}"));
  FTranslator->Functions()->Add(std::make_unique<TFunctionalData>(u"g", TStrings{u"u"}, u"u^n"));
  FTranslator->Functions()->Add(
      std::make_unique<TFunctionalData>(u"q", TStrings{u"m"}, u"∂(x^m)/∂x"));
  for (const char16_t* name : {u"k", u"a", u"n", u"m"}) FTranslator->Add(name, 0.0);
  const double ln2 = std::log(2.0);
  const struct {
    std::vector<std::pair<const char16_t*, double>> Values;
    const char* Text;
    double Value;  // NaN: no value
  } rows[] = {
      {{{u"k", 0}}, "∫(cos(k*x))∂x{0 1}", 1},
      {{{u"k", 0}}, "∫(exp(k*x))∂x{0 1}", 1},
      {{{u"k", 0}}, "∫(sin(k*x))∂x{0 1}", 0},
      {{{u"k", 0}}, "∫((k*x+1)^2)∂x{0 1}", 1},
      {{{u"a", 1}}, "∫(a^x)∂x{0 1}", 1},
      {{{u"n", -1}}, "∫(x^n)∂x{1 2}", ln2},
      {{{u"n", 0}, {u"x", 0}}, "∂(x^n)/∂x", 0},
      // Beyond the first cases: other intervals, powers of linear factors, higher orders, sums
      // over the parameter, the bodies of user functions.
      {{{u"n", -1}}, "∫(x^n)∂x{-2 -1}", -ln2},
      {{{u"n", -1}}, "∫((2*x+1)^n)∂x{0 1}", std::log(3.0) / 2},
      {{{u"k", 0}}, "∫(cos(k*x)+x)∂x{0 2}", 4},
      {{{u"n", 1}, {u"x", 0}}, "∂²(x^n)/∂x²", 0},
      {{{u"n", 0}, {u"x", 0}}, "∂(x^n*y)/∂x", 0},
      {{}, "∑(∫(cos(k*x))∂x{0 1}){k=0:2}", 1 + std::sin(1.0) + std::sin(2.0) / 2},
      {{{u"k", 0}}, "f(k)", 1},
      {{{u"k", 0}}, "f(0)", 1},
      {{{u"n", 0}, {u"x", 0}}, "∂(g(x))/∂x", 0},
      {{{u"m", 0}, {u"x", 0}}, "q(m)", 0},
      // Values the general form has stay its own.
      {{{u"k", 2}}, "∫(cos(k*x))∂x{0 1}", std::sin(2.0) / 2},
      {{{u"n", 2}, {u"x", 3}}, "∂(x^n)/∂x", 6},
      {{{u"n", -1}}, "∫(x^(n+3))∂x{0 1}", 1.0 / 3},
      // No value where the values leave none.
      {{{u"x", 0}}, "∂(ln(x))/∂x", NAN},
      {{{u"n", 0.5}, {u"x", 0}}, "∂(x^n)/∂x", NAN},
      {{{u"k", 0.5}}, "∫(1/(x-k))∂x{0 1}", NAN},
  };
  for (const auto& row : rows) {
    Set(row.Values);
    const double value = ValueOf(U(row.Text));
    if (std::isnan(row.Value)) {
      EXPECT_TRUE(std::isnan(value)) << row.Text << " gave " << value;
    } else {
      ExpectSame(row.Value, value, row.Text);
    }
  }
  // The failure where the values leave no value is the general form's.
  Set({{u"x", 0}, {u"n", 0.5}});
  ExpectRaises<Rtl::EZeroDivide>([&] { FTranslator->Calculate(u"∂(x^n)/∂x"); },
                                 "Floating point division by zero");
  // The texts of the general forms stay what they are.
  EXPECT_EQ(FTranslator->Integral(u"cos(k*x)", u"x"), u"sin(k*x)/k");
  EXPECT_EQ(FTranslator->Derivative(u"x^n", u"x"), u"n*x^(n-1)");
}

}  // namespace
