// Each project is its own record: a name belongs to one project, the variables go with the
// record (also in tables that an earlier version wrote with two projects of one name), the list
// always shows the project the window shows, every stored variable is kept, Save and Delete
// write only the rows of the project they touch, and Delete works from the keyboard and puts
// everything back after any failure. Checked on the table files.
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "project_fixture.hpp"
#include "table_rows.hpp"

namespace Zorvan::Testing {
namespace {

const QString NothingSaved = "\n\nNothing was Saved.";

class ProjectRecordsTest : public TProjectTest {
 protected:
  struct TStoredProject {
    std::int64_t Id;
    QString Name;
    QList<TVariable> Variables;
  };

  // Tables as an earlier version of the program (or another tool) wrote them, in its format:
  // the projects in this order, their variables after them, the start-up project in the options.
  void WriteTables(const std::vector<TStoredProject>& projects, const QString& startUp = {}) {
    const TDateTime moment{1735732800000};
    TTableWrite header{&HeaderTable(), Path("EqtnHdr.cds").toStdU16String(), {}, {}};
    TTableWrite detail{&DetailTable(), Path("EqtnDtl.cds").toStdU16String(), {}, {}};
    std::int64_t variableId = 0;
    for (const TStoredProject& project : projects) {
      const String name = project.Name.toStdU16String();
      header.Content.Rows.push_back({project.Id, name, String(u"about " + name), String(),
                                     TFieldValue(), String(u"a comment\r\n"),
                                     String(u"20250101120000"), moment});
      for (const TVariable& variable : project.Variables) {
        detail.Content.Rows.push_back(
            {++variableId, name, project.Id, variable.Name.toStdU16String(),
             variable.Desc.isEmpty() ? TFieldValue() : TFieldValue(variable.Desc.toStdU16String()),
             variable.Value.toDouble(), String(u"20250101120000"), moment});
      }
      header.Content.NextAutoInc = std::max(header.Content.NextAutoInc, project.Id + 1);
    }
    detail.Content.NextAutoInc = variableId + 1;
    WriteTableFiles({&header, 1});
    WriteTableFiles({&detail, 1});
    if (!startUp.isEmpty()) {
      TTableWrite options{&OptionsTable(), Path("Options.cds").toStdU16String(), {}, {}};
      options.Content.Rows.push_back(
          {std::int64_t{1}, String(u"Air.Style"), startUp.toStdU16String(), moment});
      options.Content.NextAutoInc = 2;
      WriteTableFiles({&options, 1});
    }
  }

  std::map<std::int64_t, std::string> Rows(const char* file) {
    return FileRows(Path(file).toStdU16String());
  }

  // The stored variables of the project record with that ID, each as name=value.
  QStringList StoredValuesOf(std::int64_t id) {
    QStringList values;
    for (const auto& row : StoredRows(DetailTable(), "EqtnDtl.cds")) {
      if (row[2] != TFieldValue(id)) continue;
      const auto* value = std::get_if<double>(&row[5]);
      values << QString::fromStdU16String(std::get<String>(row[3])) + "=" +
                    (value ? QString::number(*value) : QString("<null>"));
    }
    values.sort();
    return values;
  }

  QString StoredStartUpProject() {
    const auto rows = StoredRows(OptionsTable(), "Options.cds");
    if (rows.empty()) return "<no row>";
    const auto* name = std::get_if<String>(&rows[0][2]);
    return name ? QString::fromStdU16String(*name) : QString();
  }

  // Ends the program without closing its tables, so that no file is written.
  void FreeWindowsWithoutClosing() {
    Main().ClientDataSet1().SetFileName(Path("not-written-1").toStdU16String());
    Main().ClientDataSet2().SetFileName(Path("not-written-2").toStdU16String());
    Main().ClientDataSet3().SetFileName(Path("not-written-3").toStdU16String());
    Stop();
    for (const char* name : {"not-written-1", "not-written-2", "not-written-3"}) {
      QFile::remove(Path(name));
    }
  }

  void ChooseEntry(int entry) { Find<QComboBox>("CMBFILE")->setCurrentIndex(entry); }
  QString ListShows() { return Find<QComboBox>("CMBFILE")->currentText(); }

