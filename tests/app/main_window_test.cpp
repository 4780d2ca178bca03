// The main window and the calculation road, driven by control name.
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <new>
#include <stdexcept>

#include "app/length_limit.hpp"
#include "app_fixture.hpp"
#include "core/exceptions.hpp"

namespace Zorvan::Testing {
namespace {

using MainWindowTest = TAppTest;

const char* const NoVariableX = "ERROR: Variable NOT found \"x\".";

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
      {"Label8", "", ""},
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
  EXPECT_EQ(LengthLimit(Find<QLineEdit>("Edit2")), 50);
  EXPECT_EQ(LengthLimit(Find<QLineEdit>("Edit3")), 250);
  EXPECT_EQ(LengthLimit(Find<QLineEdit>("Edit1")), 200);
  EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>("Edit1"));
  // So does each grid cell while it is edited.
  const int cellSizes[] = {20, 100, 64};
  for (int column = 0; column < 3; ++column) {
    SetCell(0, column, "");
    grid->editItem(grid->item(0, column));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << column;
    EXPECT_EQ(LengthLimit(editor), cellSizes[column]) << column;
    grid->setFocus();
  }
}

TEST_F(MainWindowTest, GoChecksTheGridAndTheBracketsBeforeTheEngine) {
  struct TCase {
    const char* Name;
    QStringList Names;
    QString Equation;
    const char* Warning;
  };
  const TCase cases[] = {
      {"names twice", {"a", "a"}, "a+a", "All Variables must have a Unique Name."},
      {"open bracket",
       {"a", "b", "c"},
       "a*(b+c",
       "The Number of Right Parenthesis must equal Number of Left Parenthesis."},
  };
  for (const TCase& c : cases) {
    Start();
    Type("Memo1", "kept");
    for (int row = 0; row < c.Names.size(); ++row) SetCell(row, 0, c.Names[row]);
    Type("Edit1", c.Equation);
    Dialogs.Warnings.clear();
    Go();
    EXPECT_EQ(Dialogs.Warnings, QStringList{c.Warning}) << c.Name;
    // The road stopped: nothing calculated, the grid not cut.
    EXPECT_EQ(Text("Memo1"), "kept") << c.Name;
    EXPECT_EQ(Find<QTableWidget>("StrGrid1")->rowCount(), 7) << c.Name;
    Stop();
  }
}

TEST_F(MainWindowTest, GoAndEnterRemoveBlanksFromTheEquation) {
  Start();
  SetCell(0, 0, "a");
  SetCell(1, 0, "b");
  Type("Edit1", "a * b");
  Go();
  EXPECT_EQ(Text("Edit1"), "a*b");
  Type("Edit1", " b *  a ");
  QTest::keyClick(Find<QWidget>("Edit1"), Qt::Key_Return);
  EXPECT_EQ(Text("Edit1"), "b*a");
  EXPECT_EQ(Text("Label3"), "0");
}

TEST_F(MainWindowTest, AnEmptyEquationClearsTheCommentAndCalculatesNothing) {
  Start();
  Type("Memo1", "notes");
  Type("Edit1", "   ");
  Go();
  EXPECT_EQ(Text("Memo1"), "");
  EXPECT_EQ(Text("Edit1"), "");
}

TEST_F(MainWindowTest, AFailedCalculationShowsTheErrorBesideTheCommentAndKeepsTheResultLabel) {
  Start();
  Find<QLabel>("Label3")->setText("42");
  Type("Memo1", "notes");
  Type("Edit1", "x+1");
  Go();
  auto* error = Find<QLabel>("Label8");
  EXPECT_EQ(error->text(), NoVariableX);
  EXPECT_EQ(error->toolTip(), NoVariableX);
  EXPECT_TRUE(error->isVisible());
  EXPECT_EQ(error->window(), &Main());
  EXPECT_EQ(Text("Memo1"), "notes");
  EXPECT_EQ(Text("Label3"), "42");
  EXPECT_TRUE(Dialogs.Errors.isEmpty());
  // However long the message, the window keeps its width.
  const int width = Main().width();
  Find<QLabel>("Label8")->setText(QString(2000, 'x'));
  QApplication::processEvents();
  EXPECT_EQ(Main().width(), width);
  EXPECT_LE(Main().minimumSizeHint().width(), width);
  // The next Go that calculates takes the error away.
  Type("Edit1", "1+1");
  Go();
  EXPECT_EQ(error->text(), "");
  EXPECT_EQ(Text("Label3"), "2");
}

