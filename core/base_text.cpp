// Base.Text: column alignment and table assembly for the engine's reports.
#include "core/base_text.hpp"

#include <algorithm>

#include "core/rtl/exceptions.hpp"

namespace Base {

namespace {

// Capped at MaxPadding blanks, so a shortfall larger than that leaves the text short of the
// requested width.
Rtl::String Blanks(std::size_t count) { return Rtl::String(std::min(count, MaxPadding), u' '); }

void Pad(TAlignment alignment, std::size_t width, Rtl::String& text) {
  // Text already at or beyond the width is left as it is; nothing is ever cut.
  if (text.size() >= width) return;
  const std::size_t missing = width - text.size();
  switch (alignment) {
    case TAlignment::taLeftJustify:
      text += Blanks(missing);
      break;
    case TAlignment::taRightJustify:
      text.insert(0, Blanks(missing));
      break;
    case TAlignment::taCenter: {
      // The odd blank goes to the right. For example, 5 missing gives 2 blanks in front and 3
      // behind.
      const std::size_t front = missing / 2;
      text = Blanks(front) + text + Blanks(missing - front);
      break;
    }
  }
}

Rtl::String Joined(const Rtl::String& line, std::u16string_view separator,
                   const Rtl::String& cell) {
  Rtl::String out;
  // Reserves the final length and builds a new string, so line and cell may alias the result's
  // destination without being overwritten mid-copy.
  out.reserve(line.size() + separator.size() + cell.size());
  return out.append(line).append(separator).append(cell);
}

}  // namespace

// Widths are counted in UTF-16 code units. For example, the header "Name" with cells "a" and
// "xyz12" gives lengths [1, 5] and a width of 5.
int ColumnWidth(const std::vector<Rtl::String>& cells, const Rtl::String& header,
                std::vector<int>& lengths) {
  lengths.assign(cells.size(), 0);
  std::size_t width = header.size();
  for (std::size_t i = 0; i < cells.size(); ++i) {
    lengths[i] = static_cast<int>(cells[i].size());
    width = std::max(width, cells[i].size());
  }
  return static_cast<int>(width);
}

void AlignColumn(TAlignment alignment, Rtl::String& header, std::vector<Rtl::String>& cells) {
  std::vector<int> lengths;
  // The width covers the header and every cell, so all of them are padded to the same width.
  const auto width = static_cast<std::size_t>(ColumnWidth(cells, header, lengths));
  Pad(alignment, width, header);
  for (Rtl::String& cell : cells) Pad(alignment, width, cell);
}

void AppendColumnWith(const Rtl::String& header, const std::vector<Rtl::String>& cells,
                      std::u16string_view separator, Rtl::String& headerLine,
                      std::vector<Rtl::String>& rows) {
  // A ragged column would index past the rows or leave rows short of a cell: refuse it whole.
  if (!rows.empty() && rows.size() != cells.size()) {
    throw Rtl::EArgumentException(
        Rtl::Format(u"Cannot append a column of %d cells to a table of %d rows",
                    {Rtl::IntToStr(static_cast<std::int64_t>(cells.size())),
                     Rtl::IntToStr(static_cast<std::int64_t>(rows.size()))}));
  }
  // An empty table takes its row count from the first column. Each row starts as an empty string,
  // so the first column's cells and header are joined after the separator.
  if (rows.empty()) rows.resize(cells.size());
  // Each new text is built before it is stored, so a header or cells that are the very table
  // being extended still read their old content.
  headerLine = Joined(headerLine, separator, header);
  for (std::size_t i = 0; i < cells.size(); ++i) rows[i] = Joined(rows[i], separator, cells[i]);
}

void AppendColumn(const Rtl::String& header, const std::vector<Rtl::String>& cells,
                  Rtl::String& headerLine, std::vector<Rtl::String>& rows) {
  AppendColumnWith(header, cells, ColumnSeparator, headerLine, rows);
}

void AppendAlignedColumn(TAlignment alignment, Rtl::String header, std::vector<Rtl::String> cells,
                         std::u16string_view separator, Rtl::String& headerLine,
                         std::vector<Rtl::String>& rows) {
  // header and cells are copies, so the padding never reaches the caller's vectors.
  AlignColumn(alignment, header, cells);
  AppendColumnWith(header, cells, separator, headerLine, rows);
}

Rtl::String JoinLines(const Rtl::String& first, const std::vector<Rtl::String>& lines) {
  // Each following line is preceded by LineBreak, so there is no trailing break, and an empty list
  // gives first alone.
  Rtl::String out = first;
  for (const Rtl::String& line : lines) {
    out.push_back(LineBreak);
    out += line;
  }
  return out;
}

Rtl::String ReportTable(std::vector<TTextColumn> columns) {
  Rtl::String headerLine;
  std::vector<Rtl::String> rows;
  for (TTextColumn& column : columns) {
    // Each column is left-justified to its own widest text before it is appended. The columns are
    // taken by value, so the caller's columns stay unpadded.
    AlignColumn(TAlignment::taLeftJustify, column.Header, column.Cells);
    AppendColumn(column.Header, column.Cells, headerLine, rows);
  }
  return JoinLines(headerLine, rows);
}

}  // namespace Base
