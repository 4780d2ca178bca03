// Zuvevoru.Syntax: the class-level lists of the syntax checker and its rules.
#include "translator/syntax.hpp"

#include <algorithm>
#include <array>

namespace Zuvevoru {

namespace {

// The neutral symbol: BeginSymbolError and EndSymbolError leave it in their out-parameter when
// nothing is wrong, and both symbol lists refuse it, so a text with a leading or trailing blank
// fails the symbol rule.
constexpr Rtl::Char Blank = u' ';

struct TSyntaxState {
  // Check runs these in this order and throws on the first that fails, so only one error is ever
  // reported for a text: parities, then brackets, then refused neighbours, then the first and last
  // symbols.
  std::array<TSyntaxRule, 4> Rules;
  TSymbolPairSet NotAllowedPairs;
  String InvalidBeginSymbols;
  String InvalidEndSymbols;
};

// Duplicates are kept; the AddPairs and AddSymbols calls that consume these joins skip repeats
// anyway.
String Joined(TCharList a, TCharList b) { return String(a) + String(b); }

// Order matters: the minus pairs are removed right after all binary-sign pairs are added, and only
// then do later additions come in.
TSymbolPairList BuildNotAllowedPairs() {
  TSymbolPairList pairs;
  TSyntax::AddPairs(pairs, TSyntax::AllPairs(BinarySigns));
  // A minus may follow ^, a relational sign or an arrow: it is the sign of the right operand.
  const TSymbolPair powerMinus{u'^', u'-'};
  // Keeps "2^-1" legal while every other pair of two binary signs stays refused.
  TSyntax::RemovePairs(pairs, std::span(&powerMinus, 1));
  TSyntax::RemovePairs(pairs, TSyntax::CrossPairs(RelationalSigns, u"-"));
  TSyntax::RemovePairs(pairs, TSyntax::CrossPairs(ArrowSigns, u"-"));
  TSyntax::AddPairs(pairs, TSyntax::CrossPairs(Joined(Openings, BinarySigns), PostfixSigns));
  TSyntax::AddPairs(pairs, TSyntax::CrossPairs(PrefixSigns, Joined(Closings, BinarySigns)));
  String binaryButMinus(BinarySigns);
  TSyntax::RemoveSymbols(binaryButMinus, u"-");
  // "(-1" passes but an opening followed by any other binary sign is refused.
  TSyntax::AddPairs(pairs, TSyntax::CrossPairs(Openings, binaryButMinus));
  // A binary sign directly before a closing, as in "1+)", is refused.
  TSyntax::AddPairs(pairs, TSyntax::CrossPairs(BinarySigns, Closings));
  // Only ")(" of the closing-opening pairs: "](" and ")[" index and call results.
  const TSymbolPair closeOpen{u')', u'('};
  TSyntax::AddPairs(pairs, std::span(&closeOpen, 1));
  // A closing directly followed by a letter or a digit, as in ")x" or ")2", is refused: a product
  // must be written with its operator.
  TSyntax::AddPairs(pairs, TSyntax::CrossPairs(Closings, Joined(Letters, Digits)));
  return pairs;
}

// A leading minus is allowed, so "-x" passes the begin check.
String BuildInvalidBeginSymbols() {
  String symbols;
  TSyntax::AddSymbols(symbols, BinarySigns);
  TSyntax::RemoveSymbols(symbols, u"-");
  TSyntax::AddSymbols(symbols, TCharList(&Blank, 1));
  TSyntax::AddSymbols(symbols, PostfixSigns);
  return symbols;
}

// Unlike the begin list, the minus stays here: no text may end in any binary sign.
String BuildInvalidEndSymbols() {
  String symbols;
  TSyntax::AddSymbols(symbols, BinarySigns);
  TSyntax::AddSymbols(symbols, TCharList(&Blank, 1));
  TSyntax::AddSymbols(symbols, PrefixSigns);
  return symbols;
}

// Built on first use: thread-safe, and independent of the order of static initialisation.
const TSyntaxState& State() {
  static const TSyntaxState state{
      {TSyntaxRule::Create(&TSyntax::ParitiesRule), TSyntaxRule::Create(&TSyntax::ParanthesesRule),
       TSyntaxRule::Create(&TSyntax::InvalidConstructionRule),
       TSyntaxRule::Create(&TSyntax::ErrorSymbolRule)},
      TSymbolPairSet(BuildNotAllowedPairs()),
      BuildInvalidBeginSymbols(),
      BuildInvalidEndSymbols(),
  };
  return state;
}

// Positions in this file are 1-based ints, so the size is narrowed once here.
int Length(std::u16string_view value) { return static_cast<int>(value.size()); }

// Linear walk; the first pair with this opening wins, and nullptr means c opens nothing.
const TSymbolPair* PairOpenedBy(std::span<const TSymbolPair> pairs, Rtl::Char c) {
  for (const TSymbolPair& p : pairs) {
    if (p.FOpening == c) return &p;
  }
  return nullptr;
}

const TSymbolPair* PairClosedBy(std::span<const TSymbolPair> pairs, Rtl::Char c) {
  for (const TSymbolPair& p : pairs) {
    if (p.FClosing == c) return &p;
  }
  return nullptr;
}

/// PairOpenedBy and PairClosedBy for the scans of one text: a table for the ASCII characters
/// (the first pair of the list wins, as in the lists' walks), the lists for the others.
class TPairLookup {
 public:
  // The table is used only below 128 pairs, so index plus one fits an int8 and 0 can mean "no
  // pair". Walking backwards lets earlier pairs overwrite later ones, matching the first-wins walk
  // of PairOpenedBy and PairClosedBy.
  explicit TPairLookup(std::span<const TSymbolPair> pairs) : FPairs(pairs) {
    FTable = pairs.size() < 128;
    for (std::size_t i = pairs.size(); FTable && i-- > 0;) {
      const TSymbolPair& p = pairs[i];
      if (p.FOpening < 128) FOpening[p.FOpening] = static_cast<std::int8_t>(i + 1);
      if (p.FClosing < 128) FClosing[p.FClosing] = static_cast<std::int8_t>(i + 1);
      FAsciiOnly = FAsciiOnly && p.FOpening < 128 && p.FClosing < 128;
    }
  }
  const TSymbolPair* Opened(Rtl::Char c) const {
    if (!FTable) return PairOpenedBy(FPairs, c);
    // When every pair's characters are ASCII, a non-ASCII character can match nothing, so the list
    // walk is skipped.
    if (c >= 128) return FAsciiOnly ? nullptr : PairOpenedBy(FPairs, c);
    return FOpening[c] == 0 ? nullptr : &FPairs[static_cast<std::size_t>(FOpening[c] - 1)];
  }
  const TSymbolPair* Closed(Rtl::Char c) const {
    if (!FTable) return PairClosedBy(FPairs, c);
    if (c >= 128) return FAsciiOnly ? nullptr : PairClosedBy(FPairs, c);
    return FClosing[c] == 0 ? nullptr : &FPairs[static_cast<std::size_t>(FClosing[c] - 1)];
  }

