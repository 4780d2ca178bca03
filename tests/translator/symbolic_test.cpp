// The translator's symbolic operations on text and trees: simplification, explicit forms,
// substitution of variable values (the root included), variable names, derivatives (repeated
// and by several variables), antiderivatives, definite integrals and their values, and the user
// functions with their checks in order.
#include <gtest/gtest.h>

#include <array>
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

std::string Utf8(std::u16string_view s) { return Rtl::ToUtf8(s); }

class SymbolicTest : public ::testing::Test {
 protected:
  TExpressionPtr Tree(std::u16string_view text) {
    return TBaseExpression::Build(FTranslator->Context(), text);
  }
  std::string Text(const TBaseExpression* tree) { return tree ? Utf8(tree->Reconstruct()) : ""; }

  Rtl::TScopedFormatSettings FSettings{Rtl::TFormatSettings{u'.', u','}};
  std::unique_ptr<TTranslator> FTranslator = TTranslator::Create();
};

// --- simplification and explicit forms ----------------------------------------------------------

TEST_F(SymbolicTest, SimplifyAndExplicitGiveTexts) {
  EXPECT_EQ(FTranslator->Simplify(u""), u"");
  EXPECT_EQ(FTranslator->Simplify(u"x-2-3"), u"x-5");
  EXPECT_EQ(FTranslator->Simplify(u"(x+y)"), u"x+y");  // nothing to simplify: the text read back
  EXPECT_EQ(FTranslator->Explicit(u""), u"");
  EXPECT_EQ(FTranslator->Explicit(u"(x+1)"), u"x+1");
  EXPECT_EQ(FTranslator->Explicit(u"∑(i^2){i=1:3}"), u"1^2+2^2+3^2");
  EXPECT_EQ(FTranslator->Explicit(u"∂(x^2)/∂x"), u"2*x");
  FTranslator->AddFunction(u"f", u"x^2", TStrings{u"x"});
  EXPECT_EQ(FTranslator->Explicit(u"f(3)+1"), u"3^2+1");
  // A sum with symbolic limits has no explicit form: the text stays.
  EXPECT_EQ(FTranslator->Explicit(u"∑i{i=1:n}"), u"∑i{i=1:n}");
}

TEST_F(SymbolicTest, ProductsOfArraysKeepTheirBaseInTheText) {
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"[[1 2] [3 4]]*[[1 2] [3 4]]", u"[[1 2] [3 4]]^2"},
      {u"[1 2]*[1 2]*x", u"x*[1 2]^2"},
      {u"2*[1 2]*[1 2]/[1 2]", u"2*[1 2]"},
      {u"[[[1 2] [3 4]] [[5 6] [7 8]]]^2*[[[1 2] [3 4]] [[5 6] [7 8]]]",
       u"[[[1 2] [3 4]] [[5 6] [7 8]]]^3"},
  };
  for (const auto& [text, simplified] : cases) {
    const String s = FTranslator->Simplify(text);
    EXPECT_EQ(Utf8(s), Utf8(simplified)) << Utf8(text);
    EXPECT_EQ(Text(Tree(s).get()), Utf8(s)) << "reads back: " << Utf8(s);
  }
  // Arrays put in for variables carry no text of their own: the simplified text is still whole.
  using TVector = Rtl::TArray<TFloat>;
  FTranslator->Add(u"m", Rtl::TArray<TVector>({TVector{1, 2}, TVector{3, 4}}));
  std::vector<TVariable*> values = {FTranslator->Get(u"m")};
  TExpressionPtr tree = Tree(u"m*m*x");
  ASSERT_TRUE(TTranslator::Evaluate(values, tree));
  tree->Simplify();
  EXPECT_EQ(Text(tree.get()), "x*[[1 2] [3 4]]^2");
}

// --- substitution -------------------------------------------------------------------------------

