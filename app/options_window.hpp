// The options window TSetOptn1: the style list, the project loaded at start-up, OK and Cancel.
#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace Zorvan {

class TZorvan1;

class TSetOptn1 : public QWidget {
 public:
  explicit TSetOptn1(TZorvan1& main);

  /// CMBFILE2, which the main window fills with the project names.
  QComboBox* ProjectList() const { return CMBFILE2; }

  void ListBox1ItemClick(QListWidgetItem* item);
  void CMBFILE2Change();
  void OKBtnClick();
  void CancelBtnClick();

 private:
  TZorvan1& FMain;
  QListWidget* ListBox1 = nullptr;
  QLabel* Label1 = nullptr;
  QComboBox* CMBFILE2 = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;
};

}  // namespace Zorvan
