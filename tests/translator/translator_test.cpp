// Translator: construction in slot order and its overridable steps, the variable interface,
// calculation end to end, the formula building of every node class with its failures, and the
// formula lists.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/utilities.hpp"
#include "core/variables_standard.hpp"
#include "expect_raises.hpp"
#include "translator/translator.hpp"

using namespace Zuvevoru;
using Rtl::String;

namespace {

// Converts the translator's UTF-16 strings to UTF-8 so gtest can print and compare them; U goes
// the other way, so test equations can be written with UTF-8 literals such as "√" and "≠".
std::string Utf8(std::u16string_view s) { return Rtl::ToUtf8(s); }
String U(std::string_view s) { return Rtl::FromUtf8(s); }

using TestSupport::ExpectRaises;

// Each test gets a fresh translator and a format setting whose decimal separator is '.', which the
// expected texts such as "2.5" depend on.
class TranslatorTest : public ::testing::Test {
 protected:
  // Builds and calculates the equation in one call, then renders the value with SafeToString:
  // "10/4" gives "2.5". Exceptions from Calculate pass through to ExpectRaises.
  std::string Result(const std::string& equation) {
    return Utf8(TUtilities::SafeToString(FTranslator->Calculate(U(equation))));
  }

  // Declared before FTranslator, so the format setting is in force when the translator is created.
  // Members are destroyed in reverse order, so the translator also goes before the setting is
  // restored.
  Rtl::TScopedFormatSettings FSettings{Rtl::TFormatSettings{u'.', u','}};
  std::unique_ptr<TTranslator> FTranslator = TTranslator::Create();
};

// --- construction ---------------------------------------------------------------------------

TEST(TranslatorConstruction, EveryFieldIsSetAndTheContextSeesTheThreeRegistries) {
  // A fresh translator has a non-empty operator table, no functions and no variables. Its context
  // holds the very same three registry objects, not copies.
  const auto t = TTranslator::Create();
  ASSERT_NE(t->Variables(), nullptr);
  EXPECT_EQ(t->Variables()->ClassType(), TAutoVariableSet::ClassInfo());
  ASSERT_NE(t->Operations(), nullptr);
  EXPECT_EQ(t->Operations()->ClassType(), TAutoOperations::ClassInfo());
  EXPECT_GT(t->Operations()->Operators()->Count(), 0);
  EXPECT_EQ(t->Derivatives()->ClassType(), TAutoDerivativeContext::ClassInfo());
  EXPECT_EQ(t->Integrals()->ClassType(), TAutoIntegralContext::ClassInfo());
  EXPECT_EQ(t->Functions()->Count(), 0);
  ASSERT_NE(t->Context(), nullptr);
  EXPECT_EQ(t->Context()->Derivatives(), t->Derivatives());
  EXPECT_EQ(t->Context()->Integrals(), t->Integrals());
  EXPECT_EQ(t->Context()->Functions(), t->Functions());
  EXPECT_EQ(t->VariableCount(), 0);
}

/// Records the creators in the order they run; installs an empty operation set and keeps a
/// variable set made before the inherited creator runs.
class TRecordingTranslator : public TTranslator {
 public:
  // The log belongs to the test and must outlive construction, since the creators write to it
  // while Create runs.
  TRecordingTranslator(TCreateKey key, std::vector<std::string>* log)
      : TTranslator(key), FLog(log) {
    FVariables = std::make_unique<TVariableSet>();
  }

 protected:
  // Each override logs first and then delegates, so the log shows the order in which the base
  // class calls the creators.
  void CreateVariables() override {
    FLog->push_back("variables");
    TTranslator::CreateVariables();
  }
  void CreateOperations() override {
    FLog->push_back("operations");
    // The set is filled before the inherited creator runs. The test then sees an operation set
    // with no operators, so "1+2" cannot resolve +.
    FOperations = std::make_unique<TOperationSet>();
    TTranslator::CreateOperations();
  }
  void CreateDerivatives() override {
    FLog->push_back("derivatives");
    TTranslator::CreateDerivatives();
  }
  void CreateIntegrals() override {
    FLog->push_back("integrals");
    TTranslator::CreateIntegrals();
  }
  void CreateFunctions() override {
    FLog->push_back("functions");
    TTranslator::CreateFunctions();
  }
  void CreateExpressionContext() override {
    // The context is made last, over the three registries already there.
    EXPECT_NE(FDerivatives, nullptr);
    EXPECT_NE(FIntegrals, nullptr);
    EXPECT_NE(FFunctions, nullptr);
    FLog->push_back("context");
    TTranslator::CreateExpressionContext();
  }

