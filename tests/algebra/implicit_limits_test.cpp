// The integral node and the sum and product over an index: their forms read and printed back,
// the checks of the limits, the explicit forms and their bounds, constancy and dependence,
// differentiation and integration, the reductions of Simplify, renaming the bound variable, and
// the report forms.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

#include "implicit_fixture.hpp"

namespace {

using namespace ImplicitTest;
using AlgebraTest::Evaluate;
using ExpressionDetail::TExpansionScope;
using TIntegralTest = TImplicitTest;
using TSequenceTest = TImplicitTest;

// --- integral ------------------------------------------------------------------------------------

TEST_F(TIntegralTest, ReadsTheFormWithItsPartsAndPrintsItBack) {
  const struct {
    const char* text;
    const char* parts;  // operand | variable | limits
    const char* printed;
  } rows[] = {
      {"∫x∂x", "x|x|", "∫x∂x"},
      {"∫x^2∂x{0 1}", "x^2|x|0 1", "∫x^2∂x{0 1}"},
      {"∫∂x{0 2}", "nil|x|0 2", "∫∂x{0 2}"},
      {"∫(x+1)∂x{-1 a}", "x+1|x|-1 a", "∫(x+1)∂x{-1 a}"},
      {"∫(-2)∂t", "-2|t|", "∫(-2)∂t"},
      {"∫((x*y))∂y", "x*y|y|", "∫(x*y)∂y"},
      {"∫(∂x/∂y)∂y", "∂x/∂y|y|", "∫(∂x/∂y)∂y"},
      {"∫|x-1|∂x{0 2}", "|x-1||x|0 2", "∫|x-1|∂x{0 2}"},
      {"∫∑(i*x){i=1:3}∂x", "∑(i*x){i=1:3}|x|", "∫∑(i*x){i=1:3}∂x"},
  };
  for (const auto& row : rows) {
    const std::unique_ptr<TIntegralExpression> node = Node<TIntegralExpression>(row.text);
    ASSERT_TRUE(node);
    const std::string parts =
        Text(node->Operand()) + "|" + Utf8(node->Variable()) + "|" +
        (node->HasLimits() ? Text(node->Limit1()) + " " + Text(node->Limit2()) : std::string());
    EXPECT_EQ(parts, row.parts) << row.text;
    EXPECT_EQ(Text(node.get()), row.printed) << row.text;
    EXPECT_EQ(Text(node->Copy(false)), row.printed) << row.text;
  }
  TStrings names;
  TBaseExpression::GetVariableNames(Tree("∫(a*x)∂x{b c}").get(), names);
  EXPECT_EQ(ParserTest::L(names), "[a][x][b][c]");
}

TEST_F(TIntegralTest, ALimitMustNotDependOnTheVariable) {
  ExpectRaises<EWrongArgument>(
      [&] { Tree("∫x∂x{0 x}"); },
      "Integral limit MUST NOT depend on the variable Expected const got x.");
  ExpectRaises<EWrongArgument>(
      [&] { Tree("∫x∂x{2*x 1}"); },
      "Integral limit MUST NOT depend on the variable Expected const got 2*x.");
  // Made directly, the node checks its limits itself and leaves every part with the caller.
  TExpressionPtr operand = Var("x");
  TExpressionPtr l1 = Var("x");
  TExpressionPtr l2 = Lit("1");
  ExpectRaises<EWrongArgument>(
      [&] {
        TIntegralExpression(&FContext, u"", std::move(operand), std::move(l1), std::move(l2), u"x");
      },
      "Implicit Limit MUST NOT depend on the variable Expected const got x.");
  EXPECT_TRUE(operand && l1 && l2);
}

TEST_F(TIntegralTest, TheExplicitFormIsTheAntiderivativeOrItsDifferenceAtTheLimits) {
  const TExpressionPtr definite = Tree("∫x∂x{0 1}");
  const auto& node = dynamic_cast<const TIntegralExpression&>(*definite);
  ASSERT_TRUE(node.Explicit());
  EXPECT_DOUBLE_EQ(Evaluate(node.Explicit(), {}), 0.5);
  EXPECT_FALSE(definite->IsConstant());  // it has an operand
  const TExpressionPtr symbolic = Tree("∫∂x{a 3}");
  EXPECT_DOUBLE_EQ(
      Evaluate(dynamic_cast<const TIntegralExpression&>(*symbolic).Explicit(), {{"a", 1}}), 2);
  const TExpressionPtr indefinite = Tree("∫(x^2)∂x");
  const TBaseExpression* antiderivative =
      dynamic_cast<const TIntegralExpression&>(*indefinite).Explicit();
  ASSERT_TRUE(antiderivative);
  AlgebraTest::ExpectNear(4, AlgebraTest::Slope(antiderivative, {{"x", 2}}, "x"), "x^2 at 2");
  ExpectRaises<EExpressionIntegral>([&] { ExplicitOf("∫x^x∂x"); },
                                    "Integral cannot be evaluated for \"x^x\" expression.");
}

TEST_F(TIntegralTest, ConstancyAndDependenceTellTheBoundVariableApart) {
  EXPECT_TRUE(Tree("∫(x*y)∂x")->DependsOn(u"x"));
  EXPECT_FALSE(Tree("∫(x*y)∂x{0 1}")->DependsOn(u"x"));
  EXPECT_TRUE(Tree("∫(x*y)∂x{0 1}")->DependsOn(u"y"));
  EXPECT_TRUE(Tree("∫x∂x{0 a}")->DependsOn(u"a"));
  EXPECT_FALSE(Tree("∫0∂x")->DependsOn(u"x"));
  EXPECT_TRUE(Tree("∫0∂x")->IsConstant());
  EXPECT_TRUE(Tree("∫∂x{0 1}")->IsConstant());
  EXPECT_FALSE(Tree("∫∂x{0 a}")->IsConstant());
  EXPECT_FALSE(Tree("∫∂x")->IsConstant());
}

TEST_F(TIntegralTest, DerivativeUndoesTheIndefiniteIntegralElseUsesTheExplicitForm) {
  EXPECT_EQ(Text(Tree("∫(x*y)∂x")->Derivative(u"x")), "x*y");
  EXPECT_EQ(Text(Tree("∫∂x")->Derivative(u"x")), "1");
  EXPECT_EQ(Text(Tree("∫(x*y)∂x{0 1}")->Derivative(u"x")), "0");
  // By y the antiderivative x²·y/2 is differentiated.
  EXPECT_DOUBLE_EQ(Evaluate(Tree("∫(x*y)∂x")->Derivative(u"y"), {{"x", 2}}), 2);
  EXPECT_DOUBLE_EQ(Evaluate(Tree("∫(x*y)∂x{0 2}")->Derivative(u"y"), {}), 2);
  // The integral by another variable goes through the explicit form.
  const TExpressionPtr twice = Tree("∫(x*y)∂x")->Integrate(u"y");
  ASSERT_TRUE(twice);
  EXPECT_DOUBLE_EQ(Evaluate(twice, {{"x", 2}, {"y", 3}}), 9);  // x²·y²/4
}

TEST_F(TIntegralTest, SimplifyReducesZeroAndKeepsTheIntegralOfADerivative) {
  const struct {
    const char* text;
    const char* simplified;
  } rows[] = {
      {"∫0∂x", "0"},
      {"∫0∂x{a b}", "0"},
      // Undone into ∂(x*y)/∂x and x*y these would differ from the explicit forms, 0 and y*x,
      // by what is free of x.
      {"∫(∂²(x*y)/∂x²)∂x", "∫(∂²(x*y)/∂x²)∂x"},
      {"∫(∂(x*y)/∂x)∂x", "∫(∂(x*y)/∂x)∂x"},
      {"∫(∂(x*y)/∂x)∂x{0 1}", "∫(∂(x*y)/∂x)∂x{0 1}"},  // a definite integral keeps its form
      {"∫(∂(x*y)/∂y)∂x", "∫(∂(x*y)/∂y)∂x"},
      {"∫(∂⁰(x*y)/∂x⁰)∂x", "∫(∂⁰(x*y)/∂x⁰)∂x"},  // an order 0 is no derivative
  };
  for (const auto& row : rows) EXPECT_EQ(Simplified(row.text), row.simplified) << row.text;
  TExpressionPtr zero = Tree("∫0∂x");
  zero->Simplify();
  EXPECT_TRUE(dynamic_cast<const TIntegralExpression&>(*zero).IsDegenerated());
}

// Fault: replacing the variable of an integral by a value raised "Implicit Variable can be
// replaced by another variable only"; the variable of a definite integral is bound and the one
// of an indefinite integral takes the value in the antiderivative.
TEST_F(TIntegralTest, ADefiniteIntegralKeepsItsVariableAnIndefiniteOneTakesAValue) {
  TExpressionPtr tree = Tree("∫(x*y)∂x{0 a}");
  auto& node = dynamic_cast<TIntegralExpression&>(*tree);
  EXPECT_EQ(node.ReplaceInChildren(u"x", *Var("u")), 0);
  EXPECT_EQ(node.ReplaceInChildren(u"x", *Lit("2")), 0);
  EXPECT_EQ(Text(tree), "∫(x*y)∂x{0 a}");
  EXPECT_EQ(node.ReplaceInChildren(u"a", *Lit("2")), 1);
  EXPECT_EQ(node.ReplaceInChildren(u"y", *Lit("3")), 1);
  EXPECT_EQ(Text(tree), "∫(x*3)∂x{0 2}");
  EXPECT_DOUBLE_EQ(Evaluate(node.Explicit(), {}), 6);
  const struct {
    const char* text;
    const char* by;
    int count;
    const char* replaced;  // the text after the replacement; empty: look at the value
    double value;          // the value at y = 3
  } rows[] = {
      {"∫(x*y)∂x", "u", 2, "∫(u*y)∂u", 0},  // a new name renames the variable
      {"∫(x*y)∂x", "y", 2, "", 13.5},       // a name it has: x²y/2 at x = y = 3
      {"∫(x*y)∂x", "2", 2, "", 6},          // a value: x²y/2 at x = 2
      {"∫∂x", "2", 2, "", 2},
  };
  for (const auto& row : rows) {
    TExpressionPtr t = Tree(row.text);
    const TExpressionPtr by = std::isdigit(row.by[0]) ? Lit(row.by) : Var(row.by);
    EXPECT_EQ(dynamic_cast<TIntegralExpression&>(*t).ReplaceInChildren(u"x", *by), row.count)
        << row.text;
    if (*row.replaced) {
      EXPECT_EQ(Text(t), row.replaced) << row.text;
    } else {
      EXPECT_DOUBLE_EQ(Evaluate(TBaseExpression::ExplicitExpression(t.get(), false), {{"y", 3}}),
                       row.value)
          << row.text;
    }
  }
}

TEST_F(TIntegralTest, AReplacementThatRaisesLeavesTheOperandAndTheLimitsInPlace) {
  // NaN cannot be copied (its text reads back as a variable), whether it goes into the operand
  // or a limit: the node keeps every part, and a later replacement still reaches them.
  const TExpressionPtr nan = MakeNaN();
  const TExpressionPtr two = Lit("2");
  const std::pair<const char*, const char*> cases[] = {
      {"∫(t*x)∂t{0 1}", "∫(t*2)∂t{0 1}"}, {"∫(t)∂t{x 1}", "∫t∂t{2 1}"},
      {"∫(t)∂t{0 x}", "∫t∂t{0 2}"},       {"∑(i*x){i=1:x}", "∑(i*2){i=1:2}"},
      {"∂(x*y)/∂y", "∂(2*y)/∂y"},
  };
  for (const auto& [text, replaced] : cases) {
    TExpressionPtr tree = Tree(text);
    const std::string before = Text(tree);
    auto& node = dynamic_cast<TStructuredExpression&>(*tree);
    ExpectRaises<EZuvevoru>([&] { node.Replace(u"x", *nan); },
                            "Expression cannot be rebuilt from its text: NaN");
    EXPECT_EQ(Text(tree), before) << text;
    EXPECT_GT(node.Replace(u"x", *two), 0) << text;
    EXPECT_EQ(Text(tree), replaced) << text;
  }
}

TEST_F(TIntegralTest, PrintShowsOperandVariableLimitsAndTheCachedExplicitForm) {
  EXPECT_EQ(Utf8(Tree("∫x∂x{0 1}")->Print(1)),
            "  Integral expression: \r  Operand:\r    Variable: x\r  Variable: x\r"
            "  Limit 1:    Literal: 0\r  Limit 2:    Literal: 1\r  Explicit: \r  NULL\r");
  EXPECT_EQ(Utf8(Tree("∫∂t")->Print(0)),
            "Integral expression: \rOperand:1\rVariable: t\rExplicit: \rNULL\r");
}

// --- sum and product -----------------------------------------------------------------------------

TEST_F(TSequenceTest, ReadsTheFormWithItsPartsAndPrintsItBack) {
  const struct {
    const char* text;
    const char* parts;  // sign | operand | index | limits
    const char* printed;
  } rows[] = {
      {"∑(i^2){i=1:3}", "∑|i^2|i|1 3", "∑(i^2){i=1:3}"},
      {"∑i!{i=1:3}", "∑|i!|i|1 3", "∑i!{i=1:3}"},
      {"∏k{k=a:n}", "∏|k|k|a n", "∏k{k=a:n}"},
      {"∑(i+1){i=-1:3}", "∑|i+1|i|-1 3", "∑(i+1){i=-1:3}"},
      {"∑(-2){i=1:3}", "∑|-2|i|1 3", "∑(-2){i=1:3}"},
      {"∑(3+2I){i=1:3}", "∑|3+2I|i|1 3", "∑(3+2I){i=1:3}"},
      {"∑(f{2}(i)){i=1:3}", "∑|f{2}(i)|i|1 3", "∑(f{2}(i)){i=1:3}"},
      {"∑|i-1|{i=1:3}", "∑||i-1||i|1 3", "∑|i-1|{i=1:3}"},
      {"∏(∑(i*j){j=1:i}){i=1:3}", "∏|∑(i*j){j=1:i}|i|1 3", "∏(∑(i*j){j=1:i}){i=1:3}"},
  };
  for (const auto& row : rows) {
    const std::unique_ptr<TImplicitSequenceExpression> node =
        Node<TImplicitSequenceExpression>(row.text);
    ASSERT_TRUE(node);
    EXPECT_EQ(Utf8(node->Name()) + "|" + Text(node->Operand()) + "|" + Utf8(node->Variable()) +
                  "|" + Text(node->Limit1()) + " " + Text(node->Limit2()),
              row.parts)
        << row.text;
    EXPECT_EQ(Text(node.get()), row.printed) << row.text;
    EXPECT_EQ(Text(node->Copy(false)), row.printed) << row.text;
  }
  EXPECT_EQ(Node<TImplicitSumExpression>("∑i{i=1:3}")->OperatorType(), TOperatorType::otAdd);
  EXPECT_EQ(Node<TImplicitProductExpression>("∏i{i=1:3}")->OperatorType(),
            TOperatorType::otMultiply);
  // A sum reads like a prefix operator: after a postfix sign it keeps its brackets.
  for (const char* text : {"(∑i{i=1:3})!", "-∑i{i=1:3}", "2^∑i{i=1:3}", "a+∏i{i=1:3}*b"}) {
    EXPECT_EQ(Text(Tree(text)), text);
    EXPECT_EQ(Text(Tree(text)->Copy(false)), text);
  }
  TStrings names;
  TBaseExpression::GetVariableNames(Tree("∑(a*i){i=b:n}").get(), names);
  EXPECT_EQ(ParserTest::L(names), "[a][i][b][n]");
}

TEST_F(TSequenceTest, NoLimitMayDependOnTheIndex) {
  ExpectRaises<EWrongArgument>(
      [&] { Tree("∑k{k=1:k}"); },
      "Sequence limit MUST NOT depend on the variable Expected const got k.");
  ExpectRaises<EWrongArgument>(
      [&] { Tree("∏k{k=k+1:3}"); },
      "Sequence limit MUST NOT depend on the variable Expected const got k+1.");
  for (const bool first : {true, false}) {
    TExpressionPtr operand = Var("i");
    TExpressionPtr l1 = first ? Var("i") : Lit("1");
    TExpressionPtr l2 = first ? Lit("3") : Var("i");
    ExpectRaises<EWrongArgument>(
        [&] {
          TImplicitSumExpression(&FContext, u"", std::move(operand), std::move(l1), std::move(l2),
                                 u"i");
        },
        first ? "Implicit Limit MUST NOT depend on the variable Expected const got i."
              : "Implicit limit MUST NOT depend on the variable Expected const got i.");
    EXPECT_TRUE(operand && l1 && l2);
  }
}

TEST_F(TSequenceTest, IntegralLimitsInOrderExpandIntoAChain) {
  EXPECT_EQ(ExplicitOf("∑(i^2){i=1:3}"), "1^2+2^2+3^2");
  EXPECT_EQ(ExplicitOf("∏(x+i){i=1:2}"), "(x+1)*(x+2)");
  EXPECT_EQ(ExplicitOf("∑i{i=2:2.000000001}"), "2");
  const TExpressionPtr one = Tree("∑i{i=1:1}");
  const auto* chain = dynamic_cast<const TSumExpression*>(
      dynamic_cast<const TImplicitSumExpression&>(*one).Explicit());
  ASSERT_TRUE(chain);
  EXPECT_EQ(chain->OperationCount(), 0);
  EXPECT_EQ(Text(chain), "1");
  for (const char* text : {"∑i{i=3:1}", "∑i{i=1.5:3}", "∑i{i=1:n}", "∑i{i=1:π}"}) {
    EXPECT_EQ(ExplicitOf(text), "nil") << text;
  }
}

TEST_F(TSequenceTest, ExpansionsAreBoundedByTermsAndByNodes) {
  const TExpressionPtr thousand = Tree("∑i{i=1:1000}");
  const auto* chain = dynamic_cast<const TBinaryOperationsExpression*>(
      dynamic_cast<const TImplicitSequenceExpression&>(*thousand).Explicit());
  ASSERT_TRUE(chain);
  EXPECT_EQ(chain->OperationCount(), 999);
  EXPECT_EQ(ExplicitOf("∑i{i=1:1001}"), "nil");
  EXPECT_EQ(ExplicitOf("∑i{i=-2147483648:2147483647}"), "nil");
  // An expansion may take half of what the budget has left, three nodes per term and operand
  // node: 1000 terms of 6 nodes fit, of 101 nodes not.
  EXPECT_NE(ExplicitOf("∑(i+i+i+i+i){i=1:1000}"), "nil");
  std::string hundred = "i";
  for (int k = 1; k < 100; ++k) hundred += "+i";
  EXPECT_EQ(ExplicitOf("∑(" + hundred + "){i=1:1000}"), "nil");
  // Nested sums share one budget: the inner sums spend the outer one's allowance, so the outer
  // one keeps no explicit form and the operation goes on with the rest; a smaller nest expands
  // whole.
  {
    const TExpansionScope budget(/*counting=*/false);
    TExpressionPtr nested = Tree("∑(∑(i*j){j=1:1000}){i=1:1000}");
    nested->Simplify();
    EXPECT_EQ(dynamic_cast<const TImplicitSequenceExpression&>(*nested).Explicit(), nullptr);
    EXPECT_GE(TExpansionScope::Left(), MaxExpansionNodes / 4);
  }
  TExpressionPtr small = Tree("∑(∑(i*j){j=1:10}){i=1:10}");
  small->Simplify();
  EXPECT_EQ(Text(dynamic_cast<const TImplicitSequenceExpression&>(*small).Explicit()), "3025");
  // A product's derivative by the product rule is refused above its bound.
  ExpectRaises<EDerivative>([&] { Tree("∏(x+i){i=1:1000}")->Derivative(u"x"); },
                            "Cannot evaluate derivative for ∏(x+i){i=1:1000}");
}

TEST_F(TSequenceTest, SimplifyReducesAConstantOperandToItsValue) {
  const struct {
    const char* text;
    const char* simplified;
  } rows[] = {
      {"∑5{i=1:4}", "20"},
      {"∏2{i=1:3}", "8"},
      {"∏1{i=1:9}", "1"},
      {"∏0{i=1:9}", "0"},
      {"∑0{i=1:9}", "0"},
      {"∑(-1.5){i=0:1}", "-3"},
      {"∑π{i=1:3}", "3*π"},
      {"∏e{i=1:2}", "e^2"},
      {"∑5{i=-2147483647:2147483647}", "21474836475"},
      // Fault: -2147483648 passed as a limit here while the calculation refuses it (the 32-bit
      // integer test bounds the magnitude by 2147483647): no integral limits, no value.
      {"∑5{i=-2147483648:2147483647}", "∑5{i=-2147483648:2147483647}"},
      {"∑(i^2){i=1:3}", "∑(i^2){i=1:3}"},  // the operand is no constant: the explicit form is 14
      {"∑5{i=1:n}", "∑5{i=1:n}"},
      {"∑5{i=3:1}", "∑5{i=3:1}"},
  };
  for (const auto& row : rows) EXPECT_EQ(Simplified(row.text), row.simplified) << row.text;
  TExpressionPtr pi = Tree("∑π{i=1:3}");
  pi->Simplify();
  const auto& node = dynamic_cast<const TImplicitSumExpression&>(*pi);
  EXPECT_TRUE(node.IsDegenerated());
  EXPECT_TRUE(dynamic_cast<const TProductExpression*>(node.Operand()));
  TExpressionPtr squares = Tree("∑(i^2){i=1:3}");
  squares->Simplify();
  EXPECT_EQ(Text(dynamic_cast<const TImplicitSumExpression&>(*squares).Explicit()), "14");
  ExpectRaises<Rtl::EOverflow>([&] { Simplified("∏10{i=1:400}"); }, "Floating point overflow");
}

TEST_F(TSequenceTest, ConstancyAndDependenceLeaveTheIndexOut) {
  EXPECT_FALSE(Tree("∑(i*x){i=1:3}")->DependsOn(u"i"));
  EXPECT_TRUE(Tree("∑(i*x){i=1:3}")->DependsOn(u"x"));
  EXPECT_TRUE(Tree("∑i{i=1:n}")->DependsOn(u"n"));
  EXPECT_TRUE(Tree("∑2{i=1:3}")->IsConstant());
  EXPECT_FALSE(Tree("∑2{i=1:n}")->IsConstant());
  EXPECT_FALSE(Tree("∑i{i=1:3}")->IsConstant());
}

TEST_F(TSequenceTest, DerivativesAndIntegralsGoThroughTheSumButNotThroughALimit) {
  const TExpressionPtr sum = Tree("∑(i*x){i=1:3}")->Derivative(u"x");
  const auto* node = dynamic_cast<const TImplicitSumExpression*>(sum.get());
  ASSERT_TRUE(node);
  EXPECT_EQ(Utf8(node->Variable()), "i");
  EXPECT_DOUBLE_EQ(Evaluate(node->Operand(), {{"i", 2}, {"x", 7}}), 2);
  EXPECT_EQ(Text(Tree("∑(i*x){i=1:3}")->Derivative(u"i")), "0");
  // A product is differentiated through its explicit form: 3·x² at x = 2.
  EXPECT_DOUBLE_EQ(Evaluate(Tree("∏x{i=1:3}")->Derivative(u"x"), {{"x", 2}}), 12);
  ExpectRaises<EDerivative>([&] { Tree("∑x{i=1:n}")->Derivative(u"n"); },
                            "Sequence limit must not depend on variabe: n");
  ExpectRaises<EDerivative>([&] { Tree("∏x{i=1:n}")->Derivative(u"x"); },
                            "Cannot evaluate derivative for ∏x{i=1:n}");
  const TExpressionPtr integral = Tree("∑(i*x){i=1:n}")->Integrate(u"x");
  const auto* sumOfIntegrals = dynamic_cast<const TImplicitSumExpression*>(integral.get());
  ASSERT_TRUE(sumOfIntegrals);
  EXPECT_DOUBLE_EQ(Evaluate(sumOfIntegrals->Operand(), {{"i", 3}, {"x", 2}}), 6);  // i·x²/2
  ExpectRaises<EDerivative>([&] { Tree("∑x{i=1:n}")->Integrate(u"n"); },
                            "Sequence limit must not depend on variabe: n");
  AlgebraTest::ExpectNear(
      9, AlgebraTest::Slope(Tree("∏(x^2){i=1:1}")->Integrate(u"x").get(), {{"x", 3}}, "x"),
      "∫∏(x^2){i=1:1}∂x at 3");
}

// Fault: replacing a name that a sum binds raised "Implicit Variable can be replaced by another
// variable only", so an outer sum over i could not expand an inner one over i. Only the free
// occurrences are replaced: the index of a sum is its own.
TEST_F(TSequenceTest, TheIndexIsTheSequencesOwn) {
  TExpressionPtr tree = Tree("∑(i*x){i=1:n}");
  auto& node = dynamic_cast<TImplicitSumExpression&>(*tree);
  EXPECT_EQ(node.ReplaceInChildren(u"i", *Var("k")), 0);
  EXPECT_EQ(node.ReplaceInChildren(u"i", *Lit("2")), 0);
  EXPECT_EQ(node.ReplaceInChildren(u"n", *Lit("3")), 1);
  EXPECT_EQ(Text(tree), "∑(i*x){i=1:3}");
  EXPECT_EQ(Text(node.Explicit()), "1*x+2*x+3*x");
  const struct {
    const char* text;
    const char* explicitForm;
  } rows[] = {
      {"∑(∑i{i=1:2}){i=1:2}", "(1+2)+(1+2)"},
      {"∑(i+∑i{i=1:2}){i=1:2}", "(1+(1+2))+(2+(1+2))"},
      {"∏(∑(i*j){i=1:2}){j=1:2}", "(1*1+2*1)*(1*2+2*2)"},
      {"∑(∫(i*t)∂i{0 1}){i=1:2}", "(t*((1/2)*1^2)-t*((1/2)*0^2))+(t*((1/2)*1^2)-t*((1/2)*0^2))"},
  };
  for (const auto& row : rows) EXPECT_EQ(ExplicitOf(row.text), row.explicitForm) << row.text;
}

// Fault: an expression put in for another name of a sum, a product or a definite integral went
// in as it was, so its own names that the node binds were taken for the bound variable: x put
// in as i made ∑(x*i){i=1:2} the sum ∑(i*i){i=1:2} (5 at i = 1, where i*1+i*2 is 3). The
// bound variable takes a name fresh against the node and the expression first; an indefinite
// integral, a function of its variable, takes the expression in its explicit form instead.
TEST_F(TSequenceTest, NoBoundVariableCapturesANameOfWhatIsPutIn) {
  const struct {
    const char* text;
    const char* name;
    const char* by;
    const char* replaced;  // the text afterwards; empty: an explicit form without a text to pin
    double value;          // the explicit form's value at i = 1, j = 2, t = 2, i_ = 5 (NaN: none)
  } rows[] = {
      {"∑(x*i){i=1:2}", "x", "i", "∑(i*i_){i_=1:2}", 3},
      {"∏(x+i){i=1:2}", "x", "2*i", "∏(2*i+i_){i_=1:2}", 12},
      {"∑(x*i*i_){i=1:2}", "x", "i", "∑(i*i__*i_){i__=1:2}", 15},
      {"∑(x*i){i=1:2}", "x", "i+i_", "∑((i+i_)*i__){i__=1:2}", 18},
      {"∑(∑(x*i*j){j=1:2}){i=1:2}", "x", "i*j", "∑(∑((i*j)*i_*j_){j_=1:2}){i_=1:2}", 18},
      {"∑(∑(x*i){i=1:2}){j=1:2}", "x", "i", "∑(∑(i*i_){i_=1:2}){j=1:2}", 6},
      {"∑(x*i){i=1:2}", "x", "∑i{i=1:3}", "∑(∑i{i=1:3}*i){i=1:2}", 18},  // a bound i of its own
      {"∑(y*i){i=1:2}", "x", "i", "∑(y*i){i=1:2}", std::nan("")},        // nothing put in
      {"∑(x*i){i=1:n}", "n", "2*i", "∑(x*i_){i_=1:2*i}", std::nan("")},  // a limit is outside
      {"∫(x*t)∂t{0 1}", "x", "t", "∫(t*t_)∂t_{0 1}", 1},
      {"∫(x*t)∂t", "x", "t", "", 4},  // x*t²/2 at x = t
      {"∫(x*t)∂t", "x", "∫t∂t", "", 4},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.text) + " with " + row.by + " for " + row.name);
    TExpressionPtr t = Tree(row.text);
    const TExpressionPtr by = Tree(row.by);
    auto& node = dynamic_cast<TImplicitLimitExpression&>(*t);
    EXPECT_EQ(node.ReplaceInChildren(U(row.name), *by) > 0, std::string(row.text) != row.replaced);
    if (*row.replaced) {
      EXPECT_EQ(Text(t), row.replaced);
    }
    if (std::isnan(row.value)) continue;
    const TExpressionPtr e = TBaseExpression::ExplicitExpression(t.get(), false);
    EXPECT_DOUBLE_EQ(Evaluate(e, {{"i", 1}, {"j", 2}, {"t", 2}, {"i_", 5}}), row.value);
  }
}

