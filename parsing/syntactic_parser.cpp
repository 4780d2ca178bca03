// Zuvevoru.Syntactic.Parser: the class-level state, the character rules and tests, the bracket
// scans, the splitting and the binary levels.
#include "parsing/syntactic_parser.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <climits>
#include <cstdint>
#include <limits>
#include <utility>

namespace Zuvevoru {

namespace {

// Positions are ints, counted from 1 as they are reported; a longer text has none of the forms.
constexpr std::size_t MaxTextLength = INT_MAX - 1;

bool IsAsciiDigit(Rtl::Char c) { return c >= u'0' && c <= u'9'; }

// The text of count characters from the 1-based index, clamped to the text.
String Copy(std::u16string_view value, int index, int count) {
  if (index < 1) index = 1;
  const auto start = static_cast<std::size_t>(index - 1);
  if (count <= 0 || start >= value.size()) return {};
  return String(value.substr(start, static_cast<std::size_t>(count)));
}

// How far c changes the depth of a scan for pair: the pair's own count when c is one of its
// characters, else +1 or -1 for an opening or closing character of levels.
int DepthChange(Rtl::Char c, TSymbolPair pair, std::span<const TSymbolPair> levels) {
  const int count = pair.Counter(c);
  if (count != 0) return count;
  if (TParser::IsOpening(c, levels) >= 0) return 1;
  if (TParser::IsClosing(c, levels) >= 0) return -1;
  return 0;
}

// What one splitting form does besides the common walk.
struct TSplitForm {
  TCharList Separators;
  std::span<const TSymbolPair> Levels;
  TCharList Outfix;
  bool CheckPairs = false;
  const TCharacterRuleSet* Rules = nullptr;
  bool SkipEmpty = false;  // an empty piece is skipped rather than a failure
  String* Splitters = nullptr;
};

// Counters of a walk, all 0 at first; kept in place for the few lists every form uses.
class TCounters {
 public:
  explicit TCounters(std::size_t count) : FCount(count) {
    if (count > FInline.size()) FMore.assign(count, 0);
  }
  std::span<int> All() {
    return FCount > FInline.size() ? std::span<int>(FMore) : std::span<int>(FInline.data(), FCount);
  }
  int& operator[](std::size_t index) { return All()[index]; }

 private:
  std::size_t FCount;
  std::array<int, 8> FInline{};
  std::vector<int> FMore;
};

// The one walk behind every splitting form, its pieces views into value. An empty result
// stands for "no list".
TStringViews Split(std::u16string_view value, const TSplitForm& form) {
  TStringViews pieces;
  if (form.Splitters != nullptr) form.Splitters->clear();
  if (value.empty() || value.size() > MaxTextLength) return pieces;
  const auto fail = [&]() {
    pieces.clear();
    if (form.Splitters != nullptr) form.Splitters->clear();
    return TStringViews{};
  };

  const int length = static_cast<int>(value.size());
  TCounters depths(form.Levels.size());
  TCounters toggles(form.Outfix.size());
  int total = 0;
  int outfixTotal = 0;
  int start = 0;
  Rtl::Char previous = 0;
  bool hasPrevious = false;

  for (int p = 1; p <= length + 1; ++p) {
    const bool final = p == length + 1;
    const Rtl::Char c = final ? Rtl::Char{0} : value[static_cast<std::size_t>(p - 1)];
    if (!final) {
      const std::size_t bar = form.Outfix.find(c);
      if (bar != TCharList::npos) {
        toggles[bar] ^= 1;
        outfixTotal = 0;
        for (const int t : toggles.All()) outfixTotal += t;
        continue;
      }
    }
    const bool separator = final || form.Separators.find(c) != TCharList::npos;
    if (!separator) {
      TParser::UpdateLevel(c, form.Levels, depths.All(), total);
      if (form.CheckPairs && total < 0) return fail();
      continue;
    }
    if (total != 0 || outfixTotal != 0) {
      if (!final) continue;
      // A bracket or bar still open at the end: without the check the rest is the last piece;
      // with it the text is refused, rather than answered without its last piece.
      if (form.CheckPairs) return fail();
    }
    if (p < length && form.Rules != nullptr && !form.Rules->CheckRules(c, value, p)) continue;
    if (p - start - 1 <= 0) {
      if (!form.SkipEmpty) return fail();
      start = p;
      continue;
    }
    pieces.push_back(
        value.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(p - start - 1)));
    if (hasPrevious && form.Splitters != nullptr) form.Splitters->push_back(previous);
    if (!final) {
      previous = c;
      hasPrevious = true;
    }
    start = p;
  }
  return pieces;
}

TStrings Copies(const TStringViews& views) { return TStrings(views.begin(), views.end()); }

// The form of IsBinaryExpression: the operands cut at the signs of the level.
TSplitForm BinaryForm(TCharList signs, String& splitters) {
  TSplitForm form;
  form.Separators = signs;
  form.Levels = BracketPairs;
  form.Outfix = OutfixSigns;
  form.CheckPairs = true;
  form.Rules = &TParser::CharacterRules();
  form.Splitters = &splitters;
  return form;
}

// What a character is to the scan of the binary levels: a sign of the levels of bits 0 to 5, an
// outfix bar, or a bracket of BracketPairs.
constexpr std::uint8_t BarKind = 0x40;
constexpr std::uint8_t BracketKind = 0x80;
constexpr std::uint8_t LevelKinds = 0x3F;

struct TCharKinds {
  TCharKinds() {
    for (std::size_t level = 0; level < ParserDetail::BinaryLevelSigns.size(); ++level) {
      for (const Rtl::Char c : ParserDetail::BinaryLevelSigns[level]) {
        Kinds[c] |= static_cast<std::uint8_t>(1u << level);
      }
    }
    for (const Rtl::Char c : OutfixSigns) Kinds[c] |= BarKind;
    for (const TSymbolPair& pair : BracketPairs) {
      Kinds[pair.FOpening] |= BracketKind;
      Kinds[pair.FClosing] |= BracketKind;
    }
    // The scan reads a character as one thing only, as Split does with these lists.
    for (const std::uint8_t kind : Kinds) {
      assert((kind & LevelKinds) == 0 || (kind & (BarKind | BracketKind)) == 0);
      assert((kind & BarKind) == 0 || (kind & BracketKind) == 0);
      static_cast<void>(kind);
    }
  }
  std::uint8_t Kinds[65536] = {};
};

const TCharKinds& CharKinds() {
  static const TCharKinds kinds;
  return kinds;
}

}  // namespace