TEST_F(SymbolicTest, EvaluatePutsValuesInPlaceOfNames) {
  FTranslator->Add(u"x", 3.0);
  std::vector<TVariable*> x = {FTranslator->Get(u"x")};
  EXPECT_EQ(TTranslator::Evaluate(x, FTranslator->Context(), u"x+1"), u"3+1");
  EXPECT_EQ(TTranslator::Evaluate(x, FTranslator->Context(), u"y+1"), u"y+1");
  EXPECT_EQ(TTranslator::Evaluate(x, FTranslator->Context(), u"sin(x)^x"), u"sin(3)^3");
  EXPECT_EQ(TTranslator::Evaluate(x, FTranslator->Context(), u""), u"");
  EXPECT_EQ(TTranslator::Evaluate({}, FTranslator->Context(), u"x"), u"x");
  // A negative value keeps its sign under a power.
  FTranslator->Get(u"x")->SetValue(TValue::From(-2.0));
  const String negative = TTranslator::Evaluate(x, FTranslator->Context(), u"x^2");
  EXPECT_EQ(FTranslator->Calculate(negative).AsFloat(), 4) << Utf8(negative);
}

// Fault: a value put in for a derivative's or an integral's variable raised "... can be replaced
// by another variable only", and so did one for an index or the variable of a definite
// integral, which are bound. Bound names stay; a derivative or an indefinite integral takes the
// value in its explicit form, as the calculation does.
TEST_F(SymbolicTest, EvaluateOverCalculusFormsAgreesWithTheCalculation) {
  FTranslator->Add(u"x", 2.0);
  FTranslator->Add(u"i", 5.0);
  FTranslator->Add(u"y", 0.5);
  std::vector<TVariable*> values = {FTranslator->Get(u"x"), FTranslator->Get(u"i")};
  const struct {
    const char16_t* text;
    const char16_t* evaluated;
  } rows[] = {
      {u"∂(x^2)/∂x", u"2*2"},
      {u"∂(x^2*y)/∂y", u"∂(2^2*y)/∂y"},
      {u"y+∂(x^3)/∂x", u"y+3*2^2"},
      {u"∫x^2∂x{0 1}", u"∫x^2∂x{0 1}"},
      {u"∫(x*t)∂t{0 x}", u"∫(2*t)∂t{0 2}"},
      {u"∑(i*x){i=1:3}", u"∑(i*2){i=1:3}"},
      {u"i+∑(∑i{i=1:2}){i=1:2}", u"5+∑(∑i{i=1:2}){i=1:2}"},
  };
  for (const auto& row : rows) {
    const String text = TTranslator::Evaluate(values, FTranslator->Context(), row.text);
    EXPECT_EQ(Utf8(text), Utf8(row.evaluated)) << Utf8(row.text);
    EXPECT_DOUBLE_EQ(FTranslator->Calculate(text).AsFloat(),
                     FTranslator->Calculate(row.text).AsFloat())
        << Utf8(row.text);
  }
  // The root itself may become its explicit form.
  TExpressionPtr tree = Tree(u"∫x^2∂x");
  ASSERT_TRUE(TTranslator::Evaluate(values, tree));
  EXPECT_DOUBLE_EQ(FTranslator->Calculate(tree.get()).AsFloat(), 8.0 / 3);
  // A bound name alone replaces nothing.
  TExpressionPtr bound = Tree(u"∑(i^2){i=1:3}");
  EXPECT_FALSE(TTranslator::Evaluate(values, bound));
}

TEST_F(SymbolicTest, EvaluateReplacesTheRootThroughItsHandle) {
  FTranslator->Add(u"x", 3.0);
  std::vector<TVariable*> x = {FTranslator->Get(u"x")};
  TExpressionPtr tree = Tree(u"x");
  const TBaseExpression* former = tree.get();
  ASSERT_TRUE(TTranslator::Evaluate(x, tree));
  ASSERT_NE(tree, nullptr);
  EXPECT_NE(tree.get(), former);  // the former root was freed by the handle, not reused
  EXPECT_EQ(Text(tree.get()), "3");
  EXPECT_EQ(FTranslator->Calculate(tree.get()).AsFloat(), 3);
  // Nothing to replace: the same tree, unchanged.
  TExpressionPtr other = Tree(u"y*2");
  const TBaseExpression* same = other.get();
  EXPECT_FALSE(TTranslator::Evaluate(x, other));
  EXPECT_EQ(other.get(), same);
  TExpressionPtr none;
  EXPECT_FALSE(TTranslator::Evaluate(x, none));
}

