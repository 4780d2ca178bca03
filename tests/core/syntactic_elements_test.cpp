// The formula alphabet: every list in its exact order, the bracket pairs and pair positions.
#include <gtest/gtest.h>

#include <string>

#include "core/syntactic_elements.hpp"

using namespace Zuvevoru;
using Rtl::String;

namespace {

// Converts to UTF-8 so failures print readable characters.
std::string Utf8(std::u16string_view s) { return Rtl::ToUtf8(s); }

TEST(Alphabet, EveryListInItsOrder) {
  struct TCase {
    const char* Name;
    TCharList List;
    const char* Expected;
  };
  const TCase cases[] = {
      {"Letters", Letters,
       "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
       "ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩαβγδεζηθικλμνξοπρστυφχψω"},
      {"Digits", Digits, "0123456789"},
      {"LogicalSigns", LogicalSigns, "&\\"},
      {"RelationalSigns", RelationalSigns, "≡≈≠><≥≤"},
      {"SumSigns", SumSigns, "+-"},
      {"ProductSigns", ProductSigns, "*/•×"},
      {"PowerSigns", PowerSigns, "^"},
      {"ArrowSigns", ArrowSigns, "←→↑↓↔↕"},
      {"PrefixSigns", PrefixSigns, "¬-√~?#∆∑∏"},
      {"PostfixSigns", PostfixSigns, "!'`"},
      {"OutfixSigns", OutfixSigns, "|‖"},
      {"BinarySigns", BinarySigns, "&\\≡≈≠><≥≤+-*/•×^←→↑↓↔↕"},
      {"Openings", Openings, "({["},
      {"Closings", Closings, ")}]"},
  };
  // Comparing whole strings checks the members and their order, so a list with the right
  // characters in another order fails too.
  for (const auto& c : cases) EXPECT_EQ(Utf8(c.List), c.Expected) << c.Name;
}

TEST(Alphabet, SizesAndCodePointsThatMatter) {
  // The 100 letters are 52 Latin letters, 24 Greek capitals and 24 Greek small letters.
  EXPECT_EQ(Letters.size(), 100u);
  // U+03A2 is the unassigned point inside the Greek capitals, and U+03C2 is the final sigma;
  // neither belongs to the list.
  EXPECT_EQ(Letters.find(u'\u03A2'), TCharList::npos);
  EXPECT_EQ(Letters.find(u'\u03C2'), TCharList::npos);
  // The 22 binary signs are the 2 + 7 + 2 + 4 + 1 + 6 characters of the six level lists, in level
  // order.
  EXPECT_EQ(BinarySigns.size(), 22u);
  // Look-alikes must be the exact code points: the hyphen-minus, not U+2212; the increment
  // sign, not the Greek capital delta; the n-ary sum and product, not sigma and pi.
  EXPECT_EQ(SumSigns, (String{0x2B, 0x2D}));
  // The hyphen-minus 0x2D here is the same code point as in SumSigns, so a sign alone does not
  // decide between prefix and binary use.
  EXPECT_EQ(PrefixSigns, (String{0xAC, 0x2D, 0x221A, 0x7E, 0x3F, 0x23, 0x2206, 0x2211, 0x220F}));
  EXPECT_EQ(OutfixSigns, (String{0x7C, 0x2016}));
}

TEST(Alphabet, EveryBinarySignBelongsToOneLevelOnly) {
  const TCharList levels[] = {LogicalSigns, RelationalSigns, SumSigns,
                              ProductSigns, PowerSigns,      ArrowSigns};
  for (const Rtl::Char sign : BinarySigns) {
    int count = 0;
    // Each binary sign must be found in exactly one level list; a sign in none, or in two, fails.
    for (const TCharList level : levels) count += level.find(sign) != TCharList::npos;
    EXPECT_EQ(count, 1) << Utf8(String(1, sign));
  }
}

TEST(Alphabet, ScriptDigitsComeFromTheSymbolTables) {
  // Comparing addresses checks that SubscriptDigits is the Base table itself rather than a second
  // table.
  EXPECT_EQ(&SubscriptDigits, &Base::SubscriptDigits);
  // The tables are indexed by digit value, so [2] of the superscripts is U+00B2 and [9] of the
  // subscripts is U+2089.
  EXPECT_EQ(SuperscriptDigits[2], u'\u00B2');
  EXPECT_EQ(SubscriptDigits[9], u'\u2089');
}

TEST(SymbolPair, BracketPairsAndTheirTexts) {
  String texts;
  for (const TSymbolPair& pair : BracketPairs) texts += pair.ToString();
  EXPECT_EQ(texts, u"()[]{}");
  EXPECT_EQ(Braces.ToString(), u"{}");
  EXPECT_EQ(VectorBrackets.ToString(), u"[]");
  // Equality looks only at the two characters, so Brackets and VectorBrackets compare equal. A
  // made pair must match both characters to equal Parentheses.
  EXPECT_TRUE(Brackets == VectorBrackets);
  EXPECT_FALSE(Brackets != VectorBrackets);
  EXPECT_TRUE(Parentheses != Braces);
  EXPECT_TRUE(TSymbolPair::Create(u'(', u')') == Parentheses);
  EXPECT_FALSE(TSymbolPair::Create(u'(', u']') == Parentheses);
  EXPECT_FALSE(TSymbolPair::Create(u'[', u')') == Parentheses);
}

TEST(SymbolPair, Counter) {
  struct TCase {
    TSymbolPair Pair;
    Rtl::Char C;
    int Count;
  };
  const TCase cases[] = {
      {Parentheses, u'(', 1},
      {Parentheses, u')', -1},
      {Parentheses, u'[', 0},
      {TSymbolPair::Create(u'|', u'|'), u'|', 1},  // equal characters always open
      {TSymbolPair::Create(u'|', u'|'), u'(', 0},
  };
  for (const auto& c : cases) {
    // Counter gives +1 for the opening character, -1 for the closing one and 0 for any other.
    EXPECT_EQ(c.Pair.Counter(c.C), c.Count)
        << Utf8(c.Pair.ToString()) << " " << Utf8(String(1, c.C));
  }
}

TEST(PairIndexes, CountInnerAndText) {
  struct TCase {
    int I1;
    int I2;
    int Count;
    int Inner;
    const char16_t* Text;
  };
  const TCase cases[] = {
      {2, 5, 4, 2, u"PairIndexes (2,5):4"},
      {3, 4, 2, 0, u"PairIndexes (3,4):2"},
      {0, 0, 1, -1, u"PairIndexes (0,0):1"},
  };
  // Count is the inclusive span I2 - I1 + 1, and Inner counts the places strictly between, I2 - I1
  // - 1. So (2,5) gives 4 and 2, and equal indexes give 1 and -1.
  for (const auto& c : cases) {
    const TPairIndexes p = TPairIndexes::Create(c.I1, c.I2);
    EXPECT_EQ(p.FIndex1, c.I1);
    EXPECT_EQ(p.FIndex2, c.I2);
    EXPECT_EQ(p.Count(), c.Count) << c.I1 << "," << c.I2;
    EXPECT_EQ(p.Inner(), c.Inner) << c.I1 << "," << c.I2;
    // The text form is "PairIndexes (I1,I2):Count".
    EXPECT_EQ(p.ToString(), c.Text);
  }
}

}  // namespace
