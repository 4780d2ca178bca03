// The equation field: a line edit that keeps its selection when it loses the focus, so that an
// operation chosen from the list replaces what was selected in the equation.
#pragma once

#include <QLineEdit>

namespace Zorvan {

class TEquationEdit : public QLineEdit {
 public:
  explicit TEquationEdit(QWidget* parent = nullptr);

  /// The start of the selection, or the cursor when nothing is selected (from 0).
  int SelStart() const;
  /// The length of the selection; 0 when nothing is selected.
  int SelLength() const;

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void Forget();

  int FKeptStart = -1;
  int FKeptLength = 0;
  bool FLeaving = false;
};

}  // namespace Zorvan
