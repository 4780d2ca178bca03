// Binary chains: the count check, bracketing by precedence and sign, the simplification
// pipeline, degeneration, the operand surgery, MakeBinary, the logical and relational chains,
// reports, contexts, and flat and deep chains.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "expressions_nodes_util.hpp"

using namespace NodeTest;
using ExpressionTest::ExpectRaises;
using ExpressionTest::Text;
using ExpressionTest::Utf8;

namespace {

using TChainTest = ExpressionTest::TPointSettings;
using TMaker = std::function<TExpressionPtr()>;

// Each helper returns a fresh node, since chains take their operands by move.
TExpressionPtr A() { return Var("a"); }
TExpressionPtr B() { return Var("b"); }
TExpressionPtr C() { return Var("c"); }
// Wraps its operand in a prefix minus node.
TExpressionPtr Minus(TExpressionPtr x) { return Pre("-", std::move(x)); }

using Sum = TSumExpression;
using Product = TProductExpression;
using Power = TPowerExpression;

// Views a node as a chain of binary operations, so the tests can read its operands and signs.
TBinaryOperationsExpression& AsChain(const TExpressionPtr& node) {
  return As<TBinaryOperationsExpression>(node);
}

// Each case holds a maker rather than a node, so every check builds its own tree.
struct TTextCase {
  const char* Expected;
  TMaker Make;
};

// A chain keeps exactly one sign fewer than it has operands, and OperationCount is the number of
// signs.
TEST_F(TChainTest, AChainHoldsOneOperandMoreThanSigns) {
  const TExpressionPtr sum = Chain<Sum>({"-", "+"}, A(), B(), C());
  const auto& chain = AsChain(sum);
  EXPECT_EQ(chain.OperationCount(), 2);
  EXPECT_FALSE(chain.IsDegenerated());
  EXPECT_EQ(chain.BinaryType(), TBinaryOperationType::botSum);
  EXPECT_EQ(Text(sum), "a-b+c");

  TStrings signs = Signs({"+", "-"});
  TExpressionList operands = List(A(), B());
  // Two signs for two operands are refused, and the lists are not taken. The checks that follow
  // show that the caller still holds both lists with their nodes.
  ExpectRaises<Rtl::EArgumentException>([&] { Sum(u"a+b", std::move(signs), std::move(operands)); },
                                        "Operator-Operand count");
  EXPECT_EQ(signs.size(), 2u) << "a refused chain leaves the lists with the caller";
  ASSERT_EQ(operands.size(), 2u);
  EXPECT_NE(operands[1], nullptr);
}

TEST_F(TChainTest, ReconstructEnclosesByPrecedenceAndSign) {
  // An operand is bracketed when its level binds less tightly than the chain's, or when it is a
  // same-level chain to the right of a minus. A negative operand is bracketed unless it starts the
  // chain or is an exponent; that covers a prefix minus, a negative literal, or a product or power
  // whose first factor is negative. Complex and boolean literals are bracketed too. Relational
  // binds tighter than logical, so a relation inside an & needs no brackets.
  const TTextCase cases[] = {
      {"a-(b+c)", [] { return Chain<Sum>({"-"}, A(), Chain<Sum>({"+"}, B(), C())); }},
      {"a+b*c", [] { return Chain<Sum>({"+"}, A(), Chain<Product>({"*"}, B(), C())); }},
      {"(a+b)*c", [] { return Chain<Product>({"*"}, Chain<Sum>({"+"}, A(), B()), C()); }},
      {"(a*b)^c", [] { return Chain<Power>({"^"}, Chain<Product>({"*"}, A(), B()), C()); }},
      {"a^-b", [] { return Chain<Power>({"^"}, A(), Minus(B())); }},
      {"-a+b", [] { return Chain<Sum>({"+"}, Minus(A()), B()); }},
      {"a+(-b)", [] { return Chain<Sum>({"+"}, A(), Minus(B())); }},
      {"a*(-b)", [] { return Chain<Product>({"*"}, A(), Minus(B())); }},
      {"a*(-2)", [] { return Chain<Product>({"*"}, A(), Lit("-2")); }},
      {"a^-2", [] { return Chain<Power>({"^"}, A(), Lit("-2")); }},
      {"-2+a", [] { return Chain<Sum>({"+"}, Lit("-2"), A()); }},
      {"a+√b", [] { return Chain<Sum>({"+"}, A(), Pre("√", B())); }},
      {"x+(-a*b)",
       [] { return Chain<Sum>({"+"}, Var("x"), Chain<Product>({"*"}, Minus(A()), B())); }},
      {"x+(-2*b)",
       [] { return Chain<Sum>({"+"}, Var("x"), Chain<Product>({"*"}, Lit("-2"), B())); }},
      {"-a*b+x",
       [] { return Chain<Sum>({"+"}, Chain<Product>({"*"}, Minus(A()), B()), Var("x")); }},
      // The minus that starts a product may sit deeper, at the start of its first power.
      {"x+(-a^b*c)",
       [] {
         // The power's base is -a, so the product begins with a minus and the whole product is
         // bracketed after the +.
         return Chain<Sum>({"+"}, Var("x"),
                           Chain<Product>({"*"}, Chain<Power>({"^"}, Minus(A()), B()), C()));
       }},
      {"x+(a+b)*c",
       [] {
         // Only the product's first operand, a sum, is bracketed; the product itself binds tighter
         // than the outer +.
         return Chain<Sum>({"+"}, Var("x"),
                           Chain<Product>({"*"}, Chain<Sum>({"+"}, A(), B()), C()));
       }},
      {"2+(3+2I)", [] { return Chain<Sum>({"+"}, Lit("2"), Lit("3+2I")); }},
      {"(3+2I)*a", [] { return Chain<Product>({"*"}, Lit("3+2I"), A()); }},
      {"a*2I", [] { return Chain<Product>({"*"}, A(), Lit("2I")); }},
      {"-2I+a", [] { return Chain<Sum>({"+"}, Lit("-2I"), A()); }},
      {"a-(-2I)", [] { return Chain<Sum>({"-"}, A(), Lit("-2I")); }},
      {"a+(True)", [] { return Chain<Sum>({"+"}, A(), Lit("True")); }},
      // A real and an imaginary number joined would read back as one complex literal.
      {"2+(2I)", [] { return Chain<Sum>({"+"}, Lit("2"), Lit("2I")); }},
      {"1e-5-(I)", [] { return Chain<Sum>({"-"}, Lit("1e-5"), Lit("I")); }},
      {"-2+(3I)", [] { return Chain<Sum>({"+"}, Minus(Lit("2")), Lit("3I")); }},
      {"(0+2I)*a", [] { return Chain<Product>({"*"}, Lit("0+2I"), A()); }},
      {"a&b≡c",
       [] {
         // The relation binds tighter than &, so it stays unbracketed as the right operand.
         return Chain<TLogicalExpression>({"&"}, A(),
                                          Chain<TRelationalExpression>({"≡"}, B(), C()));
       }},
      {"(a&b)≡c",
       [] {
         // The & chain binds less tightly than ≡, so it is bracketed even as the first operand.
         return Chain<TRelationalExpression>({"≡"}, Chain<TLogicalExpression>({"&"}, A(), B()),
                                             C());
       }},
      {"a≡(-b)", [] { return Chain<TRelationalExpression>({"≡"}, A(), Minus(B())); }},
      {"f(x)*a[i]-|b|",
       [] {
         // The indexing node carries its printed form "a[i]" as its primary text.
         auto item = std::make_unique<TIndexingExpression>(u"a[i]", u"a", List(Var("i")));
         // A call, an item and the || form are never bracketed inside a product or a sum.
         return Chain<Sum>({"-"}, Chain<Product>({"*"}, Call("f", Var("x")), std::move(item)),
                           Out("||", B()));
       }},
  };
  // Each maker builds a fresh tree, so no case shares nodes with another.
  for (const TTextCase& c : cases) EXPECT_EQ(Text(c.Make()), c.Expected);
}

// The first column is parsed and the second is the expected print, and that print must read back
// to itself. Brackets from the source are not always kept: (1e-5) and (-a) lose theirs, while
// (a-b)-c keeps its brackets.
TEST_F(TChainTest, BuiltChainsPrintTheBracketsTheyNeed) {
  const std::pair<const char*, const char*> cases[] = {
      {"x+(-a*b)", "x+(-a*b)"}, {"x+(-2*b)", "x+(-2*b)"},   {"x+((-a)^b*c)", "x+(-a^b*c)"},
      {"2+(2I)", "2+(2I)"},     {"(1e-5)-(I)", "1e-5-(I)"}, {"(0+2I)*a", "(0+2I)*a"},
      {"a-(b-c)", "a-(b-c)"},   {"(a-b)-c", "(a-b)-c"},     {"a≡(-b)", "a≡(-b)"},
  };
  for (const auto& [text, printed] : cases) {
    const TExpressionPtr tree = ExpressionTest::Tree(text);
    EXPECT_EQ(Text(tree), printed) << text;
    EXPECT_EQ(Text(ExpressionTest::Tree(printed)), printed) << "read back: " << printed;
  }
  // Parsing a-b+c gives one flat chain of two signs, not nested chains.
  const TExpressionPtr sum = ExpressionTest::Tree("a-b+c");
  ASSERT_EQ(AsChain(sum).OperationCount(), 2);
  EXPECT_EQ(AsChain(sum).Operators(), Signs({"-", "+"}));
  EXPECT_EQ(Utf8(ExpressionTest::Tree("a+b")->ToString()),
            "Binary operations (botSum). Count: 1 = a+b");
}

// The degenerated prefix is bracketed by the precedence of the sum it stands for, so the sum is
// enclosed inside the product.
TEST_F(TChainTest, DegeneratedOperandsAreEnclosedAsTheNodeTheyStandFor) {
  TExpressionPtr wrapped = Chain<Sum>({"+"}, B(), C());
  TExpressionPtr wrapper = Pre("~", std::move(wrapped));
  As<TUnaryOperatorExpression>(wrapper).Degenerate();
  EXPECT_EQ(Text(Chain<Product>({"*"}, A(), std::move(wrapper))), "a*(b+c)");
}

TEST_F(TChainTest, AnOperandOfAnUnknownClassIsRefused) {
  // This node class is unknown to the bracketing code. Rebuilding a chain that holds it raises,
  // even though the node supplies its own precedence and text.
  class TStrange : public TSimpleExpression {
   public:
    TStrange() : TSimpleExpression(u"strange") {}
    int ReadPrecedence() const override { return 1; }
    String Reconstruct() const override { return u"?"; }
    bool IsConstant() const override { return true; }
    bool DependsOn(const String&) const override { return false; }
    String Print(int) const override { return u"?"; }
  };
  const TExpressionPtr sum = Chain<Sum>({"+"}, A(), std::make_unique<TStrange>());
  ExpectRaises<EOperationNotApplicable>([&] { sum->Reconstruct(); },
                                        "Operation MustEnclose not applicable for strange.");
}

/// A chain that records the order of the pipeline's steps and what they see.
class TTracingChain : public TBinaryOperationsExpression {
 public:
  using TBinaryOperationsExpression::TBinaryOperationsExpression;
  // The steps are recorded in the order Simplify calls the hooks.
  std::vector<std::string> Steps;

