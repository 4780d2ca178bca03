// What the user types, pastes and chooses is used as it was written or refused with a message,
// never cut, joined or dropped: the grid's names as the engine reads names, texts longer than
// their fields, a cell still being typed on closing, rows without a name, blanks in the
// equation, the number of variables, the comment after an empty equation, undo, and the result.
// Checked through the windows and on the table files.
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTextStream>
#include <QWindow>
#include <functional>
#include <string>

#include "app/road_steps.hpp"
#include "project_fixture.hpp"

namespace Zorvan::Testing {
namespace {

class InputTest : public TProjectTest {
 protected:
  // The editor of a grid cell, opened as a double click opens it.
  QLineEdit* OpenEditor(int row, int column) {
    auto* grid = Find<QTableWidget>("StrGrid1");
    if (grid->item(row, column) == nullptr) SetCell(row, column, "");
    grid->setCurrentCell(row, column);
    grid->editItem(grid->item(row, column));
    return qobject_cast<QLineEdit*>(QApplication::focusWidget());
  }

  // The close box and Alt+F4: the window system asks the window to close.
  void CloseByTheWindowSystem() {
    QCloseEvent close;
    QApplication::sendEvent(Main().windowHandle(), &close);
  }

  // What Go answered: the result, or the error in the status bar.
  QString Answer() {
    const QString error = Text("Label8");
    return error.isEmpty() ? Text("Label3") : error;
  }
};

TEST_F(InputTest, ANameThatEquationsReadAsSomethingElseStopsGoAndSaveNamingTheRow) {
  // Regression: a row named e gave e*2 = 5.43656365691809 (the constant, not the row's 5), True
  // a type error that named no row, "y " (a trailing blank) was no variable and Save stored it
  // beside y, and 2q was ignored without a word.
  Start();
  SaveProject("Names", {{"x", "", "2"}, {"y", "", "1"}});
  Stop();
  const auto files = ProjectFiles();
  const QString invalid =
      "this is no name an Equation can use. A name begins with a letter, "
      "followed by letters, digits or \"_\", without blanks.";
  struct TCase {
    QString Name;
    QString Why;
  };
  auto literal = [](const QString& name) {
    return "Equations read \"" + name +
           "\" as a literal, not as a Variable. Give the Variable "
           "another name.";
  };
  // The literals are the engine's own, whatever their spelling (Infinity and false too).
  const TCase cases[] = {
      {"e", literal("e")},
      {QString::fromUtf16(u"\u03C0"), literal(QString::fromUtf16(u"\u03C0"))},
      {"Pi", literal("Pi")},
      {"I", literal("I")},
      {"True", literal("True")},
      {"False", literal("False")},
      {"false", literal("false")},
      {"Inf", literal("Inf")},
      {"Infinity", literal("Infinity")},
      {QString::fromUtf16(u"\u221E"), invalid},
      {"NULL",
       "Equations read \"NULL\" as no value, not as a Variable. Give the Variable another name."},
      {"y ", invalid},
      {"2q", invalid},
      {"a b", invalid},
  };
  for (const TCase& c : cases) {
    const std::string name = c.Name.toStdString();
    WriteProjectFiles(files);
    Start();
    Choose("Names");
    ASSERT_EQ(GridNames(), (QStringList{"x", "y"}));
    Find<QSpinBox>("SpinBox1")->setValue(3);
    SetCell(2, 0, c.Name);
    SetCell(2, 2, "5");
    Type("Edit1", c.Name.trimmed() + "*2");
    Type("Memo1", "notes");
    const QString result = Text("Label3");
    Dialogs.Warnings.clear();
    Go();
    const QString message = "Row 3, Variable \"" + c.Name + "\": " + c.Why;
    EXPECT_EQ(Dialogs.Warnings, QStringList{message}) << name;
    // Nothing was calculated.
    EXPECT_EQ(Text("Label3"), result) << name;
    EXPECT_EQ(Text("Label8"), "") << name;
    EXPECT_EQ(Text("Memo1"), "notes") << name;
    Dialogs.Warnings.clear();
    Click("SaveBtn");
    EXPECT_EQ(Dialogs.Warnings, QStringList{message + "\n\nNothing was Saved."}) << name;
    EXPECT_TRUE(Dialogs.Errors.isEmpty()) << name;
    Stop();
    EXPECT_EQ(ProjectFiles(), files) << name;
  }

  // A name that equations read as that variable calculates and is saved.
  Start();
  Dialogs = {};
  Choose("Names");
  Find<QSpinBox>("SpinBox1")->setValue(3);
  SetCell(2, 0, "w");
  SetCell(2, 2, "5");
  Type("Edit1", "w*2+y");
  Go();
  EXPECT_EQ(Text("Label3"), "11");
  Click("SaveBtn");
  EXPECT_TRUE(Dialogs.Warnings.isEmpty()) << Dialogs.Warnings.join('\n').toStdString();
  EXPECT_EQ(StoredValues("Names"), (QStringList{"w=5", "x=2", "y=1"}));
}

TEST_F(InputTest, ATextThatDoesNotFitItsFieldIsRefusedWholeAndTheFieldKeepsItsText) {
  // Regression: a paste of 1 and 70 zeros into a value cell kept 64 characters and Go answered
  // 1E63; names, descriptions and the project name were cut the same way.
  Start();
  Click("ClearBtn");
  Find<QSpinBox>("SpinBox1")->setValue(1);
  SetCell(0, 0, "a");
  SetCell(0, 2, "7");
  Type("Edit1", "a");
  auto refusal = [](const char* field, int size, qsizetype incoming) {
    return QString("The ") + field + " holds at most " + QString::number(size) +
           " characters; the text of " + QString::number(incoming) +
           (incoming == 1 ? " character" : " characters") + " does not fit and was not put in.";
  };
  // The value that lost its digits is never calculated.
  QLineEdit* editor = OpenEditor(0, 2);
  ASSERT_NE(editor, nullptr);
  Paste(editor, "1" + QString(70, '0'));
  QApplication::processEvents();
  EXPECT_EQ(Dialogs.Warnings, QStringList{refusal("Variable Value", 64, 71)});
  EXPECT_EQ(editor->text(), "7");
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();  // the grid takes the edit once the key is handled
  EXPECT_EQ(Cell(0, 2), "7");
  Go();
  EXPECT_EQ(Text("Label3"), "7");

  // Every field: a paste one character too long, then a key in the full field, are refused;
  // what fits exactly is taken whole.
  struct TCase {
    const char* Field;
    int Size;
    std::function<QLineEdit*()> Edit;  // the field, holding "P"
    QChar Fill;
  };
  const TCase cases[] = {
      {"Project Name", 50,
       [&] {
         Type("Edit2", "P");
         return Find<QLineEdit>("Edit2");
       },
       'n'},
      {"Description", 250,
       [&] {
         Type("Edit3", "P");
         return Find<QLineEdit>("Edit3");
       },
       'd'},
      {"Equation", 200,
       [&] {
         Type("Edit1", "P");
         return Find<QLineEdit>("Edit1");
       },
       '2'},
      {"Variable Name", 20,
       [&] {
         SetCell(0, 0, "P");
         return OpenEditor(0, 0);
       },
       'v'},
      {"Variable Description", 100,
       [&] {
         SetCell(0, 1, "P");
         return OpenEditor(0, 1);
       },
       'x'},
      {"Variable Value", 64,
       [&] {
         SetCell(0, 2, "P");
         return OpenEditor(0, 2);
       },
       '1'},
  };
  for (const TCase& c : cases) {
    Dialogs.Warnings.clear();
    QLineEdit* edit = c.Edit();
    ASSERT_NE(edit, nullptr) << c.Field;
    Paste(edit, QString(c.Size + 1, c.Fill));
    QApplication::processEvents();
    EXPECT_EQ(edit->text(), "P") << c.Field;
    edit->end(false);
    Paste(edit, QString(c.Size, c.Fill));
    EXPECT_EQ(edit->text(), QString(c.Size, c.Fill)) << c.Field;
    QTest::keyClick(edit, Qt::Key_Z);
    QApplication::processEvents();
    EXPECT_EQ(edit->text(), QString(c.Size, c.Fill)) << c.Field;
    EXPECT_EQ(Dialogs.Warnings,
              (QStringList{refusal(c.Field, c.Size, c.Size + 1), refusal(c.Field, c.Size, 1)}))
        << c.Field;
    QTest::keyClick(edit, Qt::Key_Return);
    QApplication::processEvents();
  }
  // What fits is stored whole.
  Dialogs.Warnings.clear();
  Click("SaveBtn");
  ASSERT_TRUE(Dialogs.Warnings.isEmpty()) << Dialogs.Warnings.join('\n').toStdString();
  ASSERT_TRUE(Dialogs.Errors.isEmpty()) << Dialogs.Errors.join('\n').toStdString();
  const QString name(50, 'n');
  EXPECT_EQ(StoredHeader(name, 2), String(250, u'd'));
  EXPECT_EQ(StoredHeader(name, 3), String(200, u'2'));
  const auto variables = StoredRows(DetailTable(), "EqtnDtl.cds");
  ASSERT_EQ(variables.size(), 1u);
  EXPECT_EQ(variables[0][3], TFieldValue(String(20, u'v')));
  EXPECT_EQ(variables[0][4], TFieldValue(String(100, u'x')));
  EXPECT_EQ(variables[0][5], TFieldValue(std::stod(std::string(64, '1'))));
}

TEST_F(InputTest, ACellStillBeingTypedIsAnEditWhenTheWindowIsClosed) {
  // Regression: a value typed into a cell without Enter was lost on Alt+F4 and the close box:
  // the program ended at once.
  Start();
  SaveProject("Open", {{"x", "", "1"}});
  Stop();
  const auto files = ProjectFiles();
  struct TWay {
    const char* Name;
    std::function<void()> Close;
  };
  const TWay ways[] = {{"the close box, Alt+F4", [&] { CloseByTheWindowSystem(); }},
                       {"close()", [&] { Main().close(); }}};
  for (const TWay& way : ways) {
    for (TSaveAnswer answer : {TSaveAnswer::Save, TSaveAnswer::Discard, TSaveAnswer::Cancel}) {
      const std::string name =
          std::string(way.Name) + ", answer " + std::to_string(static_cast<int>(answer));
      WriteProjectFiles(files);
      Start();
      Choose("Open");
      // Typed into the selected cell, as a user does: the first key opens the editor.
      ClickCell(0, 2);
      for (char c : std::string("22")) QTest::keyClick(QApplication::focusWidget(), c);
      auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      ASSERT_NE(editor, nullptr) << name;
      ASSERT_EQ(editor->text(), "22") << name;
      ASSERT_EQ(Cell(0, 2), "1") << name;
      Dialogs = {};
      Dialogs.SaveAnswers = {answer};
      way.Close();
      EXPECT_EQ(Dialogs.SaveQuestions,
                QStringList{"Do you want to Save the changes to this Equation - Open ?"})
          << name;
      if (answer == TSaveAnswer::Cancel) {
        // The window stays with the value typed; nothing was written.
        EXPECT_TRUE(Main().isVisible()) << name;
        EXPECT_EQ(Cell(0, 2), "22") << name;
        EXPECT_EQ(ProjectFiles(), files) << name;
        Dialogs.SaveAnswers = {TSaveAnswer::Discard};
        way.Close();
      }
      EXPECT_FALSE(Main().isVisible()) << name;
      EXPECT_TRUE(Dialogs.Errors.isEmpty()) << name;
      Stop();
      if (answer == TSaveAnswer::Save) {
        EXPECT_EQ(StoredValues("Open"), QStringList{"x=22"}) << name;
      } else {
        EXPECT_EQ(ProjectFiles(), files) << name;
      }
    }
  }
}

TEST_F(InputTest, GoAndSaveSkipARowWithoutANameAndKeepTheRowsBelowIt) {
  // Regression: with a=11, z=77, q=7 and the name of row 2 emptied, Go on a*q cut the grid to
  // one row, answered "Variable NOT found "q".", and the next Save deleted z and q.
  Start();
  SaveProject("Rows", {{"a", "", "11"}, {"z", "", "77"}, {"q", "", "7"}});
  SetCell(1, 0, "");
  Type("Edit1", "a*q");
  Go();
  EXPECT_EQ(Answer(), "77");
  EXPECT_EQ(Find<QTableWidget>("StrGrid1")->rowCount(), 3);
  EXPECT_EQ(Find<QSpinBox>("SpinBox1")->value(), 3);
  EXPECT_EQ(GridNames(), (QStringList{"a", "", "q"}));
  EXPECT_EQ(Cell(1, 2), "77");
  // A nameless row holds nothing Go reads: a value that is no number there stops nothing.
  SetCell(1, 2, "abc");
  Go();
  EXPECT_TRUE(Dialogs.Warnings.isEmpty()) << Dialogs.Warnings.join('\n').toStdString();
  Click("SaveBtn");
  EXPECT_TRUE(Dialogs.Warnings.isEmpty()) << Dialogs.Warnings.join('\n').toStdString();
  EXPECT_EQ(StoredValues("Rows"), (QStringList{"a=11", "q=7"}));
  EXPECT_EQ(GridNames(), (QStringList{"a", "", "q"}));
}

// The equations of the equation driver's tables (tests/tools), each with its options' real
// variables: the window answers each as the driver does.
struct TDriverTable {
  const char* File;
  QList<TVariable> Variables;
};

TEST_F(InputTest, EveryConstructOfTheLanguageIsTypedAndReadAsWritten) {
  // Regression: the equation field dropped every blank, so [1 2 3] answered [123] and 2 3
  // answered 23, and ∫(x)∂x{0 1} and if{x>1}(2 3) could not be entered at all.
  Start();
  SetVariables({{"a", "", "2"}, {"b", "", "3"}, {"x", "", "2"}});
  struct TCase {
    QString Typed;
    QString Shown;  // the equation field after Go
    QString Answer;
  };
  const TCase cases[] = {
      {"[1 2 3]", "[1 2 3]", "[1 2 3]"},
      {QString::fromUtf16(u"\u222B(x)\u2202x{0 1}"), QString::fromUtf16(u"\u222B(x)\u2202x{0 1}"),
       "0.5"},
      {"if{x>1}(2 3)", "if{x>1}(2 3)", "2"},
      {"if{x<1}(2 -3)", "if{x<1}(2 -3)", "-3"},
      {"a * b", "a*b", "6"},
      {"2 3", "2 3", "ERROR: Unknown expression 2 3."},
      {"[[1  2] [3 4]]", "[[1 2] [3 4]]", "[[1 2] [3 4]]"},
      {"[1 -2]", "[1 -2]", "[1 -2]"},
      {"[ a - b  b ]", "[a-b b]", "[-1 3]"},
      {"sin (0) + x", "sin(0)+x", "2"},
  };
  for (const TCase& c : cases) {
    Type("Edit1", c.Typed);
    Go();
    EXPECT_EQ(Text("Edit1"), c.Shown) << c.Typed.toStdString();
    EXPECT_EQ(Answer(), c.Answer) << c.Typed.toStdString();
  }

  const TDriverTable tables[] = {
      {"answers_without_variables.tsv", {}},
      {"answers_variables.tsv", {{"x", "", "2"}, {"y", "", "-0.5"}, {"Big", "", "1e3"}}},
      {"answers_calculus.tsv", {{"x", "", "3"}}},
      {"answers_powers_integrals.tsv",
       {{"x", "", "-2"}, {"y", "", "2"}, {"z", "", "0.5"}, {"w", "", "3"}}},
      {"answers_readme.tsv", {{"x", "", "1"}, {"y", "", "3"}}},
      {"answers_constants.tsv", {{"x", "", "1"}}},
      {"answers_magnitudes.tsv", {}},
  };
  int typed = 0;
  for (const TDriverTable& table : tables) {
    QFile file(QStringLiteral(ZORVAN_DRIVER_TABLES_DIR) + "/" + table.File);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << table.File;
    Dialogs.SaveAnswers = {TSaveAnswer::Discard};
    Click("ClearBtn");
    SetVariables(table.Variables);
    QTextStream lines(&file);
    while (!lines.atEnd()) {
      const QStringList columns = lines.readLine().split('\t');
      ASSERT_GE(columns.size(), 2) << table.File;
      // The field holds at most 200 characters; the window's own checks come before the
      // engine's (no equation, brackets that do not pair).
      if (columns[0].isEmpty() || columns[0].size() > 200 ||
          !CountParentheses(columns[0].toStdU16String()).Balanced()) {
        continue;
      }
      const QString expected = QString(columns[1]).replace("\\r", "\r").replace("\\n", "\n");
      Type("Edit1", columns[0]);
      Find<QLabel>("Label3")->setText("Total");
      Go();
      EXPECT_EQ(Text("Edit1"),
                columns[0].contains(" + ") ? QString(columns[0]).remove(' ') : columns[0])
          << table.File << ": " << columns[0].toStdString();
      EXPECT_EQ(Answer(), expected) << table.File << ": " << columns[0].toStdString();
      ++typed;
    }
  }
  EXPECT_TRUE(Dialogs.Warnings.isEmpty()) << Dialogs.Warnings.join('\n').toStdString();
  EXPECT_GT(typed, 150);
}

TEST_F(InputTest, TheNumberOfVariablesTakesEffectOnceTypedAndKeepsRowsThatHoldText) {
  // Regression: typing 12 into the box cut the grid to one row at the first key (b, its value
  // and its description gone, and Save wrote the cut grid); lowering 3 to 2 dropped c=4 without
  // a word.
  Start();
  SaveProject("Box", {{"a", "", "2"}, {"b", "side b", "3"}});
  auto* spin = Find<QSpinBox>("SpinBox1");
  ASSERT_EQ(spin->value(), 2);
  auto typeNumber = [&](const char* digits) {
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, digits);
  };
  typeNumber("12");
  // The 1 passed on the way never took effect.
  EXPECT_EQ(GridNames(), (QStringList{"a", "b"}));
  QTest::keyClick(spin, Qt::Key_Return);
  EXPECT_EQ(Find<QTableWidget>("StrGrid1")->rowCount(), 12);
  EXPECT_EQ(GridNames().mid(0, 2), (QStringList{"a", "b"}));
  EXPECT_EQ(Cell(1, 1), "side b");
  EXPECT_EQ(Cell(1, 2), "3");
  Click("SaveBtn");
  EXPECT_EQ(StoredValues("Box"), (QStringList{"a=2", "b=3"}));
  EXPECT_EQ(StoredRows(DetailTable(), "EqtnDtl.cds").size(), 2u);

