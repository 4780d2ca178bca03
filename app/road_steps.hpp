// The main window's text steps: the blanks of the equation, the grid checks, the reading of
// value cells and the checks of the rows before Go and Save, operation insertion, the project
// filter text and the date stamps.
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

/// The equation as Go reads it. A blank is any character of code 32 or below (blanks, tabs,
/// line breaks, controls). A run of blanks goes, unless it stands between the end of one
/// operand and the start of another, where it is what keeps them apart ([1 2 3], [[1 2] [3 4]],
/// ∫x∂x{0 1}, if{c}(a b), and 2 3, which is no 23): there it stays as one blank. So blanks
/// around operators and brackets go (a * b is a*b, ( a ) is (a)), and so does a blank before
/// the bracket of a call, of an index or of arguments (sin (x), v [1], root{2} (x)). A sign +
/// or - (or ∂) written with a blank before it and none after it starts an operand of its own
/// only within a list of items, brackets [ ], braces { } or the arguments after braces
/// ([1 -2], {0 -1}, if{c}(2 -3)); anywhere else it is the operator (x -1 is x-1).
String RemoveBlanks(std::u16string_view text);

/// A row is a variable when its name is not empty after trimming; Go and Save skip the others.
bool IsVariableRow(const TGridRow& row);
/// Some cell of the row holds more than blanks.
bool HoldsText(const TGridRow& row);

/// True unless two variable rows (IsVariableRow) hold the same name (exact, case-sensitive).
bool UniqueVariableNames(std::span<const TGridRow> rows);

struct TParenthesisCount {
  int Left = 0;
  int Right = 0;
  bool Balanced() const { return Left == Right; }
};
/// The counts of "(" and ")" in the whole text; square and curly brackets do not count.
TParenthesisCount CountParentheses(std::u16string_view text);

/// The name occurs in the equation as plain text ("a" is found in "ab"); an empty name never does.
bool VariableInEquation(std::u16string_view name, std::u16string_view equation);

/// A value cell as storage reads it: the whole text must be a number with "." as decimal point
/// (blanks around it allowed); anything else, the empty text included, is no number.
std::optional<double> ParseGridNumber(std::u16string_view cell);

/// A value cell as Go and Save read it: an empty cell (or one of blanks only) is 0; any other
/// cell must read whole as a number (ParseGridNumber). Nothing for a cell that does not ("3,5",
/// "abc", "3.5x", a number beyond the range of reals).
std::optional<double> ReadGridValue(std::u16string_view cell);

/// A row that Save or Go refuses, by index (from 0), and why.
struct TRowFault {
  enum TKind {
    DuplicateName,
    InvalidName,      // no name an equation reads as a name ("2q", "y ")
    LiteralName,      // a name that equations read as a literal (e, π, Pi, I, True, Inf, ...)
    NoValueName,      // "NULL", which equations read as no value
    LongName,         // longer than the stored name holds
    LongDescription,  // longer than the stored description holds
    UnreadableValue,
  };
  TKind Kind = UnreadableValue;
  size_t Row = 0;
  size_t EarlierRow = 0;  // DuplicateName: the row that holds the name first
};

/// What Go checks of the variable rows (IsVariableRow) before it calculates, row by row from
/// the top: a name that an equation would not read as that variable (an invalid name, a
/// literal's, NULL), then a value that does not read as a number (ReadGridValue).
std::optional<TRowFault> FindVariableFault(std::span<const TGridRow> rows);

/// What Save checks before it writes anything: among the variable rows, the first name that an
/// earlier row holds already (exact, case-sensitive); else, row by row, what Go checks and a
/// name or description longer than its stored field.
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