 private:
  std::vector<std::string>* FLog;
};

TEST(TranslatorConstruction, CreatorsRunInSlotOrderAndDescendantsPreemptThem) {
  std::vector<std::string> log;
  // Create forwards &log to the constructor after the key. The creators have all run by the time
  // Create returns, so the log is complete here.
  const auto t = TTranslator::Create<TRecordingTranslator>(&log);
  EXPECT_EQ(log, (std::vector<std::string>{"variables", "operations", "derivatives", "integrals",
                                           "functions", "context"}));
  // The fields set first were kept: a plain variable set, an operation set with no operators.
  EXPECT_EQ(t->Variables()->ClassType(), TVariableSet::ClassInfo());
  EXPECT_EQ(t->Operations()->ClassType(), TOperationSet::ClassInfo());
  // This is a plain TEST with no fixture, so the format setting is made locally before any value
  // is rendered.
  Rtl::TScopedFormatSettings settings{Rtl::TFormatSettings{u'.', u','}};
  // With no operators, both + and the sin function fail, yet a bare literal needs no operator and
  // still calculates to 2.5.
  ExpectRaises<EBinaryOperatorNotFound>(
      [&] { t->Calculate(u"1+2"); },
      "Binary operator + not found for operand types TFloat and TFloat.");
  ExpectRaises<EFunctionNotFound>([&] { t->Calculate(u"sin(1)"); },
                                  "Function not found \"sin(TFloat)\".");
  EXPECT_EQ(Utf8(TUtilities::SafeToString(t->Calculate(u"2.5"))), "2.5");
}

// --- variables ------------------------------------------------------------------------------

TEST_F(TranslatorTest, AddingANameTwiceKeepsTheFirstVariable) {
  // Adding by name returns true only for a new name. The second Add with x returns false, so the
  // value 1 stays.
  EXPECT_TRUE(FTranslator->Add(u"x", 1.0));
  EXPECT_FALSE(FTranslator->Add(u"x", 2.0));
  auto other = std::make_unique<TRealVariable>(u"x", 3.0);
  EXPECT_FALSE(FTranslator->Add(std::move(other)));
  ASSERT_NE(other, nullptr) << "a refused variable stays with the caller";
  EXPECT_EQ(FTranslator->VariableCount(), 1);
  EXPECT_EQ(FTranslator->Get(u"x")->Value().AsFloat(), 1.0);
  EXPECT_EQ(Result("x"), "1");
  // Names are exact: X is another variable, and the empty name is a name like any other.
  EXPECT_TRUE(FTranslator->Add(u"X", 4.0));
  EXPECT_TRUE(FTranslator->Add(u"", 5.0));
  // A null variable pointer is refused. The count stays at 3: x, X and the empty name.
  EXPECT_FALSE(FTranslator->Add(std::unique_ptr<TVariable>()));
  EXPECT_EQ(FTranslator->VariableCount(), 3);
}

TEST_F(TranslatorTest, GetAndDeleteByNameAndPosition) {
  FTranslator->Add(u"a", 1.0);
  FTranslator->Add(std::make_unique<TBooleanVariable>(u"b", true));
  FTranslator->Add(u"c", 3.0);
  // Positions are zero-based in insertion order: a is 0, b is 1, c is 2. Indexes 3 and -1 give
  // nullptr rather than raising, and name lookup is case-sensitive.
  EXPECT_EQ(FTranslator->Get(1)->Name(), u"b");
  EXPECT_EQ(FTranslator->Get(u"c"), FTranslator->Get(2));
  EXPECT_EQ(FTranslator->Get(3), nullptr);
  EXPECT_EQ(FTranslator->Get(-1), nullptr);
  EXPECT_EQ(FTranslator->Get(u"C"), nullptr);

  // Delete hands the variable back alive and the set forgets it.
  std::unique_ptr<TVariable> b = FTranslator->Delete(u"b");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Value().AsType<bool>(), true);
  EXPECT_FALSE(FTranslator->VariableExists(u"b"));
  // After b is gone the set holds a and c, so position 0 is a. Deleting a missing name or position
  // 5 gives nullptr and leaves the count at 1.
  std::unique_ptr<TVariable> a = FTranslator->Delete(0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Name(), u"a");
  EXPECT_EQ(FTranslator->Delete(u"a"), nullptr);
  EXPECT_EQ(FTranslator->Delete(5), nullptr);
  EXPECT_EQ(FTranslator->VariableCount(), 1);
  // Only c remains, and the error names a, the first missing name in reading order.
  ExpectRaises<EVariableNotFound>([&] { Result("a+c"); }, "Variable NOT found \"a\".");
}

