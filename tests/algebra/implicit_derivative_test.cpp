// The derivative node and the call of a user function: their forms read and printed back, the
// explicit forms, differentiation, integration, the merges of Simplify, renaming, the bounds of
// the explicit derivative and of the user-function bodies Build reads, and the report forms.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>

#include "implicit_fixture.hpp"

namespace {

using namespace ImplicitTest;
using AlgebraTest::Evaluate;
using TDerivativeTest = TImplicitTest;
using TUserFunctionTest = TImplicitTest;

// The variables of a derivative with their orders: x(2) y(1).
std::string Denominator(const TDerivativeExpression& d) {
  std::string out;
  for (std::size_t i = 0; i < d.Variables().size(); ++i) {
    if (i > 0) out += " ";
    out += Utf8(d.Variables()[i]) + "(" + std::to_string(d.Orders()[i]) + ")";
  }
  return out;
}

TExpressionPtr MadeDerivative(TExpressionContext* ctx, TExpressionPtr operand, TStrings vars,
                              std::vector<int> orders) {
  return std::make_unique<TDerivativeExpression>(ctx, String(SNotDefined), std::move(operand),
                                                 std::move(vars), std::move(orders));
}

// --- derivative: forms ---------------------------------------------------------------------------

TEST_F(TDerivativeTest, ReadsTheFormWithItsVariablesAndPrintsItBack) {
  const struct {
    const char* text;
    const char* variables;
    const char* printed;
  } rows[] = {
      {"∂f/∂x", "x(1)", "∂f/∂x"},
      {"∂²f/∂x∂y", "x(1) y(1)", "∂²f/∂x∂y"},
      {"∂³f/∂x∂y²", "x(1) y(2)", "∂³f/∂x∂y²"},
      {"∂²(x^3)/∂x²", "x(2)", "∂²x^3/∂x²"},  // a power binds tighter than the derivative
      {"∂(x+y)/∂x", "x(1)", "∂(x+y)/∂x"},
      {"∂(-x^3)/∂x", "x(1)", "∂(-x^3)/∂x"},
      {"∂((a*b))/∂x", "x(1)", "∂(a*b)/∂x"},
      {"∂(-2)/∂x", "x(1)", "∂(-2)/∂x"},
      {"∂(3+2I)/∂x", "x(1)", "∂(3+2I)/∂x"},
      {"∂π/∂x", "x(1)", "∂π/∂x"},
      {"∂f(x y)/∂x", "x(1)", "∂f(x y)/∂x"},
      {"∂(∂x/∂y)/∂x", "x(1)", "∂(∂x/∂y)/∂x"},
      {"∂(∫x∂x)/∂x", "x(1)", "∂(∫x∂x)/∂x"},
      {"∂∑(i*x){i=1:3}/∂x", "x(1)", "∂∑(i*x){i=1:3}/∂x"},
      {"∂(|x/2|)/∂x", "x(1)", "∂|(x/2)|/∂x"},  // no "/" stands outside brackets
      {"∂⁰x/∂x⁰", "x(0)", "∂⁰x/∂x⁰"},
      {"∂f/∂x²¹", "x²(1)", "∂f/∂x²¹"},  // the variable x², not x of order 2
  };
  for (const auto& row : rows) {
    const std::unique_ptr<TDerivativeExpression> d = Node<TDerivativeExpression>(row.text);
    ASSERT_TRUE(d);
    EXPECT_EQ(Denominator(*d), row.variables) << row.text;
    EXPECT_EQ(Text(d.get()), row.printed) << row.text;
    EXPECT_EQ(Text(d->Copy(false)), row.printed) << row.text;
    EXPECT_EQ(d->Context(), &FContext);
  }
}

// Fault: a derivative whose orders passed 9 could not be printed ("Derivative order Expected 9
// got 10."), so the tenth derivative of a ninth had no text. One superscript digit writes an
// order: beyond 9 steps the text nests derivatives of at most 9 steps, which reads back as the
// same derivative and merges into it again.
TEST_F(TDerivativeTest, OrdersAbove9PrintAsNestedDerivatives) {
  const struct {
    const char* text;
    const char* variables;  // after Simplify merged the nesting
    const char* printed;
  } rows[] = {
      {"∂(∂⁹(x^12)/∂x⁹)/∂x", "x(10)", "∂(∂⁹x^12/∂x⁹)/∂x"},
      {"∂⁵(∂⁹(x^20)/∂x⁹)/∂x⁵", "x(14)", "∂⁵(∂⁹x^20/∂x⁹)/∂x⁵"},
      {"∂⁹(∂⁷(x^20)/∂x⁷)/∂x⁹", "x(16)", "∂⁷(∂⁹x^20/∂x⁹)/∂x⁷"},
      {"∂⁵(∂⁸(x^9*y^5)/∂x⁸)/∂y⁵", "y(5) x(8)", "∂⁴(∂⁹(x^9*y^5)/∂y∂x⁸)/∂y⁴"},
      {"∂(∂⁹(x*y)/∂x⁹)/∂y", "y(1) x(9)", "∂(∂⁹(x*y)/∂x⁹)/∂y"},
  };
  for (const auto& row : rows) {
    TExpressionPtr tree = Tree(row.text);
    tree->Simplify();
    const auto* d = dynamic_cast<const TDerivativeExpression*>(tree.get());
    ASSERT_TRUE(d) << row.text;
    EXPECT_EQ(Denominator(*d), row.variables) << row.text;
    const std::string printed = Text(d);
    EXPECT_EQ(printed, row.printed) << row.text;
    TExpressionPtr back = Tree(printed);
    back->Simplify();
    EXPECT_EQ(Denominator(dynamic_cast<const TDerivativeExpression&>(*back)), row.variables)
        << printed;
    EXPECT_EQ(Text(back), printed) << printed;
    for (const double x : {0.5, 1.5}) {
      const auto value = [&](const TBaseExpression* t) {
        return Evaluate(TBaseExpression::ExplicitExpression(t, false), {{"x", x}, {"y", 2}});
      };
      EXPECT_DOUBLE_EQ(value(Tree(printed).get()), value(d)) << printed << " at " << x;
    }
  }
  // The derivative of a ninth derivative is the tenth.
  const TExpressionPtr tenth = Tree("∂⁹(x^12)/∂x⁹")->Derivative(u"x");
  EXPECT_EQ(Text(tenth), "∂(∂⁹x^12/∂x⁹)/∂x");
  EXPECT_DOUBLE_EQ(Evaluate(TBaseExpression::ExplicitExpression(tenth.get(), false), {{"x", 2}}),
                   479001600.0 / 2 * 4);  // 12!/2!·x²
}

TEST_F(TDerivativeTest, BuildRefusesAFormWithoutOperandOrContextOrWithOrdersThatDoNotAddUp) {
  ExpectRaises<ENULLArgument>(
      [&] { Tree("∂²/∂x²"); },
      "NULL argument not allowed. Method - Build derivative expression, argument - Operand.");
  ExpectRaises<ENULLArgument>(
      [] { TBaseExpression::Build(nullptr, u"∂f/∂x"); },
      "NULL argument not allowed. Method - Build derivative expression, argument - Context.");
  ExpectRaises<EWrongArgument>([&] { Tree("∂²f/∂x"); },
                               "Derivative expression order mismatch Expected 2 got 1.");
  ExpectRaises<EWrongArgument>([&] { Tree("1+∂f/∂x²∂y"); },
                               "Derivative expression order mismatch Expected 1 got 3.");
}

// Fault: an order of two digits was read as its first digit and the rest as part of the operand
// or the name, and answered "Derivative expression order mismatch Expected 1 got 0.". Orders
// are written with one digit; a name may still end with a superscript digit where the orders
// add up as written.
TEST_F(TDerivativeTest, AnOrderOfMoreThanOneDigitIsRefusedSayingHowAHigherOneIsWritten) {
  const std::string how =
      " has more than one digit: orders are written up to 9, a higher order as derivatives of "
      "derivatives, ∂(∂⁹f/∂x⁹)/∂x";
  const std::pair<const char*, const char*> refused[] = {
      {"∂¹⁰(x^12)/∂x¹⁰", "¹⁰"}, {"∂(x^12)/∂x¹⁰", "¹⁰"},    {"∂¹²f/∂x∂y¹¹", "¹²"},
      {"∂²f/∂x∂y¹²³", "¹²³"},   {"∂¹²³⁴x/∂x¹²³⁴", "¹²³⁴"}, {"∂³f/∂x∂y¹¹", "¹¹"},
  };
  for (const auto& [text, digits] : refused) {
    ExpectRaises<EDerivative>([&] { Tree(text); }, "Derivative order " + std::string(digits) + how);
  }
  EXPECT_EQ(Denominator(*Node<TDerivativeExpression>("∂²f/∂x¹²")), "x¹(2)");
  EXPECT_EQ(Denominator(*Node<TDerivativeExpression>("∂f/∂x²¹")), "x²(1)");
}

TEST_F(TDerivativeTest, ANodeMadeFromItsPartsPrintsFromThem) {
  EXPECT_EQ(Text(MadeDerivative(&FContext, Tree("x^3"), {u"x"}, {2})), "∂²x^3/∂x²");
  EXPECT_EQ(Text(MadeDerivative(&FContext, Tree("x+y"), {u"x"}, {1})), "∂(x+y)/∂x");
  EXPECT_EQ(Text(MadeDerivative(&FContext, Tree("-x^3"), {u"x"}, {1})), "∂(-x^3)/∂x");
  // An operand text with a "/" or a "∂" outside brackets would be cut.
  EXPECT_TRUE(TDerivativeExpression::MustEnclose(Var("a/b").get(), 16));
  EXPECT_TRUE(TIntegralExpression::MustEnclose(Var("∂b").get(), 16));
  EXPECT_FALSE(TDerivativeExpression::MustEnclose(Var("b").get(), 16));
  // Variables and orders run in step.
  TExpressionPtr operand = Var("x");
  ExpectRaises<Rtl::EArgumentException>(
      [&] {
        TDerivativeExpression(&FContext, u"", std::move(operand), {u"x", u"y"}, {1});
      },
      "Derivative variables and orders count");
  EXPECT_TRUE(operand);
}

TEST_F(TDerivativeTest, InChainsAndUnaryOperatorsTheDerivativeIsEnclosedByPrecedence) {
  for (const char* text : {"2*(∂x/∂y)", "a+∂x/∂y", "(∂x/∂y)^2", "-(∂x/∂y)", "(∂x/∂y)!", "|(∂x/∂y)|",
                           "(∫x∂x)*2", "a-∫x∂x{0 1}"}) {
    EXPECT_EQ(Text(Tree(text)), text);
    EXPECT_EQ(Text(Tree(text)->Copy(false)), text);
  }
}

TEST_F(TDerivativeTest, NamesTheOperandsNamesThenItsVariables) {
  TStrings names;
  TBaseExpression::GetVariableNames(Tree("∂²(a*b)/∂x∂c").get(), names);
  EXPECT_EQ(ParserTest::L(names), "[a][b][x][c]");
  std::vector<std::string> children;
  Tree("∂(a*b)/∂x")->ForEachChild([&](const TBaseExpression* child) {
    children.push_back(Text(child));
  });
  EXPECT_EQ(children, std::vector<std::string>{"a*b"});
}

// --- derivative: explicit form -------------------------------------------------------------------

TEST_F(TDerivativeTest, TheExplicitFormIsTheDerivativeTakenStepByStep) {
  EXPECT_EQ(ExplicitOf("∂²(x^3)/∂x²"), "6*x");
  const TExpressionPtr mixed = Tree("∂²(x^3*y^2)/∂x∂y");
  const TBaseExpression* e = dynamic_cast<const TDerivativeExpression&>(*mixed).Explicit();
  ASSERT_TRUE(e);
  EXPECT_DOUBLE_EQ(Evaluate(e, {{"x", 2}, {"y", 3}}), 6 * 4 * 3);  // 6·x²·y
  // The form is kept, and a copy of the node's explicit counterpart is a copy of it.
  EXPECT_EQ(dynamic_cast<const TDerivativeExpression&>(*mixed).Explicit(), e);
  EXPECT_EQ(Text(TBaseExpression::ExplicitExpression(mixed.get(), false)), Text(e));
}

TEST_F(TDerivativeTest, WithoutVariablesTheNodeStandsForItsOperand) {
  TExpressionPtr node = MadeDerivative(&FContext, Tree("x*y"), {}, {});
  const auto& d = dynamic_cast<const TDerivativeExpression&>(*node);
  EXPECT_TRUE(d.IsDegenerated());
  EXPECT_EQ(d.This(), d.Operand());
  EXPECT_EQ(Text(node), "x*y");
  EXPECT_EQ(Text(d.Explicit()), "x*y");
  EXPECT_NE(d.Explicit(), d.Operand());
}

// Fault: a derivative whose orders were all 0 had no explicit form ("NULL argument not allowed.
// Method - Build implicit operation formula, argument - Explict formula."). The derivative of
// order 0 is the operand itself; the node keeps its text.
TEST_F(TDerivativeTest, AnOrder0IsTheOperandItself) {
  const struct {
    const char* text;
    const char* explicitForm;
  } rows[] = {
      {"∂⁰x^2/∂x⁰", "x^2"},          {"∂⁰x/∂x⁰", "x"}, {"∂⁰(x*y)/∂x⁰∂y⁰", "x*y"},
      {"∂⁰(∂x^3/∂x)/∂y⁰", "3*x^2"},   // the operand's own explicit form
      {"∂²(x^3*y)/∂x²∂y⁰", "6*x*y"},  // an order 0 beside others takes no step
  };
  for (const auto& row : rows) {
    EXPECT_EQ(ExplicitOf(row.text), row.explicitForm) << row.text;
    EXPECT_EQ(Text(Tree(row.text)), row.text);
  }
  // Differentiated, the order 0 becomes 1.
  const TExpressionPtr first = Tree("∂⁰x^2/∂x⁰")->Derivative(u"x");
  EXPECT_EQ(Text(first), "∂x^2/∂x");
  EXPECT_EQ(Text(TBaseExpression::ExplicitExpression(first.get(), false)), "2*x");
}

TEST_F(TDerivativeTest, ExplicitFormFailures) {
  const TExpressionPtr orphan = MadeDerivative(nullptr, Var("x"), {u"x"}, {1});
  const auto& d = dynamic_cast<const TDerivativeExpression&>(*orphan);
  ExpectRaises<ENULLArgument>(
      [&] { d.Explicit(); },
      "NULL argument not allowed. Method - Derivative expression Update, argument - Context.");
  // A function without a derivative rule: the rule's failure passes on.
  ExpectRaises<EFunctionDerivative>(
      [&] { ExplicitOf("∂(delta(x))/∂x"); },
      "Derivative not defined for function delta(1).\rDerivative can be calculated for the "
      "argument(s) not depending on the variable.");
  // A tree that grows fourfold with every order spends the budget of nodes.
  ExpectRaises<EZuvevoru>([&] { ExplicitOf("∂⁹(x^x)/∂x⁹"); },
                          "Derivative of order 7 too large: more than 250000 nodes in all");
}

TEST_F(TDerivativeTest, TheStepsAreBoundedByTheirNodesNotByTheirCount) {
  // Fault: at most 16 steps of at most 4004 nodes each, so cheap results were refused. Orders
  // that merges pile up take as many steps as they ask; the steps stop once one gives 0.
  const TExpressionPtr merged = Tree("∂(∂⁹(∂⁹(x^30)/∂x⁹)/∂x⁹)/∂x");
  merged->Simplify();
  const auto& d = dynamic_cast<const TDerivativeExpression&>(*merged);
  EXPECT_EQ(Denominator(d), "x(19)");
  ASSERT_TRUE(d.Explicit());
  const double factor = 6.645143393563388e24;  // 30!/11!
  EXPECT_NEAR(Evaluate(d.Explicit(), {{"x", 1.5}}) / (factor * std::pow(1.5, 11)), 1, 1e-12);
  const TStrings x = {u"x"};
  const TExpressionPtr cube = Tree("x^3");
  for (const int order : {28, 2147483647}) {
    const std::vector<int> orders = {order};
    EXPECT_EQ(Text(ExpressionDetail::DerivativeSteps(cube.get(), x, orders)), "0");
  }
  // The fifth and sixth derivatives of x^x (about 5 000 and 20 000 nodes made) have values.
  const TExpressionPtr fifth = Tree("∂⁵(x^x)/∂x⁵");
  const TExpressionPtr sixth = Tree("∂⁶(x^x)/∂x⁶");
  const auto* e5 = dynamic_cast<const TDerivativeExpression&>(*fifth).Explicit();
  const auto* e6 = dynamic_cast<const TDerivativeExpression&>(*sixth).Explicit();
  ASSERT_TRUE(e5);
  ASSERT_TRUE(e6);
  EXPECT_NEAR(Evaluate(e5, {{"x", 1.5}}), 45.19151634432058, 1e-9);
  EXPECT_NEAR(Evaluate(e6, {{"x", 1.5}}), 109.56564455299965, 1e-9);
}

// --- derivative: operations ----------------------------------------------------------------------

TEST_F(TDerivativeTest, DerivativeRaisesTheOrderOrGoesInsideOrIsZero) {
  const TExpressionPtr d = Tree("∂(x*y)/∂x");
  const TExpressionPtr byX = d->Derivative(u"x");
  const auto* higher = dynamic_cast<const TDerivativeExpression*>(byX.get());
  ASSERT_TRUE(higher);
  EXPECT_EQ(Denominator(*higher), "x(2)");
  EXPECT_EQ(Text(higher->Operand()), "x*y");

  const TExpressionPtr byY = d->Derivative(u"y");
  const auto* outer = dynamic_cast<const TDerivativeExpression*>(byY.get());
  ASSERT_TRUE(outer);
  EXPECT_EQ(Denominator(*outer), "x(1)");
  EXPECT_DOUBLE_EQ(Evaluate(outer->Operand(), {{"x", 5}, {"y", 2}}), 5);  // ∂(x*y)/∂y = x

  EXPECT_EQ(Text(d->Derivative(u"z")), "0");
  // A degenerated node: the operand's derivative.
  TExpressionPtr wrapper = MadeDerivative(&FContext, Tree("x^2"), {}, {});
  EXPECT_DOUBLE_EQ(Evaluate(wrapper->Derivative(u"x"), {{"x", 3}}), 6);
}

TEST_F(TDerivativeTest, SimplifyMergesNestedDerivativesAndIntegralsAndConstants) {
  const struct {
    const char* text;
    const char* simplified;
  } rows[] = {
      {"∂(∂(x*y)/∂x)/∂y", "∂²(x*y)/∂y∂x"},
      {"∂(∂(∂(x*y)/∂x)/∂x)/∂y", "∂³(x*y)/∂y∂x²"},
      {"∂(∫(x*y)∂x)/∂x", "x*y"},
      {"∂²(∫(x^3)∂x)/∂x²", "∂x^3/∂x"},
      {"∂(∫(x*y)∂x{0 1})/∂x", "0"},  // a definite integral is free of x
      {"∂(c*y)/∂x", "0"},
      {"∂⁰(∫(x*y)∂x)/∂x⁰", "∂⁰(∫(x*y)∂x)/∂x⁰"},  // an order 0 undoes no integral
  };
  for (const auto& row : rows) EXPECT_EQ(Simplified(row.text), row.simplified) << row.text;

  TExpressionPtr merged = Tree("∂(∫(x*y)∂x)/∂x");
  merged->Simplify();
  const auto& d = dynamic_cast<const TDerivativeExpression&>(*merged);
  EXPECT_TRUE(d.IsDegenerated());
  EXPECT_EQ(Text(d.Operand()), "x*y");
  TExpressionPtr constant = Tree("∂(c*y)/∂x");
  constant->Simplify();
  EXPECT_TRUE(dynamic_cast<const TDerivativeExpression&>(*constant).IsDegenerated());
}

TEST_F(TDerivativeTest, IntegralLowersTheOrderOrGoesInside) {
  EXPECT_EQ(Text(Tree("∂(x*y)/∂x")->Integrate(u"x")), "x*y");
  EXPECT_EQ(Text(Tree("∂²(x*y)/∂x²")->Integrate(u"x")), "∂(x*y)/∂x");
  const TExpressionPtr byY = Tree("∂(x*y)/∂x")->Integrate(u"y");
  const auto* d = dynamic_cast<const TDerivativeExpression*>(byY.get());
  ASSERT_TRUE(d);
  EXPECT_EQ(Denominator(*d), "x(1)");
  EXPECT_DOUBLE_EQ(Evaluate(d->Operand(), {{"x", 3}, {"y", 2}}), 6);  // x·y²/2
  // An order 0 is no derivative to undo: the integral goes inside.
  const TExpressionPtr zero = Tree("∂⁰(x*y)/∂x⁰")->Integrate(u"x");
  const auto* kept = dynamic_cast<const TDerivativeExpression*>(zero.get());
  ASSERT_TRUE(kept);
  EXPECT_DOUBLE_EQ(Evaluate(kept->Operand(), {{"x", 2}, {"y", 3}}), 6);  // y·x²/2
}

// Fault: a value put in for a derivative variable raised "Derivative Variable can be replaced by
// another variable only" (EVALUATE{x}(∂(x^2)/∂x) with x defined). The derivative is a function
// of its variable: it takes the value in its explicit form, as the calculation does.
TEST_F(TDerivativeTest, ReplacingRenamesAVariableOrPutsAValueIntoTheExplicitForm) {
  TExpressionPtr tree = Tree("∂(x*y)/∂x");
  auto& d = dynamic_cast<TDerivativeExpression&>(*tree);
  EXPECT_EQ(Text(d.Explicit()), "y");
  EXPECT_EQ(d.ReplaceInChildren(u"y", *Lit("3")), 1);
  EXPECT_EQ(Text(tree), "∂(x*3)/∂x");
  EXPECT_EQ(Text(d.Explicit()), "3");  // the former form was dropped
  EXPECT_EQ(d.ReplaceInChildren(u"x", *Var("u")), 2);
  EXPECT_EQ(Text(tree), "∂(u*3)/∂u");
  EXPECT_EQ(d.ReplaceInChildren(u"u", *Lit("2")), 1);
  EXPECT_TRUE(d.IsDegenerated());
  EXPECT_EQ(Text(tree), "3");
  const struct {
    const char* text;
    const char* by;
    const char* replaced;
  } rows[] = {
      {"∂(x^2)/∂x", "2", "2*2"},
      {"∂(x^2*y)/∂x", "y", "2*y*y"},  // a name the node has would merge two variables: put in
      {"∂(x^2*y)/∂x", "u", "∂(u^2*y)/∂u"},
      {"∂²(x^2*y)/∂x∂y", "3", "2*3"},
  };
  for (const auto& row : rows) {
    TExpressionList t;
    t.push_back(Tree(row.text));
    const TExpressionPtr by = std::isdigit(row.by[0]) ? Lit(row.by) : Var(row.by);
    EXPECT_GT(TStructuredExpression::ReplaceInList(t, u"x", *by), 0) << row.text;
    EXPECT_EQ(Text(t.front()), row.replaced) << row.text;
  }
  // An order 0 is the operand itself, which takes the value.
  TExpressionList zero;
  zero.push_back(Tree("∂⁰(x*y)/∂x⁰"));
  EXPECT_GT(TStructuredExpression::ReplaceInList(zero, u"x", *Lit("2")), 0);
  EXPECT_EQ(Text(zero.front()), "2*y");
}

TEST_F(TDerivativeTest, PrintShowsTheCachedExplicitFormOnly) {
  const TExpressionPtr tree = Tree("∂(x*y)/∂x");
  const std::string head =
      "  Derivative expression: Order=1\r  Operand:\r"
      "    Binary operations (botProduct). Count: 1\r      Variable: x\r    *\r"
      "      Variable: y\r  Derivatives: x(1) \r  Explicit: \r";
  EXPECT_EQ(Utf8(tree->Print(1)), head + "  NULL\r");
  dynamic_cast<const TDerivativeExpression&>(*tree).Explicit();
  EXPECT_EQ(Utf8(tree->Print(1)), head + "    Variable: y\r");
}

// --- user functions ------------------------------------------------------------------------------

TEST_F(TUserFunctionTest, ACallOfAUserFunctionIsANodeOverItsFormula) {
  Define("f", {"x", "y"}, "x+2*y");
  Define("g", {"t"}, "t^2");
  const std::unique_ptr<TImplicitFunctionExpression> call =
      Node<TImplicitFunctionExpression>("f(2 y)");
  ASSERT_TRUE(call);
  EXPECT_EQ(Utf8(call->Name()), "f");
  EXPECT_EQ(ParserTest::L(call->Variables()), "[x][y]");
  EXPECT_EQ(Text(call->Operand()), "x+2*y");
  EXPECT_EQ(call->Arguments().size(), 2u);
  EXPECT_EQ(Text(call.get()), "f(2 y)");
  EXPECT_EQ(Text(call->Copy(false)), "f(2 y)");
  EXPECT_FALSE(call->IsDegenerated());
  // The call names its arguments' variables, not the formula's.
  TStrings names;
  TBaseExpression::GetVariableNames(call.get(), names);
  EXPECT_EQ(ParserTest::L(names), "[y]");
  // As an operand it is never enclosed, like a call; its negation is absorbed like a call's.
  EXPECT_EQ(Text(Tree("-g(a)*2^g(b)")), "-g(a)*2^g(b)");
  EXPECT_EQ(Simplified("-1*g(a)"), "-g(a)");
}

TEST_F(TUserFunctionTest, TheExplicitFormPutsTheArgumentsInAllAtOnce) {
  Define("f", {"x", "y"}, "x+y");
  Define("p", {"x", "y"}, "x+2*y");
  Define("c", {"x"}, "2*z");
  EXPECT_EQ(ExplicitOf("f(y x)"), "y+x");
  EXPECT_EQ(ExplicitOf("p(y 3)"), "y+2*3");
  EXPECT_EQ(ExplicitOf("c(y)"), "2*z");  // a formula without its variable is copied
  EXPECT_EQ(ExplicitOf("p(f(a b) 1)"), "(a+b)+2*1");
}

// Calls alike share one explicit form while the form around them is made (f9(0) in f10(0) is
// expanded once, not once per use); a call whose formula a name was put into is another
// function, and one read before, perhaps under another definition, keeps its own form.
TEST_F(TUserFunctionTest, OnlyCallsAlikeShareAnExplicitForm) {
  Define("s", {"x"}, "x+a");
  Define("t", {"a"}, "s(1)+s(1)");
  Define("u", {"y"}, "t(2)+s(1)");
  Define("v", {"y"}, "s(1)+t(2)");
  EXPECT_EQ(ExplicitOf("u(0)"), "((1+2)+(1+2))+(1+a)");
  EXPECT_EQ(ExplicitOf("v(0)"), "(1+a)+((1+2)+(1+2))");
  Define("f", {"x"}, "x+1");
  Define("h", {"x"}, "x*f(1)");
  const TExpressionPtr tree = Tree("h(f(1))");
  ASSERT_TRUE(FFunctions.Remove(u"f"));
  Define("f", {"x"}, "x-1");
  // The argument was read under the former definition; the formula is read anew.
  const auto& call = dynamic_cast<const TImplicitFunctionExpression&>(*tree);
  EXPECT_EQ(Text(call.Explicit()), "(1+1)*(1-1)");
}

// Fault: the temporary names of the substitution (sub_x_0_, ...) are valid names, so a formula
// or an argument that named one was replaced with the formal variable: f(x)=x+sub_x_0_ gave
// f(2) = 2+2. A temporary name now takes none of the names of the formula, the arguments, the
// formulas of the calls in them and the formal variables.
TEST_F(TUserFunctionTest, TemporaryNamesMeetNoNameOfTheCall) {
  Define("f", {"x"}, "x+sub_x_0_");
  Define("g", {"x", "y"}, "x+2*y");
  Define("h", {"t"}, "t*sub_x_0__");
  Define("k", {"x"}, "h(x)+sub_x_0_");
  Define("m", {"sub_y_1_", "y"}, "sub_y_1_-y");
  const struct {
    const char* text;
    const char* explicitForm;
  } rows[] = {
      {"f(2)", "2+sub_x_0_"},
      {"g(sub_y_1_ 1)", "sub_y_1_+2*1"},
      {"g(1 sub_x_0_)", "1+2*sub_x_0_"},
      {"g(sub_y_1_ sub_x_0_)", "sub_y_1_+2*sub_x_0_"},
      {"k(3)", "3*sub_x_0__+sub_x_0_"},  // the formula of a call in the formula counts too
      {"m(a b)", "a-b"},
  };
  for (const auto& row : rows) EXPECT_EQ(ExplicitOf(row.text), row.explicitForm) << row.text;
}

// Fault: a name of an argument that the formula binds was taken for the formula's own
// variable: with q(x)=∑(x*i){i=1:2}, q(i) became ∑(i*i){i=1:2}, 5 at i = 1 where q(1) is 3;
// likewise an integral's variable, a derivative's (d(y) for d(x)=∂(x*y^2)/∂y became
// ∂(y*y^2)/∂y, 27 at y = 3 where d(3) is 18), and the formal variable of a call in the formula
// (with f(y)=y+c and g(c)=f(2), g(y) became 2+2). Every call now has the formula's value with
// the argument's value put in.
TEST_F(TUserFunctionTest, NoBoundNameOfTheFormulaCapturesANameOfAnArgument) {
  Define("q", {"x"}, "∑(x*i){i=1:2}");
  Define("p", {"x"}, "∑(∑(x*i*j){j=1:2}){i=1:2}");
  Define("r", {"x"}, "∫(x*t)∂t{0 1}");
  Define("s", {"x"}, "∫(x*t)∂t");
  Define("d", {"x"}, "∂(x*y^2)/∂y");
  Define("d2", {"x"}, "∂²(x*y*t)/∂y∂t");
  Define("f", {"y"}, "y+c");
  Define("g", {"c"}, "f(2)");
  Define("m", {"x", "i"}, "x*∑(x*i){i=1:2}+i");
  const AlgebraTest::TPoint at = {{"i", 1}, {"j", 2}, {"t", 2}, {"y", 3}};
  const struct {
    const char* call;
    double value;  // at the point above
  } rows[] = {
      {"q(i)", 3},    {"q(i+j)", 9}, {"q(1)", 3},       {"p(i*j)", 18},
      {"p(j)", 18},   {"r(t)", 1},   {"r(2*t)", 2},     {"s(t)", 4},
      {"s(t*y)", 12}, {"d(y)", 18},  {"d(y*t)", 36},    {"d(∂(y^2)/∂y)", 36},
      {"d2(y*t)", 6}, {"g(y)", 5},   {"g(c)", 2 + 0.5}, {"m(i j)", 5},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.call);
    const TExpressionPtr e = TBaseExpression::ExplicitExpression(Tree(row.call).get(), false);
    AlgebraTest::TPoint point = at;
    point["c"] = 0.5;
    EXPECT_DOUBLE_EQ(Evaluate(e, point), row.value) << Text(e);
  }
}