// The walk of Split with the form of IsBinaryExpression, for the six levels at once: the
// brackets, bars and character rules are the same for every level; only the signs that cut,
// and so the empty pieces, are the level's own.
ParserDetail::TBinaryLevels::TBinaryLevels(std::u16string_view value) : FValue(value) {
  if (value.empty() || value.size() > MaxTextLength) return;
  const std::uint8_t* kinds = CharKinds().Kinds;
  const TCharacterRuleSet& rules = TParser::CharacterRules();
  const int length = static_cast<int>(value.size());
  std::array<int, BracketPairs.size()> depths{};
  int total = 0;
  std::array<int, OutfixSigns.size()> toggles{};
  int outfixTotal = 0;
  std::array<int, BinaryLevelSigns.size()> starts{};  // where each level's next piece begins
  std::array<int, BinaryLevelSigns.size()> pieces{};
  unsigned failed = 0;  // levels with an empty piece

  for (int p = 1; p <= length; ++p) {
    const Rtl::Char c = value[static_cast<std::size_t>(p - 1)];
    const std::uint8_t kind = kinds[c];
    if (kind == 0) continue;
    if ((kind & BarKind) != 0) {
      toggles[OutfixSigns.find(c)] ^= 1;
      outfixTotal = 0;
      for (const int t : toggles) outfixTotal += t;
      continue;
    }
    if ((kind & BracketKind) != 0) {
      TParser::UpdateLevel(c, BracketPairs, depths, total);
      if (total < 0) return;  // a closing bracket without its opening one: no level
      continue;
    }
    if (total != 0 || outfixTotal != 0) continue;
    const unsigned levels = kind & LevelKinds & ~failed;
    if (levels == 0) continue;
    if (p < length && !rules.CheckRules(c, value, p)) continue;
    for (std::size_t level = 0; level < starts.size(); ++level) {
      if ((levels & (1u << level)) == 0) continue;
      if (p - starts[level] - 1 <= 0) {
        failed |= 1u << level;
      } else {
        ++pieces[level];
        starts[level] = p;
      }
    }
    FCuts.push_back(p);
  }
  // A bracket or bar still open at the end refuses the text; so does an empty last piece.
  if (total != 0 || outfixTotal != 0) return;
  for (std::size_t level = 0; level < starts.size(); ++level) {
    if ((failed & (1u << level)) == 0 && length - starts[level] > 0 && pieces[level] >= 1) {
      FChains |= 1u << level;
    }
  }
}

