// Test helpers for the parser: UTF-8 test texts to engine text and parser results to one
// readable UTF-8 line, so that a table of cases can state each outcome as a short text.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/rtl/string.hpp"

namespace ParserTest {

inline Rtl::String U(const std::string& utf8) { return Rtl::FromUtf8(utf8); }
inline std::string Utf8(std::u16string_view text) { return Rtl::ToUtf8(text); }

/// The parts joined. (Appending, rather than adding a text before a string, also keeps g++ 12
/// from a false overlap warning in optimised builds.)
inline std::string Cat(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (const std::string_view part : parts) out += part;
  return out;
}

/// "[a][b]" for the items a and b; "nil" for no list.
inline std::string L(const std::vector<Rtl::String>& items) {
  if (items.empty()) return "nil";
  std::string out;
  for (const auto& item : items) out += Cat({"[", Utf8(item), "]"});
  return out;
}

}  // namespace ParserTest