TEST_F(TSequenceTest, PrintShowsSignOperandIndexLimitsAndTheCachedExplicitForm) {
  const TExpressionPtr tree = Tree("∑i{i=1:2}");
  const std::string head =
      "  Sequence expression: ∑\r  Operand:\r    Variable: i\r  Variable: i\r"
      "  Limit 1:    Literal: 1\r  Limit 2:    Literal: 2\r  Explicit: \r";
  EXPECT_EQ(Utf8(tree->Print(1)), head + "  NULL\r");
  dynamic_cast<const TImplicitSumExpression&>(*tree).Explicit();
  EXPECT_EQ(Utf8(tree->Print(1)),
            head +
                "    Binary operations (botSum). Count: 1\r      Literal: 1\r    +\r"
                "      Literal: 2\r");
}

// --- the budget of expansions --------------------------------------------------------------------

using TExpansionBudgetTest = TImplicitTest;
using ExpressionDetail::TExpansionSubject;
using ExpressionDetail::WithinAllowance;

TEST_F(TExpansionBudgetTest, CountsTheNodesAndTheTextMadeWhileACountingScopeIsOpen) {
  const TExpansionScope budget(/*counting=*/false);
  EXPECT_EQ(TExpansionScope::Left(), MaxExpansionNodes);
  const TVariableExpression outside(u"x");
  TExpansionScope::CountText(1000);
  EXPECT_EQ(TExpansionScope::Left(), MaxExpansionNodes);
  {
    const TExpansionScope counting;
    const TVariableExpression inside(u"y");
    EXPECT_EQ(TExpansionScope::Left(), MaxExpansionNodes - 1);
    // Text counts a node per ExpansionTextPerNode characters, the rest carried on.
    TExpansionScope::CountText(2 * ExpansionTextPerNode + 1);
    EXPECT_EQ(TExpansionScope::Left(), MaxExpansionNodes - 3);
    TExpansionScope::CountText(ExpansionTextPerNode - 1);
    EXPECT_EQ(TExpansionScope::Left(), MaxExpansionNodes - 4);
    // Reading a text counts it at every level; its nodes count too.
    const std::int64_t before = TExpansionScope::Left();
    const TExpressionPtr tree = Tree("a+b");  // three nodes; "a+b", "a", "b" read
    EXPECT_EQ(before - TExpansionScope::Left(), 3);
  }
  // The budget stays with the scope that holds it; a new outermost scope starts a new one.
  EXPECT_EQ(TExpansionScope::Left(), MaxExpansionNodes - 4 - 3);
}

