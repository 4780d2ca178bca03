// The equation field that keeps its selection while another control has the focus, and refuses
// a text from outside that it could not hold whole.
#include "app/equation_edit.hpp"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

namespace Zorvan {

TEquationEdit::TEquationEdit(QWidget* parent) : QLineEdit(parent) {
  // Any later change of text or cursor makes a kept selection stale.
  connect(this, &QLineEdit::textChanged, this, [this] { Forget(); });
  connect(this, &QLineEdit::cursorPositionChanged, this, [this] { Forget(); });
}

int TEquationEdit::SelStart() const {
  if (hasSelectedText()) return selectionStart();
  return FKeptStart >= 0 ? FKeptStart : cursorPosition();
}

int TEquationEdit::SelLength() const {
  if (hasSelectedText()) return static_cast<int>(selectedText().size());
  return FKeptStart >= 0 ? FKeptLength : 0;
}

void TEquationEdit::Forget() {
  if (!FLeaving) FKeptStart = -1;
}

void TEquationEdit::focusInEvent(QFocusEvent* event) {
  FKeptStart = -1;
  QLineEdit::focusInEvent(event);
}

void TEquationEdit::focusOutEvent(QFocusEvent* event) {
  if (hasSelectedText()) {
    FKeptStart = selectionStart();
    FKeptLength = static_cast<int>(selectedText().size());
  }
  // Leaving the field drops its visible selection; that is not a change by the user.
  FLeaving = true;
  QLineEdit::focusOutEvent(event);
  FLeaving = false;
}

bool TEquationEdit::TakesWhole(const QString& incoming, bool replacesSelection) {
  qsizetype kept = text().size() - (replacesSelection ? selectedText().size() : 0);
  if (kept + incoming.size() <= maxLength()) return true;
  // A cut text would be calculated as if the user had written it. The report waits until the
  // event is handled: a dialog must not open inside a drop.
  const qsizetype size = incoming.size();
  QMetaObject::invokeMethod(
      this,
      [this, size] {
        if (OnRefused) OnRefused(size);
      },
      Qt::QueuedConnection);
  return false;
}

void TEquationEdit::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste) && !isReadOnly() &&
      !TakesWhole(QApplication::clipboard()->text(), true)) {
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TEquationEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  if (menu == nullptr) return;
  menu->setAttribute(Qt::WA_DeleteOnClose);
  // The menu's Paste (the action connected to paste, by name or by pointer as the Qt version
  // has it) goes through the same test as the paste keys.
  for (QAction* action : menu->actions()) {
    if (!disconnect(action, SIGNAL(triggered()), this, SLOT(paste())) &&
        !disconnect(action, &QAction::triggered, this, &QLineEdit::paste)) {
      continue;
    }
    connect(action, &QAction::triggered, this, [this] {
      if (TakesWhole(QApplication::clipboard()->text(), true)) paste();
    });
  }
  menu->popup(event->globalPos());
}

void TEquationEdit::mouseReleaseEvent(QMouseEvent* event) {
  // The middle button pastes the selection where the platform has one, in place of nothing.
  if (event->button() == Qt::MiddleButton && !isReadOnly() &&
      QApplication::clipboard()->supportsSelection() &&
      !TakesWhole(QApplication::clipboard()->text(QClipboard::Selection), false)) {
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void TEquationEdit::dropEvent(QDropEvent* event) {
  // A text dragged within the field only moves; one from elsewhere comes in at the drop.
  if (event->source() != this && !isReadOnly() && event->mimeData()->hasText() &&
      !TakesWhole(event->mimeData()->text(), false)) {
    event->ignore();
    return;
  }
  QLineEdit::dropEvent(event);
}

}  // namespace Zorvan
