// The one-command interpreter: sessions of commands run in order on one translator with their
// results and messages (statements, assignments of variables, items and user functions,
// equations), the bounds of FOR and of nesting, and the reports PRINT gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/limits.hpp"
#include "core/variables_standard.hpp"
#include "expect_raises.hpp"
#include "tests/algebra/allocations.hpp"
#include "translator/translator.hpp"

using namespace Zuvevoru;
using Rtl::String;
using TestSupport::ExpectRaises;

namespace {

std::string Utf8(std::u16string_view s) { return Rtl::ToUtf8(s); }
String U(std::string_view s) { return Rtl::FromUtf8(s); }

/// A command, whether Run succeeds, and its message, with \r for a carriage return.
struct TStep {
  const char* Command;
  bool Result;
  const char* Message;
};

class InterpreterTest : public ::testing::Test {
 protected:
  /// Runs the steps in order on the fixture's translator.
  void Session(std::initializer_list<TStep> steps) {
    for (const TStep& step : steps) {
      String msg = u"stale";
      const bool result = FTranslator->Run(U(step.Command), msg);
      EXPECT_EQ(result, step.Result) << step.Command;
      EXPECT_EQ(Utf8(msg), step.Message) << step.Command;
    }
  }

  std::string Run(const std::string& command, bool* result = nullptr) {
    String msg;
    const bool r = FTranslator->Run(U(command), msg);
    if (result) *result = r;
    return Utf8(msg);
  }

  double Real(std::u16string_view name) const {
    const TVariable* v = FTranslator->Get(name);
    return v ? v->Value().AsFloat() : -12345;
  }

