// The pack's derivative rules and table integrals, reached the way a translator reaches them:
// through its automatic contexts. Results are checked by value, through the translator, against
// central differences: a derivative against the difference of the original, an integral's
// difference against the integrand. Each tree is evaluated both as a tree and as the text it
// prints, so a result that prints into something else fails too.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <set>
#include <span>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "algebra/syntactic_expressions.hpp"
#include "expect_raises.hpp"
#include "pack/assembly.hpp"
#include "pack/derivatives.hpp"
#include "pack/integrals.hpp"
#include "translator/translator.hpp"

namespace {

using namespace Zuvevoru;
using Rtl::TFloat;
using Rtl::TValue;

String U(const std::string& text) { return Rtl::FromUtf8(text); }
std::string Utf8(const String& text) { return Rtl::ToUtf8(text); }

using TestSupport::ExpectRaises;

/// A translator with the variables x and y, whose contexts hold the pack's rules.
class TPackRulesTest : public ::testing::Test {
 protected:
  TPackRulesTest() : FTranslator(TTranslator::Create()) {
    FTranslator->Add(u"x", 0);
    FTranslator->Add(u"y", 1);
  }

  TExpressionPtr Tree(const std::string& text) const {
    return TBaseExpression::Build(FTranslator->Context(), U(text));
  }

  /// The value of the tree at x, which its printed text must give as well.
  TFloat At(const TBaseExpression& tree, TFloat x) {
    FTranslator->Get(u"x")->SetValue(TValue::From(x));
    const TFloat value = FTranslator->Calculate(&tree).AsFloat();
    const TFloat reread = FTranslator->Calculate(tree.Reconstruct()).AsFloat();
    EXPECT_NEAR(reread, value, 1e-12 * (1 + std::fabs(value))) << Utf8(tree.Reconstruct());
    return value;
  }

  /// (f(x + h) - f(x - h)) / 2h.
  TFloat Slope(const TBaseExpression& tree, TFloat x) {
    const TFloat h = 1e-5 * std::max(1.0, std::fabs(x));
    return (At(tree, x + h) - At(tree, x - h)) / (2 * h);
  }

  /// The derivative of the text by x against the central difference of the text at each point.
  void CheckDerivative(const std::string& text, const std::vector<TFloat>& points) {
    SCOPED_TRACE("d/dx " + text);
    const TExpressionPtr f = Tree(text);
    const TExpressionPtr d = f->Derivative(u"x");
    ASSERT_NE(d, nullptr);
    for (const TFloat x : points) {
      const TFloat expected = Slope(*f, x);
      EXPECT_NEAR(At(*d, x), expected, 1e-6 * (1 + std::fabs(expected)))
          << "at x = " << x << ": " << Utf8(d->Reconstruct());
    }
  }

  /// The integral of the text by x, whose central difference gives the text at each point.
  TExpressionPtr CheckIntegral(const std::string& text, const std::vector<TFloat>& points) {
    SCOPED_TRACE("integral of " + text);
    const TExpressionPtr f = Tree(text);
    TExpressionPtr F = f->Integral(u"x");
    EXPECT_NE(F, nullptr);
    if (!F) return F;
    for (const TFloat x : points) {
      const TFloat expected = At(*f, x);
      EXPECT_NEAR(Slope(*F, x), expected, 1e-6 * (1 + std::fabs(expected)))
          << "at x = " << x << ": " << Utf8(F->Reconstruct());
    }
    return F;
  }

