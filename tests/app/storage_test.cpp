// Project storage through the main window: first start, the project lists, loading, saving,
// deleting, the stamps, Unicode and locales, and table files that cannot be read.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "app/options_window.hpp"
#include "app/road_steps.hpp"
#include "app/table_defs.hpp"
#include "app/table_file.hpp"
#include "app/variable_grid.hpp"
#include "project_fixture.hpp"

namespace Zorvan::Testing {
namespace {

class StorageTest : public TProjectTest {
 protected:
  // Gives a stored project the creation stamp, with the program stopped.
  void SetStamp(const QString& project, const String& stamp) {
    TDataSet header(HeaderTable());
    header.SetFileName(Path("EqtnHdr.cds").toStdU16String());
    header.Open();
    ASSERT_TRUE(header.Locate({{u"FileName", project.toStdU16String()}}));
    header.Edit();
    header.SetValue(u"DateCreated", stamp);
    header.Post();
    header.SaveToFile();
  }

  void ChooseStartUpProject(const QString& name) {
    Click("OptnBtn");
    OptionsList()->setCurrentIndex(OptionsList()->findText(name));
    Click("OKBtn", &Program().SetOptn1());
  }
};

TEST_F(StorageTest, AFirstStartInAnEmptyFolderWaitsWithNewRecords) {
  Start();
  EXPECT_EQ(Find<QComboBox>("CMBFILE")->count(), 0);
  EXPECT_EQ(OptionsList()->count(), 0);
  EXPECT_EQ(Main().ClientDataSet1().State(), TDataSetState::dsInsert);
  EXPECT_EQ(Main().ClientDataSet2().State(), TDataSetState::dsInsert);
  EXPECT_EQ(Find<QTableWidget>("StrGrid1")->rowCount(), 7);
  EXPECT_FALSE(QFile::exists(Path("EqtnHdr.cds")));
  Stop();
  for (const char* file : {"EqtnHdr.cds", "EqtnDtl.cds", "Options.cds"}) {
    EXPECT_TRUE(QFile::exists(Path(file))) << file;
  }
  EXPECT_TRUE(StoredRows(HeaderTable(), "EqtnHdr.cds").empty());
  EXPECT_TRUE(Dialogs.Warnings.isEmpty());
}

TEST_F(StorageTest, TheStartUpProjectIsSelectedInBothListsAndLoaded) {
  Start();
  SaveProject("Z", {{"z", "", "26"}});
  SaveProject("A", {{"a", "", "1"}});
  SaveProject("P", {{"p", "pressure", "16"}, {"q", "", "17"}});
  ChooseStartUpProject("P");
  Restart();
  EXPECT_EQ(Entries(Find<QComboBox>("CMBFILE")), (QStringList{"A", "P", "Z"}));
  EXPECT_EQ(Find<QComboBox>("CMBFILE")->currentText(), "P");
  EXPECT_EQ(OptionsList()->currentText(), "P");
  EXPECT_EQ(Text("Edit2"), "P");
  EXPECT_EQ(GridNames(), (QStringList{"p", "q"}));
  EXPECT_EQ(Cell(0, 1), "pressure");
  EXPECT_EQ(Find<QSpinBox>("SpinBox1")->value(), 2);
  EXPECT_TRUE(
      QRegularExpression(R"(^\d\d/\d\d/\d{4}  \d\d:\d\d:\d\d$)").match(Text("Label5")).hasMatch())
      << Text("Label5").toStdString();
  EXPECT_FALSE(Text("Label6").isEmpty());  // the last update

  // A start-up name that no project has shows the first project by name, both lists showing it.
  ChooseStartUpProject("P");
  Main().EQUATION_NAME = "Q";
  Main().SaveOptions();
  Restart();
  EXPECT_EQ(Find<QComboBox>("CMBFILE")->currentText(), "A");
  EXPECT_EQ(OptionsList()->currentText(), "A");
  EXPECT_EQ(Text("Edit2"), "A");
  EXPECT_EQ(GridNames(), QStringList{"a"});
}

TEST_F(StorageTest, ChoosingAProjectLoadsItAndClearsTheNeedToSave) {
  Start();
  SaveProject("A", {{"a", "", "1"}});
  SaveProject("B", {{"b", "", "2"}, {"c", "", "3"}});
  Type("Edit1", "b+c");
  ASSERT_TRUE(Main().NeedSaveFlag());
  Dialogs.SaveAnswers = {TSaveAnswer::Discard};
  auto* list = Find<QComboBox>("CMBFILE");
  list->setCurrentIndex(list->findText("A"));
  EXPECT_EQ(Dialogs.SaveQuestions,
            QStringList{"Do you want to Save the changes to this Equation - B ?"});
  EXPECT_EQ(Text("Edit2"), "A");
  EXPECT_EQ(GridNames(), QStringList{"a"});
  EXPECT_FALSE(Main().NeedSaveFlag());
  EXPECT_EQ(Main().LastField(), "EDIT2");
}

TEST_F(StorageTest, SavingTwiceAddsNoRowsAndARenameReplacesTheRow) {
  Start();
  SaveProject("P", {{"a", "first", "1"}, {"b", "", "2"}});
  Click("SaveBtn");
  EXPECT_EQ(StoredVariables("P"), 2);
  EXPECT_EQ(StoredRows(HeaderTable(), "EqtnHdr.cds").size(), 1u);

  SetCell(0, 0, "c");
  Click("SaveBtn");
  EXPECT_EQ(StoredVariables("P", "a"), 0);
  EXPECT_EQ(StoredVariables("P", "c"), 1);
  auto* list = Find<QComboBox>("CMBFILE");
  list->setCurrentIndex(-1);
  list->setCurrentIndex(list->findText("P"));
  EXPECT_EQ(GridNames(), (QStringList{"b", "c"}));
}

TEST_F(StorageTest, AfterSaveTheWindowStaysOnTheProjectItSaved) {
  Start();
  SaveProject("A", {{"a", "", "1"}});
  SaveProject("Z", {{"z", "", "26"}});
  SaveProject("M", {{"m", "", "13"}});
  EXPECT_EQ(Text("Edit2"), "M");
  // The next save writes M's variables under M's header, not under the last one listed.
  SetCell(0, 2, "14");
  Click("SaveBtn");
  EXPECT_EQ(StoredVariables("M", "m"), 1);
  EXPECT_EQ(StoredVariables("Z"), 1);
  for (const auto& row : StoredRows(DetailTable(), "EqtnDtl.cds")) {
    if (row[3] == TFieldValue(String(u"m"))) {
      EXPECT_EQ(row[5], TFieldValue(14.0));
    }
    if (row[3] == TFieldValue(String(u"z"))) {
      EXPECT_EQ(row[5], TFieldValue(26.0));
    }
  }
}

TEST_F(StorageTest, ARefusedSaveLeavesTheWindowNoticingEditsAndEmptyRowsNeedNoGo) {
  Start();
  Click("ClearBtn");
  Type("Edit2", "P");
  SetVariables({{"a", "", "1"}, {"b", "", "3,5"}, {"c", "", "3"}});
  Click("SaveBtn");
  ASSERT_EQ(Dialogs.Warnings.size(), 1);
  EXPECT_TRUE(Dialogs.Warnings[0].startsWith("Row 2, Variable \"b\": "))
      << Dialogs.Warnings[0].toStdString();
  // Nothing was written: in this new folder, not even a file.
  EXPECT_FALSE(QFile::exists(Path("EqtnHdr.cds")));
  EXPECT_FALSE(QFile::exists(Path("EqtnDtl.cds")));
  // The window still notices edits after the refused save.
  EXPECT_FALSE(Main().SkipFlag());
  Type("Edit3", "changed");
  EXPECT_TRUE(Main().NeedSaveFlag());

  Dialogs.Warnings.clear();
  SetCell(1, 2, "3.5");
  Click("SaveBtn");
  EXPECT_TRUE(Dialogs.Warnings.isEmpty());
  EXPECT_EQ(StoredVariables("P"), 3);

  // Empty rows below the named ones are no variables: the save skips them, before Go as after.
  Find<QSpinBox>("SpinBox1")->setValue(5);
  SetCell(3, 1, "a description without a variable");
  Click("SaveBtn");
  EXPECT_TRUE(Dialogs.Warnings.isEmpty()) << Dialogs.Warnings.join('\n').toStdString();
  EXPECT_TRUE(Dialogs.Errors.isEmpty()) << Dialogs.Errors.join('\n').toStdString();
  EXPECT_EQ(StoredVariables("P"), 3);
  Type("Edit1", "a+b+c");
  Go();
  Click("SaveBtn");
  EXPECT_TRUE(Dialogs.Errors.isEmpty());
  EXPECT_EQ(StoredVariables("P"), 3);
}

TEST_F(StorageTest, UnicodeTextsSurviveASaveAndALoad) {
  Start();
  SaveProject(u8"\u221Ax \u2264 \u03B1", {{u8"\u03B1", u8"\u03B2 \u2264 \u03B3", "2"}});
  Type("Edit3", u8"\u03A3 of \u221A");
  Type("Edit1", u8"\u221A\u03B1");
  Click("SaveBtn");
  Restart();
  auto* list = Find<QComboBox>("CMBFILE");
  list->setCurrentIndex(list->findText(u8"\u221Ax \u2264 \u03B1"));
  EXPECT_EQ(Text("Edit2"), u8"\u221Ax \u2264 \u03B1");
  EXPECT_EQ(Text("Edit3"), u8"\u03A3 of \u221A");
  EXPECT_EQ(Text("Edit1"), u8"\u221A\u03B1");
  EXPECT_EQ(Cell(0, 0), u8"\u03B1");
  EXPECT_EQ(Cell(0, 1), u8"\u03B2 \u2264 \u03B3");
}

TEST_F(StorageTest, ValuesKeepADotAndTheirFullValueUnderAnyLocale) {
  Rtl::TScopedFormatSettings comma(Rtl::TFormatSettings{u',', u'.'});
  Start();
  SaveProject("P", {{"a", "", "0.00001"}, {"b", "", "2.5"}});
  Restart();
  auto* list = Find<QComboBox>("CMBFILE");
  list->setCurrentIndex(list->findText("P"));
  EXPECT_EQ(ParseGridNumber(Cell(0, 2).toStdU16String()), 0.00001);
  EXPECT_EQ(Cell(1, 2), "2.5");
  // Only the display rounds.
  EXPECT_EQ(TVariableGrid::ValueDisplay(Cell(0, 2)), "0.0000");
  EXPECT_EQ(TVariableGrid::ValueDisplay(Cell(1, 2)), "2.5000");
}

TEST_F(StorageTest, DeletingAProjectHappensOnlyOnYes) {
  Start();
  SaveProject("A", {{"a", "", "1"}});
  SaveProject("P", {{"p", "", "16"}, {"q", "", "17"}});
  SaveProject("Z", {{"z", "", "26"}});
  auto* list = Find<QComboBox>("CMBFILE");
  list->setCurrentIndex(list->findText("P"));
  Leave("Edit2");

  Dialogs.Answers = {false};
  Click("DeleteBtn");
  EXPECT_EQ(Dialogs.Questions,
            QStringList{"Do you want to Delete this Equation - P from Database ?"});
  EXPECT_EQ(Entries(list), (QStringList{"A", "P", "Z"}));
  EXPECT_EQ(StoredVariables("P"), 2);

  Leave("Edit2");
  Dialogs.Answers = {true};
  Click("DeleteBtn");
  EXPECT_TRUE(Dialogs.Warnings.isEmpty()) << Dialogs.Warnings.join('\n').toStdString();
  EXPECT_EQ(Entries(list), (QStringList{"A", "Z"}));
  EXPECT_EQ(Entries(OptionsList()), (QStringList{"A", "Z"}));
  EXPECT_EQ(StoredVariables("P"), 0);
  EXPECT_EQ(StoredVariables("A") + StoredVariables("Z"), 2);
  EXPECT_EQ(StoredRows(HeaderTable(), "EqtnHdr.cds").size(), 2u);
  // P, whose name was left last, was the start-up project: there is none now, and the window
  // shows the first project with its own variables, both lists showing it.
  EXPECT_EQ(Main().EQUATION_NAME, "");
  EXPECT_EQ(Text("Edit2"), "A");
  EXPECT_EQ(GridNames(), QStringList{"a"});
  EXPECT_EQ(list->currentText(), "A");
  EXPECT_EQ(OptionsList()->currentText(), "A");
}

TEST_F(StorageTest, AFailedDeletionWarnsAndLeavesBothFilesAsTheyWere) {
  Start();
  SaveProject("A", {{"a", "", "1"}});
  SaveProject("P", {{"p", "", "16"}});
  auto* list = Find<QComboBox>("CMBFILE");
  list->setCurrentIndex(list->findText("P"));
  Leave("Edit2");
  // Someone else's table takes the detail file's place while the window is open.
  ASSERT_TRUE(QFile::remove(Path("EqtnDtl.cds")));
  {
    TDataSet other(OptionsTable());
    other.SetFileName(Path("EqtnDtl.cds").toStdU16String());
    other.CreateDataSet();
    other.SaveToFile();
  }
  Dialogs.Answers = {true};
  Click("DeleteBtn");
  ASSERT_EQ(Dialogs.Warnings.size(), 1);
  EXPECT_TRUE(Dialogs.Warnings[0].startsWith("The Equation could not be Deleted from Database: "))
      << Dialogs.Warnings[0].toStdString();
  EXPECT_EQ(StoredRows(HeaderTable(), "EqtnHdr.cds").size(), 2u);
  EXPECT_NO_THROW(ReadTableFile(OptionsTable(), Path("EqtnDtl.cds").toStdU16String()));
  EXPECT_EQ(Entries(list), (QStringList{"A", "P"}));
  EXPECT_EQ(Text("Edit2"), "P");
  EXPECT_EQ(Main().ClientDataSet2().RecordCount(), 1);
}

TEST_F(StorageTest, AnUnreadableTableFileIsMovedAsideAndReported) {
  {
    QFile spoilt(Path("EqtnHdr.cds"));
    ASSERT_TRUE(spoilt.open(QIODevice::WriteOnly));
    spoilt.write("not a table");
  }
  Start();
  ASSERT_EQ(Dialogs.Warnings.size(), 1);
  EXPECT_TRUE(Dialogs.Warnings[0].contains(Path("EqtnHdr.cds.unreadable")))
      << Dialogs.Warnings[0].toStdString();
  QFile aside(Path("EqtnHdr.cds.unreadable"));
  ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
  EXPECT_EQ(aside.readAll(), "not a table");
  EXPECT_EQ(Main().ClientDataSet1().State(), TDataSetState::dsInsert);
  SaveProject("P", {{"p", "", "1"}});
  EXPECT_EQ(StoredRows(HeaderTable(), "EqtnHdr.cds").size(), 1u);
}

TEST_F(StorageTest, DeletingANewProjectDiscardsItAndTouchesNoStoredRow) {
  Start();
  SaveProject("Alpha", {{"a", "", "1"}});
  SaveProject("O'Neil", {{"o", "", "2"}});
  SaveProject("Zeta", {{"z", "", "26"}, {"y", "", "25"}});
  Restart();
  const std::map<QString, QByteArray> files = ProjectFiles();
  struct TCase {
    const char* Loaded;  // the project shown before Add
    const char* Typed;   // the name the new project was given
    // The project shown then: the start-up project, which leaving the name makes the name
    // typed, or the first one when no project has that name.
    const char* Shown;
    QStringList Variables;
  };
  const TCase cases[] = {
      {"", "", "Alpha", {"a"}}, {"Zeta", "", "Alpha", {"a"}}, {"Zeta", "O'Neil", "O'Neil", {"o"}}};
  for (const TCase& c : cases) {
    if (*c.Loaded) Choose(c.Loaded);
    Click("ClearBtn");
    if (*c.Typed) Type("Edit2", c.Typed);
    Dialogs.Questions.clear();
    Dialogs.Answers = {true};
    Click("DeleteBtn");
    EXPECT_EQ(Dialogs.Questions, QStringList{QString("Do you want to Delete this Equation - ") +
                                             c.Typed + " from Database ?"})
        << c.Loaded;
    EXPECT_TRUE(Dialogs.Warnings.isEmpty()) << Dialogs.Warnings.join('\n').toStdString();
    EXPECT_TRUE(Dialogs.Errors.isEmpty()) << Dialogs.Errors.join('\n').toStdString();
    EXPECT_EQ(ProjectFiles(), files) << c.Loaded;
    EXPECT_EQ(Entries(Find<QComboBox>("CMBFILE")), (QStringList{"Alpha", "O'Neil", "Zeta"}));
    EXPECT_EQ(Text("Edit2"), c.Shown) << c.Loaded;
    EXPECT_EQ(Find<QComboBox>("CMBFILE")->currentText(), c.Shown) << c.Loaded;
    EXPECT_EQ(GridNames(), c.Variables) << c.Loaded;
  }
  Restart();
  EXPECT_EQ(StoredRows(HeaderTable(), "EqtnHdr.cds").size(), 3u);
  EXPECT_EQ(StoredVariables("O'Neil"), 1);

  // A saved project that is loaded is deleted, exactly it and its variables.
  Choose("O'Neil");
  Leave("Edit2");
  Dialogs.Answers = {true};
  Click("DeleteBtn");
  EXPECT_EQ(Entries(Find<QComboBox>("CMBFILE")), (QStringList{"Alpha", "Zeta"}));
  EXPECT_EQ(StoredRows(HeaderTable(), "EqtnHdr.cds").size(), 2u);
  EXPECT_EQ(StoredVariables("O'Neil"), 0);
  EXPECT_EQ(StoredVariables("Alpha"), 1);
  EXPECT_EQ(StoredVariables("Zeta"), 2);
}

TEST_F(StorageTest, PastedTextsReachTheFilesAsValidUnicodeAndNoneIsCut) {
  const QString emoji = QString::fromUtf16(u"\U0001F600");
  const QString lone = QString("lone") + QChar(0xD800) + "X";
  const QString loneLow = QString("v") + QChar(0xDC00) + "w";
  Start();
  Click("ClearBtn");
  // The name's field holds 50 code units: a text of 51 is refused whole, one of 50 is taken,
  // the emoji as the 49th and 50th.
  auto* name = Find<QLineEdit>("Edit2");
  Paste(name, lone + QString(43, 'n') + emoji);
  EXPECT_EQ(name->text(), "");
  Paste(name, lone + QString(42, 'n') + emoji);
  EXPECT_EQ(name->text(), lone + QString(42, 'n') + emoji);
  // A variable's description holds 100.
  Find<QSpinBox>("SpinBox1")->setValue(1);
  SetCell(0, 0, "v");
  SetCell(0, 1, "");
  auto* grid = Find<QTableWidget>("StrGrid1");
  grid->editItem(grid->item(0, 1));
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  Paste(editor, loneLow + QString(96, 'x') + emoji);
  EXPECT_EQ(editor->text(), "");
  Paste(editor, loneLow + QString(95, 'x') + emoji);
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();  // the grid takes the edit once the key is handled
  EXPECT_EQ(Cell(0, 1), loneLow + QString(95, 'x') + emoji);
  EXPECT_EQ(Dialogs.Warnings.size(), 2) << Dialogs.Warnings.join('\n').toStdString();
  Dialogs.Warnings.clear();
  SetCell(0, 2, "1");
  Click("SaveBtn");
  Click("SaveBtn");  // the second save finds the row it wrote
  ASSERT_TRUE(Dialogs.Errors.isEmpty()) << Dialogs.Errors.join('\n').toStdString();
  ASSERT_TRUE(Dialogs.Warnings.isEmpty()) << Dialogs.Warnings.join('\n').toStdString();

  const String storedName = u"lone\uFFFDX" + String(42, u'n') + u"\U0001F600";
  const String storedDesc = u"v\uFFFDw" + String(95, u'x') + u"\U0001F600";
  const auto headers = StoredRows(HeaderTable(), "EqtnHdr.cds");
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0][1], TFieldValue(storedName));
  const auto variables = StoredRows(DetailTable(), "EqtnDtl.cds");
  ASSERT_EQ(variables.size(), 1u);
  EXPECT_EQ(variables[0][1], TFieldValue(storedName));
  EXPECT_EQ(variables[0][4], TFieldValue(storedDesc));
  Restart();
  EXPECT_EQ(Text("Edit2"), QString::fromStdU16String(storedName));
  EXPECT_EQ(Cell(0, 1), QString::fromStdU16String(storedDesc));
}