  Rtl::TScopedFormatSettings FSettings{Rtl::TFormatSettings{u'.', u','}};
  std::unique_ptr<TTranslator> FTranslator = TTranslator::Create();
};

// --- commands, assignments and equations --------------------------------------------------------

TEST_F(InterpreterTest, VariablesEquationsAndUserFunctionsInOneSession) {
  Session({
      {"NULL", true, ""},
      {"2+3", true, "2+3=5"},
      {"x=2", true, "Variable created. x=2"},
      {"x=x+1", true, "Variable x assigned: 3"},
      {"x=1<2", false, "Variable type mismatch: expected TFloat, got Boolean."},
      {"x=NULL", true, "Variable removed. x"},
      {"x=NULL", true, "Variable NOT found x"},
      {"x", false, "Variable NOT found \"x\"."},
      {"1+", false, "Syntax error. Symbol + cannot be the last symbol in an expression."},
      {"1/0", false, "Floating point division by zero"},
      {"", false, "Unknown command. "},
      {"1=2", false, "Unknown assignment. 1"},
      {"x y=2", false, "Unknown assignment. x y"},
      {"b=1<2", true, "Variable created. b=True"},
      {"b=2", false, "Variable type mismatch: expected Boolean, got TFloat."},
      {"x=(NULL)", false, "Variable NOT found \"NULL\"."},
      {"f(x)=x^2", true, "Function created. f(x)->x^2"},
      {"f(3)", true, "f(3)=9"},
      {"f{a}(x)=x", false, "Parameters not allowed. {a}"},
      {"2f(x)=x", false, "Invalid name - 2f."},
      {"f(x)=x^3", false, "Function 'f' already exists."},
      {"h(x x)=x", false, "Duplicated variable name: x."},
      {"h(x)=x+", false, "Syntax error. Symbol + cannot be the last symbol in an expression."},
      {"g(x y)=x+2*y", true, "Function created. g(x y)->x+2*y"},
      {"g(2 3)", true, "g(2 3)=8"},
      {"f(y)=NULL", false, "Function variables must match. f(x)->x^2"},
      {"f(x)=NULL", true, "Function removed. f(x)->x^2"},
      {"f(x)=NULL", true, "Function not found"},
      {"f(3)", false, "Function not found \"f(TFloat)\"."},
      // A function that calls itself stops at the bound of nested user calls.
      {"r(x)=r(x)+1", true, "Function created. r(x)->r(x)+1"},
      {"r(1)", false, "User function \"r\" calls nested more than 64 deep"},
  });
  EXPECT_EQ(FTranslator->Functions()->Count(), 2);  // g and r
  EXPECT_FALSE(FTranslator->VariableExists(u"x"));
}

TEST_F(InterpreterTest, AUserFunctionCannotTakeABuiltInName) {
  // Fault: after cos(x)=2*x the derivative of sin(x) was the built-in cos's value on the equation
  // road, but DERIVATIVE printed cos(x) and EVALUATE cos(1), which then read as the user's
  // function (2); after sin(x)=sin(x), PRINT{DERIVATIVES}() failed. Such a name is refused as a
  // literal's is, and the engine's texts read as they mean.
  Session({
      {"cos(x)=2*x", false, "Invalid name - cos. It names a built-in function or operator."},
      {"sin(x)=sin(x)", false, "Invalid name - sin. It names a built-in function or operator."},
      {"log(x y)=x", false, "Invalid name - log. It names a built-in function or operator."},
      {"if(x)=x", false, "Invalid name - if. It names a built-in function or operator."},
      {"Cos(x)=2*x", true, "Function created. Cos(x)->2*x"},
      {"cos(x)=NULL", true, "Function not found"},
      {"x=1", true, "Variable created. x=1"},
      {"∂(sin(x))/∂x", true, "∂(sin(x))/∂x=0.54030230586814"},
      {"DERIVATIVE{x}(sin(x))", true, "cos(x)"},
      {"EVALUATE{x}(∂(sin(x))/∂x)", true, "cos(1)"},
      {"cos(1)", true, "cos(1)=0.54030230586814"},
      {"Cos(1)", true, "Cos(1)=2"},
      {"PRINT{USERFUNCTIONS}()", true, "User Functions:\rCos(x)->2*x\r"},
  });
  bool result = false;
  EXPECT_EQ(Run("PRINT{DERIVATIVES}()", &result).substr(0, 20), "  |  Function    |  ");
  EXPECT_TRUE(result);
}

TEST_F(InterpreterTest, ABodyThatNoCallCanBuildIsRefusedAtTheDefinition) {
  // Fault: h(x)=x y, h2(x)=sin x and k(x)=NULL+1 answered "Function created.", every call failed
  // with the message an assignment of the same right side gets at once, and DERIVATIVE{x}(k(x))
  // gave 0. The definition now fails with that message and defines nothing.
  Session({
      {"x=2", true, "Variable created. x=2"},
      {"z=x y", false, "Unknown expression x y."},
      {"h(x)=x y", false, "Unknown expression x y."},
      {"h(1)", false, "Function not found \"h(TFloat)\"."},
      {"z=sin x", false, "Unknown expression sin x."},
      {"h2(x)=sin x", false, "Unknown expression sin x."},
      {"z=NULL+1", false, "Variable NOT found \"NULL\"."},
      {"k(x)=NULL+1", false, "Variable NOT found \"NULL\"."},
      {"k(1)", false, "Function not found \"k(TFloat)\"."},
      {"PRINT{USERFUNCTIONS}()", true, "User Functions:\r"},
      // The names stay free for a body that builds.
      {"h(x)=x*y", true, "Function created. h(x)->x*y"},
      {"k(x)=∫(NULL)∂NULL{0 x}", true, "Function created. k(x)->∫(NULL)∂NULL{0 x}"},
      {"k(2)", true, "k(2)=2"},
      // What a call decides stays for the call: the variables and functions there then, and
      // recursion.
      {"g(x)=f(x)+y", true, "Function created. g(x)->f(x)+y"},
      {"g(1)", false, "Function not found \"f(TFloat)\"."},
      {"f(x)=x^2", true, "Function created. f(x)->x^2"},
      {"y=3", true, "Variable created. y=3"},
      {"g(2)", true, "g(2)=7"},
      {"h(2)", true, "h(2)=6"},
      {"r(n)=if{n<1}(1 n*r(n-1))", true, "Function created. r(n)->if{n<1}(1 n*r(n-1))"},
  });
}

TEST_F(InterpreterTest, ArrayItemsAndSlicesAreAssigned) {
  Session({
      {"v=[1 2 3]", true, "Variable created. v=[1 2 3]"},
      {"v[0]=9", true, "Variable v[0] assigned: 9"},
      {"v", true, "v=[9 2 3]"},
      {"v[0]=NULL", false, "NULL cannot be assigned to indexing expression. v[0]"},
      {"u[0]=1", false, "Variable NOT found u"},
      {"a=1", true, "Variable created. a=1"},
      {"a[0]=1", false, "Indexed variable expexted. a"},
      {"v[0]=1<2", false, "Variable type mismatch: expected TFloat, got Boolean."},
      {"v[]=1", false, "Slicing not implemented for v (TArray<TFloat>) = [3]."},
      {"v[0][1]=2", false, "Error of index count. Expected 1 got 2."},
      {"v[0.5]=1", false, "Index value is not Integer."},
      {"v[1<2]=1", false, "Error of index type. Expected TFloat got Boolean."},
      {"v[5]=1", false, "Index out of range Expected 0..2 got 5."},
      {"v[1+1]=a+6", true, "Variable v[1+1] assigned: 7"},
      {"v", true, "v=[9 2 7]"},
      {"m=[[1 2 3] [4 5 6]]", true, "Variable created. m=[[1 2 3] [4 5 6]]"},
      {"m[0][]=[7 8]", false, "Error of index count. Expected 3 got 2."},
      {"m[][0]=[9 9]", true, "Variable m[][0] assigned: [9 9]"},
      {"m[1]=[0 0 0]", true, "Variable m[1] assigned: [0 0 0]"},
      {"m[1]=7", false, "Variable type mismatch: expected TArray<TFloat>, got TFloat."},
      {"m", true, "m=[[9 2 3] [0 0 0]]"},
      {"m=NULL", true, "Variable removed. m"},
  });
  // The item a failed assignment aimed at is unchanged.
  EXPECT_EQ(FTranslator->Get(u"v")->ValueToString(), u"[3]");
  EXPECT_EQ(FTranslator->Calculate(u"v[0]+v[1]").AsFloat(), 11);
}

TEST_F(InterpreterTest, EachVariableHoldsAnArrayOfItsOwn) {
  // Fault: an assignment shared the array, so a write through one name changed every other
  // name holding it (w=v, w[0]=9 made v [9 2 3]). Every road that hands an array on is here:
  // an assignment, an IF or FOR statement, a user function's argument, a slice.
  Session({
      {"v=[1 2 3]", true, "Variable created. v=[1 2 3]"},
      {"w=v", true, "Variable created. w=[1 2 3]"},
      {"w[0]=9", true, "Variable w[0] assigned: 9"},
      {"v", true, "v=[1 2 3]"},
      {"v[1]=8", true, "Variable v[1] assigned: 8"},
      {"w", true, "w=[9 2 3]"},
      {"v=v", true, "Variable v assigned: [1 8 3]"},
      {"w=v", true, "Variable w assigned: [1 8 3]"},
      {"v[2]=0", true, "Variable v[2] assigned: 0"},
      {"EVALUATE{w}(w)", true, "[1 8 3]"},
      // Matrices: a column, a row and an item, through either name.
      {"m=[[1 2] [3 4]]", true, "Variable created. m=[[1 2] [3 4]]"},
      {"n=m", true, "Variable created. n=[[1 2] [3 4]]"},
      {"n[][0]=[7 7]", true, "Variable n[][0] assigned: [7 7]"},
      {"m", true, "m=[[1 2] [3 4]]"},
      {"n[0][]=[5 5]", true, "Variable n[0][] assigned: [5 5]"},
      {"m[1][1]=0", true, "Variable m[1][1] assigned: 0"},
      {"m", true, "m=[[1 2] [3 0]]"},
      {"n", true, "n=[[5 5] [7 4]]"},
      // Blocks and their slices.
      {"b=[[[1 2] [3 4]] [[5 6] [7 8]]]", true,
       "Variable created. b=[[[1 2] [3 4]] [[5 6] [7 8]]]"},
      {"c=b", true, "Variable created. c=[[[1 2] [3 4]] [[5 6] [7 8]]]"},
      {"c[0][][]=[[0 0] [0 0]]", true, "Variable c[0][][] assigned: [[0 0] [0 0]]"},
      {"c[][1][0]=[9 9]", true, "Variable c[][1][0] assigned: [9 9]"},
      {"b", true, "b=[[[1 2] [3 4]] [[5 6] [7 8]]]"},
      {"c", true, "c=[[[0 0] [9 0]] [[5 6] [9 8]]]"},
      // Slices read into a variable, and a row written from another row.
      {"r=m[0][]", true, "Variable created. r=[1 2]"},
      {"r[0]=6", true, "Variable r[0] assigned: 6"},
      {"m[1][]=m[0][]", true, "Variable m[1][] assigned: [1 2]"},
      {"m[1][0]=5", true, "Variable m[1][0] assigned: 5"},
      {"m", true, "m=[[1 2] [5 2]]"},
      {"r", true, "r=[6 2]"},
      // Statements and user functions.
      {"IF{1<2}(p=v p=w)", true, "IF: 1<2=True, running p=v.\rVariable created. p=[1 8 0]"},
      {"p[0]=4", true, "Variable p[0] assigned: 4"},
      {"FOR{i=0:1}(q=v)", true,
       "i=0: Variable created. q=[1 8 0]\ri=1: Variable q assigned: [1 8 0]"},
      {"FOR{i=0:2}(q[i]=i)", true,
       "i=0: Variable q[i] assigned: 0\ri=1: Variable q[i] assigned: 1\ri=2: Variable q[i] "
       "assigned: 2"},
      {"f(x)=x", true, "Function created. f(x)->x"},
      {"u=f(v)", true, "Variable created. u=[1 8 0]"},
      {"u[1]=3", true, "Variable u[1] assigned: 3"},
      {"v", true, "v=[1 8 0]"},
      {"w", true, "w=[1 8 3]"},
  });
}

TEST_F(InterpreterTest, AnIndexOfAnotherTypeIsRefusedAsReadingRefusesIt) {
  // Fault: a write with a Boolean or complex index answered "Invalid class typecast", where the
  // read of the same item names the index type.
  Session({
      {"v=[1 2 3]", true, "Variable created. v=[1 2 3]"},
      {"m=[[1 2] [3 4]]", true, "Variable created. m=[[1 2] [3 4]]"},
      {"b=[[[1 2] [3 4]] [[5 6] [7 8]]]", true,
       "Variable created. b=[[[1 2] [3 4]] [[5 6] [7 8]]]"},
  });
  const std::string boolean = "Error of index type. Expected TFloat got Boolean.";
  const std::string complex = "Error of index type. Expected TFloat got TComplex.";
  const struct {
    const char* Item;
    const char* Value;
    const std::string& Message;
  } rows[] = {
      {"v[True]", "9", boolean},       {"v[I]", "1", complex},
      {"v[1<2]", "1", boolean},        {"m[True][0]", "1", boolean},
      {"m[0][I]", "1", complex},       {"m[True][]", "[1 2]", boolean},
      {"m[][2I]", "[1 2]", complex},   {"b[0][True][1]", "1", boolean},
      {"b[0][][I]", "[1 2]", complex}, {"b[True][][]", "[[1 2] [3 4]]", boolean},
  };
  for (const auto& row : rows) {
    bool result = true;
    EXPECT_EQ(Run(row.Item, &result), row.Message) << row.Item;
    EXPECT_FALSE(result);
    const std::string write = std::string(row.Item) + "=" + row.Value;
    EXPECT_EQ(Run(write, &result), row.Message) << write;
    EXPECT_FALSE(result);
  }
  Session({{"v", true, "v=[1 2 3]"}, {"m", true, "m=[[1 2] [3 4]]"}});
}

TEST_F(InterpreterTest, TwoEqualSignsAreNoAssignment) {
  // Fault: x==5 and x===7 were taken as x=5 and x=7 (the split skips empty pieces). They are
  // equations, refused as the equation road refuses them (its syntax check lets them pass, and
  // no level of the tree reads them).
  EXPECT_EQ(Run("x==5"), "Unknown expression x==5.");
  for (const char* command : {"x==5", "x===7", "x=5=", "=x=5", "v[0]==1", "f(x)==x"}) {
    String expected;
    try {
      TTranslator::CheckSyntax(U(command));
      FTranslator->Calculate(U(command));
      ADD_FAILURE() << command << " has a value";
    } catch (const Rtl::Exception& e) {
      expected = e.Message();
    }
    bool result = true;
    EXPECT_EQ(Run(command, &result), Utf8(expected)) << command;
    EXPECT_FALSE(result) << command;
  }
  EXPECT_FALSE(FTranslator->VariableExists(u"x"));
  EXPECT_EQ(FTranslator->Functions()->Count(), 0);
  // A FOR parameter likewise: i==1:3 and i=1::3 were read as i=1:3.
  Session({
      {"FOR{i==1:3}(y=i)", false, "Unknown statement. FOR{i==1:3}(y=i)"},
      {"FOR{i=1::3}(y=i)", false, "Unknown statement. FOR{i=1::3}(y=i)"},
      {"FOR{i=1:3:}(y=i)", false, "Unknown statement. FOR{i=1:3:}(y=i)"},
  });
  EXPECT_FALSE(FTranslator->VariableExists(u"y"));
  // Nor do they assign an existing variable.
  Session({{"x=5", true, "Variable created. x=5"}});
  Run("x===7");
  Session({{"x", true, "x=5"}});
}

TEST_F(InterpreterTest, ARangeWithADoubledSignIsRefusedByForAndBySums) {
  // Fault: FOR refused i==1:3 and i=1::3, while the sums and products read them as i=1:3 and
  // answered 6. One reader of ranges refuses them for all: FOR as no statement it knows, a sum
  // or product as it refuses any other brace that holds no range (i=1:2:3).
  FTranslator->Add(u"i", 0.0);
  const char* const ranges[] = {"i==1:3", "i=1::3", "i=1:3:", "=i=1:3", "i=:1:3", "i=1:2:3"};
  for (const char* range : ranges) {
    const std::string r = range;
    bool result = true;
    const std::string loop = "FOR{" + r + "}(y=i)";
    EXPECT_EQ(Run(loop, &result), "Unknown statement. " + loop);
    EXPECT_FALSE(result) << loop;
    for (const char* sign : {"∑", "∏"}) {
      const std::string sequence = std::string(sign) + "(i){" + r + "}";
      EXPECT_EQ(Run(sequence, &result), "Unknown expression (i){" + r + "}.") << sequence;
      EXPECT_FALSE(result) << sequence;
    }
  }
  EXPECT_FALSE(FTranslator->VariableExists(u"y"));
  Session({
      {"∑(i){i=1:3}", true, "∑(i){i=1:3}=6"},
      {"∏(i){i=1:3}", true, "∏(i){i=1:3}=6"},
      {"∑(i){i=(1:2):3}", false, "Unknown expression 1:2."},  // a range inside is no end
      {"FOR{i=1:3}(y=i)", true,
       "i=1: Variable created. y=1\ri=2: Variable y assigned: 2\ri=3: Variable y assigned: 3"},
  });
}

TEST_F(InterpreterTest, IndexTextsGiveIntegersOrFreeIndexes) {
  FTranslator->Add(u"k", 2.0);
  const TStrings texts = {u"k+1", u"", u"-1", u"2.999999999"};
  EXPECT_EQ(FTranslator->EvaluateIndices(texts), (std::vector<int>{3, -1, -1, 3}));
  EXPECT_EQ(FTranslator->EvaluateIndices({}), std::vector<int>{});
}

TEST_F(InterpreterTest, AValueWithoutAVariableClassIsRefused) {
  FTranslator->Add(std::make_unique<TObjectVariable>(u"o", TValue::FromString(u"text")));
  Session({{"p=o", false, "Cannot create variable for type: string."}});
  EXPECT_FALSE(FTranslator->VariableExists(u"p"));
}

// --- statements ---------------------------------------------------------------------------------

TEST_F(InterpreterTest, ConditionsChooseTheStatementToRun) {
  Session({
      {"IF{1<2}(a=1 a=2)", true, "IF: 1<2=True, running a=1.\rVariable created. a=1"},
      {"IF{1>2}(a=1 a=2)", true, "IF: 1>2=False, running a=2.\rVariable a assigned: 2"},
      {"IF{1}(a=1 a=2)", false, "IF condition 1 must return Boolean type but got TFloat."},
      {"IF{1<2}(1+ a=3)", false,
       "IF: 1<2=True, running 1+.\rSyntax error. Symbol + cannot be the last symbol in an "
       "expression."},
      {"IF{a≡2}(IF{a>1}(NULL x) a=0)", true,
       "IF: a≡2=True, running IF{a>1}(NULL x).\rIF: a>1=True, running NULL.\r"},
      {"IF{q}(a=1 a=2)", false, "Variable NOT found \"q\"."},
      // The statement removes what the condition read.
      {"c=1", true, "Variable created. c=1"},
      {"IF{c>0}(c=NULL c=2)", true, "IF: c>0=True, running c=NULL.\rVariable removed. c"},
      // Neither IF nor the function if runs what it does not choose.
      {"x=1", true, "Variable created. x=1"},
      {"IF{x>1}(y=1/(x-1) y=0)", true, "IF: x>1=False, running y=0.\rVariable created. y=0"},
      {"y=if{x>1}(1/(x-1) 2)", true, "Variable y assigned: 2"},
      {"FOR{k=0:2}(y=if{k>0}(1/k 0))", true,
       "k=0: Variable y assigned: 0\rk=1: Variable y assigned: 1\rk=2: Variable y assigned: 0.5"},
      {"y=if{x<2}(1/(x-1) 2)", false, "Floating point division by zero"},
  });
  EXPECT_EQ(Real(u"a"), 2);
  EXPECT_FALSE(FTranslator->VariableExists(u"c"));
}

TEST_F(InterpreterTest, LoopsReportTheirRounds) {
  Session({
      {"FOR{i=1:3}(y=i)", true,
       "i=1: Variable created. y=1\ri=2: Variable y assigned: 2\ri=3: Variable y assigned: 3"},
      {"FOR{i=1:20}(y=i)", true, "i=1: Variable y assigned: 1\r...\ri=20: Variable y assigned: 20"},
      {"FOR{i=5:5}(y=2*i)", true, "i=5: Variable y assigned: 10"},
      {"FOR{k=1:11}(NULL)", true, "k=1: \r...\rk=11: "},
      {"FOR{i=3:1}(y=i)", false, "Range values must be in ascending order but got 3 and 1."},
      {"FOR{2i=1:3}(y=i)", false, "Invalid name - 2i."},
      {"FOR{i=1<2:3}(y=i)", false, "Range value 1<2 must be of Real type but got Boolean."},
      {"FOR{i=1:1.5}(y=i)", false, "Argument value must be integer for 1.5."},
      {"FOR{i=1:2147483648}(y=i)", false, "Argument value must be integer for 2147483648."},
      // A failing round stops the loop and is reported.
      {"FOR{i=1:20}(IF{i<3}(y=i 1+))", false,
       "i=1: IF: i<3=True, running y=i.\rVariable y assigned: 1\r...\ri=3: IF: i<3=False, "
       "running 1+.\rSyntax error. Symbol + cannot be the last symbol in an expression."},
      {"b=1<2", true, "Variable created. b=True"},
      {"FOR{b=1:2}(y=b)", false, "Variable type mismatch: expected TFloat, got Boolean."},
  });
  // The loop variables stay with the last value they were given; y keeps the failed round's.
  EXPECT_EQ(Real(u"i"), 3);
  EXPECT_EQ(Real(u"k"), 11);
  EXPECT_EQ(Real(u"y"), 2);
}

TEST_F(InterpreterTest, SymbolicStatements) {
  FTranslator->Add(u"x", 3.0);
  Session({
      {"EVALUATE{x}(x+1)", true, "3+1"},
      {"EVALUATE{x}(x)", true, "3"},
      {"EVALUATE{x}(y+1)", true, "y+1"},
      {"EVALUATE{z}(x)", false, "Variable NOT found z"},
      {"EVALUATE{x z}(x)", false, "Variable NOT found z"},
      {"EVALUATE{x}(x+)", false,
       "Syntax error. Symbol + cannot be the last symbol in an expression."},
      {"EVALUATE{SIMPLIFY}(x-2-3)", true, "x-5"},
      {"EVALUATE{EXPLICIT}(∑(i^2){i=1:3})", true, "1^2+2^2+3^2"},
      {"EVALUATE{EXPLICIT SIMPLIFY}(x)", false, "Variable NOT found EXPLICIT"},
      {"DERIVATIVE{x}(x^3)", true, "3*x^2"},
      {"DERIVATIVE{y}(x^3)", true, "0"},
      {"DERIVATIVE{2x}(x)", false, "Invalid name - 2x."},
      {"DERIVATIVE{x}(1+)", false,
       "Syntax error. Symbol + cannot be the last symbol in an expression."},
      {"INTEGRAL{x}(x^2+1)", true, "x^3/3+x"},
      {"INTEGRAL{2x}(x)", false, "Invalid name - 2x."},
      {"INTEGRAL{x}(sin(x)^x)", false, "Integral cannot be evaluated for \"sin(x)^x\" expression."},
      {"f(x)=x^2", true, "Function created. f(x)->x^2"},
      {"g(x y)=x+2*y", true, "Function created. g(x y)->x+2*y"},
      {"EVALUATE{EXPLICIT}(f(3))", true, "3^2"},
      {"EVALUATE{EXPLICIT}(g(y 3))", true, "y+2*3"},
      {"PRINT{USERFUNCTIONS}()", true, "User Functions:\rf(x)->x^2\rg(x y)->x+2*y\r"},
      {"PRINT{XYZ}()", false, "Unknown item. XYZ"},
      {"ABCDE{1}(2)", false, "Unknown statement. ABCDE{1}(2)"},
      {"IF{1<2}(a=1)", false, "Unknown statement. IF{1<2}(a=1)"},
  });
}

TEST_F(InterpreterTest, AStatementOfAnotherShapeIsUnknownAndRunsNothing) {
  // A name the interpreter knows with other counts of parameters or arguments, and a FOR whose
  // counts match but whose parameter is no range, are no statement: nothing they hold runs.
  for (const char* command : {
           "IF{1<2}(y=1)",
           "IF{1<2 1<3}(y=1 y=2)",
           "FOR{i=1:2}(y=1 y=2)",
           "FOR{i=1}(y=1)",
           "FOR{i}(y=1)",
           "FOR{i=1:2 j=1:2}(y=1)",
           "DERIVATIVE{x y}(x^2)",
           "DERIVATIVE{x}(x^2 x^3)",
           "INTEGRAL{x}()",
           "INTEGRAL{x y}(x)",
           "EVALUATE{SIMPLIFY}(x y)",
           "EVALUATE{x}()",
           "PRINT{VARIABLES OPERATORS}()",
       }) {
    bool result = true;
    EXPECT_EQ(Run(command, &result), "Unknown statement. " + std::string(command));
    EXPECT_FALSE(result) << command;
  }
  EXPECT_EQ(FTranslator->VariableCount(), 0);
}

TEST_F(InterpreterTest, PrintGivesTheReports) {
  FTranslator->Add(u"x", 2.0);
  const std::pair<const char*, String> cases[] = {
      {"PRINT{VARIABLES}()", FTranslator->PrintVariables()},
      {"PRINT{OPERATORS}(ignored arguments)", FTranslator->PrintOperators()},
      {"PRINT{FUNCTIONS}()", FTranslator->PrintFunctions()},
      {"PRINT{DERIVATIVES}()", FTranslator->PrintDerivatives()},
      {"PRINT{USERFUNCTIONS}()", u"User Functions:\r"},
  };
  for (const auto& [command, report] : cases) {
    bool result = false;
    EXPECT_EQ(Run(command, &result), Utf8(report)) << command;
    EXPECT_TRUE(result) << command;
    EXPECT_FALSE(report.empty()) << command;
  }
}

// --- bounds -------------------------------------------------------------------------------------

/// A translator whose operations run at most Rounds rounds and expand at most Nodes nodes, so
/// that the bounds show on small loops; the counts are the same code as with the full bounds.
template <std::int64_t Rounds, std::int64_t Nodes = MaxExpansionNodes>
class TRoundsTranslator : public TTranslator {
 public:
  explicit TRoundsTranslator(TCreateKey key) : TTranslator(key) {
    FMaxRunRounds = Rounds;
    FMaxExpansionNodes = Nodes;
  }
};

/// Room for fifteen of the cheapest FOR rounds and half of one more.
constexpr std::int64_t TestRounds = 15 * MinForRoundRounds + MinForRoundRounds / 2;

class RoundsTest : public InterpreterTest {
 protected:
  RoundsTest() { FTranslator = TTranslator::Create<TRoundsTranslator<TestRounds>>(); }
};

/// The message of a refused round with the bound of the test's translator.
std::string Refused(std::int64_t bound) {
  return "Too many rounds: one calculation runs at most " + std::to_string(bound) +
         " rounds of sums, products and FOR loops together (a costly term or loop round counts "
         "as several).";
}

TEST_F(RoundsTest, AForRoundCountsByItsStatementsLength) {
  // A round of NULL counts the least, MinForRoundRounds: 15 of them fit. The round past the
  // bound is not run; what the rounds before made stays.
  Session(
      {{"FOR{i=1:2000000000}(NULL)", false, ("i=1: \r...\ri=16: " + Refused(TestRounds)).c_str()}});
  EXPECT_EQ(Real(u"i"), 15);
  // ForRoundCharacterRounds a character: a statement of 150 characters counts more than half
  // of the bound, so one round runs.
  const std::string long150 = "y=" + std::string(146, '1') + "+0";
  ASSERT_EQ(long150.size(), 150u);
  static_assert(2 * 150 * ForRoundCharacterRounds > TestRounds);
  bool result = true;
  const std::string two = Run("FOR{i=1:2}(" + long150 + ")", &result);
  EXPECT_FALSE(result);
  EXPECT_NE(two.find("\ri=2: " + Refused(TestRounds)), std::string::npos) << two;
  EXPECT_EQ(Real(u"i"), 1);
  // Every command starts a new count.
  Session({{"FOR{i=1:15}(NULL)", true, "i=1: \r...\ri=15: "},
           {"FOR{i=1:15}(NULL)", true, "i=1: \r...\ri=15: "}});
}

TEST_F(RoundsTest, LoopsAndSumsOfOneCommandShareItsRounds) {
  // Fault: every sum had a bound of its own and FOR another, so a loop over sums multiplied
  // them. Outer and inner rounds count together: an outer round of 17 characters counts
  // 17 * ForRoundCharacterRounds and its ten inner rounds MinForRoundRounds each, so the second
  // outer round stops at its fourth inner round.
  static_assert(2 * 17 * ForRoundCharacterRounds + 13 * MinForRoundRounds < TestRounds &&
                2 * 17 * ForRoundCharacterRounds + 14 * MinForRoundRounds > TestRounds);
  Session({{"FOR{j=1:10}(FOR{k=1:10}(NULL))", false,
            ("j=1: k=1: \rk=2: \rk=3: \rk=4: \rk=5: \rk=6: \rk=7: \rk=8: \rk=9: \rk=10: "
             "\rj=2: k=1: \rk=2: \rk=3: \rk=4: " +
             Refused(TestRounds))
                .c_str()}});
  // A round takes its length's rounds before it runs, its sum 100 terms and what the nodes it
  // made and its report count beyond its length: the fourth round's sum is refused.
  Session({
      {"i=0", true, "Variable created. i=0"},
      {"FOR{k=1:5}(y=∑i{i=1:100})", false,
       ("k=1: Variable created. y=5050\rk=2: Variable y assigned: 5050\rk=3: Variable y "
        "assigned: 5050\rk=4: " +
        Refused(TestRounds))
           .c_str()},
  });
  // Sums side by side in one equation share them as well.
  const std::int64_t half = TestRounds / (ReadRounds + TermRounds) / 2;
  const std::string fits =
      "∑i{i=1:" + std::to_string(half) + "}+∑i{i=1:" + std::to_string(half) + "}";
  const std::string over =
      "∑i{i=1:" + std::to_string(half) + "}+∑i{i=1:" + std::to_string(half + 2) + "}";
  Session({{fits.c_str(), true, (fits + "=" + std::to_string(half * (half + 1))).c_str()},
           {over.c_str(), false, Refused(TestRounds).c_str()}});
  EXPECT_EQ(Real(u"i"), 0);
}

TEST_F(RoundsTest, RoundsAreCountedInSixtyFourBits) {
  // 4 294 967 295 rounds do not fit in 32 bits; the last integer of the range ends the loop.
  Session({
      {"FOR{i=-2147483647:2147483647}(NULL)", false,
       ("i=-2147483647: \r...\ri=-2147483632: " + Refused(TestRounds)).c_str()},
      {"FOR{i=2147483645:2147483647}(y=i)", true,
       "i=2147483645: Variable created. y=2147483645\ri=2147483646: Variable y assigned: "
       "2147483646\ri=2147483647: Variable y assigned: 2147483647"},
  });
}

TEST_F(RoundsTest, ALoopCalledOnItsOwnIsBoundedToo) {
  String msg;
  EXPECT_FALSE(FTranslator->RunFor(u"i", u"1", u"200000", u"NULL", msg));
  EXPECT_EQ(Utf8(msg), "i=1: \r...\ri=16: " + Refused(TestRounds));
  EXPECT_TRUE(FTranslator->RunFor(u"i", u"1", u"15", u"NULL", msg));
}

TEST_F(RoundsTest, ATermCountsTheRoundsOfItsSteps) {
  // Fault: every term of a sum or product counted one round whatever it calculated, so a short
  // line of costly terms ran for minutes; then every step counted alike, so sums of cheap terms
  // were refused. A term counts what its steps cost and TermRounds: 1/i^2 three reads, a
  // division and a square; 1/i^2+1/i^3 six reads, two divisions, a square, a power by 3 and an
  // addition; i+I two reads and an addition of complex numbers (GeneralValueRounds each). An
  // inner sum counts its limits in the outer term and its own terms as it runs.
  const std::int64_t reciprocal = 3 * ReadRounds + DivisionRounds + SquareRounds + TermRounds;
  const std::int64_t two = 6 * ReadRounds + 2 * DivisionRounds + SquareRounds + WholePowerRounds +
                           ArithmeticRounds + TermRounds;
  const std::int64_t complex = ReadRounds + 3 * GeneralValueRounds + ArithmeticRounds + TermRounds;
  const auto terms = [](std::int64_t each) { return std::to_string(TestRounds / each); };
  const auto over = [](std::int64_t each) { return std::to_string(TestRounds / each + 1); };
  const std::string inner = "∑(1/j^2){j=1:9}";
  // The inner sum's limits and the outer term, then nine inner terms of 1/j^2.
  const std::int64_t outer =
      2 * ReadRounds + ArithmeticRounds + GeneralRoadRounds + TermRounds + 9 * reciprocal;
  Session({{"i=0", true, "Variable created. i=0"}, {"j=0", true, "Variable created. j=0"}});
  const struct {
    std::string Line;
    bool Answers;
  } rows[] = {
      {"∑(1/i^2){i=1:" + terms(reciprocal) + "}", true},
      {"∑(1/i^2){i=1:" + over(reciprocal) + "}", false},
      {"∑(1/i^2+1/i^3){i=1:" + terms(two) + "}", true},
      {"∑(1/i^2+1/i^3){i=1:" + over(two) + "}", false},
      {"∑(i+I){i=1:" + terms(complex) + "}", true},
      {"∏(i+I){i=1:" + over(complex) + "}", false},
      {"∑(" + inner + "){i=1:" + terms(outer) + "}", true},
      {"∑(" + inner + "){i=1:" + over(outer) + "}", false},
  };
  for (const auto& row : rows) {
    bool result = false;
    const std::string answer = Run(row.Line, &result);
    EXPECT_EQ(result, row.Answers) << row.Line << ": " << answer;
    if (!row.Answers) {
      EXPECT_EQ(answer, Refused(TestRounds)) << row.Line;
    }
  }
  EXPECT_EQ(Run("∑(1/i^2){i=1:10}"), "∑(1/i^2){i=1:10}=1.54976773116654");
}

TEST_F(RoundsTest, AForRoundCountsTheWorkOfItsStatement) {
  // Fault: a FOR round counted by its statement's length alone, so rounds that simplify,
  // differentiate or write out a long array ran for seconds. A round counts ExpressionNodeRounds
  // for every node its statement makes and every ExpansionTextPerNode characters of text it
  // reads and writes (ExpressionDetail::TExpansionScope::Made), and ReportCharacterRounds for
  // every character of its report, where that is more than its length's rounds (a round of
  // NULL does nothing: RoundsTest.AForRoundCountsByItsStatementsLength); the round that spends
  // the count runs to its end and the next one is refused.
  FTranslator = TTranslator::Create<TRoundsTranslator<100000>>();
  std::string items = "1";
  for (int k = 2; k <= 100; ++k) items += " " + std::to_string(k);
  Session({{"x=2", true, "Variable created. x=2"},
           {("v=[" + items + "]").c_str(), true, ("Variable created. v=[" + items + "]").c_str()}});
  const struct {
    const char* Statement;
    bool CountsItsWork;
  } cases[] = {
      {"EVALUATE{SIMPLIFY}(x*x+x*x+x*x+x*x)", true},
      {"DERIVATIVE{x}(sin(x)*cos(x)+x^3)", true},
      {"v", true},  // a report of 295 characters
      // A short assignment too: its nodes and its report cost more than its length's rounds.
      {"y=x+1111111111111111111111111111111", true},
  };
  for (const auto& c : cases) {
    const std::int64_t before = ExpressionDetail::TExpansionScope::Made();
    bool alone = false;
    const std::int64_t report = static_cast<std::int64_t>(U(Run(c.Statement, &alone)).size());
    ASSERT_TRUE(alone) << c.Statement;
    // Made counts ExpansionTextPerNode a node.
    const std::int64_t made = ExpressionDetail::TExpansionScope::Made() - before;
    const std::int64_t length =
        ForRoundCharacterRounds * static_cast<std::int64_t>(U(c.Statement).size());
    const std::int64_t round =
        std::max<std::int64_t>(length, made * ExpressionNodeRounds / ExpansionTextPerNode +
                                           report * ReportCharacterRounds);
    EXPECT_EQ(round > length, c.CountsItsWork) << c.Statement << ": " << round;
    // Each round takes its length's rounds before it runs and the rest after it.
    std::int64_t left = 100000;
    std::int64_t refused = 1;
    for (; left >= length; ++refused) left = std::max<std::int64_t>(0, left - round);
    bool result = true;
    const std::string loop = Run("FOR{k=1:2000000000}(" + std::string(c.Statement) + ")", &result);
    EXPECT_FALSE(result);
    EXPECT_NE(loop.find("\rk=" + std::to_string(refused) + ": " + Refused(100000)),
              std::string::npos)
        << c.Statement << ": " << round << " rounds a round";
  }
}

TEST_F(InterpreterTest, ModestLoopsAreChargedWhatTheyCost) {
  // Fault: a FOR round was charged at least 64 rounds of ten million, a tenth of a microsecond
  // of work against some two to five microseconds, so loops that ran in under half a second
  // were refused after a third of their rounds. A round is charged about what it costs on the
  // optimised build (docs/PERFORMANCE.md): these loops take well under the command's rounds.
  const struct {
    const char* Statement;
    std::int64_t Rounds;
  } rows[] = {{"s=s+1", 156250}, {"s=s+1/i^2", 100000}, {"s=s+i*j", 3 * 30000}};
  Session({{"s=0", true, "Variable created. s=0"}, {"j=2", true, "Variable created. j=2"}});
  for (const auto& row : rows) {
    const TRoundsScope scope(std::int64_t{1} << 40);
    const std::int64_t before = TRoundsScope::Left();
    bool result = false;
    Run("FOR{i=1:100}(" + std::string(row.Statement) + ")", &result);
    ASSERT_TRUE(result) << row.Statement;
    const std::int64_t each = (before - TRoundsScope::Left()) / 100;
    EXPECT_LT(each * row.Rounds, MaxCalculationRounds * 3 / 4) << row.Statement << ": " << each;
  }
}

TEST_F(InterpreterTest, TheBudgetOfNodesBoundsOneRoundNotTheLoop) {
  // Fault: the nodes the rounds of a loop made added up, so FOR{i=1:5000}(DERIVATIVE{x}(x^2*i))
  // stopped at i=3116 with "Derivative of order 1 too large" though each round's derivative is
  // a few nodes. The bound of nodes is one round's; the rounds' work counts in the rounds of
  // the command. With a bound of 2000 nodes, a hundred small rounds run (the rounds together
  // make far more), and a round that makes too many alone is still refused.
  FTranslator = TTranslator::Create<TRoundsTranslator<MaxCalculationRounds, 2000>>();
  const std::int64_t before = ExpressionDetail::TExpansionScope::Made();
  Session({{"FOR{i=1:100}(DERIVATIVE{x}(x^2*i))", true, "i=1: 2*x*i\r...\ri=100: 2*x*i"}});
  EXPECT_GT(ExpressionDetail::TExpansionScope::Made() - before,
            2000 * static_cast<std::int64_t>(ExpansionTextPerNode));
  bool result = true;
  Run("x=1.5");
  const std::string big = Run("FOR{i=1:3}(y=∂⁹(x^x)/∂x⁹)", &result);
  EXPECT_FALSE(result);
  EXPECT_EQ(big.substr(0, 5), "i=1: ") << big;
  EXPECT_NE(big.find("too large: more than 2000 nodes in all"), std::string::npos) << big;
}

TEST_F(InterpreterTest, NestedLoopsCountEveryNodeOnce) {
  // An outer round counts the work its inner rounds did not take: with the inner loop's rounds
  // and its own length taken, the rest of the nodes made and of the text written in it, if any.
  Session({{"x=2", true, "Variable created. x=2"}});
  const std::string statement = "EVALUATE{SIMPLIFY}(x*x+x*x+x*x+x*x)";
  const std::string inner = "FOR{j=1:10}(" + statement + ")";
  const TRoundsScope scope(std::int64_t{1} << 40);
  const std::int64_t start = TRoundsScope::Left();
  const std::int64_t before = ExpressionDetail::TExpansionScope::Made();
  const std::int64_t report = static_cast<std::int64_t>(U(Run(inner)).size());
  const std::int64_t alone = start - TRoundsScope::Left();
  const std::int64_t made = ExpressionDetail::TExpansionScope::Made() - before;
  Run("FOR{k=1:2}(" + inner + ")");
  const std::int64_t outer = start - alone - TRoundsScope::Left();
  const std::int64_t length = ForRoundCharacterRounds * static_cast<std::int64_t>(U(inner).size());
  // The inner rounds count their work, more than their length.
  EXPECT_GT(alone, 10 * ForRoundCharacterRounds * static_cast<std::int64_t>(statement.size()));
  EXPECT_EQ(outer, 2 * std::max<std::int64_t>(alone + length,
                                              made * ExpressionNodeRounds / ExpansionTextPerNode +
                                                  report * ReportCharacterRounds));
}

TEST_F(InterpreterTest, ACheapLoopRunsMoreThanAHundredThousandRounds) {
  // Fault: FOR stopped at 100 000 rounds whatever they cost; a short statement now runs as many
  // rounds as its cost fits in the command's rounds.
  Session({{"FOR{k=1:100001}(y=k)", true,
            "k=1: Variable created. y=1\r...\rk=100001: Variable y assigned: 100001"}});
}

TEST_F(InterpreterTest, NestedCallsAndIntegralsEndAtTheBudgetOfNodes) {
  // Fault: a call's explicit form copies its argument once per use, and F(b) - F(a) copies the
  // antiderivative, so nesting doubled the work at every level without a bound.
  std::string twenty = "x";
  for (int i = 0; i < 20; ++i) twenty = "f(" + twenty + ")";
  std::string seven = "x";
  for (int i = 0; i < 7; ++i) seven = "g(" + seven + ")";
  std::string integrals = "sin(x)";
  for (int i = 0; i < 20; ++i) integrals = "∫(" + integrals + ")∂x{a b}";
  std::string limits = "0.1";
  for (int i = 0; i < 10; ++i) limits = "∫(x+x^2+x^3)∂x{0 " + limits + "}";
  std::string ten = "x";
  for (int i = 0; i < 10; ++i) ten = "f(" + ten + ")";
  Session({
      {"x=1.0000001", true, "Variable created. x=1.0000001"},
      {"a=0", true, "Variable created. a=0"},
      {"b=1", true, "Variable created. b=1"},
      {"f(x)=x*x", true, "Function created. f(x)->x*x"},
      {"g(x)=x+x+x+x+x+x+x+x+x+x", true, "Function created. g(x)->x+x+x+x+x+x+x+x+x+x"},
      {"h0(x)=x+x", true, "Function created. h0(x)->x+x"},
      {"h1(x)=h0(h0(x))", true, "Function created. h1(x)->h0(h0(x))"},
      {"h2(x)=h1(h1(x))", true, "Function created. h2(x)->h1(h1(x))"},
      {"h3(x)=h2(h2(x))", true, "Function created. h3(x)->h2(h2(x))"},
      {"h4(x)=h3(h3(x))", true, "Function created. h4(x)->h3(h3(x))"},
      {"h5(x)=h4(h4(x))", true, "Function created. h5(x)->h4(h4(x))"},
      {twenty.c_str(), false, "User function \"f\" expands into more than 250000 nodes in all"},
      {seven.c_str(), false, "User function \"g\" expands into more than 250000 nodes in all"},
      {"h5(x)", false, "User function \"h5\" expands into more than 250000 nodes in all"},
      {integrals.c_str(), false, "Expression too large: more than 250000 nodes in all"},
      {limits.c_str(), false, "Expression too large: more than 250000 nodes in all"},
      // What fits gives its value: 1024 factors of x, and three levels of integrals.
      {ten.c_str(), true, (ten + "=1.00010240523799").c_str()},
      {"h2(1)", true, "h2(1)=16"},
      {"∫(∫(∫(sin(x))∂x{a b})∂x{a b})∂x{a b}", true,
       "∫(∫(∫(sin(x))∂x{a b})∂x{a b})∂x{a b}=0.45969769413186"},
  });
}

TEST_F(InterpreterTest, ADescendantMayLowerTheBudgetOfNodes) {
  FTranslator = TTranslator::Create<TRoundsTranslator<MaxCalculationRounds, 1000>>();
  std::string eight = "x";
  for (int i = 0; i < 8; ++i) eight = "f(" + eight + ")";
  Session({{"x=1", true, "Variable created. x=1"},
           {"f(x)=x*x", true, "Function created. f(x)->x*x"},
           {"f(f(x))", true, "f(f(x))=1"},
           {eight.c_str(), false, "User function \"f\" expands into more than 1000 nodes in all"},
           {"∂⁹(x^x)/∂x⁹", false, "Derivative of order 4 too large: more than 1000 nodes in all"}});
  ExpectRaises<EZuvevoru>([&] { FTranslator->Calculate(U(eight)); },
                          "User function \"f\" expands into more than 1000 nodes in all");
  ExpectRaises<EZuvevoru>([&] { FTranslator->Derivative(u"x^x", u"x", 9); },
                          "Derivative of order 4 too large: more than 1000 nodes in all");
}

TEST_F(InterpreterTest, EvaluateIsChargedByWhatItWrites) {
  // Fault: EVALUATE wrote an array out at every place without a bound: 100 copies of a
  // 20 000-item vector took 2.3 s and 224 MB. The rounds of what it would write (the nodes and
  // the text of each copy) are taken from the command's before it writes, so a command that
  // would write too much is refused at once, and one that fits answers as before.
  const std::vector<Rtl::TFloat> items(20000, 0.5);
  FTranslator->Add(u"v", Rtl::TArray<Rtl::TFloat>(items));
  FTranslator->Add(u"x", 3.0);
  const auto copies = [](int n) {
    std::string sum = "v";
    for (int i = 1; i < n; ++i) sum += "+v";
    return "EVALUATE{v x}(" + sum + ")";
  };
  std::string array = "[0.5";
  for (int i = 1; i < 20000; ++i) array += " 0.5";
  array += "]";
  std::int64_t each = 0;
  {
    const TRoundsScope scope(std::int64_t{1} << 40);
    const auto rounds = [&](const std::string& command, std::string& msg) {
      const std::int64_t before = TRoundsScope::Left();
      msg = Run(command);
      return before - TRoundsScope::Left();
    };
    std::string msg;
    each = rounds(copies(1), msg);
    EXPECT_EQ(msg, array);
    EXPECT_GT(each, 20000 * ExpressionNodeRounds);
    EXPECT_GT(rounds(copies(3), msg), 2 * each);
    EXPECT_EQ(msg, array + "+" + array + "+" + array);
    // The copies are counted where they go: not in a sum over an index v, nor in a text without
    // v; a number put in is not counted before.
    EXPECT_EQ(rounds("EVALUATE{v x}(x+∑(v){v=1:2})", msg), 0);
    EXPECT_EQ(msg, "3+∑v{v=1:2}");
    EXPECT_EQ(rounds("EVALUATE{v}(2+x)", msg), 0);
    EXPECT_EQ(msg, "2+x");
    EXPECT_EQ(rounds("EVALUATE{x}(x+x)", msg), 0);
    EXPECT_EQ(msg, "3+3");
    // In a loop the rounds taken before writing are the round's own, not counted again.
    EXPECT_LT(rounds("FOR{i=1:2}(" + copies(1) + ")", msg), 3 * each);
    EXPECT_EQ(msg.substr(0, 8), "i=1: [0.");
  }
  // Within the command's rounds what fits answers; far more is refused before it
  // writes anything.
  const int fit = static_cast<int>(MaxCalculationRounds / each);
  ASSERT_GE(fit, 1);
  bool result = false;
  const AllocationTest::TAllocationCount answered;
  EXPECT_EQ(Run(copies(fit), &result).substr(0, array.size()), array);
  EXPECT_TRUE(result);
  const std::int64_t allocations = answered.Count();
  for (const int n : {4 * fit, 100, 400}) {
    SCOPED_TRACE(n);
    const AllocationTest::TAllocationCount refused;
    EXPECT_EQ(Run(copies(n), &result), Refused(MaxCalculationRounds));
    EXPECT_FALSE(result);
    EXPECT_LT(refused.Count() * fit, allocations * 3);
  }
}

/// The line of a cut report that stands for what it leaves out.
const String ReportCutLine =
    u"... (the rest of the report is left out: more than 1000000 characters)";

TEST_F(InterpreterTest, ReportsKeepTheirFirstMillionCharacters) {
  // Fault: every line repeats the prefixes of the loops around it, so a report grew with the
  // rounds times the command's length (five loops of ten over names of 1000 letters: 102 MB).
  FTranslator = TTranslator::Create<TRoundsTranslator<std::int64_t{1} << 50>>();
  std::string loops = "y=1";
  for (const char letter : {'a', 'b', 'c'}) {
    loops = "FOR{" + std::string(100000, letter) + "=1:10}(" + loops + ")";
  }
  bool result = false;
  const String msg = U(Run(loops, &result));
  EXPECT_TRUE(result);
  // Its first characters, the cut line and its last line: the innermost loop's last round.
  const String last = String(100000, u'a') + u"=10: Variable y assigned: 1";
  ASSERT_EQ(msg.size(), MaxReportLength);
  EXPECT_EQ(msg.substr(MaxReportLength - last.size() - ReportCutLine.size() - 2),
            u"\r" + ReportCutLine + u"\r" + last);
  EXPECT_EQ(msg.substr(0, 100002), String(100000, u'c') + u"=1");
  // A short report is whole.
  EXPECT_EQ(Run("FOR{i=1:2}(FOR{j=1:2}(y=1))"),
            "i=1: j=1: Variable y assigned: 1\rj=2: Variable y assigned: 1\ri=2: j=1: Variable y "
            "assigned: 1\rj=2: Variable y assigned: 1");
}

TEST_F(InterpreterTest, EveryReportIsCutTheSameWayAndEndsInItsLastLine) {
  // Faults: only the reports of IF and FOR were cut (reading a variable of 80 000 numbers
  // reported 1 360 021 characters), and a cut report was its first 1 000 000 characters, so
  // the failure of a later round never showed. Every command's report is cut once, the same
  // way: its first characters, the cut line, and its last line unless that is longer than half
  // the bound or is the cut line itself.
  FTranslator->Add(u"v",
                   Rtl::TArray<Rtl::TFloat>(std::vector<Rtl::TFloat>(60000, 0.123456789012345)));
  FTranslator->Add(u"x", 1.0);
  const String failure = u"\r" + ReportCutLine + u"\rVariable NOT found \"q\".";
  const String cut = u"\r" + ReportCutLine;
  const struct {
    const char* command;
    bool result;
    const char* start;
    String end;
  } rows[] = {
      {"FOR{i=0:1}(IF{i<1}(u=v q))", false,
       "i=0: IF: i<1=True, running u=v.\rVariable created. u=[0.123456789012345 ", failure},
      {"FOR{i=0:20}(IF{i<1}(w=v q))", false,
       "i=0: IF: i<1=True, running w=v.\rVariable created. w=[", failure},
      {"IF{x<2}(FOR{i=0:1}(IF{i<1}(u=v q)) 0)", false, "IF: x<2=True, running FOR{i=0:1}", failure},
      {"FOR{i=1:3}(IF{i<3}(u=v y=i))", true,
       "i=1: IF: i<3=True, running u=v.\rVariable u assigned: [", cut + u"\rVariable created. y=3"},
      // A last line of the whole array: the cut line ends the report, once.
      {"v", true, "v=[0.123456789012345 0.123456789012345 ", cut},
      {"u=v", true, "Variable u assigned: [0.123456789012345 ", cut},
      {"FOR{i=1:2}(u=v)", true, "i=1: Variable u assigned: [0.123456789012345 ", cut},
      {"IF{x<2}(FOR{i=1:2}(u=v) 0)", true, "IF: x<2=True, running FOR{i=1:2}(u=v).\ri=1: ", cut},
      {"EVALUATE{x}(v+x)", true, "v+1", u""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.command);
    bool result = !row.result;
    const String msg = U(Run(row.command, &result));
    EXPECT_EQ(result, row.result);
    EXPECT_LE(msg.size(), MaxReportLength);
    EXPECT_EQ(Utf8(msg.substr(0, std::string_view(row.start).size())), row.start);
    ASSERT_GE(msg.size(), row.end.size());
    EXPECT_EQ(msg.substr(msg.size() - row.end.size()), row.end);
    // The cut line shows once at most.
    const std::size_t first = msg.find(ReportCutLine);
    EXPECT_EQ(first, msg.rfind(ReportCutLine));
  }
  // A cut never splits a surrogate pair: the report of an unknown statement of letters written
  // as pairs (𝑥, U+1D465), which says the command again, ends its first part on a whole
  // character whether the pairs begin at an odd or an even place.
  std::string pairs;
  for (int i = 0; i < 500000; ++i) pairs += "𝑥";
  for (const char* name : {"ABC", "ABCD"}) {
    const String msg = U(Run(std::string(name) + "{" + pairs + "}(1)"));
    EXPECT_EQ(msg.substr(0, 18), u"Unknown statement.");
    const std::size_t at = msg.find(u"\r" + ReportCutLine);
    ASSERT_NE(at, String::npos);
    EXPECT_FALSE(msg[at - 1] >= 0xD800 && msg[at - 1] <= 0xDBFF) << name;
  }
}

/// A real variable whose value raises what the standard library raises, as a store out of
/// memory would.
template <class E>
class TFailingVariable : public TRealVariable {
 public:
  TFailingVariable(String aName, E e)
      : TRealVariable(std::move(aName), 0.0), FError(std::move(e)) {}
  TValue GetValue() const override { throw FError; }

