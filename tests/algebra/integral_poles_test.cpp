// The points where an integrand has no value that a definite integral finds from its form alone
// (zeros of divisors and of bases of negative powers, the domains of logarithms and roots, the
// poles of tan, sec, cotan and cosec, over polynomial arguments of degree up to 2, each function
// asked where it has no value), whether that search settles the question, the numbers that
// limits are, and the explicit forms that refuse an interval holding such a point. Also the
// integration of nodes that stand for their child through several wrappers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string>

#include "core/functions.hpp"
#include "core/rtl/checked_float.hpp"
#include "implicit_fixture.hpp"

namespace {

using namespace ImplicitTest;
using AlgebraTest::ExpectNear;
using TPoleTest = TImplicitTest;

constexpr double None = std::numeric_limits<double>::quiet_NaN();
constexpr double Pi = std::numbers::pi;
constexpr double Inf = std::numeric_limits<double>::infinity();

TEST_F(TPoleTest, PointsWithoutAValueAreFoundFromTheForm) {
  // Regression: F(b) - F(a) was answered across a pole (∫(1/x^2)∂x{-1 1} gave -2).
  const struct {
    const char* Text;
    double A, B;
    double Point;   // None: no point found
    bool Complete;  // the search settles that there is no other
  } rows[] = {
      {"1/x^2", -1, 1, 0, true},
      {"x^-2", -1, 1, 0, true},
      {"1/x", 1, -1, 0, true},  // either order
      {"1/x", 1, 2, None, true},
      {"1/x", 0, 1, 0, true},  // an end counts
      {"3/(2*x-1)+x^2", 0, 1, 0.5, true},
      {"1/(x^2-2)", 0, 2, std::sqrt(2.0), true},
      {"1/(x^2+1)", -5, 5, None, true},
      {"1/((x-1)*(x-3))", 1.5, 2.5, None, true},
      {"1/((x-1)*(x-3))", 1.5, 3.5, 3, true},
      {"1/(x-x)", 2, 3, 2, true},  // zero everywhere: the first end
      {"tan(x)", 0, 2, Pi / 2, true},
      {"tan(x)", 1, 2, Pi / 2, true},
      {"tan(x)", 0, 1, None, true},
      {"sec(2*x+1)", 0, 0.5, (Pi / 2 - 1) / 2, true},
      {"cotan(x)", 1, 4, Pi, true},
      {"cosec(x)", -1, 1, 0, true},
      {"tan(x^2)", 1, 1.3, std::sqrt(Pi / 2), true},
      {"coth(x)", -1, 1, 0, true},
      {"ln(x)", -1, 1, -1, true},  // not positive at -1 already
      {"ln(x)", 0, 1, 0, true},
      {"ln(x)", 0.5, 2, None, true},
      {"log{2}(x-3)", 0, 4, 0, true},
      {"√x", -1, 1, -1, true},
      {"sqrt(1-x^2)", -1, 1, None, true},
      {"x^0.5", -2, 1, -2, true},
      {"x^-0.5", 0, 1, 0, true},
      {"root{3}(x)", -1, 1, None, true},  // an odd root takes a negative x
      {"root{2}(x)", -1, 1, -1, true},
      {"pow{-1}(x)", -1, 1, 0, true},
      {"0^x", 0.5, 1.5, None, true},
      {"0^x", -1, 1, -1, true},   // no value where the exponent is negative
      {"0^x", 0, 1, None, true},  // 0^0 is 1
      {"0^(1-x)", 0, 2, 2, true},
      {"0^(x^2-1)", -2, 2, 0, true},  // the least exponent, at the vertex
      {"x^3+sin(x)*exp(x)-|x|", -10, 10, None, true},
      {"1/0", 2, 3, 2, true},            // a part free of x without a value
      {"1/y", 2, 3, None, false},        // depends on y: not known here
      {"1/(x-y)", 0, 1, None, false},    // the same
      {"1/sin(x)", -1, 1, None, false},  // not a polynomial: the points must tell
      {"arcsin(x)", -2, 1, None, false},
      {"x!", 0, 1, None, false},
      {"1/x", -Inf, -1, None, true},
      {"1/x", -Inf, Inf, 0, true},
      // if calculates only the argument a condition free of names chooses.
      {"if{1>2}(1/0 3)*x", 0, 1, None, true},
      {"if{2>1}(1/x 3)", -1, 1, 0, true},
      {"if{1≥1&¬False}(3 1/(x-1))", 0, 2, None, true},
      {"if{1≡1\\False}(1/(x-1) 3)", 0, 2, 1, true},
      {"if{y>1}(1/x 3)", -1, 1, 0, true},  // a condition not known here: both arguments
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.Text) + " over " + std::to_string(row.A) + " " +
                 std::to_string(row.B));
    const TExpressionPtr f = Tree(row.Text);
    bool complete = false;
    const std::optional<TFloat> point =
        ExpressionDetail::FindPole(*f, u"x", row.A, row.B, &complete);
    if (std::isnan(row.Point)) {
      EXPECT_FALSE(point) << *point;
      EXPECT_EQ(complete, row.Complete);
    } else {
      ASSERT_TRUE(point);
      EXPECT_NEAR(*point, row.Point, 1e-12);
    }
  }
}