  Rtl::TScopedFormatSettings FSettings{Rtl::TFormatSettings{u'.', u','}};
  std::unique_ptr<TTranslator> FTranslator;
};

// --- the rules --------------------------------------------------------------------------------

/// A function written before its argument (sin, log{3}) with points of its argument u inside
/// its domain and away from its poles, kinks and jumps.
struct TRuleCase {
  std::string Function;
  std::vector<TFloat> Points;
};

const std::vector<TRuleCase>& RuleCases() {
  static const std::vector<TRuleCase> cases = {
      {"sin", {-2, -0.5, 0.3, 1.7}},
      {"cos", {-2, -0.5, 0.3, 1.7}},
      {"tan", {-1.2, -0.4, 0.5, 1.3}},
      {"cotan", {-2.5, -0.7, 0.6, 2.1}},
      {"sec", {-1.2, 0.4, 1.1, 2.5}},
      {"cosec", {-2, -0.5, 0.7, 2.8}},
      {"arcsin", {-0.9, -0.3, 0.2, 0.8}},
      {"arccos", {-0.9, -0.3, 0.2, 0.8}},
      {"arctan", {-3, -0.5, 0.4, 2}},
      {"arccot", {-3, -0.5, 0.4, 2}},
      {"arcsec", {-3, -1.5, 1.2, 4}},
      {"arccsc", {-3, -1.5, 1.2, 4}},
      {"sinh", {-2, -0.3, 0.5, 1.5}},
      {"cosh", {-2, -0.3, 0.5, 1.5}},
      // ±400: cosh² and sinh² overflow where tanh and coth are ±1 and their slopes 0.
      {"tanh", {-400, -2, -0.3, 0.5, 1.5, 400}},
      {"coth", {-400, -2, -0.4, 0.6, 1.8, 400}},
      {"sech", {-2, -0.3, 0.5, 1.5}},
      {"cosech", {-2, -0.4, 0.6, 1.8}},
      {"arsinh", {-3, -0.5, 0.4, 2}},
      {"arcosh", {1.2, 2, 5}},
      {"artanh", {-0.8, -0.2, 0.3, 0.9}},
      {"arcoth", {-4, -1.3, 1.5, 3}},
      {"arsech", {0.1, 0.5, 0.9}},
      {"arcsch", {-3, -0.5, 0.4, 2}},
      {"exp", {-2, 0, 1.5}},
      {"ln", {0.2, 1, 4.5}},
      {"lg", {0.2, 1, 4.5}},
      {"lb", {0.2, 1, 4.5}},
      {"sqrt", {0.3, 2, 7}},
      {"abs", {-2, -0.5, 0.7, 3}},
      {"log{2}", {0.3, 1, 5}},
      {"log{0.5}", {0.3, 1, 5}},
      {"root{3}", {-8, -0.5, 0.6, 5}},
      {"root{2}", {0.4, 3}},
      {"root{-1}", {-2, 0.5, 3}},
      {"pow{3}", {-2, -0.5, 1.5}},
      {"pow{-2}", {-1.5, 0.5, 2}},
      {"pow{0.5}", {0.5, 4}},
      {"pow{-1}", {-2, 0.5, 3}},
  };
  return cases;
}

/// The rule applied to x, at the points, and to 2*x+1, at the x that give the same u.
std::vector<std::pair<std::string, std::vector<TFloat>>> Applications(const TRuleCase& c) {
  std::vector<TFloat> shifted;
  for (const TFloat u : c.Points) shifted.push_back((u - 1) / 2);
  return {{c.Function + "(x)", c.Points}, {c.Function + "(2*x+1)", shifted}};
}

TEST_F(TPackRulesTest, EveryDerivativeRuleMatchesTheSlopeOfItsFunction) {
  for (const TRuleCase& c : RuleCases()) {
    for (const auto& [text, points] : Applications(c)) CheckDerivative(text, points);
  }
}

TEST_F(TPackRulesTest, EveryTableIntegralDifferentiatesBackToItsFunction) {
  for (const TRuleCase& c : RuleCases()) {
    for (const auto& [text, points] : Applications(c)) CheckIntegral(text, points);
  }
}

TEST_F(TPackRulesTest, RuleFormsHaveTheirValuesWhereASquareOrAnExponentialWouldOverflow) {
  // Regression: these ended in "Floating point overflow" (u^2 from about 1.3e154 on, cosh and
  // sinh from about 710.5), and arcoth's integral near 1 and arcosh's derivative there had lost
  // digits to u^2 - 1. True values from mpmath 1.3 at 50 digits (mp.dps = 50) of the textbook
  // forms at the doubles given, rounded to 20: 1/sqrt(x^2 + 1), 1/sqrt(x^2 - 1), and F(b) - F(a)
  // (F(x) at x alone for an indefinite integral) with F = log(cosh(u)), atan(sinh(u)),
  // log(|sinh(u)|), u*atan(u) - log(1 + u^2)/2, u*acot(u) + log(1 + u^2)/2, u*acoth(u) +
  // log(u^2 - 1)/2, u*acosh(u) - sqrt(u^2 - 1), u*asinh(u) - sqrt(u^2 + 1).
  const struct {
    const char* Text;
    TFloat X;
    TFloat True;
  } cases[] = {
      {"∂(arsinh(x))/∂x", 1e160, 9.9999999999999999347e-161},
      {"∂(arsinh(x))/∂x", -1e300, 9.999999999999999475e-301},
      {"∂(arsinh(x))/∂x", 0, 1},
      {"∂(arsinh(x))/∂x", 3, 0.3162277660168379332},
      {"∂(arsinh(x))/∂x", 1e-300, 1},
      {"∂(arcosh(x))/∂x", 5.8e264, 1.7241379310344828887e-265},
      {"∂(arcosh(x))/∂x", 1e300, 9.999999999999999475e-301},
      {"∂(arcosh(x))/∂x", 1.0000000001, 70710.675191573296378},
      {"∂(arcosh(x))/∂x", 2, 0.57735026918962576451},
      {"∫(tanh(x))∂x{0 711}", 0, 710.30685281944005469},
      {"∫(tanh(x))∂x{-800 1e300}", 0, 1.0000000000000000525e+300},
      {"∫(tanh(x))∂x{0 1}", 0, 0.43378083048302718703},
      {"∫(tanh(x))∂x", 1e200, 9.9999999999999996973e+199},
      {"∫(sech(x))∂x{0 711}", 0, 1.5707963267948966192},
      {"∫(sech(x))∂x{-1e300 1e300}", 0, 3.1415926535897932385},
      {"∫(sech(x))∂x{0 1}", 0, 0.86576948323965862429},
      {"∫(coth(x))∂x{1 711}", 0, 710.14541345786885906},
      {"∫(coth(x))∂x{-711 -1}", 0, -710.14541345786885906},
      {"∫(coth(x))∂x{1 2}", 0, 1.1269280110429724964},
      {"∫(arctan(x))∂x{0 1e155}", 0, 1.5707963267948966305e+155},
      {"∫(arctan(x))∂x{-1e300 -1}", 0, -1.5707963267948967017e+300},
      {"∫(arctan(x))∂x{0 1}", 0, 0.43882457311747565491},
      {"∫(arctan(x))∂x", 1e200, 1.5707963267948965717e+200},
      {"∫(arccot(x))∂x{1 1e200}", 0, 460.38504684513171581},
      {"∫(arccot(x))∂x{1 2}", 0, 0.6000424205412414554},
      {"∫(arcoth(x))∂x{2 1e200}", 0, 459.86910016580697224},
      {"∫(arcoth(x))∂x{-1e200 -2}", 0, -459.86910016580697224},
      {"∫(arcoth(x))∂x{2 3}", 0, 0.43152310867767139116},
      {"∫(arcoth(x))∂x{1.0000001 2}", 0, 0.95477036188007591099},
      {"∫(arcosh(x))∂x{1 1e200}", 0, 4.6021016577936906815e+202},
      {"∫(arcosh(x))∂x{1 2}", 0, 0.90186498628075612372},
      {"∫(arsinh(x))∂x{0 1e200}", 0, 4.6021016577936906815e+202},
      {"∫(arsinh(x))∂x{-1e300 0}", 0, -6.9046867507877368682e+302},
      {"∫(arsinh(x))∂x{0 1}", 0, 0.46716002464644797643},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Text) + " at x = " + std::to_string(c.X));
    FTranslator->Get(u"x")->SetValue(TValue::From(c.X));
    try {
      const TFloat value = FTranslator->Calculate(U(c.Text)).AsFloat();
      EXPECT_NEAR(value, c.True, 1e-14 * std::fabs(c.True));
    } catch (const Rtl::Exception& e) {
      ADD_FAILURE() << "raised " << Utf8(e.Message());
    }
  }
}