// DeleteAll leaves a usable empty set in place, not a null one, so Add works at once: 7*2 gives
// 14.
TEST_F(TranslatorTest, DeleteAllStartsANewEmptySet) {
  FTranslator->Add(u"x", 1.0);
  FTranslator->Add(u"y", 2.0);
  FTranslator->DeleteAll();
  EXPECT_EQ(FTranslator->VariableCount(), 0);
  EXPECT_NE(FTranslator->Variables(), nullptr);
  EXPECT_TRUE(FTranslator->Add(u"x", 7.0));
  EXPECT_EQ(Result("x*2"), "14");
}

// Before x exists, building fails. The formula f is built while x is 2, then x is set to 4.5, and
// f yields 45. The value is read at calculation, not at building.
TEST_F(TranslatorTest, AVariableFormulaReadsTheVariableLive) {
  ExpectRaises<EVariableNotFound>([&] { Result("x+1"); }, "Variable NOT found \"x\".");
  FTranslator->Add(u"x", 2.0);
  EXPECT_EQ(Result("x+1"), "3");
  const TFormulaPtr f = FTranslator->BuildFormula(u"x*10");
  FTranslator->Get(u"x")->SetValue(TValue::From(TFloat{4.5}));
  EXPECT_EQ(f->Calculate().AsFloat(), 45.0);
}

TEST_F(TranslatorTest, PlainNamesFallBackToTheOuterScope) {
  // The global set is shared by every translator, so the test deletes outer again at the end.
  TVariableSet& globals = TTranslator::GlobalVariables();
  ASSERT_TRUE(globals.Add(std::make_unique<TRealVariable>(u"outer", 6.0)));
  // Only the global outer exists here: 6/4 gives 1.5. Once the translator has its own outer, 1/4
  // gives 0.25.
  EXPECT_EQ(Result("outer/4"), "1.5");
  // The translator's own variable hides the outer one.
  FTranslator->Add(u"outer", 1.0);
  EXPECT_EQ(Result("outer/4"), "0.25");
  // Indexed access never looks there.
  FTranslator->DeleteAll();
  // After DeleteAll only the global outer exists, yet the indexed form reports it as not found.
  ExpectRaises<EVariableNotFound>([&] { Result("outer[0]"); }, "Variable NOT found \"outer\".");
  EXPECT_NE(globals.Delete(u"outer"), nullptr);
  EXPECT_FALSE(FTranslator->VariableExists(u"outer"));
}

// --- calculation ------------------------------------------------------------------------------

TEST_F(TranslatorTest, CalculatesTheVocabularyEndToEnd) {
  // With x=2 and y=-3: "2^3^2" gives 64, that is (2^3)^2, folded from the left. "|y|+x" is 3+2.
  // "(x+y)*(x-y)" is -1*5. "√(x*8)" is √16. "if{x>y}(1 0)" picks 1 because x>y. "1/3" prints 15
  // significant digits.
  FTranslator->Add(u"x", 2.0);
  FTranslator->Add(u"y", -3.0);
  const std::pair<const char*, const char*> cases[] = {
      {"1+2*3", "7"},        {"1<2", "True"},
      {"10/4", "2.5"},       {"1/3", "0.333333333333333"},
      {"2^3^2", "64"},       {"5!", "120"},
      {"sqrt(16)", "4"},     {"|-3|", "3"},
      {"|y|+x", "5"},        {"1-2+3", "2"},  // typed and folded from the left
      {"-x+5", "3"},         {"√(x*8)", "4"},
      {"root{3}(27)", "3"},  {"(x+y)*(x-y)", "-5"},
      {"if{x>y}(1 0)", "1"}, {"¬(x<y)&(y<x)", "True"},
      {"?x", "True"},        {"#(x≠x)", "0"},
      {"2.5", "2.5"},        {"True", "True"},
      {"((((x))))", "2"},
  };
  for (const auto& [equation, expected] : cases) {
    EXPECT_EQ(Result(equation), expected) << equation;
  }
}

