// The main window's text steps: blanks, grid checks and cut, value cells, insertion, stamps.
#include "app/road_steps.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace Zorvan {
namespace {

// Converts UTF-16 text to UTF-8 so that a failed EXPECT_EQ prints readable text rather than code
// units.
std::string Utf8(std::u16string_view text) { return Rtl::ToUtf8(text); }

// Builds rows that hold only a name, with description and value left empty, so name checks run
// without value faults.
std::vector<TGridRow> Named(std::initializer_list<const char16_t*> names) {
  std::vector<TGridRow> rows;
  for (const char16_t* name : names) rows.push_back({name, u"", u""});
  return rows;
}

TEST(RemoveBlanks, DropsBlanksAroundSignsAndKeepsOneBetweenTwoOperands) {
  struct TCase {
    const char16_t* Typed;
    const char16_t* Read;
  };
  // Each case pairs the typed text with what RemoveBlanks must return; the last two show that
  // empty and all-blank input both come back empty.
  const TCase cases[] = {
      // Every character of code 32 and below is a blank; around operators and brackets, and at
      // the ends, they go.
      {u" a *\tb\r\n+ \x01"
       u"c\x7f",
       u"a*b+c\x7f"},
      {u"\u221A x \u2264 \u03B1", u"\u221Ax\u2264\u03B1"},
      {u"( a + b ) ^ 2", u"(a+b)^2"},
      {u"x -1", u"x-1"},
      {u"2 * -3", u"2*-3"},
      {u"x ! + 1", u"x!+1"},
      {u"|x - 1| * 2", u"|x-1|*2"},
      {u"| x |", u"|x|"},
      {u"| |x| - 4 |", u"||x|-4|"},
      // Between two operands one blank stays, whatever the run: nothing is joined.
      {u"2 3", u"2 3"},
      {u"[1 2 3]", u"[1 2 3]"},
      {u"[ 1\t\t2   3 ]", u"[1 2 3]"},
      {u"[[1 2] [3 4]]", u"[[1 2] [3 4]]"},
      {u"[[[1 2] [3 4]] [[5 6] [7 8]]]", u"[[[1 2] [3 4]] [[5 6] [7 8]]]"},
      {u"[x! 2]", u"[x! 2]"},
      {u"[|x| |y|]", u"[|x| |y|]"},
      {u"[(1) (2)]", u"[(1) (2)]"},
      {u"[1 \u221A4 \u00ACx]", u"[1 \u221A4 \u00ACx]"},
      {u"[True 1<2]", u"[True 1<2]"},
      {u"\u222B(x)\u2202x{0 1}", u"\u222B(x)\u2202x{0 1}"},
      {u"\u222B x \u2202x {0  1}", u"\u222Bx\u2202x{0 1}"},
      {u"if{x>1}(2 3)", u"if{x>1}(2 3)"},
      {u"if{x > 1} (2 3)", u"if{x>1}(2 3)"},
      {u"[1 \u2202(x^2)/\u2202x]", u"[1 \u2202(x^2)/\u2202x]"},
      // A sign written against what follows starts an item of its own within a list only.
      {u"[1 -2]", u"[1 -2]"},
      {u"[-1 -2 +3]", u"[-1 -2 +3]"},
      {u"[1 - 2]", u"[1-2]"},
      {u"\u222B(x)\u2202x{0 -1}", u"\u222B(x)\u2202x{0 -1}"},
      {u"if{x>1}(2 -3)", u"if{x>1}(2 -3)"},
      {u"(3 -1)", u"(3-1)"},
      {u"[|x -1| 2]", u"[|x-1| 2]"},
      // The bracket of a call, an index or arguments belongs to what comes before it.
      {u"sin (x)", u"sin(x)"},
      {u"sin(x -1)", u"sin(x-1)"},
      {u"v [1]", u"v[1]"},
      {u"root{2} (x)", u"root{2}(x)"},
      {u"[2 (3)]", u"[2 (3)]"},
      {u"", u""},
      {u" \t ", u""},
  };
  // The typed text is streamed on failure, so the message shows which case went wrong.
  for (const TCase& c : cases)
    EXPECT_EQ(Utf8(RemoveBlanks(c.Typed)), Utf8(c.Read)) << Utf8(c.Typed);
}

// Rows whose name is empty or blank-only are not compared: two "" names or two " " names are no
// repeat. "a" and "A" differ, so the comparison is case-sensitive, and an empty list counts as
// unique.
TEST(UniqueVariableNames, ComparesTheNamesOfVariableRowsExactly) {
  EXPECT_TRUE(UniqueVariableNames(Named({u"a", u"b", u"", u""})));
  EXPECT_TRUE(UniqueVariableNames(Named({u"a", u" ", u" "})));
  EXPECT_TRUE(UniqueVariableNames(Named({u"a", u"A"})));
  EXPECT_FALSE(UniqueVariableNames(Named({u"a", u"b", u"a"})));
  EXPECT_TRUE(UniqueVariableNames({}));
}

TEST(CountParentheses, CountsRoundBracketsOnlyOverTheWholeText) {
  // Only '(' and ')' are counted: in "a*(b+[c]){d}" the square and curly brackets are ignored,
  // giving Left 1 and Right 1.
  TParenthesisCount count = CountParentheses(u"a*(b+[c]){d}");
  EXPECT_EQ(count.Left, 1);
  EXPECT_EQ(count.Right, 1);
  EXPECT_FALSE(CountParentheses(u"a*(b+c").Balanced());
  // With 300 characters ahead of the lone '(', the count must cover the whole text, not just a
  // prefix of it.
  String longText(300, u'x');
  EXPECT_FALSE(CountParentheses(longText + u"(").Balanced());
}

// "a" is found in "ab+1" although the equation has no variable a, because the match is on raw text
// and not on whole names; an empty name is reported absent.
TEST(VariableInEquation, IsAPlainSubstringTest) {
  EXPECT_TRUE(VariableInEquation(u"a", u"ab+1"));
  EXPECT_FALSE(VariableInEquation(u"c", u"ab+1"));
  EXPECT_FALSE(VariableInEquation(u"", u"ab+1"));
}

TEST(ReadGridValue, TakesAWholeNumberWithADotAndAnEmptyCellAsZero) {
  struct TCase {
    const char16_t* Cell;
    std::optional<double> Value;
  };
  // Outer blanks are trimmed, and an empty or blank cell reads as 0. A comma as decimal point,
  // trailing text, a bare exponent or sign, an out-of-range 1e999 and an inner blank all give no
  // value.
  const TCase cases[] = {
      {u"3.5", 3.5},     {u" 3.5 ", 3.5}, {u"", 0.0},     {u"   ", 0.0},
      {u"-1E-5", -1e-5}, {u".5", 0.5},    {u"7.", 7.0},   {u"+4", 4.0},
      {u"3,5", {}},      {u"abc", {}},    {u"3.5x", {}},  {u"  -2.5e3x", {}},
      {u"1e", {}},       {u"-", {}},      {u"1e999", {}}, {u"1 000", {}},
  };
  for (const TCase& c : cases) EXPECT_EQ(ReadGridValue(c.Cell), c.Value) << Utf8(c.Cell);
}

TEST(FindRowFault, RefusesARepeatedNameFirstThenRowByRowANameOrAValueAndSkipsNamelessRows) {
  struct TCase {
    const char* Name;
    std::vector<TGridRow> Rows;
    std::optional<TRowFault> Fault;
    const char16_t* Message;
  };
  // Row and EarlierRow are zero-based, while the messages count from 1. DuplicateName with Row 3
  // and EarlierRow 1 prints "Rows 2 and 4". The repeated "b" is reported although row 0's "3,5"
  // comes first, because repeats are checked before any row. After that, the first faulty row
  // wins, as in "row by row", where row 0's value beats row 1's name.
  const TCase cases[] = {
      {"nameless rows with anything in them are no variables",
       {{u"a", u"", u"1"}, {u"", u"", u""}, {u" ", u"x", u"abc"}, {u"b", u"", u""}},
       {},
       u""},
      {"a repeated name, before a bad value above it",
       {{u"a", u"", u"3,5"}, {u"b", u"", u"1"}, {u"", u"", u""}, {u"b", u"", u"2"}},
       TRowFault{TRowFault::DuplicateName, 3, 1},
       u"All Variables must have a Unique Name.\n\nRows 2 and 4 both hold the Variable \"b\"."},
      {"names compare exactly",
       {{u"a", u"", u"1"}, {u"A", u"", u"1"}, {u"a\u2081", u"", u"1"}},
       {},
       u""},
      {"a name with a blank is no name",
       {{u"y", u"", u"1"}, {u"y ", u"", u"2"}},
       TRowFault{TRowFault::InvalidName, 1, 0},
       u"Row 2, Variable \"y \": this is no name an Equation can use. A name begins with a "
       u"letter, followed by letters, digits or \"_\", without blanks."},
      {"a name that equations read as a literal",
       {{u"a", u"", u"1"}, {u"\u03C0", u"", u"3"}},
       TRowFault{TRowFault::LiteralName, 1, 0},
       u"Row 2, Variable \"\u03C0\": Equations read \"\u03C0\" as a literal, not as a Variable. "
       u"Give the Variable another name."},
      {"NULL",
       {{u"NULL", u"", u"1"}},
       TRowFault{TRowFault::NoValueName, 0, 0},
       u"Row 1, Variable \"NULL\": Equations read \"NULL\" as no value, not as a Variable. Give "
       u"the Variable another name."},
      {"row by row: a value above a name",
       {{u"a", u"", u"x"}, {u"2q", u"", u"1"}},
       TRowFault{TRowFault::UnreadableValue, 0, 0},
       u"Row 1, Variable \"a\": the Value \"x\" is not a number. Write numbers with \".\" as "
       u"decimal point."},
      {"a name longer than its field",
       {{String(21, u'n'), u"", u"1"}},
       TRowFault{TRowFault::LongName, 0, 0},
       u"Row 1, Variable \"nnnnnnnnnnnnnnnnnnnnn\": the Name holds 21 characters; at most 20 can "
       u"be Saved."},
      {"a description longer than its field",
       {{u"d", String(101, u'x'), u"1"}},
       TRowFault{TRowFault::LongDescription, 0, 0},
       u"Row 1, Variable \"d\": the Description holds 101 characters; at most 100 can be Saved."},
      {"a value that is no number",
       {{u"a", u"", u"1"}, {u"d", u"", u"3,5"}, {u"e", u"", u"x"}},
       TRowFault{TRowFault::UnreadableValue, 1, 0},
       u"Row 2, Variable \"d\": the Value \"3,5\" is not a number. Write numbers with \".\" as "
       u"decimal point."},
  };
  for (const TCase& c : cases) {
    std::optional<TRowFault> fault = FindRowFault(c.Rows);
    // Presence is asserted first, so the checks that follow never dereference an empty optional; a
    // case expecting no fault stops there.
    ASSERT_EQ(fault.has_value(), c.Fault.has_value()) << c.Name;
    if (!fault) continue;
    EXPECT_EQ(fault->Kind, c.Fault->Kind) << c.Name;
    EXPECT_EQ(fault->Row, c.Fault->Row) << c.Name;
    // EarlierRow is compared only for duplicates; the table gives it 0 in the other cases.
    if (fault->Kind == TRowFault::DuplicateName) {
      EXPECT_EQ(fault->EarlierRow, c.Fault->EarlierRow) << c.Name;
    }
    // The message is built from both the fault and the rows, because it quotes the row's name,
    // value or length.
    EXPECT_EQ(Utf8(RowFaultMessage(*fault, c.Rows)), Utf8(c.Message)) << c.Name;
  }
}

TEST(FindVariableFault, ChecksTheNamesAndValuesOfVariableRowsOnly) {
  // Go skips the rows without a name, as Save does; it stores nothing, so lengths do not count.
  struct TCase {
    std::vector<TGridRow> Rows;
    std::optional<TRowFault::TKind> Kind;
    size_t Row;
  };
  // Unlike FindRowFault, a 101-character description and a 21-character name pass (second case).
  // Unreadable values and bad names still fail, and "e" and "True" count as literals.
  const TCase cases[] = {
      {{{u"", u"", u"x"}, {u" ", u"", u"x"}, {u"a", u"", u"1"}}, {}, 0},
      {{{u"a", String(101, u'x'), u"1"}, {String(21, u'n'), u"", u"1"}}, {}, 0},
      {{{u"a", u"", u"1"}, {u"b", u"", u"3,5"}}, TRowFault::UnreadableValue, 1},
      {{{u"", u"", u""}, {u"e", u"", u"5"}}, TRowFault::LiteralName, 1},
      {{{u"True", u"", u"1"}}, TRowFault::LiteralName, 0},
      {{{u"x", u"", u"1"}, {u"2q", u"", u"1"}}, TRowFault::InvalidName, 1},
  };
  for (const TCase& c : cases) {
    std::optional<TRowFault> fault = FindVariableFault(c.Rows);
    // The row count is the only label streamed, so cases of equal size share the same label.
    ASSERT_EQ(fault.has_value(), c.Kind.has_value()) << c.Rows.size();
    if (!fault) continue;
    EXPECT_EQ(fault->Kind, *c.Kind);
    EXPECT_EQ(fault->Row, c.Row);
  }
}

TEST(SameGridContent, ComparesEveryCellOfTheRowsThatHoldText) {
  const std::vector<TGridRow> stored{{u"a", u"first", u"1"}, {u"b", u"", u"2"}};
  std::vector<TGridRow> padded{
      {u"", u"", u""}, {u"a", u"first", u"1"}, {u"b", u"", u"2"}, {u" ", u"", u""}};
  // Rows with no text are ignored on either side: a leading empty row and a trailing " " row still
  // match. Seven empty rows equal no rows at all.
  EXPECT_TRUE(SameGridContent(stored, padded));
  EXPECT_TRUE(SameGridContent({}, std::vector<TGridRow>(7)));
  // Each of these differs from stored. "2.0" against "2" shows cells compare as text, not as
  // numbers. Swapped rows show that order counts. The last case shows that a row with only a value
  // holds text.
  const std::vector<std::vector<TGridRow>> changed = {
      {{u"a", u"first", u"1"}, {u"b", u"", u"2.0"}},
      {{u"a", u"", u"1"}, {u"b", u"", u"2"}},
      {{u"c", u"first", u"1"}, {u"b", u"", u"2"}},
      {{u"b", u"", u"2"}, {u"a", u"first", u"1"}},
      {{u"a", u"first", u"1"}},
      {{u"a", u"first", u"1"}, {u"b", u"", u"2"}, {u"", u"", u"3"}},
  };
  for (const auto& rows : changed) EXPECT_FALSE(SameGridContent(stored, rows)) << rows.size();
}

TEST(ParseGridNumber, TakesOnlyAWholeNumberWithADot) {
  // Unlike ReadGridValue, an empty cell gives no number here instead of 0.
  EXPECT_EQ(ParseGridNumber(u" 3.5 "), 3.5);
  EXPECT_EQ(ParseGridNumber(u"-1E-5"), -0.00001);
  for (const char16_t* cell : {u"", u"3,5", u"abc", u"3.5x", u"1e999"}) {
    EXPECT_FALSE(ParseGridNumber(cell).has_value()) << Utf8(cell);
  }
}

TEST(GridNumberText, ReadsBackAsTheSameReal) {
  // 0.1+0.2 and 5e-324 only read back equal if every significant digit is written. 0.0 checks that
  // zero still produces text that parses.
  for (double value : {0.1, 1.0 / 3.0, 0.1 + 0.2, 0.00001, -2.5, 1e300, 5e-324, 0.0}) {
    String text = GridNumberText(value);
    EXPECT_EQ(ParseGridNumber(text), value) << Utf8(text);
    EXPECT_EQ(text.find(u','), String::npos) << Utf8(text);
  }
  // The shortest exact form is expected, so 3.5 is written as "3.5" with no padding digits.
  EXPECT_EQ(Utf8(GridNumberText(3.5)), "3.5");
  EXPECT_EQ(Utf8(GridNumberText(0.1)), "0.1");
}

TEST(InsertOperation, ReplacesTheSelectionOrInsertsAtTheCursor) {
  struct TCase {
    const char16_t* Equation;
    int Start;
    int Length;
    const char16_t* Result;
  };
  // The selection is replaced: in "2+x(4)", start 2 with length 1 swaps x for sqrt. A start past
  // the end appends, and "ab" at 5 gives "absqrt", ignoring the length. A negative start inserts
  // at the front.
  const TCase cases[] = {
      {u"2+(4)", 2, 0, u"2+sqrt(4)"}, {u"2+x(4)", 2, 1, u"2+sqrt(4)"}, {u"", 0, 0, u"sqrt"},
      {u"ab", 5, 3, u"absqrt"},       {u"ab", -1, 0, u"sqrtab"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(Utf8(InsertOperation(c.Equation, c.Start, c.Length, u"sqrt")), Utf8(c.Result));
  }
}

TEST(ProjectFilter, QuotesTheNameWithQuotesDoubled) {
  // The name sits in single quotes with each inner quote doubled: "O'Neil's and" becomes
  // 'O''Neil''s and', so the word "and" stays part of the name.
  EXPECT_EQ(Utf8(ProjectFilter(u"P", 7)), "[FileName] = 'P' and [LinkID] = 7");
  EXPECT_EQ(Utf8(ProjectFilter(u"O'Neil's and", 12)),
            "[FileName] = 'O''Neil''s and' and [LinkID] = 12");
}

TEST(DateStamp, WritesFourteenDigitsAndDisplaysThemMonthFirst) {
  // Year, month, day, hour, minute and second are zero-padded into 14 digits: {2025, 1, 5, 9, 7,
  // 3} becomes "20250105090703".
  String stamp = DateStamp({2025, 1, 5, 9, 7, 3});
  EXPECT_EQ(Utf8(stamp), "20250105090703");
  // The display puts month, then day, then year, with two blanks before the time.
  EXPECT_EQ(Utf8(StampToDisplay(stamp)), "01/05/2025  09:07:03");
  EXPECT_EQ(Utf8(DateStamp({2024, 5, 2, 14, 30, 5})), "20240502143005");
  EXPECT_EQ(Utf8(StampToDisplay(u"20240502143005")), "05/02/2024  14:30:05");
  // A stamp too short for its parts displays what it has.
  EXPECT_EQ(Utf8(StampToDisplay(u"2024")), "//2024  ::");
  // An empty stamp still yields every separator, "//  ::".
  EXPECT_EQ(Utf8(StampToDisplay(u"")), "//  ::");
}

}  // namespace
}  // namespace Zorvan