/// gap(x) = x^2/x: x, without a value at 0; a function that only its class tells the search
/// about.
class TGapFunction : public TRealElementaryFunction {
  ZORVAN_CLASS(TGapFunction)

 public:
  static bool IsRealized() { return true; }
  String GetName() const override { return u"gap"; }
  TFloat Evaluate(TFloat x) const override { return Rtl::Divide(x * x, x); }
  TNoValue NoValue() const override { return {TNoValueKind::nvZero}; }
};

ZORVAN_DEFINE_CLASS(TGapFunction, TRealElementaryFunction)

TEST_F(TPoleTest, ACallAsksItsFunctionWhereItHasNoValue) {
  // The search keeps no list of names: a function class of the class order states where it
  // has no value, and a call of a name that no class has is not settled.
  const TExpressionPtr f = Tree("1+gap(x-2)");
  bool complete = true;
  EXPECT_FALSE(ExpressionDetail::FindPole(*f, u"x", 0, 3, &complete));
  EXPECT_FALSE(complete);
  {
    const Rtl::TScopedClassSegment segment(Rtl::TClassSegmentRank::csTest,
                                           {TGapFunction::ClassInfo()});
    const std::optional<TFloat> point = ExpressionDetail::FindPole(*f, u"x", 0, 3, &complete);
    ASSERT_TRUE(point);
    EXPECT_EQ(*point, 2);
    EXPECT_FALSE(ExpressionDetail::FindPole(*f, u"x", 2.5, 3, &complete));
    EXPECT_TRUE(complete);
  }
  EXPECT_FALSE(ExpressionDetail::FindPole(*f, u"x", 0, 3, &complete));
  EXPECT_FALSE(complete);
  // The parameters are numbers the function reads: log{1} and log{-2} have no value anywhere,
  // which is not a kind of place the search finds.
  for (const char* text : {"log{1}(x)", "log{-2}(x)", "log{y}(x)", "root{2.5}(x)"}) {
    EXPECT_FALSE(ExpressionDetail::FindPole(*Tree(text), u"x", 1, 2, &complete)) << text;
    EXPECT_FALSE(complete) << text;
  }
}

TEST_F(TPoleTest, LimitsAreNumbersWhereTheirFormIsOne) {
  const struct {
    const char* Text;
    double Value;  // None: no number
  } rows[] = {
      {"-1", -1}, {"π/2", Pi / 2}, {"2*3-1", 5}, {"-(2^3)", -8},   {"e", std::exp(1.0)},
      {"√4", 2},  {"|-3|", 3},     {"a", None},  {"sin(1)", None}, {"1/0", None},
  };
  for (const auto& row : rows) {
    const std::optional<TFloat> value = ExpressionDetail::ConstantValue(Tree(row.Text).get());
    if (std::isnan(row.Value)) {
      EXPECT_FALSE(value) << row.Text;
    } else {
      ASSERT_TRUE(value) << row.Text;
      EXPECT_NEAR(*value, row.Value, 1e-15) << row.Text;
    }
  }
}

