// Zuvevoru.Translator.Messages: the interpreter's message table of 5 fixed texts ("%s" marks a
// place), each named; the number of a text is its name's value. The interpreter's other texts
// ("Unknown statement.", "Variable created.", ...) are in the engine's table (core/messages.hpp).
#pragma once

#include <string_view>

namespace Zuvevoru {

/// The texts of the table, in table order; the comment gives each text.
enum class TRunMessage : int {
  rmStatementsNested = 0,  // Statements nested more than %s deep
  rmReportCut = 1,         // ... (the rest of the report is left out: more than %s characters)
  rmNoValueName = 2,       // %s It stands for no value.
  rmLiteralName = 3,       // %s Equations read it as a literal.
  rmBuiltInName = 4,       // %s It names a built-in function or operator.
};

inline constexpr int RunMessageCount = 5;
static_assert(static_cast<int>(TRunMessage::rmBuiltInName) + 1 == RunMessageCount);

/// The text of the table named m; the empty text for a value outside the table.
std::u16string_view RunMessage(TRunMessage m);

}  // namespace Zuvevoru
