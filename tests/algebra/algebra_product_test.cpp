// Tests of the product node's algebra: its factories, tests and splitting, the product and
// quotient rules, its own integral, expansion, and the product simplification passes. Where text
// is not the contract, results are checked by value with a small evaluator of trees.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "algebra/syntactic_expressions.hpp"
#include "algebra_eval.hpp"
#include "core/rtl/exceptions.hpp"
#include "expressions_nodes_util.hpp"
#include "expressions_test_util.hpp"
#include "parsing/syntactic_parser.hpp"

namespace {

using namespace Zuvevoru;
using namespace ExpressionTest;
using NodeTest::As;
using NodeTest::Chain;
using P = TProductExpression;

// Joins each item's text in brackets, so a comparison checks both the items and their count. An
// empty list gives an empty string.
std::string Texts(const TExpressionList& list) {
  std::string text;
  for (const TExpressionPtr& item : list) text += "[" + Text(item) + "]";
  return text;
}

using AlgebraTest::Evaluate;
using AlgebraTest::ExpectNear;
using AlgebraTest::Slope;
using AlgebraTest::TPoint;

// Parses and simplifies in place, then returns the tree rather than its text. Tests can then read
// the node type and the operation count of the result, and still print it.
TExpressionPtr Simplified(const std::string& text) {
  TExpressionPtr tree = Tree(text);
  tree->Simplify();
  return tree;
}

using TAlgebraTest = TPointSettings;

// --- factories ---------------------------------------------------------------------------------

TEST_F(TAlgebraTest, MakeProductAndMakeDivisionApplyTheirIdentitiesInOrder) {
  // Each row gives two operands and the texts MakeProduct and MakeDivision must print for them.
  struct TCase {
    const char* x1;
    const char* x2;
    const char* product;
    const char* quotient;
  };
  // The rows fix the order of the identities. A zero first operand gives 0 for the quotient but
  // leaves 0*∞ as a product. NaN wins over a zero. A zero divisor is kept as x/0, while a zero
  // second factor gives 0. A unit of -1, written bare or as -(1), becomes a negation.
  const TCase cases[] = {
      {"0", "x", "0", "0"},        {"0", "∞", "0*∞", "0"},
      {"NaN", "0", "NaN", "NaN"},  {"x", "NaN", "NaN", "NaN"},
      {"1", "x", "x", "1/x"},      {"x", "1", "x", "x"},
      {"-1", "x", "-x", "-1/x"},   {"x", "-1", "-x", "-x"},
      {"-(1)", "x", "-x", "-1/x"}, {"x", "-(1)", "-x", "-x"},
      {"0", "0", "0", "0/0"},      {"x", "0", "0", "x/0"},
      {"∞", "0", "∞*0", "∞/0"},    {"a+b", "c", "(a+b)*c", "(a+b)/c"},
  };
  // NaN is no text Build reads: the operands are made as literals where they are one.
  const auto node = [](const char* text) {
    // Every other operand is parsed by Tree.
    return std::string(text) == "NaN" ? MakeNaN() : Tree(text);
  };
  // node is called once for each factory, so each factory gets trees of its own.
  for (const TCase& c : cases) {
    EXPECT_EQ(Text(P::MakeProduct(node(c.x1), node(c.x2))), c.product) << c.x1 << " " << c.x2;
    EXPECT_EQ(Text(P::MakeDivision(node(c.x1), node(c.x2))), c.quotient) << c.x1 << " " << c.x2;
  }
  // The cast is asserted before the text is read, so a literal 0.5 that printed "1/2" would still
  // fail.
  const TExpressionPtr half = MakeOneHalf();
  ASSERT_NE(dynamic_cast<const P*>(half.get()), nullptr);  // the product 1/2, not 0.5
  EXPECT_EQ(Text(half), "1/2");
}

TEST_F(TAlgebraTest, SimplifyProductCombinesFromTheLeftWithoutNesting) {
  // An empty list has no product and gives null rather than a unit. A unit factor is dropped, and
  // a zero factor collapses the whole list to 0.
  EXPECT_EQ(P::SimplifyProduct({}), nullptr);
  EXPECT_EQ(Text(P::SimplifyProduct(NodeTest::List(Var("a"), Lit("1"), Var("b"), Var("c")))),
            "a*b*c");
  EXPECT_EQ(Text(P::SimplifyProduct(NodeTest::List(Var("a"), Lit("0"), Var("b")))), "0");
  // Many multipliers make one flat chain that prints and copies.
  TExpressionList many;
  // Distinct names x0…x4999 leave nothing to merge, so the 5000 operands stay one flat node with
  // 4999 signs between them.
  for (int i = 0; i < 5000; ++i) many.push_back(Var("x" + std::to_string(i)));
  const TExpressionPtr product = P::SimplifyProduct(std::move(many));
  EXPECT_EQ(As<P>(product).OperationCount(), 4999);
  // Copying a chain this long prints the same text length, so the copy keeps every operand.
  EXPECT_EQ(Text(product->Copy(false)).size(), Text(product).size());
}

// --- signs, rational values, splitting ---------------------------------------------------------

TEST_F(TAlgebraTest, SignTestsKnowTheProductLevelOnly) {
  // Only * and / count as invertible. The dot and cross signs belong to the product level but have
  // no inverse here.
  EXPECT_TRUE(P::IsInvertibleSign(u"*"));
  EXPECT_TRUE(P::IsInvertibleSign(u"/"));
  EXPECT_FALSE(P::IsInvertibleSign(u"•"));
  EXPECT_FALSE(P::IsDivision(u"×"));
  EXPECT_TRUE(P::IsDivision(u"/"));
  // InvertSign changes the string in place, and two inversions give back the sign it started with.
  String sign = u"*";
  P::InvertSign(sign);
  EXPECT_EQ(Utf8(sign), "/");
  P::InvertSign(sign);
  EXPECT_EQ(Utf8(sign), "*");
  // Signs from another level are not answered false but raise. InvertSign also raises for "•",
  // which the level accepts but cannot invert.
  ExpectRaises<EUnsupportedExpressionType>([] { P::IsDivision(u"+"); },
                                           "Unsupported expression type \"otAdd\".");
  ExpectRaises<EUnsupportedExpressionType>(
      [] {
        String dot = u"•";
        P::InvertSign(dot);
      },
      "Unsupported expression type \"otDot\".");
  // The whole product is invertible here when its signs are * and /. A single • in the chain makes
  // the answer false.
  EXPECT_TRUE(As<P>(Tree("a*b/c")).IsInvertible());
  EXPECT_FALSE(As<P>(Tree("a*b•c")).IsInvertible());
}

TEST_F(TAlgebraTest, IsRationalReadsProductsOfIntegers) {
  struct TCase {
    const char* text;
    bool rational;
    const char* fraction;
  };
  // When the answer is true, the fraction comes back reduced, sign included: 2*3/4 gives 3/2. When
  // false, r reads 1/1 even for a lone literal such as 5. 3.0000000000000004 is taken as the
  // integer 3, so /6 gives 1/2, while 3.000000001 is refused, as are 2.5*2 and any variable.
  const TCase cases[] = {{"2*3/4", true, "3/2"},
                         {"2*x", false, "1/1"},
                         {"5", false, "1/1"},
                         {"-6/4", true, "-3/2"},
                         {"3.000000001/6", false, "1/1"},
                         {"2.5*2", false, "1/1"},
                         {"(2*3)", true, "6/1"},
                         {"3.0000000000000004/6", true, "1/2"}};
  for (const TCase& c : cases) {
    // r starts as 7, so the expected "1/1" shows that IsRational overwrites it even when it
    // answers false.
    TFraction r = TFraction::Create(7);
    EXPECT_EQ(P::IsRational(Tree(c.text).get(), r), c.rational) << c.text;
    EXPECT_EQ(Utf8(r.ToString()), c.fraction) << c.text;
  }
  TFraction r;
  // A zero divisor raises rather than returning false.
  ExpectRaises<Rtl::EDivByZero>([&] { P::IsRational(Tree("2/0").get(), r); },
                                "Zero denominator not allowed");
  // 4294967296 is 2^32, so the product 2^64 runs past the integer range of the fraction and raises
  // instead of wrapping.
  ExpectRaises<Rtl::EIntOverflow>([&] { P::IsRational(Tree("4294967296*4294967296").get(), r); },
                                  "Integer overflow");
}

TEST_F(TAlgebraTest, SplitFractionCopiesBothHalvesAsChains) {
  const TExpressionPtr product = Tree("a*b/c•d/e");
  TExpressionList num;
  TExpressionList den;
  TStrings numSigns;
  TStrings denSigns;
  // Factors after / go to den and all others to num. numSigns keeps the signs that joined the
  // numerator factors (* before b, • before d). The denominator factors are joined by * in
  // denSigns.
  As<P>(product).SplitFraction(num, den, numSigns, denSigns);
  EXPECT_EQ(Texts(num), "[a][b][d]");
  EXPECT_EQ(ParserTest::L(numSigns), "[*][•]");
  EXPECT_EQ(Texts(den), "[c][e]");
  EXPECT_EQ(ParserTest::L(denSigns), "[*]");
  EXPECT_EQ(Text(product), "a*b/c•d/e");  // unchanged
  // ToFraction joins each half with its own signs under one division. A product without a divisor
  // comes back unchanged.
  EXPECT_EQ(Text(As<P>(product).ToFraction()), "(a*b•d)/(c*e)");
  EXPECT_EQ(Text(As<P>(Tree("a*b")).ToFraction()), "a*b");
  ExpectRaises<EUnsupportedExpressionType>(
      [] {
        // Chain builds a product with a + sign, bypassing the factories, to reach the refusal
        // inside SplitFraction.
        const TExpressionPtr odd = Chain<P>({"*", "+"}, Var("a"), Var("b"), Var("c"));
        TExpressionList n;
        TExpressionList d;
        TStrings s1;
        TStrings s2;
        As<P>(odd).SplitFraction(n, d, s1, s2);
      },
      "Unsupported expression type \"otAdd\".");
}

TEST_F(TAlgebraTest, SplitByVariableSeparatesConstantAndDependentFactors) {
  struct TCase {
    const char* text;
    const char* constant;
    const char* variable;
  };
  // A product with no factor free of x leaves constant null, printed nil. The minus of a negated
  // factor in x moves to the constant half as a factor -1. A leading 1 of the constants is
  // replaced by the next constant factor. Two negated x factors keep both minuses out of the
  // constant half.
  const TCase cases[] = {
      {"2*x*y/z", "2*y/z", "x"},     {"x/y", "1/y", "x"},         {"y/x", "y", "1/x"},
      {"1/x*y", "y", "1/x"},  // y replaces the leading 1 of the constants
      {"(-x)*y", "y*(-1)", "x"},     {"(-x)*(-x)", "nil", "x*x"},  // two minuses cancel
      {"(-x)*(-y)", "-y*(-1)", "x"}, {"x*x", "nil", "x*x"},
  };
  // A context of null parts is enough to check that both halves carry the tree's own context
  // pointer.
  TExpressionContext context(nullptr, nullptr, nullptr);
  for (const TCase& c : cases) {
    std::unique_ptr<P> constant;
    std::unique_ptr<P> variable;
    const TExpressionPtr product = Tree(c.text, &context);
    As<P>(product).SplitByVariable(u"x", constant, variable);
    EXPECT_EQ(Text(constant.get()), c.constant) << c.text;
    EXPECT_EQ(Text(variable.get()), c.variable) << c.text;
    // A null half has no context to check, so it is skipped.
    if (constant) {
      EXPECT_EQ(constant->Context(), &context);
    }
    if (variable) {
      EXPECT_EQ(variable->Context(), &context);
    }
  }
}

// --- derivative --------------------------------------------------------------------------------

TEST_F(TAlgebraTest, DerivativesAreBuiltUnsimplified) {
  // The product rule gives one term per factor in x, with that factor replaced by the derivative
  // of x, 1. Constant factors stay as written. A product free of x gives 0, and nothing is
  // simplified.
  const std::pair<const char*, const char*> cases[] = {
      {"3*x", "3*1"},           {"x/y", "1/y"}, {"x*y*x", "1*y*x+x*y*1"},
      {"a•x×x", "a•1×x+a•x×1"}, {"2*y", "0"},   {"y/z", "0"},
  };
  for (const auto& [text, derivative] : cases) {
    EXPECT_EQ(Text(Tree(text)->Derivative(u"x")), derivative) << text;
  }
}

TEST_F(TAlgebraTest, ProductAndQuotientRulesHaveTheRightValues) {
  const char* cases[] = {"x*x*x", "2*x/3", "1/x", "x/x/x*x", "-x*x/(2*x*x*x)", "x•x×3"};
  for (const char* text : cases) {
    const TExpressionPtr f = Tree(text);
    const TExpressionPtr d = f->Derivative(u"x");
    // The points include a negative x, so negated factors and odd powers are checked with both
    // signs of x.
    for (const double x : {-2.5, 0.7, 3.0}) {
      const TPoint at{{"x", x}};
      ExpectNear(Slope(f.get(), at, "x"), Evaluate(d, at),
                 std::string(text) + " at " + std::to_string(x));
    }
  }
}

// --- integral ----------------------------------------------------------------------------------

TEST_F(TAlgebraTest, OwnIntegralsOfReciprocalsAndConstantFactors) {
  TExpressionContext context(nullptr, nullptr, nullptr);
  // Constant factors are pulled in front of the integral of the rest: 2*x/3 gives (2/3) times
  // x^2/2. With no constant factor and a context of null parts, Integrate gives null.
  const std::pair<const char*, const char*> cases[] = {
      {"1/x", "ln(|x|)"},
      {"x*y", "y*((1/2)*x^2)"},
      {"2*x/3", "(2/3)*((1/2)*x^2)"},
      {"x*x", "nil"},  // no constant factor: the context's integrators take over
  };
  for (const auto& [text, integral] : cases) {
    const TExpressionPtr result = Tree(text, &context)->Integrate(u"x");
    EXPECT_EQ(Text(result), integral) << text;
    if (result) {
      // A result built from a tree in a context must carry that same context.
      EXPECT_EQ(result->Context(), &context) << text;
    }
  }
}

TEST_F(TAlgebraTest, IntegralsDifferentiateBackToTheIntegrand) {
  TExpressionContext context(nullptr, nullptr, nullptr);
  const char* cases[] = {"1/x", "x*y", "2*x/3", "-x*y", "x/y/2", "3*y*x/(2*z)"};
  for (const char* text : cases) {
    const TExpressionPtr f = Tree(text, &context);
    // Integral is checked by value, not by text. The points keep x positive, so ln(|x|) and the
    // quotients stay defined, while y is negative to test the sign of constant factors.
    const TExpressionPtr integral = f->Integral(u"x");
    for (const double x : {0.5, 1.7, 4.0}) {
      const TPoint at{{"x", x}, {"y", -1.3}, {"z", 2.2}};
      ExpectNear(Evaluate(f, at), Slope(integral.get(), at, "x"),
                 std::string(text) + " -> " + Text(integral));
    }
  }
}

// Fault: a polynomial was integrated only in the forms the rules take as written: x*(x+1) was
// refused ("Integral cannot be evaluated for "x*(x+1)" expression.") where x^2+x was not. A
// polynomial in the variable that no rule takes is multiplied out within the bounds of Expand
// and integrated term by term.
TEST_F(TAlgebraTest, PolynomialsIntegrateWhateverTheirWrittenForm) {
  TExpressionContext context(nullptr, nullptr, nullptr);
  // The text shows the product multiplied out into x^2+x, then each term integrated by its own
  // rule: the power rule unsimplified, and x as (1/2)*x^2.
  EXPECT_EQ(Text(Tree("x*(x+1)", &context)->Integrate(u"x")), "x^(2+1)/(2+1)+(1/2)*x^2");
  const char* polynomials[] = {
      "x*(x+1)", "(x+1)^2*(x-2)", "x*(x+1)*(x+2)", "(x^2+1)^2", "-(x*(x-1))", "2*x*(x+1)/3",
      "(x+y)*(x-y)", "(x*(x+1))^2", "x^2*(x-1)^3", "(1-x)^3*(2*x+1)", "(x^2+x+1)^3*(x-y)/y",
      "x*(x+1)+(x-1)*(x+2)",
      // a negated base keeps its powers apart when simplified
      "x^2*(-x)^3", "(-x)^3*(x+1)", "(x*(-x))^3", "(-(x+1))^3*x", "x*(-x)*x", "(x+2*x-3*x)^2*x"};
  for (const char* text : polynomials) {
    const TExpressionPtr f = Tree(text, &context);
    const TExpressionPtr integral = f->Integral(u"x");
    // A negative x is among the points, so the signs of odd powers and negated bases are checked
    // through the expansion.
    for (const double x : {-1.3, 0.5, 2.5}) {
      const TPoint at{{"x", x}, {"y", -1.3}};
      ExpectNear(Evaluate(f, at), Slope(integral.get(), at, "x"),
                 std::string(text) + " -> " + Text(integral));
    }
  }
  // Not polynomials in x, or past the bound of Expand (3^13 products): no integral, as before.
  for (const char* text : {"x*(1/x+1)", "(x+1)/(x-1)", "(x^2+1)^13", "(x+1)^x*(x+1)",
                           "(x+1)^1.5*(x+1)", "(x+1)•(x+2)"}) {
    // Each of these gives null rather than a partial result.
    EXPECT_EQ(Tree(text, &context)->Integrate(u"x"), nullptr) << text;
  }
}

// --- expansion ---------------------------------------------------------------------------------

TEST_F(TAlgebraTest, ExpandDistributesOverSumFactors) {
  // A product over a sum divides each term of the numerator by the same divisor. A sum only under
  // the line, or no sum at all, gives null. A nested product is flattened before it is
  // distributed.
  const std::pair<const char*, const char*> cases[] = {
      {"(a+b)*(c+d)", "a*c+a*d+b*c+b*d"},
      {"(a+b)/(c+d)", "a/(c+d)+b/(c+d)"},
      {"a*b", "nil"},
      {"x/(a+b)", "nil"},  // a sum under the line does not expand
      {"((a+b)*c)*d", "a*c*d+b*c*d"},
  };
  for (const auto& [text, expanded] : cases) {
    EXPECT_EQ(Text(As<P>(Tree(text)).Expand()), expanded) << text;
  }
  // Signed terms are checked by value rather than text, at a negative and a positive a.
  const TExpressionPtr signed_ = As<P>(Tree("(a-b)*(c-d)*2")).Expand();
  for (const double a : {-1.0, 2.0}) {
    const TPoint at{{"a", a}, {"b", 0.5}, {"c", 3.0}, {"d", -2.0}};
    ExpectNear(Evaluate(Tree("(a-b)*(c-d)*2"), at), Evaluate(signed_, at), Text(signed_));
  }
  ExpectRaises<EOperationNotApplicable>(
      [] {
        // A + sign inside a product chain makes CanExpand raise rather than answer.
        const TExpressionPtr odd = Chain<P>({"+"}, Var("a"), Tree("b+c"));
        As<P>(odd).CanExpand();
      },
      "Operation Expand not applicable for +.");
}

TEST_F(TAlgebraTest, ExpandStopsAtItsTermBound) {
  // 101 sums of two terms would make 2^101 products, and 8 sums of three 3^8 = 6561: past the
  // bound the product stays as it is, before anything is built.
  std::string huge = "(a+b)";
  for (int i = 0; i < 100; ++i) huge += "*(a" + std::to_string(i) + "+b)";
  std::string three = "(a+b+c)";
  for (int i = 0; i < 7; ++i) three += "*(a" + std::to_string(i) + "+b+c)";
  for (const std::string& text : {huge, three}) {
    const TExpressionPtr product = Tree(text);
    // CanExpand answers only whether the form can expand. The term bound is applied by Expand,
    // which returns null and leaves the product untouched.
    EXPECT_TRUE(As<P>(product).CanExpand());
    EXPECT_EQ(As<P>(product).Expand(), nullptr);
    EXPECT_EQ(Text(product), text);
  }
  // Within the bound the expansion is built: 2^9 = 512 terms.
  std::string small = "(a+b)";
  // With the first factor this makes 9 sums of two terms, 2^9 = 512 products. A sum of 512 terms
  // has 511 operations.
  for (int i = 0; i < 8; ++i) small += "*(a" + std::to_string(i) + "+b)";
  const TExpressionPtr expanded = As<P>(Tree(small)).Expand();
  ASSERT_NE(expanded, nullptr);
  EXPECT_EQ(As<TSumExpression>(expanded).OperationCount(), 511);
  // If MaxExpansionTerms ever dropped below 512, this expected expansion would contradict the
  // bound, so that is asserted here.
  ASSERT_LE(std::size_t{512}, MaxExpansionTerms);
}

// --- simplification ----------------------------------------------------------------------------

TEST_F(TAlgebraTest, SimplificationOfSignsNeutralFactorsAndConstants) {
  // Constants before a variable are folded into one leading factor, but the trailing 2 of x*2
  // stays where it is. The pair 0*∞ gives 0 here, though the factory left it. 0.3*0.3 is read as
  // 9/100, and a coefficient within 1e-8 of an integer becomes that integer.
  const std::pair<const char*, const char*> cases[] = {
      // minus signs
      {"-1*x", "-x"},
      {"-(1)*x", "-x"},
      {"-1/x", "-1/x"},
      {"x*(-1)", "-x"},
      {"x/(-1)", "-x"},
      {"(a+b)*(-1)", "-(a+b)"},
      {"(-a)*(-b)", "a*b"},
      {"a*(-b)", "-a*b"},
      {"2*(-b)", "-2*b"},
      {"(-2)/(-b)", "2/b"},
      // nested products
      {"a/(b*c)", "a/b/c"},
      {"a/(b/c)", "a/b*c"},
      {"a•(b*c)", "a•(b*c)"},
      {"a/(b•c)", "a/(b•c)"},
      // zeros and units
      {"0*x", "0"},
      {"0*∞", "0"},
      {"0*0/0", "0"},
      {"x*0/y", "0"},
      {"1*x", "x"},
      {"x*1", "x"},
      {"x/1", "x"},
      {"1/x", "1/x"},
      {"x•1", "x"},
      // constants
      {"2*3", "6"},
      {"6/4", "3/2"},
      {"2*x/4", "1/2*x"},
      {"2*x*3", "6*x"},
      {"-2*x/2", "-x"},
      {"x/2*2", "x"},
      {"2*a•3*b", "6*a•b"},
      {"x*2", "x*2"},
      {"2.000000001*x*3", "6.000000003*x"},  // within 1e-8 of 6 was folded into 6
      {"2*x*0.5", "x"},
      {"2*x*(-0.5)", "-x"},
      {"x*0.3*0.3", "9/100*x"},
      {"x*1.23456789*2", "2.46913578*x"},
  };
  for (const auto& [text, simplified] : cases) {
    EXPECT_EQ(Text(Simplified(text)), simplified) << text;
  }
}

TEST_F(TAlgebraTest, ZeroOverZeroNeverCancelsToOne) {
  // Cancelling equal factors skips the factor 0, and a zero divisor is not folded: the
  // calculation of 0/0 or 2/0 still raises what it raises.
  const std::pair<const char*, const char*> cases[] = {
      {"0/0", "0/0"}, {"x*0/0", "x*0/0"}, {"0*y/(0*y)", "0*y/0"}, {"2/0", "2/0"}, {"x/0", "x/0"},
  };
  // In 0*y/(0*y) the divisor 0*y folds to 0, but the two zeros do not cancel, so the division by 0
  // remains.
  for (const auto& [text, simplified] : cases) {
    EXPECT_EQ(Text(Simplified(text)), simplified) << text;
  }
}

TEST_F(TAlgebraTest, ASignOutsideTheProductLevelIsRefusedByTheMerge) {
  // A + sign inside a product chain stops Simplify in the step that merges product operands.
  const TExpressionPtr odd = Chain<P>({"*", "+"}, Var("a"), Var("b"), Var("c"));
  ExpectRaises<EOperationNotApplicable>([&] { odd->Simplify(); },
                                        "Operation Merge product operands not applicable for +.");
}

// Many factors: a flat product simplifies in about linear time per pass, and the passes that
// repeat until nothing changes end.
TEST_F(TAlgebraTest, LongFlatProductsSimplify) {
  const int n = 10000;
  std::string distinct;
  std::string ones;
  std::string pairs;       // x0*x0*x1*x1*...: one group of equal bases per two factors
  std::string cancelling;  // x0/x0*x1/x1*...
  // For i = 1, pairs gets x0*x0 and cancelling gets x0/x0. ones alternates * and /, so it is
  // 1*1/1*1….
  for (int i = 0; i < n; ++i) {
    if (i > 0) {
      distinct += "*";
      ones += i % 2 ? "/" : "*";
      pairs += "*";
      cancelling += i % 2 ? "/" : "*";
    }
    distinct += "x" + std::to_string(i);
    ones += "1";
    pairs += "x" + std::to_string(i / 2);
    cancelling += "x" + std::to_string(i / 2);
  }
  const TExpressionPtr product = Simplified(distinct);
  // Distinct factors leave the chain flat with all its n-1 operations.
  EXPECT_EQ(As<P>(product).OperationCount(), n - 1);
  EXPECT_EQ(Text(Simplified(ones)), "1");
  const TExpressionPtr squares = Simplified(pairs);
  // Each equal pair merges into one square, leaving 5000 factors and 4999 operations. The last of
  // them is x4999^2.
  ASSERT_EQ(As<P>(squares).OperationCount(), n / 2 - 1);
  EXPECT_EQ(Text(As<P>(squares).Operands().back()), "x" + std::to_string(n / 2 - 1) + "^2");
  EXPECT_EQ(Text(Simplified(cancelling)), "1");
}

}  // namespace