TEST_F(SymbolicTest, EvaluateTakesTheTwelveValueTypes) {
  using Zovazadidu::TComplex;
  using TB = Rtl::TArray<bool>;
  using TC = Rtl::TArray<TComplex>;
  using TR = Rtl::TArray<TFloat>;
  FTranslator->Add(std::make_unique<TBooleanVariable>(u"b", true));
  FTranslator->Add(std::make_unique<TComplexVariable>(u"c", TComplex::Create(1, 2)));
  FTranslator->Add(u"r", 2.5);
  FTranslator->Add(std::make_unique<TBooleanArrayVariable>(u"bv", TB{true, false}));
  FTranslator->Add(std::make_unique<TComplexArrayVariable>(u"cv", TC{TComplex::Create(0, 1)}));
  FTranslator->Add(u"rv", TR{1, 2});
  FTranslator->Add(u"rm", Rtl::TArray<TR>({TR{1, 2}, TR{3, 4}}));
  FTranslator->Add(std::make_unique<TBooleanMatrixVariable>(u"bm", Rtl::TArray<TB>({TB{false}})));
  FTranslator->Add(u"rb", Rtl::TArray<Rtl::TArray<TR>>({Rtl::TArray<TR>({TR{1}, TR{2}})}));
  std::vector<TVariable*> all;
  for (const char16_t* name : {u"b", u"c", u"r", u"bv", u"cv", u"rv", u"rm", u"bm", u"rb"}) {
    all.push_back(FTranslator->Get(name));
  }
  EXPECT_EQ(Utf8(TTranslator::Evaluate(all, FTranslator->Context(), u"f(b c r bv cv rv rm bm rb)")),
            "f(True 1+2I 2.5 [True False] [I] [1 2] [[1 2] [3 4]] [[False]] [[[1] [2]]])");
  // An array without items has no literal: its name stays.
  FTranslator->Add(u"e", TR{});
  std::vector<TVariable*> e = {FTranslator->Get(u"e")};
  EXPECT_EQ(TTranslator::Evaluate(e, FTranslator->Context(), u"e+1"), u"e+1");
}

TEST_F(SymbolicTest, EvaluateRefusesOtherTypesBeforeChangingAnything) {
  FTranslator->Add(u"x", 3.0);
  FTranslator->Add(std::make_unique<TObjectVariable>(u"o", TValue::FromString(u"text")));
  std::vector<TVariable*> values = {FTranslator->Get(u"x"), FTranslator->Get(u"o")};
  TExpressionPtr tree = Tree(u"x+o");
  ExpectRaises<EWrongArgument>(
      [&] { TTranslator::Evaluate(values, tree); },
      "Evaluate supports Boolean/Real/Complex Scalar/Vector/Matrix/Block types Expected TFloat "
      "got string.");
  EXPECT_EQ(Text(tree.get()), "x+o");
}

TEST_F(SymbolicTest, VariableNamesInOrderOfFirstAppearance) {
  EXPECT_EQ(TTranslator::VariableNames(FTranslator->Context(), u"y*x+sin(y)^z"),
            (TStrings{u"y", u"x", u"z"}));
  EXPECT_EQ(TTranslator::VariableNames(FTranslator->Context(), u""), TStrings{});
  EXPECT_EQ(TTranslator::VariableNames(nullptr), TStrings{});
}

// --- derivatives --------------------------------------------------------------------------------

TEST_F(SymbolicTest, DerivativesOfTexts) {
  EXPECT_EQ(FTranslator->Derivative(u"x^2", u"x"), u"2*x");
  EXPECT_EQ(FTranslator->Derivative(u"", u"x"), u"");
  EXPECT_EQ(FTranslator->Derivative(u"x*x", u"x", 0), u"x^2");  // the simplified formula
  EXPECT_EQ(FTranslator->Derivative(u"x^3", u"x", 1), u"3*x^2");
  EXPECT_EQ(FTranslator->Derivative(u"x^3", u"x", 2), u"6*x");
  EXPECT_EQ(FTranslator->Derivative(u"x^3", u"x", 4), u"0");
  EXPECT_EQ(FTranslator->Derivative(u"", u"x", 2), u"");
  ExpectRaises<ENonnegativeValue>([&] { FTranslator->Derivative(u"x^2", u"x", -1); },
                                  "Argument value must be nonnegative for N-th derivative.");
  // By x and then by y, in that order; the empty list gives the simplified formula.
  const TStrings xy = {u"x", u"y"};
  EXPECT_EQ(FTranslator->Derivative(u"x^2*y^3", xy), u"6*x*y^2");
  EXPECT_EQ(FTranslator->Derivative(u"x^2*y", TStrings{u"y", u"y"}), u"0");
  EXPECT_EQ(FTranslator->Derivative(u"x+x", TStrings{}), u"2*x");
  EXPECT_EQ(FTranslator->Derivative(u"", xy), u"");
  // Each step is the tree's derivative, simplified, as with one step: implicit nodes in the
  // result stay implicit.
  for (const char16_t* text : {u"∑(x*i){i=1:3}", u"∂(x^2*y)/∂y"}) {
    const String once = FTranslator->Derivative(text, u"x");
    EXPECT_EQ(FTranslator->Derivative(text, u"x", 1), once) << Utf8(text);
    EXPECT_EQ(FTranslator->Derivative(text, TStrings{u"x"}), once) << Utf8(text);
  }
  EXPECT_EQ(FTranslator->Derivative(u"∑(x*i){i=1:3}", u"x"), u"∑i{i=1:3}");
}

