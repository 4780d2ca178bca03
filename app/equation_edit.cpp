// The equation field that keeps its selection while another control has the focus.
#include "app/equation_edit.hpp"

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

}  // namespace Zorvan
