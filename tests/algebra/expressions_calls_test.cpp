// Indexed items and function calls: printing, dependence, derivatives and integrals through the
// context's rules, the call factories, the chain rule, the recognisers and the reports.
#include <gtest/gtest.h>

#include <functional>

#include "expressions_nodes_util.hpp"

using namespace NodeTest;
using ExpressionTest::ExpectRaises;
using ExpressionTest::Text;
using ExpressionTest::Utf8;

namespace {

using TCallTest = ExpressionTest::TPointSettings;

TExpressionPtr X() { return Var("x"); }

// a[i+1][2], as Build makes it.
TExpressionPtr Item() {
  return std::make_unique<TIndexingExpression>(
      u"a[i+1][2]", u"a", List(Chain<TSumExpression>({"+"}, Var("i"), Lit("1")), Lit("2")));
}

template <class... T>
TExpressionPtr ParametricCall(const char* name, TExpressionList parameters, T&&... arguments) {
  return std::make_unique<TFunctionExpression>(String(SNotDefined), U(name), std::move(parameters),
                                               List(std::forward<T>(arguments)...));
}

// An indexing node depends on its array name, on each variable used in its indexes, and on its own
// full printed text. That last rule lets a whole item be treated as one variable. It takes the
// array precedence, so a chain never brackets it.
TEST_F(TCallTest, AnItemPrintsAndDependsOnItsArrayItsIndexesAndItself) {
  const TExpressionPtr item = Item();
  EXPECT_EQ(Text(item), "a[i+1][2]");
  EXPECT_EQ(As<TIndexingExpression>(item).IndexCount(), 2);
  // "a[i+1][2]" passes as a name, just like "a" and "i".
  for (const char* name : {"a", "i", "a[i+1][2]"}) EXPECT_TRUE(item->DependsOn(U(name))) << name;
  EXPECT_FALSE(item->DependsOn(u"j"));
  EXPECT_FALSE(item->IsConstant());
  EXPECT_EQ(item->Precedence(), TUtilities::GetArrayPrecedence());
}

// Differentiating by the item's own text gives 1, and by a name it does not depend on gives 0.
// Differentiating by an index variable raises, because the item depends on "i" but has no rule for
// it. Integration raises for every variable.
TEST_F(TCallTest, AnItemIsDifferentiatedByItselfOnly) {
  const TExpressionPtr item = Item();
  EXPECT_EQ(Text(item->Derivative(u"a[i+1][2]")), "1");
  EXPECT_EQ(Text(item->Derivative(u"j")), "0");
  ExpectRaises<EDerivative>([&] { item->Derivative(u"i"); },
                            "Indexing expression Derivative is defined by indexed variable only.");
  ExpectRaises<EExpressionTypeIntegral>([&] { item->Integrate(u"i"); },
                                        "Integral not defined for Indexing expression type "
                                        "(a[i+1][2]).");
}

// The stored primary value differs from "b[k]" in both cases, yet the item still matches that
// name. So the match is made against the rebuilt text, not the primary value.
TEST_F(TCallTest, AMadeItemIsTheItemOfItsPrintedText) {
  // An item that an operation made holds "NOT_DEFINED"; a built one may keep its brackets.
  for (const char16_t* primary : {u"NOT_DEFINED", u"(b[k])"}) {
    const TExpressionPtr item =
        std::make_unique<TIndexingExpression>(primary, u"b", List(Var("k")));
    EXPECT_TRUE(item->DependsOn(u"b[k]"));
    EXPECT_EQ(Text(item->Derivative(u"b[k]")), "1");
  }
}

// Braces appear only when the call has parameters, and a call without arguments still prints empty
// parentheses.
TEST_F(TCallTest, CallsPrintTheirBracesOnlyWithParameters) {
  EXPECT_EQ(Text(Call("f", X())), "f(x)");
  EXPECT_EQ(Text(ParametricCall("f", List(Lit("2")), X())), "f{2}(x)");
  const TExpressionPtr none = Call("f");
  EXPECT_EQ(Text(none), "f()");
  EXPECT_EQ(As<TFunctionExpression>(none).ArgumentCount(), 0);
  // Arguments are separated by a single space, and a sum used as an argument is printed without
  // brackets.
  EXPECT_EQ(Text(Call("g", X(), Chain<TSumExpression>({"-"}, Var("y"), Lit("1")))), "g(x y-1)");
}

// Each factory fixes how many parameters and arguments the call gets. CreateSimple takes one
// argument and CreateBinary two. CreateParametric takes one parameter and one argument,
// CreateBiparametric two parameters and one argument, and CreateBinaryparametric one parameter and
// two arguments. Every factory leaves "NOT_DEFINED" as the primary value.
TEST_F(TCallTest, FactoriesMakeCallsOfTheirParts) {
  using F = TFunctionExpression;
  const std::pair<TExpressionPtr, const char*> cases[] = {
      {F::CreateSimple(u"sin", X()), "sin(x)"},
      {F::CreateBinary(u"pow", X(), Lit("2")), "pow(x 2)"},
      {F::CreateParametric(u"log", Lit("2"), X()), "log{2}(x)"},
      {F::CreateBiparametric(u"g", Lit("1"), Lit("2"), X()), "g{1 2}(x)"},
      {F::CreateBinaryparametric(u"h", Lit("3"), X(), Var("y")), "h{3}(x y)"},
  };
  for (const auto& [call, text] : cases) {
    EXPECT_EQ(Text(call), text);
    EXPECT_EQ(Utf8(call->PrimaryValue()), "NOT_DEFINED");
  }
}

// A call is constant when every parameter and argument is constant, so a call with no parts is
// constant too. A parameter that uses x makes the call depend on x even if its arguments do not.
TEST_F(TCallTest, ACallIsConstantWhenAllItsPartsAre) {
  EXPECT_TRUE(Call("sin", Lit("2"))->IsConstant());
  EXPECT_TRUE(Call("f")->IsConstant());
  EXPECT_FALSE(Call("sin", X())->IsConstant());
  EXPECT_FALSE(ParametricCall("f", List(X()), Lit("2"))->IsConstant());
  EXPECT_TRUE(ParametricCall("f", List(X()), Lit("2"))->DependsOn(u"x"));
}

/// sin' = cos through the chain rule.
class TSineDerivative : public TFunctionalDerivative {
 public:
  // A rule is keyed by three things: the function name, zero parameters and one argument. A call
  // that differs in any of the three finds no rule, as the two-argument sin in the test below
  // shows.
  String FunctionName() const override { return u"sin"; }
  int ParameterCount() const override { return 0; }
  int ArgumentCount() const override { return 1; }
  // The rule only supplies the outer derivative, cos of the argument. ChainRule multiplies it by
  // the argument's own derivative, which is 1 for sin(x), so the result prints as plain cos(x).
  TExpressionPtr Derivative(const TFunctionExpression& f, const String& vName) const override {
    const TFuncDiff cosine = [](const TFunctionExpression& call) {
      // The argument is copied because the new cos call takes ownership of its argument, and the
      // original call must keep its own.
      return TFunctionExpression::CreateSimple(u"cos", call.Arguments()[0]->Copy(false));
    };
    return TFunctionExpression::ChainRule(&f, 0, cosine, vName);
  }
};

/// ∫sin = -cos, with Overrides as given.
class TSineIntegral : public TFunctionalIntegral {
 public:
  // The flag is fixed at construction and is returned by Overrides.
  explicit TSineIntegral(bool overrides) : FOverrides(overrides) {}
  String FunctionName() const override { return u"sin"; }
  int ParameterCount() const override { return 0; }
  int ArgumentCount() const override { return 1; }
  // The tests below show the effect of this flag. With false, the rule does not apply to sin(x^2);
  // with true, the same call is integrated.
  bool Overrides() const override { return FOverrides; }
  // The variable name is ignored here. The result is the negation of cos over a copy of the
  // argument, and it prints as "-cos(x)".
  TExpressionPtr Integral(const TFunctionExpression& f, const String&) const override {
    return TUnaryOperatorExpression::Negate(
        TFunctionExpression::CreateSimple(u"cos", f.Arguments()[0]->Copy(false)));
  }

