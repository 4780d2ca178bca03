// Zuvevoru.Messages: the engine's message table of 68 fixed texts ("%s" marks a place).
#pragma once

#include <string_view>

namespace Zuvevoru {

inline constexpr int MessageCount = 68;

/// Text number 0..67 of the table; the empty text outside it.
std::u16string_view Message(int number);

}  // namespace Zuvevoru
