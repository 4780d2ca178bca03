// The main window and the calculation road, driven by control name.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "app_fixture.hpp"

namespace Zorvan::Testing {
namespace {

using MainWindowTest = TAppTest;

const char* const NotAvailable = "ERROR: The engine's translator is not available.";

TEST_F(MainWindowTest, HoldsEveryControlWithItsTextAndHint) {
  Start();
  struct TCase {
    const char* Name;
    const char* Text;
    const char* Hint;
  };
  const TCase cases[] = {
      {"ClearBtn", "Add", ""},
      {"SaveBtn", "Save", ""},
      {"DeleteBtn", "Delete",
       "Click on Variable Table to Delete Variable from List. Click on Equation oor Project Name "
       "before clicking Delete to Delete Equation from Calculator storage."},
      {"OptnBtn", "Options", ""},
      {"HelpBtn", "Help", ""},
      {"QuitBtn", "Quit", ""},
      {"Label2", "Enter Name of Project for Equation and Data:", ""},
      {"Edit2", nullptr, "Enter Name of Equation and Data."},
      {"CMBFILE", nullptr, "Select previously saved Equations"},
      {"Label4", "Enter Description of Project for Equation and Data:", ""},
      {"Edit3", nullptr, "Enter Description of Project for Equation and Data:"},
      {"Label1", "Enter Number of Variables:", ""},
      {"SpinBox1", nullptr, "Select number of Variables in Equation"},
      {"Edit1", nullptr, "Enter Equation Here. Use Variables defined above. Enter constant here."},
      {"CMBOPER", nullptr,
       "List of supported Operations. Place cursor in position on equation, and select or enter "
       "operation."},
      {"GoBtn", "Go", ""},
      {"Memo1", nullptr, "Enter Comments after equation."},
      {"Label5", ".", ""},
      {"Label7", nullptr, ""},
  };
  for (const TCase& c : cases) {
    QWidget* control = Find<QWidget>(c.Name);
    ASSERT_NE(control, nullptr) << c.Name;
    EXPECT_EQ(control->toolTip().toStdString(), c.Hint) << c.Name;
    if (c.Text == nullptr) continue;
    QString text;
    if (auto* button = qobject_cast<QAbstractButton*>(control)) text = button->text();
    if (auto* label = qobject_cast<QLabel*>(control)) text = label->text();
    EXPECT_EQ(text.toStdString(), c.Text) << c.Name;
  }
  EXPECT_EQ(Main().windowTitle(), "Zorvan");
  auto* spin = Find<QSpinBox>("SpinBox1");
  EXPECT_EQ(spin->minimum(), 1);
  EXPECT_EQ(spin->maximum(), 20);
  EXPECT_EQ(spin->value(), 7);
  auto* grid = Find<QTableWidget>("StrGrid1");
  EXPECT_EQ(grid->rowCount(), 7);
  EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "Variable Name");
  EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), "Variable Description");
  EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), "Variable Value");
  QStringList operations;
  auto* list = Find<QComboBox>("CMBOPER");
  for (int i = 0; i < list->count(); ++i) operations << list->itemText(i);
  EXPECT_EQ(operations.join(' '),
            "+ - * / ^ abs exp lg ln cos sin tan sec cotan cosec arccos arcsin arctan arcsec "
            "cosh sinh tanh coth sech sqrt");
  EXPECT_EQ(list->currentIndex(), -1);
  // Each field holds what its stored field holds.
  EXPECT_EQ(Find<QLineEdit>("Edit2")->maxLength(), 50);
  EXPECT_EQ(Find<QLineEdit>("Edit3")->maxLength(), 250);
  EXPECT_EQ(Find<QLineEdit>("Edit1")->maxLength(), 200);
  EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>("Edit1"));
}

TEST_F(MainWindowTest, GoCutsTheGridBeforeTheFirstEmptyName) {
  Start();
  SetCell(0, 0, "a");
  SetCell(1, 0, "b");
  Type("Edit1", "a*b");
  Go();
  EXPECT_EQ(Find<QTableWidget>("StrGrid1")->rowCount(), 2);
  EXPECT_EQ(Find<QSpinBox>("SpinBox1")->value(), 2);
  EXPECT_TRUE(Dialogs.Warnings.isEmpty());
}

}  // namespace
}  // namespace Zorvan::Testing