/// The step functions: a derivative rule and no integral. Points away from their jumps.
const std::vector<TRuleCase>& StepCases() {
  static const std::vector<TRuleCase> cases = {
      {"sgn", {-2, -0.5, 0.3, 1.7}},    {"H", {-2, -0.5, 0.3, 1.7}},
      {"ceil", {-1.5, -0.5, 0.3, 1.7}}, {"floor", {-1.5, -0.5, 0.3, 1.7}},
      {"frac", {-1.5, -0.5, 0.3, 1.7}},
  };
  return cases;
}

TEST_F(TPackRulesTest, StepFunctionsDifferentiateToTheSlopeOfTheirSteps) {
  // Regression: sgn, H, ceil, floor and frac had no derivative rule, so a second derivative
  // through |x| (|x|' = sgn(x)) failed. Their derivative is 0 (1 for frac) between the jumps,
  // and the same value at a jump, as |x|' = sgn(x) is 0 at 0.
  for (const TRuleCase& c : StepCases()) {
    for (const auto& [text, points] : Applications(c)) CheckDerivative(text, points);
  }
  const std::vector<std::pair<std::string, std::string>> texts = {
      {"sgn(x)", "0"}, {"H(x)", "0"}, {"ceil(x)", "0"}, {"floor(x)", "0"}, {"frac(x)", "1"}};
  for (const auto& [text, derivative] : texts) {
    TExpressionPtr d = Tree(text)->Derivative(u"x");
    d->Simplify();
    EXPECT_EQ(Utf8(d->Reconstruct()), derivative) << text;
    for (const TFloat jump : {0.0, 1.0, -2.0}) EXPECT_EQ(At(*d, jump), std::stod(derivative));
  }
  EXPECT_EQ(FTranslator->Derivative(u"|x|", u"x", 2), u"0");
  const String second = FTranslator->Derivative(u"∂(|x|)/∂x", u"x");
  for (const TFloat x : {-1.5, 0.0, 2.0}) {
    FTranslator->Get(u"x")->SetValue(TValue::From(x));
    EXPECT_EQ(FTranslator->Calculate(second).AsFloat(), 0) << Utf8(second) << " at " << x;
  }
}