TEST_F(TPoleTest, APolynomialIntegrandsDegreeChoosesItsRule) {
  // The rule that integrates a cancelling difference exactly is chosen by this degree.
  const struct {
    const char* Text;
    int Degree;  // -1: no polynomial in x
  } rows[] = {
      {"3", 0},
      {"a*sin(b)", 0},
      {"x", 1},
      {"-x", 1},
      {"(x-2)^10*(x-3)^10", 20},
      {"(x*(1-x))^12", 24},
      {"x^2-2001*x+1001000", 2},
      {"(x+1)^2*(x-2)/a", 3},
      {"((x-1)^3)^4", 12},
      {"(a*x+1)^n", -1},
      {"x^0.5", -1},
      {"x^-1", -1},
      {"1/x", -1},
      {"sin(x)", -1},
      {"|x|", -1},
      {"x^x", -1},
      {"(x-1)^100000*x", -1},  // beyond any rule
  };
  for (const auto& row : rows) {
    EXPECT_EQ(ExpressionDetail::PolynomialDegree(Tree(row.Text).get(), u"x"), row.Degree)
        << row.Text;
  }
}

TEST_F(TPoleTest, ADefiniteIntegralAcrossAPoleHasNoExplicitForm) {
  const struct {
    const char* Text;
    const char* Message;  // empty: the explicit form stands
  } rows[] = {
      {"∫(1/x^2)∂x{-1 1}", "Definite integral not defined: \"1/x^2\" has no value at x=0."},
      {"∫(1/x)∂x{-1 1}", "Definite integral not defined: \"1/x\" has no value at x=0."},
      {"∫(tan(x))∂x{0 2}",
       "Definite integral not defined: \"tan(x)\" has no value at x=1.5707963267949."},
      {"∫(tan(t))∂t{1 π}",
       "Definite integral not defined: \"tan(t)\" has no value at t=1.5707963267949."},
      {"∫(1/(2*x+1))∂x{-1 0}",
       "Definite integral not defined: \"1/(2*x+1)\" has no value at "
       "x=-0.5."},
      {"∫((x-x)^x)∂x{-1 1}", "Definite integral not defined: \"(x-x)^x\" has no value at x=-1."},
      {"∫(1/x^2)∂x{1 2}", ""},
      {"∫((x-x)^x)∂x{0.5 1.5}", ""},
      {"∫(tan(x))∂x{0 1}", ""},
      {"∫(1/x)∂x{a b}", ""},  // symbolic limits: the calculation checks them
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Text);
    const TExpressionPtr tree = Tree(row.Text);
    const auto& node = dynamic_cast<const TIntegralExpression&>(*tree);
    if (*row.Message) {
      ExpectRaises<EDefiniteIntegral>([&] { node.Explicit(); }, row.Message);
    } else {
      EXPECT_NE(node.Explicit(), nullptr);
    }
  }
  // Regression: 0^x integrated to 0^x/ln(0) ("Floating point division by zero"); it is 0
  // where it has a value.
  const TExpressionPtr zero = Tree("∫((x-x)^x)∂x{0.5 1.5}");
  EXPECT_EQ(AlgebraTest::Evaluate(dynamic_cast<const TIntegralExpression&>(*zero).Explicit(), {}),
            0.0);
}

TEST_F(TPoleTest, IntegrationLooksThroughEveryWrapper) {
  // Regression: √(x^2) simplifies to |x| inside two degenerated wrappers, and Integrate looked
  // through one only ("Integral cannot be evaluated for "|x|" expression.").
  TExpressionPtr root = Tree("√(x^2)");
  root->Simplify();
  EXPECT_EQ(Text(root), "|x|");
  EXPECT_NE(root->This(), ExpressionDetail::Innermost(root.get()));
  const TExpressionPtr integral = root->Integrate(u"x");
  ASSERT_NE(integral, nullptr);
  // Wrappers stacked by hand: a degenerated sign over a degenerated root over |x-1|.
  TExpressionPtr root2 = TUnaryOperatorExpression::Sqrt(Tree("|x-1|"));
  dynamic_cast<TUnaryOperatorExpression&>(*root2).Degenerate();
  const TExpressionPtr stacked = std::make_unique<TUnaryOperatorExpression>(
      String(SNotDefined), String(), TOperatorPosition::opPrefix, std::move(root2));
  const TExpressionPtr twice = stacked->Integrate(u"x");
  ASSERT_NE(twice, nullptr);
  for (double x : {-1.0, 0.5, 2.0}) {
    ExpectNear(std::fabs(x), AlgebraTest::Slope(integral.get(), {{"x", x}}, "x"), Text(integral));
    ExpectNear(std::fabs(x - 1), AlgebraTest::Slope(twice.get(), {{"x", x}}, "x"), Text(twice));
  }
}

}  // namespace