// --- with the sum and power algebra ----------------------------------------------------------

namespace {

TEST_F(TAlgebraTest, EqualBasesMergeIntoPowers) {
  // Equal bases, including a sum in parentheses, add their exponents, and a factor divided by its
  // equal vanishes. A negative exponent becomes a division where the merged exponent is -1, as in
  // y/x, but stays written when it is -2. The • sign keeps x•x apart.
  const std::pair<const char*, const char*> cases[] = {
      {"x*y/x", "y"},
      {"x*x", "x^2"},
      {"x^2*x^3", "x^5"},
      {"x^2/x", "x"},
      {"x/x", "1"},
      {"x/x/y", "1/y"},
      {"2*x*x", "2*x^2"},
      {"(-x)*x", "-(x^2)"},
      {"y/x^-2", "y*x^2"},
      {"x^-1*y", "y/x"},
      {"x*x^-2", "1/x"},
      {"y*x^-2", "y*x^-2"},
      {"x•x", "x•x"},
      {"a*b*a/b/a", "a"},
      {"x*y*x*y", "x^2*y^2"},
      {"(a+b)*(a+b)", "(a+b)^2"},
      {"x^n/x", "x^(n-1)"},
      // a factor after "•" that moves to the front joins the merge of the next run
      {"a•x*a*x", "a^2*x^2"},
      {"a*b•b*a*b", "a^2*b^3"},
      {"a•(x*y)*a*(x*y)", "a^2*x^2*y^2"},
  };
  for (const auto& [text, simplified] : cases) {
    EXPECT_EQ(Text(Simplified(text)), simplified) << text;
  }
}

TEST_F(TAlgebraTest, SimplifiedProductsKeepTheirValues) {
  // The chosen values of x include a negative, so negated bases and merged odd powers are checked
  // against the original at both signs. y stays 1.25, away from zero.
  const char* cases[] = {"x*y/x*(-2)/y^2*x^3", "(-x)*(-y)*x/y*0.5", "x^-2*x/y*3/x^-1",
                         "(x+y)*(x+y)/(x+y)^3*4", "2*x*3/(6*x*y)*y"};
  for (const char* text : cases) {
    const TExpressionPtr original = Tree(text);
    const TExpressionPtr simplified = Simplified(text);
    for (const double x : {-1.5, 0.8, 2.0}) {
      const TPoint at{{"x", x}, {"y", 1.25}};
      ExpectNear(Evaluate(original, at), Evaluate(simplified, at),
                 std::string(text) + " -> " + Text(simplified));
    }
  }
}

TEST_F(TAlgebraTest, IntegralsOfLinearReciprocalsAndPowers) {
  TExpressionContext context(nullptr, nullptr, nullptr);
  const std::pair<const char*, const char*> cases[] = {
      {"1/(2*x+1)", "ln(|2*x+1|)/2"},
      {"1/(2*x)", "ln(|x|)/2"},
      {"3*x^2", "3*(x^(2+1)/(2+1))"},
  };
  for (const auto& [text, integral] : cases) {
    EXPECT_EQ(Text(Tree(text, &context)->Integrate(u"x")), integral) << text;
  }
  const char* checked[] = {"1/(2*x+1)", "1/(3-x)",     "3*x^2",  "y*x^3/2",
                           "1/(x*x)",   "(-x)*(-y)*x", "x/(4*y)"};
  for (const char* text : checked) {
    const TExpressionPtr f = Tree(text, &context);
    const TExpressionPtr integral = f->Integral(u"x");
    // Positive x keeps 1/(2*x+1) and 1/(x*x) away from their poles. 3-x stays positive at these
    // points as well.
    for (const double x : {0.5, 1.7, 2.5}) {
      const TPoint at{{"x", x}, {"y", -1.3}};
      ExpectNear(Evaluate(f, at), Slope(integral.get(), at, "x"),
                 std::string(text) + " -> " + Text(integral));
    }
  }
}

TEST_F(TAlgebraTest, QuotientRuleWithSums) {
  // The rule gives minus the derivative of the divisor, (1+0), over its square. The numerator 1
  // contributes nothing here.
  EXPECT_EQ(Text(Tree("1/(x+1)")->Derivative(u"x")), "-(1+0)/(x+1)^2");  // unsimplified
  const char* cases[] = {"x/(x+1)", "(x+2)/(x*x+1)/x", "x*(x+1)*(x-3)", "(x-1)/x*(x+2)",
                         "-x*(x+4)/(2-x)"};
  for (const char* text : cases) {
    const TExpressionPtr f = Tree(text);
    const TExpressionPtr d = f->Derivative(u"x");
    for (const double x : {-2.5, 0.7, 3.0}) {
      const TPoint at{{"x", x}};
      ExpectNear(Slope(f.get(), at, "x"), Evaluate(d, at), std::string(text) + " -> " + Text(d));
    }
  }
}

}  // namespace

