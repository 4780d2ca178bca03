// The derivative, integral, range, assignment, sequence and statement forms and the parts each
// hands back.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "parser_text.hpp"
#include "parsing/syntactic_parser.hpp"

using namespace Zuvevoru;
using ParserTest::Cat;
using ParserTest::L;
using ParserTest::U;
using ParserTest::Utf8;

namespace {

// Wraps a part in single quotes, so an empty part still shows in the outcome line, as the two ''
// of an integral without limits do.
std::string Q(const String& text) { return Cat({"'", Utf8(text), "'"}); }

const std::vector<String>& SequenceSigns() {
  // Only these two are handed to IsSequenceExpression as signs, which is why a sum written with
  // the Greek capital sigma is refused in the table.
  static const std::vector<String> signs = {u"\u2211", u"\u220F"};  // ∑ ∏
  return signs;
}

// Each form's outcome for a text as one line: "false", or its parts.
const std::map<std::string, std::function<std::string(const String&)>>& Forms() {
  // Built once on first use; each lambda calls one recogniser and folds its out-parameters into
  // one line, so every case of the table compares a single string.
  static const std::map<std::string, std::function<std::string(const String&)>> forms = {
      {"derivative",
       [](const String& t) {
         String operand;
         // An order no recogniser would return, so a success that leaves the order unset shows up
         // as -7 in the outcome line.
         int order = -7;
         TStrings vars;
         std::vector<int> orders;
         // A refused text must also leave the operand and both lists empty, so no partial parts
         // come back; the order is not checked on refusal.
         if (!TParser::IsDerivativeExpression(t, operand, order, vars, orders)) {
           EXPECT_TRUE(operand.empty() && vars.empty() && orders.empty()) << Utf8(t);
           return std::string("false");
         }
         // Each variable carries its own order, printed as var:order, e.g. "∂³f/∂x²∂y" gives "'f'
         // 3 x:2 y:1".
         EXPECT_EQ(vars.size(), orders.size());
         std::string out = Cat({Q(operand), " ", std::to_string(order)});
         for (std::size_t i = 0; i < vars.size(); ++i) {
           out += Cat({" ", Utf8(vars[i]), ":", std::to_string(orders[i])});
         }
         return out;
       }},
      {"integral",
       [](const String& t) {
         String operand, ivar, lim1, lim2;
         // Without a {a b} brace both limits come back empty, e.g. "∫x^2∂x" gives "'x^2' 'x' ''
         // ''".
         if (!TParser::IsIntegralExpression(t, operand, ivar, lim1, lim2)) {
           return std::string("false");
         }
         return Cat({Q(operand), " ", Q(ivar), " ", Q(lim1), " ", Q(lim2)});
       }},
      {"range",
       [](const String& t) {
         String low, high;
         if (!TParser::IsRange(t, low, high)) return std::string("false");
         return Cat({Q(low), " ", Q(high)});
       }},
      {"assignment",
       [](const String& t) {
         String left, right;
         if (!TParser::IsAssignment(t, left, right)) return std::string("false");
         return Cat({Q(left), " ", Q(right)});
       }},
      {"range assignment",
       [](const String& t) {
         String var, low, high;
         if (!TParser::IsRangeAssignment(t, var, low, high)) return std::string("false");
         return Cat({Q(var), " ", Q(low), " ", Q(high)});
       }},
      {"sequence",
       [](const String& t) {
         String sign, operand, var, low, high;
         if (!TParser::IsSequenceExpression(t, SequenceSigns(), sign, operand, var, low, high)) {
           return std::string("false");
         }
         return Cat({Q(sign), " ", Q(operand), " ", Q(var), " ", Q(low), " ", Q(high)});
       }},
      {"statement",
       [](const String& t) {
         String name;
         TStrings parameters, arguments;
         if (!TParser::IsStatement(t, name, parameters, arguments)) return std::string("false");
         return Cat({Utf8(name), " ", L(parameters), " ", L(arguments)});
       }},
  };
  return forms;
}

// Form must be a key of Forms(); Outcome is the line that form's lambda is expected to return for
// Text.
struct TCase {
  const char* Form;
  const char* Text;
  const char* Outcome;
};

TEST(CalculusForms, TableOfCases) {
  // "false" means the form refused the text. Some cases are accepted even though they look
  // inconsistent: "∂f/∂x²" has order 1 over x:2.
  const TCase cases[] = {
      {"derivative", "∂f/∂x", "'f' 1 x:1"},
      {"derivative", "∂²f/∂x∂y", "'f' 2 x:1 y:1"},
      {"derivative", "∂f/∂x²", "'f' 1 x:2"},  // the mismatch is the tree builder's to report
      {"derivative", "∂³f/∂x²∂y", "'f' 3 x:2 y:1"},
      {"derivative", "∂(a/b)/∂x", "'(a/b)' 1 x:1"},
      {"derivative", "∂f/∂x/2", "false"},
      {"derivative", "∂f//∂x", "'f' 1 x:1"},
      {"derivative", "∂f/∂x∂∂y", "false"},
      {"derivative", "∂f/∂x∂", "false"},
      {"derivative", "∂²/∂x²", "'' 2 x:2"},
      {"derivative", "∂f/∂2x", "false"},
      {"derivative", "∂f/∂²", "false"},
      {"derivative", "∂f/x", "false"},
      {"derivative", "∂/∂xy", "false"},
      {"derivative", "∂(f/∂x", "false"},
      {"derivative", "f/∂x", "false"},
      {"derivative", "∂f/∂", "false"},
      {"integral", "∫x^2∂x", "'x^2' 'x' '' ''"},
      {"integral", "∫x^2∂x{0 1}", "'x^2' 'x' '0' '1'"},
      {"integral", "∫f(t)∂t{a b+1}", "'f(t)' 't' 'a' 'b+1'"},
      {"integral", "∫f∂x{0}", "false"},
      {"integral", "∫f∂x{0 1 2}", "false"},
      {"integral", "∫f∂x{a}{b}", "false"},
      {"integral", "∫∂x", "'' 'x' '' ''"},
      {"integral", "∫f∂∂x", "'f' 'x' '' ''"},
      {"integral", "∫f∂2x", "false"},
      {"integral", "∫f∂x∂y", "false"},
      {"integral", "∫(∂f)∂x", "'(∂f)' 'x' '' ''"},
      {"integral", "∫f", "false"},
      {"range", "1:10", "'1' '10'"},
      {"range", ":5", "false"},
      {"range", "5:", "false"},
      {"range", ":55", "false"},
      {"range", "1::5", "false"},  // one colon between two pieces: a doubled one is a typo
      {"range", "1:5:", "false"},
      {"range", "::", "false"},
      {"range", "a:b:c", "false"},
      {"range", "(a:b)", "false"},
      {"range", "f(x:y):2", "'f(x:y)' '2'"},
      {"range", "1:(2", "false"},
      {"assignment", "a==b", "false"},
      {"assignment", "=a=b", "false"},
      {"assignment", "a=b=", "false"},
      {"assignment", "a=(b==c)", "'a' '(b==c)'"},
      {"assignment", "f(x=1)=2", "'f(x=1)' '2'"},
      {"assignment", "a=b=c", "false"},
      {"assignment", "a=", "false"},
      {"assignment", "a)=(b", "false"},
      {"assignment", "a=b=(c", "false"},  // a bracket left open is no assignment of a to b
      {"range assignment", "k=1:10", "'k' '1' '10'"},
      {"range assignment", "2k=1:10", "false"},
      {"range assignment", "k=1", "false"},
      {"range assignment", "k==1:10", "false"},
      {"range assignment", "k=1::10", "false"},
      {"range assignment", "k=1:10:", "false"},
      {"range assignment", "k=1:(n::2)", "'k' '1' '(n::2)'"},
      {"sequence", "∑k^2{k=1:10}", "'∑' 'k^2' 'k' '1' '10'"},
      {"sequence", "∏(1+1/n){n=1:N}", "'∏' '(1+1/n)' 'n' '1' 'N'"},
      {"sequence", "∑f(x){k=1:2}", "'∑' 'f(x)' 'k' '1' '2'"},
      {"sequence", "∑{k=1:10}", "false"},
      {"sequence", "∑k{k=1:10}x", "false"},
      {"sequence", "∑k^2{k=1:10}{x}", "false"},
      {"sequence", "∑k{k=1:10", "false"},
      {"sequence", "∑k{k:1:10}", "false"},
      {"sequence", "Σk^2{k=1:10}", "false"},  // the Greek capital sigma is no sequence sign
      {"sequence", "∑k{k=1}", "false"},
      {"sequence", "∑k{k==1:10}", "false"},
      {"sequence", "∏k{k=1::10}", "false"},
      {"statement", "IF{x>0}(a b)", "IF [x>0] [a][b]"},
      {"statement", "If{x}(a)", "false"},
      {"statement", "PRINT{VARIABLES}()", "PRINT [VARIABLES] nil"},
      {"statement", "EVALUATE(x)", "false"},
      {"statement", "FOR{}(x)", "false"},
      {"statement", "IF2{x}(a)", "false"},
      {"statement", "IF_{x}(a)", "false"},
      {"statement", "ΔΩ{x}(a)", "ΔΩ [x] [a]"},
      {"statement", "IF{x}", "false"},
  };
  for (const TCase& c : cases) {
    // ASSERT_NE stops the test at a misspelled form name before end() would be dereferenced.
    const auto form = Forms().find(c.Form);
    ASSERT_NE(form, Forms().end()) << c.Form;
    EXPECT_EQ(form->second(U(c.Text)), c.Outcome) << c.Form << " of " << c.Text;
  }
}

// GetDerivativeOrder reads a superscript before the operand when Numerator is true and after it
// when false. Plain text has order 1, and empty text gives -1. In a denominator, "²f" keeps its
// leading superscript inside the operand.
TEST(CalculusForms, DerivativeOrders) {
  struct TOrderCase {
    const char* Text;
    bool Numerator;
    int Order;
    const char* Operand;
  };
  const TOrderCase cases[] = {
      {"", true, -1, ""},    {"f", true, 1, "f"},    {"²f", true, 2, "f"},   {"⁰f", true, 0, "f"},
      {"f²", false, 2, "f"}, {"²f", false, 1, "²f"}, {"x₂", false, 1, "x₂"}, {"⁹", true, 9, ""},
  };
  for (const TOrderCase& c : cases) {
    // Preset, so each case also checks that the call overwrites the operand, down to the empty one
    // for "" and "⁹".
    String operand = u"stale";
    EXPECT_EQ(TParser::GetDerivativeOrder(U(c.Text), c.Numerator, operand), c.Order) << c.Text;
    EXPECT_EQ(Utf8(operand), c.Operand) << c.Text;
  }
}

// The statements the interpreter knows, from the parts IsStatement hands back.
class Statements : public ::testing::Test {
 protected:
  // Fills FName, FParameters and FArguments, which the statement recognisers then take apart.
  bool Read(const char* text) {
    return TParser::IsStatement(U(text), FName, FParameters, FArguments);
  }
  String FName;
  TStrings FParameters;
  TStrings FArguments;
  // Outputs of the recognisers, reused across calls; each check reads them right after its own
  // call.
  String A, B, C, D;
};

TEST_F(Statements, IfAndFor) {
  ASSERT_TRUE(Read("IF{x>0}(a b)"));
  ASSERT_TRUE(TParser::IsIFStatement(FName, FParameters, FArguments, A, B, C));
  EXPECT_EQ(Utf8(A + u"|" + B + u"|" + C), "x>0|a|b");
  // A, B and C still hold "x>0", "a" and "b" here, so the empty check proves that a refused IF
  // with one argument clears them.
  ASSERT_TRUE(Read("IF{x>0}(a)"));
  EXPECT_FALSE(TParser::IsIFStatement(FName, FParameters, FArguments, A, B, C));
  EXPECT_TRUE(A.empty() && B.empty() && C.empty());

  ASSERT_TRUE(Read("FOR{i=1:n}(PRINT{i}())"));
  // The parts are the loop variable, the two range bounds and the body, in that order.
  ASSERT_TRUE(TParser::IsForStatement(FName, FParameters, FArguments, A, B, C, D));
  EXPECT_EQ(Utf8(A + u"|" + B + u"|" + C + u"|" + D), "i|1|n|PRINT{i}()");
  ASSERT_TRUE(Read("FOR{2=1:n}(x)"));  // the loop variable is not checked as a name here
  EXPECT_TRUE(TParser::IsForStatement(FName, FParameters, FArguments, A, B, C, D));
  // Each text is still a statement, as the ASSERT_TRUE shows, so the refusal comes from
  // IsForStatement. The texts cover a missing range, extra pieces, and a doubled or trailing sign.
  for (const char* refused : {"FOR{i=1}(x)", "FOR{i}(x)", "FOR{i=1:n}(x y)", "FOR{i=1:n j}(x)",
                              "FOR{i==1:n}(x)", "FOR{i=1::n}(x)", "FOR{i=1:n=}(x)"}) {
    ASSERT_TRUE(Read(refused)) << refused;
    EXPECT_FALSE(TParser::IsForStatement(FName, FParameters, FArguments, A, B, C, D)) << refused;
  }
}

TEST_F(Statements, DerivativeIntegralEvaluatePrint) {
  ASSERT_TRUE(Read("DERIVATIVE{x}(x^2)"));
  ASSERT_TRUE(TParser::IsDerivativeStatement(FName, FParameters, FArguments, A, B));
  EXPECT_EQ(Utf8(A + u"|" + B), "x|x^2");
  // A derivative statement is not taken as an integral one: the recogniser goes by the name, not
  // only by the counts.
  EXPECT_FALSE(TParser::IsIntegralStatement(FName, FParameters, FArguments, A, B));

  ASSERT_TRUE(Read("INTEGRAL{t}(sin(t))"));
  ASSERT_TRUE(TParser::IsIntegralStatement(FName, FParameters, FArguments, A, B));
  EXPECT_EQ(Utf8(A + u"|" + B), "t|sin(t)");

  TStrings items;
  ASSERT_TRUE(Read("EVALUATE{a=1 b=2}(a+b)"));
  ASSERT_TRUE(TParser::IsEvaluateStatement(FName, FParameters, FArguments, items, A));
  EXPECT_EQ(ParserTest::L(items) + " " + Utf8(A), "[a=1][b=2] a+b");
  // An EVALUATE with a parameter without "=" and two arguments is refused.
  ASSERT_TRUE(Read("EVALUATE{a}(x y)"));
  EXPECT_FALSE(TParser::IsEvaluateStatement(FName, FParameters, FArguments, items, A));

  TStrings args;
  // An empty argument list gives an empty args list.
  ASSERT_TRUE(Read("PRINT{VARIABLES}()"));
  ASSERT_TRUE(TParser::IsPrintStatement(FName, FParameters, FArguments, A, args));
  EXPECT_EQ(Utf8(A) + " " + ParserTest::L(args), "VARIABLES nil");
  ASSERT_TRUE(Read("PRINT{x}(a b c)"));
  ASSERT_TRUE(TParser::IsPrintStatement(FName, FParameters, FArguments, A, args));
  EXPECT_EQ(Utf8(A) + " " + ParserTest::L(args), "x [a][b][c]");
  // PRINT is refused with two parameters.
  ASSERT_TRUE(Read("PRINT{a b}(x)"));
  EXPECT_FALSE(TParser::IsPrintStatement(FName, FParameters, FArguments, A, args));
}

// Every row of StatementForms is what its recogniser takes: its name with the row's counts (any
// count where the row says -1), and neither one piece more or fewer where the row fixes the
// count nor another row's name.
TEST_F(Statements, EveryFormIsTakenByItsRecogniserAtItsCounts) {
  // Shared by the EVALUATE and PRINT recognisers, which both write a list.
  TStrings items;
  using TRecogniser = std::function<bool(std::u16string_view, const TStrings&, const TStrings&)>;
  // One signature for all kinds, so the loop below can call whichever recogniser a row's kind
  // names. The lambdas write into the fixture's A to D by reference.
  const std::map<TStatementKind, TRecogniser> recognisers = {
      {TStatementKind::skIf,
       [&](auto n, const TStrings& p, const TStrings& a) {
         return TParser::IsIFStatement(n, p, a, A, B, C);
       }},
      {TStatementKind::skFor,
       [&](auto n, const TStrings& p, const TStrings& a) {
         return TParser::IsForStatement(n, p, a, A, B, C, D);
       }},
      {TStatementKind::skDerivative,
       [&](auto n, const TStrings& p, const TStrings& a) {
         return TParser::IsDerivativeStatement(n, p, a, A, B);
       }},
      {TStatementKind::skIntegral,
       [&](auto n, const TStrings& p, const TStrings& a) {
         return TParser::IsIntegralStatement(n, p, a, A, B);
       }},
      {TStatementKind::skEvaluate,
       [&](auto n, const TStrings& p, const TStrings& a) {
         return TParser::IsEvaluateStatement(n, p, a, items, A);
       }},
      {TStatementKind::skPrint,
       [&](auto n, const TStrings& p, const TStrings& a) {
         return TParser::IsPrintStatement(n, p, a, A, items);
       }},
  };
  // Pieces every recogniser reads: a range, as the parameter of FOR is.
  const auto pieces = [](int count) { return TStrings(static_cast<std::size_t>(count), u"i=1:2"); };
  // The counts a row takes and those it refuses.
  const auto taken = [](int count) {
    // A count of -1 (any) is tried at 0, 1 and 3; a fixed count only at itself.
    return count < 0 ? std::vector{0, 1, 3} : std::vector{count};
  };
  // For any count nothing is refused; 0 is refused at 1; otherwise one fewer and one more are
  // refused, e.g. 2 gives 1 and 3.
  const auto refused = [](int count) {
    if (count < 0) return std::vector<int>{};
    return count == 0 ? std::vector{1} : std::vector{count - 1, count + 1};
  };
  // Keeps the recogniser map in step with StatementForms in size; the contains check below then
  // requires each row's kind to be present.
  ASSERT_EQ(recognisers.size(), StatementForms.size());
  for (const TStatementForm& form : StatementForms) {
    const std::string name = Utf8(String(form.Name));
    ASSERT_TRUE(recognisers.contains(form.Kind)) << name << " has no recogniser here";
    const TRecogniser& recognises = recognisers.at(form.Kind);
    for (const int p : taken(form.ParameterCount)) {
      for (const int a : taken(form.ArgumentCount)) {
        EXPECT_TRUE(recognises(form.Name, pieces(p), pieces(a))) << name << " " << p << " " << a;
        // The same pieces under another row's name must fail, so a recogniser cannot accept on
        // counts alone.
        for (const TStatementForm& other : StatementForms) {
          if (other.Kind == form.Kind) continue;
          EXPECT_FALSE(recognises(other.Name, pieces(p), pieces(a)))
              << name << " " << Utf8(String(other.Name));
        }
      }
      // A valid parameter count with a wrong argument count must be refused.
      for (const int a : refused(form.ArgumentCount)) {
        EXPECT_FALSE(recognises(form.Name, pieces(p), pieces(a))) << name << " " << p << " " << a;
      }
    }
    // A wrong parameter count must be refused at every argument count the row takes.
    for (const int p : refused(form.ParameterCount)) {
      for (const int a : taken(form.ArgumentCount)) {
        EXPECT_FALSE(recognises(form.Name, pieces(p), pieces(a))) << name << " " << p << " " << a;
      }
    }
  }
}

TEST(CalculusForms, IsTheStatementCounts) {
  const TStrings one = {u"p"};
  const TStrings two = {u"a", u"b"};
  // The last two arguments are the expected parameter and argument counts; -1 accepts any count.
  EXPECT_TRUE(TParser::IsTheStatement(u"IF", one, two, u"IF", 1, 2));
  EXPECT_FALSE(TParser::IsTheStatement(u"IF", one, two, u"If", 1, 2));  // case-sensitive
  EXPECT_FALSE(TParser::IsTheStatement(u"IF", one, two, u"IF", 2, 2));
  EXPECT_FALSE(TParser::IsTheStatement(u"IF", one, two, u"IF", 1, 1));
  EXPECT_TRUE(TParser::IsTheStatement(u"IF", one, two, u"IF", -1, -1));
  // Two empty lists are accepted when the expected parameter count is 0 and any argument count is
  // allowed.
  EXPECT_TRUE(TParser::IsTheStatement(u"X", {}, {}, u"X", 0, -1));
}

}  // namespace
