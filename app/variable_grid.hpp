// The variable grid: a string grid of name, description and value cells. Cells keep their text
// as typed; the value column only shows its numbers with four decimal places.
#pragma once

#include <QTableWidget>
#include <vector>

#include "app/road_steps.hpp"

namespace Zorvan {

class TVariableGrid : public QTableWidget {
 public:
  enum TColumn { Name = 0, VarDesc = 1, VarValue = 2 };
  /// The most characters a cell accepts: the sizes of the fields they are stored in (a value
  /// is a number; its text is bounded all the same).
  static constexpr int NameSize = 20;
  static constexpr int DescSize = 100;
  static constexpr int ValueSize = 64;

  explicit TVariableGrid(QWidget* parent = nullptr);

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