TEST_F(TPackRulesTest, TheCasesReachEveryRuleOfThePack) {
  // A rule left out of the cases would go unchecked; a case without a rule would have failed
  // above already.
  const auto keys = [](const std::vector<TRuleCase>& cases) {
    std::set<std::pair<std::string, int>> tested;
    for (const TRuleCase& c : cases) {
      const std::size_t brace = c.Function.find('{');
      tested.insert({c.Function.substr(0, brace), brace == std::string::npos ? 0 : 1});
    }
    return tested;
  };
  const std::set<std::pair<std::string, int>> tested = keys(RuleCases());
  std::set<std::pair<std::string, int>> differentiated = tested;
  differentiated.merge(keys(StepCases()));
  std::set<std::pair<std::string, int>> derivatives;
  for (const auto& rule : FTranslator->Derivatives()->FunctionDerivatives()) {
    derivatives.insert({Utf8(rule->FunctionName()), rule->ParameterCount()});
  }
  std::set<std::pair<std::string, int>> integrals;
  for (const auto& rule : FTranslator->Integrals()->FunctionIntegrals()) {
    integrals.insert({Utf8(rule->FunctionName()), rule->ParameterCount()});
  }
  EXPECT_EQ(derivatives, differentiated);
  EXPECT_EQ(integrals, tested);
}

// --- the engine's own forms over the rules ------------------------------------------------------

TEST_F(TPackRulesTest, TheEnginesOwnDerivativeTextsStandBesideThePack) {
  // The operator nodes keep their own derivatives; only calls reach the pack's rules.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"√x", "1/(2*√x)"}, {"|x|", "sgn(x)"}, {"x^3", "3*x^2*1"}, {"2^x", "ln(2)*2^x*1"}};
  for (const auto& [text, derivative] : cases) {
    EXPECT_EQ(Utf8(Tree(text)->Derivative(u"x")->Reconstruct()), derivative) << text;
  }
}

TEST_F(TPackRulesTest, DerivativesOfTheEnginesFormsMatchTheirSlopes) {
  const std::vector<std::pair<std::string, std::vector<TFloat>>> cases = {
      {"x^3", {-1.5, 0.5, 2}},
      {"2^x", {-1, 0.3, 2}},
      {"sin(x)*x", {-2, 0.5, 3}},
      {"ln(x^2+1)", {-2, 0.5, 3}},
      {"√(2*x+1)", {0.1, 1, 4}},
      {"1/(x+1)", {-3, 0, 2}},
      {"arctan(x)/x", {-2, 0.5, 3}},
      {"tanh(x)^2", {-1, 0.2, 1.5}},
      {"log{2}(x)", {0.3, 1, 5}},
      {"root{3}(x)", {-8, -0.5, 0.6, 5}},
      {"sin(cos(x)^2)*exp(-x)", {-1, 0.4, 2}},
  };
  for (const auto& [text, points] : cases) CheckDerivative(text, points);
}