TEST_F(TUserFunctionTest, ArgumentsMustMatchTheVariables) {
  TExpressionPtr body = Var("x");
  TExpressionList arguments;
  arguments.push_back(Var("a"));
  ExpectRaises<Rtl::EArgumentException>(
      [&] {
        TImplicitFunctionExpression(&FContext, u"", u"f", {u"x", u"y"}, std::move(body),
                                    std::move(arguments));
      },
      "Variable-Argument count");
  EXPECT_TRUE(body);
  EXPECT_EQ(arguments.size(), 1u);
}

TEST_F(TUserFunctionTest, ConstancyDependenceDerivativeAndIntegralFollowTheFormula) {
  Define("sq", {"t"}, "t^2");
  Define("k", {"t"}, "t+z");
  EXPECT_TRUE(Tree("sq(2)")->IsConstant());
  EXPECT_FALSE(Tree("sq(y)")->IsConstant());
  EXPECT_TRUE(Tree("sq(y)")->DependsOn(u"y"));
  EXPECT_FALSE(Tree("sq(y)")->DependsOn(u"t"));  // the formal variable is the function's own
  EXPECT_FALSE(Tree("k(2)")->IsConstant());
  EXPECT_TRUE(Tree("k(2)")->DependsOn(u"z"));
  EXPECT_FALSE(Tree("k(2)")->DependsOn(u"t"));
  EXPECT_DOUBLE_EQ(Evaluate(Tree("sq(y)")->Derivative(u"y"), {{"y", 3}}), 6);
  EXPECT_EQ(Text(Tree("sq(2)")->Derivative(u"y")), "0");
  const TExpressionPtr integral = Tree("sq(x)")->Integrate(u"x");
  ASSERT_TRUE(integral);
  for (const double x : {-1.5, 0.5, 2.0}) {
    AlgebraTest::ExpectNear(x * x, AlgebraTest::Slope(integral.get(), {{"x", x}}, "x"),
                            Text(integral));
  }
}

