// The main window's text steps: blank removal, the grid checks, the grid cut, the reading of
// value cells and the checks of the rows before Save, operation insertion, the project filter
// text and the date stamps.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/rtl/string.hpp"

namespace Zorvan {

using Rtl::Char;
using Rtl::String;

/// One row of the variable grid: the name, description and value cells as typed.
struct TGridRow {
  String Name;
  String Desc;
  String Value;
};

/// The equation without any character of code 32 or below (blanks, tabs, line breaks, controls).
String RemoveBlanks(std::u16string_view text);

/// True unless two rows hold the same non-empty name (exact, case-sensitive).
bool UniqueVariableNames(std::span<const TGridRow> rows);

struct TParenthesisCount {
  int Left = 0;
  int Right = 0;
  bool Balanced() const { return Left == Right; }
};
/// The counts of "(" and ")" in the whole text; square and curly brackets do not count.
TParenthesisCount CountParentheses(std::u16string_view text);

/// The number of rows the grid keeps: the index of the first row from the second on whose name
/// is empty, else all rows. The first row always stays.
int RowsBeforeFirstEmptyName(std::span<const TGridRow> rows);

/// The name occurs in the equation as plain text ("a" is found in "ab"); an empty name never does.
bool VariableInEquation(std::u16string_view name, std::u16string_view equation);

/// A value cell as storage reads it: the whole text must be a number with "." as decimal point
/// (blanks around it allowed); anything else, the empty text included, is no number.
std::optional<double> ParseGridNumber(std::u16string_view cell);

/// A value cell as Go and Save read it: an empty cell (or one of blanks only) is 0; any other
/// cell must read whole as a number (ParseGridNumber). Nothing for a cell that does not ("3,5",
/// "abc", "3.5x", a number beyond the range of reals).
std::optional<double> ReadGridValue(std::u16string_view cell);

/// A row is a variable when its name is not empty after trimming; Save skips the others.
bool IsVariableRow(const TGridRow& row);

/// A row that Save or Go refuses, by index (from 0), and why.
struct TRowFault {
  enum TKind { DuplicateName, UnreadableValue };
  TKind Kind = UnreadableValue;
  size_t Row = 0;
  size_t EarlierRow = 0;  // DuplicateName: the row that holds the name first
};

/// The first row, from the top, whose value cell does not read as a number (ReadGridValue).
std::optional<TRowFault> FindUnreadableValue(std::span<const TGridRow> rows);

/// What Save checks before it writes anything: among the variable rows (IsVariableRow), the
/// first name that an earlier row holds already (exact, case-sensitive), else the first value
/// that does not read as a number.
std::optional<TRowFault> FindRowFault(std::span<const TGridRow> rows);

/// The message for a refused row, naming its row (from 1) and its variable; a repeated name is
/// refused with the Go check's text "All Variables must have a Unique Name." first.
String RowFaultMessage(const TRowFault& fault, std::span<const TGridRow> rows);

/// The same cells in the same order, the rows without any text left out: a grid that only
/// gained or lost empty rows holds what it held.
bool SameGridContent(std::span<const TGridRow> a, std::span<const TGridRow> b);

/// A stored real as grid text with "." as decimal point: the shortest text of the general format
/// that reads back as the same real.
String GridNumberText(double value);

/// The equation with the entry in place of the selection [selStart, selStart + selLength) (or
/// at the cursor when nothing is selected); positions beyond the text are clamped.
String InsertOperation(std::u16string_view equation, int selStart, int selLength,
                       std::u16string_view entry);

/// The filter text that keeps the variable rows of one project, by its name and its header's ID:
/// [FileName] = 'name' and [LinkID] = id (quotes in the name doubled).
String ProjectFilter(std::u16string_view projectName, std::int64_t projectId);

/// A local date and time, to the second.
struct TStampTime {
  int Year = 0;
  int Month = 0;
  int Day = 0;
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
};

/// The fourteen-digit stamp: the year unpadded, then month, day, hour, minute and second as two
/// digits each (5 January 2025 09:07:03 is 20250105090703).
String DateStamp(const TStampTime& time);
/// The stamp for display: MM/DD/YYYY, two blanks, HH:MM:SS (01/05/2025  09:07:03). Parts of a
/// stamp too short to hold them are empty.
String StampToDisplay(std::u16string_view stamp);

}  // namespace Zorvan