TEST_F(TPackRulesTest, IntegralsOfTheEnginesFormsDifferentiateBack) {
  const std::vector<std::pair<std::string, std::vector<TFloat>>> cases = {
      {"x^2", {-1.5, 0.5, 2}},
      {"e^(3*x+1)", {-1, 0.3, 1}},
      {"sin(2*x+1)", {-2, 0.5, 3}},
      {"1/(2*x+1)", {-2, -0.7, -0.3, 0, 2}},  // ln|2*x+1|/2: both sides of the pole
      {"√x", {0.2, 1, 4}},
      {"cosh(x)", {-2, 0.5, 1.5}},
      {"|x-1|", {-1, 0.5, 1.5, 3}},
  };
  for (const auto& [text, points] : cases) CheckIntegral(text, points);
}

TEST_F(TPackRulesTest, ALinearArgumentDividesTheTableIntegralByItsCoefficient) {
  EXPECT_EQ(Utf8(Tree("sin(2*x+1)")->Integral(u"x")->Reconstruct()), "-cos(2*x+1)/2");
  EXPECT_EQ(Utf8(Tree("exp(x)")->Integral(u"x")->Reconstruct()), "exp(x)");
}

TEST_F(TPackRulesTest, TheIntegralOfAnAbsoluteValueHoldsAcrossItsRoot) {
  for (const char* text : {"|x-1|", "abs(x-1)"}) {
    SCOPED_TRACE(text);
    const TExpressionPtr F = Tree(text)->Integral(u"x");
    ASSERT_NE(F, nullptr);
    EXPECT_NEAR(At(*F, 2) - At(*F, 0), 1, 1e-12);
  }
}

// --- where no rule applies ----------------------------------------------------------------------

TEST_F(TPackRulesTest, FunctionsWithoutARuleKeepRaising) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"sgn(x)", "sgn(1)"},         {"H(x)", "H(1)"},         {"delta(x)", "delta(1)"},
      {"ceil(x)", "ceil(1)"},       {"floor(x)", "floor(1)"}, {"frac(x)", "frac(1)"},
      {"if{x>0}(x 1)", "if{1}(2)"},
  };
  for (const auto& [text, key] : cases) {
    SCOPED_TRACE(text);
    if (key.starts_with("delta") || key.starts_with("if")) {
      ExpectRaises<EFunctionDerivative>(
          [&] { Tree(text)->Derivative(u"x"); },
          "Derivative not defined for function " + key +
              ".\rDerivative can be calculated for the argument(s) not depending on the "
              "variable.");
    }
    ExpectRaises<EFunctionIntegral>(
        [&] { Tree(text)->Integral(u"x"); },
        "Integral not defined for function " + key +
            ".\rIntegral can be calculated for the argument(s) not depending on the variable.");
  }
}

TEST_F(TPackRulesTest, ATableIntegralNeedsTheVariableOrALinearArgument) {
  EXPECT_EQ(Tree("sin(x^2)")->Integrate(u"x"), nullptr);
  EXPECT_EQ(Tree("log{3}(1/x)")->Integrate(u"x"), nullptr);
  ExpectRaises<EExpressionIntegral>([&] { Tree("cos(x*x)")->Integral(u"x"); },
                                    "Integral cannot be evaluated for \"cos(x*x)\" expression.");
}

TEST_F(TPackRulesTest, AParameterMustNotDependOnTheVariable) {
  ExpectRaises<EFunctionDerivativeParameter>(
      [&] { Tree("log{x}(2)")->Derivative(u"x"); },
      "Function log parameter(s) must not depend on variable for derivation.");
  ExpectRaises<EFunctionIntegralParameter>(
      [&] { Tree("root{x}(x)")->Integral(u"x"); },
      "Function root parameter(s) must not depend on variable for integration.");
  // A parameter free of the variable may be any expression.
  CheckDerivative("log{y+2}(x)", {0.5, 3});
}

// --- registration -------------------------------------------------------------------------------

/// How many rules of the list are instances of exactly that class.
template <class TRules>
int InstancesOf(const TRules& rules, Rtl::TClass c) {
  return static_cast<int>(std::count_if(rules.begin(), rules.end(),
                                        [c](const auto& r) { return r->ClassType() == c; }));
}