TEST_F(TUserFunctionTest, ReplacingReachesTheFormulaOnlyForNamesThatAreNoVariables) {
  Define("k", {"t"}, "t+z");
  TExpressionPtr tree = Tree("k(y)");
  auto& call = dynamic_cast<TImplicitFunctionExpression&>(*tree);
  EXPECT_EQ(Text(call.Explicit()), "y+z");
  EXPECT_EQ(call.ReplaceInChildren(u"t", *Lit("1")), 0);
  EXPECT_EQ(call.ReplaceInChildren(u"z", *Lit("5")), 1);
  EXPECT_EQ(Text(call.Explicit()), "y+5");
  EXPECT_EQ(call.ReplaceInChildren(u"y", *Lit("2")), 1);
  EXPECT_EQ(Text(tree), "k(2)");
  EXPECT_EQ(Text(call.Explicit()), "2+5");
}

TEST_F(TUserFunctionTest, PrintShowsTheFunctionItsFormulaAndArguments) {
  Define("p", {"x", "y"}, "x+2*y");
  const TExpressionPtr tree = Tree("p(y 3)");
  const std::string head =
      "  Implicit function expression: p\r  Variables: x, y\r  Operand:\r"
      "    Binary operations (botSum). Count: 1\r      Variable: x\r    +\r"
      "      Binary operations (botProduct). Count: 1\r        Literal: 2\r      *\r"
      "        Variable: y\r  Arguments:\r  A#0\r    Variable: y\r  A#1\r    Literal: 3\r"
      "\r  Explicit: \r";
  EXPECT_EQ(Utf8(tree->Print(1)), head + "NULL\r");
}

