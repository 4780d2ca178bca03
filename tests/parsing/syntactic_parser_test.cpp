// The parser's classification and cutting of equation text: the table of cases per operation,
// the bracket scans, the splitting forms, the character rules and the name classes.
#include "parsing/syntactic_parser.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <string>

#include "parser_text.hpp"

using namespace Zuvevoru;
using ParserTest::Cat;
using ParserTest::L;
using ParserTest::U;
using ParserTest::Utf8;

namespace {

std::string Bool(bool b) { return b ? "true" : "false"; }

std::string Binary(bool (*test)(std::u16string_view, TStrings&, TStrings&), const String& text) {
  TStrings operands;
  TStrings operators;
  if (!test(text, operands, operators)) return "false";
  return Cat({L(operands), " ", L(operators)});
}

std::string Unary(bool (*test)(std::u16string_view, String&, String&), const String& text) {
  String operand;
  String operat;
  if (!test(text, operand, operat)) return "false";
  return Cat({Utf8(operat), " ", Utf8(operand)});
}

// Each operation's outcome for a text as one line: "false", or the parts it hands back.
const std::map<std::string, std::function<std::string(const String&)>>& Operations() {
  static const std::map<std::string, std::function<std::string(const String&)>> operations = {
      {"logical", [](const String& t) { return Binary(&TParser::IsLogicalExpression, t); }},
      {"relational", [](const String& t) { return Binary(&TParser::IsRelationalExpression, t); }},
      {"sum", [](const String& t) { return Binary(&TParser::IsSummExpression, t); }},
      {"product", [](const String& t) { return Binary(&TParser::IsProductExpression, t); }},
      {"power", [](const String& t) { return Binary(&TParser::IsPowerExpression, t); }},
      {"arrow", [](const String& t) { return Binary(&TParser::IsArrowExpression, t); }},
      {"prefix", [](const String& t) { return Unary(&TParser::IsPrefixExpression, t); }},
      {"postfix", [](const String& t) { return Unary(&TParser::IsPostfixExpression, t); }},
      {"outfix", [](const String& t) { return Unary(&TParser::IsOutfixExpression, t); }},
      {"unsurround",
       [](const String& t) {
         return Cat({"'", Utf8(TParser::RemoveSurrounders(t, Parentheses, BracketPairs)), "'"});
       }},
      {"function",
       [](const String& t) {
         String name;
         TStrings parameters;
         TStrings arguments;
         if (!TParser::IsFunction(t, name, parameters, arguments)) return std::string("false");
         return Cat({Utf8(name), " ", L(parameters), " ", L(arguments)});
       }},
      {"item",
       [](const String& t) {
         String name;
         TStrings indexes;
         if (!TParser::IsArrayItem(t, name, indexes)) return std::string("false");
         return Cat({Utf8(name), " ", L(indexes)});
       }},
      {"vector",
       [](const String& t) {
         TStrings items;
         return TParser::IsVectorExpression(t, items) ? L(items) : "false";
       }},
      {"matrix",
       [](const String& t) {
         std::vector<TStrings> rows;
         if (!TParser::IsMatrixExpression(t, rows)) return std::string("false");
         std::string out;
         for (const auto& row : rows) out += Cat({out.empty() ? "" : " ", L(row)});
         return out;
       }},
      {"block",
       [](const String& t) {
         std::vector<std::vector<TStrings>> layers;
         if (!TParser::IsBlockExpression(t, layers)) return std::string("false");
         std::string out;
         for (const auto& layer : layers) {
           if (!out.empty()) out += " | ";
           for (std::size_t i = 0; i < layer.size(); ++i) out += Cat({i ? " " : "", L(layer[i])});
         }
         return out;
       }},
      {"name", [](const String& t) { return Bool(TParser::IsValidName(t)); }},
  };
  return operations;
}

struct TCase {
  const char* Operation;
  const char* Text;
  const char* Outcome;
};

// Every row runs its operation through the same one-line rendering, so one table covers all the
// classifiers, splitters and name checks.
TEST(Parser, TableOfCases) {
  // Texts are UTF-8 literals. Characters such as ‖, ≤, → and √ are single UTF-16 units once U
  // converts them, which is what the classifiers see.
  const TCase cases[] = {
      // Exponent signs are no separators; a sign after "e" without a digit before it is.
      {"sum", "1e-5", "false"},
      {"sum", "x1e-5", "false"},
      {"sum", "xe-5", "[xe][5] [-]"},
      {"sum", "xe-3", "[xe][3] [-]"},
      {"sum", "2e-3+x", "[2e-3][x] [+]"},
      {"sum", "2.5E+3-x", "[2.5E+3][x] [-]"},
      // Prefix signs: first, after an opening bracket or after "^".
      {"sum", "-a+b", "[-a][b] [+]"},
      {"sum", "a^-b", "false"},
      {"power", "a^-b", "[a][-b] [^]"},
      {"sum", "-a^b", "false"},
      {"power", "-a^b", "[-a][b] [^]"},
      {"sum", "a*(-b)", "false"},
      {"sum", "a-b+c", "[a][b][c] [-][+]"},
      {"sum", "a+-b", "false"},
      {"sum", "a+b+", "false"},
      {"sum", "+a+b", "false"},
      // Outfix bars and brackets shield their signs.
      {"sum", "|a|+|b|", "[|a|][|b|] [+]"},
      {"sum", "|a+b|", "false"},
      {"sum", "‖a-b‖-c", "[‖a-b‖][c] [-]"},
      {"sum", "f(a+b)-g[c-d]", "[f(a+b)][g[c-d]] [-]"},
      {"product", "a*b/c•d×e", "[a][b][c][d][e] [*][/][•][×]"},
      {"relational", "a≤b≠c", "[a][b][c] [≤][≠]"},
      {"logical", "a&b\\c", "[a][b][c] [&][\\]"},
      {"arrow", "a→b", "[a][b] [→]"},
      // Unbalanced brackets: a closing one first, or one left open, refuses the text.
      {"logical", "a)&(b", "false"},
      {"relational", "a)<(b", "false"},
      {"sum", "a)+(b", "false"},
      {"product", "a)*(b", "false"},
      {"power", "a)^(b", "false"},
      {"arrow", "a)→(b", "false"},
      {"sum", "a+(b", "false"},
      {"sum", "a+b+(c", "false"},
      {"sum", "a+b+|c", "false"},
      // Unary forms look only at the first or last character.
      {"prefix", "-x", "- x"},
      {"prefix", "√(x+1)", "√ (x+1)"},
      {"prefix", "-", "false"},
      {"prefix", "x-", "false"},
      {"postfix", "n!", "! n"},
      {"postfix", "!", "false"},
      {"outfix", "|x|", "|| x"},
      {"outfix", "‖v‖", "‖‖ v"},
      {"outfix", "|a|+|b|", "|| a|+|b"},
      {"outfix", "|x‖", "false"},
      {"outfix", "||", "false"},
      // Enclosing parentheses.
      {"unsurround", "((x))", "'x'"},
      {"unsurround", "((a+b))", "'a+b'"},
      {"unsurround", "(x)*(y)", "'(x)*(y)'"},
      {"unsurround", "(a)+(b)", "'(a)+(b)'"},
      {"unsurround", "((a)+(b))", "'(a)+(b)'"},
      {"unsurround", "()", "''"},
      {"unsurround", "(()", "'(()'"},
      {"unsurround", "([)]", "'([)]'"},
      {"unsurround", "[(x)]", "'[(x)]'"},
      // Function calls: parameters in braces, arguments in parentheses.
      {"function", "sin(x)", "sin nil [x]"},
      {"function", "root{3}(x)", "root [3] [x]"},
      {"function", "f(g(x y) z)", "f nil [g(x y)][z]"},
      {"function", "f{}(x)", "f nil [x]"},
      {"function", "f{a b}()", "f [a][b] nil"},
      {"function", "f(x  y)", "f nil [x][y]"},
      {"function", "f(x)(y)", "false"},
      {"function", "{a}f(x)", "false"},
      {"function", "f{a}g(x)", "false"},
      {"function", "f{a(x)", "false"},
      {"function", "f{a(}x)(y)", "false"},  // the brace scan fails on the parenthesis
      {"function", "(x)", "false"},
      {"function", " (x)", "false"},
      {"function", "a+f(x)", "a+f nil [x]"},
      // Indexed names.
      {"item", "m[i][j]", "m [i][j]"},
      {"item", "a[1][k+1]", "a [1][k+1]"},
      {"item", "a[i j]", "a [i j]"},
      {"item", "m[i]+1", "false"},
      {"item", "a[1]x", "false"},
      {"item", "a[1] [2]", "false"},
      {"item", "[1]", "false"},
      // Arrays.
      {"vector", "[1 2 3]", "[1][2][3]"},
      {"vector", "[f(a b) [c]]", "[f(a b)][[c]]"},
      {"vector", "[]", "false"},
      {"vector", "[ ]", "false"},
      {"vector", "[1][2]", "false"},
      {"matrix", "[[1 2] [3 4]]", "[1][2] [3][4]"},
      {"matrix", "[[1 2] [3]]", "[1][2] [3]"},
      {"matrix", "[[1 2] 3]", "false"},
      {"block", "[[[1 2] [3 4]] [[5 6] [7 8]]]", "[1][2] [3][4] | [5][6] [7][8]"},
      {"block", "[[[1 2] [3 4]] [5 6]]", "false"},
      // Names.
      {"name", "x-1", "false"},
      {"name", "α₁", "true"},
      {"name", "α", "true"},
      {"name", "x₁", "true"},
      {"name", "v_2", "true"},
      {"name", "x²", "true"},
      {"name", "Ωmega9", "true"},
      {"name", "2x", "false"},
      {"name", "_a", "false"},
      {"name", "x'", "false"},
      {"name", "₁x", "false"},
      {"name", "", "false"},
  };
  // Each text is converted with U before the operation runs. The message names both operation and
  // text, so a failing row can be found among the many.
  for (const TCase& c : cases) {
    const auto operation = Operations().find(c.Operation);
    // An ASSERT here stops the test on a mistyped operation key, before the end iterator could be
    // called.
    ASSERT_NE(operation, Operations().end()) << c.Operation;
    EXPECT_EQ(operation->second(U(c.Text)), c.Outcome) << c.Operation << " of " << c.Text;
  }
}

// Positions in and out of FindPairMultilevel are 1-based. In "(a)(b)", starting at 4 finds the
// pair at 4 and 6. In "[(a)](b)", the match is 6 to 8 because the parenthesis at 2 sits one
// bracket level down.
TEST(Parser, FindPairMultilevelPositions) {
  struct TPairCase {
    const char* Text;
    int First;
    TSymbolPair Pair;
    bool Found;
    int Index1;
    int Index2;
  };
  const TPairCase cases[] = {
      {"[(a)](b)", 1, Parentheses, true, 6, 8},  // the first parenthesis is inside brackets
      {"(()())", 1, Parentheses, true, 1, 6},
      {"(a)(b)", 4, Parentheses, true, 4, 6},
      {"f{a}(x)", 1, Braces, true, 2, 4},
      {"(a", 1, Parentheses, false, 1, 0},   // unclosed: the opening is recorded
      {")a(", 1, Parentheses, false, 0, 1},  // premature closing
      {"ab", 1, Parentheses, false, 0, 0},
      {"(a[)]", 1, Parentheses, false, 1, 0},  // the bracket closes below depth 0
      {"x", 1, Parentheses, false, 0, 0},
      {"(x)", 3, Parentheses, false, 0, 0},  // fewer than two characters from first on
      {"(x)", 0, Parentheses, false, 0, 0},
  };
  for (const TPairCase& c : cases) {
    // Both fields start at 9, so each row shows that every path, found or not, overwrites both
    // indexes. For "(a", the opening lands in FIndex1; for ")a(", the early closing lands in
    // FIndex2.
    TPairIndexes indexes{9, 9};
    EXPECT_EQ(TParser::FindPairMultilevel(U(c.Text), c.First, c.Pair, BracketPairs, indexes),
              c.Found)
        << c.Text;
    EXPECT_EQ(indexes.FIndex1, c.Index1) << c.Text;
    EXPECT_EQ(indexes.FIndex2, c.Index2) << c.Text;
  }
  const String text = U("a(bc)d");
  const TPairIndexes pair{2, 5};
  // GetSubstring takes the 1-based pair inclusively: {2, 5} on "a(bc)d" spans "(bc)", and
  // GetSubstringInside drops the two ends.
  EXPECT_EQ(Utf8(TParser::GetSubstring(text, pair)), "(bc)");
  EXPECT_EQ(Utf8(TParser::GetSubstringInside(text, pair)), "bc");
  // An end past the text is cut to the text's length: {5, 40} gives the last two characters.
  EXPECT_EQ(Utf8(TParser::GetSubstring(text, TPairIndexes{5, 40})), ")d");  // clamped
  // A start beyond the text gives the empty string, not an error.
  EXPECT_EQ(Utf8(TParser::GetSubstringInside(text, TPairIndexes{7, 9})), "");
}

// The splitters output lists the separators cut at, in text order. Each call replaces it rather
// than appending to it.
TEST(Parser, SplittingForms) {
  // Seeded with leftover content so the first check proves the output is overwritten.
  String splitters = u"stale";
  // The main form with splitters; without rules an exponent sign cuts as well.
  EXPECT_EQ(L(TParser::SplitMultilevel(u"1e-5+x", SumSigns, BracketPairs, false, splitters)),
            "[1e][5][x]");
  // Without rules the "-" of the exponent cuts too, so both signs are listed and "1e" becomes a
  // piece.
  EXPECT_EQ(Utf8(splitters), "-+");
  EXPECT_EQ(L(TParser::SplitMultilevel(u"1e-5+x", SumSigns, BracketPairs, false,
                                       &TParser::CharacterRules(), splitters)),
            "[1e-5][x]");
  // With the parser's rules the exponent sign is vetoed, leaving only "+" as a cut.
  EXPECT_EQ(Utf8(splitters), "+");
  // A text with no separator comes back as its single piece, and splitters ends up empty.
  EXPECT_EQ(L(TParser::SplitMultilevel(u"a", SumSigns, BracketPairs, true, splitters)), "[a]");
  EXPECT_EQ(Utf8(splitters), "");
  // One outfix symbol: only that bar shields its signs.
  EXPECT_EQ(L(TParser::SplitMultilevel(u"|a-b|-c", SumSigns, BracketPairs, u'|', true, nullptr,
                                       splitters)),
            "[|a-b|][c]");
  // ‖ is not the given outfix symbol, so its inner "-" cuts: the text splits in three.
  EXPECT_EQ(L(TParser::SplitMultilevel(U("‖a-b‖-c"), SumSigns, BracketPairs, u'|', true, nullptr,
                                       splitters)),
            "[‖a][b‖][c]");
  // Without the pair check a text left open at the end keeps its last piece.
  EXPECT_EQ(L(TParser::SplitMultilevel(u"a+(b", SumSigns, BracketPairs, false, splitters)),
            "[a][(b]");
  // With the pair check on, a bracket left open refuses the whole split, and the empty result
  // prints as nil.
  EXPECT_EQ(L(TParser::SplitMultilevel(u"a+(b", SumSigns, BracketPairs, true, splitters)), "nil");
  // A closing bracket before its opening is refused the same way.
  EXPECT_EQ(L(TParser::SplitMultilevel(u"a)+(b", SumSigns, BracketPairs, true, splitters)), "nil");
  // Empty text yields no pieces at all.
  EXPECT_EQ(L(TParser::SplitMultilevel(u"", SumSigns, BracketPairs, true, splitters)), "nil");
  // The last character and the end are never put to the rules.
  TCharacterRuleSet veto;
  // A rule that always answers false keeps "+" from ever cutting where the rules are asked.
  veto.SetRule(u'+', [](std::u16string_view, int) { return false; });
  // The middle "+" is vetoed, so the text stays one piece.
  EXPECT_EQ(L(TParser::SplitMultilevel(u"a+b", SumSigns, BracketPairs, true, &veto, splitters)),
            "[a+b]");
  // The trailing "+" is not held back by the veto, and the split as a whole is refused rather than
  // giving one piece.
  EXPECT_EQ(L(TParser::SplitMultilevel(u"a+b+", SumSigns, BracketPairs, true, &veto, splitters)),
            "nil");
  // The one-separator form skips empty pieces instead of failing.
  EXPECT_EQ(L(TParser::SplitMultilevel(u"a  b", u' ', BracketPairs, false)), "[a][b]");
  // Leading and trailing separators are skipped the same way.
  EXPECT_EQ(L(TParser::SplitMultilevel(u" a b ", u' ', BracketPairs, false)), "[a][b]");
  // A text of separators only gives no pieces.
  EXPECT_EQ(L(TParser::SplitMultilevel(u" ", u' ', BracketPairs, false)), "nil");
  // The space inside the parentheses is one level down and does not cut.
  EXPECT_EQ(L(TParser::SplitMultilevel(u"f(a b) c", u' ', BracketPairs, false)), "[f(a b)][c]");
  // With no pair check, an unclosed parenthesis keeps its text as the last piece.
  EXPECT_EQ(L(TParser::SplitMultilevel(u"(a b", u' ', BracketPairs, false)), "[(a b]");
  // With the pair check on, the unclosed opening refuses the split.
  EXPECT_EQ(L(TParser::SplitMultilevel(u"(a b", u' ', BracketPairs, true)), "nil");
  // With the pair check on, an early closing refuses the split.
  EXPECT_EQ(L(TParser::SplitMultilevel(u"a) b", u' ', BracketPairs, true)), "nil");
}

TEST(Parser, UpdateLevelSignalsAClosingWithoutItsOpening) {
  // One counter per entry of BracketPairs, in that list's order. The IsOpening and IsClosing
  // checks below place braces at 2 and brackets at 1.
  std::vector<int> levels(BracketPairs.size(), 0);
  int total = 0;
  TParser::UpdateLevel(u'(', BracketPairs, levels, total);
  TParser::UpdateLevel(u'{', BracketPairs, levels, total);
  // After two openings of different kinds, total counts both.
  EXPECT_EQ(total, 2);
  TParser::UpdateLevel(u'x', BracketPairs, levels, total);
  // A character of no pair leaves every counter and total unchanged.
  EXPECT_EQ(total, 2);
  TParser::UpdateLevel(u']', BracketPairs, levels, total);  // brackets go to -1
  // total is not the running sum, which would be 1. It becomes -1 to signal that a closing came
  // with no opening for its kind.
  EXPECT_EQ(total, -1);
  // Only the bracket counter drops; the parenthesis and brace counts stay at 1.
  EXPECT_EQ(levels, (std::vector<int>{1, -1, 1}));
  EXPECT_EQ(TParser::IsOpening(u'{', BracketPairs), 2);
  EXPECT_EQ(TParser::IsClosing(u']', BracketPairs), 1);
  // -1 means the character opens no pair; a closing character is no opening.
  EXPECT_EQ(TParser::IsOpening(u')', BracketPairs), -1);
}

// Indexes are 1-based, as in "1e-5" where the sign is at 3.
TEST(Parser, ExponentAndPrefixSigns) {
  struct TSignCase {
    const char* Text;
    int Index;
    bool Exponent;
    bool Prefix;
  };
  // An exponent sign needs a digit before the "e" and something after the sign: "xe-3", "e-5" and
  // "1e-" all fail. A prefix sign stands first, after an opening bracket or after "^", but not
  // after another operator. Indexes 0 and 9 fall outside "a-b" and answer false to both.
  const TSignCase cases[] = {
      {"1e-5", 3, true, false}, {"2.5E+3", 5, true, false}, {"xe-3", 3, false, false},
      {"1e-", 3, false, false}, {"e-5", 2, false, false},   {"-a", 1, false, true},
      {"(-a", 2, false, true},  {"[-a", 2, false, true},    {"{-a", 2, false, true},
      {"a^-b", 3, false, true}, {"a+-b", 3, false, false},  {"a-b", 2, false, false},
      {"a-b", 0, false, false}, {"a-b", 9, false, false},
  };
  for (const TSignCase& c : cases) {
    const String text = U(c.Text);
    EXPECT_EQ(TParser::IsExponentSign(text, c.Index), c.Exponent) << c.Text << " " << c.Index;
    // The negated forms are exact complements on every row, including out-of-range indexes, where
    // they answer true.
    EXPECT_EQ(TParser::IsNotExponentSign(text, c.Index), !c.Exponent) << c.Text;
    EXPECT_EQ(TParser::IsPrefixSign(text, c.Index), c.Prefix) << c.Text << " " << c.Index;
    // The negated prefix check is likewise the complement on every row.
    EXPECT_EQ(TParser::IsNotPrefixSign(text, c.Index), !c.Prefix) << c.Text;
  }
}

// SetRule appends to a character's list of rules, while AddRule creates a new entry and refuses a
// character already held.
TEST(Parser, CharacterRuleSetAsksItsRulesInOrder) {
  TCharacterRuleSet set;
  std::string asked;
  set.SetRule(u'-', [&](std::u16string_view, int) {
    asked += "1";
    return true;
  });
  set.SetRule(u'-', [&](std::u16string_view, int index) {
    asked += "2";
    return index != 2;
  });
  set.SetRule(u'-', [&](std::u16string_view, int) {
    asked += "3";
    return true;
  });
  // At index 3, the second rule's test index != 2 passes, so all three rules are asked and the
  // answer is true.
  EXPECT_TRUE(set.CheckRules(u'-', u"a-b", 3));
  EXPECT_EQ(asked, "123");
  asked.clear();
  // At index 2 the second rule answers false.
  EXPECT_FALSE(set.CheckRules(u'-', u"a-b", 2));
  EXPECT_EQ(asked, "12");                        // the first false answer ends the questions
  // A character with no rules passes every check.
  EXPECT_TRUE(set.CheckRules(u'+', u"a+b", 2));  // no rules
  set.SetRule(u'+', nullptr);                    // adds nothing, so no rule can fail to be callable
  EXPECT_TRUE(set.CheckRules(u'+', u"a+b", 2));
  try {
    // "-" already has an entry from SetRule, so adding one for it raises EListError.
    set.AddRule(u'-', [](std::u16string_view, int) { return true; });
    FAIL() << "a second entry was accepted";
  } catch (const EListError& e) {
    EXPECT_EQ(Utf8(e.Message()), "Duplicates not allowed");
  }
  // The parser's own rules: "+" only vetoes exponent signs, "-" also prefix signs.
  const TCharacterRuleSet& rules = TParser::CharacterRules();
  // The "+" in "1e+5" at 3 is an exponent sign, so the parser's "+" rule vetoes a cut there.
  EXPECT_FALSE(rules.CheckRules(u'+', u"1e+5", 3));
  // A "+" after an opening bracket is a prefix position, which the "+" rule ignores.
  EXPECT_TRUE(rules.CheckRules(u'+', u"(+a", 2));
  // The "-" rule also vetoes prefix positions, so "(-a" does not cut at the sign.
  EXPECT_FALSE(rules.CheckRules(u'-', u"(-a", 2));
  // Twenty script digits; the test pins U+2080 at the start and U+00B9 at index 11.
  EXPECT_EQ(TParser::ScriptDigits().size(), 20u);
  EXPECT_EQ(TParser::ScriptDigits()[0], u'\u2080');
  EXPECT_EQ(TParser::ScriptDigits()[11], u'\u00B9');
}

// Removing enclosing pairs in one pass must give what peeling them one at a time gives.
TEST(Parser, RemoveSurroundersEqualsRepeatedPeeling) {
  // The reference peels one enclosing pair per IsSurrounded call until none is left.
  const auto peel = [](String text, TSymbolPair pair) {
    String inside;
    while (TParser::IsSurrounded(text, pair, BracketPairs, inside)) text = inside;
    return text;
  };
  // The four pairs rotate with the round, so each pair gets a quarter of the texts.
  const TSymbolPair pairs[] = {Parentheses, Braces, Brackets, TSymbolPair{u'<', u'>'}};
  const char16_t alphabet[] = u"()[]{}<>x";
  // A fixed seed makes every run draw the same texts, so a failure can be reproduced.
  std::mt19937 random(20240611);
  // Lengths start at 0, so empty texts are checked too.
  std::uniform_int_distribution<int> length(0, 12);
  // Draws 0 to 8 over the nine visible characters of alphabet, never reaching its terminating
  // zero.
  std::uniform_int_distribution<int> symbol(0, 8);
  // Forty thousand random texts of the given pair and character set.
  for (int round = 0; round < 40000; ++round) {
    String text;
    const int n = length(random);
    for (int i = 0; i < n; ++i) text.push_back(alphabet[symbol(random)]);
    const TSymbolPair pair = pairs[round % 4];
    // The ASSERT stops at the first mismatch and reports the text and pair that caused it.
    ASSERT_EQ(Utf8(TParser::RemoveSurrounders(text, pair, BracketPairs)), Utf8(peel(text, pair)))
        << Utf8(text) << " with " << Utf8(pair.ToString());
  }
}

// Letters cover all letter classes, including title case, modifier and other letters. Upper is
// true only for upper-case letters, so ǅ is a letter but not upper. Digits are decimal digits of
// any script, but not superscripts. Lone surrogate units and U+FFFF belong to no class.
TEST(Parser, UnicodeClassesOfNames) {
  struct TClassCase {
    char16_t Char;
    bool Letter;
    bool Upper;
    bool Digit;
  };
  const TClassCase cases[] = {
      {u'A', true, true, false},
      {u'z', true, false, false},
      {u'\u00C9', true, true, false},   // É
      {u'\u00DF', true, false, false},  // ß
      {u'\u00AA', true, false, false},  // ª, a modifier-like Lo
      {u'\u01C5', true, false, false},  // ǅ, title case
      {u'\u02B0', true, false, false},  // ʰ, Lm
      {u'\u03A3', true, true, false},   // Σ
      {u'\u03C3', true, false, false},  // σ
      {u'\u4E2D', true, false, false},  // 中
      {u'5', false, false, true},
      {u'\u0663', false, false, true},   // Arabic-Indic 3
      {u'\uFF19', false, false, true},   // fullwidth 9
      {u'\u00B2', false, false, false},  // superscript two is no decimal digit
      {u'_', false, false, false},
      {u'\u2202', false, false, false},  // ∂
      {char16_t(0xD835), false, false, false},
      {char16_t(0xDC65), false, false, false},
      {u'\uFFFF', false, false, false},
  };
  for (const TClassCase& c : cases) {
    EXPECT_EQ(ParserDetail::IsUnicodeLetter(c.Char), c.Letter) << int(c.Char);
    EXPECT_EQ(ParserDetail::IsUnicodeUpper(c.Char), c.Upper) << int(c.Char);
    EXPECT_EQ(ParserDetail::IsUnicodeDigit(c.Char), c.Digit) << int(c.Char);
  }
  // A name may mix letters of other scripts and end in a decimal digit of another script.
  EXPECT_TRUE(TParser::IsValidName(U("中文٣")));
  EXPECT_FALSE(TParser::IsValidName(u"x\xD835\xDC65"));  // a letter beyond the BMP is two units
}

}  // namespace