TEST_F(TranslatorTest, FailuresNameTheirFault) {
  FTranslator->Add(u"x", 2.0);
  FTranslator->Add(std::make_unique<TBooleanVariable>(u"b", true));
  ExpectRaises<Rtl::EZeroDivide>([&] { Result("1/0"); }, "Floating point division by zero");
  ExpectRaises<EFunctionNotFound>([&] { Result("sqrt(b)"); },
                                  "Function not found \"sqrt(Boolean)\".");
  // The message lists the brace arguments' types and the bracket arguments' types in their own
  // groups.
  ExpectRaises<EFunctionNotFound>([&] { Result("root{3 x}(b x)"); },
                                  "Function not found \"root{TFloat TFloat}(Boolean TFloat)\".");
  ExpectRaises<EUnaryOperatorNotFound>([&] { Result("-b"); },
                                       "Unary operator - not found for operand type Boolean.");
  ExpectRaises<EBinaryOperatorNotFound>(
      [&] { Result("b+x"); }, "Binary operator + not found for operand types Boolean and TFloat.");
  // The running left type: 1<2 is a Boolean, which < does not compare with a real.
  ExpectRaises<EBinaryOperatorNotFound>(
      [&] { Result("1<2<3"); },
      "Binary operator < not found for operand types Boolean and TFloat.");
  // A null String raises ENULLArgument naming the argument value. BuildFormula returns nullptr for
  // the same input instead, as NoneBuildsNone shows.
  ExpectRaises<ENULLArgument>([&] { FTranslator->Calculate(String()); },
                              "NULL argument not allowed. Method - Calculate, argument - value.");
  ExpectRaises<ENULLArgument>(
      [&] { FTranslator->Calculate(static_cast<const TBaseExpression*>(nullptr)); },
      "NULL argument not allowed. Method - Calculate, argument - expr.");
}

TEST_F(TranslatorTest, CalculateLeavesTheSyntaxCheckToTheCaller) {
  // CheckSyntax returns true on a pass and raises ESyntax on a fault; it does not return false.
  EXPECT_TRUE(FTranslator->CheckSyntax(u"a+b"));
  ExpectRaises<ESyntax>([&] { FTranslator->CheckSyntax(u"(a+b"); },
                        "Syntax error. Paranthesis ) expected.");
  // Build strips the brackets around the whole text and reads the rest.
  FTranslator->Add(u"a", 1.0);
  FTranslator->Add(u"b", 2.0);
  // Calculate itself never runs the check. Here the brackets around the whole text are stripped
  // and a+b gives 3.
  EXPECT_EQ(Result("(a+b)"), "3");
}

TEST_F(TranslatorTest, CalculatingATreeLeavesItTheCallers) {
  FTranslator->Add(u"x", 3.0);
  // Calculate is given a raw pointer and does not take the tree. After the first call the tree
  // still reconstructs to its text, and a second call again gives 3^2-1=8.
  const TExpressionPtr tree = TBaseExpression::Build(FTranslator->Context(), u"x^2-1");
  EXPECT_EQ(FTranslator->Calculate(tree.get()).AsFloat(), 8.0);
  EXPECT_EQ(tree->Reconstruct(), u"x^2-1");
  EXPECT_EQ(FTranslator->Calculate(tree.get()).AsFloat(), 8.0);
}

// --- formula building by node class -------------------------------------------------------------