bool ParserDetail::TBinaryLevels::Chain(TBinaryLevel level, TStringViews& operands,
                                        TStrings& operators) const {
  operands.clear();
  operators.clear();
  if (!IsChain(level)) return false;
  const std::uint8_t* kinds = CharKinds().Kinds;
  const unsigned bit = Bit(level);
  std::size_t start = 0;
  for (const int p : FCuts) {
    const auto at = static_cast<std::size_t>(p - 1);
    const Rtl::Char c = FValue[at];
    if ((kinds[c] & bit) == 0) continue;
    operands.push_back(FValue.substr(start, at - start));
    operators.emplace_back(1, c);
    start = at + 1;
  }
  operands.push_back(FValue.substr(start));
  return true;
}

TStringViews ParserDetail::SplitViews(std::u16string_view value, Rtl::Char separator,
                                      std::span<const TSymbolPair> levels, bool checkpairs) {
  TSplitForm form;
  form.Separators = TCharList(&separator, 1);
  form.Levels = levels;
  form.CheckPairs = checkpairs;
  form.SkipEmpty = true;
  return Split(value, form);
}

// --- TCharacterRuleSet --------------------------------------------------------------------------

void TCharacterRuleSet::AddRule(Rtl::Char character, TCharacterRule rule) {
  if (FRules.contains(character)) throw EListError(String(SDuplicateItem));
  if (!rule) return;  // no rule: nothing to add
  FRules[character].push_back(std::move(rule));
}

void TCharacterRuleSet::SetRule(Rtl::Char character, TCharacterRule rule) {
  if (!rule) return;
  const auto it = FRules.find(character);
  if (it == FRules.end()) {
    AddRule(character, std::move(rule));
  } else {
    it->second.push_back(std::move(rule));
  }
}

bool TCharacterRuleSet::CheckRules(Rtl::Char symbol, std::u16string_view value, int index) const {
  const auto it = FRules.find(symbol);
  if (it == FRules.end()) return true;
  for (const TCharacterRule& rule : it->second) {
    if (!rule(value, index)) return false;
  }
  return true;
}

// --- class-level state --------------------------------------------------------------------------

std::span<const Rtl::Char> TParser::ScriptDigits() {
  static const std::array<Rtl::Char, 20> digits = [] {
    std::array<Rtl::Char, 20> all{};
    std::copy(SubscriptDigits.begin(), SubscriptDigits.end(), all.begin());
    std::copy(SuperscriptDigits.begin(), SuperscriptDigits.end(), all.begin() + 10);
    return all;
  }();
  return digits;
}

const TCharacterRuleSet& TParser::CharacterRules() {
  static const TCharacterRuleSet rules = [] {
    TCharacterRuleSet set;
    set.SetRule(u'+', &TParser::IsNotExponentSign);
    set.SetRule(u'-', &TParser::IsNotExponentSign);
    set.SetRule(u'-', &TParser::IsNotPrefixSign);
    return set;
  }();
  return rules;
}

// --- character tests ----------------------------------------------------------------------------

bool TParser::IsScriptSymbol(Rtl::Char value) {
  const auto digits = ScriptDigits();
  return std::find(digits.begin(), digits.end(), value) != digits.end();
}

namespace {

// A character of a name after its first: a letter, a decimal digit, "_" or a script digit.
bool IsNameCharacter(Rtl::Char c) {
  return ParserDetail::IsUnicodeLetter(c) || ParserDetail::IsUnicodeDigit(c) || c == u'_' ||
         TParser::IsScriptSymbol(c);
}

}  // namespace

bool TParser::IsValidName(std::u16string_view value) {
  if (value.empty() || !ParserDetail::IsUnicodeLetter(value[0])) return false;
  return std::all_of(value.begin() + 1, value.end(), IsNameCharacter);
}

bool TParser::IsFormulaCharacter(Rtl::Char c) {
  if (c <= u' ' || c == u'\u007F' || IsNameCharacter(c)) return true;
  constexpr TCharList Infinity = u"\u221E";  // ∞
  for (const TCharList signs : {BinarySigns, PrefixSigns, PostfixSigns, OutfixSigns, Openings,
                                Closings, FormSigns, Infinity}) {
    if (signs.find(c) != TCharList::npos) return true;
  }
  return false;
}