TEST_F(MainWindowTest, AHandlerShowsTheEnginesMessageForAFaultOfAnyKind) {
  // Regression: a library exception escaping a handler showed the library's own text
  // ("std::bad_alloc").
  Start();
  struct TCase {
    std::function<void()> Raise;
    const char* Shown;
  };
  const TCase cases[] = {
      {[] { throw std::bad_alloc(); }, "Out of memory."},
      {[] { throw std::length_error("basic_string::_M_create"); },
       "Internal fault (length error)."},
      {[] { throw Zuvevoru::EVariableNotFound(u"y"); }, "Variable NOT found \"y\"."},
  };
  for (const TCase& c : cases) {
    Dialogs.Errors.clear();
    EXPECT_FALSE(Main().Guard(c.Raise)) << c.Shown;
    EXPECT_EQ(Dialogs.Errors, QStringList{c.Shown});
  }
}

TEST_F(MainWindowTest, TheErrorTextIsShownButNeverStored) {
  Start();
  Type("Edit2", "P");
  Type("Memo1", "my notes");
  Type("Edit1", "x+1");
  Go();
  EXPECT_EQ(Text("Label8"), NoVariableX);
  EXPECT_EQ(Main().ClientDataSet1().AsString(u"EqtnComt"), u"my notes");
  // What the user types into the memo next goes with the comment, never with the error.
  Find<QPlainTextEdit>("Memo1")->setFocus();
  QTest::keyClick(Find<QWidget>("Memo1"), Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(Find<QWidget>("Memo1"), "!");
  Leave("Memo1");
  EXPECT_EQ(Main().ClientDataSet1().AsString(u"EqtnComt"), u"my notes!");
  Click("SaveBtn");
  Restart();
  EXPECT_EQ(Text("Memo1"), "my notes!");
  EXPECT_EQ(Text("Label8"), "");
}

// The two ways a person reaches an entry of the operation list: the mouse opens the list and
// moves over the entry, the keys open it and move down to it. The list stays open, the entry
// highlighted.
void OpenListAt(QComboBox* list, const QString& entry, bool byMouse) {
  QAbstractItemView* view = list->view();
  const QModelIndex index = list->model()->index(list->findText(entry), 0);
  ASSERT_TRUE(index.isValid()) << entry.toStdString();
  if (byMouse) {
    QTest::mouseClick(list, Qt::LeftButton);
    ASSERT_TRUE(view->isVisible());
    // The release of the click that opened the list is not a choice; a person's click on an
    // entry comes later.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    view->scrollTo(index);
    QTest::mouseMove(view->viewport(), view->visualRect(index).center());
  } else {
    QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(view->isVisible());
    QTest::keyClick(view, Qt::Key_Home);
    for (int row = 0; row < index.row(); ++row) QTest::keyClick(view, Qt::Key_Down);
  }
  ASSERT_EQ(view->currentIndex(), index);
}

// ... and takes it: a click on it, or Enter.
void ChooseOperation(QComboBox* list, const QString& entry, bool byMouse) {
  OpenListAt(list, entry, byMouse);
  QAbstractItemView* view = list->view();
  if (byMouse) {
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->currentIndex()).center());
  } else {
    QTest::keyClick(view, Qt::Key_Return);
  }
  EXPECT_FALSE(view->isVisible()) << entry.toStdString();
}