 private:
  bool FOverrides;
};

// A call that does not depend on the variable gets 0 without any rule. A dependent call raises
// both with no context and with a context whose table lacks a matching rule. The number in
// brackets in the message is the argument count, as the "(2)" case shows.
TEST_F(TCallTest, ADerivativeNeedsARuleOnlyForADependentCall) {
  EXPECT_EQ(Text(Call("sin", X())->Derivative(u"y")), "0");
  const std::string noRule =
      "Derivative not defined for function sin(1).\rDerivative can be calculated for the "
      "argument(s) not depending on the variable.";
  ExpectRaises<EFunctionDerivative>([] { Call("sin", X())->Derivative(u"x"); }, noRule);

  // The context gets a derivative table and nothing else. The call reads the table when it
  // differentiates, so a rule added after WriteContext is still found.
  TDerivativeContext derivatives;
  TExpressionContext context(&derivatives, nullptr, nullptr);
  TExpressionPtr call = Call("sin", X());
  call->WriteContext(&context);
  ExpectRaises<EFunctionDerivative>([&] { call->Derivative(u"x"); }, noRule);
  derivatives.Add(std::make_unique<TSineDerivative>());
  EXPECT_EQ(Text(call->Derivative(u"x")), "cos(x)");
  // The sin rule is keyed to one argument, so this two-argument call finds no rule and raises.
  TExpressionPtr twoArguments = Call("sin", X(), X());
  twoArguments->WriteContext(&context);
  ExpectRaises<EFunctionDerivative>(
      [&] { twoArguments->Derivative(u"x"); },
      "Derivative not defined for function sin(2).\rDerivative can be calculated for the "
      "argument(s) not depending on the variable.");
}

// When the chosen argument does not depend on the variable, ChainRule returns 0 without invoking
// the outer derivative.
TEST_F(TCallTest, ChainRuleSkipsTheOuterDerivativeOfAConstantArgument) {
  bool called = false;
  // This outer derivative always returns 1 and records that it ran.
  const TFuncDiff outer = [&](const TFunctionExpression&) {
    called = true;
    return MakeUnit();
  };
  const TExpressionPtr constant = Call("f", Lit("5"));
  EXPECT_EQ(
      Text(TFunctionExpression::ChainRule(&As<TFunctionExpression>(constant), 0, outer, u"x")),
      "0");
  EXPECT_FALSE(called);
  // A null call gives a null result rather than an exception.
  EXPECT_EQ(TFunctionExpression::ChainRule(nullptr, 0, outer, u"x"), nullptr);

  const TExpressionPtr call = Call("f", Var("y"), Pre("-", X()));
  const auto& f = As<TFunctionExpression>(call);
  // Argument 1 is -x, whose derivative is -1. Multiplied by the outer 1, the result prints as
  // "-1".
  EXPECT_EQ(Text(TFunctionExpression::ChainRule(&f, 1, outer, u"x")), "-1");
  EXPECT_TRUE(called);
  // Index 2 lies past the two arguments, and the message names both the index and the call.
  ExpectRaises<Rtl::EArgumentOutOfRangeException>(
      [&] { TFunctionExpression::ChainRule(&f, 2, outer, u"x"); },
      "Chain rule argument 2 of f(y -x)");
}

// Integration looks up a rule keyed like the derivative rules, in the context's integral table.
TEST_F(TCallTest, AnIntegralComesFromTheRuleOfTheCallsKey) {
  TIntegralContext integrals;
  TExpressionContext context(nullptr, &integrals, nullptr);
  // The helper writes the context into the node and then hands the node back to the caller.
  const auto inContext = [&](TExpressionPtr node) {
    node->WriteContext(&context);
    return node;
  };
  ExpectRaises<EFunctionIntegral>(
      [&] { inContext(Call("sin", X()))->Integrate(u"x"); },
      "Integral not defined for function sin(1).\rIntegral can be calculated for the "
      "argument(s) not depending on the variable.");
  // This rule does not override, so below it applies to sin(x) but not to sin(x^2).
  integrals.Add(std::make_unique<TSineIntegral>(false));
  EXPECT_EQ(Text(inContext(Call("sin", X()))->Integrate(u"x")), "-cos(x)");
  const TExpressionPtr square =
      inContext(Call("sin", Chain<TPowerExpression>({"^"}, X(), Lit("2"))));
  // With a non-overriding rule, sin(x^2) gives null from both OwnIntegral and Integrate. That
  // differs from the no-rule case above, which raises.
  EXPECT_EQ(square->OwnIntegral(u"x"), nullptr) << "the integrators of the context come next";
  EXPECT_EQ(square->Integrate(u"x"), nullptr);

  TIntegralContext overriding;
  overriding.Add(std::make_unique<TSineIntegral>(true));
  TExpressionContext other(nullptr, &overriding, nullptr);
  // Tree parses the text and attaches the given context, so the overriding rule is what is found.
  const TExpressionPtr any = ExpressionTest::Tree("sin(x^2)", &other);
  EXPECT_EQ(Text(any->Integrate(u"x")), "-cos(x^2)") << "a rule that overrides takes any argument";
}

// IsFunction takes a node, a name and argument variable names, with a parameter count last. An
// empty name or an empty variable matches anything. The parameter count has to match as well: a
// one-parameter call fails when the count is left out and passes when it is 1.
TEST_F(TCallTest, IsFunctionLooksAtTheCallItself) {
  using F = TFunctionExpression;
  const TExpressionPtr sine = Call("sin", X());
  EXPECT_TRUE(F::IsFunction(sine.get(), u"", u"x", 0));
  EXPECT_TRUE(F::IsFunction(sine.get(), u"sin", u""));
  EXPECT_FALSE(F::IsFunction(sine.get(), u"cos", u"x"));
  EXPECT_FALSE(F::IsFunction(sine.get(), u"sin", u"y"));
  EXPECT_FALSE(F::IsFunction(ParametricCall("sin", List(Lit("1")), X()).get(), u"sin", u"x"));
  EXPECT_TRUE(F::IsFunction(ParametricCall("sin", List(Lit("1")), X()).get(), u"sin", u"x", 1));
  // Once degenerated, the prefix node stands for the call inside it. IsFunction still refuses it,
  // because it checks only the node it is given.
  TExpressionPtr wrapper = Pre("~", Call("sin", X()));
  As<TUnaryOperatorExpression>(wrapper).Degenerate();
  EXPECT_FALSE(F::IsFunction(wrapper.get(), u"sin", u"x"));
  // The argument may be wrapped: IsVariable looks through.
  TExpressionPtr wrappedX = Pre("~", X());
  As<TUnaryOperatorExpression>(wrappedX).Degenerate();
  EXPECT_TRUE(F::IsFunction(Call("sin", std::move(wrappedX)).get(), u"sin", u"x"));

  // The two-variable form matches the arguments in order, and the one-variable form refuses a call
  // with two arguments.
  const TExpressionPtr power = Call("pow", X(), Var("y"));
  EXPECT_TRUE(F::IsFunction(power.get(), u"pow", u"x", u"y", 0));
  EXPECT_TRUE(F::IsFunction(power.get(), u"", u"", u"y", 0));
  EXPECT_FALSE(F::IsFunction(power.get(), u"pow", u"y", u"x", 0));
  EXPECT_FALSE(F::IsFunction(power.get(), u"pow", u"x"));
}

// The check raises only when a parameter depends on the variable. The mode number picks the
// exception: 1 raises the derivation error and 2 the integration error.
TEST_F(TCallTest, ParametersMustNotDependOnTheVariable) {
  const TExpressionPtr call = ParametricCall("f", List(X()), Var("y"));
  const auto& f = As<TFunctionExpression>(call);
  f.CheckParametersDependency(u"y", 1);
  ExpectRaises<EFunctionIntegralParameter>(
      [&] { f.CheckParametersDependency(u"x", 2); },
      "Function f parameter(s) must not depend on variable for integration.");
  ExpectRaises<EFunctionDerivativeParameter>(
      [&] { f.CheckParametersDependency(u"x", 1); },
      "Function f parameter(s) must not depend on variable for derivation.");
}

// ToString puts everything on one line and gives the counts. Print puts each part on its own line,
// separated by \r, and indents nested nodes by two spaces for each level; Print(1) shifts the
// whole report by that level.
TEST_F(TCallTest, ReportsListThePartsWithTheirCounts) {
  const TExpressionPtr call = ParametricCall("f", List(Lit("2")), X());
  EXPECT_EQ(Utf8(call->ToString()), "Function: f Parameters: 1 {2} Arguments: 1 (x)");
  EXPECT_EQ(Utf8(call->Print(0)),
            "Function: f\rParameter Count: 1\rParameters: \r  Literal: 2\r"
            "Argument count: 1\rArguments: \r  Variable: x");
  const TExpressionPtr item = Item();
  EXPECT_EQ(Utf8(item->ToString()), "Array Item: a Index Count: 2 Indexes: [i+1][2]");
  EXPECT_EQ(Utf8(std::make_unique<TIndexingExpression>(u"b[k]", u"b", List(Var("k")))->Print(1)),
            "  Array Item: b Index Count: 1\r   Indexes: \r    Variable: k");
}

// Replace returns how many places it changed. Here x appears once as a parameter and once as an
// argument, so the count is 2.
TEST_F(TCallTest, ReplaceReachesParametersAndArguments) {
  const TExpressionPtr call = ParametricCall("f", List(X()), X(), Var("y"));
  const TExpressionPtr two = Lit("2");
  EXPECT_EQ(As<TFunctionExpression>(call).Replace(u"x", *two), 2);
  EXPECT_EQ(Text(call), "f{2}(2 y)");
  const TExpressionPtr item = Item();
  EXPECT_EQ(As<TIndexingExpression>(item).Replace(u"i", *two), 1);
  EXPECT_EQ(Text(item), "a[2+1][2]");
}

// Only one part in each call below carries a context. The argument's context wins over the
// parameter's, and the parameter's context is used when no argument has one.
TEST_F(TCallTest, TheContextOfACallComesFromItsArgumentsFirst) {
  TExpressionContext first(nullptr, nullptr, nullptr);
  TExpressionContext second(nullptr, nullptr, nullptr);
  TExpressionPtr parameter = Lit("2");
  parameter->WriteContext(&first);
  TExpressionPtr argument = X();
  argument->WriteContext(&second);
  EXPECT_EQ(ParametricCall("f", List(std::move(parameter)), std::move(argument))->Context(),
            &second);
  TExpressionPtr onlyParameter = Lit("2");
  onlyParameter->WriteContext(&first);
  EXPECT_EQ(ParametricCall("f", List(std::move(onlyParameter)), X())->Context(), &first);
}

// Release returns the parameters first and the arguments after them. That is why index 0 is the
// parameter 2 and index 2 is y. The call is left with no parts and an empty name.
TEST_F(TCallTest, ReleaseHandsOverEveryChildAndClearsTheName) {
  const TExpressionPtr call = ParametricCall("f", List(Lit("2")), X(), Var("y"));
  auto& f = As<TFunctionExpression>(call);
  const TExpressionList children = f.Release();
  ASSERT_EQ(children.size(), 3u);
  EXPECT_EQ(Text(children[0]), "2");
  EXPECT_EQ(Text(children[2]), "y");
  EXPECT_EQ(f.ParameterCount() + f.ArgumentCount(), 0);
  EXPECT_EQ(f.Name(), u"");
}

// The explicit copy rebuilds the same call with its parameter and prefix argument, and marks its
// primary value "NOT_DEFINED".
TEST_F(TCallTest, ExplicitCopiesKeepTheShapeOfTheCall) {
  const TExpressionPtr call = ParametricCall("f", List(Lit("2")), Pre("-", X()));
  const TExpressionPtr copy = As<TFunctionExpression>(call).CopyExplicit(false);
  EXPECT_EQ(Text(copy), "f{2}(-x)");
  EXPECT_EQ(Utf8(copy->PrimaryValue()), "NOT_DEFINED");
  EXPECT_EQ(Text(As<TIndexingExpression>(Item()).CopyExplicit(false)), "a[i+1][2]");
}

// Calls and items parsed from text behave like the hand-built ones. The bracketed item still
// depends on its bare text, and the spacing inside the copied call is preserved.
TEST_F(TCallTest, BuiltCallsAndItemsKeepTheirShape) {
  const TExpressionPtr item = ExpressionTest::Tree("(a[i+1][2])");
  EXPECT_TRUE(item->DependsOn(u"a[i+1][2]"));
  EXPECT_EQ(Text(item->Derivative(u"a[i+1][2]")), "1");
  const TExpressionPtr none = ExpressionTest::Tree("f()");
  EXPECT_EQ(As<TFunctionExpression>(none).ArgumentCount(), 0);
  EXPECT_EQ(Text(none), "f()");
  const TExpressionPtr call = ExpressionTest::Tree("log{2}(x -y)");
  EXPECT_EQ(As<TFunctionExpression>(call).ParameterCount(), 1);
  EXPECT_EQ(As<TFunctionExpression>(call).ArgumentCount(), 2);
  EXPECT_EQ(Text(call->Copy(false)), "log{2}(x -y)");
}

// 20000 nested calls pass the nesting limit, so both Reconstruct and Derivative raise EZuvevoru.
// The guard's depth is back to 0 afterwards, so a raise does not leave the counter raised. The
// reset then destroys the whole deep tree inside the test.
TEST_F(TCallTest, CallsNestedBeyondTheDepthLimitRaiseAndAreFreed) {
  TExpressionPtr node = X();
  for (int i = 0; i < 20000; ++i) node = TFunctionExpression::CreateSimple(u"f", std::move(node));
  ExpectRaises<EZuvevoru>([&] { node->Reconstruct(); }, "Expression nesting too deep");
  ExpectRaises<EZuvevoru>([&] { node->Derivative(u"x"); }, "Expression nesting too deep");
  EXPECT_EQ(TDepthGuard::Depth(), 0);
  node.reset();
}

}  // namespace
