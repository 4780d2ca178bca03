// Base.Symbols: Greek letters, subscript and superscript signs and digits for unit symbols and
// names, and the search of a character in a character array.
#pragma once

#include <array>
#include <span>

#include "core/rtl/string.hpp"

namespace Base {

/// The 24 capitals U+0391..U+03A9 (U+03A2 does not exist), then the 24 small letters
/// U+03B1..U+03C9 without the final sigma U+03C2: index 0 is alpha, 11 mu, 23 omega.
inline constexpr std::array<Rtl::Char, 48> GreekLetters = {
    u'\u0391', u'\u0392', u'\u0393', u'\u0394', u'\u0395', u'\u0396', u'\u0397', u'\u0398',
    u'\u0399', u'\u039A', u'\u039B', u'\u039C', u'\u039D', u'\u039E', u'\u039F', u'\u03A0',
    u'\u03A1', u'\u03A3', u'\u03A4', u'\u03A5', u'\u03A6', u'\u03A7', u'\u03A8', u'\u03A9',
    u'\u03B1', u'\u03B2', u'\u03B3', u'\u03B4', u'\u03B5', u'\u03B6', u'\u03B7', u'\u03B8',
    u'\u03B9', u'\u03BA', u'\u03BB', u'\u03BC', u'\u03BD', u'\u03BE', u'\u03BF', u'\u03C0',
    u'\u03C1', u'\u03C3', u'\u03C4', u'\u03C5', u'\u03C6', u'\u03C7', u'\u03C8', u'\u03C9',
};

/// The subscript digits 0 to 9, indexed by the digit.
inline constexpr std::array<Rtl::Char, 10> SubscriptDigits = {
    u'\u2080', u'\u2081', u'\u2082', u'\u2083', u'\u2084',
    u'\u2085', u'\u2086', u'\u2087', u'\u2088', u'\u2089',
};

/// The superscript digits 0 to 9, indexed by the digit (1, 2 and 3 live in Latin-1).
inline constexpr std::array<Rtl::Char, 10> SuperscriptDigits = {
    u'\u2070', u'\u00B9', u'\u00B2', u'\u00B3', u'\u2074',
    u'\u2075', u'\u2076', u'\u2077', u'\u2078', u'\u2079',
};

/// Script signs by index 0..7; character 0 marks a position without a sign.
inline constexpr std::array<Rtl::Char, 8> SubscriptSigns = {
    0, u'\u208A', u'\u208B', 0, 0, u'\u2091', 0, 0,
};
inline constexpr std::array<Rtl::Char, 8> SuperscriptSigns = {
    0, u'\u207A', u'\u207B', 0, 0, u'\u1D49', 0, u'\u1D35',
};

/// Index (from 0) of the first element equal to c; -1 when absent.
int IndexOfChar(std::span<const Rtl::Char> chars, Rtl::Char c);

/// The subscript sign of index for a negative position, the superscript sign for a positive
/// one, character 0 for position 0. An index outside 0..7 raises EArgumentOutOfRangeException.
Rtl::Char ScriptSign(int index, int position);

/// The capital Greek letter of index 0..23, or its small letter when lower is true. An index
/// outside 0..23 raises EArgumentOutOfRangeException.
Rtl::Char GreekLetter(int index, bool lower);

}  // namespace Base