TEST_F(SymbolicTest, RepeatedDerivativesAreBoundedByTheirNodes) {
  // Fault: the steps were at most 16, each of at most 4004 nodes, so cheap derivatives were
  // refused ("Derivative("x","x",17)" raised where the answer is 0). Now the nodes bound them:
  // steps stop once one gives 0, whatever the order.
  EXPECT_EQ(FTranslator->Derivative(u"x", u"x", 17), u"0");
  EXPECT_EQ(FTranslator->Derivative(u"x^3+x", u"x", 2147483647), u"0");
  EXPECT_EQ(FTranslator->Derivative(u"sin(x)", u"x", 16), u"sin(x)");
  EXPECT_EQ(FTranslator->Derivative(u"sin(x)", TStrings(17, u"x")), u"cos(x)");
  // The fifth and sixth derivatives of x^x (some 14 000 and 88 000 nodes of work).
  FTranslator->Add(u"x", 1.5);
  EXPECT_NEAR(FTranslator->Calculate(FTranslator->Derivative(u"x^x", u"x", 5)).AsFloat(),
              45.191516344320565, 1e-9);
  EXPECT_NEAR(FTranslator->Calculate(FTranslator->Derivative(u"x^x", u"x", 6)).AsFloat(),
              109.56564455299965, 1e-9);
  // What grows without end spends the budget of nodes, whatever the order asked for.
  for (const int order : {9, 2147483647}) {
    ExpectRaises<EZuvevoru>([&] { FTranslator->Derivative(u"x^x", u"x", order); },
                            "Derivative of order 7 too large: more than 250000 nodes in all");
  }
  ExpectRaises<EZuvevoru>([&] { FTranslator->Derivative(u"sin(x)", u"x", 2147483647); },
                          "Derivative of order 3684 too large: more than 250000 nodes in all");
}

TEST_F(SymbolicTest, OrderOneOfEveryFormIsTheSingleDerivative) {
  // Fault: the order and name-list forms refused at order 1 what the single form answered.
  std::string powers = "x^2";
  for (int k = 3; k <= 1501; ++k) powers += "+x^" + std::to_string(k);
  std::string sines = "sin(x)";
  for (int k = 2; k <= 600; ++k) sines += "+sin(x)^" + std::to_string(k);
  FTranslator->Add(u"x", 0.5);
  for (const std::string& text :
       {std::string("x*y^2"), std::string("∑(x*i){i=1:3}"), powers, sines}) {
    const String formula = Rtl::FromUtf8(text);
    const String once = FTranslator->Derivative(formula, u"x");
    ASSERT_FALSE(once.empty()) << text.substr(0, 40);
    EXPECT_EQ(FTranslator->Derivative(formula, u"x", 1), once) << text.substr(0, 40);
    EXPECT_EQ(FTranslator->Derivative(formula, TStrings{u"x"}), once) << text.substr(0, 40);
  }
  // The derivative of sin(x)+sin(x)^2+...+sin(x)^600 is cos(x) times the sum of k·sin(x)^(k-1).
  EXPECT_NEAR(FTranslator->Calculate(FTranslator->Derivative(Rtl::FromUtf8(sines), u"x")).AsFloat(),
              3.238338685782389, 1e-9);
}

