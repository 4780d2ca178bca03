// Test helper shared by the layers' tests: a fixed message table read by name (the engine's,
// the interpreter's) keeps its texts at their numbers, without a gap or a duplicate.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>

namespace TestSupport {

/// A text of a table with the name and the number it must keep.
template <class TName>
struct TTableText {
  TName Name;
  int Number;
  const char16_t* Text;
};

/// Each name is its number and gives its text; the numbers just outside the table give the
/// empty text.
template <class TName>
void ExpectTexts(std::u16string_view (*text)(TName), int count,
                 std::initializer_list<TTableText<TName>> rows) {
  for (const TTableText<TName>& row : rows) {
    EXPECT_EQ(static_cast<int>(row.Name), row.Number);
    EXPECT_EQ(text(row.Name), row.Text) << row.Number;
  }
  EXPECT_EQ(text(static_cast<TName>(-1)), u"");
  EXPECT_EQ(text(static_cast<TName>(count)), u"");
}

/// Every number of the table has a text, and no two numbers have the same one.
template <class TName>
void ExpectNoGapNoDuplicate(std::u16string_view (*text)(TName), int count) {
  for (int i = 0; i < count; ++i) {
    const std::u16string_view own = text(static_cast<TName>(i));
    EXPECT_FALSE(own.empty()) << i;
    for (int j = 0; j < i; ++j) EXPECT_NE(own, text(static_cast<TName>(j))) << i << " " << j;
  }
}

}  // namespace TestSupport