TEST_F(TranslatorTest, LiteralNodes) {
  // A literal node holding the text NULL is the empty value with no type...
  const TLiteralExpression null(u"NULL");
  // A literal node whose text is NULL builds a TLiteralFormula with no result type and an empty
  // value, which renders as NULL.
  const TFormulaPtr f = FTranslator->BuildExpressionFormula(&null);
  ASSERT_NE(dynamic_cast<TLiteralFormula*>(f.get()), nullptr);
  EXPECT_EQ(f->ResultType(), nullptr);
  EXPECT_TRUE(f->Calculate().IsEmpty());
  EXPECT_EQ(Utf8(TUtilities::SafeToString(f->Calculate())), "NULL");
  // ...while the text NULL reads as a name, and only the exact text is the empty value.
  ExpectRaises<EVariableNotFound>([&] { Result("NULL"); }, "Variable NOT found \"NULL\".");
  // t is preset to FloatInfo so that the check below shows LiteralValue overwrote it with nullptr
  // for NULL.
  PTypeInfo t = FloatInfo();
  EXPECT_TRUE(TTranslator::LiteralValue(u"NULL", t).IsEmpty());
  EXPECT_EQ(t, nullptr);
  // Literal reading is case-sensitive: "Null" is unknown.
  ExpectRaises<EUnknownLiteral>([&] { TTranslator::LiteralValue(u"Null", t); },
                                "Unknown literal \"Null\".");
  // A malformed number in a literal node fails already when the formula is built, not when it is
  // calculated.
  const TLiteralExpression bad(u"2..5");
  ExpectRaises<EUnknownLiteral>([&] { FTranslator->BuildExpressionFormula(&bad); },
                                "Unknown literal \"2..5\".");
  EXPECT_EQ(TTranslator::LiteralValue(u"2.5", t).AsFloat(), 2.5);
  EXPECT_EQ(t, FloatInfo());
}

TEST_F(TranslatorTest, LiteralsMadeFromEveryRealCalculateToThatReal) {
  // Folded constants become literals through the makers, which write texts of their own for
  // the values no literal evaluator reads.
  const TFloat inf = std::numeric_limits<TFloat>::infinity();
  // Infinities, a tiny value, a negative value and zero each come back exactly after Make and
  // Calculate.
  for (const TFloat x : {-inf, inf, 1e-300, -2.5, 0.0}) {
    const TExpressionPtr literal = TLiteralExpression::Make(x);
    const TValue value = FTranslator->Calculate(literal.get());
    EXPECT_EQ(value.AsFloat(), x) << Utf8(literal->Reconstruct());
  }
  // NaN never compares equal to itself, so it is checked with isnan and by its result type rather
  // than with EXPECT_EQ.
  const TExpressionPtr nan = MakeNaN();
  const TFormulaPtr f = FTranslator->BuildExpressionFormula(nan.get());
  EXPECT_EQ(f->ResultType(), FloatInfo());
  EXPECT_TRUE(std::isnan(f->Calculate().AsFloat()));
}

TEST_F(TranslatorTest, NoneBuildsNone) {
  // A null node and a null text both give a null formula rather than raising.
  EXPECT_EQ(FTranslator->BuildExpressionFormula(nullptr), nullptr);
  EXPECT_EQ(FTranslator->BuildFormula(String()), nullptr);
}

/// A node that chooses its operator sign freely, so that signs the table lacks reach the
/// translator.
TExpressionPtr Unary(const String& sign, TExpressionPtr operand) {
  // SNotDefined is passed as the node's text, so only the sign and the operand matter to these
  // tests.
  return std::make_unique<TUnaryOperatorExpression>(
      String(SNotDefined), sign, TOperatorPosition::opPrefix, std::move(operand));
}
TExpressionPtr Lit(const String& text) { return std::make_unique<TLiteralExpression>(text); }

// The signs stand between the operands; in the uses here there is one sign fewer than there are
// operands.
TExpressionPtr Sum(TStrings signs, TExpressionList operands) {
  return std::make_unique<TSumExpression>(String(SNotDefined), std::move(signs),
                                          std::move(operands));
}

TEST_F(TranslatorTest, UnknownSignsAndDegeneratedNodes) {
  ExpectRaises<EUnknownOperator>(
      [&] { FTranslator->BuildExpressionFormula(Unary(u"%", Lit(u"1")).get()); },
      "Unknown operator \"%\".");
  TExpressionList operands;
  operands.push_back(Lit(u"1"));
  operands.push_back(Lit(u"2"));
  operands.push_back(Lit(u"3"));
  // In 1+2%3 the first sign is known, but building still fails on the second, so every sign of a
  // chain is looked up.
  const TExpressionPtr chain = Sum({u"+", u"%"}, std::move(operands));
  ExpectRaises<EUnknownOperator>([&] { FTranslator->BuildExpressionFormula(chain.get()); },
                                 "Unknown operator \"%\".");
  // A degenerated node stands for its operand: the operand's own formula, no operator.
  const TFormulaPtr f = FTranslator->BuildExpressionFormula(Unary(u"", Lit(u"4")).get());
  EXPECT_NE(dynamic_cast<TLiteralFormula*>(f.get()), nullptr);
  TExpressionList single;
  single.push_back(Lit(u"5"));
  const TFormulaPtr g = FTranslator->BuildExpressionFormula(Sum({}, std::move(single)).get());
  EXPECT_NE(dynamic_cast<TLiteralFormula*>(g.get()), nullptr);
  EXPECT_EQ(g->Calculate().AsFloat(), 5.0);
}