TEST_F(SymbolicTest, DerivativeOfATreeIsANewSimplifiedTree) {
  const TExpressionPtr tree = Tree(u"x*x*y");
  const TExpressionPtr d = FTranslator->Derivative(tree.get(), u"x");
  EXPECT_EQ(Text(d.get()), "2*x*y");
  EXPECT_EQ(Text(tree.get()), "x*x*y");  // the caller's tree is unchanged
  EXPECT_EQ(FTranslator->Derivative(nullptr, u"x"), nullptr);
}

// --- integrals ----------------------------------------------------------------------------------

TEST_F(SymbolicTest, IndefiniteAndDefiniteIntegrals) {
  EXPECT_EQ(FTranslator->Integral(u"x", u"x"), u"1/2*x^2");
  EXPECT_EQ(FTranslator->Integral(u"", u"x"), u"");
  EXPECT_EQ(FTranslator->Integral(u"x", u"x", u"0", u"1"), u"1/2");
  EXPECT_EQ(FTranslator->Integral(u"2*x+y", u"x", u"a", u"b"), u"b^2+y*b-a^2-y*a");
  // Empty limit texts build no tree: no definite integral.
  EXPECT_EQ(FTranslator->Integral(u"x", u"x", u"", u"1"), u"");
  EXPECT_EQ(FTranslator->Integral(u"x", u"x", u"0", u""), u"");
  ExpectRaises<EExpressionIntegral>([&] { FTranslator->Integral(u"sin(x)^x", u"x"); },
                                    "Integral cannot be evaluated for \"sin(x)^x\" expression.");
  const TExpressionPtr tree = Tree(u"x");
  const TExpressionPtr zero = Tree(u"0");
  EXPECT_EQ(FTranslator->Integral(tree.get(), zero.get(), nullptr, u"x"), nullptr);
  EXPECT_EQ(FTranslator->Integral(nullptr, u"x"), nullptr);
  EXPECT_EQ(Text(tree.get()), "x");
}

TEST_F(SymbolicTest, IntegrateGivesTheValueOfTheDifference) {
  EXPECT_EQ(FTranslator->Integrate(u"x", u"x", u"0", u"1").AsFloat(), 0.5);
  EXPECT_NEAR(FTranslator->Integrate(u"cos(x)", u"x", u"0", u"π/2").AsFloat(), 1, 1e-15);
  FTranslator->Add(u"a", 2.0);
  EXPECT_EQ(FTranslator->Integrate(u"x^2", u"x", u"0", u"a").AsFloat(), 8.0 / 3);
  const std::pair<std::array<const char16_t*, 3>, const char*> empty[] = {
      {{u"", u"0", u"1"}, "expr"},
      {{u"x", u"", u"1"}, "x1"},
      {{u"x", u"0", u""}, "x2"},
      {{u"", u"", u""}, "expr"},
      {{u"x", u"", u""}, "x1"}};
  for (const auto& [texts, argument] : empty) {
    ExpectRaises<ENULLArgument>(
        [&] { FTranslator->Integrate(texts[0], u"x", texts[1], texts[2]); },
        std::string("NULL argument not allowed. Method - Integrate, argument - ") + argument + ".");
  }
  ExpectRaises<ENULLArgument>(
      [&] { FTranslator->Integrate(nullptr, nullptr, nullptr, u"x"); },
      "NULL argument not allowed. Method - Integrate, argument - integral.");
}

// --- user functions -----------------------------------------------------------------------------

