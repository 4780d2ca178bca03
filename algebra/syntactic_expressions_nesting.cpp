// Zuvevoru.Syntactic.Expressions, nesting: the one pass over a text that tells, before anything is
// read, how many levels Build will need at least, so that a text nested beyond the limit is
// refused in time linear in its length.
//
// Why the count is a lower bound, for every text that Build reads into a tree: Build consumes
// each bracket pair at some level, either by stripping parentheses that enclose its whole text
// or by a form that reads what a pair holds (the arguments of a call, its parameters, an index,
// the items of an array, the limits of an integral or a sequence). Along the pairs that enclose
// one place, one level consumes at most one stripped chain of parentheses and one form's pairs,
// and the pairs counted below are chosen so that at most one of them falls to each level:
// - a call's parentheses, braces and an index's brackets always count;
// - parentheses that group (no name before them) do not count when what they hold is exactly
//   a bracketed form (a call, an index, an array, redundant parentheses, an integral or a
//   sequence with limits): a level may strip them and read that form at once;
// - of a run of arrays directly inside arrays, every third counts (rows and layers of a matrix
//   or a block go with it).
// What a form pair holds is read one level further down. Runs of signs that only a unary form
// takes (√, ¬, !) need a level per sign; of a run of bars, half of them do.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

#include "algebra/syntactic_expressions_base.hpp"
#include "parsing/syntactic_parser.hpp"

namespace Zuvevoru {

namespace {

constexpr Rtl::Char IntegralSign = u'\u222B';  // ∫
constexpr Rtl::Char SumSign = u'\u2211';       // ∑
constexpr Rtl::Char ProductSign = u'\u220F';   // ∏

bool Contains(TCharList list, Rtl::Char c) { return list.find(c) != TCharList::npos; }

bool IsNameCharacter(Rtl::Char c) {
  if (c < 0x80) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'_';
  }
  return ParserDetail::IsUnicodeLetter(c) || ParserDetail::IsUnicodeDigit(c) ||
         TParser::IsScriptSymbol(c);
}

bool IsSuperscript(Rtl::Char c) {
  return c >= 0x80 && std::find(SuperscriptDigits.begin(), SuperscriptDigits.end(), c) !=
                          SuperscriptDigits.end();
}

/// 1 + the index in BracketPairs of the pair that c opens, minus that for the pair it closes,
/// 0 for any other character.
int BracketOf(Rtl::Char c) {
  for (std::size_t k = 0; k < BracketPairs.size(); ++k) {
    if (BracketPairs[k].FOpening == c) return static_cast<int>(k) + 1;
    if (BracketPairs[k].FClosing == c) return -static_cast<int>(k) - 1;
  }
  return 0;
}

/// The signs a run of which takes a level per sign or per two signs.
enum TRunSign : std::uint8_t {
  rsNone = 0,
  rsPrefix = 1,   // taken by the prefix form only (or by the sequence form, for ∑ and ∏)
  rsPostfix = 2,  // taken by the postfix form only
  rsBar = 4,      // an outfix bar
};

/// The run sign of every code unit.
const std::vector<std::uint8_t>& RunSigns() {
  static const std::vector<std::uint8_t> table = [] {
    std::vector<std::uint8_t> signs(0x10000, rsNone);
    const auto only = [](TCharList list, Rtl::Char c, TCharList other) {
      return Contains(list, c) && !Contains(BinarySigns, c) && !Contains(OutfixSigns, c) &&
             !Contains(other, c);
    };
    for (const Rtl::Char c : PrefixSigns) {
      if (only(PrefixSigns, c, PostfixSigns)) signs[c] |= rsPrefix;
    }
    for (const Rtl::Char c : PostfixSigns) {
      if (only(PostfixSigns, c, PrefixSigns)) signs[c] |= rsPostfix;
    }
    for (const Rtl::Char c : OutfixSigns) signs[c] |= rsBar;
    return signs;
  }();
  return table;
}

enum class TPairKind : std::uint8_t {
  Call,    // ( after a name or a parameter list
  Group,   // any other (
  Brace,   // {
  Index,   // [ after a name or an index
  Vector,  // any other [
};

// Positions fit in 32 bits: longer texts are refused by the parser's scans.
struct TPair {
  std::uint32_t Open;  // index of the opening character
  std::int32_t Head;   // index where the name before it begins (through braces and indexes)
  std::int32_t Inner;  // levels below this pair's own that its content needs
  Rtl::Char Closing;   // the character that closes it
  TPairKind Kind;
  std::uint8_t Chain;  // arrays: the place in a run of arrays directly inside arrays (from
                       // 0), modulo 3
};

/// The open pairs, innermost last. A run of equal openings ((((, [[[[ or {{{{) is kept as one
/// entry, so that the pass needs little memory however deep such a run goes.
class TOpenPairs {
 public:
  bool Empty() const { return FTop == nullptr; }
  /// The innermost open pair.
  TPair Top() const {
    TPair p = FTop->First;
    p.Open += FTop->Count - 1;
    p.Chain = static_cast<std::uint8_t>((p.Chain + FTop->Count - 1) % 3);
    return p;
  }
  TPairKind TopKind() const { return FTop->First.Kind; }
  std::int32_t& TopInner() { return FTop->First.Inner; }

