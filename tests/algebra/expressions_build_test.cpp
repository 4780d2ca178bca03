// Build: the forms in their binding order, the primary texts, the failures with their arguments,
// the forms whose nodes are still missing, the round trip of generated texts through
// Reconstruct, and nesting far beyond the depth limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "algebra/syntactic_expressions.hpp"
#include "expressions_test_util.hpp"

using namespace Zuvevoru;
using namespace ExpressionTest;
using ParserTest::Cat;

namespace {

using TBuildTest = TPointSettings;

// The shape of a tree in one line: the class, then its parts in brackets.
std::string Shape(const TBaseExpression* node) {
  if (!node) return "nil";
  if (const auto* literal = dynamic_cast<const TLiteralExpression*>(node)) {
    return Cat({"Lit(", Utf8(literal->Value()), ")"});
  }
  if (const auto* variable = dynamic_cast<const TVariableExpression*>(node)) {
    return Cat({"Var(", Utf8(variable->Name()), ")"});
  }
  if (const auto* chain = dynamic_cast<const TBinaryOperationsExpression*>(node)) {
    std::string out = Cat({Utf8(BinaryOperationTypeName(chain->BinaryType())), "("});
    for (std::size_t i = 0; i < chain->Operands().size(); ++i) {
      if (i > 0) out += Cat({" ", Utf8(chain->Operators()[i - 1]), " "});
      out += Shape(chain->Operands()[i].get());
    }
    return Cat({out, ")"});
  }
  if (const auto* unary = dynamic_cast<const TUnaryOperatorExpression*>(node)) {
    return Cat({"Unary", Utf8(unary->Sign()), "(", Shape(unary->Operand()), ")"});
  }
  if (const auto* call = dynamic_cast<const TFunctionExpression*>(node)) {
    std::string out = Cat({"Call ", Utf8(call->Name()), "{"});
    for (const TExpressionPtr& p : call->Parameters()) out += Cat({" ", Shape(p.get())});
    out += " }(";
    for (const TExpressionPtr& a : call->Arguments()) out += Cat({" ", Shape(a.get())});
    return Cat({out, " )"});
  }
  if (const auto* item = dynamic_cast<const TIndexingExpression*>(node)) {
    std::string out = Cat({"Item ", Utf8(item->Name())});
    for (const TExpressionPtr& i : item->Indexes()) out += Cat({"[", Shape(i.get()), "]"});
    return out;
  }
  return "?";
}

std::string Shape(const std::string& text) { return Shape(Tree(text).get()); }

TEST_F(TBuildTest, EmptyTextGivesNil) { EXPECT_EQ(TBaseExpression::Build(nullptr, u""), nullptr); }

TEST_F(TBuildTest, FormsInTheirBindingOrder) {
  const std::pair<const char*, const char*> cases[] = {
      {"((a))", "Var(a)"},
      {"e", "Lit(e)"},
      {"π", "Lit(π)"},
      {"True", "Lit(True)"},
      {"-2", "Lit(-2)"},  // a literal, not a minus
      {"3+2I", "Lit(3+2I)"},
      {"a+b*c", "botSum(Var(a) + botProduct(Var(b) * Var(c)))"},
      {"a*b+c", "botSum(botProduct(Var(a) * Var(b)) + Var(c))"},
      {"a&b≡c", "botLogical(Var(a) & botRelational(Var(b) ≡ Var(c)))"},
      {"a-b+c", "botSum(Var(a) - Var(b) + Var(c))"},
      {"a^b^c", "botPower(Var(a) ^ Var(b) ^ Var(c))"},
      {"a^b→c", "botPower(Var(a) ^ botArrow(Var(b) → Var(c)))"},
      {"-a+b", "botSum(Unary-(Var(a)) + Var(b))"},
      {"-(a+b)", "Unary-(botSum(Var(a) + Var(b)))"},
      {"√x!", "Unary√(Unary!(Var(x)))"},
      {"|a-b|", "Unary||(botSum(Var(a) - Var(b)))"},
      {"f(x)", "Call f{ }( Var(x) )"},
      {"f()", "Call f{ }( )"},
      {"root{3}(x y)", "Call root{ Lit(3) }( Var(x) Var(y) )"},
      {"m[i+1][2]", "Item m[botSum(Var(i) + Lit(1))][Lit(2)]"},
  };
  for (const auto& [text, shape] : cases) EXPECT_EQ(Shape(text), shape) << text;
}

TEST_F(TBuildTest, PrimaryTextKeepsBracketsOfStructuredNodesOnly) {
  const TExpressionPtr variable = Tree("((a))");
  EXPECT_EQ(Utf8(variable->PrimaryValue()), "a");
  const TExpressionPtr sum = Tree("(a+b)");
  EXPECT_EQ(Utf8(sum->PrimaryValue()), "(a+b)");
  EXPECT_EQ(Text(sum), "a+b");
  const TExpressionPtr call = Tree("(f((x)))");
  EXPECT_EQ(Utf8(call->PrimaryValue()), "(f((x)))");
  EXPECT_EQ(Text(call), "f(x)");
}

TEST_F(TBuildTest, BracketsArePrintedWhereTheyAreNeeded) {
  const std::pair<const char*, const char*> cases[] = {
      {"a-(b+c)", "a-(b+c)"},
      {"(a+b)*c", "(a+b)*c"},
      {"a+(-b)", "a+(-b)"},
      {"a*(-2)", "a*(-2)"},
      {"a+(b*c)", "a+b*c"},
      {"a^(-b)", "a^-b"},
      {"(-a)+b", "-a+b"},
      {"((a))", "a"},
      {"(a&b)≡c", "(a&b)≡c"},
      // Bars inside brackets inside bars would read as the end of the outer pair: abs instead.
      {"|(|a|)-b|", "abs(|a|-b)"},
  };
  for (const auto& [text, printed] : cases) EXPECT_EQ(Text(Tree(text)), printed) << text;
}

TEST_F(TBuildTest, FailuresWithTheirArguments) {
  ExpectRaises<EUnknownExpression>([] { Tree("a$b"); }, "Unknown expression a$b.");
  ExpectRaises<EUnknownExpression>([] { Tree("((a$b))"); }, "Unknown expression a$b.");
  ExpectRaises<EInvalidName>([] { Tree("2x(y)"); }, "Invalid name - 2x.");
  ExpectRaises<EInvalidName>([] { Tree("2x[1]"); }, "Invalid name - 2x.");
  ExpectRaises<EUnknownExpression>([] { Tree("a+b$c"); }, "Unknown expression b$c.");
}

TEST_F(TBuildTest, CreateBinaryExpressionRefusesAnUnknownKindAndKeepsTheLists) {
  TStrings signs = {u"+"};
  TExpressionList operands;
  operands.push_back(Var("a"));
  operands.push_back(Var("b"));
  ExpectRaises<EUnsupportedExpressionType>(
      [&] {
        TBaseExpression::CreateBinaryExpression(u"a+b", TBinaryOperationType::botUnknown,
                                                std::move(signs), std::move(operands));
      },
      "Unsupported expression type \"botUnknown\".");
  EXPECT_EQ(signs.size(), 1u);
  EXPECT_EQ(operands.size(), 2u);
  ExpectRaises<Rtl::EArgumentException>(
      [&] {
        TStrings two = {u"+", u"+"};
        TBaseExpression::CreateBinaryExpression(u"", TBinaryOperationType::botSum, std::move(two),
                                                std::move(operands));
      },
      "Operator-Operand count");
  EXPECT_EQ(operands.size(), 2u);
  const TExpressionPtr chain = TBaseExpression::CreateBinaryExpression(
      u"x", TBinaryOperationType::botArrow, std::move(signs), std::move(operands));
  EXPECT_TRUE(dynamic_cast<const TArrowExpression*>(chain.get()));
  EXPECT_EQ(Text(chain), "a+b");
}

TEST_F(TBuildTest, TheCalculusFormsRefuseWhatTheyCannotRead) {
  TExpressionContext context(nullptr, nullptr, nullptr);
  TExpressionContext* ctx = &context;
  ExpectRaises<EWrongArgument>([&] { Tree("∂²f/∂x", ctx); },
                               "Derivative expression order mismatch Expected 2 got 1.");
  ExpectRaises<ENULLArgument>(
      [] { Tree("∂f/∂x"); },
      "NULL argument not allowed. Method - Build derivative expression, argument - Context.");
  ExpectRaises<EWrongArgument>(
      [&] { Tree("∫x∂x{0 x}", ctx); },
      "Integral limit MUST NOT depend on the variable Expected const got x.");
  ExpectRaises<EWrongArgument>(
      [&] { Tree("∫x∂x{2*x 1}", ctx); },
      "Integral limit MUST NOT depend on the variable Expected const got 2*x.");
  ExpectRaises<EWrongArgument>(
      [&] { Tree("[[1 2] [3]]", ctx); },
      "Matrix Expression must have rectangular structure Expected 2 got 1.");
  ExpectRaises<EWrongArgument>(
      [&] { Tree("[[[1 2] [3 4]] [[5] [6 7]]]", ctx); },
      "Block Expression must have rectangular structure Expected 2 got 1.");
  ExpectRaises<EWrongArgument>(
      [&] { Tree("[[[1 2] [3 4]] [[5 6]]]", ctx); },
      "Block Expression must have rectangular structure Expected 2 got 1.");
  ExpectRaises<EUnknownExpression>([&] { Tree("[1 a$b]", ctx); }, "Unknown expression a$b.");
  ExpectRaises<EWrongArgument>(
      [&] { Tree("∑k{k=1:k}", ctx); },
      "Sequence limit MUST NOT depend on the variable Expected const got k.");
}

TEST_F(TBuildTest, UserFunctionCallsAreRecognisedByTheContext) {
  TFunctionalContext functions;
  ASSERT_TRUE(functions.Add(std::make_unique<TFunctionalData>(u"f", TStrings{u"x"}, u"2*x")));
  ASSERT_TRUE(functions.Add(std::make_unique<TFunctionalData>(u"g", TStrings{u"g"}, u"g(g)")));
  TExpressionContext context(nullptr, nullptr, &functions);
  EXPECT_TRUE(dynamic_cast<const TImplicitFunctionExpression*>(Tree("f(y)", &context).get()));
  // Parameters, or another number of arguments, make a plain call.
  EXPECT_EQ(Shape(Tree("f{2}(y)", &context).get()), "Call f{ Lit(2) }( Var(y) )");
  EXPECT_EQ(Shape(Tree("f(x y)", &context).get()), "Call f{ }( Var(x) Var(y) )");
  EXPECT_EQ(Shape(Tree("f(y)").get()), "Call f{ }( Var(y) )");
  // A body that calls itself ends at the bound on nested calls.
  ExpectRaises<EZuvevoru>([&] { Tree("g(1)", &context); },
                          "User function \"g\" calls nested more than 64 deep");
}

TEST_F(TBuildTest, TheContextReachesEveryNode) {
  TExpressionContext context(nullptr, nullptr, nullptr);
  const TExpressionPtr tree = Tree("a+f(-b[i])", &context);
  EXPECT_EQ(tree->Context(), &context);
  const auto* sum = dynamic_cast<const TBinaryOperationsExpression*>(tree.get());
  ASSERT_TRUE(sum);
  for (const TExpressionPtr& operand : sum->Operands()) EXPECT_EQ(operand->Context(), &context);
}

TEST_F(TBuildTest, VariableNamesInOrderOfFirstAppearance) {
  TStrings names;
  TBaseExpression::GetVariableNames(Tree("b*a+b+x[i]").get(), names);
  EXPECT_EQ(ParserTest::L(names), "[b][a][x][i]");
  TBaseExpression::GetVariableNames(Tree("f{p}(q -a)+|c|!+2").get(), names);
  EXPECT_EQ(ParserTest::L(names), "[b][a][x][i][p][q][c]");
  TBaseExpression::GetVariableNames(nullptr, names);
  EXPECT_EQ(names.size(), 7u);
}

TEST_F(TBuildTest, EveryNodeKindTellsItsChildrenInTheOrderOfItsText) {
  const struct {
    const char* text;
    const char* children;
  } rows[] = {
      {"a", "nil"},
      {"2", "nil"},
      {"-a", "[a]"},
      {"|a+b|", "[a+b]"},
      {"a*b/c", "[a][b][c]"},
      {"a≤b", "[a][b]"},
      {"f{p}(q r)", "[p][q][r]"},
      {"m[i][2]", "[i][2]"},
  };
  for (const auto& row : rows) {
    TStrings children;
    Tree(row.text)->ForEachChild(
        [&children](const TBaseExpression* child) { children.push_back(child->Reconstruct()); });
    EXPECT_EQ(ParserTest::L(children), row.children) << row.text;
  }
}

// --- nesting ------------------------------------------------------------------------------------

std::string Nest(const std::string& open, const std::string& core, const std::string& close,
                 int depth) {
  std::string out;
  for (int i = 0; i < depth; ++i) out += open;
  out += core;
  for (int i = 0; i < depth; ++i) out += close;
  return out;
}

TEST_F(TBuildTest, DeepNestingRaisesAnEngineException) {
  for (const std::string& text :
       {Nest("1+(", "1", ")", 10000), Nest("f(", "x", ")", 10000), Nest("-(", "a", ")", 10000),
        Nest("√", "x", "", 10000), Nest("", "x", "!", 10000), Nest("|", "x", "|", 10000),
        Nest("m[", "0", "]", 10000), Nest("sin(", "1", ")", 2000),
        Nest("if{", "True", "}(True False)", 2000), Nest("if{True}(", "1", " 0)", 2000),
        Nest("log{", "2", "}(2)", 2000), Nest("root{2}(", "1", ")", 2000),
        Nest("(", "1", ")+1", 2000), Nest("(f(", "x", "))", 2000), Nest("a+(", "b", ")", 2000),
        Nest("[", "1", "]", 2000)}) {
    ExpectRaises<EZuvevoru>([&] { Tree(text); }, "Expression nesting too deep");
  }
}

TEST_F(TBuildTest, NestingBeyondTheLimitIsRefusedBeforeAnyOfTheTextIsRead) {
  // Read from the left, the first operand would be refused for what it is; the nesting of the
  // second is found first.
  ExpectRaises<EUnknownExpression>([] { Tree("a$b+sin(1)"); }, "Unknown expression a$b.");
  ExpectRaises<EZuvevoru>([] { Tree("a$b+" + Nest("sin(", "1", ")", 300)); },
                          "Expression nesting too deep");
  // A text whose brackets do not match has no tree: it keeps the answer of the form tests.
  ExpectRaises<EUnknownExpression>([] { Tree(Nest("sin(", "1", ")", 300) + ")"); },
                                   "Unknown expression " + Nest("sin(", "1", ")", 300) + ").");
}

// The levels Build took for a tree: one per node on its longest path.
int Levels(const TBaseExpression* node) {
  int deepest = 0;
  node->ForEachChild([&deepest](const TBaseExpression* child) {
    if (child) deepest = std::max(deepest, Levels(child));
  });
  return deepest + 1;
}

int Bound(const std::string& text) { return ExpressionDetail::NestingLevels(U(text)); }

TEST_F(TBuildTest, EveryFormNests256DeepAndOneMoreIsRefused) {
  // Fault: 256 nested calls, roots and bars were refused. Each form takes one level per
  // repetition and one for what it encloses: nested 256 deep, a text is a tree of 257 levels.
  const struct {
    const char* Open;
    const char* Inner;
    const char* Close;
  } forms[] = {
      {"sin(", "1", ")"},
      {"sqrt(", "1", ")"},
      {"root{2}(", "1", ")"},
      {"(", "1", ")+1"},
      {"(1+", "x", ")"},
      {"-(", "a", ")"},
      {"√", "x", ""},
      {"√(", "x", ")"},
      {"", "x", "!"},
      {"|", "x", "|"},
      {"‖", "x", "‖"},
      {"m[", "0", "]"},
      {"if{True}(", "1", " 0)"},
      {"if{", "True", "}(True False)"},
      {"((f((", "x", "))))"},
      {"√((", "x", "))"},
      {"(1+(", "x", "))"},
  };
  for (const auto& form : forms) {
    for (const int nesting : {255, 256, 257}) {
      const std::string text = Nest(form.Open, form.Inner, form.Close, nesting);
      SCOPED_TRACE(text.substr(0, 40));
      if (nesting > MaxExpressionDepth) {
        ExpectRaises<EZuvevoru>([&] { Tree(text); }, "Expression nesting too deep");
        continue;
      }
      const TExpressionPtr tree = Tree(text);
      EXPECT_EQ(Levels(tree.get()), nesting + 1);
      EXPECT_LE(Bound(text), nesting + 1);
      // Every walk of the tree takes the same levels.
      EXPECT_EQ(TBaseExpression::Build(nullptr, tree->Reconstruct())->Reconstruct(),
                tree->Reconstruct());
    }
  }
}

// --- round trip of generated texts --------------------------------------------------------------

// Texts from the grammar: names, literals, every binary level, prefix, postfix and outfix signs,
// calls with and without parameters, indexing, derivatives, integrals, sums and products over an
// index, and brackets, some of them redundant. Compound
// operands are enclosed, so that every text is an expression; the printed text has only the
// brackets the printer finds necessary, and reading that back (also through Copy) must give the
// same print.
class TTextGenerator {
 public:
  explicit TTextGenerator(unsigned seed) : FRandom(seed) {}