TEST_F(SymbolicTest, AddFunctionChecksInOrder) {
  const auto add = [&](const char16_t* name, const char16_t* f, TStrings vars) {
    return [=, this] { FTranslator->AddFunction(name, f, vars); };
  };
  // Each case fails more than one check: the first in the order decides.
  ExpectRaises<EInvalidName>(add(u"2f", u"1+", {u"x", u"x"}), "Invalid name - 2f.");
  ExpectRaises<EInvalidName>(add(u"f", u"1+", {u"x", u"2x", u"2x"}), "Invalid name - 2x.");
  // Each variable is checked in full, its name and then its duplicates, before the next.
  ExpectRaises<EZuvevoru>(add(u"f", u"1+", {u"y", u"2x", u"y"}), "Duplicated variable name: y.");
  ExpectRaises<EZuvevoru>(add(u"f", u"1+", {u"x", u"y", u"x", u"2z"}),
                          "Duplicated variable name: x.");
  ExpectRaises<ESyntax>(add(u"f", u"1+", {u"x"}),
                        "Syntax error. Symbol + cannot be the last symbol in an expression.");
  EXPECT_TRUE(FTranslator->AddFunction(u"f", u"x^2", TStrings{u"x"}));
  ExpectRaises<ESyntax>(add(u"f", u"1+", {u"x"}),
                        "Syntax error. Symbol + cannot be the last symbol in an expression.");
  ExpectRaises<EZuvevoru>(add(u"f", u"x", {u"x"}), "Function 'f' already exists.");
  EXPECT_EQ(FTranslator->Functions()->Count(), 1);
  // A function without variables, and one over another.
  EXPECT_TRUE(FTranslator->AddFunction(u"c", u"2", TStrings{}));
  EXPECT_TRUE(FTranslator->AddFunction(u"g", u"f(t)+c()", TStrings{u"t"}));
  EXPECT_EQ(FTranslator->Calculate(u"g(3)").AsFloat(), 11);
}

// Fault: a call put its argument into the formula as it was, so a name of the argument that the
// formula binds (a sum's index, an integral's or a derivative's variable, the formal variable of
// a call in it) was taken for the formula's own: with q(x)=∑(x*i){i=1:2} and i = 1, q(i)
// answered 5 where q(1) is 3, and so did every road over it. Each road now gives the call the
// function's value at the argument's value.
TEST_F(SymbolicTest, EveryRoadGivesACallTheValueAtItsArgument) {
  FTranslator->AddFunction(u"q", u"∑(x*i){i=1:2}", TStrings{u"x"});
  FTranslator->AddFunction(u"r", u"∫(x*t)∂t{0 1}", TStrings{u"x"});
  FTranslator->AddFunction(u"s", u"∫(x*t)∂t", TStrings{u"x"});
  FTranslator->AddFunction(u"d", u"∂(x*y^2)/∂y", TStrings{u"x"});
  FTranslator->AddFunction(u"f", u"y+c", TStrings{u"y"});
  FTranslator->AddFunction(u"g", u"f(2)", TStrings{u"c"});
  FTranslator->Add(u"i", 1.0);
  FTranslator->Add(u"t", 2.0);
  FTranslator->Add(u"y", 3.0);
  const struct {
    const char16_t* call;
    const char16_t* atValue;  // the call with the argument's value written in
    const char16_t* variable;
    double value;
  } rows[] = {
      {u"q(i)", u"q(1)", u"i", 3}, {u"q(2*i)", u"q(2)", u"i", 6}, {u"r(t)", u"r(2)", u"t", 1},
      {u"s(t)", u"s(2)", u"t", 4}, {u"d(y)", u"d(3)", u"y", 18},  {u"d(y^2)", u"d(9)", u"y", 54},
      {u"g(y)", u"g(3)", u"y", 5},
  };
  const auto valueOf = [&](const String& text) { return FTranslator->Calculate(text).AsFloat(); };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf8(row.call));
    EXPECT_DOUBLE_EQ(valueOf(row.atValue), row.value);
    EXPECT_DOUBLE_EQ(valueOf(row.call), row.value);
    EXPECT_DOUBLE_EQ(valueOf(FTranslator->Simplify(row.call)), row.value);
    EXPECT_DOUBLE_EQ(valueOf(FTranslator->Explicit(row.call)), row.value);
    // The derivative and the antiderivative by the variable, against the call's slope and value.
    const String derivative = FTranslator->Derivative(row.call, row.variable);
    const String integral = FTranslator->Integral(row.call, row.variable);
    TVariable* v = FTranslator->Get(row.variable);
    const double x = v->Value().AsFloat();
    const double h = 1e-5;
    const auto slope = [&](const String& text) {
      v->SetValue(Rtl::TValue::From(x + h));
      const double up = valueOf(text);
      v->SetValue(Rtl::TValue::From(x - h));
      const double down = valueOf(text);
      v->SetValue(Rtl::TValue::From(x));
      return (up - down) / (2 * h);
    };
    EXPECT_NEAR(valueOf(derivative), slope(row.call), 1e-6 * row.value) << Utf8(derivative);
    EXPECT_NEAR(slope(integral), row.value, 1e-6 * row.value) << Utf8(integral);
  }
}