 private:
  E FError;
};

TEST_F(InterpreterTest, RunTurnsTheStandardLibrarysExceptionsIntoMessages) {
  // Fault: Run caught only the engine's exceptions, so std::bad_alloc left it (and the driver
  // printed "ERROR: std::bad_alloc" and ended with 1); then it answered with the library's own
  // text ("std::bad_alloc", "basic_string::_M_create"). The answer is the engine's message.
  FTranslator->Add(std::make_unique<TFailingVariable<std::bad_alloc>>(u"m", std::bad_alloc()));
  FTranslator->Add(std::make_unique<TFailingVariable<std::length_error>>(
      u"n", std::length_error("basic_string::_M_create")));
  FTranslator->Add(std::make_unique<TFailingVariable<int>>(u"o", 42));
  Session({
      {"m+1", false, "Out of memory."},
      {"y=n*2", false, "Internal fault (length error)."},
      {"FOR{i=1:3}(y=m)", false, "i=1: Out of memory."},
      {"IF{n>0}(y=1 y=2)", false, "Internal fault (length error)."},
      {"o", false, "Internal fault (unknown exception)."},
      {"y=1", true, "Variable created. y=1"},
  });
  // A ragged block read as a slice: its cells are checked before anything is reserved.
  using TVector = Rtl::TArray<Rtl::TFloat>;
  using TMatrix = Rtl::TArray<TVector>;
  TMatrix columns(100000);
  columns[0] = TVector(100000);
  for (std::size_t j = 1; j < columns.size(); ++j) columns[j] = TVector(1);
  FTranslator->Add(std::make_unique<TRealBlockVariable>(
      u"b", Rtl::TArray<TMatrix>(std::vector<TMatrix>{columns})));
  Session({{"x=b[0]", false, "Index out of range Expected 0..0 got 1."}});
  EXPECT_THROW(FTranslator->Calculate(u"b[0]"), EWrongArgument);
}

TEST_F(InterpreterTest, MemoryThatRunsOutEndsTheCommandWithTheEnginesMessage) {
  // A slice of a million items, read while no allocation may pass 1 MB: the engine's own
  // allocation raises std::bad_alloc, and Run answers with the engine's message for it.
  using TVector = Rtl::TArray<Rtl::TFloat>;
  using TMatrix = Rtl::TArray<TVector>;
  FTranslator->Add(u"b", Rtl::TArray<TMatrix>{TMatrix{TVector(std::size_t{1} << 20)}});
  {
    const AllocationTest::TScopedLimit limit(std::size_t{1} << 20);
    Session({
        {"s=b[0][0][]", false, "Out of memory."},
        {"FOR{i=1:2}(s=b[0][0][])", false, "i=1: Out of memory."},
        {"b[0][0][1]+2", true, "b[0][0][1]+2=2"},
    });
  }
  EXPECT_FALSE(FTranslator->VariableExists(u"s"));
  bool result = false;
  EXPECT_EQ(Run("s=b[0][0][]", &result).substr(0, 24), "Variable created. s=[0 0");
  EXPECT_TRUE(result);
}

TEST_F(InterpreterTest, StatementsNestOnlyToTheBound) {
  // Fault: 64 nested statements were refused (63 ran), where 64 are the bound.
  const auto endsWith = [](const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
  };
  // 64 IF levels and the assignment inside them run.
  std::string deepest = "a=1";
  for (int i = 0; i < MaxStatementDepth; ++i) deepest = "IF{1<2}(" + deepest + " a=2)";
  bool result = false;
  EXPECT_TRUE(endsWith(Run(deepest, &result), "\rVariable created. a=1"));
  EXPECT_TRUE(result);
  EXPECT_TRUE(endsWith(Run("IF{1<2}(" + deepest + " a=2)", &result),
                       "\rStatements nested more than 64 deep"));
  EXPECT_FALSE(result);
  // Far past the bound, loops in loops: each of the 64 levels reports its round.
  std::string loops = "y=1";
  for (int i = 0; i < 1000; ++i) loops = "FOR{i=1:1}(" + loops + ")";
  std::string expected;
  for (int i = 0; i < MaxStatementDepth; ++i) expected += "i=1: ";
  EXPECT_EQ(Run(loops, &result), expected + "Statements nested more than 64 deep");
  EXPECT_FALSE(result);
  // The next command starts at the top again.
  EXPECT_TRUE(endsWith(Run(deepest, &result), "\rVariable a assigned: 1"));
  EXPECT_TRUE(result);
}

// --- reports ------------------------------------------------------------------------------------

/// The cells of one report line, without their padding.
std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::size_t at = 0;
  const std::string separator = "  |  ";
  while ((at = line.find(separator, at)) != std::string::npos) {
    at += separator.size();
    const std::size_t end = line.find(separator, at);
    std::string cell = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
    cell.erase(cell.find_last_not_of(' ') + 1);
    cells.push_back(cell);
  }
  return cells;
}

