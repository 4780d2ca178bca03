// Project storage through the main window: first start, the project lists, loading, saving,
// deleting, the stamps, Unicode and locales, and table files that cannot be read.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>

#include "app/set_optns.hpp"
#include "app/table_defs.hpp"
#include "app/table_file.hpp"
#include "app/variable_grid.hpp"
#include "app_fixture.hpp"

namespace Zorvan::Testing {
namespace {

struct TVariable {
  QString Name;
  QString Desc;
  QString Value;
};

class StorageTest : public TAppTest {
 protected:
  // A new project made and saved as a user does: Add, name, variables, Save.
  void SaveProject(const QString& name, const QList<TVariable>& variables) {
    Click("ClearBtn");
    Type("Edit2", name);
    SetVariables(variables);
    Click("SaveBtn");
    ASSERT_TRUE(Dialogs.Errors.isEmpty()) << Dialogs.Errors.join('\n').toStdString();
  }

  void SetVariables(const QList<TVariable>& variables) {
    auto* spin = Find<QSpinBox>("SpinBox1");
    int count = static_cast<int>(variables.size());
    spin->setValue(count == 1 ? 2 : 1);
    spin->setValue(count);
    for (int row = 0; row < count; ++row) {
      SetCell(row, 0, variables[row].Name);
      SetCell(row, 1, variables[row].Desc);
      SetCell(row, 2, variables[row].Value);
    }
  }

  QStringList GridNames() {
    QStringList names;
    for (int row = 0; row < Find<QTableWidget>("StrGrid1")->rowCount(); ++row) {
      names << Cell(row, 0);
    }
    return names;
  }

  static QStringList Entries(QComboBox* list) {
    QStringList entries;
    for (int i = 0; i < list->count(); ++i) entries << list->itemText(i);
    return entries;
  }

  QComboBox* OptionsList() { return Program().SetOptn1().ProjectList(); }

  // The rows a table file holds now.
  std::vector<std::vector<TFieldValue>> StoredRows(const TTableDef& def, const char* file) {
    return ReadTableFile(def, Path(file).toStdU16String()).Rows;
  }

  int StoredVariables(const QString& project, const QString& variable = {}) {
    int count = 0;
    for (const auto& row : StoredRows(DetailTable(), "EqtnDtl.cds")) {
      if (row[1] != TFieldValue(project.toStdU16String())) continue;
      if (!variable.isEmpty() && row[3] != TFieldValue(variable.toStdU16String())) continue;
      ++count;
    }
    return count;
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

  // A start-up name that no project has selects nothing and shows the last project by name.
  ChooseStartUpProject("P");
  Main().EQUATION_NAME = "Q";
  Main().SaveOptions();
  Restart();
  EXPECT_EQ(Find<QComboBox>("CMBFILE")->currentIndex(), -1);
  EXPECT_EQ(OptionsList()->currentIndex(), -1);
  EXPECT_EQ(Text("Edit2"), "Z");
  EXPECT_EQ(GridNames(), QStringList{"z"});
}

TEST_F(StorageTest, ChoosingAProjectLoadsItAndClearsTheNeedToSave) {
  Start();
  SaveProject("A", {{"a", "", "1"}});
  SaveProject("B", {{"b", "", "2"}, {"c", "", "3"}});
  Type("Edit1", "b+c");
  ASSERT_TRUE(Main().NeedSaveFlag());
  auto* list = Find<QComboBox>("CMBFILE");
  list->setCurrentIndex(list->findText("A"));
  EXPECT_EQ(Text("Edit2"), "A");
  EXPECT_EQ(GridNames(), QStringList{"a"});
  EXPECT_FALSE(Main().NeedSaveFlag());
  EXPECT_EQ(Main().LastField(), "EDIT2");
}

TEST_F(StorageTest, SavingTwiceAddsNoRowsAndARenameKeepsBothRows) {
  Start();
  SaveProject("P", {{"a", "first", "1"}, {"b", "", "2"}});
  Click("SaveBtn");
  EXPECT_EQ(StoredVariables("P"), 2);
  EXPECT_EQ(StoredRows(HeaderTable(), "EqtnHdr.cds").size(), 1u);

  SetCell(0, 0, "c");
  Click("SaveBtn");
  EXPECT_EQ(StoredVariables("P", "a"), 1);
  EXPECT_EQ(StoredVariables("P", "c"), 1);
  auto* list = Find<QComboBox>("CMBFILE");
  list->setCurrentIndex(-1);
  list->setCurrentIndex(list->findText("P"));
  EXPECT_EQ(GridNames(), (QStringList{"a", "b", "c"}));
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

TEST_F(StorageTest, ASaveStopsAtARefusedValueAndLeavesNothingOfThatRow) {
  Start();
  Click("ClearBtn");
  Type("Edit2", "P");
  SetVariables({{"a", "", "1"}, {"b", "", "3,5"}, {"c", "", "3"}});
  Click("SaveBtn");
  EXPECT_EQ(Dialogs.Errors, QStringList{"Invalid value for field 'VarValue'"});
  EXPECT_EQ(StoredVariables("P", "a"), 1);
  EXPECT_EQ(StoredVariables("P"), 1);
  // The window still notices edits after the failed save.
  EXPECT_FALSE(Main().SkipFlag());
  Type("Edit3", "changed");
  EXPECT_TRUE(Main().NeedSaveFlag());

  Dialogs.Errors.clear();
  SetCell(1, 2, "3.5");
  Click("SaveBtn");
  EXPECT_TRUE(Dialogs.Errors.isEmpty());
  EXPECT_EQ(StoredVariables("P"), 3);

  // Empty rows below the named ones stop a save until Go cuts them away.
  Find<QSpinBox>("SpinBox1")->setValue(5);
  Click("SaveBtn");
  EXPECT_EQ(Dialogs.Errors, QStringList{"Invalid value for field 'VarValue'"});
  EXPECT_EQ(StoredVariables("P"), 3);
  Dialogs.Errors.clear();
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
  // The window shows a remaining project with its own variables.
  EXPECT_EQ(Text("Edit2"), "Z");
  EXPECT_EQ(GridNames(), QStringList{"z"});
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

}  // namespace
}  // namespace Zorvan::Testing
