// Base.Text: aligned text columns joined into the plain-text tables of the engine's reports.
#pragma once

#include <cstddef>
#include <vector>

#include "core/rtl/string.hpp"

namespace Base {

/// Alignment of a text column, ordinals 0, 1, 2.
enum class TAlignment { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

/// The separator every report puts before each cell: two blanks, a vertical bar, two blanks.
inline constexpr std::u16string_view ColumnSeparator = u"  |  ";
/// Report lines are joined with a carriage return alone.
inline constexpr Rtl::Char LineBreak = u'\r';
/// Padding is cut from one fixed text of blanks, so a single pad never exceeds this.
inline constexpr std::size_t MaxPadding = 207;

/// lengths[i] := length of cells[i] in UTF-16 code units; the result is the largest of the
/// header's length and every cell's length.
int ColumnWidth(const std::vector<Rtl::String>& cells, const Rtl::String& header,
                std::vector<int>& lengths);

/// Pads the header and every cell with blanks up to the column width: behind them for left
/// alignment, in front for right alignment, split between both sides (the odd blank behind)
/// when centred.
void AlignColumn(TAlignment alignment, Rtl::String& header, std::vector<Rtl::String>& cells);

/// Appends one column: headerLine += separator + header and rows[i] += separator + cells[i].
/// An empty rows first becomes as many empty rows as there are cells. A column whose cell count
/// differs from a non-empty rows raises EArgumentException and changes nothing.
void AppendColumnWith(const Rtl::String& header, const std::vector<Rtl::String>& cells,
                      std::u16string_view separator, Rtl::String& headerLine,
                      std::vector<Rtl::String>& rows);

/// AppendColumnWith with the report separator "  |  ".
void AppendColumn(const Rtl::String& header, const std::vector<Rtl::String>& cells,
                  Rtl::String& headerLine, std::vector<Rtl::String>& rows);

/// Aligns a copy of the column, then appends it with the separator.
void AppendAlignedColumn(TAlignment alignment, Rtl::String header, std::vector<Rtl::String> cells,
                         std::u16string_view separator, Rtl::String& headerLine,
                         std::vector<Rtl::String>& rows);

/// first, followed for each line by a carriage return and the line.
Rtl::String JoinLines(const Rtl::String& first, const std::vector<Rtl::String>& lines);

/// One column of a report: its header and its cells.
struct TTextColumn {
  Rtl::String Header;
  std::vector<Rtl::String> Cells;
};

/// A report table: each column left-aligned under its own header, the columns appended in order
/// with the report separator, the lines joined (the header line first).
Rtl::String ReportTable(std::vector<TTextColumn> columns);

}  // namespace Base