// Fault: an empty body was accepted; the call then had no explicit form, so DERIVATIVE reported
// success with an empty text and INTEGRAL answered g(x)*x.
TEST_F(SymbolicTest, AnEmptyBodyIsRefused) {
  ExpectRaises<EZuvevoru>([&] { FTranslator->AddFunction(u"g", u"", TStrings{u"x"}); },
                          "Empty formula.");
  EXPECT_EQ(FTranslator->Functions()->Count(), 0);
  EXPECT_EQ(FTranslator->Functions()->GetData(u"g"), nullptr);
}

// Fault: a parameter named as a literal (e, I, ...) was accepted, and the body read it as the
// literal, never as the argument: g(e)=e+1 gave g(5) = 3.718...
TEST_F(SymbolicTest, LiteralNamesAreRefusedAsParameters) {
  const struct {
    const char16_t* name;
    bool literal;
  } rows[] = {
      {u"e", true},         {u"π", true},     {u"Pi", true},    {u"I", true},
      {u"True", true},      {u"false", true}, {u"Inf", true},   {u"Infinity", true},
      {u"NULL", true},      {u"x", false},    {u"E", false},    {u"pi", false},
      {u"INF", false},      {u"NaN", false},  {u"Null", false}, {u"e1", false},
      {u"sub_x_0_", false},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(TTranslator::IsLiteralName(row.name), row.literal) << Utf8(row.name);
    if (!row.literal) continue;
    const std::string why = std::u16string_view(row.name) == u"NULL"
                                ? " It stands for no value."
                                : " Equations read it as a literal.";
    ExpectRaises<EZuvevoru>(
        [&] {
          FTranslator->AddFunction(u"g", u"x+1", TStrings{u"x", row.name});
        },
        "Invalid name - " + Utf8(row.name) + "." + why);
  }
  // The name checks come in their order: an invalid name first, a duplicate after.
  ExpectRaises<EInvalidName>(
      [&] {
        FTranslator->AddFunction(u"g", u"1", TStrings{u"2e", u"e"});
      },
      "Invalid name - 2e.");
  ExpectRaises<EZuvevoru>(
      [&] {
        FTranslator->AddFunction(u"g", u"1", TStrings{u"e", u"e"});
      },
      "Invalid name - e. Equations read it as a literal.");
  EXPECT_EQ(FTranslator->Functions()->Count(), 0);
}

// Fault: a user function could take a built-in function's name, and then the engine's own texts
// changed meaning: after cos(x)=2*x the derivative of sin(x), printed cos(x), read as 2*x. Every
// function of the operation set names one, whatever its signature; the refusal comes after the
// name's form and before the variables.
TEST_F(SymbolicTest, BuiltInNamesAreRefusedAsFunctionNames) {
  std::vector<String> names;
  for (const TFunction* f : FTranslator->Operations()->GetAllFunctions())
    names.push_back(f->Name());
  ASSERT_GT(names.size(), 30u);
  for (const String& name : names) {
    SCOPED_TRACE(Utf8(name));
    EXPECT_TRUE(FTranslator->IsBuiltInName(name));
    ExpectRaises<EZuvevoru>(
        [&] { FTranslator->AddFunction(name, u"2*x", TStrings{u"x"}); },
        "Invalid name - " + Utf8(name) + ". It names a built-in function or operator.");
  }
  ExpectRaises<EZuvevoru>(
      [&] {
        FTranslator->AddFunction(u"cos", u"1", TStrings{u"x", u"x"});
      },
      "Invalid name - cos. It names a built-in function or operator.");
  ExpectRaises<EInvalidName>([&] { FTranslator->AddFunction(u"2cos", u"1", TStrings{}); },
                             "Invalid name - 2cos.");
  // Every sign of the operator table is built in, though none is a valid name.
  for (int t = 1; t <= TUtilities::OperatorCount(); ++t) {
    const String sign = TUtilities::GetOperatorSign(static_cast<TOperatorType>(t));
    EXPECT_TRUE(FTranslator->IsBuiltInName(sign)) << Utf8(sign);
  }
  EXPECT_EQ(FTranslator->Functions()->Count(), 0);
  // Other names stay free, case and all.
  for (const char16_t* name : {u"Cos", u"cos2", u"sinus", u"f", u"SIN"}) {
    EXPECT_FALSE(FTranslator->IsBuiltInName(name)) << Utf8(name);
    EXPECT_TRUE(FTranslator->AddFunction(name, u"2*x", TStrings{u"x"})) << Utf8(name);
  }
}