/// A sine rule whose class raises when asked whether it is realized.
class TRaisingSineDerivative : public Zovazadidu::TSineDerivative {
  ZORVAN_CLASS(TRaisingSineDerivative)
 public:
  static bool IsRealized() { throw EZuvevoru(u"not realized"); }
};

/// A sine integral whose class raises when asked whether it is realized.
class TRaisingSineIntegral : public Zovazadidu::TSineIntegral {
  ZORVAN_CLASS(TRaisingSineIntegral)
 public:
  static bool IsRealized() { throw EZuvevoru(u"not realized"); }
};

ZORVAN_DEFINE_CLASS(TRaisingSineDerivative, Zovazadidu::TSineDerivative)
ZORVAN_DEFINE_CLASS(TRaisingSineIntegral, Zovazadidu::TSineIntegral)

TEST(PackRuleRegistration, UpdateDefaultLeavesOneInstanceOfEachRule) {
  // Ranked with the pack, before the engine: the raising classes must be skipped without a
  // message and must not keep the pack's own sine rules out.
  const Rtl::TScopedClassSegment raising(
      Rtl::TClassSegmentRank::csPlugIn,
      {TRaisingSineDerivative::ClassInfo(), TRaisingSineIntegral::ClassInfo()});
  TAutoDerivativeContext derivatives;
  TAutoIntegralContext integrals;
  derivatives.UpdateDefault();
  integrals.UpdateDefault();
  int rules = 0;
  for (const Rtl::TClass c : Zovazadidu::PackClasses()) {
    SCOPED_TRACE(Utf8(c->Name));
    const int count = InstancesOf(derivatives.FunctionDerivatives(), c) +
                      InstancesOf(integrals.FunctionIntegrals(), c);
    EXPECT_EQ(count, 1);
    rules += count;
  }
  EXPECT_EQ(rules, derivatives.FunctionCount() + integrals.FunctionCount())
      << "the contexts hold the pack's rules and nothing else";
  // The step functions have a derivative rule and no integral.
  EXPECT_EQ(derivatives.FunctionCount(),
            integrals.FunctionCount() + static_cast<int>(StepCases().size()));
  EXPECT_EQ(derivatives.GetValues(u"sin", 0, 1)->ClassType(),
            Zovazadidu::TSineDerivative::ClassInfo());
  EXPECT_EQ(integrals.GetValues(u"sin", 0, 1)->ClassType(), Zovazadidu::TSineIntegral::ClassInfo());
  // Every rule answers its own key: no rule hides behind another of the same key.
  for (const auto& rule : derivatives.FunctionDerivatives()) {
    EXPECT_EQ(derivatives.GetValues(rule->FunctionName(), rule->ParameterCount(), 1), rule.get());
  }
  for (const auto& rule : integrals.FunctionIntegrals()) {
    EXPECT_EQ(integrals.GetValues(rule->FunctionName(), rule->ParameterCount(), 1), rule.get());
  }
}