std::vector<std::string> Lines(const String& report) {
  std::vector<std::string> lines;
  const std::string text = Utf8(report);
  std::size_t start = 0;
  for (std::size_t cr; (cr = text.find('\r', start)) != std::string::npos; start = cr + 1) {
    lines.push_back(text.substr(start, cr - start));
  }
  lines.push_back(text.substr(start));
  return lines;
}

TEST(InterpreterReports, OperatorTypesHaveOneAlignedRowEach) {
  const std::vector<std::string> lines = Lines(TTranslator::PrintOperatorTypes());
  ASSERT_EQ(lines.size(), 39u);
  EXPECT_EQ(Cells(lines[0]),
            (std::vector<std::string>{"Operator", "Symbol", "Type", "Position", "Derivative"}));
  using TRow = std::vector<std::string>;
  EXPECT_EQ(Cells(lines[1]), (TRow{"And", "&", "oaBinary", "opInfix", "False"}));
  EXPECT_EQ(Cells(lines[8]), (TRow{"Greaterorequal", "≥", "oaBinary", "opInfix", "False"}));
  EXPECT_EQ(Cells(lines[10]), (TRow{"Add", "+", "oaBinary", "opInfix", "True"}));
  EXPECT_EQ(Cells(lines[26]), (TRow{"Minus", "-", "oaUnary", "opPrefix", "True"}));
  EXPECT_EQ(Cells(lines[34]), (TRow{"Factorial", "!", "oaUnary", "opPostfix", "False"}));
  EXPECT_EQ(Cells(lines[37]), (TRow{"Absolute", "||", "oaUnary", "opOutfix", "True"}));
  EXPECT_EQ(Cells(lines[38]), (TRow{"Norm", "‖‖", "oaUnary", "opOutfix", "False"}));
  // Widths count UTF-16 code units: every line has the same length in them.
  const auto units = [](const std::string& s) { return U(s).size(); };
  for (const std::string& line : lines) EXPECT_EQ(units(line), units(lines[0])) << line;
  EXPECT_EQ(lines[0].rfind("  |  Operator        |  Symbol  |  Type      |", 0), 0u);
}

