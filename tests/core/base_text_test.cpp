// Text tables: column widths, alignment, appending columns and joining report lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base_text.hpp"
#include "core/rtl/exceptions.hpp"

using namespace Base;
using Rtl::String;
using Strings = std::vector<String>;

namespace {

std::string Utf8(const String& s) { return Rtl::ToUtf8(s); }

// The width is the longest of the header and the cells, counted in UTF-16 code units, so a
// surrogate pair counts as two and an empty header as zero.
TEST(ColumnWidth, IsTheLongestOfHeaderAndCellsInCodeUnits) {
  struct TCase {
    const char* Name;
    Strings Cells;
    String Header;
    int Width;
    std::vector<int> Lengths;
  };
  const TCase cases[] = {
      {"no cells", {}, u"Name", 4, {}},
      {"header longest", {u"x", u"ab"}, u"Value", 5, {1, 2}},
      {"cell longest", {u"TFloat", u"Boolean"}, u"Type", 7, {6, 7}},
      {"sign and surrogate pair", {u"\u221Ax", u"\U0001D465"}, u"", 2, {2, 2}},
  };
  for (const auto& c : cases) {
    // Filled with three stale values to show the lengths come back with one entry per cell, not
    // appended to what was there.
    std::vector<int> lengths{99, 99, 99};
    EXPECT_EQ(ColumnWidth(c.Cells, c.Header, lengths), c.Width) << c.Name;
    EXPECT_EQ(lengths, c.Lengths) << c.Name;
  }
}

// Header and cells are all padded to the widest entry, seven here; centring "Type" needs three
// blanks, one before and two after.
TEST(AlignColumn, PadsHeaderAndCellsToTheColumnWidth) {
  struct TCase {
    TAlignment Alignment;
    String Header;
    Strings Cells;
  };
  const TCase cases[] = {
      {TAlignment::taLeftJustify, u"Type   ", {u"TFloat ", u"Boolean"}},
      {TAlignment::taRightJustify, u"   Type", {u" TFloat", u"Boolean"}},
      // Centred: the odd blank goes behind.
      {TAlignment::taCenter, u" Type  ", {u"TFloat ", u"Boolean"}},
  };
  for (const auto& c : cases) {
    String header = u"Type";
    Strings cells = {u"TFloat", u"Boolean"};
    AlignColumn(c.Alignment, header, cells);
    EXPECT_EQ(header, c.Header) << static_cast<int>(c.Alignment);
    EXPECT_EQ(cells, c.Cells) << static_cast<int>(c.Alignment);
  }
}

// The long cell makes the column 300 wide, yet each shorter entry gets only 207 blanks, and the
// long cell itself is left as it is.
TEST(AlignColumn, OnePadIsAtMost207Blanks) {
  String header = u"H";
  Strings cells = {String(300, u'x'), u"y"};
  AlignColumn(TAlignment::taLeftJustify, header, cells);
  EXPECT_EQ(header, u"H" + String(207, u' '));
  EXPECT_EQ(cells[1], u"y" + String(207, u' '));
  EXPECT_EQ(cells[0], String(300, u'x'));
}

// Starting from an empty table, the first column makes one row per cell, each opened with the "  |
// " separator.
TEST(AppendColumn, FirstColumnCreatesOneRowPerCell) {
  String headerLine;
  Strings rows;
  AppendColumn(u"Name", {u"x", u"y"}, headerLine, rows);
  EXPECT_EQ(headerLine, u"  |  Name");
  EXPECT_EQ(rows, (Strings{u"  |  x", u"  |  y"}));
}

TEST(AppendColumnWith, ExtendsEveryRowWithItsSeparator) {
  String headerLine = u"A";
  Strings rows = {u"1", u"2"};
  AppendColumnWith(u"B", {u"p", u"q"}, u";", headerLine, rows);
  EXPECT_EQ(headerLine, u"A;B");
  EXPECT_EQ(rows, (Strings{u"1;p", u"2;q"}));
}

TEST(AppendColumnWith, ReadsTheOldTextWhenAColumnIsTheTableItself) {
  String headerLine = u"A";
  Strings rows = {u"1", u"2"};
  // The column passed in is the table itself; the result repeats the old text, so the old header
  // and rows are read before being extended.
  AppendColumnWith(headerLine, rows, u";", headerLine, rows);
  EXPECT_EQ(headerLine, u"A;A");
  EXPECT_EQ(rows, (Strings{u"1;1", u"2;2"}));
}

// A column whose cell count differs from the row count raises an argument exception, and the
// header and rows stay exactly as they were.
TEST(AppendColumnWith, RefusesAColumnOfAnotherLengthAndKeepsTheTable) {
  struct TCase {
    Strings Cells;
    const char16_t* Message;
  };
  const TCase cases[] = {
      {{u"p", u"q", u"r"}, u"Cannot append a column of 3 cells to a table of 2 rows"},
      {{}, u"Cannot append a column of 0 cells to a table of 2 rows"},
  };
  for (const auto& c : cases) {
    String headerLine = u"  |  A";
    Strings rows = {u"  |  1", u"  |  2"};
    try {
      AppendColumn(u"B", c.Cells, headerLine, rows);
      ADD_FAILURE() << "no exception for " << c.Cells.size() << " cells";
    } catch (const Rtl::EArgumentException& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
    EXPECT_EQ(headerLine, u"  |  A");
    EXPECT_EQ(rows, (Strings{u"  |  1", u"  |  2"}));
  }
}

TEST(AppendAlignedColumn, AlignsACopyOfTheColumn) {
  String headerLine;
  Strings rows;
  const Strings cells = {u"1.5", u"12345"};
  // "12345" sets the width to five, so "1.5" gets two leading blanks, while the caller's cells
  // stay unaligned.
  AppendAlignedColumn(TAlignment::taRightJustify, u"Value", cells, u"|", headerLine, rows);
  EXPECT_EQ(headerLine, u"|Value");
  EXPECT_EQ(rows, (Strings{u"|  1.5", u"|12345"}));
  EXPECT_EQ(cells, (Strings{u"1.5", u"12345"}));
}

TEST(JoinLines, SeparatesWithACarriageReturnAlone) {
  // Lines are joined with a single carriage return and nothing trails them; an empty last row
  // still leaves a trailing one, and an empty header a leading one.
  EXPECT_EQ(JoinLines(u"head", {}), u"head");
  EXPECT_EQ(JoinLines(u"head", {u"a", u""}), u"head\ra\r");
  EXPECT_EQ(JoinLines(u"", {u"a"}), u"\ra");
}

// The layout every report builds: each column left-aligned with its header, appended with the
// report separator, the lines joined with carriage returns.
TEST(ReportTable, NameAndValueColumns) {
  String name = u"Name";
  Strings names = {u"x", u"alpha"};
  String value = u"Value";
  Strings values = {u"1.5", u"2"};
  AlignColumn(TAlignment::taLeftJustify, name, names);
  AlignColumn(TAlignment::taLeftJustify, value, values);
  String headerLine;
  Strings rows;
  AppendColumn(name, names, headerLine, rows);
  AppendColumn(value, values, headerLine, rows);
  // "alpha" makes the name column five wide, and each value is padded to the width of "Value".
  EXPECT_EQ(Utf8(JoinLines(headerLine, rows)),
            "  |  Name   |  Value\r"
            "  |  x      |  1.5  \r"
            "  |  alpha  |  2    ");
}

}  // namespace
