// The main window's text steps: blank removal, the grid checks, the grid cut, the lenient
// reading of value cells, operation insertion, the project filter text and the date stamps.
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

/// A value cell as the calculation reads it, always with "." as decimal point: leading blanks,
/// an optional sign, digits, an optional "." with digits, an optional exponent; reading stops at
/// the first character that does not fit and the number read so far counts ("3,5" is 3). An
/// empty or non-numeric cell is 0; a number beyond the range of reals is an infinity.
double ReadGridNumber(std::u16string_view cell);

/// A value cell as storage reads it: the whole text must be a number with "." as decimal point
/// (blanks around it allowed); anything else, the empty text included, is no number.
std::optional<double> ParseGridNumber(std::u16string_view cell);

/// A stored real as grid text with "." as decimal point: the shortest text of the general format
/// that reads back as the same real.
String GridNumberText(double value);

/// The equation with the entry in place of the selection [selStart, selStart + selLength) (or
/// at the cursor when nothing is selected); positions beyond the text are clamped.
String InsertOperation(std::u16string_view equation, int selStart, int selLength,
                       std::u16string_view entry);

/// The filter text that keeps the rows of one project: [FileName] = 'name' (quotes doubled).
String ProjectFilter(std::u16string_view projectName);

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