TEST_F(MainWindowTest, EveryChoiceOfAnOperationGoesIntoTheEquation) {
  // Regression: the list inserted only on a change of its entry, so the same operation chosen
  // twice running went in once, and one that would not fit was left out without a word.
  Start();
  auto* edit = Find<QLineEdit>("Edit1");
  auto* list = Find<QComboBox>("CMBOPER");
  auto typeAtEnd = [&](const QString& text) {
    edit->setFocus();
    edit->end(false);
    QTest::keyClicks(edit, text);
  };
  const QString full(199, 'a');
  const QString tooLong =
      "The Equation holds at most 200 characters; the text of 3 characters "
      "does not fit and was not put in.";
  struct TCase {
    const char* Name;
    QString Text;
    int Cursor;    // where the cursor stands, or the selection starts
    int Selected;  // the length of the selection
    QStringList Chosen;
    QString After;  // typed after each choice but the last
    QString Expected;
    QStringList Warnings;
  };
  const TCase cases[] = {
      {"at the cursor", "2+(4)", 2, 0, {"sqrt"}, "", "2+sqrt(4)", {}},
      {"over the selection", "a+x", 2, 1, {"abs"}, "", "a+abs", {}},
      {"the same twice with typing between", "a", 1, 0, {"*", "*"}, "b", "a*b*", {}},
      {"the same twice running", "2", 1, 0, {"^", "^"}, "", "2^^", {}},
      {"up to the field's last character", full, 199, 0, {"+"}, "", full + "+", {}},
      {"past the field's last character", full, 199, 0, {"cos"}, "", full, {tooLong}},
      {"past it again", full, 199, 0, {"cos", "cos"}, "", full, {tooLong, tooLong}},
  };
  for (bool byMouse : {true, false}) {
    const std::string way = byMouse ? "mouse: " : "keys: ";
    for (const TCase& c : cases) {
      edit->setFocus();
      edit->setText(c.Text);
      if (c.Selected > 0) {
        edit->setSelection(c.Cursor, c.Selected);
      } else {
        edit->setCursorPosition(c.Cursor);
      }
      Dialogs.Warnings.clear();
      for (int i = 0; i < c.Chosen.size(); ++i) {
        if (i > 0 && !c.After.isEmpty()) typeAtEnd(c.After);
        ChooseOperation(list, c.Chosen[i], byMouse);
      }
      EXPECT_EQ(edit->text(), c.Expected) << way << c.Name;
      EXPECT_EQ(Dialogs.Warnings, c.Warnings) << way << c.Name;
    }
    // Moving over the entries of the open list and closing it inserts nothing.
    edit->setFocus();
    edit->setText("a+b");
    OpenListAt(list, "tan", byMouse);
    QTest::keyClick(list->view(), Qt::Key_Down);
    QTest::keyClick(list->view(), Qt::Key_Escape);
    EXPECT_FALSE(list->view()->isVisible()) << way;
    EXPECT_EQ(edit->text(), "a+b") << way;
  }
}

TEST_F(MainWindowTest, DeletingAGridRowShiftsTheRowsBelowUnlessTheEquationUsesIt) {
  Start();
  SetCell(0, 0, "a");
  SetCell(1, 0, "b");
  SetCell(1, 2, "2");
  SetCell(2, 0, "c");
  Type("Edit1", "ab+1");
  ClickCell(0, 0);
  Click("DeleteBtn");
  EXPECT_EQ(Dialogs.Warnings,
            QStringList{"Deleting this Variable will prevent Equation from Calculating."});
  EXPECT_EQ(Cell(0, 0), "a");

  Dialogs.Warnings.clear();
  ClickCell(0, 0);
  Type("Edit1", "b+c");
  ClickCell(0, 0);
  Click("DeleteBtn");
  EXPECT_TRUE(Dialogs.Warnings.isEmpty());
  EXPECT_EQ(Cell(0, 0), "b");
  EXPECT_EQ(Cell(0, 2), "2");
  EXPECT_EQ(Cell(1, 0), "c");
  EXPECT_EQ(Find<QTableWidget>("StrGrid1")->rowCount(), 6);
  EXPECT_EQ(Find<QSpinBox>("SpinBox1")->value(), 6);
}

TEST_F(MainWindowTest, DeleteOnAnEmptyGridDoesNothing) {
  Start();
  // "Add" leaves the one empty row the box counts, whatever the number was before.
  for (const int before : {1, 3}) {
    Find<QSpinBox>("SpinBox1")->setValue(before);
    Click("ClearBtn");
    EXPECT_EQ(Find<QSpinBox>("SpinBox1")->value(), 1);
    ASSERT_EQ(Find<QTableWidget>("StrGrid1")->rowCount(), 1) << "from " << before;
    EXPECT_EQ(Cell(0, 0), "");
  }
  // Delete from a grid without rows does nothing and says nothing.
  Find<QTableWidget>("StrGrid1")->setRowCount(0);
  Main().StrGrid1CellClick();
  Click("DeleteBtn");
  EXPECT_EQ(Find<QTableWidget>("StrGrid1")->rowCount(), 0);
  EXPECT_TRUE(Dialogs.Warnings.isEmpty());
  EXPECT_TRUE(Dialogs.Errors.isEmpty());
}