  void ChooseStartUpProject(const QString& name) {
    Click("OptnBtn");
    OptionsList()->setCurrentIndex(OptionsList()->findText(name));
    Click("OKBtn", &Program().SetOptn1());
  }

  // Delete of the project shown, confirmed, after its name was left.
  void DeleteShownProject() {
    Leave("Edit2");
    Dialogs.Answers = {true};
    Click("DeleteBtn");
  }
};

TEST_F(ProjectRecordsTest, ANameThatAnotherProjectHoldsIsRefusedAndNothingIsWritten) {
  Start();
  SaveProject("Vol", {{"x", "", "2"}, {"y", "", "3"}});
  SaveProject("Other", {{"z", "", "1"}});
  const std::map<QString, QByteArray> files = ProjectFiles();
  struct TCase {
    const char* Name;
    std::function<void()> Edit;
  };
  const TCase cases[] = {
      {"a new project",
       [&] {
         Click("ClearBtn");
         Type("Edit2", "Vol");
         SetVariables({{"x", "", "100"}});
       }},
      {"a renamed project",
       [&] {
         Choose("Other");
         Type("Edit2", "Vol");
       }},
  };
  for (const TCase& c : cases) {
    c.Edit();
    Dialogs.Warnings.clear();
    Click("SaveBtn");
    EXPECT_EQ(Dialogs.Warnings,
              QStringList{"All Projects must have a Unique Name: another Project is named "
                          "\"Vol\" already." +
                          NothingSaved})
        << c.Name;
    EXPECT_EQ(ProjectFiles(), files) << c.Name;
    EXPECT_EQ(Entries(Find<QComboBox>("CMBFILE")), (QStringList{"Other", "Vol"})) << c.Name;
    EXPECT_EQ(Text("Edit2"), "Vol") << c.Name;  // the edit stays for the user to mend
    Dialogs.SaveAnswers = {TSaveAnswer::Discard};
    Choose("Vol");
    EXPECT_EQ(GridNames(), (QStringList{"x", "y"})) << c.Name;
  }
  // Names are compared as they are stored: case and blanks count, and a project keeps its own.
  Dialogs.Warnings.clear();
  Click("SaveBtn");
  SaveProject("vol", {{"v", "", "1"}});
  SaveProject("Vol ", {{"w", "", "1"}});
  EXPECT_TRUE(Dialogs.Warnings.isEmpty()) << Dialogs.Warnings.join('\n').toStdString();
  EXPECT_EQ(Entries(Find<QComboBox>("CMBFILE")), (QStringList{"Other", "Vol", "Vol ", "vol"}));
}

TEST_F(ProjectRecordsTest, AProjectWithoutANameIsRefusedAndNothingIsWritten) {
  // In a new folder, nothing is written: not even a file.
  for (const char* name : {"", "   "}) {
    Start();
    Type("Edit2", name);
    SetVariables({{"k", "", "3"}});
    Type("Edit1", "k*2");
    Go();
    Click("SaveBtn");
    EXPECT_EQ(Dialogs.Warnings, QStringList{"The Project must have a Name." + NothingSaved})
        << '"' << name << '"';
    EXPECT_FALSE(QFile::exists(Path("EqtnHdr.cds")));
    EXPECT_FALSE(QFile::exists(Path("EqtnDtl.cds")));
    Dialogs = {};
    FreeWindowsWithoutClosing();
  }
  // A stored project renamed to nothing is refused the same way.
  Start();
  SaveProject("P", {{"p", "", "1"}});
  const std::map<QString, QByteArray> files = ProjectFiles();
  Type("Edit2", " ");
  Click("SaveBtn");
  EXPECT_EQ(Dialogs.Warnings, QStringList{"The Project must have a Name." + NothingSaved});
  EXPECT_EQ(ProjectFiles(), files);
}

TEST_F(ProjectRecordsTest, TwoProjectsOfOneNameFromAnEarlierVersionEachKeepTheirOwnVariables) {
  // Tables that an earlier version wrote: two projects named Vol, and one without a name.
  WriteTables({{1, "Vol", {{"x", "", "2"}, {"y", "", "3"}}},
               {2, "Vol", {{"x", "", "100"}}},
               {3, "", {{"k", "", "3"}}},
               {4, "Zed", {{"z", "", "1"}}}});
  Start();
  auto* list = Find<QComboBox>("CMBFILE");
  ASSERT_EQ(Entries(list), (QStringList{"", "Vol", "Vol", "Zed"}));
  // Each entry shows its own project, the one without a name too.
  const std::pair<int, QStringList> shown[] = {
      {1, {"x", "y"}}, {2, {"x"}}, {0, {"k"}}, {1, {"x", "y"}}, {2, {"x"}}};
  for (const auto& [entry, names] : shown) {
    ChooseEntry(entry);
    EXPECT_EQ(list->currentIndex(), entry);
    EXPECT_EQ(GridNames(), names) << entry;
  }
  EXPECT_EQ(Cell(0, 2), "100");
  // The second Vol keeps its name at Save and writes only into its own rows.
  SetCell(0, 2, "101");
  Click("SaveBtn");
  EXPECT_TRUE(Dialogs.Warnings.isEmpty()) << Dialogs.Warnings.join('\n').toStdString();
  EXPECT_EQ(StoredValuesOf(1), (QStringList{"x=2", "y=3"}));
  EXPECT_EQ(StoredValuesOf(2), QStringList{"x=101"});
  // Delete of the first Vol leaves the other's rows as they were.
  ChooseEntry(1);
  const std::map<std::int64_t, std::string> afterSave = Rows("EqtnDtl.cds");
  DeleteShownProject();
  EXPECT_TRUE(Dialogs.Warnings.isEmpty()) << Dialogs.Warnings.join('\n').toStdString();
  std::map<std::int64_t, std::string> expected = afterSave;
  expected.erase(1);
  expected.erase(2);  // x and y of the first Vol
  EXPECT_EQ(Rows("EqtnDtl.cds"), expected);
  EXPECT_EQ(StoredValuesOf(2), QStringList{"x=101"});
  EXPECT_EQ(Entries(list), (QStringList{"", "Vol", "Zed"}));
  // The project without a name is deleted as any other.
  ChooseEntry(0);
  ASSERT_EQ(GridNames(), QStringList{"k"});
  DeleteShownProject();
  EXPECT_EQ(StoredValuesOf(3), QStringList{});
  EXPECT_EQ(Entries(list), (QStringList{"Vol", "Zed"}));
}

TEST_F(ProjectRecordsTest, TheListAlwaysShowsTheProjectTheWindowShows) {
  Start();
  SaveProject("Area", {{"a", "", "1"}});
  SaveProject("Obi", {{"o", "", "2"}});
  SaveProject("Zed", {{"z", "", "3"}});
  // Into the name, then the description of Area; another project chosen, changed and saved.
  Choose("Area");
  Leave("Edit2");
  Choose("Obi");
  Type("Edit3", "changed");
  Click("SaveBtn");
  EXPECT_EQ(Text("Edit2"), "Obi");
  EXPECT_EQ(ListShows(), "Obi");
  Choose("Area");
  EXPECT_EQ(Text("Edit2"), "Area");
  EXPECT_EQ(GridNames(), QStringList{"a"});
  // Saved under a new name.
  Choose("Obi");
  Type("Edit2", "Obelisk");
  Click("SaveBtn");
  EXPECT_EQ(ListShows(), "Obelisk");
  // A new project is in no list until it is saved; choosing the entry shown before loads it.
  Click("ClearBtn");
  EXPECT_EQ(Find<QComboBox>("CMBFILE")->currentIndex(), -1);
  Choose("Obelisk");
  EXPECT_EQ(Text("Edit2"), "Obelisk");
  // After a Delete, the list shows the project the window shows then.
  Choose("Zed");
  DeleteShownProject();
  EXPECT_EQ(Text("Edit2"), "Area");
  EXPECT_EQ(ListShows(), "Area");
  // At start-up with a start-up project that is gone: the first one, both lists showing it.
  ChooseStartUpProject("Obelisk");
  Main().EQUATION_NAME = "Gone";
  Main().SaveOptions();
  Restart();
  EXPECT_EQ(Text("Edit2"), "Area");
  EXPECT_EQ(ListShows(), "Area");
  EXPECT_EQ(OptionsList()->currentText(), "Area");
  EXPECT_TRUE(Dialogs.Errors.isEmpty()) << Dialogs.Errors.join('\n').toStdString();
}

TEST_F(ProjectRecordsTest, TheStartUpProjectFollowsItsRenameAndGoesWithItsDeletion) {
  Start();
  SaveProject("Area", {{"a", "", "1"}});
  SaveProject("Obi", {{"o", "", "2"}});
  ChooseStartUpProject("Obi");
  ASSERT_EQ(StoredStartUpProject(), "Obi");
  // Renamed: the options hold the new name, and the next start shows it.
  Choose("Obi");
  Type("Edit2", "Obelisk");
  Click("SaveBtn");
  EXPECT_EQ(StoredStartUpProject(), "Obelisk");
  EXPECT_EQ(Main().EQUATION_NAME, "Obelisk");
  EXPECT_EQ(OptionsList()->currentText(), "Obelisk");
  Choose("Area");
  Restart();
  EXPECT_EQ(Text("Edit2"), "Obelisk");
  EXPECT_EQ(ListShows(), "Obelisk");
  EXPECT_EQ(OptionsList()->currentText(), "Obelisk");
  EXPECT_EQ(GridNames(), QStringList{"o"});
  // Deleted: no start-up project is left; the first project is shown, both lists showing it,
  // now and at the next start.
  DeleteShownProject();
  EXPECT_EQ(StoredStartUpProject(), "");
  EXPECT_EQ(Main().EQUATION_NAME, "");
  for (int start = 0; start < 2; ++start) {
    EXPECT_EQ(Text("Edit2"), "Area") << start;
    EXPECT_EQ(ListShows(), "Area") << start;
    EXPECT_EQ(OptionsList()->currentText(), "Area") << start;
    Restart();
  }
  EXPECT_TRUE(Dialogs.Errors.isEmpty()) << Dialogs.Errors.join('\n').toStdString();
}

TEST_F(ProjectRecordsTest, AProjectOfMoreVariablesThanANewOneMayHaveKeepsThemAll) {
  QList<TVariable> many;
  QStringList names;
  for (int i = 1; i <= 25; ++i) {
    many.push_back({"v" + QString::number(i), "", QString::number(i)});
    names << "v" + QString::number(i);
  }
  names.sort();  // the grid shows them by name: v1, v10, ..., v9
  WriteTables({{1, "Few", {{"a", "", "1"}}}, {2, "Many", many}}, "Many");
  auto spin = [&] { return Find<QSpinBox>("SpinBox1"); };
  for (int start = 0; start < 2; ++start) {
    Start();
    // At start-up and when chosen, every variable is shown and the number box reaches them.
    if (start == 1) {
      Choose("Few");
      EXPECT_EQ(spin()->maximum(), TZorvan1::MaxNewVariables);
      Choose("Many");
    }
    ASSERT_EQ(Text("Edit2"), "Many");
    EXPECT_EQ(GridNames(), names);
    EXPECT_EQ(spin()->value(), 25);
    EXPECT_GE(spin()->maximum(), 25);
    Stop();
  }
  // A change and Save keeps all 25, with the change.
  Start();
  SetCell(24, 2, "99");  // v9
  Type("Edit3", "changed");
  Click("SaveBtn");
  EXPECT_TRUE(Dialogs.Warnings.isEmpty()) << Dialogs.Warnings.join('\n').toStdString();
  QStringList values = StoredValuesOf(2);
  ASSERT_EQ(values.size(), 25);
  EXPECT_TRUE(values.contains("v9=99"));
  EXPECT_TRUE(values.contains("v25=25"));
  Restart();
  EXPECT_EQ(GridNames(), names);
  // A new project starts with the usual limit.
  Click("ClearBtn");
  EXPECT_EQ(spin()->maximum(), TZorvan1::MaxNewVariables);
}

TEST_F(ProjectRecordsTest, SaveAddAndDeleteWriteOnlyTheRowsOfTheProjectTheyTouch) {
  WriteTables({{1, "Alpha", {{"a", "", "1"}, {"b", "", "2"}}},
               {2, "Beta", {{"c", "", "3"}, {"d", "", "4"}, {"f", "", "5"}}},
               {3, "Gamma", {{"f", "", "6"}}},
               {4, "Delta", {{"g", "", "7"}, {"h", "", "8"}}}});
  Start();
  // The rows that differ between two states of a file, by number.
  auto changed = [](const std::map<std::int64_t, std::string>& a,
                    const std::map<std::int64_t, std::string>& b) {
    std::set<std::int64_t> rows;
    for (const auto& [recNo, row] : a) {
      if (!b.count(recNo) || b.at(recNo) != row) rows.insert(recNo);
    }
    for (const auto& [recNo, row] : b) {
      if (!a.count(recNo)) rows.insert(recNo);
    }
    return rows;
  };
  struct TCase {
    const char* Name;
    std::function<void()> Act;
    std::set<std::int64_t> Headers;    // the header rows written
    std::set<std::int64_t> Variables;  // the variable rows written or gone
  };
  const TCase cases[] = {
      {"Save of one changed value of Beta",
       [&] {
         Choose("Beta");
         SetCell(1, 2, "40");
         Click("SaveBtn");
       },
       {},  // the header, unchanged, is not written
       {4}},
      {"Save of Beta with a variable renamed, one deleted and one added",
       [&] {
         SetCell(0, 0, "cc");
         ClickCell(2, 0);
         Click("DeleteBtn");
         Find<QSpinBox>("SpinBox1")->setValue(3);
         SetCell(2, 0, "n");
         Type("Edit3", "with n");
         Click("SaveBtn");
       },
       {2},
       {3, 5, 9, 10}},
      {"Add and Save",
       [&] {
         SaveProject("Epsilon", {{"x", "", "1"}});
       },
       {5},
       {11}},
      {"Delete of Gamma",
       [&] {
         Choose("Gamma");
         DeleteShownProject();
       },
       {3},
       {6}},
  };
  for (const TCase& c : cases) {
    const auto headers = Rows("EqtnHdr.cds");
    const auto variables = Rows("EqtnDtl.cds");
    c.Act();
    EXPECT_TRUE(Dialogs.Warnings.isEmpty()) << Dialogs.Warnings.join('\n').toStdString();
    EXPECT_EQ(changed(headers, Rows("EqtnHdr.cds")), c.Headers) << c.Name;
    EXPECT_EQ(changed(variables, Rows("EqtnDtl.cds")), c.Variables) << c.Name;
  }
  EXPECT_EQ(StoredValuesOf(1), (QStringList{"a=1", "b=2"}));
  EXPECT_EQ(StoredValuesOf(2), (QStringList{"cc=3", "d=40", "n=0"}));
  EXPECT_EQ(StoredValuesOf(3), QStringList{});
  EXPECT_EQ(StoredValuesOf(5), QStringList{"x=1"});
}

TEST_F(ProjectRecordsTest, StoredVariablesThatCannotBeReadAreReportedAndKeptAsTheyAre) {
  WriteTables({{1, "Alpha", {{"a", "", "1"}}}, {2, "Beta", {{"c", "", "3"}, {"d", "", "4"}}}});
  {
    // Another tool left a text where Beta's value d belongs.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Path("EqtnDtl.cds").toUtf8().constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "UPDATE Records SET VarValue = 'four' WHERE VarName = 'd'", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  const std::map<QString, QByteArray> files = ProjectFiles();
  const QString why = "Cannot read the table file \"" + Path("EqtnDtl.cds") +
                      "\": a value of field VarValue does not suit it";
  Start();
  EXPECT_TRUE(Dialogs.Errors.isEmpty()) << Dialogs.Errors.join('\n').toStdString();
  EXPECT_EQ(GridNames(), QStringList{"a"});
  // Choosing Beta says why its variables are not shown; Save and Delete of it refuse and
  // write nothing.
  Choose("Beta");
  EXPECT_EQ(Dialogs.Errors, QStringList{why});
  EXPECT_EQ(Text("Edit2"), "Beta");
  EXPECT_EQ(GridNames(), QStringList{});
  SetVariables({{"c", "", "30"}});
  Click("SaveBtn");
  EXPECT_EQ(Dialogs.Errors, (QStringList{why, why}));
  EXPECT_EQ(ProjectFiles(), files);
  Dialogs = {};
  Dialogs.SaveAnswers = {TSaveAnswer::Discard};
  DeleteShownProject();
  EXPECT_EQ(Dialogs.Warnings,
            QStringList{"The Equation could not be Deleted from Database: " + why});
  EXPECT_EQ(ProjectFiles(), files);
  // The other project is saved as ever, and Beta's rows stay as they were.
  Dialogs = {};
  const std::map<std::int64_t, std::string> before = Rows("EqtnDtl.cds");
  Choose("Alpha");
  EXPECT_TRUE(Dialogs.Errors.isEmpty()) << Dialogs.Errors.join('\n').toStdString();
  SetCell(0, 2, "10");
  Click("SaveBtn");
  EXPECT_TRUE(Dialogs.Errors.isEmpty()) << Dialogs.Errors.join('\n').toStdString();
  std::map<std::int64_t, std::string> after = Rows("EqtnDtl.cds");
  EXPECT_NE(after[1], before.at(1));  // a
  after.erase(1);
  std::map<std::int64_t, std::string> beta = before;
  beta.erase(1);
  EXPECT_EQ(after, beta);
  EXPECT_NE(beta[3].find("four"), std::string::npos);
}

TEST_F(ProjectRecordsTest, AStoredCommentThatCannotBeReadIsKeptAsItIs) {
  WriteTables({{1, "Alpha", {{"a", "", "1"}}}, {2, "Beta", {{"c", "", "3"}}}});
  {
    // Another tool left bytes where Beta's comment belongs.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Path("EqtnHdr.cds").toUtf8().constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "UPDATE Records SET EqtnComt = x'00' WHERE FileName = 'Beta'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  const std::map<QString, QByteArray> files = ProjectFiles();
  Start();
  EXPECT_EQ(Text("Memo1"), "a comment\n");
  Choose("Beta");
  EXPECT_EQ(Text("Edit2"), "Beta");
  EXPECT_EQ(Text("Memo1"), "");
  // Its record is never written without its comment: Save says why and writes nothing.
  Type("Edit3", "about Beta, changed");
  Click("SaveBtn");
  EXPECT_EQ(Dialogs.Errors, QStringList{"Cannot read the table file \"" + Path("EqtnHdr.cds") +
                                        "\": a value of field EqtnComt does not suit it"});
  EXPECT_EQ(ProjectFiles(), files);
  Dialogs.SaveAnswers = {TSaveAnswer::Discard};
  Choose("Alpha");
  EXPECT_EQ(Text("Memo1"), "a comment\n");
  Stop();
  EXPECT_EQ(ProjectFiles(), files);
  EXPECT_EQ(Dialogs.Errors.size(), 1);
}

TEST_F(ProjectRecordsTest, DeleteReachedByTheKeyboardActsAsTheClickDoes) {
  Start();
  SaveProject("A", {{"a", "", "1"}});
  SaveProject("P", {{"p", "", "16"}});
  SaveProject("Z", {{"z", "", "26"}});
  Choose("P");
  auto* deleteButton = Find<QToolButton>("DeleteBtn");
  // From the project name, Shift+Tab over the other buttons to Delete, then Space.
  QWidget* name = Find<QWidget>("Edit2");
  name->setFocus();
  QStringList passed;
  for (int key = 0; key < 10 && QApplication::focusWidget() != deleteButton; ++key) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    passed << QApplication::focusWidget()->objectName();
  }
  ASSERT_EQ(QApplication::focusWidget(), deleteButton) << passed.join(' ').toStdString();
  EXPECT_GE(passed.size(), 2) << passed.join(' ').toStdString();  // buttons passed over
  Dialogs.Answers = {true};
  QTest::keyClick(deleteButton, Qt::Key_Space);
  EXPECT_EQ(Dialogs.Questions,
            QStringList{"Do you want to Delete this Equation - P from Database ?"});
  EXPECT_EQ(StoredVariables("P"), 0);
  EXPECT_EQ(StoredRows(HeaderTable(), "EqtnHdr.cds").size(), 2u);
  // From the comment, as a click after it, Delete does nothing.
  Choose("Z");
  const std::map<QString, QByteArray> files = ProjectFiles();
  Find<QWidget>("Memo1")->setFocus();
  for (int key = 0; key < 10 && QApplication::focusWidget() != deleteButton; ++key) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  ASSERT_EQ(QApplication::focusWidget(), deleteButton);
  Dialogs.Questions.clear();
  QTest::keyClick(deleteButton, Qt::Key_Space);
  EXPECT_TRUE(Dialogs.Questions.isEmpty());
  EXPECT_EQ(ProjectFiles(), files);
}

TEST_F(ProjectRecordsTest, AFailureOfAnyKindLeavesTheTablesAndTheWindowAsTheyWere) {
  // A fault raised inside the change of the tables, once.
  class TFailingLink : public IDataLink {
   public:
    std::function<void()> Raise;
    void DataSetChanged() override {
      if (!Raise) return;
      std::function<void()> raise = std::move(Raise);
      Raise = nullptr;
      raise();
    }
    void FieldChanged(int) override {}
    void UpdateData() override {}
  } link;
  Start();
  SaveProject("A", {{"a", "", "1"}});
  SaveProject("P", {{"p", "", "16"}, {"q", "", "17"}});
  SaveProject("Z", {{"z", "", "26"}});
  Choose("P");
  const std::map<QString, QByteArray> files = ProjectFiles();
  const TDataSetState state = Main().ClientDataSet1().State();
  Main().ClientDataSet2().AddLink(&link);
  struct TCase {
    const char* Kind;
    std::function<void()> Raise;
    const char* Message;
  };
  const TCase cases[] = {
      {"library", [] { throw std::runtime_error("the library failed"); },
       "Internal fault (runtime error)."},
      {"memory", [] { throw std::bad_alloc(); }, "Out of memory."},
      {"table", [] { throw EDatabaseError(u"Cannot write the table"); }, "Cannot write the table"},
  };
  for (const TCase& c : cases) {
    // Delete.
    Dialogs = {};
    link.Raise = c.Raise;
    DeleteShownProject();
    EXPECT_EQ(Dialogs.Warnings,
              QStringList{QString("The Equation could not be Deleted from Database: ") + c.Message})
        << c.Kind;
    EXPECT_EQ(ProjectFiles(), files) << c.Kind;
    EXPECT_EQ(Text("Edit2"), "P") << c.Kind;
    EXPECT_EQ(GridNames(), (QStringList{"p", "q"})) << c.Kind;
    EXPECT_EQ(ListShows(), "P") << c.Kind;
    EXPECT_EQ(Entries(Find<QComboBox>("CMBFILE")), (QStringList{"A", "P", "Z"})) << c.Kind;
    EXPECT_EQ(Main().ClientDataSet1().State(), state) << c.Kind;
    // Save, with an edit that stays.
    Dialogs = {};
    SetCell(0, 2, "61");
    link.Raise = c.Raise;
    Click("SaveBtn");
    EXPECT_EQ(Dialogs.Errors, QStringList{c.Message}) << c.Kind;
    EXPECT_EQ(ProjectFiles(), files) << c.Kind;
    EXPECT_EQ(Cell(0, 2), "61") << c.Kind;
    SetCell(0, 2, "16");
  }
  link.Raise = nullptr;
  Main().ClientDataSet2().RemoveLink(&link);
  // Once nothing fails, both go through.
  Dialogs = {};
  SetCell(0, 2, "61");
  Click("SaveBtn");
  EXPECT_TRUE(Dialogs.Errors.isEmpty()) << Dialogs.Errors.join('\n').toStdString();
  EXPECT_EQ(StoredVariables("P", "p"), 1);
  DeleteShownProject();
  EXPECT_TRUE(Dialogs.Warnings.isEmpty()) << Dialogs.Warnings.join('\n').toStdString();
  EXPECT_EQ(StoredVariables("P"), 0);
}

}  // namespace
}  // namespace Zorvan::Testing
