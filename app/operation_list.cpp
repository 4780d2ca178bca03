// The operation list: its open list is sized from its entries when it opens.
#include "app/operation_list.hpp"

#include <QAbstractItemView>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace Zorvan {

TOperationList::TOperationList(QWidget* parent) : QComboBox(parent) {}

void TOperationList::showPopup() {
  // The open list is as wide as the closed one by default, and its entries are cut; what an
  // entry needs depends on the style in use, so it is measured every time the list opens.
  QAbstractItemView* list = view();
  int height = 2 * list->frameWidth();
  for (int row = 0; row < count(); ++row) height += list->sizeHintForRow(row);
  int width = list->sizeHintForColumn(0) + 2 * list->frameWidth();
  // Where not every entry fits on the screen, a scroll bar takes its share of the width.
  if (screen() != nullptr && height > screen()->availableGeometry().height()) {
    width += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list->verticalScrollBar());
  }
  list->setMinimumWidth(width);
  // Every entry is shown where they fit; the list keeps to the screen.
  setMaxVisibleItems(std::max(count(), 1));
  QComboBox::showPopup();
}

}  // namespace Zorvan
