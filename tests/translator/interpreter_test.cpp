// The one-command interpreter: sessions of commands run in order on one translator with their
// results and messages (statements, assignments of variables, items and user functions,
// equations), the bounds of FOR and of nesting, and the reports PRINT gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/variables_standard.hpp"
#include "translator/translator.hpp"

using namespace Zuvevoru;
using Rtl::String;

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

TEST_F(InterpreterTest, ArrayItemsAndSlicesAreAssignedInTheSharedArray) {
  Session({
      {"v=[1 2 3]", true, "Variable created. v=[1 2 3]"},
      {"w=v", true, "Variable created. w=[1 2 3]"},
      {"w[0]=9", true, "Variable w[0] assigned: 9"},
      {"v", true, "v=[9 2 3]"},
      {"v[0]=NULL", false, "NULL cannot be assigned to indexing expression. v[0]"},
      {"u[0]=1", false, "Variable NOT found u"},
      {"a=1", true, "Variable created. a=1"},
      {"a[0]=1", false, "Indexed variable expexted. a"},
      {"v[0]=1<2", false, "Variable type mismatch: expected TFloat, got Boolean."},
      {"v[]=1", false, "Slicing not implemented for v (TArray<TFloat>) = [3]."},
      {"v[0][1]=2", false, "Error of index count. Expected 1 got 2."},
      {"v[0.5]=1", false, "Index value is not Integer."},
      {"v[1<2]=1", false, "Invalid class typecast"},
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

TEST_F(InterpreterTest, RoundsOfOneCommandAreBoundedNestedLoopsTogether) {
  Session({
      // The round past the bound is not run; what the rounds before made stays.
      {"FOR{i=1:2000000000}(y=i)", false,
       "i=1: Variable created. y=1\r...\ri=100001: Too many FOR rounds: one command runs at "
       "most 100000 rounds."},
  });
  EXPECT_EQ(Real(u"y"), 100000);
  EXPECT_EQ(Real(u"i"), 100000);
  // Outer and inner rounds count together: 100 outer rounds and 99 900 inner ones.
  Session({
      {"FOR{j=1:1000}(FOR{k=1:1000}(NULL))", false,
       "j=1: k=1: \r...\rk=1000: \r...\rj=100: k=1: \r...\rk=901: Too many FOR rounds: one "
       "command runs at most 100000 rounds."},
  });
  EXPECT_EQ(Real(u"j"), 100);
  EXPECT_EQ(Real(u"k"), 900);
  // Every command starts a new count.
  Session({{"FOR{i=1:60000}(NULL)", true, "i=1: \r...\ri=60000: "},
           {"FOR{i=1:60000}(NULL)", true, "i=1: \r...\ri=60000: "}});
}

TEST_F(InterpreterTest, RoundsAreCountedInSixtyFourBits) {
  // 4 294 967 295 rounds do not fit in 32 bits; the last integer of the range ends the loop.
  Session({
      {"FOR{i=-2147483647:2147483647}(NULL)", false,
       "i=-2147483647: \r...\ri=-2147383647: Too many FOR rounds: one command runs at most "
       "100000 rounds."},
      {"FOR{i=2147483645:2147483647}(y=i)", true,
       "i=2147483645: Variable created. y=2147483645\ri=2147483646: Variable y assigned: "
       "2147483646\ri=2147483647: Variable y assigned: 2147483647"},
  });
}

TEST_F(InterpreterTest, ALoopCalledOnItsOwnIsBoundedToo) {
  String msg;
  EXPECT_FALSE(FTranslator->RunFor(u"i", u"1", u"200000", u"NULL", msg));
  EXPECT_EQ(Utf8(msg),
            "i=1: \r...\ri=100001: Too many FOR rounds: one command runs at most 100000 rounds.");
  EXPECT_TRUE(FTranslator->RunFor(u"i", u"1", u"100000", u"NULL", msg));
}

TEST_F(InterpreterTest, TheLoopVariableIsFoundAnewEveryRound) {
  Session({
      // The statement frees the variable: each round makes it again.
      {"FOR{i=1:3}(i=NULL)", true,
       "i=1: Variable removed. i\ri=2: Variable removed. i\ri=3: Variable removed. i"},
      // A variable of another type in its place stops the loop.
      {"FOR{i=1:2}(FOR{j=1:2}(IF{j<2}(i=NULL i=1<2)))", false,
       "i=1: j=1: IF: j<2=True, running i=NULL.\rVariable removed. i\rj=2: IF: j<2=False, "
       "running i=1<2.\rVariable created. i=True\ri=2: Variable type mismatch: expected TFloat, "
       "got Boolean."},
      {"i=NULL", true, "Variable removed. i"},
      // The statement assigns the variable: the next round sets it again.
      {"FOR{i=1:3}(i=i*10)", true,
       "i=1: Variable i assigned: 10\ri=2: Variable i assigned: 20\ri=3: Variable i assigned: "
       "30"},
  });
  EXPECT_EQ(Real(u"i"), 30);
}

TEST_F(InterpreterTest, StatementsNestOnlyToTheBound) {
  const auto endsWith = [](const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
  };
  // 63 IF levels and the assignment inside make 64 levels of Run.
  std::string deepest = "a=1";
  for (int i = 0; i < MaxStatementDepth - 1; ++i) deepest = "IF{1<2}(" + deepest + " a=2)";
  bool result = false;
  EXPECT_TRUE(endsWith(Run(deepest, &result), "\rVariable created. a=1"));
  EXPECT_TRUE(result);
  EXPECT_TRUE(endsWith(Run("IF{1<2}(" + deepest + " a=2)", &result),
                       "\rStatements nested more than 64 deep"));
  EXPECT_FALSE(result);
  // Far past the bound, loops in loops: each level reports its round.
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
