// The variable grid: cells, rows, and the value column's display.
#include "app/variable_grid.hpp"

#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>

#include "app/length_limit.hpp"
#include "app/table_defs.hpp"

namespace Zorvan {

namespace {

// Gives every cell's line editor a length cap taken from its column's CellSize, and passes each
// text the cap refuses on to the grid's OnRefused.
class TCellDelegate : public QStyledItemDelegate {
 public:
  explicit TCellDelegate(TVariableGrid* grid) : QStyledItemDelegate(grid), FGrid(grid) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
      const int column = index.column();
      TVariableGrid* grid = FGrid;
      // The callback keeps the grid, not the handler, and reads OnRefused only when a text is
      // refused, so a handler set after the editor opened is still called; with none set, a
      // refusal is dropped.
      LimitLength(edit, TVariableGrid::CellSize(column), [grid, column](qsizetype size) {
        if (grid->OnRefused) grid->OnRefused(column, size);
      });
    }
    return editor;
  }

 private:
  TVariableGrid* FGrid;
};

// The value column's delegate changes only what a cell shows; the editor and the stored text come
// from TCellDelegate unchanged.
class TValueDelegate : public TCellDelegate {
 public:
  using TCellDelegate::TCellDelegate;

  // The locale is ignored so that every number shows the same way, through ValueDisplay.
  QString displayText(const QVariant& value, const QLocale& locale) const override {
    (void)locale;
    return TVariableGrid::ValueDisplay(value.toString());
  }
};

}  // namespace

TVariableGrid::TVariableGrid(QWidget* parent) : QTableWidget(0, 3, parent) {
  const char* names[] = {"Name", "VarDesc", "VarValue"};
  // Each header keeps its column's own name under Qt::UserRole, apart from the caption that is
  // shown.
  for (int column = 0; column < 3; ++column) {
    auto* header = new QTableWidgetItem(Caption(column));
    header->setData(Qt::UserRole, QString::fromLatin1(names[column]));
    setHorizontalHeaderItem(column, header);  // the grid owns its items
  }
  setItemDelegate(new TCellDelegate(this));
  // The column delegate takes precedence over the grid-wide one for VarValue, so that column gets
  // both the length cap and the number display.
  setItemDelegateForColumn(VarValue, new TValueDelegate(this));
  horizontalHeader()->setSectionResizeMode(VarDesc, QHeaderView::Stretch);
  setColumnWidth(Name, 150);
  setColumnWidth(VarValue, 150);
}

int TVariableGrid::CellSize(int column) {
  switch (column) {
    case Name:
      return StringFieldSize(DetailTable(), u"VarName");
    case VarDesc:
      return StringFieldSize(DetailTable(), u"VarDesc");
    default:
      // VarValue has no string field, so its text is capped at a fixed 64 characters.
      return 64;
  }
}

QString TVariableGrid::Caption(int column) {
  switch (column) {
    case Name:
      return QStringLiteral("Variable Name");
    case VarDesc:
      return QStringLiteral("Variable Description");
    default:
      return QStringLiteral("Variable Value");
  }
}

void TVariableGrid::CommitEditor() {
  // Nothing is open outside EditingState; the editor is found as the index widget of the current
  // cell.
  if (state() != QAbstractItemView::EditingState) return;
  QWidget* editor = indexWidget(currentIndex());
  if (editor == nullptr) return;
  commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// A negative count is clamped to 0, so no rows rather than an error.
void TVariableGrid::SetRowCount(int count) { setRowCount(std::max(count, 0)); }

QString TVariableGrid::Cell(int column, int row) const {
  const QTableWidgetItem* cell = item(row, column);
  return cell ? cell->text() : QString();
}

void TVariableGrid::SetCell(int column, int row, const QString& text) {
  // Writes outside the grid are ignored; a cell without an item gets one made.
  if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return;
  if (QTableWidgetItem* cell = item(row, column)) {
    cell->setText(text);
  } else {
    setItem(row, column, new QTableWidgetItem(text));  // the grid owns its items
  }
}

std::vector<TGridRow> TVariableGrid::Rows() const {
  std::vector<TGridRow> rows;
  rows.reserve(static_cast<size_t>(rowCount()));
  for (int row = 0; row < rowCount(); ++row) {
    rows.push_back({Cell(Name, row).toStdU16String(), Cell(VarDesc, row).toStdU16String(),
                    Cell(VarValue, row).toStdU16String()});
  }
  return rows;
}

void TVariableGrid::DeleteRow(int row) {
  if (row < 0 || row >= rowCount()) return;
  removeRow(row);
}

// A text that ParseGridNumber reads as 2.5 shows as "2.5000"; a text it cannot read is shown
// unchanged.
QString TVariableGrid::ValueDisplay(const QString& cell) {
  std::optional<double> value = ParseGridNumber(cell.toStdU16String());
  if (!value) return cell;
  return QString::number(*value, 'f', 4);
}

}  // namespace Zorvan
