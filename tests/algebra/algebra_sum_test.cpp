// Tests of the sum node's algebra: its factories and sign operations, the simplification steps
// (minus signs and nested sums absorbed, identical terms combined, numeric terms folded), the
// derivative and integral term by term, and the linear form a*x + b with Extract.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>

#include "algebra_eval.hpp"
#include "expressions_nodes_util.hpp"

namespace {

using namespace AlgebraTest;
using ExpressionTest::ExpectRaises;
using ExpressionTest::Lit;
using ExpressionTest::Var;
using NodeTest::Pre;
using S = TSumExpression;

using TSumTest = ExpressionTest::TPointSettings;

// Each pair is an input text and the text Simplified gives for it. Only terms with the same text
// combine: "x+y+x" becomes 2*x in the first term's place with y after it. "2*x+x" stays as it is
// because 2*x and x differ in text. A real is folded into an exact fraction where the expectations
// show it: 0.1+0.2 gives 3/10. 0.123456 stays a real.
TEST_F(TSumTest, SimplificationCombinesTermsAndFoldsConstants) {
  const std::pair<const char*, const char*> cases[] = {
      // identical terms by their text
      {"x+y+x", "2*x+y"},
      {"x-x", "0"},
      {"x+y-x", "y"},
      {"x+x", "2*x"},
      {"-x-x", "-2*x"},
      {"2*x+x", "2*x+x"},
      {"x+0", "x"},
      {"0+x", "x"},
      {"0-x", "-x"},
      // minus signs and nested sums
      {"a+(-b)", "a-b"},
      {"a-(-b)", "a+b"},
      {"a+(-2)*b", "a-2*b"},
      {"a-(b-c)", "a-b+c"},
      {"-(a+b)+c", "-a-b+c"},  // the minus goes into the sum first
      {"a-(b-(c-d))", "a-b+c-d"},
      // numeric terms: an exact fraction or a real, first or last
      {"2+3", "5"},
      {"0.5+x", "1/2+x"},
      {"x+1/2+1/3", "x+5/6"},
      {"x+1/2", "x+1/2"},
      {"x-2-3", "x-5"},
      {"x+2-2", "x"},
      {"1+x-1", "x"},
      {"1-x-1", "-x"},
      {"x+0.1+0.2", "x+3/10"},
      {"x+1/3+0.5", "x+5/6"},
      {"x+0.123456", "x+0.123456"},
  };
  // The input text is streamed with each expectation, so a failure names its case.
  for (const auto& [text, simplified] : cases) EXPECT_EQ(Simplified(text), simplified) << text;
}

// The factories build sums from two operands. A zero operand disappears, and a prefix minus on an
// operand becomes a sign of the chain.
TEST_F(TSumTest, FactoriesDropZerosAndAbsorbMinusSigns) {
  // Builds a prefix-minus node over a fresh variable, so every call gives its own tree.
  const auto minus = [](const char* name) { return Pre("-", Var(name)); };
  // When both operands are negated, the minus is pulled out of the whole sum ("-(a+b)") rather
  // than written on each term.
  EXPECT_EQ(Text(S::MakeSum(minus("a"), minus("b"))), "-(a+b)");
  EXPECT_EQ(Text(S::MakeSum(Var("a"), minus("b"))), "a-b");
  EXPECT_EQ(Text(S::MakeSum(minus("a"), Var("b"))), "-a+b");
  EXPECT_EQ(Text(S::MakeSum(Lit("0"), Var("x"))), "x");
  EXPECT_EQ(Text(S::MakeSum(Var("x"), Lit("0"))), "x");
  EXPECT_EQ(Text(S::MakeDifference(Lit("0"), Var("u"))), "-u");
  EXPECT_EQ(Text(S::MakeDifference(Var("a"), minus("u"))), "a+u");
  EXPECT_EQ(Text(S::MakeDifference(Var("x"), Lit("0"))), "x");
  // Unlike MakeSum and MakeDifference, MakeOperation keeps its zero operands: "0-0" is not
  // reduced.
  EXPECT_EQ(Text(S::MakeOperation(Lit("0"), Lit("0"), u"-")), "0-0");

  TExpressionPtr sum = Tree("a-b+c");
  // Negate flips every sign of the chain, the leading term's included: a-b+c becomes -a+b-c.
  NodeTest::As<S>(sum).Negate();
  EXPECT_EQ(Text(sum), "-a+b-c");
}

// A sum accepts only "+" and "-" as signs; any other sign raises EUnsupportedExpressionType, whose
// message names the operation type.
TEST_F(TSumTest, SignsOfAnotherLevelAreRefused) {
  EXPECT_FALSE(S::IsSubtraction(u"+"));
  EXPECT_TRUE(S::IsSubtraction(u"-"));
  String sign = u"-";
  S::InvertSign(sign);
  EXPECT_EQ(Utf8(sign), "+");
  const std::string refused = "Unsupported expression type \"otMultiply\".";
  ExpectRaises<EUnsupportedExpressionType>([] { S::IsSubtraction(u"*"); }, refused);
  ExpectRaises<EUnsupportedExpressionType>(
      [] {
        String other = u"*";
        S::InvertSign(other);
      },
      refused);
  // The chain is built directly with a "*" sign among its operands, so Simplify meets the foreign
  // sign and raises the same error as the static helpers.
  TExpressionPtr mixed = NodeTest::Chain<S>({"+", "*"}, Lit("1"), Var("x"), Lit("2"));
  ExpectRaises<EUnsupportedExpressionType>([&] { mixed->Simplify(); }, refused);
}

TEST_F(TSumTest, AZeroDivisorAmongRationalTermsEndsTheSimplification) {
  // The zero denominator is met while the rational terms are folded, so Simplify raises
  // Rtl::EDivByZero instead of giving a partial result.
  ExpectRaises<Rtl::EDivByZero>([] { Simplified("x+1/0+1/2"); }, "Zero denominator not allowed");
}

TEST_F(TSumTest, DerivativesAndIntegralsGoTermByTerm) {
  // Both terms are constant in x, so the whole derivative is the literal 0 without any function
  // rule being looked up.
  EXPECT_EQ(Text(Tree("sin(y)+y")->Derivative(u"x")), "0") << "no rule needed for a constant";
  // Each term is derived on its own and the results are joined under the original sign; nothing
  // simplifies the result, so 1-0 stays.
  EXPECT_EQ(Text(Tree("x-y")->Derivative(u"x")), "1-0") << "unsimplified";
  // These compare the computed derivative and integral numerically at the three listed points
  // rather than by text.
  ExpectDerivativeByValue("x^3-2*x+x/3", {-1.5, 0.5, 2});
  ExpectIntegralByValue("x^2-3*x+1", {-1.5, 0.5, 2});
  TSineContext sine;
  // The integral is the sum of the terms' integrals. The second term's integral, which comes from
  // the sine context, is kept in parentheses.
  EXPECT_EQ(Text(Tree("x+sin(2*x)", &sine.Context)->Integrate(u"x")), "(1/2)*x^2+(-cos(2*x)/2)");
  // OwnIntegral gives nullptr as soon as one term, here sin(x^2), has no integral.
  EXPECT_EQ(Tree("x+sin(x^2)", &sine.Context)->OwnIntegral(u"x"), nullptr)
      << "no integral of the sum's own when one term has none";
  // Integrate raises instead, naming the expression type and the term that has no integral.
  ExpectRaises<EExpressionTypeIntegral>([] { Tree("x+x!")->Integrate(u"x"); },
                                        "Integral not defined for ! expression type (x!).");
}

// Extract reads a tree as a*x+b for the named variable, or gives nullptr when the tree has no such
// form.
TEST_F(TSumTest, ExtractReadsTheCoefficientAndTheFreeTerm) {
  struct TCase {
    const char* Text;
    const char* A;
    const char* B;
  };
  // A is the coefficient text and B is the free-term text, with "nil" where there is no free term.
  // Outer factors multiply both parts: "2*(3*x+1)" gives A = 2*3 and B = 2. Free terms on both
  // sides of x are joined: "y-2*x+1" gives A = -2 and B = y+1. Coefficients are left unsimplified,
  // as in 2*3/4.
  const TCase cases[] = {
      {"3*x+2", "3", "2"},         {"x", "1", "nil"},        {"-(x)", "-1", "nil"},
      {"x/2", "1/2", "nil"},       {"(x)", "1", "nil"},      {"x^1", "1", "nil"},
      {"2*3*x/4", "2*3/4", "nil"}, {"y-2*x+1", "-2", "y+1"}, {"2*(3*x+1)", "2*3", "2"},
      {"x•2", "2", "nil"},         {"-(2*x-y)", "-2", "y"},  {"x*y+x", "y+1", "nil"},
  };
  for (const TCase& c : cases) {
    const TExpressionPtr tree = Tree(c.Text);
    const std::unique_ptr<TLinearExpression> linear = TLinearExpression::Extract(tree.get(), u"x");
    ASSERT_TRUE(linear) << c.Text;
    EXPECT_EQ(Text(linear->A()), c.A) << c.Text;
    EXPECT_EQ(Text(linear->B()), c.B) << c.Text;
    EXPECT_EQ(Utf8(linear->X()->Name()), "x");
  }
  // Powers, products of x with itself, functions of x, and texts without x at all ("5", "y") have
  // no linear form.
  for (const char* text : {"2/x", "x*x", "x^2", "sin(x)", "5", "y", "2^x", "2•x", "|x|"}) {
    EXPECT_EQ(TLinearExpression::Extract(Tree(text).get(), u"x"), nullptr) << text;
  }
  // Fault: a coefficient that is the number 0 unsimplified made (x+2*x-3*x)^2 integrate to
  // (x+2*x-3*x)^3/0 ("Invalid floating point operation"). Where x cancels there is no form.
  for (const char* text : {"x+2*x-3*x", "x+2*x-3*x+1", "(2-2)*x", "2*(x-x/2-x/2)"}) {
    // A coefficient that is zero only after evaluation, such as (2-2), also yields no form rather
    // than a zero coefficient.
    EXPECT_EQ(TLinearExpression::Extract(Tree(text).get(), u"x"), nullptr) << text;
  }
}

// The extracted form owns its own nodes, so it stays usable after the source tree is freed.
TEST_F(TSumTest, AnExtractedFormOutlivesTheTreeItCameFrom) {
  TExpressionPtr tree = Tree("2*(3*x+y)-1");
  const std::unique_ptr<TLinearExpression> linear = TLinearExpression::Extract(tree.get(), u"x");
  const std::string before = Text(tree);
  tree.reset();  // the sanitizers catch any node shared with the tree
  ASSERT_TRUE(linear);
  EXPECT_EQ(Text(linear->A()), "2*3");
  EXPECT_EQ(Text(linear->B()), "2*y-1");
  // Extract leaves the source tree's text unchanged.
  EXPECT_EQ(before, "2*(3*x+y)-1");
  const TPoint at{{"x", 0.3}, {"y", 0.7}};
  // At x = 0.3 and y = 0.7 both sides give 2.2: the tree computes 2*(0.9+0.7)-1, and the form
  // computes 2*3*0.3 + 2*0.7 - 1.
  ExpectNear(Evaluate(Tree(before), at), Evaluate(linear.get(), at), "a*x+b");
}

TEST_F(TSumTest, TheLinearFormChecksItsPartsBeforeTakingThem) {
  using L = TLinearExpression;
  // The arguments are moved into the constructor. When it raises, the lambda checks that x, a and
  // b still hold the objects they were given, which means a refusal happens before ownership is
  // taken. It then rethrows so ExpectRaises sees the exception.
  const auto attempt = [](TExpressionPtr a, TExpressionPtr b) {
    auto x = std::make_unique<TVariableExpression>(u"x");
    const TBaseExpression* const given[] = {a.get(), b.get()};
    try {
      L(String(SNotDefined), std::move(x), std::move(a), std::move(b));
    } catch (...) {
      EXPECT_TRUE(x && a.get() == given[0] && b.get() == given[1])
          << "a refused constructor leaves its arguments with the caller";
      throw;
    }
  };
  // A coefficient that is the literal 0 is refused.
  ExpectRaises<EWrongArgument>([&] { attempt(Lit("0"), nullptr); },
                               "Linear coefficient must not be 0 Expected Nonzero got 0.");
  ExpectRaises<EWrongArgument>(
      [&] { attempt(Tree("2*x"), nullptr); },
      "Linear expression coefficient must not depend on the variable Expected Const got 2*x.");
  // A free term that depends on x is refused with the same message about the coefficient.
  ExpectRaises<EWrongArgument>(
      [&] { attempt(Lit("2"), Tree("x+1")); },
      "Linear expression coefficient must not depend on the variable Expected Const got x+1.");
  const std::string nullArgument = "NULL argument not allowed. Method - Linear expression, ";
  ExpectRaises<ENULLArgument>([&] { attempt(nullptr, nullptr); },
                              nullArgument + "argument - Linear coefficient.");
  // A null variable is refused even though the coefficient is valid.
  ExpectRaises<ENULLArgument>([] { L(String(SNotDefined), nullptr, Lit("2"), nullptr); },
                              nullArgument + "argument - Variable.");
  // Unlike (2-2)*x, which gives nullptr, a literal 0 coefficient reaches the constructor through
  // Extract and raises.
  ExpectRaises<EWrongArgument>([] { TLinearExpression::Extract(Tree("0*x+1").get(), u"x"); },
                               "Linear coefficient must not be 0 Expected Nonzero got 0.");

  // With coefficient 1 and no free term, the form's only operand is the variable node itself.
  const L unit(String(SNotDefined), std::make_unique<TVariableExpression>(u"x"), Lit("1"), nullptr);
  EXPECT_EQ(unit.Operands().front().get(), unit.X()) << "1*x is x itself";
  EXPECT_EQ(Text(unit.A()), "1");
  // A coefficient of -1 prints as a leading minus on x: -x+3.
  const L negative(String(SNotDefined), std::make_unique<TVariableExpression>(u"x"),
                   Pre("-", Lit("1")), Lit("3"));
  EXPECT_EQ(Text(&negative), "-x+3");
  EXPECT_EQ(Text(negative.A()), "-1");
  const L general(String(SNotDefined), std::make_unique<TVariableExpression>(u"x"), Lit("2"),
                  Var("y"));
  EXPECT_EQ(Text(&general), "2*x+y");
  EXPECT_EQ(Text(general.B()), "y");
}

TEST_F(TSumTest, FlatSumsOfTenThousandTermsSimplifyQuickly) {
  // x0 + x1 + ... + x4999 + x0 + ... + x4999 + 1 + 2 + ...: every step works in one sweep.
  TExpressionList operands;
  TStrings signs;
  // Builds 10000 variable operands, x0 to x4999 each twice, joined by 9999 "+" signs; the first
  // operand has no sign of its own.
  for (int i = 0; i < 10000; ++i) {
    if (i > 0) signs.push_back(u"+");
    operands.push_back(Var("x" + std::to_string(i % 5000)));
  }
  // Adds the literals 1 to 1000, each preceded by "-". Their folded total is 500500, which stays
  // behind a "-" sign.
  for (int i = 1; i <= 1000; ++i) {
    signs.push_back(u"-");
    operands.push_back(Lit(std::to_string(i)));
  }
  // The chain is made directly from the lists, so the simplification steps get one flat sum rather
  // than nested nodes.
  TExpressionPtr sum =
      std::make_unique<S>(String(SNotDefined), std::move(signs), std::move(operands));
  const auto start = std::chrono::steady_clock::now();
  sum->Simplify();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  // Time is the point (quadratic work takes minutes): a generous clock, not a count.
  EXPECT_LT(took.count(), 30.0) << "about 0.3 s under the sanitizers; quadratic work takes minutes";
  const auto& chain = NodeTest::As<S>(sum);
  // After simplifying, each variable pair becomes 2*xi. Operand 4999 is the last doubled variable,
  // and the folded number follows it as the final operand.
  ASSERT_EQ(chain.OperationCount(), 5000);
  EXPECT_EQ(Text(chain.Operands()[4999]), "2*x4999");
  EXPECT_EQ(Text(chain.Operands().back()), "500500");
  EXPECT_EQ(Utf8(chain.Operators().back()), "-");
}

TEST_F(TSumTest, SumsNestedByFactoriesBeyondTheDepthLimitRaise) {
  // Each round wraps the previous tree as y+((previous)-1). This gives 5000 nested sums, deeper
  // than the depth guard allows.
  TExpressionPtr sum = Var("x");
  for (int i = 0; i < 5000; ++i)
    sum = S::MakeSum(Var("y"), S::MakeDifference(std::move(sum), Lit("1")));
  // Both Simplify and Extract hit the depth guard and raise EZuvevoru instead of recursing
  // further.
  ExpectRaises<EZuvevoru>([&] { sum->Simplify(); }, "Expression nesting too deep");
  ExpectRaises<EZuvevoru>([&] { TLinearExpression::Extract(sum.get(), u"x"); },
                          "Expression nesting too deep");
  // The guard's depth is back to 0 after the raise, so later work starts unguarded at depth zero.
  EXPECT_EQ(TDepthGuard::Depth(), 0);
}

}  // namespace