namespace {

// The factories keep trees within the nesting limit: a product that would nest deeper raises,
// and every operation on the deepest one built, which the factories made a level or two deeper
// than a copy may be, ends normally or with the same error.
TEST_F(TAlgebraTest, ProductsNestedByFactoriesStayWithinTheDepthLimit) {
  TExpressionContext context(nullptr, nullptr, nullptr);
  TExpressionPtr product = Var("x");
  int levels = 0;
  ExpectRaises<EZuvevoru>(
      [&] {
        for (; levels < 5000; ++levels) {
          // Each round copies the whole tree under a division by x, then puts y before it, so
          // every round nests one level deeper. The factories raise before 5000 rounds.
          TExpressionPtr deeper = P::MakeDivision(product->Copy(false), Var("x"));
          product = P::MakeProduct(Var("y"), std::move(deeper));
        }
      },
      "Expression nesting too deep");
  // The depth guard is back at zero after the raise, so no level stays counted after the
  // unwinding.
  EXPECT_EQ(TDepthGuard::Depth(), 0);
  EXPECT_LT(levels, 5000);
  // product keeps the deepest tree built before the factory raised.
  ASSERT_NE(product, nullptr);
  const std::pair<const char*, std::function<void()>> operations[] = {
      {"WriteContext", [&] { product->WriteContext(&context); }},
      {"Simplify", [&] { product->Simplify(); }},
      {"Derivative", [&] { product->Derivative(u"x"); }},
      {"Integrate", [&] { product->Integrate(u"x"); }},
      {"Expand", [&] { As<P>(product).Expand(); }},
      {"Copy", [&] { product->Copy(true); }},
  };
  for (const auto& [name, operation] : operations) {
    try {
      // Each operation either ends normally or raises exactly the nesting error. Any other error
      // escapes the catch and fails the test.
      operation();
    } catch (const EZuvevoru& e) {
      EXPECT_EQ(Utf8(e.Message()), "Expression nesting too deep") << name;
    }
    // The depth guard is checked after each operation, whether it ended normally or raised.
    EXPECT_EQ(TDepthGuard::Depth(), 0) << name;
  }
}

}  // namespace
