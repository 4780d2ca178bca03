// The main window's text steps: blanks, grid checks, value cells, stamps.
#include "app/road_steps.hpp"

#include <algorithm>
#include <iterator>

#include "app/calculation.hpp"
#include "app/table_defs.hpp"
#include "core/rtl/format.hpp"
#include "core/syntactic_elements.hpp"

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

using Zuvevoru::TCharList;

bool IsIn(TCharList list, Char c) { return list.find(c) != TCharList::npos; }

constexpr Char Partial = u'\u2202';   // ∂
constexpr Char Integral = u'\u222B';  // ∫

// The characters that are no part of an operand's own text (a name, a number, a literal): the
// signs of the operators, the brackets and bars, the signs of the calculus and statement forms
// (and the blank among them) and those of statements.
bool IsSign(Char c) {
  return IsIn(Zuvevoru::BinarySigns, c) || IsIn(Zuvevoru::PrefixSigns, c) ||
         IsIn(Zuvevoru::PostfixSigns, c) || IsIn(Zuvevoru::OutfixSigns, c) ||
         IsIn(Zuvevoru::Openings, c) || IsIn(Zuvevoru::Closings, c) ||
         IsIn(Zuvevoru::FormSigns, c) || IsIn(u";\"", c);
}

// A character of a name, a number or a literal.
bool IsOperandText(Char c) { return c > u' ' && !IsSign(c); }

// A bracket or bar that is open at some point of the text. A list holds items that blanks
// separate: brackets, braces, and the parentheses of arguments after braces (if{c}(a b)).
struct TOpen {
  Char Sign = 0;
  bool List = false;
};

// The text kept so far ends with a name (not a number): a bracket right after it calls or
// indexes it.
bool EndsWithName(std::u16string_view kept) {
  size_t first = kept.size();
  while (first > 0 && IsOperandText(kept[first - 1])) --first;
  if (first == kept.size()) return false;
  const Char lead = kept[first];
  return !(lead >= u'0' && lead <= u'9') && lead != u'.' && lead != u',';
}

// A character that an operand may begin with.
bool MayStartOperand(Char c) {
  return IsOperandText(c) || c == u'(' || c == u'[' || c == Partial || c == Integral ||
         IsIn(Zuvevoru::OutfixSigns, c) || IsIn(Zuvevoru::PrefixSigns, c) ||
         IsIn(Zuvevoru::SumSigns, c);
}

// The character at `at` starts an operand when it comes after the end of another one and a
// blank.
bool StartsOperand(std::u16string_view text, size_t at, std::u16string_view kept,
                   const std::vector<TOpen>& open) {
  const Char c = text[at];
  if (IsOperandText(c)) return true;
  if (c == u'(' || c == u'[') return !EndsWithName(kept) && kept.back() != u'}';
  if (IsIn(Zuvevoru::OutfixSigns, c)) return open.empty() || open.back().Sign != c;
  if (IsIn(Zuvevoru::SumSigns, c) || c == Partial) {
    // A sign of its own operand: within a list, and written against what it signs.
    return !open.empty() && open.back().List && at + 1 < text.size() &&
           MayStartOperand(text[at + 1]);
  }
  return c == Integral || IsIn(Zuvevoru::PrefixSigns, c);
}

}  // namespace

String RemoveBlanks(std::u16string_view text) {
  String kept;
  kept.reserve(text.size());
  std::vector<TOpen> open;
  bool operandEnds = false;  // the last character kept ends an operand
  bool blank = false;        // blanks since the last character kept
  for (size_t i = 0; i < text.size(); ++i) {
    const Char c = text[i];
    if (c <= u' ') {
      blank = !kept.empty();
      continue;
    }
    if (blank && operandEnds && StartsOperand(text, i, kept, open)) kept += u' ';
    blank = false;
    if (IsIn(Zuvevoru::Openings, c)) {
      open.push_back({c, c != u'(' || (!kept.empty() && kept.back() == u'}')});
      operandEnds = false;
    } else if (IsIn(Zuvevoru::Closings, c)) {
      const Char opening = Zuvevoru::Openings[Zuvevoru::Closings.find(c)];
      auto match = std::find_if(open.rbegin(), open.rend(),
                                [&](const TOpen& o) { return o.Sign == opening; });
      if (match != open.rend()) open.erase(std::prev(match.base()), open.end());
      operandEnds = true;
    } else if (IsIn(Zuvevoru::OutfixSigns, c)) {
      // A bar closes the innermost bar of its kind after the end of an operand, else it opens.
      const bool closes = operandEnds && !open.empty() && open.back().Sign == c;
      if (closes) {
        open.pop_back();
      } else {
        open.push_back({c, false});
      }
      operandEnds = closes;
    } else {
      operandEnds = IsOperandText(c) || IsIn(Zuvevoru::PostfixSigns, c);
    }
    kept += c;
  }
  return kept;
}

