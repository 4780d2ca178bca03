// Zuvevoru.Translator.Messages: the interpreter's message table.
#include "translator/translator_messages.hpp"

#include <array>

#include "core/messages.hpp"

namespace Zuvevoru {

namespace {

// The texts never change: the interpreter's answers are read and compared as they are.
constexpr std::array<std::u16string_view, RunMessageCount> Table = {
    u"Statements nested more than %s deep",
    u"... (the rest of the report is left out: more than %s characters)",
    u"%s It stands for no value.",
    u"%s Equations read it as a literal.",
    u"%s It names a built-in function or operator.",
};

}  // namespace

std::u16string_view RunMessage(TRunMessage m) { return TableText(Table, static_cast<int>(m)); }

}  // namespace Zuvevoru