TEST(InterpreterReports, DerivativeRulesAreCalledOverTheirNames) {
  const auto t = TTranslator::Create();
  const std::vector<std::string> lines = Lines(t->PrintDerivatives());
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(t->Derivatives()->FunctionCount()) + 1);
  EXPECT_EQ(Cells(lines[0]), (std::vector<std::string>{"Function", "Derivative"}));
  bool sine = false;
  bool logarithm = false;
  std::vector<std::vector<std::string>> steps;
  for (const std::string& line : lines) {
    const std::vector<std::string> cells = Cells(line);
    ASSERT_EQ(cells.size(), 2u) << line;
    sine = sine || cells == std::vector<std::string>{"sin(x)", "cos(x)"};
    logarithm = logarithm || cells == std::vector<std::string>{"log{a}(x)", "1/x/ln(a)"};
    if (cells[1] == "0" || cells[1] == "1") steps.push_back(cells);
  }
  EXPECT_TRUE(sine);
  EXPECT_TRUE(logarithm);
  // The step functions, after abs, in the order of their module.
  const std::vector<std::vector<std::string>> expected = {
      {"sgn(x)", "0"}, {"H(x)", "0"}, {"ceil(x)", "0"}, {"floor(x)", "0"}, {"frac(x)", "1"}};
  EXPECT_EQ(steps, expected);
}

TEST(InterpreterReports, TheTranslatorReportHoldsItsSets) {
  const auto t = TTranslator::Create();
  t->Add(u"x", 2.0);
  EXPECT_EQ(t->Print(), u"Translator: \rOperations: \r" + t->Operations()->Print() +
                            u"\rVariables: \r" + t->PrintVariables());
  EXPECT_EQ(Lines(t->PrintVariables()).size(), 2u);
  t->AddFunction(u"f", u"x+y", TStrings{u"x", u"y"});
  t->AddFunction(u"g", u"t^2", TStrings{u"t"});
  EXPECT_EQ(t->PrintUserFunctions(), u"User Functions:\rf(x y)->x+y\rg(t)->t^2\r");
}

}  // namespace