  // Leaving the box takes the number too; empty rows go at once.
  typeNumber("3");
  Find<QWidget>("StrGrid1")->setFocus();
  EXPECT_EQ(Find<QTableWidget>("StrGrid1")->rowCount(), 3);
  EXPECT_TRUE(Dialogs.Questions.isEmpty());

  // A row that holds text goes only after a question.
  SetCell(2, 0, "c");
  SetCell(2, 2, "4");
  const QString question =
      "Lowering the Number of Variables to 2 removes row 3 of the grid, which holds text. Do you "
      "want to remove it ?";
  Dialogs.Answers = {false};
  typeNumber("2");
  QTest::keyClick(spin, Qt::Key_Return);
  EXPECT_EQ(Dialogs.Questions, QStringList{question});
  EXPECT_EQ(GridNames(), (QStringList{"a", "b", "c"}));
  EXPECT_EQ(spin->value(), 3);
  Dialogs.Answers = {true};
  typeNumber("2");
  QTest::keyClick(spin, Qt::Key_Return);
  EXPECT_EQ(Dialogs.Questions, (QStringList{question, question}));
  EXPECT_EQ(GridNames(), (QStringList{"a", "b"}));
  EXPECT_EQ(spin->value(), 2);
  // The arrows take effect at each step.
  QTest::keyClick(spin, Qt::Key_Up);
  EXPECT_EQ(Find<QTableWidget>("StrGrid1")->rowCount(), 3);
  // Several rows with text: one question for them all.
  SetCell(2, 0, "c");
  SetCell(1, 1, "side b");
  Dialogs = {};
  typeNumber("1");
  QTest::keyClick(spin, Qt::Key_Return);
  EXPECT_EQ(Dialogs.Questions,
            QStringList{"Lowering the Number of Variables to 1 removes rows 2 to 3 of the grid, "
                        "which hold text. Do you want to remove them ?"});
  EXPECT_EQ(GridNames(), (QStringList{"a", "b", "c"}));
}

TEST_F(InputTest, GoWithAnEmptyEquationClearsTheCommentUntilSaveAndDiscardBringsItBack) {
  Start();
  SaveProject("Notes", {{"a", "", "1"}});
  Type("Memo1", "my notes");
  Click("SaveBtn");
  Stop();
  const auto files = ProjectFiles();
  Start();
  Choose("Notes");
  Type("Edit1", "  ");
  Go();
  EXPECT_EQ(Text("Edit1"), "");
  EXPECT_EQ(Text("Memo1"), "");
  Dialogs.SaveAnswers = {TSaveAnswer::Discard};
  Click("QuitBtn");
  EXPECT_EQ(Dialogs.SaveQuestions.size(), 1);
  Stop();
  EXPECT_EQ(ProjectFiles(), files);
  Start();
  Choose("Notes");
  EXPECT_EQ(Text("Memo1"), "my notes");
  Go();
  EXPECT_EQ(Text("Memo1"), "");
  Click("SaveBtn");
  Stop();
  EXPECT_NE(StoredHeader("Notes", 5), u"my notes");
  EXPECT_TRUE(StoredHeader("Notes", 5).empty() || StoredHeader("Notes", 5) == u"<null>");
}

TEST_F(InputTest, CtrlZTakesBackWhatTheOperationListAndGoPutIntoTheFields) {
  // Regression: after an insertion from the operation list or after Go, Ctrl+Z did nothing,
  // even for what was typed before.
  Start();
  SetVariables({{"a", "", "2"}, {"b", "", "3"}});
  auto* edit = Find<QLineEdit>("Edit1");
  auto* list = Find<QComboBox>("CMBOPER");
  edit->setFocus();
  QTest::keyClicks(edit, "a");
  list->setCurrentIndex(list->findText("*"));
  Main().CMBOPERChange();
  ASSERT_EQ(edit->text(), "a*");
  QTest::keySequence(edit, QKeySequence::Undo);
  EXPECT_EQ(edit->text(), "a");
  QTest::keySequence(edit, QKeySequence::Undo);
  EXPECT_EQ(edit->text(), "");

  Type("Memo1", "note");
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, "a * b");
  Go();
  ASSERT_EQ(edit->text(), "a*b");
  ASSERT_EQ(Text("Memo1"), "a*b = 6\nnote");
  edit->setFocus();
  QTest::keySequence(edit, QKeySequence::Undo);
  EXPECT_EQ(edit->text(), "a * b");
  auto* memo = Find<QPlainTextEdit>("Memo1");
  memo->setFocus();
  QTest::keySequence(memo, QKeySequence::Undo);
  EXPECT_EQ(memo->toPlainText(), "note");
  // What the memo holds is what Save writes.
  Type("Edit2", "Undo");
  Click("SaveBtn");
  EXPECT_EQ(StoredHeader("Undo", 5), u"note");
  EXPECT_EQ(StoredHeader("Undo", 3), u"a * b");
}

TEST_F(InputTest, TheResultCanBeSelectedAndCopied) {
  Start();
  Type("Edit1", "6*7");
  Go();
  QApplication::processEvents();  // the window lays the label out anew for its text
  auto* result = Find<QLabel>("Label3");
  ASSERT_EQ(result->text(), "42");
  EXPECT_TRUE(result->textInteractionFlags() & Qt::TextSelectableByMouse);
  // Dragged over with the mouse, then the copy keys.
  const QRect area = result->contentsRect();
  const QPoint from(area.left() + 1, area.center().y());
  const QPoint to(area.right() - 1, area.center().y());
  QTest::mousePress(result, Qt::LeftButton, {}, from);
  QMouseEvent drag(QEvent::MouseMove, QPointF(to), QPointF(result->mapToGlobal(to)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(result, &drag);
  QTest::mouseRelease(result, Qt::LeftButton, {}, to);
  EXPECT_EQ(result->selectedText(), "42");
  QApplication::clipboard()->clear();
  QTest::keySequence(result, QKeySequence::Copy);
  EXPECT_EQ(QApplication::clipboard()->text(), "42");
}

}  // namespace
}  // namespace Zorvan::Testing