bool TParser::IsExponentSign(std::u16string_view value, int index) {
  if (index < 3 || static_cast<std::size_t>(index) >= value.size()) return false;
  const auto at = [&](int position) { return value[static_cast<std::size_t>(position - 1)]; };
  const Rtl::Char e = at(index - 1);
  return (e == u'e' || e == u'E') && IsAsciiDigit(at(index - 2)) && IsAsciiDigit(at(index + 1));
}

bool TParser::IsNotExponentSign(std::u16string_view value, int index) {
  return !IsExponentSign(value, index);
}

bool TParser::IsPrefixSign(std::u16string_view value, int index) {
  if (index == 1) return true;
  if (index < 2 || static_cast<std::size_t>(index) > value.size()) return false;
  const Rtl::Char before = value[static_cast<std::size_t>(index - 2)];
  return before == u'^' || IsOpening(before, BracketPairs) >= 0;
}

bool TParser::IsNotPrefixSign(std::u16string_view value, int index) {
  return !IsPrefixSign(value, index);
}

// --- bracket scans ------------------------------------------------------------------------------

int TParser::IsOpening(Rtl::Char c, std::span<const TSymbolPair> pairs) {
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (pairs[i].FOpening == c) return static_cast<int>(i);
  }
  return -1;
}

int TParser::IsClosing(Rtl::Char c, std::span<const TSymbolPair> pairs) {
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (pairs[i].FClosing == c) return static_cast<int>(i);
  }
  return -1;
}

void TParser::UpdateLevel(Rtl::Char c, std::span<const TSymbolPair> pairs, std::span<int> levels,
                          int& total) {
  for (std::size_t i = 0; i < pairs.size() && i < levels.size(); ++i) {
    const int count = pairs[i].Counter(c);
    if (count == 0) continue;
    levels[i] += count;
    if (levels[i] < 0) {
      total = levels[i];
    } else {
      total += count;
    }
    return;
  }
}

String TParser::GetSubstring(std::u16string_view value, TPairIndexes indexes) {
  return Copy(value, indexes.FIndex1, indexes.Count());
}

String TParser::GetSubstringInside(std::u16string_view value, TPairIndexes indexes) {
  return Copy(value, indexes.FIndex1 + 1, indexes.Inner());
}

bool TParser::FindPairMultilevel(std::u16string_view value, int first, TSymbolPair pair,
                                 std::span<const TSymbolPair> levels, TPairIndexes& indexes) {
  indexes = TPairIndexes{};
  if (value.empty() || value.size() > MaxTextLength || first < 1) return false;
  const int length = static_cast<int>(value.size());
  if (length - first <= 0) return false;

  int depth = 0;
  int state = 0;  // 1 once the pair's opening character was seen at depth 0
  for (int p = first; p <= length; ++p) {
    const Rtl::Char c = value[static_cast<std::size_t>(p - 1)];
    const int count = pair.Counter(c);
    if (count != 0 && depth == 0) {
      if (count < 0) {
        indexes.FIndex2 = p;
        --state;
      } else if (state == 0) {
        indexes.FIndex1 = p;
        state = 1;
      } else {
        depth = 1;  // a nested occurrence of the pair
      }
      if (state == 0) return true;
      if (state < 0) return false;
    } else {
      depth += DepthChange(c, pair, levels);
    }
    if (depth < 0) return false;
  }
  return false;
}

// --- splitting ----------------------------------------------------------------------------------

TStrings TParser::SplitMultilevel(std::u16string_view value, TCharList separators,
                                  std::span<const TSymbolPair> levels, Rtl::Char ssep,
                                  bool checkpairs, const TCharacterRuleSet* rules,
                                  String& splitters) {
  return SplitMultilevel(value, separators, levels, TCharList(&ssep, 1), checkpairs, rules,
                         splitters);
}

TStrings TParser::SplitMultilevel(std::u16string_view value, TCharList separators,
                                  std::span<const TSymbolPair> levels, TCharList ssep,
                                  bool checkpairs, const TCharacterRuleSet* rules,
                                  String& splitters) {
  TSplitForm form;
  form.Separators = separators;
  form.Levels = levels;
  form.Outfix = ssep;
  form.CheckPairs = checkpairs;
  form.Rules = rules;
  form.Splitters = &splitters;
  return Copies(Split(value, form));
}

TStrings TParser::SplitMultilevel(std::u16string_view value, TCharList separators,
                                  std::span<const TSymbolPair> levels, bool checkpairs,
                                  const TCharacterRuleSet* rules, String& splitters) {
  return SplitMultilevel(value, separators, levels, TCharList(), checkpairs, rules, splitters);
}