TEST_F(MainWindowTest, LeavingAControlMarksItForDelete) {
  Start();
  struct TCase {
    const char* Control;
    const char* Tag;
  };
  const TCase fields[] = {{"Edit1", "EDIT1"},     {"Edit2", "EDIT2"}, {"CMBFILE", "EDIT2"},
                          {"CMBOPER", "CMBOPER"}, {"Memo1", "MEMO1"}, {"SpinBox1", "SPIN1"}};
  for (const TCase& c : fields) {
    Leave(c.Control);
    EXPECT_EQ(Main().LastField().toStdString(), c.Tag) << c.Control;
  }
  // A button marks itself once it was pressed; one that the focus only passed over does not.
  const TCase buttons[] = {{"GoBtn", "GOBTN"},
                           {"SaveBtn", "SAVEBTN"},
                           {"OptnBtn", "OPTNBTN"},
                           {"HelpBtn", "HLPBTN"},
                           {"DeleteBtn", "DELBTN"}};
  for (const TCase& c : buttons) {
    Leave("Edit1");
    Leave(c.Control);
    EXPECT_EQ(Main().LastField(), "EDIT1") << c.Control;
    auto* button = Find<QWidget>(c.Control);
    QTest::mousePress(button, Qt::LeftButton);
    Leave(c.Control);
    // Let go outside the button, so that it does not act.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-10, -10));
    EXPECT_EQ(Main().LastField().toStdString(), c.Tag) << c.Control;
  }
  ClickCell(1, 1);
  EXPECT_EQ(Main().LastField(), "GRID");
}

TEST_F(MainWindowTest, TabLeavesTheCommentForTheNextOrThePreviousControl) {
  // Regression: Tab in the comment typed a tab character, so the keyboard could not leave it.
  Start();
  struct TCase {
    const char* Name;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    const char* Next;
  };
  const TCase cases[] = {
      {"Tab", Qt::Key_Tab, Qt::NoModifier, "ClearBtn"},
      {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, "GoBtn"},
      {"Shift with the Tab key", Qt::Key_Tab, Qt::ShiftModifier, "GoBtn"},
  };
  auto* memo = Find<QPlainTextEdit>("Memo1");
  for (const TCase& c : cases) {
    Leave("Edit1");
    Type("Memo1", "a note");
    ASSERT_EQ(QApplication::focusWidget(), memo) << c.Name;
    QTest::keyClick(memo, c.Key, c.Modifiers);
    EXPECT_EQ(memo->toPlainText(), "a note") << c.Name;
    EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>(c.Next)) << c.Name;
    EXPECT_EQ(Main().LastField(), "MEMO1") << c.Name;  // the comment was left
  }
}

TEST_F(MainWindowTest, ClosingAfterAnEditAsksAndStaysOpenOnCancel) {
  Start();
  Type("Edit1", "a+1");
  EXPECT_FALSE(Main().close());
  EXPECT_EQ(Dialogs.SaveQuestions,
            QStringList{"Do you want to Save the changes to this Equation -  ?"});
  EXPECT_TRUE(Main().isVisible());
  Type("Edit2", "P");
  SetCell(0, 0, "a");
  SetCell(0, 2, "1");
  Find<QSpinBox>("SpinBox1")->setValue(1);
  Click("SaveBtn");
  EXPECT_TRUE(Dialogs.Errors.isEmpty()) << Dialogs.Errors.join('\n').toStdString();
  EXPECT_TRUE(Main().close());
  EXPECT_FALSE(Main().isVisible());
  EXPECT_EQ(Dialogs.SaveQuestions.size(), 1);
  EXPECT_TRUE(Dialogs.Warnings.isEmpty()) << Dialogs.Warnings.join('\n').toStdString();
}

TEST_F(MainWindowTest, AWindowWhoseTablesCannotBeWrittenClosesAfterOneQuestion) {
  // Regression: with the header table unreadable, closing after an edit asked for a Save that
  // could not work, and nothing let the window close.
  ASSERT_TRUE(QDir().mkdir(Path("EqtnHdr.cds")));
  Start();
  ASSERT_EQ(Dialogs.Errors.size(), 1);
  Type("Edit1", "x*3");
  QTest::keyClick(Find<QWidget>("Edit1"), Qt::Key_Return);
  ASSERT_TRUE(Main().NeedSaveFlag());
  const QString question =
      "The changes cannot be saved: The table EqtnHdr is not open: Cannot read the table file \"" +
      Path("EqtnHdr.cds") +
      "\": it is a folder\n\nDo you want to close Zorvan without saving them ?";
  Dialogs.Answers = {false};
  Click("QuitBtn");
  EXPECT_TRUE(Main().isVisible());
  EXPECT_EQ(Dialogs.Questions, QStringList{question});
  Dialogs.Answers = {true};
  EXPECT_TRUE(Main().close());  // what Alt+F4 asks for
  EXPECT_FALSE(Main().isVisible());
  EXPECT_EQ(Dialogs.Questions, (QStringList{question, question}));
  EXPECT_TRUE(Dialogs.Warnings.isEmpty()) << Dialogs.Warnings.join('\n').toStdString();
  Stop();
  EXPECT_TRUE(QFileInfo(Path("EqtnHdr.cds")).isDir());
}

