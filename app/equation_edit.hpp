// The equation field: a line edit that keeps its selection when it loses the focus, so that an
// operation chosen from the list replaces what was selected in the equation, and that takes a
// pasted or dropped text whole or not at all.
#pragma once

#include <QLineEdit>
#include <functional>

namespace Zorvan {

class TEquationEdit : public QLineEdit {
 public:
  explicit TEquationEdit(QWidget* parent = nullptr);

  /// The start of the selection, or the cursor when nothing is selected (from 0).
  int SelStart() const;
  /// The length of the selection; 0 when nothing is selected.
  int SelLength() const;

  /// Told, once the event that brought it is handled, of a text refused because the field would
  /// not hold it whole (a line edit keeps what fits of it): the refused text's length.
  std::function<void(qsizetype size)> OnRefused;

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  // The ways a text comes in from outside: the paste keys, the context menu's Paste, the
  // middle button's paste of the selection, and a drop.
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void Forget();
  /// True when the field holds the text whole, put in place of the selection or beside it;
  /// otherwise the refusal is reported.
  bool TakesWhole(const QString& incoming, bool replacesSelection);

  int FKeptStart = -1;
  int FKeptLength = 0;
  bool FLeaving = false;
};

}  // namespace Zorvan