  std::string Text(int depth) { return Expression(depth).Text; }

 private:
  // A generated text; an atom may stand unenclosed as an operand.
  struct TPiece {
    std::string Text;
    bool Atom = false;
  };

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(FRandom); }
  bool Chance(int n) { return Pick(n) == 0; }
  template <std::size_t N>
  std::string From(const char* const (&items)[N]) {
    return items[static_cast<std::size_t>(Pick(static_cast<int>(N)))];
  }

  TPiece Expression(int depth) {
    if (depth <= 0 || Chance(4)) return Atom(depth);
    switch (Pick(6)) {
      case 0:
      case 1:
        return {Chain(depth), false};
      case 2:
        return {Unary(depth), false};
      case 3:
        return {Item(depth), true};
      case 4:
        return {Calculus(depth), false};
      default:
        return {Call(depth), true};
    }
  }

  // A derivative, an integral (its variable t or u with the depth, which nothing else names, so
  // that no limit depends on it) or a sum or product over k. A "{" outside brackets would pair
  // with the sequence's own: such an operand is enclosed.
  std::string Calculus(int depth) {
    static const char* const superscripts[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶"};
    static const char* const variables[] = {"x", "y", "α", "x₁"};
    switch (Pick(3)) {
      case 0: {
        std::string denominator;
        int total = 0;
        for (int i = 0, count = 1 + Pick(2); i < count; ++i) {
          const int order = 1 + Pick(3);
          total += order;
          denominator += Cat({"∂", From(variables), order > 1 ? superscripts[order] : ""});
        }
        return Cat({"∂", total > 1 ? superscripts[total] : "", Operand(depth), "/", denominator});
      }
      case 1: {
        std::string out = Cat({"∫", Chance(6) ? "" : Operand(depth), "∂", Chance(2) ? "t" : "u",
                               std::to_string(depth)});
        if (Chance(2)) out += Cat({"{", Operand(depth), " ", Operand(depth), "}"});
        return out;
      }
      default: {
        std::string operand = Operand(depth);
        if (operand.find('{') != std::string::npos && !operand.starts_with("(")) {
          operand = Cat({"(", operand, ")"});
        }
        return Cat(
            {Chance(2) ? "∑" : "∏", operand, "{k=", Operand(depth), ":", Operand(depth), "}"});
      }
    }
  }

  TPiece Atom(int depth) {
    static const char* const names[] = {"a", "b", "x", "y", "α", "x₁", "v_2", "Z"};
    static const char* const literals[] = {"2",  "0.5", "10",   "1e-3", "2.5E+3",
                                           "π",  "e",   "∞",    "True", "False",
                                           "2I", "-I",  "3+2I", "-4.5", "1-2I"};
    if (Chance(3)) {
      const std::string literal = From(literals);
      // A signed literal or one of two parts is no atom: as an operand it needs brackets.
      const bool atom = literal.find_first_of("+-") == std::string::npos || literal == "1e-3";
      return {literal, atom};
    }
    if (depth > 0 && Chance(5)) return {Item(depth), true};
    return {From(names), true};
  }

  std::string Item(int depth) {
    std::string out = Chance(2) ? "m" : "a";
    const int count = 1 + Pick(2);
    for (int i = 0; i < count; ++i) out += Cat({"[", Expression(depth - 1).Text, "]"});
    return out;
  }

  // Operands that are no atoms are enclosed; atoms sometimes too.
  std::string Operand(int depth) {
    const TPiece piece = Expression(depth - 1);
    return !piece.Atom || Chance(5) ? Cat({"(", piece.Text, ")"}) : piece.Text;
  }

  std::string Chain(int depth) {
    static const std::vector<std::vector<const char*>> levels = {
        {"&", "\\"}, {"≡", "≈", "≠", ">", "<", "≥", "≤"}, {"+", "-"}, {"*", "/", "•", "×"},
        {"^"},       {"←", "→", "↑", "↓", "↔", "↕"},
    };
    const std::vector<const char*>& signs = levels[static_cast<std::size_t>(Pick(6))];
    const int count = 2 + Pick(3);
    std::string out = Operand(depth);
    for (int i = 1; i < count; ++i) {
      out += signs[static_cast<std::size_t>(Pick(static_cast<int>(signs.size())))];
      out += Operand(depth);
    }
    return out;
  }

  std::string Unary(int depth) {
    static const char* const prefix[] = {"-", "√", "¬", "~", "?", "#", "∆"};
    static const char* const postfix[] = {"!", "'", "`"};
    switch (Pick(3)) {
      case 0:
        return Cat({From(prefix), Operand(depth)});
      case 1:
        return Cat({Operand(depth), From(postfix)});
      default: {
        // Bars do not nest directly (||a|+b| pairs the first two): such an operand is enclosed.
        const std::string bar = Chance(2) ? "|" : "‖";
        std::string operand = Expression(depth - 1).Text;
        if (StartsOrEndsWithBar(operand)) operand = Cat({"(", operand, ")"});
        return Cat({bar, operand, bar});
      }
    }
  }

  static bool StartsOrEndsWithBar(const std::string& text) {
    for (const std::string bar : {"|", "‖"}) {
      if (text.starts_with(bar) || text.ends_with(bar)) return true;
    }
    return false;
  }

  std::string Call(int depth) {
    static const char* const names[] = {"f", "sin", "root", "g₂"};
    std::string out = From(names);
    if (Chance(3)) out += Cat({"{", Expression(depth - 1).Text, "}"});
    out += "(";
    const int count = Pick(3);
    for (int i = 0; i < count; ++i) out += Cat({i ? " " : "", Expression(depth - 1).Text});
    return Cat({out, ")"});
  }

  std::mt19937 FRandom;
};

TEST_F(TBuildTest, PrintedTextsReadBackToTheSamePrint) {
  TTextGenerator generator(20240601);
  TExpressionContext context(nullptr, nullptr, nullptr);  // derivatives need one
  int checked = 0;
  for (int i = 0; i < 3000; ++i) {
    const std::string text = generator.Text(1 + i % 5);
    SCOPED_TRACE(text);
    TExpressionPtr first;
    try {
      first = Tree(text, &context);
    } catch (const Rtl::Exception& e) {
      ADD_FAILURE() << "generated text refused: " << e.what();
      continue;
    }
    const std::string printed = Text(first);
    TExpressionPtr second;
    try {
      second = Tree(printed, &context);
    } catch (const Rtl::Exception& e) {
      ADD_FAILURE() << "printed text " << printed << " refused: " << e.what();
      continue;
    }
    EXPECT_EQ(Text(second), printed);
    EXPECT_EQ(Text(first->Copy(false)), printed);
    ++checked;
  }
  EXPECT_EQ(checked, 3000);
}

// Deep texts of every kind of bracket, made by wrapping generated texts again and again: the
// one pass before Build never counts more levels than Build then takes, and for the plain forms
// it counts all of them.
TEST_F(TBuildTest, TheNestingBoundIsNeverMoreThanTheLevelsBuildTakes) {
  const struct {
    const char* Open;
    const char* Close;
  } wrappers[] = {
      {"(", ")"},         {"((", "))"},   {"f(", ")"},        {"f(", " y)"},  {"g{", "}(1)"},
      {"g{(", ")}((1))"}, {"(", ")+1"},   {"1+(", ")"},       {"(a+(", "))"}, {"-(", ")"},
      {"√(", ")"},        {"√√(", ")"},   {"(", ")!"},        {"(", ")!!"},   {"|(", ")|"},
      {"m[", "]"},        {"m[1][", "]"}, {"(m[", "])"},      {"(f(", "))"},  {"((g{2}(", ")))"},
      {"(f(x)+(", "))"},  {"(", ")^2"},   {"((f{", "}(x)))"}, {"f((", "))"},
  };
  std::mt19937 random(20240611);
  TTextGenerator generator(20240612);
  TExpressionContext context(nullptr, nullptr, nullptr);  // the derivative forms need one
  for (int i = 0; i < 600; ++i) {
    std::string text = generator.Text(1 + i % 3);
    const int wraps = static_cast<int>(random() % 40);
    for (int k = 0; k < wraps; ++k) {
      const auto& w = wrappers[random() % std::size(wrappers)];
      text = Cat({w.Open, text, w.Close});
    }
    SCOPED_TRACE(text);
    const TExpressionPtr tree = Tree(text, &context);
    ASSERT_NE(tree, nullptr);
    EXPECT_LE(Bound(text), Levels(tree.get()));
  }
  // The forms that deep nesting usually takes are counted level for level.
  for (const std::string& text :
       {Nest("sin(", "1", ")", 100), Nest("if{", "True", "}(True False)", 100),
        Nest("log{", "2", "}(2)", 100), Nest("root{2}(", "1", ")", 100), Nest("√", "x", "", 100),
        Nest("", "x", "!", 100), Nest("m[", "0", "]", 100), Nest("(f(", "x", "))", 100),
        Nest("((", "a", "))", 100)}) {
    EXPECT_EQ(Bound(text), Levels(Tree(text).get())) << text.substr(0, 20);
  }
  // A run of bars may close as many bars as it opens: half of them count.
  EXPECT_EQ(Bound(Nest("|", "x", "|", 100)), 51);
  // Arrays of arrays take up to three brackets a level (a block's layers, rows and items).
  EXPECT_EQ(Bound("[[1 2] [3 4]]"), 2);
  EXPECT_EQ(Bound("[[[1 2] [3 4]] [[5 6] [7 8]]]"), 2);
  EXPECT_EQ(Bound(Nest("[", "1", "]", 30)), 11);
}

TEST_F(TBuildTest, EnclosingBracketsAloneReadAsWhatTheyEnclose) {
  EXPECT_EQ(Shape(Nest("(", "a", ")", 10000)), "Var(a)");
  EXPECT_EQ(Shape(Nest("(", "a+b", ")", 10000)), "botSum(Var(a) + Var(b))");
}

TEST_F(TBuildTest, NestingWithinTheLimitBuildsPrintsAndCopies) {
  const std::string text = Nest("1+(", "1", ")", MaxExpressionDepth / 2);
  const TExpressionPtr tree = Tree(text);
  const TExpressionPtr copy = tree->Copy(false);
  EXPECT_EQ(Text(copy), Text(tree));
}

TEST_F(TBuildTest, AFlatSumOfTenThousandTermsBuildsPrintsAndCopies) {
  std::string text = "x0";
  for (int i = 1; i < 10000; ++i) text += Cat({i % 2 ? "+x" : "-x", std::to_string(i)});
  const TExpressionPtr tree = Tree(text);
  const auto* sum = dynamic_cast<const TBinaryOperationsExpression*>(tree.get());
  ASSERT_TRUE(sum);
  EXPECT_EQ(sum->OperationCount(), 9999);
  EXPECT_EQ(Text(tree), text);
  EXPECT_EQ(Text(tree->Copy(false)), text);
  TStrings names;
  TBaseExpression::GetVariableNames(tree.get(), names);
  EXPECT_EQ(names.size(), 10000u);
}

}  // namespace