TStrings TParser::SplitMultilevel(std::u16string_view value, TCharList separators,
                                  std::span<const TSymbolPair> levels, bool checkpairs,
                                  String& splitters) {
  return SplitMultilevel(value, separators, levels, checkpairs, nullptr, splitters);
}

TStrings TParser::SplitMultilevel(std::u16string_view value, Rtl::Char separator,
                                  std::span<const TSymbolPair> levels, bool checkpairs) {
  return Copies(ParserDetail::SplitViews(value, separator, levels, checkpairs));
}

bool TParser::IsSurrounded(std::u16string_view value, TSymbolPair pair,
                           std::span<const TSymbolPair> levels, String& inside) {
  inside.clear();
  // Only a text that opens and closes with the pair can be one occurrence of it.
  if (value.empty() || pair.Counter(value.front()) <= 0 || pair.Counter(value.back()) >= 0) {
    return false;
  }
  TPairIndexes indexes;
  if (!FindPairMultilevel(value, 1, pair, levels, indexes)) return false;
  if (indexes.FIndex1 != 1 || indexes.FIndex2 != static_cast<int>(value.size())) return false;
  inside = GetSubstringInside(value, indexes);
  return true;
}

// Peeling one enclosing pair after another would scan the text once per pair. Instead one pass
// computes the running depth D (every character counted as the scan of FindPairMultilevel
// counts it): the k-th enclosing pair, opening at index k-1 and closing at index n-k, matches
// exactly when D stays at k or above strictly inside it and comes back to k just before its
// closing character, which is where the scan for that layer would stop with success.
String TParser::RemoveSurrounders(std::u16string_view value, TSymbolPair pair,
                                  std::span<const TSymbolPair> levels) {
  return String(InsideSurrounders(value, pair, levels));
}

std::u16string_view TParser::InsideSurrounders(std::u16string_view value, TSymbolPair pair,
                                               std::span<const TSymbolPair> levels) {
  const std::size_t n = value.size();
  if (n > MaxTextLength) return value;
  std::size_t candidates = 0;  // layers whose ends are the pair's opening and closing
  while (2 * candidates + 1 < n && pair.Counter(value[candidates]) > 0 &&
         pair.Counter(value[n - 1 - candidates]) < 0) {
    ++candidates;
  }
  if (candidates == 0) return value;

  std::vector<long long> depth(n);
  long long running = 0;
  for (std::size_t i = 0; i < n; ++i) {
    running += DepthChange(value[i], pair, levels);
    depth[i] = running;
  }
  // matches[k - 1]: layer k matches, given the layers outside it were peeled.
  std::vector<bool> matches(candidates, false);
  long long lowest = std::numeric_limits<long long>::max();  // min of D strictly inside layer k
  for (std::size_t k = candidates; k >= 1; --k) {
    const std::size_t from = k;        // first index inside layer k
    const std::size_t to = n - k - 1;  // last index inside layer k (from - 1 when it is empty)
    if (k == candidates) {
      for (std::size_t i = from; i <= to; ++i) lowest = std::min(lowest, depth[i]);
    } else {
      lowest = std::min({lowest, depth[from], depth[to]});
    }
    const auto layer = static_cast<long long>(k);
    matches[k - 1] = lowest >= layer && depth[n - k] == layer - 1;
  }
  std::size_t peeled = 0;
  while (peeled < candidates && matches[peeled]) ++peeled;
  return value.substr(peeled, n - 2 * peeled);
}

// --- binary levels ------------------------------------------------------------------------------

template <CPieces TPieces>
bool TParser::IsBinaryExpression(std::u16string_view value, TCharList signs, TPieces& operands,
                                 TStrings& operators) {
  operands.clear();
  operators.clear();
  if (value.empty()) return false;
  String splitters;
  TStringViews pieces = Split(value, BinaryForm(signs, splitters));
  if (pieces.size() < 2) return false;
  ParserDetail::HandOut(std::move(pieces), operands);
  operators.reserve(splitters.size());
  for (const Rtl::Char sign : splitters) operators.emplace_back(1, sign);
  return true;
}

template bool TParser::IsBinaryExpression(std::u16string_view, TCharList, TStrings&, TStrings&);
template bool TParser::IsBinaryExpression(std::u16string_view, TCharList, TStringViews&, TStrings&);

}  // namespace Zuvevoru