/// An item-addressed variable of two dimensions that records the indexes it is asked for.
class TGridVariable : public TIndexedVariable {
  ZORVAN_CLASS(TGridVariable)

 public:
  explicit TGridVariable(String aName) : TIndexedVariable(std::move(aName)) {}
  PTypeInfo GetValueType() const override { return FloatInfo(); }
  TValue GetValue() const override { return {}; }
  void SetValue(const TValue&) override {}
  TValue Default() const override { return {}; }
  String ValueToString() const override { return u"grid"; }
  PTypeInfo GetBaseType() const override { return FloatInfo(); }
  // Two dimensions: three indexes in the test below raise EIndexCount with "Expected 2 got 3".
  int GetIndexCount() const override { return 2; }
  bool GetIsSlicingImplemented() const override { return true; }
  // Records the indexes and returns 10*i+j, so the test can read both from one result: m[2][3]
  // gives 23.
  TValue GetItemValue(TIndexes indexes) const override {
    Asked.assign(indexes.begin(), indexes.end());
    return TValue::From(TFloat{10.0 * indexes[0] + indexes[1]});
  }
  void SetItemValue(TIndexes, const TValue&) override {}
  PTypeInfo GetItemType(TIndexes) const override { return FloatInfo(); }

  // This is mutable because GetItemValue is const yet must record each request.
  mutable std::vector<int> Asked;
};

}  // namespace

ZORVAN_DEFINE_CLASS(TGridVariable, TIndexedVariable)

namespace {

TEST_F(TranslatorTest, IndexingNodes) {
  // The raw pointer is taken before ownership moves to the translator. It stays usable while the
  // translator holds the variable.
  auto grid = std::make_unique<TGridVariable>(u"m");
  TGridVariable* m = grid.get();
  FTranslator->Add(std::move(grid));
  FTranslator->Add(u"x", 1.0);
  // x+2 is 3, so the indexes asked for are 2 and 3, and the value is 10*2+3=23.
  EXPECT_EQ(Result("m[2][x+2]"), "23");
  EXPECT_EQ(m->Asked, (std::vector<int>{2, 3}));
  // Fewer indexes than dimensions leave the missing ones free.
  Result("m[4]");
  // With one index of two, the missing second one is passed as -1.
  EXPECT_EQ(m->Asked, (std::vector<int>{4, -1}));
  ExpectRaises<EIndexCount>([&] { Result("m[1][2][3]"); },
                            "Error of index count. Expected 2 got 3.");
  // Indexing a plain real variable raises EArgumentType, naming the expected class and the found
  // class.
  ExpectRaises<EArgumentType>([&] { Result("x[1]"); },
                              "Error of argument type. Expected TIndexedVariable got "
                              "TRealVariable.");
  ExpectRaises<EVariableNotFound>([&] { Result("q[1]"); }, "Variable NOT found \"q\".");
  // An unknown name inside an index is reported just like an unknown variable.
  ExpectRaises<EVariableNotFound>([&] { Result("m[k]"); }, "Variable NOT found \"k\".");
}

/// A leaf of a class the translator does not know.
class TForeignExpression : public TSimpleExpression {
  ZORVAN_CLASS(TForeignExpression)

 public:
  TForeignExpression() : TSimpleExpression(u"foreign") {}
  int ReadPrecedence() const override { return 0; }
  String Reconstruct() const override { return u"foreign"; }
  bool IsConstant() const override { return true; }
  bool DependsOn(const String&) const override { return false; }
  String Print(int) const override { return u"foreign"; }
  // This text, not Reconstruct, is what the refusal quotes as "Foreign node".
  String ToString() const override { return u"Foreign node"; }
};

}  // namespace

ZORVAN_DEFINE_CLASS(TForeignExpression, TSimpleExpression)

