// Runtime layer: the engine's text type (UTF-16) and the few text routines the platform gave us.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Rtl {

/// Engine text: UTF-16 code units; positions reported to users count from 1.
using String = std::u16string;
using Char = char16_t;

/// UTF-16 to UTF-8 (unpaired surrogates become U+FFFD) and back (invalid bytes become U+FFFD).
std::string ToUtf8(std::u16string_view text);
String FromUtf8(std::string_view text);

/// Decimal text of an integer, "-" for negatives.
String IntToStr(std::int64_t value);

/// Fills the places "%s" and "%d" of fmt, in order, with the given texts (already converted).
/// "%%" is a percent sign; a place without an argument stays empty.
String Format(std::u16string_view fmt, std::initializer_list<std::u16string_view> args);

/// Letter case of ASCII letters only (the engine's words are ASCII).
String UpperCase(std::u16string_view text);
String LowerCase(std::u16string_view text);
/// Equal when equal after LowerCase.
bool SameText(std::u16string_view a, std::u16string_view b);

}  // namespace Rtl
