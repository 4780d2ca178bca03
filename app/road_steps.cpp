// The main window's text steps: blank removal, grid checks and cut, value cells, stamps.
#include "app/road_steps.hpp"

#include <algorithm>

#include "core/rtl/format.hpp"

namespace Zorvan {

namespace {

// Grid values and stored values always use "." whatever the user's locale, so that a value
// saved under one locale calculates the same under another.
const Rtl::TFormatSettings& DotSettings() {
  static const Rtl::TFormatSettings settings{u'.', u','};
  return settings;
}

bool IsBlank(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(), [](Char c) { return c <= u' '; });
}

String RowNumber(size_t row) { return Rtl::IntToStr(static_cast<std::int64_t>(row) + 1); }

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

std::optional<double> ParseGridNumber(std::u16string_view cell) {
  double value = 0.0;
  if (!Rtl::TryStrToFloat(cell, value, DotSettings())) return std::nullopt;
  return value;
}

std::optional<double> ReadGridValue(std::u16string_view cell) {
  if (IsBlank(cell)) return 0.0;
  return ParseGridNumber(cell);
}

bool IsVariableRow(const TGridRow& row) { return !IsBlank(row.Name); }

std::optional<TRowFault> FindUnreadableValue(std::span<const TGridRow> rows) {
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!ReadGridValue(rows[i].Value)) return TRowFault{TRowFault::UnreadableValue, i, 0};
  }
  return std::nullopt;
}

std::optional<TRowFault> FindRowFault(std::span<const TGridRow> rows) {
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!IsVariableRow(rows[i])) continue;
    for (size_t j = 0; j < i; ++j) {
      if (IsVariableRow(rows[j]) && rows[j].Name == rows[i].Name) {
        return TRowFault{TRowFault::DuplicateName, i, j};
      }
    }
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    if (IsVariableRow(rows[i]) && !ReadGridValue(rows[i].Value)) {
      return TRowFault{TRowFault::UnreadableValue, i, 0};
    }
  }
  return std::nullopt;
}

String RowFaultMessage(const TRowFault& fault, std::span<const TGridRow> rows) {
  const TGridRow& row = rows[fault.Row];
  if (fault.Kind == TRowFault::DuplicateName) {
    return u"All Variables must have a Unique Name.\n\nRows " + RowNumber(fault.EarlierRow) +
           u" and " + RowNumber(fault.Row) + u" both hold the Variable \"" + row.Name + u"\".";
  }
  return u"Row " + RowNumber(fault.Row) + u", Variable \"" + row.Name + u"\": the Value \"" +
         row.Value + u"\" is not a number. Write numbers with \".\" as decimal point.";
}

bool SameGridContent(std::span<const TGridRow> a, std::span<const TGridRow> b) {
  auto filled = [](std::span<const TGridRow> rows) {
    std::vector<const TGridRow*> kept;
    for (const TGridRow& row : rows) {
      if (!IsBlank(row.Name) || !IsBlank(row.Desc) || !IsBlank(row.Value)) kept.push_back(&row);
    }
    return kept;
  };
  const std::vector<const TGridRow*> first = filled(a);
  const std::vector<const TGridRow*> second = filled(b);
  return std::equal(first.begin(), first.end(), second.begin(), second.end(),
                    [](const TGridRow* x, const TGridRow* y) {
                      return x->Name == y->Name && x->Desc == y->Desc && x->Value == y->Value;
                    });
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

String ProjectFilter(std::u16string_view projectName, std::int64_t projectId) {
  String quoted;
  for (Char c : projectName) {
    quoted += c;
    if (c == u'\'') quoted += c;
  }
  String filter = u"[FileName] = '" + quoted + u"' and [LinkID] = ";
  filter += Rtl::IntToStr(projectId);
  return filter;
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