TEST_F(StorageTest, TableFilesOfNoBytesAreTakenAsMissing) {
  // What a program killed during its very first save leaves.
  for (const char* file : {"EqtnHdr.cds", "EqtnDtl.cds", "Options.cds"}) {
    QFile empty(Path(file));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly)) << file;
  }
  Start();
  EXPECT_TRUE(Dialogs.Warnings.isEmpty()) << Dialogs.Warnings.join('\n').toStdString();
  EXPECT_TRUE(Dialogs.Errors.isEmpty()) << Dialogs.Errors.join('\n').toStdString();
  EXPECT_EQ(Main().ClientDataSet1().State(), TDataSetState::dsInsert);
  SaveProject("P", {{"p", "", "1"}});
  Stop();
  EXPECT_EQ(QDir(QDir::currentPath()).entryList({"*.unreadable*"}), QStringList{});
  EXPECT_EQ(StoredRows(HeaderTable(), "EqtnHdr.cds").size(), 1u);
  EXPECT_EQ(StoredVariables("P", "p"), 1);
  // Closing writes a table whose file held nothing, even unchanged.
  EXPECT_TRUE(StoredRows(OptionsTable(), "Options.cds").empty());
}

TEST_F(StorageTest, AFailedDeletionNamesTheFileThatFailed) {
  Start();
  SaveProject("A", {{"a", "", "1"}});
  SaveProject("P", {{"p", "", "16"}});
  const std::map<QString, QByteArray> files = ProjectFiles();
  const QString detail = Path("EqtnDtl.cds");
  struct TCase {
    const char* Name;
    std::function<bool()> Spoil;  // false when it cannot spoil the file here
    std::function<void()> Mend;
  };
  const TCase cases[] = {
      {"its journal cannot be made", [&] { return QDir().mkdir(detail + "-journal"); },
       [&] { QDir().rmdir(detail + "-journal"); }},
      // Only where read-only files are refused (not to the administrator).
      {"read-only",
       [&] {
         QFile::setPermissions(detail, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
         return !QFileInfo(detail).isWritable();
       },
       [&] { QFile::setPermissions(detail, QFileDevice::ReadOwner | QFileDevice::WriteOwner); }},
  };
  for (const TCase& c : cases) {
    Choose("P");
    Leave("Edit2");
    Dialogs.Warnings.clear();
    bool spoilt = c.Spoil();
    if (spoilt) {
      Dialogs.Answers = {true};
      Click("DeleteBtn");
      ASSERT_EQ(Dialogs.Warnings.size(), 1) << c.Name;
      EXPECT_TRUE(Dialogs.Warnings[0].startsWith(
          "The Equation could not be Deleted from Database: Cannot write the table file \"" +
          detail + "\": "))
          << Dialogs.Warnings[0].toStdString();
      EXPECT_EQ(ProjectFiles(), files) << c.Name;
    }
    c.Mend();
  }
}

TEST_F(StorageTest, WhatNeedsATableThatCouldNotBeOpenedSaysWhichAndWhy) {
  Start();
  SaveProject("P", {{"p", "", "1"}});
  Stop();
  // Reading the header now fails: SQLite cannot look into what stands where its journal goes.
  ASSERT_TRUE(QDir().mkdir(Path("EqtnHdr.cds-journal")));
  Start();
  ASSERT_EQ(Dialogs.Errors.size(), 1);
  const QString failure = Dialogs.Errors[0];
  EXPECT_TRUE(failure.startsWith("Cannot read the table file \"" + Path("EqtnHdr.cds") + "\": "))
      << failure.toStdString();
  const QString notOpen = "The table EqtnHdr is not open: " + failure;
  for (const char* button : {"SaveBtn", "ClearBtn"}) {
    Dialogs.Errors.clear();
    Click(button);
    EXPECT_EQ(Dialogs.Errors, QStringList{notOpen}) << button;
  }
  Dialogs.Errors.clear();
  Leave("Edit2");
  Click("DeleteBtn");
  EXPECT_EQ(Dialogs.Errors, QStringList{notOpen});
  EXPECT_TRUE(Dialogs.Questions.isEmpty());
  Type("Edit1", "1+2");
  Go();
  EXPECT_EQ(Text("Label8"), "ERROR: " + notOpen);
  // The detail table opened all the same, and nothing was written.
  EXPECT_TRUE(Main().ClientDataSet2().Active());
  Stop();
  EXPECT_EQ(StoredVariables("P", "p"), 1);
}

TEST_F(StorageTest, AFolderInPlaceOfATableFileIsReportedAtStart) {
  Start();
  SaveProject("P", {{"p", "", "1"}});
  Stop();
  const char* const names[] = {"Options.cds", "EqtnHdr.cds", "EqtnDtl.cds"};
  for (int i = 0; i < 3; ++i) {
    const QString file = Path(names[i]);
    ASSERT_TRUE(QFile::rename(file, file + ".kept"));
    ASSERT_TRUE(QDir().mkdir(file));
    Dialogs.Errors.clear();
    Start();
    EXPECT_EQ(Dialogs.Errors,
              QStringList{"Cannot read the table file \"" + file + "\": it is a folder"});
    EXPECT_TRUE(Dialogs.Warnings.isEmpty()) << Dialogs.Warnings.join('\n').toStdString();
    // That table stays closed, and the others open.
    TDataSet* tables[] = {&Main().ClientDataSet3(), &Main().ClientDataSet1(),
                          &Main().ClientDataSet2()};
    for (int t = 0; t < 3; ++t) EXPECT_EQ(tables[t]->Active(), t != i) << names[i];
    Stop();
    EXPECT_TRUE(QFileInfo(file).isDir()) << names[i];
    ASSERT_TRUE(QDir().rmdir(file));
    ASSERT_TRUE(QFile::rename(file + ".kept", file));
  }
  EXPECT_EQ(QDir(QDir::currentPath()).entryList({"*.unreadable*"}), QStringList{});
}

TEST_F(StorageTest, LeavingAProjectWithUnsavedEditsAsksAndOnlySaveChangesTheFiles) {
  // Regression: choosing another project posted the pending edit and closing wrote it, so a
  // saved project lost its equation and comment without Save (Add the same).
  const QString comment = QString(95, 'c');
  Start();
  SaveProject("Area", {{"a", "", "1"}, {"b", "", "2"}, {"c", "", "3"}});
  Type("Edit1", "a*b*c");
  Type("Memo1", comment);
  Click("SaveBtn");
  SaveProject("Other", {{"x", "", "1"}});
  Stop();
  const std::map<QString, QByteArray> files = ProjectFiles();

  struct TEdit {
    const char* Name;
    std::function<void()> Make;
    QString Equation;  // what the edit leaves
    QString Comment;
    bool NeedsSave;  // the flag of changes
  };
  const TEdit edits[] = {
      {"the equation emptied and Enter",
       [&] {
         Type("Edit1", "");
         QTest::keyClick(Find<QWidget>("Edit1"), Qt::Key_Return);
       },
       "", "", true},
      {"a line of Go", [&] { Go(); }, "a*b*c", "a*b*c = 6\n" + comment, false},
  };
  struct TLeave {
    const char* Name;
    std::function<void()> Act;
    QString Shown;  // the project shown afterwards
  };
  const TLeave leaves[] = {{"choosing another project", [&] { Choose("Other"); }, "Other"},
                           {"Add", [&] { Click("ClearBtn"); }, ""}};
  const TSaveAnswer answers[] = {TSaveAnswer::Save, TSaveAnswer::Discard, TSaveAnswer::Cancel};
  for (const TEdit& edit : edits) {
    for (const TLeave& leave : leaves) {
      for (TSaveAnswer answer : answers) {
        const std::string name = std::string(edit.Name) + ", " + leave.Name + ", answer " +
                                 std::to_string(static_cast<int>(answer));
        WriteProjectFiles(files);
        Start();
        Choose("Area");
        edit.Make();
        ASSERT_EQ(Text("Memo1"), edit.Comment) << name;
        Dialogs.SaveQuestions.clear();
        Dialogs.Warnings.clear();
        Dialogs.SaveAnswers = {answer};
        leave.Act();
        EXPECT_EQ(Dialogs.SaveQuestions,
                  QStringList{"Do you want to Save the changes to this Equation - Area ?"})
            << name;
        EXPECT_TRUE(Dialogs.Errors.isEmpty()) << name;
        if (answer == TSaveAnswer::Cancel) {
          // The window stays on the project with the edit, and the list shows it.
          EXPECT_EQ(Text("Edit2"), "Area") << name;
          EXPECT_EQ(Text("Edit1"), edit.Equation) << name;
          EXPECT_EQ(Text("Memo1"), edit.Comment) << name;
          EXPECT_EQ(Find<QComboBox>("CMBFILE")->currentText(), "Area") << name;
          EXPECT_EQ(Main().NeedSaveFlag(), edit.NeedsSave) << name;
        } else {
          EXPECT_EQ(Text("Edit2"), leave.Shown) << name;
          EXPECT_FALSE(Main().NeedSaveFlag()) << name;
        }
        // Quit asks again while the edit is there (and the question is cancelled again).
        const bool kept = answer == TSaveAnswer::Cancel;
        Click("QuitBtn");
        EXPECT_EQ(Main().isVisible(), kept) << name;
        EXPECT_EQ(Dialogs.SaveQuestions.size(), kept ? 2 : 1) << name;
        EXPECT_TRUE(Dialogs.Warnings.isEmpty()) << name;
        Stop();
        if (answer != TSaveAnswer::Save) {
          EXPECT_EQ(ProjectFiles(), files) << name;
          continue;
        }
        // The save path saved the edit.
        EXPECT_NE(ProjectFiles(), files) << name;
        Start();
        Choose("Area");
        EXPECT_EQ(Text("Edit1"), edit.Equation) << name;
        EXPECT_EQ(Text("Memo1"), edit.Comment) << name;
        Stop();
      }
    }
  }
}

TEST_F(StorageTest, AFailedSaveBeforeLeavingKeepsTheProjectShown) {
  Start();
  SaveProject("A", {{"a", "", "1"}});
  SaveProject("B", {{"b", "", "2"}});
  Type("Edit3", "changed");
  SetCell(0, 2, "not a number");
  Dialogs.SaveAnswers = {TSaveAnswer::Save};
  Choose("A");
  EXPECT_EQ(Dialogs.Warnings, QStringList{"Row 1, Variable \"b\": the Value \"not a number\" is "
                                          "not a number. Write numbers with \".\" as decimal "
                                          "point.\n\nNothing was Saved."});
  EXPECT_EQ(Text("Edit2"), "B");
  EXPECT_EQ(Text("Edit3"), "changed");
  EXPECT_EQ(Find<QComboBox>("CMBFILE")->currentText(), "B");
  EXPECT_TRUE(Main().NeedSaveFlag());
}

TEST_F(StorageTest, DeletingAProjectWithUnsavedEditsAsksFirstAndAFailureWritesNothing) {
  // Regression: a deletion posted the project's pending edits first, and when it failed,
  // closing wrote them.
  Start();
  SaveProject("A", {{"a", "", "1"}});
  SaveProject("P", {{"p", "", "16"}});
  Choose("P");
  Type("Edit3", "not saved");
  Leave("Edit2");
  ASSERT_TRUE(QDir().mkdir(Path("EqtnDtl.cds-journal")));  // the transaction cannot start
  const std::map<QString, QByteArray> files = ProjectFiles();
  // Cancel keeps the edits and deletes nothing.
  Dialogs.SaveAnswers = {TSaveAnswer::Cancel};
  Click("DeleteBtn");
  EXPECT_EQ(Dialogs.SaveQuestions,
            QStringList{"Do you want to Save the changes to this Equation - P ?"});
  EXPECT_TRUE(Dialogs.Questions.isEmpty());
  EXPECT_EQ(Text("Edit3"), "not saved");
  EXPECT_TRUE(Main().NeedSaveFlag());
  // Discard gives them up; the deletion that then fails puts the project back as stored.
  Leave("Edit2");
  Dialogs.SaveAnswers = {TSaveAnswer::Discard};
  Dialogs.Answers = {true};
  Click("DeleteBtn");
  EXPECT_EQ(Dialogs.Questions,
            QStringList{"Do you want to Delete this Equation - P from Database ?"});
  ASSERT_EQ(Dialogs.Warnings.size(), 1);
  EXPECT_EQ(Text("Edit2"), "P");
  EXPECT_EQ(Text("Edit3"), "");
  EXPECT_FALSE(Main().NeedSaveFlag());
  EXPECT_EQ(Entries(Find<QComboBox>("CMBFILE")), (QStringList{"A", "P"}));
  Stop();
  EXPECT_EQ(ProjectFiles(), files);
}

TEST_F(StorageTest, TheCreationStampIsThatOfTheProjectShown) {
  // Regression: after Delete the window showed the next project with the deleted one's stamp,
  // and after Add the new project showed the previous one's.
  Start();
  SaveProject("A", {{"a", "", "1"}});
  SaveProject("P", {{"p", "", "16"}});
  SaveProject("Z", {{"z", "", "26"}});
  Stop();
  SetStamp("A", u"20240101080001");
  SetStamp("P", u"20240202090002");
  SetStamp("Z", u"20240303100003");
  const std::map<QString, QString> stamps = {
      {"A", "01/01/2024  08:00:01"}, {"P", "02/02/2024  09:00:02"}, {"Z", "03/03/2024  10:00:03"}};
  Start();
  Choose("P");
  EXPECT_EQ(Text("Label5"), stamps.at("P"));
  Leave("Edit2");
  Dialogs.Answers = {true};
  Click("DeleteBtn");
  ASSERT_TRUE(Dialogs.Warnings.isEmpty()) << Dialogs.Warnings.join('\n').toStdString();
  ASSERT_EQ(Text("Edit2"), "A");
  EXPECT_EQ(Text("Label5"), stamps.at("A"));

  Choose("Z");
  EXPECT_EQ(Text("Label5"), stamps.at("Z"));
  Click("ClearBtn");
  EXPECT_EQ(Text("Label5"), "");
  // A new project discarded by Delete: the window shows a stored one again, with its stamp.
  Dialogs.Answers = {true};
  Leave("Edit2");
  Click("DeleteBtn");
  EXPECT_EQ(Text("Edit2"), "A");
  EXPECT_EQ(Text("Label5"), stamps.at("A"));
  // A new project gets its own stamp once saved.
  SaveProject("N", {{"n", "", "1"}});
  const QString stamp = Text("Label5");
  EXPECT_TRUE(QRegularExpression(R"(^\d\d/\d\d/\d{4}  \d\d:\d\d:\d\d$)").match(stamp).hasMatch())
      << stamp.toStdString();
  EXPECT_EQ(stamp, QString::fromStdU16String(
                       StampToDisplay(Main().ClientDataSet1().AsString(u"DateCreated"))));
}

TEST_F(StorageTest, ClosingReportsAFailureOfAnyKind) {
  // Regression: closing the tables dropped a library exception without a word, and then showed
  // the library's own text; the user reads the engine's message naming the kind of fault.
  class TFailingLink : public IDataLink {
   public:
    bool Armed = false;
    void DataSetChanged() override {
      if (Armed) throw std::runtime_error("the library failed");
    }
    void FieldChanged(int) override {}
    void UpdateData() override {}
  } link;
  Start();
  SaveProject("P", {{"p", "", "1"}});
  Main().ClientDataSet1().AddLink(&link);
  link.Armed = true;
  EXPECT_TRUE(Main().close());
  Main().ClientDataSet1().RemoveLink(&link);
  EXPECT_EQ(Dialogs.Errors, QStringList{"Internal fault (runtime error)."});
  // The other tables closed all the same.
  EXPECT_FALSE(Main().ClientDataSet2().Active());
  EXPECT_FALSE(Main().ClientDataSet3().Active());
}

}  // namespace
}  // namespace Zorvan::Testing
