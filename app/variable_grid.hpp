// The variable grid: a string grid of name, description and value cells. Cells keep their text
// as typed; the value column only shows its numbers with four decimal places.
#pragma once

#include <QTableWidget>
#include <functional>
#include <vector>

#include "app/road_steps.hpp"

namespace Zorvan {

class TVariableGrid : public QTableWidget {
 public:
  enum TColumn { Name = 0, VarDesc = 1, VarValue = 2 };
  /// The most characters a cell of the column takes: the size of the field it is stored in (a
  /// value is stored as a number; its text is bounded all the same).
  static int CellSize(int column);
  /// The column's caption: "Variable Name", "Variable Description", "Variable Value".
  static QString Caption(int column);

  explicit TVariableGrid(QWidget* parent = nullptr);

  /// Told, once the event that brought it is handled, of a text that a cell's editor refused
  /// because the cell would not hold it whole: the column and the refused text's length. The
  /// editor keeps its text.
  std::function<void(int column, qsizetype size)> OnRefused;
  /// The text of a cell's open editor goes into its cell and the editor closes, as when the
  /// user leaves it; nothing when no editor is open.
  void CommitEditor();

  int RowCount() const { return rowCount(); }
  /// Rows below the new count are dropped; new rows are empty.
  void SetRowCount(int count);
  QString Cell(int column, int row) const;
  void SetCell(int column, int row, const QString& text);
  std::vector<TGridRow> Rows() const;
  /// Every row from this one on takes the cells of the row below; the grid loses its last row.
  void DeleteRow(int row);
  /// The text the value column shows for a cell: a number with four decimal places, any other
  /// text as it is.
  static QString ValueDisplay(const QString& cell);
};

}  // namespace Zorvan
