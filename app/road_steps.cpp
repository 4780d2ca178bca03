// The main window's text steps: blank removal, grid checks and cut, value cells, stamps.
#include "app/road_steps.hpp"

#include <algorithm>
#include <limits>

#include "core/rtl/format.hpp"

namespace Zorvan {

namespace {

// Grid values and stored values always use "." whatever the user's locale, so that a value
// saved under one locale calculates the same under another.
const Rtl::TFormatSettings& DotSettings() {
  static const Rtl::TFormatSettings settings{u'.', u','};
  return settings;
}

bool IsDigit(Char c) { return c >= u'0' && c <= u'9'; }

// The length of the run of digits at pos.
size_t DigitsAt(std::u16string_view text, size_t pos) {
  size_t end = pos;
  while (end < text.size() && IsDigit(text[end])) ++end;
  return end - pos;
}

// The longest prefix of text (after leading blanks) that reads as a decimal number, or nothing.
std::u16string_view NumberPrefix(std::u16string_view text) {
  size_t start = 0;
  while (start < text.size() && text[start] <= u' ') ++start;
  size_t pos = start;
  if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) ++pos;
  size_t digits = DigitsAt(text, pos);
  pos += digits;
  if (pos < text.size() && text[pos] == u'.') {
    size_t fraction = DigitsAt(text, pos + 1);
    if (digits + fraction > 0) {
      pos += 1 + fraction;
      digits += fraction;
    }
  }
  if (digits == 0) return {};
  if (pos < text.size() && (text[pos] == u'e' || text[pos] == u'E')) {
    size_t exponent = pos + 1;
    if (exponent < text.size() && (text[exponent] == u'+' || text[exponent] == u'-')) ++exponent;
    size_t exponentDigits = DigitsAt(text, exponent);
    if (exponentDigits > 0) pos = exponent + exponentDigits;
  }
  return text.substr(start, pos - start);
}

String TwoDigits(int value) {
  String text = Rtl::IntToStr(value);
  return text.size() < 2 ? u"0" + text : text;
}

// Characters first..first+count-1 (from 1) of text; what lies beyond the text is left out.
std::u16string_view Copy(std::u16string_view text, size_t first, size_t count) {
  if (first < 1 || first > text.size()) return {};
  return text.substr(first - 1, count);
}

}  // namespace

String RemoveBlanks(std::u16string_view text) {
  String result;
  result.reserve(text.size());
  for (Char c : text) {
    if (c > u' ') result += c;
  }
  return result;
}

bool UniqueVariableNames(std::span<const TGridRow> rows) {
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].Name.empty()) continue;
    for (size_t j = i + 1; j < rows.size(); ++j) {
      if (rows[i].Name == rows[j].Name) return false;
    }
  }
  return true;
}

TParenthesisCount CountParentheses(std::u16string_view text) {
  TParenthesisCount count;
  for (Char c : text) {
    if (c == u'(') ++count.Left;
    if (c == u')') ++count.Right;
  }
  return count;
}

int RowsBeforeFirstEmptyName(std::span<const TGridRow> rows) {
  for (size_t i = 1; i < rows.size(); ++i) {
    if (rows[i].Name.empty()) return static_cast<int>(i);
  }
  return static_cast<int>(rows.size());
}

bool VariableInEquation(std::u16string_view name, std::u16string_view equation) {
  return !name.empty() && equation.find(name) != std::u16string_view::npos;
}

double ReadGridNumber(std::u16string_view cell) {
  std::u16string_view number = NumberPrefix(cell);
  if (number.empty()) return 0.0;
  double value = 0.0;
  if (Rtl::TryStrToFloat(number, value, DotSettings())) return value;
  // A well-formed number is refused only beyond the range of reals.
  double infinity = std::numeric_limits<double>::infinity();
  return number.front() == u'-' ? -infinity : infinity;
}

std::optional<double> ParseGridNumber(std::u16string_view cell) {
  double value = 0.0;
  if (!Rtl::TryStrToFloat(cell, value, DotSettings())) return std::nullopt;
  return value;
}

String GridNumberText(double value) {
  String text = Rtl::FloatToStrGeneral(value, DotSettings(), 15);
  std::optional<double> back = ParseGridNumber(text);
  if (back && *back == value) return text;
  return Rtl::FloatToStrGeneral(value, DotSettings(), 17);
}

String InsertOperation(std::u16string_view equation, int selStart, int selLength,
                       std::u16string_view entry) {
  size_t start = static_cast<size_t>(std::clamp(selStart, 0, static_cast<int>(equation.size())));
  size_t rest = start + static_cast<size_t>(std::max(selLength, 0));
  rest = std::min(rest, equation.size());
  String result(equation.substr(0, start));
  result += entry;
  result += equation.substr(rest);
  return result;
}

String ProjectFilter(std::u16string_view projectName) {
  String quoted;
  for (Char c : projectName) {
    quoted += c;
    if (c == u'\'') quoted += c;
  }
  return u"[FileName] = '" + quoted + u"'";
}

String DateStamp(const TStampTime& time) {
  return Rtl::IntToStr(time.Year) + TwoDigits(time.Month) + TwoDigits(time.Day) +
         TwoDigits(time.Hour) + TwoDigits(time.Minute) + TwoDigits(time.Second);
}

String StampToDisplay(std::u16string_view stamp) {
  std::u16string_view time = stamp.size() > 8 ? stamp.substr(8) : std::u16string_view{};
  String text;
  text += Copy(stamp, 5, 2);
  text += u'/';
  text += Copy(stamp, 7, 2);
  text += u'/';
  text += Copy(stamp, 1, 4);
  text += u"  ";
  text += Copy(time, 1, 2);
  text += u':';
  text += Copy(time, 3, 2);
  text += u':';
  text += Copy(time, 5, 2);
  return text;
}

}  // namespace Zorvan