TEST_F(TExpansionBudgetTest, PastTheBudgetEveryNodeRaisesNamingTheOutermostSubject) {
  const TExpansionScope budget(/*counting=*/false);
  const TExpansionScope counting;
  TExpansionSubject outer(u"User function \"f\" expands into");
  const TExpansionSubject inner(u"Derivative of order 2 too large:");
  const std::string message = "User function \"f\" expands into more than 250000 nodes in all";
  ExpectRaises<EZuvevoru>(
      [&] { TExpansionScope::CountText(ExpansionTextPerNode * (MaxExpansionNodes + 1)); }, message);
  // Spent: every later node raises too, so the operation ends.
  ExpectRaises<EZuvevoru>([&] { Var("x"); }, message);
  outer.Rename(u"Derivative of order 3 too large:");
  ExpectRaises<EZuvevoru>([&] { Var("x"); },
                          "Derivative of order 3 too large: more than 250000 nodes in all");
}

TEST_F(TExpansionBudgetTest, AnAllowanceSpentGivesNilAndTheRestGoesOn) {
  const TExpansionScope budget(/*counting=*/false);
  const TExpansionScope counting;
  const auto x = [] { return Var("x"); };
  // Spends everything the budget holds, and would make x.
  const auto spend = [] {
    TExpansionScope::CountText(ExpansionTextPerNode * MaxExpansionNodes);
    return Var("x");
  };
  // More than half of what is left is refused before anything is made.
  EXPECT_EQ(WithinAllowance(MaxExpansionNodes / 2 + 1, spend), nullptr);
  EXPECT_EQ(TExpansionScope::Left(), MaxExpansionNodes);
  EXPECT_EQ(Text(WithinAllowance(1, x)), "x");
  EXPECT_EQ(TExpansionScope::Left(), MaxExpansionNodes - 1);
  // One that spends its half gives nil; the nodes it made count, the other half is left.
  const std::int64_t left = TExpansionScope::Left();
  EXPECT_EQ(WithinAllowance(1, spend), nullptr);
  EXPECT_EQ(TExpansionScope::Left(), left - left / 2);
  // Nested: the inner allowance (half of the outer one's) is spent first, and the outer one
  // goes on with what the inner one left it.
  const std::int64_t start = TExpansionScope::Left();
  std::int64_t afterInner = 0;
  const auto outer = [&] {
    EXPECT_EQ(WithinAllowance(1, spend), nullptr);
    afterInner = TExpansionScope::Left();
    return x();
  };
  EXPECT_EQ(Text(WithinAllowance(1, outer)), "x");
  EXPECT_EQ(afterInner, start - start / 2 / 2);
}

}  // namespace