 private:
  // Not owned: the pair list must outlive the lookup, which only lives for one scan.
  std::span<const TSymbolPair> FPairs;
  bool FTable = false;
  bool FAsciiOnly = true;
  // Per ASCII character, the index plus one of its pair; zero for none.
  std::array<std::int8_t, 128> FOpening{};
  std::array<std::int8_t, 128> FClosing{};
};

}  // namespace

// --- TSymbolPairSet ----------------------------------------------------------------------------

TSymbolPairSet::TSymbolPairSet(TSymbolPairList items) : FItems(std::move(items)) {
  // The sorted, deduplicated keys serve ContainsSorted for any number of characters.
  FKeys.reserve(FItems.size());
  for (const TSymbolPair& p : FItems) FKeys.push_back(Key(p.FOpening, p.FClosing));
  std::sort(FKeys.begin(), FKeys.end());
  FKeys.erase(std::unique(FKeys.begin(), FKeys.end()), FKeys.end());

  // One slot per UTF-16 code unit: each distinct character in a pair gets a number from 1 to 255
  // in order of first appearance, and 0 stays "in no pair".
  std::vector<std::uint8_t> numbers(std::size_t{1} << 16, 0);
  std::size_t count = 0;
  for (const TSymbolPair& p : FItems) {
    for (const Rtl::Char c : {p.FOpening, p.FClosing}) {
      if (numbers[c] != 0) continue;
      if (count == 255) return;  // too many characters: the sorted list answers
      numbers[c] = static_cast<std::uint8_t>(++count);
    }
  }
  if (count == 0) return;
  // Row and column 0 stay all zero for characters in no pair, hence count plus one. With 70
  // characters, each row has 71 bits and takes 2 words, so there are 142 words in all.
  FRowWords = (count + 1 + 63) / 64;
  FBits.assign((count + 1) * FRowWords, 0);
  for (const TSymbolPair& p : FItems) {
    const std::size_t a = numbers[p.FOpening];
    const std::size_t b = numbers[p.FClosing];
    // Example: first numbered 3 and second numbered 65 set bit 1 of word 3 * FRowWords + 1.
    FBits[a * FRowWords + b / 64] |= std::uint64_t{1} << (b % 64);
  }
  // Assigned only after the bits are complete; the early returns above skip it.
  FNumbers = std::move(numbers);
}

// Binary search over the deduplicated keys, for any number of distinct characters.
bool TSymbolPairSet::ContainsSorted(Rtl::Char first, Rtl::Char second) const {
  return std::binary_search(FKeys.begin(), FKeys.end(), Key(first, second));
}

// --- Class-level lists and Check ---------------------------------------------------------------

std::span<const TSyntaxRule> TSyntax::Rules() { return State().Rules; }
const TSymbolPairSet& TSyntax::NotAllowedPairs() { return State().NotAllowedPairs; }
TCharList TSyntax::InvalidBeginSymbols() { return State().InvalidBeginSymbols; }
TCharList TSyntax::InvalidEndSymbols() { return State().InvalidEndSymbols; }

// Rules with no function are skipped. The method never returns false: a failing rule throws
// ESyntax, which takes ownership of the error that rule built.
bool TSyntax::Check(const String& value) {
  for (const TSyntaxRule& rule : Rules()) {
    std::unique_ptr<TSyntaxError> error;
    if (rule.FFunction != nullptr && !rule.FFunction(value, error)) {
      throw ESyntax(std::move(error));
    }
  }
  return true;
}

// --- The rules ---------------------------------------------------------------------------------

bool TSyntax::ParitiesRule(const String& value, std::unique_ptr<TSyntaxError>& error) {
  // A negative result means brackets opened between two bars were still open at the closing bar; a
  // positive one means the last bar is never closed. Either way the error starts and ends at the
  // same position.
  for (const Rtl::Char parity : OutfixSigns) {
    int index = -1;
    TSymbolPair pair;
    const int result = SymbolParityRule(value, parity, BracketPairs, index, pair);
    if (result < 0) {
      error = std::make_unique<TParanthesisMustBeClosedError>(value, index, index, pair);
      return false;
    }
    if (result > 0) {
      error = std::make_unique<TClosingSymbolParityError>(value, index, index, pair);
      return false;
    }
  }
  return true;
}

bool TSyntax::ParanthesesRule(const String& value, std::unique_ptr<TSyntaxError>& error) {
  int index = -1;
  TSymbolPair pair;
  // -1 means a closing with nothing open, -2 means a closing that does not match the innermost
  // opening, and a positive result counts the brackets left open.
  const int result = PairsRule(value, BracketPairs, index, pair);
  if (result == -1) {
    error = std::make_unique<TUnexpectedParanthesis>(value, index, index, pair);
  } else if (result == -2) {
    error = std::make_unique<TParanthesisExpectedButFound>(value, index, index, pair);
  } else if (result > 0) {
    error = std::make_unique<TParanthesisExpected>(value, index, index, pair);
  }
  return result == 0;
}

bool TSyntax::InvalidConstructionRule(const String& value, std::unique_ptr<TSyntaxError>& error) {
  int index = -1;
  TSymbolPair pair;
  if (PairsNotAllowedRule(value, NotAllowedPairs(), index, pair) == 0) return true;
  // The index is the 1-based position of the pair's first character, so the error spans it and the
  // character after it.
  error = std::make_unique<TInvalidConstructionError>(value, index, index + 1, pair.ToString());
  return false;
}

bool TSyntax::ErrorSymbolRule(const String& value, std::unique_ptr<TSyntaxError>& error) {
  Rtl::Char symbol = Blank;
  if (BeginSymbolError(value, InvalidBeginSymbols(), symbol)) {
    // A begin error is always at position 1 and an end error is always at the text's length.
    error = std::make_unique<TInvalidBeginSymbolError>(value, 1, symbol);
    return false;
  }
  if (EndSymbolError(value, InvalidEndSymbols(), symbol)) {
    error = std::make_unique<TInvalidEndSymbolError>(value, Length(value), symbol);
    return false;
  }
  return true;
}

// --- The scans ---------------------------------------------------------------------------------

int TSyntax::PairsRule(std::u16string_view value, std::span<const TSymbolPair> pairs,
                       int& errorindex, TSymbolPair& errorpair) {
  errorindex = -1;
  if (value.empty() || pairs.empty()) return 0;
  int result = 0;
  const TPairLookup lookup(pairs);
  std::vector<const TSymbolPair*> open;
  // The scan goes on after an error, so a later mismatch overwrites an earlier one and the last
  // one is reported. Openings are tested first, so a character that both opens and closes always
  // opens.
  for (int i = 1; i <= Length(value); ++i) {
    const Rtl::Char c = value[i - 1];
    if (const TSymbolPair* opening = lookup.Opened(c)) {
      open.push_back(opening);
    } else if (const TSymbolPair* closing = lookup.Closed(c)) {
      if (open.empty()) {
        result = -1;
        errorindex = i;
        errorpair = *closing;
      } else if (open.back()->FClosing == c) {
        open.pop_back();
      } else {
        // Nothing is popped: the open bracket may still be closed further on.
        result = -2;
        errorindex = i;
        // Example: with the pairs () and [], "(]" ends here at position 2 with the pair {')',
        // ']'}: ')' was expected and ']' was found.
        errorpair = TSymbolPair{open.back()->FClosing, c};
      }
    }
  }
  // Unclosed brackets are reported only when no mismatch was found. Example: "((a" gives 2,
  // position 3, and the innermost pair.
  if (result == 0 && !open.empty()) {
    result = static_cast<int>(open.size());
    errorindex = Length(value);
    errorpair = *open.back();
  }
  return result;
}

int TSyntax::SymbolParityRule(std::u16string_view value, Rtl::Char parity,
                              std::span<const TSymbolPair> pairs, int& errorindex,
                              TSymbolPair& errorpair) {
  errorindex = -1;
  if (value.empty() || pairs.empty()) return 0;
  if (value.find(parity) == std::u16string_view::npos) return 0;  // never inside
  int result = 0;
  bool inside = false;
  const TPairLookup lookup(pairs);
  std::vector<const TSymbolPair*> open;  // brackets opened between the bars
  // Only brackets between bars are tracked. Example: "|(a|" gives -1 at position 4 with the pair
  // {'(', '|'}.
  for (int i = 1; i <= Length(value); ++i) {
    const Rtl::Char c = value[i - 1];
    if (c == parity) {
      inside = !inside;
      if (!inside && !open.empty()) {
        result = -static_cast<int>(open.size());
        errorindex = i;
        errorpair = TSymbolPair{open.back()->FOpening, parity};
      }
    } else if (inside) {
      // Mismatched closings are the bracket rule's to report.
      if (const TSymbolPair* p = lookup.Opened(c)) {
        open.push_back(p);
      } else if (!open.empty() && open.back()->FClosing == c) {
        open.pop_back();
      }
    }
  }
  // An odd number of bars overrides any earlier negative result with 1.
  if (inside) {
    result = 1;
    errorindex = Length(value);
    errorpair = TSymbolPair{parity, parity};
  }
  return result;
}

int TSyntax::PairsNotAllowedRule(std::u16string_view value, const TSymbolPairSet& pairs,
                                 int& errorindex, TSymbolPair& errorpair) {
  errorindex = -1;
  int result = 0;
  // Every adjacent pair is tested and the last refused one wins. For a text of length 4 with a
  // refused pair at positions 2 and 3, the result is -1 at index 2.
  for (int i = 2; i <= Length(value); ++i) {
    const Rtl::Char first = value[i - 2];
    const Rtl::Char second = value[i - 1];
    if (pairs.Contains(first, second)) {
      result = -1;
      errorindex = i - 1;
      errorpair = TSymbolPair{first, second};
    }
  }
  return result;
}

bool TSyntax::BeginSymbolError(std::u16string_view value, TCharList symbols, Rtl::Char& error) {
  error = Blank;
  // An empty text never fails this check.
  if (value.empty() || symbols.find(value.front()) == TCharList::npos) return false;
  error = value.front();
  return true;
}

bool TSyntax::EndSymbolError(std::u16string_view value, TCharList symbols, Rtl::Char& error) {
  error = Blank;
  if (value.empty() || symbols.find(value.back()) == TCharList::npos) return false;
  error = value.back();
  return true;
}

// --- Building operations -----------------------------------------------------------------------

int TSyntax::IndexOfPair(std::span<const TSymbolPair> list, const TSymbolPair& p) {
  // A linear search, so AddPairs and RemovePairs are quadratic; this is acceptable for the small
  // sign lists they build once.
  const auto it = std::find(list.begin(), list.end(), p);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// This includes pairs of a character with itself, such as two equal signs in a row.
TSymbolPairList TSyntax::AllPairs(TCharList s) { return CrossPairs(s, s); }

TSymbolPairList TSyntax::CrossPairs(TCharList s1, TCharList s2) {
  TSymbolPairList pairs;
  pairs.reserve(s1.size() * s2.size());
  for (const Rtl::Char first : s1) {
    for (const Rtl::Char second : s2) pairs.push_back(TSymbolPair{first, second});
  }
  return pairs;
}

void TSyntax::AddPairs(TSymbolPairList& target, std::span<const TSymbolPair> source) {
  for (const TSymbolPair& p : source) {
    // This keeps the order of first appearance and also skips repeats within the source.
    if (IndexOfPair(target, p) < 0) target.push_back(p);
  }
}

void TSyntax::RemovePairs(TSymbolPairList& target, std::span<const TSymbolPair> source) {
  // Every occurrence in the target is removed, not just the first.
  std::erase_if(target, [source](const TSymbolPair& p) { return IndexOfPair(source, p) >= 0; });
}

void TSyntax::AddSymbols(String& target, TCharList source) {
  for (const Rtl::Char c : source) {
    if (target.find(c) == String::npos) target.push_back(c);
  }
}

void TSyntax::RemoveSymbols(String& target, TCharList source) {
  std::erase_if(target, [source](Rtl::Char c) { return source.find(c) != TCharList::npos; });
}

}  // namespace Zuvevoru
