// Zuvevoru.Syntactic.Elements: the formula alphabet. The characters and bracket pairs equation
// text is made of, the symbol-pair and pair-position records, and the sign lists of the binary
// levels and of the unary operators. Every list is a compile-time constant: built before any
// code runs, whatever the order of static initialisation, and never changed.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "core/base_symbols.hpp"
#include "core/rtl/string.hpp"

namespace Zuvevoru {

/// An opening and a closing character of the alphabet.
struct TSymbolPair {
  Rtl::Char FOpening = 0;
  Rtl::Char FClosing = 0;

  static constexpr TSymbolPair Create(Rtl::Char c1, Rtl::Char c2) { return {c1, c2}; }
  /// +1 for the opening character, -1 for the closing one, 0 otherwise. The opening is tested
  /// first, so a pair of two equal characters always counts +1.
  constexpr int Counter(Rtl::Char c) const {
    if (c == FOpening) return 1;
    if (c == FClosing) return -1;
    return 0;
  }
  friend constexpr bool operator==(const TSymbolPair&, const TSymbolPair&) = default;
  /// The two characters, opening first: "()".
  Rtl::String ToString() const;
};

/// The 1-based positions of a matched pair's opening and closing characters in a text (0 when
/// not found).
struct TPairIndexes {
  int FIndex1 = 0;
  int FIndex2 = 0;

  static constexpr TPairIndexes Create(int i1, int i2) { return {i1, i2}; }
  /// Length from the opening to the closing character, both included.
  constexpr int Count() const { return FIndex2 - FIndex1 + 1; }
  /// Length strictly between the two characters.
  constexpr int Inner() const { return FIndex2 - FIndex1 - 1; }
  /// "PairIndexes (2,5):4": the two positions and Count.
  Rtl::String ToString() const;
};

/// A list of alphabet characters in its fixed order.
using TCharList = std::u16string_view;

namespace Detail {

template <std::size_t N>
struct TCharTable {
  std::array<Rtl::Char, N> Chars{};
  std::size_t Size = 0;
  constexpr TCharList View() const { return TCharList(Chars.data(), Size); }
};

// Concatenates character lists at compile time; a list that does not fit is a compile error.
template <std::size_t N>
constexpr TCharTable<N> JoinChars(std::initializer_list<TCharList> parts) {
  TCharTable<N> table;
  for (const TCharList part : parts) {
    for (const Rtl::Char c : part) table.Chars.at(table.Size++) = c;
  }
  return table;
}

constexpr TCharTable<26> CharRange(Rtl::Char first) {
  TCharTable<26> table;
  for (; table.Size < 26; ++table.Size) {
    table.Chars[table.Size] = static_cast<Rtl::Char>(first + table.Size);
  }
  return table;
}

inline constexpr auto LetterTable = JoinChars<100>({
    CharRange(u'A').View(),
    CharRange(u'a').View(),
    TCharList(Base::GreekLetters.data(), Base::GreekLetters.size()),
});

}  // namespace Detail

/// A to Z, a to z, then the 48 Greek letters of Base.Symbols: 100 characters.
inline constexpr TCharList Letters = Detail::LetterTable.View();
inline constexpr TCharList Digits = u"0123456789";

inline constexpr TSymbolPair Parentheses{u'(', u')'};
/// Index lists.
inline constexpr TSymbolPair Brackets{u'[', u']'};
/// Parameters, limits and ranges.
inline constexpr TSymbolPair Braces{u'{', u'}'};
/// Vector, matrix and block texts; the same characters as Brackets.
inline constexpr TSymbolPair VectorBrackets{u'[', u']'};
/// The bracket levels every split of a text counts.
inline constexpr std::array<TSymbolPair, 3> BracketPairs = {Parentheses, Brackets, Braces};

// The binary operator levels, from the loosest to the tightest binding.
inline constexpr TCharList LogicalSigns = u"&\\";
inline constexpr TCharList RelationalSigns = u"\u2261\u2248\u2260><\u2265\u2264";  // ≡≈≠><≥≤
inline constexpr TCharList SumSigns = u"+-";
inline constexpr TCharList ProductSigns = u"*/\u2022\u00D7";  // */•×
inline constexpr TCharList PowerSigns = u"^";
inline constexpr TCharList ArrowSigns = u"\u2190\u2192\u2191\u2193\u2194\u2195";  // ←→↑↓↔↕

// The unary operator signs by position.
inline constexpr TCharList PrefixSigns = u"\u00AC-\u221A~?#\u2206\u2211\u220F";  // ¬-√~?#∆∑∏
inline constexpr TCharList PostfixSigns = u"!'`";
inline constexpr TCharList OutfixSigns = u"|\u2016";  // |‖

namespace Detail {
inline constexpr auto BinarySignTable =
    JoinChars<22>({LogicalSigns, RelationalSigns, SumSigns, ProductSigns, PowerSigns, ArrowSigns});
}  // namespace Detail

/// The six level lists in order: 22 signs, & first.
inline constexpr TCharList BinarySigns = Detail::BinarySignTable.View();

/// The signs of the calculus and statement forms: ∂ and ∫, the "=" of assignments, the ":" of
/// ranges, and the blank between parameters, arguments and items.
inline constexpr TCharList FormSigns = u"\u2202\u222B=: ";

/// Parenthesis, brace, bracket, in this order.
inline constexpr TCharList Openings = u"({[";
inline constexpr TCharList Closings = u")}]";

/// Subscript and superscript digits for names and the orders of derivatives.
using Base::SubscriptDigits;
using Base::SuperscriptDigits;

static_assert(Letters.size() == 100);
static_assert(BinarySigns.size() == 22);

}  // namespace Zuvevoru