// Fault: a body was only checked for its syntax, so one that no call could build (x y, sin x,
// NULL+1) was reported as created, and every call failed with the message the equation road gives
// at once. The body is read as a call reads it, and what the builder refuses is refused with its
// message; nothing is defined. What only a call can tell (a variable or function defined later,
// the types of the arguments, recursion) stays for the call.
TEST_F(SymbolicTest, ABodyIsReadWhenTheFunctionIsDefined) {
  const struct {
    const char16_t* body;
    const char* message;  // as the equation road refuses the body (Calculate)
  } refused[] = {
      {u"x y", "Unknown expression x y."},
      {u"sin x", "Unknown expression sin x."},
      {u"NULL+1", "Variable NOT found \"NULL\"."},
      {u"x*NULL", "Variable NOT found \"NULL\"."},
      {u"∂(NULL)/∂x", "Variable NOT found \"NULL\"."},
      {u"∫(NULL)∂NULL", "Variable NOT found \"NULL\"."},
      {u"x+y z", "Unknown expression y z."},
      {u"{x}", "Unknown expression {x}."},
  };
  const auto message = [](auto&& f) {
    try {
      f();
    } catch (const Rtl::Exception& e) {
      return Utf8(e.Message());
    }
    return std::string("nothing raised");
  };
  FTranslator->Add(u"x", 1.0);
  for (const auto& row : refused) {
    SCOPED_TRACE(Utf8(row.body));
    EXPECT_EQ(message([&] { FTranslator->Calculate(row.body); }), row.message);
    EXPECT_EQ(message([&] { FTranslator->AddFunction(u"h", row.body, TStrings{u"x"}); }),
              row.message);
    EXPECT_EQ(FTranslator->Functions()->GetData(u"h"), nullptr);
  }
  // Accepted as before: each works once what it needs is there.
  const struct {
    const char16_t* name;
    const char16_t* body;
  } accepted[] = {
      {u"a", u"b(x)+c"},               // a function and a variable defined later
      {u"r", u"if{x<1}(1 x*r(x-1))"},  // itself
      {u"p", u"x+y"},                  // a variable besides the parameter
      {u"q", u"∫(NULL)∂NULL{0 x}"},    // NULL bound by the integral over limits
      {u"t", u"sin(x x)"},             // a signature that a call finds or not
      {u"u", u"x+True"},               // types that a call's arguments decide
  };
  for (const auto& row : accepted) {
    EXPECT_TRUE(FTranslator->AddFunction(row.name, row.body, TStrings{u"x"})) << Utf8(row.body);
  }
  EXPECT_TRUE(FTranslator->AddFunction(u"b", u"x^2", TStrings{u"x"}));
  FTranslator->Add(u"c", 1.0);
  EXPECT_EQ(FTranslator->Calculate(u"a(3)").AsFloat(), 10);
  EXPECT_EQ(FTranslator->Calculate(u"q(2)").AsFloat(), 2);
  // A NULL variable that the translator holds (Add takes any name) is read as any variable.
  FTranslator->Add(u"NULL", 4.0);
  EXPECT_TRUE(FTranslator->AddFunction(u"k", u"NULL+1", TStrings{u"x"}));
  EXPECT_EQ(FTranslator->Calculate(u"k(0)").AsFloat(), 5);
}

TEST_F(SymbolicTest, RemoveAndClearFunctions) {
  FTranslator->AddFunction(u"f", u"x^2", TStrings{u"x"});
  FTranslator->AddFunction(u"g", u"x+1", TStrings{u"x"});
  EXPECT_TRUE(FTranslator->RemoveFunction(u"f"));
  EXPECT_FALSE(FTranslator->RemoveFunction(u"f"));
  EXPECT_FALSE(FTranslator->RemoveFunction(u"G"));
  EXPECT_EQ(FTranslator->Functions()->Count(), 1);
  FTranslator->ClearFunctions();
  EXPECT_EQ(FTranslator->Functions()->Count(), 0);
  ExpectRaises<EFunctionNotFound>([&] { FTranslator->Calculate(u"g(2)"); },
                                  "Function not found \"g(TFloat)\".");
}

}  // namespace