TEST(PackRuleRegistration, EachRowIsAClassOfItsNameOnTheBaseOfItsShape) {
  // The class order and every report of class names show a rule under its row's class name;
  // each class stands on the pack's base of its family and of its row's shape. The pack's
  // segment is the derivative rules, then the table integrals, each in the order of its table.
  struct TFamily {
    const char* Name;
    Rtl::TClassList Classes;
    std::span<const Zovazadidu::TRuleRow> Rows;
    Rtl::TClass Simple;
    Rtl::TClass Parametric;
  };
  const TFamily families[] = {
      {"Derivative", Zovazadidu::DerivativeClasses(), Zovazadidu::TPackSimpleDerivative::Rows(),
       Zovazadidu::TPackSimpleDerivative::ClassInfo(),
       Zovazadidu::TPackParametricDerivative::ClassInfo()},
      {"Integral", Zovazadidu::IntegralClasses(), Zovazadidu::TPackSimpleIntegral::Rows(),
       Zovazadidu::TPackSimpleIntegral::ClassInfo(),
       Zovazadidu::TPackParametricIntegral::ClassInfo()},
  };
  Rtl::TClassList segment;
  for (const TFamily& family : families) {
    SCOPED_TRACE(family.Name);
    ASSERT_EQ(family.Classes.size(), family.Rows.size());
    for (std::size_t i = 0; i < family.Rows.size(); ++i) {
      const Zovazadidu::TRuleRow& row = family.Rows[i];
      const Rtl::TClass c = family.Classes[i];
      EXPECT_EQ(c->Name, row.ClassName);
      EXPECT_TRUE(c->Name.starts_with(u"T") && c->Name.ends_with(Rtl::AsciiText(family.Name)))
          << Utf8(c->Name);
      EXPECT_EQ(c->Parent, row.Parameters == 0 ? family.Simple : family.Parametric)
          << Utf8(c->Name);
    }
    segment.insert(segment.end(), family.Classes.begin(), family.Classes.end());
  }
  EXPECT_EQ(Zovazadidu::PackClasses(), segment);

  // A function's integral bears the name of its derivative rule, and the integrals follow the
  // derivative rules' order of functions (the functions of the modules, those with a parameter
  // last).
  const std::span<const Zovazadidu::TRuleRow> derivatives = families[0].Rows;
  std::size_t previous = 0;
  for (const Zovazadidu::TRuleRow& integral : families[1].Rows) {
    SCOPED_TRACE(Utf8(String(integral.ClassName)));
    const auto derivative =
        std::find_if(derivatives.begin(), derivatives.end(), [&](const auto& row) {
          return row.Function == integral.Function && row.Parameters == integral.Parameters;
        });
    ASSERT_NE(derivative, derivatives.end()) << "a table integral of a function without rule";
    const std::u16string_view stem = derivative->ClassName.substr(
        0, derivative->ClassName.size() - std::u16string_view(u"Derivative").size());
    EXPECT_EQ(String(integral.ClassName), String(stem) + u"Integral");
    const auto place = static_cast<std::size_t>(derivative - derivatives.begin());
    EXPECT_GE(place, previous);
    previous = place;
  }
}

/// A row's results, for tables that are only checked.
TExpressionPtr Unchanged(TExpressionPtr u) { return u; }
TExpressionPtr ParameterOnly(TExpressionPtr p, TExpressionPtr) { return p; }

/// Two rows, of which the second varies.
struct TRowsCase {
  const char* What;
  Zovazadidu::TRuleRow Second;
  bool Valid;
};

constexpr TRowsCase RowsCases[] = {
    {"a rule of f{p}(u)", {u"TLogRule", u"log", 1, 1, &ParameterOnly}, true},
    {"another parameter count of the same name", {u"TSinRule", u"sin", 1, 1, &ParameterOnly}, true},
    {"a rule of f(u) with a parameter", {u"TLogRule", u"log", 1, 1, &Unchanged}, false},
    {"a rule of f{p}(u) without one", {u"TLogRule", u"log", 0, 1, &ParameterOnly}, false},
    {"two arguments", {u"TMaxRule", u"max", 0, 2, &Unchanged}, false},
    {"a name of a template instance", {u"TRule<1>", u"cos", 0, 1, &Unchanged}, false},
    {"no class name", {u"", u"cos", 0, 1, &Unchanged}, false},
    {"no function name", {u"TCosRule", u"", 0, 1, &Unchanged}, false},
    {"a key twice", {u"TOtherSineRule", u"sin", 0, 1, &Unchanged}, false},
    {"a class name twice", {u"TSineRule", u"cos", 0, 1, &Unchanged}, false},
};

/// Valid of each case's table, its first row a rule of sin u.
consteval std::array<bool, std::size(RowsCases)> RowsVerdicts() {
  std::array<bool, std::size(RowsCases)> verdicts{};
  for (std::size_t i = 0; i < std::size(RowsCases); ++i) {
    const Zovazadidu::TRuleRow rows[] = {{u"TSineRule", u"sin", 0, 1, &Unchanged},
                                         RowsCases[i].Second};
    verdicts[i] = Zovazadidu::RuleRows::Valid(rows);
  }
  return verdicts;
}

TEST(PackRuleRegistration, OnlyRowsTheClassOrderCanTakeMakeATable) {
  // A table that fails is refused when the pack is compiled; each of these would otherwise be
  // skipped by the class search, be asked with counts its base does not read, or hide behind
  // another rule of its key.
  constexpr std::array<bool, std::size(RowsCases)> verdicts = RowsVerdicts();
  for (std::size_t i = 0; i < std::size(RowsCases); ++i) {
    EXPECT_EQ(verdicts[i], RowsCases[i].Valid) << RowsCases[i].What;
  }
}

}  // namespace