namespace {

TEST_F(TranslatorTest, AnUnknownNodeClassIsRefusedAlsoInsideATree) {
  TExpressionList operands;
  operands.push_back(Lit(u"1"));
  operands.push_back(std::make_unique<TForeignExpression>());
  const TExpressionPtr chain = Sum({u"+"}, std::move(operands));
  // The unknown leaf is the second operand of a sum, so the refusal comes from inside the walk,
  // not only at the root.
  ExpectRaises<EUnsupportedExpressionType>(
      [&] { FTranslator->BuildExpressionFormula(chain.get()); },
      "Unsupported expression type \"Foreign node\".");
}

TEST_F(TranslatorTest, ATreeDeeperThanTheLimitIsRefused) {
  // Factories may nest deeper than Build reads; the walk refuses instead of overflowing.
  TExpressionPtr tree = Lit(u"1");
  // The tree is built directly from nodes, MaxExpressionDepth+10 unary minuses deep, bypassing the
  // text reader.
  for (int i = 0; i < MaxExpressionDepth + 10; ++i) tree = Unary(u"-", std::move(tree));
  ExpectRaises<EZuvevoru>([&] { FTranslator->BuildExpressionFormula(tree.get()); },
                          "Expression nesting too deep");
  // A flat chain of any length is no nesting at all.
  String text = u"1";
  // 10000 repeats of +1 give one chain of 10001 operands, at depth one, which sums to 10001.
  for (int i = 0; i < 10000; ++i) text += u"+1";
  EXPECT_EQ(Result(Utf8(text)), "10001");
}

TEST_F(TranslatorTest, EveryKindOfNestingAnswers256DeepAndIsRefused257Deep) {
  // Fault: 256 nested brackets answered, but 256 nested sqrt(, √( or √ were refused. One bound
  // for every kind: the value 256 deep (CheckSyntax, then Calculate, as the window does), the
  // nesting message one level deeper.
  FTranslator->Add(u"x", 16.0);
  // Builds open repeated n times, then inner, then close repeated n times: for example, with
  // "(1+", "1", ")" and n=2 it gives "(1+(1+1))".
  const auto nest = [](const std::string& open, const std::string& inner, const std::string& close,
                       int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += open;
    text += inner;
    for (int i = 0; i < n; ++i) text += close;
    return text;
  };
  const struct {
    const char* Open;
    const char* Inner;
    const char* Close;
    // Examples of these values: "(1+" 256 deep adds 256 ones to 1, giving 257. "-(" 256 times is
    // an even count of minus signs, so 16. "(2*" 256 deep is 2^256, printed with 15 digits.
    const char* Value;  // 256 deep
  } kinds[] = {
      {"(1+", "1", ")", "257"},  // brackets around operations
      {"(", "1", "+1)", "257"},
      {"sqrt(", "1", ")", "1"},
      {"√(", "1", ")", "1"},
      {"√", "1", "", "1"},
      {"|", "x", "|", "16"},
      {"-(", "x", ")", "16"},
      {"abs(", "x", ")", "16"},  // calls
      {"root{2}(", "1", ")", "1"},
      {"if{True}(", "x", " 0)", "16"},
      {"(2*", "1", ")", "1.15792089237316E77"},
  };
  for (const auto& kind : kinds) {
    // The three depths straddle MaxExpressionDepth, and the table values assume it is 256. Values
    // are compared only at exactly 256; at 255 the text merely must not raise.
    for (const int n : {255, 256, 257}) {
      const std::string text = nest(kind.Open, kind.Inner, kind.Close, n);
      SCOPED_TRACE(std::to_string(n) + " deep: " + text.substr(0, 30));
      if (n > MaxExpressionDepth) {
        // Beyond the limit either CheckSyntax or Calculate may raise; the lambda runs both, so
        // either one satisfies the check.
        ExpectRaises<EZuvevoru>(
            [&] {
              TTranslator::CheckSyntax(U(text));
              Result(text);
            },
            "Expression nesting too deep");
        continue;
      }
      TTranslator::CheckSyntax(U(text));
      const std::string value = Result(text);
      if (n == MaxExpressionDepth) {
        EXPECT_EQ(value, kind.Value);
      }
    }
  }
}

TEST_F(TranslatorTest, BracketsThatOnlyWrapWhatIsWholeAreNoLevel) {
  // Only brackets around an operation nest: pairs around a whole value are read at once.
  const auto wrapped = [](int pairs, const std::string& inner) {
    return std::string(pairs, '(') + inner + std::string(pairs, ')');
  };
  // 100000 pairs around 1 are read at once. 300 pairs around 1+2 still count as one level, giving
  // 3*3=9. Nesting (1+ 300 deep is refused.
  EXPECT_EQ(Result(wrapped(100000, "1")), "1");
  EXPECT_EQ(Result(wrapped(MaxExpressionDepth + 44, "1+2") + "*3"), "9");
  String operations;
  for (int i = 0; i < MaxExpressionDepth + 44; ++i) operations += u"(1+";
  operations += u"1" + String(MaxExpressionDepth + 44, u')');
  ExpectRaises<EZuvevoru>([&] { Result(Utf8(operations)); }, "Expression nesting too deep");
}

// --- lists of formulas --------------------------------------------------------------------------

TEST_F(TranslatorTest, ExpressionListsKeepPositionsAndNoneItems) {
  TExpressionList list;
  list.push_back(Lit(u"1"));
  list.push_back(nullptr);
  list.push_back(Lit(u"True"));
  // A null item keeps its slot: the formula list has the same size, with nullptr at position 1.
  const TFormulaList formulas = FTranslator->BuildExpressionList(list);
  ASSERT_EQ(formulas.size(), 3u);
  EXPECT_EQ(formulas[0]->ResultType(), FloatInfo());
  EXPECT_EQ(formulas[1], nullptr);
  EXPECT_EQ(formulas[2]->ResultType(), BooleanInfo());
  // A name missing in any item fails the whole list with EVariableNotFound.
  EXPECT_TRUE(FTranslator->BuildExpressionList({}).empty());
  list.push_back(std::make_unique<TVariableExpression>(u"nowhere"));
  ExpectRaises<EVariableNotFound>([&] { FTranslator->BuildExpressionList(list); },
                                  "Variable NOT found \"nowhere\".");
}

TEST_F(TranslatorTest, FormulaeFromTexts) {
  FTranslator->Add(u"x", 2.0);
  const std::vector<String> texts = {u"x+1", u"x<1", u"", u"sqrt(x*8)"};
  // The empty text gives nullptr at its position. With x=2, x<1 is false and sqrt(2*8) is 4.
  const TFormulaList formulas = FTranslator->BuildFormulae(texts);
  ASSERT_EQ(formulas.size(), 4u);
  EXPECT_EQ(formulas[0]->Calculate().AsFloat(), 3.0);
  EXPECT_FALSE(formulas[1]->Calculate().AsType<bool>());
  EXPECT_EQ(formulas[2], nullptr);
  EXPECT_EQ(formulas[3]->Calculate().AsFloat(), 4.0);
  EXPECT_TRUE(FTranslator->BuildFormulae({}).empty());
  // One failing text in the middle raises for the whole call, naming y.
  const std::vector<String> failing = {u"x", u"x+y", u"x"};
  ExpectRaises<EVariableNotFound>([&] { FTranslator->BuildFormulae(failing); },
                                  "Variable NOT found \"y\".");

  // A null list pointer gives a null result; otherwise the result is an owned list in which
  // (*fl)[1] is x*x, that is 4.
  EXPECT_EQ(FTranslator->BuildFormulaList(nullptr), nullptr);
  const TStrings list = {u"x", u"x*x"};
  TFormulaListPtr fl = FTranslator->BuildFormulaList(&list);
  ASSERT_NE(fl, nullptr);
  EXPECT_EQ((*fl)[1]->Calculate().AsFloat(), 4.0);
}

TEST_F(TranslatorTest, DestroyFormulaListCountsWhatItFrees) {
  const TStrings three = {u"1", u"2", u"3"};
  TFormulaListPtr fl = FTranslator->BuildFormulaList(&three);
  // DestroyFormulaList returns how many formulas it freed and nulls the pointer, so a second call
  // returns 0. The empty text's null entry is not counted, so the list with a gap gives 2.
  EXPECT_EQ(TTranslator::DestroyFormulaList(fl), 3);
  EXPECT_EQ(fl, nullptr);
  EXPECT_EQ(TTranslator::DestroyFormulaList(fl), 0);
  const TStrings gaps = {u"1", u"", u"3"};
  fl = FTranslator->BuildFormulaList(&gaps);
  EXPECT_EQ(TTranslator::DestroyFormulaList(fl), 2);
}

}  // namespace