  // The chain's text is recorded at this moment. It shows what the operands already look like when
  // Flatten runs.
  void Flatten() override { Steps.push_back("Flatten " + Utf8(Reconstruct())); }
  void RemoveNeutral() override { Steps.push_back("RemoveNeutral"); }
  void FoldConstants() override { Steps.push_back("FoldConstants"); }
};

// Flatten already sees a+b, so the -(-b) operand was simplified before the hooks ran. Each hook
// runs exactly once, in the order Flatten, RemoveNeutral, FoldConstants.
TEST_F(TChainTest, SimplifyRunsThePipelineOnceInItsFixedOrder) {
  TTracingChain chain(u"a+-(-b)", Signs({"+"}), List(A(), Minus(Minus(B()))));
  chain.Simplify();
  const std::vector<std::string> expected = {"Flatten a+b", "RemoveNeutral", "FoldConstants"};
  EXPECT_EQ(chain.Steps, expected) << "operands are simplified and unwrapped before the hooks";
}

// The node addresses are taken before the wrapping, and Simplify must keep them.
TEST_F(TChainTest, SimplifyLeavesTheWrappedNodesThemselves) {
  TExpressionPtr a = A();
  TExpressionPtr b = B();
  const TBaseExpression* nodeA = a.get();
  const TBaseExpression* nodeB = b.get();
  const TExpressionPtr logical = Chain<TLogicalExpression>({"&"}, Minus(Minus(std::move(a))),
                                                           Pre("~", Pre("~", std::move(b))));
  logical->Simplify();
  const auto& chain = AsChain(logical);
  ASSERT_EQ(chain.OperationCount(), 1);
  // Both double wrappers are removed, yet the chain holds the very same a and b nodes, not copies
  // of them.
  EXPECT_EQ(chain.Operands()[0].get(), nodeA);
  EXPECT_EQ(chain.Operands()[1].get(), nodeB);
  EXPECT_EQ(Text(logical), "a&b");
}

// After degeneration the chain has no signs, and This() points at its first operand. Its text and
// precedence are those of -a, so inside a product it is bracketed as the minus would be.
TEST_F(TChainTest, ADegeneratedChainStandsForItsFirstOperand) {
  TExpressionPtr sum = Chain<Sum>({"+", "-"}, Minus(A()), B(), C());
  auto& chain = AsChain(sum);
  chain.Degenerate();
  EXPECT_TRUE(chain.IsDegenerated());
  EXPECT_EQ(chain.OperationCount(), 0);
  EXPECT_TRUE(chain.Operators().empty());
  EXPECT_EQ(sum->This(), chain.Operands()[0].get());
  EXPECT_EQ(Text(sum), "-a");
  EXPECT_EQ(sum->Precedence(), TUtilities::GetOperatorPrecedence(TOperatorType::otMinus));
  EXPECT_EQ(Text(Chain<Product>({"*"}, B(), std::move(sum))), "b*(-a)");
}

// Each change keeps the signs one fewer than the operands. Deleting operand 0 takes the sign after
// it. DeleteNextOperand(k) removes operand k+1 together with the sign before it. InsertOperand
// puts the new sign after the new operand, and InsertNextOperand puts it before.
TEST_F(TChainTest, OperandSurgeryKeepsSignsInStep) {
  struct TSurgeryCase {
    const char* Expected;
    std::function<void(TBinaryOperationsExpression&)> Apply;
  };
  const TSurgeryCase cases[] = {
      {"b+c", [](auto& c) { c.DeleteOperand(0); }},
      {"a+c", [](auto& c) { c.DeleteNextOperand(0); }},
      {"a-b", [](auto& c) { c.DeleteNextOperand(1); }},
      {"d+a-b+c", [](auto& c) { c.InsertOperand(0, u"+", Var("d")); }},
      {"a-b-d+c", [](auto& c) { c.InsertNextOperand(1, u"-", Var("d")); }},
      {"a-b+c+d", [](auto& c) { c.InsertNextOperand(2, u"+", Var("d")); }},
  };
  for (const TSurgeryCase& c : cases) {
    const TExpressionPtr sum = Chain<Sum>({"-", "+"}, A(), B(), C());
    c.Apply(AsChain(sum));
    EXPECT_EQ(Text(sum), c.Expected);
    EXPECT_EQ(AsChain(sum).Operators().size() + 1, AsChain(sum).Operands().size());
  }
  const TExpressionPtr sum = Chain<Sum>({"-", "+"}, A(), B(), C());
  // Operand 2 is outside the deleted range and operand 3 outside the inserted range, although
  // InsertNextOperand(2) above appends. A refused change leaves the chain unchanged.
  ExpectRaises<Rtl::EArgumentOutOfRangeException>([&] { AsChain(sum).DeleteOperand(2); },
                                                  "Operand index 2 outside a-b+c");
  ExpectRaises<Rtl::EArgumentOutOfRangeException>(
      [&] { AsChain(sum).InsertOperand(3, u"+", Var("d")); }, "Operand index 3 outside a-b+c");
  EXPECT_EQ(Text(sum), "a-b+c");
}

// The result counts the operands that are plain real numbers, here 2 and -3. Each operand gets a
// flag, and its value is NaN when the flag is false. A prefix minus over a literal still counts as
// a number.
TEST_F(TChainTest, GetRealValuesFlagsThePlainNumbers) {
  const TExpressionPtr product =
      Chain<Product>({"*", "*", "*"}, Lit("2"), Var("x"), Minus(Lit("3")), Lit("π"));
  std::vector<bool> flags;
  std::vector<TFloat> values;
  EXPECT_EQ(AsChain(product).GetRealValues(flags, values), 2);
  EXPECT_EQ(flags, (std::vector<bool>{true, false, true, false}));
  ASSERT_EQ(values.size(), 4u);
  EXPECT_EQ(values[0], 2);
  EXPECT_TRUE(std::isnan(values[1]));
  EXPECT_EQ(values[2], -3);
  EXPECT_TRUE(std::isnan(values[3])) << "π is a named constant, not a plain number";
}

// Both Release and DestroyOperations leave no operands and no signs, after which OperationCount
// reads -1. Release hands the operands back to the caller.
TEST_F(TChainTest, ReleaseAndDestroyOperationsEmptyTheChain) {
  TExpressionPtr sum = Chain<Sum>({"+"}, A(), B());
  TExpressionList released = AsChain(sum).Release();
  EXPECT_EQ(released.size(), 2u);
  EXPECT_EQ(AsChain(sum).OperationCount(), -1);
  EXPECT_TRUE(AsChain(sum).Operators().empty());

  const TExpressionPtr other = Chain<Sum>({"+"}, A(), B());
  AsChain(other).DestroyOperations();
  EXPECT_EQ(AsChain(other).OperationCount(), -1);
}

// The sign chooses the chain's class, and it is repeated between every pair of operands. The
// overload that takes a type and a list of signs checks that one-sign-fewer count.
TEST_F(TChainTest, MakeBinaryJoinsOperandsIntoAChainOfTheSignsLevel) {
  const TExpressionPtr product = TBinaryOperationsExpression::MakeBinary(List(A(), B(), C()), u"*");
  ASSERT_TRUE(dynamic_cast<const Product*>(product.get()));
  EXPECT_EQ(AsChain(product).Operators(), Signs({"*", "*"}));
  EXPECT_EQ(Text(product), "a*b*c");
  EXPECT_EQ(Utf8(product->PrimaryValue()), "NOT_DEFINED");
  const TExpressionPtr relation = TBinaryOperationsExpression::MakeBinary(
      TBinaryOperationType::botRelational, List(A(), B()), Signs({"<"}));
  EXPECT_TRUE(dynamic_cast<const TRelationalExpression*>(relation.get()));
  ExpectRaises<Rtl::EArgumentException>(
      [] {
        TBinaryOperationsExpression::MakeBinary(TBinaryOperationType::botSum, List(A(), B()),
                                                Signs({"+", "+"}));
      },
      "Operator-Operand count");
}

// The copy of the parsed a-(b*c) drops the brackets the source had, holds new operand nodes, and
// marks its primary value "NOT_DEFINED". A sum offers no expansion.
TEST_F(TChainTest, ExplicitCopiesAreChainsOfTheSameKind) {
  const TExpressionPtr sum = ExpressionTest::Tree("a-(b*c)");
  const TExpressionPtr copy = AsChain(sum).CopyExplicit(false);
  ASSERT_TRUE(dynamic_cast<const Sum*>(copy.get()));
  EXPECT_EQ(Text(copy), "a-b*c");
  EXPECT_EQ(Utf8(copy->PrimaryValue()), "NOT_DEFINED");
  EXPECT_NE(AsChain(copy).Operands()[1].get(), AsChain(sum).Operands()[1].get());
  EXPECT_FALSE(AsChain(sum).CanExpand());
  EXPECT_EQ(AsChain(sum).Expand(), nullptr);
}

// A single operand is returned as the very same node, without being wrapped in a chain. Both
// overloads give null for an empty list.
TEST_F(TChainTest, MakeBinaryOfOneOperandIsThatOperand) {
  TExpressionPtr a = A();
  const TBaseExpression* node = a.get();
  EXPECT_EQ(TBinaryOperationsExpression::MakeBinary(List(std::move(a)), u"*").get(), node);
  EXPECT_EQ(TBinaryOperationsExpression::MakeBinary(TExpressionList{}, u"*"), nullptr);
  EXPECT_EQ(TBinaryOperationsExpression::MakeBinary(TBinaryOperationType::botSum, TExpressionList{},
                                                    TStrings{}),
            nullptr);
}

// Neither logical nor relational chains have derivative rules. They give 0 only for a variable
// they do not use, and integration always raises. A relational chain takes the precedence of the
// greater-than operator.
TEST_F(TChainTest, LogicalAndRelationalChainsRefuseDerivativesAndIntegrals) {
  const TExpressionPtr logical = Chain<TLogicalExpression>({"&"}, A(), B());
  EXPECT_EQ(AsChain(logical).BinaryType(), TBinaryOperationType::botLogical);
  EXPECT_EQ(Text(logical->Derivative(u"c")), "0");
  ExpectRaises<EOperationsDerivative>(
      [&] { logical->Derivative(u"a"); },
      "Derivative not defined for botLogical operations.\rDerivative can be calculated for the "
      "operations not depending on the variable.");
  ExpectRaises<EExpressionTypeIntegral>([&] { logical->Integrate(u"a"); },
                                        "Integral not defined for Logical expression type (a&b).");

  const TExpressionPtr relational = Chain<TRelationalExpression>({"<"}, A(), B());
  EXPECT_EQ(AsChain(relational).BinaryType(), TBinaryOperationType::botRelational);
  EXPECT_EQ(relational->Precedence(), TUtilities::GetOperatorPrecedence(TOperatorType::otGreater));
  ExpectRaises<EOperationsDerivative>(
      [&] { relational->Derivative(u"b"); },
      "Derivative not defined for botRelational operations.\rDerivative can be calculated for "
      "the operations not depending on the variable.");
  ExpectRaises<EExpressionTypeIntegral>(
      [&] { relational->Integrate(u"b"); },
      "Integral not defined for Relational expression type (a<b).");
}

// ToString shows the rebuilt text after "=", so the bracketed (-b) appears even though the chain
// was built without a primary text. Print lists each operand indented under the header, with each
// sign on its own line between them.
TEST_F(TChainTest, ReportsNameTheLevelAndTheCount) {
  const TExpressionPtr sum = std::make_unique<Sum>(u"a+b", Signs({"+"}), List(A(), B()));
  EXPECT_EQ(Utf8(sum->ToString()), "Binary operations (botSum). Count: 1 = a+b");
  const TExpressionPtr difference = Chain<Sum>({"-"}, A(), Minus(B()));
  EXPECT_EQ(Utf8(difference->ToString()), "Binary operations (botSum). Count: 1 = a-(-b)");
  EXPECT_EQ(Utf8(difference->Print(0)),
            "Binary operations (botSum). Count: 1\r  Variable: a\r-\r"
            "  Operator: - Position: opPrefix\r  Operand: \r    Variable: b");
}

// The chain takes its context from an operand that has one, even when that is not the first
// operand. Writing a context into the chain passes it on to every operand.
TEST_F(TChainTest, TheContextComesFromTheOperandsAndGoesToThem) {
  TExpressionContext first(nullptr, nullptr, nullptr);
  TExpressionContext second(nullptr, nullptr, nullptr);
  TExpressionPtr b = B();
  b->WriteContext(&first);
  const TExpressionPtr sum = Chain<Sum>({"+"}, A(), std::move(b));
  EXPECT_EQ(sum->Context(), &first);
  sum->WriteContext(&second);
  EXPECT_EQ(AsChain(sum).Operands()[0]->Context(), &second);
  EXPECT_EQ(AsChain(sum).Operands()[1]->Context(), &second);
}

// The sign alternates with the index: odd positions get +, even ones get -.
TEST_F(TChainTest, AFlatChainOfTenThousandOperandsIsFine) {
  TExpressionList operands;
  TStrings signs;
  for (int i = 0; i < 10000; ++i) {
    if (i > 0) signs.push_back(i % 2 ? u"+" : u"-");
    operands.push_back(Var("x"));
  }
  const TExpressionPtr sum =
      std::make_unique<Sum>(String(SNotDefined), std::move(signs), std::move(operands));
  const String text = sum->Reconstruct();
  // Each x and each sign is one character, so 10000 x's and 9999 signs give 2*10000-1 characters.
  EXPECT_EQ(text.size(), 2u * 10000 - 1);
  EXPECT_TRUE(sum->DependsOn(u"x"));
  sum->Simplify();  // x + x - x + x - ...: 5001 terms added, 4999 subtracted
  EXPECT_EQ(Text(sum), "2*x");
}

// Each round adds a sum and a product, so the tree is 40000 chains deep. DependsOn is guarded as
// well as Reconstruct, and the guard's depth returns to 0 after both raise.
TEST_F(TChainTest, ChainsNestedBeyondTheDepthLimitRaiseAndAreFreed) {
  TExpressionPtr node = A();
  for (int i = 0; i < 20000; ++i)
    node = Chain<Sum>({"+"}, B(), Chain<Product>({"*"}, C(), std::move(node)));
  ExpectRaises<EZuvevoru>([&] { node->Reconstruct(); }, "Expression nesting too deep");
  ExpectRaises<EZuvevoru>([&] { node->DependsOn(u"y"); }, "Expression nesting too deep");
  EXPECT_EQ(TDepthGuard::Depth(), 0);
  node.reset();
}

}  // namespace