TEST_F(MainWindowTest, AnEquationTextThatDoesNotFitIsRefusedWholeWithAMessage) {
  // Regression: a paste longer than the field was cut without a word, and Go calculated the cut
  // text (a 100 KB paste of 12+12+... answered 804).
  Start();
  SetCell(0, 0, "a");
  SetCell(0, 2, "1");
  Type("Edit1", "a+1");
  Go();
  ASSERT_EQ(Text("Memo1"), "a+1 = 2\n");
  auto* edit = Find<QLineEdit>("Edit1");
  QString sum = "12";
  while (sum.size() < 100000) sum += "+12";
  auto pasteKeys = [&](const QString& text, bool overAll) {
    QApplication::clipboard()->setText(text);
    edit->setFocus();
    if (overAll) {
      QTest::keySequence(edit, QKeySequence::SelectAll);
    } else {
      edit->end(false);
    }
    QTest::keySequence(edit, QKeySequence::Paste);
  };
  auto contextMenuPaste = [&](const QString& text) {
    QApplication::clipboard()->setText(text);
    edit->setFocus();
    edit->selectAll();
    QContextMenuEvent event(QContextMenuEvent::Mouse, edit->rect().center(),
                            edit->mapToGlobal(edit->rect().center()));
    QApplication::sendEvent(edit, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    // The entry that pastes is the one whose shortcut is the paste keys.
    const QString keys = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    QAction* paste = nullptr;
    for (QAction* action : menu->actions()) {
      if (action->text().endsWith('\t' + keys)) paste = action;
    }
    menu->close();
    ASSERT_NE(paste, nullptr);
    paste->trigger();
  };
  // A text dragged from elsewhere: it enters the field, moves over it and is dropped.
  auto drop = [&](const QString& text) {
    QMimeData data;
    data.setText(text);
    const QPoint at = edit->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &move);
    QDropEvent event(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &event);
  };
  struct TCase {
    const char* Name;
    std::function<void()> Put;
    qsizetype Size;
  };
  const TCase cases[] = {
      {"the paste keys over all", [&] { pasteKeys(sum, true); }, sum.size()},
      // 198 characters fit alone, not beside the three there.
      {"the paste keys at the end", [&] { pasteKeys(QString(198, '1'), false); }, 198},
      {"the context menu", [&] { contextMenuPaste(sum); }, sum.size()},
      {"a drop", [&] { drop(sum); }, sum.size()},
  };
  for (const TCase& c : cases) {
    Dialogs.Warnings.clear();
    c.Put();
    QApplication::processEvents();
    EXPECT_EQ(Dialogs.Warnings,
              QStringList{"The Equation holds at most 200 characters; the text of " +
                          QString::number(c.Size) + " characters does not fit and was not put in."})
        << c.Name;
    EXPECT_EQ(edit->text(), "a+1") << c.Name;
    EXPECT_EQ(Text("Memo1"), "a+1 = 2\n") << c.Name;
  }
  // Go calculates what the user wrote.
  Go();
  EXPECT_EQ(Text("Memo1"), "a+1 = 2\na+1 = 2\n");
  // A text that fits is taken whole, up to the field's last character.
  Dialogs.Warnings.clear();
  pasteKeys(QString(200, '1'), true);
  QApplication::processEvents();
  EXPECT_EQ(edit->text(), QString(200, '1'));
  EXPECT_TRUE(Dialogs.Warnings.isEmpty());
}

TEST_F(MainWindowTest, OnlyTheEquationAndTheDescriptionSetTheFlagOfChanges) {
  // The flag keeps its meaning; every other edit counts as unsaved all the same (the question
  // before a project is left).
  Start();
  SetCell(0, 0, "a");
  Type("Edit2", "P");
  Type("Memo1", "notes");
  EXPECT_FALSE(Main().NeedSaveFlag());
  Type("Edit3", "a description");
  EXPECT_TRUE(Main().NeedSaveFlag());
}

TEST_F(MainWindowTest, TheClockShowsTheTimeEverySecond) {
  Start();
  EXPECT_EQ(Text("Label7"), ".");
  EXPECT_TRUE(QTest::qWaitFor([&] { return Text("Label7") != "."; }, 2500));
  EXPECT_EQ(Find<QStatusBar>("StatusBar1"), Find<QLabel>("Label7")->parentWidget());
}

}  // namespace
}  // namespace Zorvan::Testing
