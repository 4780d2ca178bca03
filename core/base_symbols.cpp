// Base.Symbols: lookups in the symbol tables.
#include "core/base_symbols.hpp"

#include "core/rtl/exceptions.hpp"

namespace Base {

namespace {

constexpr int GreekAlphabetSize = 24;

// The tables are fixed; an index beyond them is a caller's fault that must not read past them.
void CheckIndex(int index, std::size_t count) {
  if (index < 0 || static_cast<std::size_t>(index) >= count) {
    throw Rtl::EArgumentOutOfRangeException(u"Argument out of range");
  }
}

}  // namespace

int IndexOfChar(std::span<const Rtl::Char> chars, Rtl::Char c) {
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (chars[i] == c) return static_cast<int>(i);
  }
  return -1;
}

Rtl::Char ScriptSign(int index, int position) {
  CheckIndex(index, SubscriptSigns.size());
  if (position < 0) return SubscriptSigns[static_cast<std::size_t>(index)];
  if (position > 0) return SuperscriptSigns[static_cast<std::size_t>(index)];
  return 0;
}

Rtl::Char GreekLetter(int index, bool lower) {
  CheckIndex(index, GreekAlphabetSize);
  return GreekLetters[static_cast<std::size_t>(index + (lower ? GreekAlphabetSize : 0))];
}

}  // namespace Base
