// The interpreter's message table: its texts by name and number, without a gap, a duplicate or
// a text the engine's table already names.
#include <gtest/gtest.h>

#include "core/messages.hpp"
#include "message_table.hpp"
#include "translator/translator_messages.hpp"

using namespace Zuvevoru;

namespace {

TEST(RunMessageTable, TextsAreFixed) {
  // Answers of the interpreter pin these texts; each name keeps its number.
  using enum TRunMessage;
  TestSupport::ExpectTexts<TRunMessage>(
      RunMessage, RunMessageCount,
      {
          {rmStatementsNested, 0, u"Statements nested more than %s deep"},
          {rmReportCut, 1, u"... (the rest of the report is left out: more than %s characters)"},
          {rmNoValueName, 2, u"%s It stands for no value."},
          {rmLiteralName, 3, u"%s Equations read it as a literal."},
          {rmBuiltInName, 4, u"%s It names a built-in function or operator."},
      });
}

TEST(RunMessageTable, NoGapNoDuplicateNoEngineText) {
  TestSupport::ExpectNoGapNoDuplicate(RunMessage, RunMessageCount);
  // A text of both tables would have two names.
  for (int i = 0; i < RunMessageCount; ++i) {
    for (int j = 0; j < MessageCount; ++j) {
      EXPECT_NE(RunMessage(static_cast<TRunMessage>(i)), Message(static_cast<TMessage>(j)))
          << i << " is the engine's " << j;
    }
  }
}

}  // namespace