bool IsVariableRow(const TGridRow& row) { return !IsBlank(row.Name); }

bool HoldsText(const TGridRow& row) {
  return !IsBlank(row.Name) || !IsBlank(row.Desc) || !IsBlank(row.Value);
}

bool UniqueVariableNames(std::span<const TGridRow> rows) {
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!IsVariableRow(rows[i])) continue;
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

namespace {

// Go's checks of one variable row: its name as an equation reads it, then its value.
std::optional<TRowFault::TKind> VariableFault(const TGridRow& row) {
  switch (ReadVariableName(row.Name)) {
    case TNameReading::Variable:
      break;
    case TNameReading::NoName:
      return TRowFault::InvalidName;
    case TNameReading::Literal:
      return TRowFault::LiteralName;
    case TNameReading::NoValue:
      return TRowFault::NoValueName;
  }
  if (!ReadGridValue(row.Value)) return TRowFault::UnreadableValue;
  return std::nullopt;
}

size_t DetailFieldSize(std::u16string_view field) {
  return static_cast<size_t>(StringFieldSize(DetailTable(), field));
}

}  // namespace

std::optional<TRowFault> FindVariableFault(std::span<const TGridRow> rows) {
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!IsVariableRow(rows[i])) continue;
    if (std::optional<TRowFault::TKind> kind = VariableFault(rows[i])) {
      return TRowFault{*kind, i, 0};
    }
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
    const TGridRow& row = rows[i];
    if (!IsVariableRow(row)) continue;
    std::optional<TRowFault::TKind> kind = VariableFault(row);
    if (!kind && row.Name.size() > DetailFieldSize(u"VarName")) kind = TRowFault::LongName;
    if (!kind && row.Desc.size() > DetailFieldSize(u"VarDesc")) kind = TRowFault::LongDescription;
    if (kind) return TRowFault{*kind, i, 0};
  }
  return std::nullopt;
}

String RowFaultMessage(const TRowFault& fault, std::span<const TGridRow> rows) {
  const TGridRow& row = rows[fault.Row];
  if (fault.Kind == TRowFault::DuplicateName) {
    return u"All Variables must have a Unique Name.\n\nRows " + RowNumber(fault.EarlierRow) +
           u" and " + RowNumber(fault.Row) + u" both hold the Variable \"" + row.Name + u"\".";
  }
  const String head = u"Row " + RowNumber(fault.Row) + u", Variable \"" + row.Name + u"\": ";
  const String rename = u" Give the Variable another name.";
  const auto tooLong = [&](const char16_t* what, const String& text, std::u16string_view field) {
    return head + u"the " + what + u" holds " + Rtl::IntToStr(static_cast<int64_t>(text.size())) +
           u" characters; at most " + Rtl::IntToStr(static_cast<int64_t>(DetailFieldSize(field))) +
           u" can be Saved.";
  };
  switch (fault.Kind) {
    case TRowFault::InvalidName:
      return head +
             u"this is no name an Equation can use. A name begins with a letter, followed by "
             u"letters, digits or \"_\", without blanks.";
    case TRowFault::LiteralName:
      return head + u"Equations read \"" + row.Name + u"\" as a literal, not as a Variable." +
             rename;
    case TRowFault::NoValueName:
      return head + u"Equations read \"NULL\" as no value, not as a Variable." + rename;
    case TRowFault::LongName:
      return tooLong(u"Name", row.Name, u"VarName");
    case TRowFault::LongDescription:
      return tooLong(u"Description", row.Desc, u"VarDesc");
    case TRowFault::DuplicateName:
    case TRowFault::UnreadableValue:
      break;
  }
  return head + u"the Value \"" + row.Value +
         u"\" is not a number. Write numbers with \".\" as decimal point.";
}

bool SameGridContent(std::span<const TGridRow> a, std::span<const TGridRow> b) {
  auto filled = [](std::span<const TGridRow> rows) {
    std::vector<const TGridRow*> kept;
    for (const TGridRow& row : rows) {
      if (HoldsText(row)) kept.push_back(&row);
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
