// Unary operator node: bracketing, simplification, the factories and recognisers, derivatives
// and integrals, reports, substitution and contexts, and trees deeper than any walk allows.
#include <gtest/gtest.h>

#include <functional>

#include "expressions_nodes_util.hpp"

using namespace NodeTest;
using ExpressionTest::ExpectRaises;
using ExpressionTest::Text;
using ExpressionTest::Utf8;

namespace {

using TUnaryTest = ExpressionTest::TPointSettings;
using TMaker = std::function<TExpressionPtr()>;

// Each call builds a new variable node, because an operand is moved into the node that takes it
// and so cannot be shared between two trees.
TExpressionPtr A() { return Var("a"); }
TExpressionPtr X() { return Var("x"); }

/// A leaf of a class that no bracketing rule knows.
class TStrangeExpression : public TSimpleExpression {
 public:
  // The name "strange" given here is the one the refusal message quotes in
  // AnOperandOfAnUnknownClassIsRefused.
  TStrangeExpression() : TSimpleExpression(u"strange") {}
  int ReadPrecedence() const override { return 1; }
  String Reconstruct() const override { return u"?"; }
  // A constant leaf that depends on no variable, so only its class, not its value, decides how a
  // unary node treats it.
  bool IsConstant() const override { return true; }
  bool DependsOn(const String&) const override { return false; }
  String Print(int) const override { return u"?"; }
};

// A case keeps a maker rather than a tree, so each check calls Make once and owns a fresh tree it
// can move from or change.
struct TTextCase {
  const char* Expected;
  TMaker Make;
};

TEST_F(TUnaryTest, ReconstructEnclosesWhatWouldReadBackOtherwise) {
  // Each case builds its tree with the helper constructors and compares the reconstructed UTF-8
  // text, so the cases pin down when an operand gets brackets and when it stays bare.
  const TTextCase cases[] = {
      {"-(-a)", [] { return Pre("-", Pre("-", A())); }},
      {"-(a+b)", [] { return Pre("-", Chain<TSumExpression>({"+"}, A(), Var("b"))); }},
      {"-(-2)", [] { return Pre("-", Lit("-2")); }},
      {"-2", [] { return Pre("-", Lit("2")); }},
      {"-(3+2I)", [] { return Pre("-", Lit("3+2I")); }},
      {"¬(True)", [] { return Pre("¬", Lit("True")); }},
      {"(-a)!", [] { return Post("!", Pre("-", A())); }},
      {"(√x)!", [] { return Post("!", Pre("√", X())); }},
      {"x!!", [] { return Post("!", Post("!", X())); }},
      {"-x!", [] { return Pre("-", Post("!", X())); }},
      {"√x", [] { return Pre("√", X()); }},
      {"-f(x)", [] { return Pre("-", Call("f", X())); }},
      {"2.5!", [] { return Post("!", Lit("2.5")); }},
      // A prefix sign before a minus would read as a subtraction: √-x is no expression.
      {"√(-x)", [] { return Pre("√", Pre("-", X())); }},
      {"¬(-x)", [] { return Pre("¬", Pre("-", X())); }},
      {"√(-4)", [] { return Pre("√", Lit("-4")); }},
      // Outfix bars never enclose, except around a "/" that a derivative would split at.
      {"|a+b|", [] { return Out("||", Chain<TSumExpression>({"+"}, A(), Var("b"))); }},
      {"|-x|", [] { return Out("||", Pre("-", X())); }},
      {"‖x‖", [] { return Out("‖‖", X()); }},
      {"|(a/b)|", [] { return Out("||", Chain<TProductExpression>({"/"}, A(), Var("b"))); }},
      // Bars pair up by counting: ||-x|| would read as || and -x||; and a bar inside brackets
      // inside bars would read as the end of the outer pair: the absolute value is abs there.
      {"abs(|-x|)", [] { return Out("||", Out("||", Pre("-", X()))); }},
      {"abs(|a|+b)",
       [] { return Out("||", Chain<TSumExpression>({"+"}, Out("||", A()), Var("b"))); }},
      {"‖(|x|)‖", [] { return Out("‖‖", Out("||", X())); }},
      {"abs(f(|x|))", [] { return Out("||", Call("f", Out("||", X()))); }},
      {"abs(a/b+|x|)",
       [] {
         // This case combines two rules: the "/" needs brackets and a nested bar is inside, so the
         // outer bars turn into abs(...).
         return Out("||",
                    Chain<TSumExpression>({"+"}, Chain<TProductExpression>({"/"}, A(), Var("b")),
                                          Out("||", X())));
       }},
  };
  // Text calls Reconstruct, so a failure here shows the bracketing and not the simplified form.
  for (const TTextCase& c : cases) EXPECT_EQ(Text(c.Make()), c.Expected);
}

// A degenerated node is bracketed by the class it stands for: the tilde wrapper stands for -x, so
// √ encloses it just as √(-x) is enclosed in the table above.
TEST_F(TUnaryTest, ADegeneratedOperandIsEnclosedAsTheNodeItStandsFor) {
  TExpressionPtr inner = Pre("~", Pre("-", X()));
  As<TUnaryOperatorExpression>(inner).Degenerate();  // now stands for -x
  EXPECT_EQ(Text(Pre("√", std::move(inner))), "√(-x)");
}

TEST_F(TUnaryTest, AnOperandOfAnUnknownClassIsRefused) {
  // Building the node succeeds; the refusal comes only when the bracketing rule looks at the
  // operand's class during Reconstruct.
  const TExpressionPtr node = Pre("-", std::make_unique<TStrangeExpression>());
  ExpectRaises<EOperationNotApplicable>([&] { node->Reconstruct(); },
                                        "Operation Unary Enclose not applicable for strange.");
}

// The text simplified in place and printed again.
std::string Simplified(const std::string& text) {
  // The tree is built from text without a context and simplified in place, so the result is the
  // root's own reconstruction after folding.
  TExpressionPtr node = ExpressionTest::Tree(text);
  node->Simplify();
  return Text(node);
}

TEST_F(TUnaryTest, SimplifyFoldsWhatTheOperatorTypeKnows) {
  // Only values the operator type can fold change: √9 gives 3 but √8 and √(-4) stay, 0! and 1!
  // give 1 but 5! stays, and |-x| drops the inner minus to give |x|. The operand is simplified
  // first, so √(-(-9)) becomes √9 and then 3.
  const std::pair<const char*, const char*> cases[] = {
      {"-(-a)", "a"},       {"-(0)", "0"},      {"¬True", "False"},  {"¬False", "True"},
      {"¬a", "¬a"},         {"√9", "3"},        {"√8", "√8"},        {"√(-4)", "√(-4)"},
      {"√2.25", "√2.25"},   {"√∞", "∞"},        {"0!", "1"},         {"1!", "1"},
      {"5!", "5!"},         {"|-2.5|", "2.5"},  {"|-x|", "|x|"},     {"|0|", "0"},
      {"~~x", "x"},         {"x''", "x"},       {"x``", "x"},        {"~x'", "~x'"},
      {"√(-(-9))", "3"},  // the operand first
      {"f(-(-x))", "f(x)"}, {"a[√16]", "a[4]"}, {"-(-a)+√9", "a+3"},
  };
  for (const auto& [text, simplified] : cases) EXPECT_EQ(Simplified(text), simplified) << text;
}

TEST_F(TUnaryTest, ASimplifiedNodeStandsForItsOperand) {
  // Simplifying -(-a) does not replace the root pointer; the outer node degenerates and from then
  // on answers every query as its operand a.
  TExpressionPtr node = Pre("-", Pre("-", A()));
  node->Simplify();
  const auto& unary = As<TUnaryOperatorExpression>(node);
  EXPECT_TRUE(unary.IsDegenerated());
  // A degenerated node has an empty sign, and This() hands back the operand, so recognisers,
  // precedence and derivatives all follow the variable.
  EXPECT_EQ(unary.Sign(), u"");
  EXPECT_EQ(node->This(), unary.Operand());
  EXPECT_TRUE(TVariableExpression::IsVariable(node.get(), u"a"));
  EXPECT_EQ(node->Precedence(), TUtilities::GetVariablePrecedence());
  EXPECT_EQ(Text(node->Derivative(u"a")), "1");
}

TEST_F(TUnaryTest, SquareRootOfAPowerHalvesAnExponentThatKeepsTheValue) {
  // The exponent is halved only where the value stays the same. x^4 gives x^2 because both are
  // non-negative, while x^2 gives |x| because (-3)^2 is 9 and √9 is 3, not -3.
  const std::pair<const char*, const char*> cases[] = {
      {"√(x^4)", "x^2"},
      {"√(x^3)", "x^(3/2)"},
      // √(x^2) is |x| and √(x^6) is |x|^3: halving would change the value of a negative x.
      {"√(x^2)", "|x|"},
      {"√(x^6)", "|x|^3"},
      // √(x^n) is no x^(n/2) for a negative x and an even n: it stays.
      {"√(x^n)", "√(x^n)"},
      {"√(|x|^n)", "|x|^(n/2)"},
      {"√(x^(1/3))", "x^(1/6)"},
  };
  // The input text is added to the failure message so that a broken case can be found among the
  // seven.
  for (const auto& [text, simplified] : cases) EXPECT_EQ(Simplified(text), simplified) << text;
}

TEST_F(TUnaryTest, FactoriesFoldTheirFixedPoints) {
  using U = TUnaryOperatorExpression;
  // The factories fold their fixed points when they build the node: Negate(0.0) gives 0, and Sqrt
  // gives back ∞, 1 and NaN unchanged. For any other operand, such as x, they build the unary
  // node.
  const TTextCase cases[] = {
      {"-2", [] { return U::Negate(Lit("2")); }}, {"0", [] { return U::Negate(Lit("0.0")); }},
      {"-x", [] { return U::Negate(X()); }},      {"∞", [] { return U::Sqrt(Lit("∞")); }},
      {"1", [] { return U::Sqrt(Lit("1")); }},    {"NaN", [] { return U::Sqrt(Lit("NaN")); }},
      {"√x", [] { return U::Sqrt(X()); }},        {"1", [] { return U::Factorial(Lit("0")); }},
      {"x!", [] { return U::Factorial(X()); }},   {"0", [] { return U::Abs(Lit("0")); }},
      {"|x|", [] { return U::Abs(X()); }},
  };
  for (const TTextCase& c : cases) {
    const TExpressionPtr node = c.Make();
    EXPECT_EQ(Text(node), c.Expected);
    // The made node's stored text matches its reconstruction, so GetText of a node built by a
    // factory is derived from its sign and operand.
    EXPECT_EQ(Utf8(node->GetText()), c.Expected);  // a made node prints from its parts
  }
}

TEST_F(TUnaryTest, NegateHandsBackTheOperandOfAMinus) {
  TExpressionPtr u = Chain<TSumExpression>({"+"}, A(), Var("b"));
  const TBaseExpression* inner = u.get();
  // Negating a node that is already a minus gives back the inner operand itself; the pointer
  // comparison below checks that it is not a copy.
  const TExpressionPtr result = TUnaryOperatorExpression::Negate(Pre("-", std::move(u)));
  EXPECT_EQ(result.get(), inner);
  // Negating a literal gives a literal, not a unary node around one.
  EXPECT_TRUE(
      dynamic_cast<const TLiteralExpression*>(TUnaryOperatorExpression::Negate(Lit("2")).get()));
}

TEST_F(TUnaryTest, RecognisersLookAtTheNodeAndItsOperand) {
  using U = TUnaryOperatorExpression;
  // IsNegation is true for a prefix minus over the literal 1 and false over 2, so it recognises a
  // negated one and not every minus.
  EXPECT_TRUE(U::IsNegation(Pre("-", Lit("1")).get()));
  EXPECT_FALSE(U::IsNegation(Lit("-1").get()));  // the literal's own IsNegation
  EXPECT_FALSE(U::IsNegation(Pre("-", Lit("2")).get()));
  TExpressionPtr wrapper = Pre("~", Pre("-", Lit("1")));
  // After Degenerate the tilde wrapper stands for -1, so it counts as a negation and no longer as
  // a tilde.
  As<U>(wrapper).Degenerate();
  EXPECT_TRUE(U::IsNegation(wrapper.get()));
  EXPECT_FALSE(U::IsUnary(wrapper.get(), TOperatorType::otTilde));

  const TExpressionPtr root = Pre("√", X());
  EXPECT_TRUE(U::IsUnary(root.get(), TOperatorType::otSquareRoot));
  // The optional third argument also requires the operand to be the variable of that name, so y
  // fails where x passes.
  EXPECT_TRUE(U::IsUnary(root.get(), TOperatorType::otSquareRoot, u"x"));
  EXPECT_FALSE(U::IsUnary(root.get(), TOperatorType::otSquareRoot, u"y"));
  EXPECT_FALSE(U::IsUnary(root.get(), TOperatorType::otMinus));
  EXPECT_FALSE(U::IsUnary(X().get(), TOperatorType::otMinus));
}

TEST_F(TUnaryTest, DerivativesByOperatorType) {
  // A minus gives -1 for x and 0 for a y that does not depend on x; √ gives 1/(2*√x) and bars give
  // sgn(x). A factorial of an operand free of x gives 0.
  const TTextCase cases[] = {
      {"-1", [] { return Pre("-", X())->Derivative(u"x"); }},
      {"0", [] { return Pre("-", Var("y"))->Derivative(u"x"); }},
      {"1/(2*√x)", [] { return Pre("√", X())->Derivative(u"x"); }},
      {"sgn(x)", [] { return Out("||", X())->Derivative(u"x"); }},
      {"0", [] { return Post("!", Var("y"))->Derivative(u"x"); }},
  };
  for (const TTextCase& c : cases) EXPECT_EQ(Text(c.Make()), c.Expected);

  // The derivative of -x is the negation of the literal 1, and Negate folds that to a literal.
  const TExpressionPtr minus = Pre("-", X())->Derivative(u"x");
  EXPECT_TRUE(dynamic_cast<const TLiteralExpression*>(minus.get())) << "Negate of the literal 1";
  // The factorial and ¬ derivatives raise only when the operand depends on the variable; the
  // message lines are joined with \r.
  ExpectRaises<EOperatorDerivative>(
      [] { Post("!", X())->Derivative(u"x"); },
      "Derivative not defined for ! operator.\rDerivative can be calculated for the operand(s) "
      "not depending on the variable.");
  ExpectRaises<EOperatorDerivative>(
      [] { Pre("¬", X())->Derivative(u"x"); },
      "Derivative not defined for ¬ operator.\rDerivative can be calculated for the operand(s) "
      "not depending on the variable.");
}

// SqrtDerivative takes ownership of its operand; the chain rule reaches the operand's own
// derivative, so the factorial inside raises the same error.
TEST_F(TUnaryTest, SqrtDerivativeConsumesItsOperand) {
  EXPECT_EQ(Text(TUnaryOperatorExpression::SqrtDerivative(Var("y"), u"x")), "0");
  EXPECT_EQ(Text(TUnaryOperatorExpression::SqrtDerivative(X(), u"x")), "1/(2*√x)");
  ExpectRaises<EOperatorDerivative>(
      [] { TUnaryOperatorExpression::SqrtDerivative(Post("!", X()), u"x"); },
      "Derivative not defined for ! operator.\rDerivative can be calculated for the operand(s) "
      "not depending on the variable.");
}

TEST_F(TUnaryTest, IntegralsByOperatorType) {
  // The integrals follow the operator type: √x gives (2/3)*x^(3/2), and a minus negates the
  // operand's integral, so -y integrates to -y*x.
  EXPECT_EQ(Text(Pre("√", X())->Integrate(u"x")), "(2/3)*x^(3/2)");
  EXPECT_EQ(Text(Pre("-", X())->Integrate(u"x")), "-((1/2)*x^2)");
  EXPECT_EQ(Text(Pre("-", Var("y"))->Integrate(u"x")), "-y*x");
  EXPECT_EQ(Text(Out("||", X())->Integrate(u"x")), "(x*|x|)/2");
  const TExpressionPtr rootOfSquare = Pre("√", Chain<TPowerExpression>({"^"}, X(), Lit("2")));
  // √(x^2) has no rule of its own, so OwnIntegral returns nullptr instead of raising; Integrate
  // raises for the factorial and ¬ cases below.
  EXPECT_EQ(rootOfSquare->OwnIntegral(u"x"), nullptr);
  ExpectRaises<EExpressionTypeIntegral>([] { Post("!", X())->Integrate(u"x"); },
                                        "Integral not defined for ! expression type (x!).");
  ExpectRaises<EExpressionTypeIntegral>([] { Pre("¬", X())->Integrate(u"x"); },
                                        "Integral not defined for ¬ expression type (¬x).");
}

TEST_F(TUnaryTest, ReportsNameSignPositionAndOperand) {
  const TExpressionPtr node = Pre("-", X());
  // ToString gives one line; Print(1) indents by two spaces per level, so the operand printed at
  // the next level starts with four spaces, and the lines are separated by \r.
  EXPECT_EQ(Utf8(node->ToString()), "Unary operation: - Position: opPrefix Operand: x");
  EXPECT_EQ(Utf8(node->Print(1)), "  Operator: - Position: opPrefix\r  Operand: \r    Variable: x");
  EXPECT_EQ(Utf8(Out("||", X())->ToString()), "Unary operation: || Position: opOutfix Operand: x");
}

TEST_F(TUnaryTest, ReplaceSubstitutesACopyForTheVariableOperand) {
  const TExpressionPtr node = Pre("-", X());
  auto& unary = As<TUnaryOperatorExpression>(node);
  const TExpressionPtr two = Lit("2");
  // Replace returns the number of substitutions: 0 for a variable that does not occur, and 1 after
  // x is replaced.
  EXPECT_EQ(unary.Replace(u"y", *two), 0);
  EXPECT_EQ(unary.Replace(u"x", *two), 1);
  EXPECT_EQ(Text(node), "-2");
  // The operand afterwards is a new node and not the literal passed in, which the caller still
  // owns.
  EXPECT_NE(unary.Operand(), two.get());
  // PrimaryValue records the substitution in the form Replace{x->2}.
  EXPECT_EQ(Utf8(node->PrimaryValue()), "Replace{x->2}(NOT_DEFINED)");
}

TEST_F(TUnaryTest, ExplicitCopiesAreNewNodesOfTheirParts) {
  TExpressionPtr node = Pre("√", Pre("-", X()));
  // CopyExplicit builds new nodes throughout, so the copy's operand is a different object from the
  // original's.
  const TExpressionPtr copy = As<TUnaryOperatorExpression>(node).CopyExplicit(false);
  EXPECT_EQ(Text(copy), "√(-x)");
  EXPECT_NE(As<TUnaryOperatorExpression>(copy).Operand(),
            As<TUnaryOperatorExpression>(node).Operand());

  TExpressionPtr twice = Pre("-", Pre("-", X()));
  // The copy of a degenerated node is a copy of the node it stands for, here a bare variable and
  // not a unary wrapper.
  twice->Simplify();
  EXPECT_TRUE(dynamic_cast<const TVariableExpression*>(
      As<TUnaryOperatorExpression>(twice).CopyExplicit(false).get()));
}

TEST_F(TUnaryTest, TheContextComesFromTheOperandAndGoesToIt) {
  TExpressionContext first(nullptr, nullptr, nullptr);
  TExpressionContext second(nullptr, nullptr, nullptr);
  TExpressionPtr operand = X();
  // The node reads its context from the operand when it is built; writing a context on the node
  // later passes it down to the operand.
  operand->WriteContext(&first);
  TExpressionPtr node = Pre("-", std::move(operand));
  EXPECT_EQ(node->Context(), &first);
  node->WriteContext(&second);
  EXPECT_EQ(As<TUnaryOperatorExpression>(node).Operand()->Context(), &second);
}

TEST_F(TUnaryTest, FactoriesNestBeyondTheDepthLimitAndTheTreeIsStillFreed) {
  TExpressionPtr node = X();
  // Each factory call wraps the tree once more, so 20000 calls give a chain of roots deeper than
  // the walks allow.
  for (int i = 0; i < 20000; ++i) node = TUnaryOperatorExpression::Sqrt(std::move(node));
  // Reconstruct, Simplify and DependsOn each stop with the depth error instead of running out of
  // stack.
  ExpectRaises<EZuvevoru>([&] { node->Reconstruct(); }, "Expression nesting too deep");
  ExpectRaises<EZuvevoru>([&] { node->Simplify(); }, "Expression nesting too deep");
  ExpectRaises<EZuvevoru>([&] { node->DependsOn(u"x"); }, "Expression nesting too deep");
  // The depth counter is back at 0 after the three raises, so the guard also unwinds when a walk
  // ends with an exception.
  EXPECT_EQ(TDepthGuard::Depth(), 0);
  node.reset();  // freed without recursion
}

}  // namespace