  void Push(const TPair& p) {
    if (FTop) {
      TRun& r = *FTop;
      // An opening right after the last one of a run, of the same kind and with no name
      // before it, continues the run (arrays continue their chain of rows and layers).
      const bool continues =
          r.First.Open + r.Count == p.Open && r.First.Kind == p.Kind && p.Head < 0 &&
          r.First.Head < 0 &&
          (p.Kind != TPairKind::Vector || p.Chain == (r.First.Chain + r.Count) % 3);
      if (continues && r.Count < UINT32_MAX) {
        ++r.Count;
        return;
      }
    }
    FRuns.push_back({p, 1});
    FTop = &FRuns.back();
  }

  /// Removes the innermost open pair; what the pair around it holds so far is levels.
  void Pop(std::int32_t levels) {
    if (FTop->Count > 1) {
      --FTop->Count;
      FTop->First.Inner = levels;  // the pair around it held nothing else yet
      return;
    }
    FRuns.pop_back();
    FTop = FRuns.empty() ? nullptr : &FRuns.back();
    if (FTop) FTop->First.Inner = std::max(FTop->First.Inner, levels);
  }

 private:
  struct TRun {
    TPair First;          // the outermost pair of the run; its Inner is the innermost's
    std::uint32_t Count;  // pairs in the run
  };
  std::deque<TRun> FRuns;  // grows at its end without moving what it holds
  TRun* FTop = nullptr;    // its last run
};

/// The pair closed last, with where it closed.
struct TClosed {
  TPair Pair;
  std::uint32_t Close;
};

/// Whether a level that consumes the pair may count one level for it; last is the pair closed
/// before it, if any.
bool Counts(const TPair& p, std::uint32_t close, const TClosed* last, std::u16string_view text) {
  switch (p.Kind) {
    case TPairKind::Vector:
      return p.Chain == 0;
    case TPairKind::Group: {
      // Exactly a bracketed form inside: its last character closes the pair closed just before.
      if (!last || last->Close + 1 != close) return true;
      const std::uint32_t first = p.Open + 1;
      if (last->Pair.Kind == TPairKind::Brace) {
        const Rtl::Char c = text[first];
        return c != IntegralSign && c != SumSign && c != ProductSign;
      }
      // A call or an index whose name begins the content, an array or parentheses that are
      // the whole content.
      return last->Pair.Head != static_cast<std::int32_t>(first) && last->Pair.Open != first;
    }
    default:
      return true;
  }
}

/// The pairs' part of the bound; 0 when the brackets do not match (such a text is no tree).
int BracketLevels(std::u16string_view text) {
  if (text.size() >= static_cast<std::size_t>(INT32_MAX)) return 0;
  TOpenPairs open;
  TClosed last{};
  bool closedAny = false;
  std::int32_t outer = 0;  // levels of the text outside every pair
  for (std::uint32_t i = 0; i < text.size(); ++i) {
    const Rtl::Char c = text[i];
    const Rtl::Char before = i > 0 ? text[i - 1] : Rtl::Char{0};
    const int bracket = BracketOf(c);
    if (bracket > 0) {
      // The name before the pair, also through a parameter list or earlier indexes. Each run
      // of name characters is walked back over once, by the one pair that follows it.
      std::int32_t head = -1;
      const bool afterName = i > 0 && IsNameCharacter(before);
      if (afterName) {
        std::uint32_t start = i - 1;
        while (start > 0 && IsNameCharacter(text[start - 1])) --start;
        head = static_cast<std::int32_t>(start);
      }
      // After a superscript digit a text may begin (the operand of a derivative of some
      // order), so neither a call nor an index is taken for granted there.
      const bool named = afterName && !IsSuperscript(before);
      const bool follows = closedAny && last.Close + 1 == i;
      const bool afterParameters = c == Parentheses.FOpening && before == Braces.FClosing;
      const bool afterIndex = c == Brackets.FOpening && before == Brackets.FClosing;
      if (follows && (afterParameters || afterIndex)) {
        head = last.Pair.Head;
      }
      TPair p{i,
              head,
              0,
              BracketPairs[static_cast<std::size_t>(bracket - 1)].FClosing,
              TPairKind::Group,
              0};
      if (c == Parentheses.FOpening) {
        p.Kind = named || before == Braces.FClosing ? TPairKind::Call : TPairKind::Group;
      } else if (c == Braces.FOpening) {
        p.Kind = TPairKind::Brace;
      } else {
        p.Kind = named || before == Brackets.FClosing ? TPairKind::Index : TPairKind::Vector;
        if (p.Kind == TPairKind::Vector && !open.Empty()) {
          // A row of a matrix or a layer of a block: an item that is itself an array.
          const TPair around = open.Top();
          if (around.Kind == TPairKind::Vector && (before == Brackets.FOpening || before == u' ')) {
            p.Chain = static_cast<std::uint8_t>((around.Chain + 1) % 3);
          }
        }
      }
      open.Push(p);
      continue;
    }
    if (bracket < 0) {
      if (open.Empty()) return 0;
      const TPair p = open.Top();
      if (p.Closing != c) return 0;
      const int levels = (Counts(p, i, closedAny ? &last : nullptr, text) ? 1 : 0) + p.Inner;
      open.Pop(levels);
      if (open.Empty()) outer = std::max(outer, levels);
      last = {p, i};
      closedAny = true;
      continue;
    }
    if (c == u' ') continue;
    // Content: read at the level that consumes the innermost pair around it, one further down
    // when that pair belongs to a form.
    if (open.Empty()) {
      outer = std::max(outer, 1);
    } else if (open.TopInner() == 0 && open.TopKind() != TPairKind::Group) {
      open.TopInner() = 1;
    }
  }
  return open.Empty() ? outer : 0;
}

/// The runs' part of the bound: a level per unary sign of a run, one per two bars.
int RunLevels(std::u16string_view text) {
  int levels = 0;
  std::size_t prefixes = 0;
  std::size_t postfixes = 0;
  std::size_t bars = 0;
  const auto count = [&levels](std::size_t run) {
    levels = std::max(levels, static_cast<int>(std::min<std::size_t>(run, 1 << 30)));
  };
  const std::vector<std::uint8_t>& signs = RunSigns();
  for (const Rtl::Char c : text) {
    const auto sign = static_cast<TRunSign>(signs[c]);
    if (sign == rsNone) {
      prefixes = postfixes = bars = 0;
      continue;
    }
    prefixes = (sign & rsPrefix) != 0 ? prefixes + 1 : 0;
    postfixes = (sign & rsPostfix) != 0 ? postfixes + 1 : 0;
    bars = (sign & rsBar) != 0 ? bars + 1 : 0;
    if (prefixes > 0) count(prefixes + 1);
    if (postfixes > 0) count(postfixes + 1);
    if (bars > 0) count((bars + 1) / 2 + 1);
  }
  return levels;
}

}  // namespace

int ExpressionDetail::NestingLevels(std::u16string_view text) {
  if (text.empty()) return 0;
  return std::max({1, BracketLevels(text), RunLevels(text)});
}

}  // namespace Zuvevoru