TEST_F(TUserFunctionTest, BuildBoundsTheBodiesItReads) {
  Define("r", {"x"}, "r(x)+1");
  Define("p", {"x"}, "q(x)*2");
  Define("q", {"x"}, "p(x)-1");
  Define("s", {"x"}, "x");
  std::string hundred = "s(x)";
  for (int i = 1; i < 100; ++i) hundred += "+s(x)";
  Define("big", {"x"}, hundred);
  ExpectRaises<EZuvevoru>([&] { Tree("r(1)"); },
                          "User function \"r\" calls nested more than 64 deep");
  ExpectRaises<EZuvevoru>([&] { Tree("2+p(y)"); },
                          "User function \"p\" calls nested more than 64 deep");
  // The count is of one Build: 100 001 calls of s read as many bodies.
  std::string many = "s(1)";
  for (int i = 1; i <= 100000; ++i) many += "+s(1)";
  ExpectRaises<EZuvevoru>([&] { Tree(many); },
                          "User function \"s\" called more than 100000 times in one expression");
  // The nodes of the bodies count too: 1000 calls of big read some 400 nodes each.
  std::string large = "big(1)";
  for (int i = 1; i < 1000; ++i) large += "+big(1)";
  ExpectRaises<EZuvevoru>([&] { Tree(large); },
                          "User function \"big\" expands into more than 250000 nodes in all");
  // Ten thousand calls in a flat sum are fine, and so is a new Build after a refusal.
  std::string flat = "s(1)";
  for (int i = 1; i < 10000; ++i) flat += "+s(1)";
  const TExpressionPtr sum = Tree(flat);
  EXPECT_EQ(dynamic_cast<const TBinaryOperationsExpression&>(*sum).OperationCount(), 9999);
  EXPECT_TRUE(Tree("big(2)"));
}

}  // namespace
