// Syntax checker: the rule order, each rule's fault with its text and positions, the lists the
// rules read, and checks of long texts.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <span>
#include <string>

#include "translator/syntax.hpp"

using namespace Zuvevoru;
using Rtl::String;

namespace {

std::string Utf8(std::u16string_view s) { return Rtl::ToUtf8(s); }

struct TOutcome {
  std::string ClassName;  // empty: the text passes
  std::string Message;
  int Position1 = 0;
  int Position2 = 0;
};

TOutcome CheckOutcome(const String& text) {
  try {
    EXPECT_TRUE(TSyntax::Check(text));
    return {};
  } catch (const ESyntax& e) {
    const TSyntaxError& fault = e.Error();
    EXPECT_EQ(fault.Primary(), text);
    EXPECT_EQ(e.Message(), fault.Description());
    return {Utf8(fault.ClassType()->Name), Utf8(e.Message()), fault.Position1(), fault.Position2()};
  }
}

constexpr const char* Passes = "";

TEST(SyntaxCheck, OutcomeOfEachText) {
  struct TCase {
    String Text;
    const char* ClassName;
    const char* Message;
    int Position1;
    int Position2;
  };
  const TCase cases[] = {
      {u"", Passes, "", 0, 0},
      // Brackets: the last fault of the scan decides.
      {u"(a+b", "TParanthesisExpected", "Syntax error. Paranthesis ) expected.", 4, 4},
      {u"((a+[b", "TParanthesisExpected", "Syntax error. Paranthesis ] expected.", 6, 6},
      {u"a+b)", "TUnexpectedParanthesis",
       "Syntax error. Unexpected paranthesis ). It must be preceeded by (.", 4, 4},
      {u"(a]", "TParanthesisExpectedButFound", "Syntax error. Paranthesis ) expected but ] found.",
       3, 3},
      {u"(a]+b)", "TParanthesisExpectedButFound",
       "Syntax error. Paranthesis ) expected but ] found.", 3, 3},
      {u"a)+b)", "TUnexpectedParanthesis",
       "Syntax error. Unexpected paranthesis ). It must be preceeded by (.", 5, 5},
      {u"{a}+b}", "TUnexpectedParanthesis",
       "Syntax error. Unexpected paranthesis }. It must be preceeded by {.", 6, 6},
      // The bars, before the brackets.
      {u"|a", "TClosingSymbolParityError", "Syntax error. Error of symbol | parity.", 2, 2},
      {u"‖a‖+‖b", "TClosingSymbolParityError", "Syntax error. Error of symbol ‖ parity.", 6, 6},
      {u"|(a|)", "TParanthesisMustBeClosedError",
       "Syntax error. Paranthesis ( expected but | found.", 4, 4},
      {u"‖[a‖]", "TParanthesisMustBeClosedError",
       "Syntax error. Paranthesis [ expected but ‖ found.", 4, 4},
      // A bar left open at the end overrides a bracket closed over.
      {u"|(a|b|", "TClosingSymbolParityError", "Syntax error. Error of symbol | parity.", 6, 6},
      // The single bar is tried before the double one.
      {u"‖(a‖)+|b", "TClosingSymbolParityError", "Syntax error. Error of symbol | parity.", 8, 8},
      {u"|a+(b)|", Passes, "", 0, 0},
      // Adjacent characters: the last forbidden pair decides.
      {u"a*-b", "TInvalidConstructionError", "Syntax error. Invalid construction *-.", 2, 3},
      {u"a+-b*/c", "TInvalidConstructionError", "Syntax error. Invalid construction */.", 5, 6},
      {u"(a)(b)", "TInvalidConstructionError", "Syntax error. Invalid construction )(.", 3, 4},
      {u"(a)2", "TInvalidConstructionError", "Syntax error. Invalid construction )2.", 3, 4},
      {u"(*a)", "TInvalidConstructionError", "Syntax error. Invalid construction (*.", 1, 2},
      {u"(a+)", "TInvalidConstructionError", "Syntax error. Invalid construction +).", 3, 4},
      {u"√-a", "TInvalidConstructionError", "Syntax error. Invalid construction √-.", 1, 2},
      {u"a+!", "TInvalidConstructionError", "Syntax error. Invalid construction +!.", 2, 3},
      {u"a^-b", Passes, "", 0, 0},
      {u"(-a)", Passes, "", 0, 0},
      {u"a<-b", Passes, "", 0, 0},
      {u"a→-b", Passes, "", 0, 0},
      {u"[a](b)", Passes, "", 0, 0},
      {u"f(a)[b]", Passes, "", 0, 0},
      // First and last character.
      {u"-a", Passes, "", 0, 0},
      {u"a!", Passes, "", 0, 0},
      {u"+a", "TInvalidBeginSymbolError",
       "Syntax error. Symbol + cannot be the first symbol in an expression.", 1, 1},
      {u"&a", "TInvalidBeginSymbolError",
       "Syntax error. Symbol & cannot be the first symbol in an expression.", 1, 1},
      {u"!a", "TInvalidBeginSymbolError",
       "Syntax error. Symbol ! cannot be the first symbol in an expression.", 1, 1},
      {u" a", "TInvalidBeginSymbolError",
       "Syntax error. Symbol   cannot be the first symbol in an expression.", 1, 1},
      {u"a&", "TInvalidEndSymbolError",
       "Syntax error. Symbol & cannot be the last symbol in an expression.", 2, 2},
      {u"a-", "TInvalidEndSymbolError",
       "Syntax error. Symbol - cannot be the last symbol in an expression.", 2, 2},
      {u"a√", "TInvalidEndSymbolError",
       "Syntax error. Symbol √ cannot be the last symbol in an expression.", 2, 2},
      // Rule order: the bracket fault comes before the pair and the end symbol.
      {u"(a*-b", "TParanthesisExpected", "Syntax error. Paranthesis ) expected.", 5, 5},
      {u"+a)", "TUnexpectedParanthesis",
       "Syntax error. Unexpected paranthesis ). It must be preceeded by (.", 3, 3},
      {u"a*+", "TInvalidConstructionError", "Syntax error. Invalid construction *+.", 2, 3},
  };
  for (const TCase& c : cases) {
    const TOutcome got = CheckOutcome(c.Text);
    SCOPED_TRACE(Utf8(c.Text));
    EXPECT_EQ(got.ClassName, c.ClassName);
    EXPECT_EQ(got.Message, c.Message);
    EXPECT_EQ(got.Position1, c.Position1);
    EXPECT_EQ(got.Position2, c.Position2);
  }
}

TEST(SyntaxCheck, RulesInTheirOrder) {
  const auto rules = TSyntax::Rules();
  ASSERT_EQ(rules.size(), 4u);
  EXPECT_EQ(rules[0].FFunction, &TSyntax::ParitiesRule);
  EXPECT_EQ(rules[1].FFunction, &TSyntax::ParanthesesRule);
  EXPECT_EQ(rules[2].FFunction, &TSyntax::InvalidConstructionRule);
  EXPECT_EQ(rules[3].FFunction, &TSyntax::ErrorSymbolRule);
}

TEST(SyntaxLists, NotAllowedPairs) {
  const TSymbolPairSet& pairs = TSyntax::NotAllowedPairs();
  EXPECT_EQ(pairs.Count(), 1205);
  struct TCase {
    String Pair;
    bool NotAllowed;
  };
  const TCase cases[] = {
      {u"++", true},  {u"+-", true},  {u"--", true},  {u"*/", true},  {u"↕&", true},
      {u"^-", false}, {u"≤-", false}, {u"≡-", false}, {u"→-", false}, {u"↔-", false},
      {u"-^", true},  {u"^^", true},  {u"(!", true},  {u"+'", true},  {u"¬)", true},
      {u"√-", true},  {u"∑+", true},  {u"(+", true},  {u"(-", false}, {u"[-", false},
      {u"+)", true},  {u"-}", true},  {u")(", true},  {u"](", false}, {u")[", false},
      {u"}(", false}, {u")a", true},  {u"]9", true},  {u"}ω", true},  {u"a(", false},
      {u"!)", false}, {u"!+", false}, {u"a!", false}, {u"|+", false}, {u"+√", false},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(pairs.Contains(c.Pair[0], c.Pair[1]), c.NotAllowed) << Utf8(c.Pair);
  }
  // The list holds no pair twice.
  std::set<String> distinct;
  for (const TSymbolPair& p : pairs.Items()) distinct.insert(p.ToString());
  EXPECT_EQ(distinct.size(), 1205u);
}

TEST(SyntaxLists, APairSetAnswersAsItsListForEveryTwoCharacters) {
  // The checker's own set; one with more characters than its index numbers (its sorted list
  // answers); an empty one.
  TSymbolPairList many;
  for (Rtl::Char c = 0x100; c < 0x100 + 300; ++c) many.push_back(TSymbolPair{c, u'+'});
  many.push_back(TSymbolPair{u'+', u'+'});
  const TSymbolPairSet sets[] = {TSyntax::NotAllowedPairs(), TSymbolPairSet(many),
                                 TSymbolPairSet({})};
  for (const TSymbolPairSet& set : sets) {
    std::set<Rtl::Char> characters = {u'a', u'\0', u'\uFFFF', 0x1FF, 0x200};
    for (const TSymbolPair& p : set.Items()) {
      characters.insert(p.FOpening);
      characters.insert(p.FClosing);
    }
    const std::set<std::pair<Rtl::Char, Rtl::Char>> listed = [&] {
      std::set<std::pair<Rtl::Char, Rtl::Char>> all;
      for (const TSymbolPair& p : set.Items()) all.insert({p.FOpening, p.FClosing});
      return all;
    }();
    int mismatches = 0;
    for (const Rtl::Char first : characters) {
      for (const Rtl::Char second : characters) {
        const bool expected = listed.contains({first, second});
        if (set.Contains(first, second) != expected && ++mismatches <= 5) {
          ADD_FAILURE() << "pair " << int(first) << " " << int(second) << " expected " << expected;
        }
      }
    }
    EXPECT_EQ(mismatches, 0);
  }
}

TEST(SyntaxLists, EverySymbolOfTheBeginAndEndListsIsRefusedThereAndOnlyThose) {
  // A sign that needs an operand on its left (a binary sign other than the minus, a postfix
  // sign) or a blank cannot begin a formula; one that needs an operand on its right (a binary
  // or prefix sign) or a blank cannot end it. Each listed symbol is refused where it stands,
  // naming itself; the signs a formula may begin or end with are not.
  const struct {
    TCharList Symbols;
    String (*Text)(Rtl::Char symbol);
    const char* ClassName;
    int Position;
    const char* Where;
  } lists[] = {
      {TSyntax::InvalidBeginSymbols(), [](Rtl::Char c) { return String(1, c) + u"a"; },
       "TInvalidBeginSymbolError", 1, "first"},
      {TSyntax::InvalidEndSymbols(), [](Rtl::Char c) { return u"a" + String(1, c); },
       "TInvalidEndSymbolError", 2, "last"},
  };
  for (const auto& list : lists) {
    ASSERT_FALSE(list.Symbols.empty()) << list.Where;
    const std::set<Rtl::Char> distinct(list.Symbols.begin(), list.Symbols.end());
    EXPECT_EQ(distinct.size(), list.Symbols.size()) << list.Where << ": a symbol twice";
    for (const Rtl::Char c : list.Symbols) {
      const String text = list.Text(c);
      const TOutcome got = CheckOutcome(text);
      SCOPED_TRACE(Utf8(text));
      EXPECT_EQ(got.ClassName, list.ClassName);
      EXPECT_EQ(got.Message, "Syntax error. Symbol " + Utf8(String(1, c)) + " cannot be the " +
                                 list.Where + " symbol in an expression.");
      EXPECT_EQ(got.Position1, list.Position);
    }
  }
  const auto passes = [](const String& text) {
    SCOPED_TRACE(Utf8(text));
    EXPECT_EQ(CheckOutcome(text).ClassName, "");
  };
  for (const Rtl::Char c : PrefixSigns) passes(String(1, c) + u"a");
  for (const Rtl::Char c : PostfixSigns) passes(u"a" + String(1, c));
  for (const TCharList operands : {Letters, Digits}) {
    for (const Rtl::Char c : operands) passes(String(1, c));
  }
}

TEST(SyntaxScans, ResultCodesOfTheBracketAndParityScans) {
  struct TCase {
    String Text;
    bool Parity;  // the bar | scan instead of the bracket scan
    int Result;
    int ErrorIndex;
    String ErrorPair;
  };
  const TCase cases[] = {
      {u"", false, 0, -1, u""},
      {u"(a)", false, 0, -1, u""},
      {u"a)", false, -1, 2, u"()"},
      {u"(a}", false, -2, 3, u")}"},
      {u"(({a", false, 3, 4, u"{}"},
      {u"(a]+(b", false, -2, 3, u")]"},  // a fault found keeps the count of open brackets out
      {u"", true, 0, -1, u""},
      {u"|a|", true, 0, -1, u""},
      {u"|((a|", true, -2, 5, u"(|"},
      {u"|(a)|+|[b|", true, -1, 10, u"[|"},
      {u"|a)|", true, 0, -1, u""},  // a stray closing is left to the bracket rule
      {u"|a|+|", true, 1, 5, u"||"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(Utf8(c.Text));
    int index = 0;
    TSymbolPair pair;
    const int result = c.Parity ? TSyntax::SymbolParityRule(c.Text, u'|', BracketPairs, index, pair)
                                : TSyntax::PairsRule(c.Text, BracketPairs, index, pair);
    EXPECT_EQ(result, c.Result);
    EXPECT_EQ(index, c.ErrorIndex);
    if (!c.ErrorPair.empty()) {
      EXPECT_EQ(Utf8(pair.ToString()), Utf8(c.ErrorPair));
    }
  }
  // No pairs to match: nothing can fail.
  int index = 0;
  TSymbolPair pair;
  EXPECT_EQ(TSyntax::PairsRule(u"a)", {}, index, pair), 0);
  EXPECT_EQ(TSyntax::SymbolParityRule(u"|a", u'|', {}, index, pair), 0);
}

TEST(SyntaxScans, PairListsOfOtherCharactersAndTheirFirstMatch) {
  // Pairs beyond ASCII, mixed with ASCII ones; a character that opens one pair and closes
  // another opens (the opening is looked for first); of two pairs with one opening the first
  // one counts.
  const TSymbolPair angles[] = {{u'⟨', u'⟩'}, {u'(', u')'}};
  const TSymbolPair crossed[] = {{u'(', u')'}, {u')', u'('}};
  const TSymbolPair shared[] = {{u'(', u')'}, {u'(', u']'}};
  struct TCase {
    String Text;
    std::span<const TSymbolPair> Pairs;
    int Result;
    int ErrorIndex;
    String ErrorPair;
  };
  const TCase cases[] = {
      {u"⟨a(b)⟩", angles, 0, -1, u""}, {u"⟨a)", angles, -2, 3, u"⟩)"},
      {u"a⟩", angles, -1, 2, u"⟨⟩"},   {u"⟨(", angles, 2, 2, u"()"},
      {u")(", crossed, 2, 2, u"()"},   {u"()", crossed, 2, 2, u")("},
      {u"(]", shared, -2, 2, u")]"},   {u"(a]", BracketPairs, -2, 3, u")]"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(Utf8(c.Text));
    int index = 0;
    TSymbolPair pair;
    EXPECT_EQ(TSyntax::PairsRule(c.Text, c.Pairs, index, pair), c.Result);
    EXPECT_EQ(index, c.ErrorIndex);
    if (!c.ErrorPair.empty()) {
      EXPECT_EQ(Utf8(pair.ToString()), Utf8(c.ErrorPair));
    }
  }
  int index = 0;
  TSymbolPair pair;
  EXPECT_EQ(TSyntax::SymbolParityRule(u"|⟨a|", u'|', angles, index, pair), -1);
  EXPECT_EQ(index, 4);
  EXPECT_EQ(Utf8(pair.ToString()), "⟨|");
  EXPECT_EQ(TSyntax::SymbolParityRule(u"⟨a⟩", u'|', angles, index, pair), 0);  // no bar
  EXPECT_EQ(index, -1);
}

TEST(SyntaxScans, BeginAndEndSymbolsOfShortTexts) {
  Rtl::Char error = u'x';
  EXPECT_FALSE(TSyntax::BeginSymbolError(u"", TSyntax::InvalidBeginSymbols(), error));
  EXPECT_EQ(error, u' ');
  EXPECT_FALSE(TSyntax::EndSymbolError(u"+", u"", error));
  EXPECT_EQ(error, u' ');
  // One character is both the first and the last.
  EXPECT_TRUE(TSyntax::EndSymbolError(u"-", TSyntax::InvalidEndSymbols(), error));
  EXPECT_EQ(error, u'-');
  const TOutcome minus = CheckOutcome(u"-");
  EXPECT_EQ(minus.ClassName, "TInvalidEndSymbolError");
  EXPECT_EQ(minus.Position1, 1);
}

// Long texts: each rule is one pass over the text, so 100000 characters take milliseconds. Time
// is the point here (a rule that went back over the text would take minutes), so the clock stays,
// with room for the sanitizers and a loaded machine.
TEST(SyntaxCheck, LongTextsAreCheckedInLinearTime) {
  constexpr int Size = 100000;
  String flat = u"a";
  while (flat.size() < Size) flat += u"+(b*c)^-|d|-(-e)";
  String nested(Size / 2, u'(');
  nested += String(Size / 2, u'a');
  String lastPair = flat + u"*/e";

  const auto start = std::chrono::steady_clock::now();
  const TOutcome passing = CheckOutcome(flat);
  const TOutcome open = CheckOutcome(nested);
  const TOutcome pair = CheckOutcome(lastPair);
  const auto elapsed = std::chrono::steady_clock::now() - start;

  EXPECT_EQ(passing.ClassName, "");
  EXPECT_EQ(open.ClassName, "TParanthesisExpected");
  EXPECT_EQ(open.Position1, Size);
  EXPECT_EQ(pair.Message, "Syntax error. Invalid construction */.");
  EXPECT_EQ(pair.Position1, static_cast<int>(flat.size()) + 1);
  EXPECT_LT(elapsed, std::chrono::seconds(30));
}

}  // namespace
