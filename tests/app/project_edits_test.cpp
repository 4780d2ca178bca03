// The edits of the project shown stay the user's until Save: Go's errors never take the comment's
// place, every way out of a project with unsaved edits asks Save, Discard or Cancel, Save writes
// the whole project or nothing, and the window always closes. Checked on the table files.
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>
#include <string>

#include "app/road_steps.hpp"
#include "project_fixture.hpp"

namespace Zorvan::Testing {
namespace {

const QString NoVariableY = "ERROR: Variable NOT found \"y\".";
const QString AreaQuestion = "Do you want to Save the changes to this Equation - Area ?";

class ProjectEditsTest : public TProjectTest {
 protected:
  // Area (a*b*c over a, b, c and an unused eps, with a comment of eight lines) and Other, saved;
  // the program stopped.
  void MakeProjects() {
    Start();
    SaveProject("Area", {{"a", "side", "3"}, {"b", "", "4"}, {"c", "", "5"}, {"eps", "", "9"}});
    Type("Edit1", "a*b*c");
    Find<QPlainTextEdit>("Memo1")->setPlainText(EightLines());
    Click("SaveBtn");
    SaveProject("Other", {{"x", "", "1"}});
    Stop();
    Files = ProjectFiles();
  }

  static QString EightLines() {
    QStringList lines;
    for (int line = 1; line <= 8; ++line) lines << "line " + QString::number(line);
    return lines.join('\n');
  }

  // The files as MakeProjects left them, the program started on Area.
  void StartOnArea() {
    WriteProjectFiles(Files);
    Start();
    Choose("Area");
    ASSERT_EQ(Text("Edit2"), "Area");
    Dialogs = {};
  }

  void TypeAtTheEndOfTheMemo(const QString& text) {
    auto* memo = Find<QPlainTextEdit>("Memo1");
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, text);
    Leave("Memo1");
  }

  std::map<QString, QByteArray> Files;
};

TEST_F(ProjectEditsTest, AnErrorOfGoNeverTakesTheCommentsPlace) {
  // Regression: the memo showed only the error, and a note typed there was saved with the error
  // text in place of the comment.
  MakeProjects();
  const String stored = Rtl::FromUtf8(EightLines().replace('\n', "\r\n").toStdString());
  struct TCase {
    const char* Name;
    std::function<void()> Next;  // what the user does after the error
    String Comment;              // the comment of Area on disk afterwards
  };
  const TCase cases[] = {
      {"a note typed, Save",
       [&] {
         TypeAtTheEndOfTheMemo("note");
         Click("SaveBtn");
       },
       stored + u"\r\nnote"},
      {"Go again, Save",
       [&] {
         Type("Edit1", "a+b");
         Go();
         EXPECT_EQ(Text("Label8"), "");
         Click("SaveBtn");
       },
       u"a+b = 7\r\n" + stored},
      {"a note typed, another project chosen, Save",
       [&] {
         TypeAtTheEndOfTheMemo("note");
         Dialogs.SaveAnswers = {TSaveAnswer::Save};
         Choose("Other");
         EXPECT_EQ(Text("Label8"), "");
       },
       stored + u"\r\nnote"},
      {"a note typed, Quit, Save",
       [&] {
         TypeAtTheEndOfTheMemo("note");
         Dialogs.SaveAnswers = {TSaveAnswer::Save};
         Click("QuitBtn");
         EXPECT_FALSE(Main().isVisible());
       },
       stored + u"\r\nnote"},
  };
  for (const TCase& c : cases) {
    StartOnArea();
    Type("Edit1", "y+1");
    QTest::keyClick(Find<QWidget>("Edit1"), Qt::Key_Return);
    // The error is there at once, beside the comment, which the memo still shows.
    EXPECT_EQ(Text("Label8"), NoVariableY) << c.Name;
    EXPECT_TRUE(Find<QLabel>("Label8")->isVisible()) << c.Name;
    EXPECT_EQ(Text("Memo1"), EightLines()) << c.Name;
    c.Next();
    EXPECT_TRUE(Dialogs.Errors.isEmpty()) << Dialogs.Errors.join('\n').toStdString();
    Stop();
    EXPECT_EQ(Rtl::ToUtf8(StoredHeader("Area", 5)), Rtl::ToUtf8(c.Comment)) << c.Name;
  }
}

TEST_F(ProjectEditsTest, EveryKindOfEditAsksBeforeItIsLostAndEachAnswerDoesWhatItSays) {
  // Regression: Quit closed at once over a note, Go's line or a grid edit, and choosing another
  // project dropped the grid's edits without a question.
  MakeProjects();
  struct TEdit {
    const char* Name;
    std::function<void()> Make;
    std::function<bool()> Shown;  // the window shows the edit (after a restart: it was saved)
    QString Project = "Area";     // the project's name with the edit
    bool EveryWay = false;        // leaves by every way, not only by Quit and another project
  };
  const TEdit edits[] = {
      {"equation", [&] { Type("Edit1", "a+b"); }, [&] { return Text("Edit1") == "a+b"; }},
      {"description", [&] { Type("Edit3", "changed"); }, [&] { return Text("Edit3") == "changed"; },
       "Area", true},
      {"project name", [&] { Type("Edit2", "Area2"); }, [&] { return Text("Edit2") == "Area2"; },
       "Area2"},
      {"comment", [&] { TypeAtTheEndOfTheMemo("note"); },
       [&] { return Text("Memo1") == EightLines() + "\nnote"; }},
      {"Go's line", [&] { Go(); }, [&] { return Text("Memo1") == "a*b*c = 60\n" + EightLines(); }},
      {"grid value", [&] { SetCell(0, 2, "7"); }, [&] { return Cell(0, 2) == "7"; }},
      {"grid description", [&] { SetCell(0, 1, ""); }, [&] { return Cell(0, 1) == ""; }},
      {"variable renamed", [&] { SetCell(3, 0, "f"); },
       [&] {
         return GridNames() == QStringList{"a", "b", "c", "f"};
       }},
      {"variable added",
       [&] {
         Find<QSpinBox>("SpinBox1")->setValue(5);
         SetCell(4, 0, "g");
         SetCell(4, 2, "1");
       },
       [&] {
         return GridNames() == QStringList{"a", "b", "c", "eps", "g"};
       }},
      {"variable deleted",
       [&] {
         ClickCell(3, 0);
         Click("DeleteBtn");
       },
       [&] {
         return GridNames() == QStringList{"a", "b", "c"};
       },
       "Area", true},
  };
  struct TWay {
    const char* Name;
    std::function<void()> Leave;
    bool Closes;     // the window closes once the question is settled
    bool EveryEdit;  // taken by every kind of edit
  };
  const TWay ways[] = {
      {"Quit", [&] { Click("QuitBtn"); }, true, true},
      {"the close box", [&] { Main().close(); }, true, false},
      {"another project", [&] { Choose("Other"); }, false, true},
      {"Add", [&] { Click("ClearBtn"); }, false, false},
      {"Delete",
       [&] {
         Leave("Edit2");
         Dialogs.Answers = {false};  // the project itself stays
         Click("DeleteBtn");
       },
       false, false},
  };
  const TSaveAnswer answers[] = {TSaveAnswer::Save, TSaveAnswer::Discard, TSaveAnswer::Cancel};
  int runs = 0;
  for (const TEdit& edit : edits) {
    for (const TWay& way : ways) {
      if (!way.EveryEdit && !edit.EveryWay) continue;
      for (TSaveAnswer answer : answers) {
        const std::string name = std::string(edit.Name) + ", " + way.Name + ", answer " +
                                 std::to_string(static_cast<int>(answer));
        ++runs;
        StartOnArea();
        edit.Make();
        ASSERT_TRUE(edit.Shown()) << name;
        Dialogs.SaveAnswers = {answer};
        way.Leave();
        EXPECT_EQ(Dialogs.SaveQuestions,
                  QStringList{"Do you want to Save the changes to this Equation - " + edit.Project +
                              " ?"})
            << name;
        EXPECT_TRUE(Dialogs.Errors.isEmpty()) << name << Dialogs.Errors.join('\n').toStdString();
        EXPECT_TRUE(Dialogs.Warnings.isEmpty())
            << name << Dialogs.Warnings.join('\n').toStdString();
        if (answer == TSaveAnswer::Cancel) {
          // The window and every edit stay; nothing was written, and the question comes again.
          EXPECT_TRUE(Main().isVisible()) << name;
          EXPECT_TRUE(edit.Shown()) << name;
          EXPECT_EQ(Find<QComboBox>("CMBFILE")->currentText(), "Area") << name;
          EXPECT_TRUE(Dialogs.Questions.isEmpty()) << name;  // no deletion asked
          EXPECT_EQ(ProjectFiles(), Files) << name;
          Dialogs.SaveAnswers = {TSaveAnswer::Discard};
          way.Leave();
          EXPECT_EQ(Dialogs.SaveQuestions.size(), 2) << name;
        }
        EXPECT_EQ(Main().isVisible(), !way.Closes) << name;
        if (!way.Closes) {
          EXPECT_NE(Text("Edit2"), "Area2") << name;
        }
        Stop();
        if (answer != TSaveAnswer::Save) {
          EXPECT_EQ(ProjectFiles(), Files) << name;
          continue;
        }
        EXPECT_NE(ProjectFiles(), Files) << name;
        Start();
        Choose(edit.Project);
        EXPECT_EQ(Text("Edit2"), edit.Project) << name;
        EXPECT_TRUE(edit.Shown()) << name;
        Stop();
      }
    }
  }
  EXPECT_EQ(runs, 78);
}

TEST_F(ProjectEditsTest, TheWindowClosesThroughDiscardWhateverSaveWouldDo) {
  // Regression: with a save that failed, Quit and Alt+F4 only said "Click Save Button to Save
  // any changes to File." and the window could not be closed.
  MakeProjects();
  struct TCase {
    const char* Name;
    std::function<bool()> Make;  // false when it cannot be made here
    std::function<void()> Mend;
    std::function<void()> Saved;  // what a save that works wrote; none when it fails
  };
  const QString header = Path("EqtnHdr.cds");
  const QString detail = Path("EqtnDtl.cds");
  const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
  const auto readWrite = readOnly | QFileDevice::WriteOwner;
  const TCase cases[] = {
      {"a new project with the grid's empty rows, before Go",
       [&] {
         Click("ClearBtn");
         Type("Edit2", "New");
         Find<QSpinBox>("SpinBox1")->setValue(7);
         SetCell(0, 0, "a");
         SetCell(0, 2, "1");
         return true;
       },
       [] {}, [&] { EXPECT_EQ(StoredValues("New"), QStringList{"a=1"}); }},
      {"an equation without variables",
       [&] {
         Click("ClearBtn");
         Type("Edit2", "Const");
         Type("Edit1", "1+2");
         Go();
         return Text("Label3") == "3";
       },
       [] {},
       [&] {
         EXPECT_EQ(StoredHeader("Const", 3), u"1+2");
         EXPECT_EQ(StoredValues("Const"), QStringList{});
       }},
      {"read-only table files",
       [&] {
         Type("Edit3", "changed");
         QFile::setPermissions(header, readOnly);
         QFile::setPermissions(detail, readOnly);
         // Not to the administrator, who writes read-only files all the same.
         return !QFileInfo(header).isWritable();
       },
       [&] {
         QFile::setPermissions(header, readWrite);
         QFile::setPermissions(detail, readWrite);
       },
       {}},
      {"table files whose journal cannot be written",
       [&] {
         Type("Edit3", "changed");
         return QDir().mkdir(Path("EqtnHdr.cds-journal"));
       },
       [&] { QDir().rmdir(Path("EqtnHdr.cds-journal")); },
       {}},
  };
  for (const TCase& c : cases) {
    for (TSaveAnswer first : {TSaveAnswer::Save, TSaveAnswer::Discard}) {
      StartOnArea();
      if (!c.Make()) {
        c.Mend();
        Stop();
        continue;
      }
      Dialogs.SaveAnswers = {first};
      Click("QuitBtn");
      if (first == TSaveAnswer::Save && !c.Saved) {
        // The failed save says why and keeps the window; the question comes again.
        ASSERT_EQ(Dialogs.Errors.size(), 1) << c.Name;
        EXPECT_TRUE(Dialogs.Errors[0].startsWith("Cannot write the table file"))
            << Dialogs.Errors[0].toStdString();
        EXPECT_TRUE(Main().isVisible()) << c.Name;
        EXPECT_EQ(Text("Edit3"), "changed") << c.Name;
        Dialogs.SaveAnswers = {TSaveAnswer::Discard};
        Main().close();  // Alt+F4
        EXPECT_EQ(Dialogs.SaveQuestions.size(), 2) << c.Name;
      } else {
        EXPECT_TRUE(Dialogs.Errors.isEmpty()) << c.Name << Dialogs.Errors.join('\n').toStdString();
      }
      EXPECT_FALSE(Main().isVisible()) << c.Name;
      Stop();
      c.Mend();
      if (first == TSaveAnswer::Save && c.Saved) {
        c.Saved();
      } else {
        EXPECT_EQ(ProjectFiles(), Files) << c.Name;
      }
    }
  }
}

TEST_F(ProjectEditsTest, ASaveThatRefusesARowWritesNothingAndNamesTheRow) {
  // Regression: Save wrote the header and the rows above the first value it could not read, and
  // a repeated name gave the stored variable another row's value, without a word.
  MakeProjects();
  struct TCase {
    const char* Name;
    std::function<void()> Make;
    QString Warning;
  };
  const QString decimal = ". Write numbers with \".\" as decimal point.\n\nNothing was Saved.";
  const TCase cases[] = {
      {"a value that is no number",
       [&] {
         Type("Edit3", "changed");
         SetCell(2, 2, "5,5");
       },
       "Row 3, Variable \"c\": the Value \"5,5\" is not a number" + decimal},
      {"a renamed variable whose name another row holds", [&] { SetCell(2, 0, "b"); },
       "All Variables must have a Unique Name.\n\nRows 2 and 3 both hold the Variable \"b\".\n\n"
       "Nothing was Saved."},
      {"a new project with a value that is no number",
       [&] {
         Click("ClearBtn");
         Type("Edit2", "New");
         SetVariables({{"n", "", "1"}, {"m", "", "abc"}});
       },
       "Row 2, Variable \"m\": the Value \"abc\" is not a number" + decimal},
  };
  for (const TCase& c : cases) {
    StartOnArea();
    c.Make();
    const std::vector<TGridRow> grid = [&] {
      std::vector<TGridRow> rows;
      for (int row = 0; row < Find<QTableWidget>("StrGrid1")->rowCount(); ++row) {
        rows.push_back({Cell(row, 0).toStdU16String(), Cell(row, 1).toStdU16String(),
                        Cell(row, 2).toStdU16String()});
      }
      return rows;
    }();
    Click("SaveBtn");
    EXPECT_EQ(Dialogs.Warnings, QStringList{c.Warning}) << c.Name;
    EXPECT_TRUE(Dialogs.Errors.isEmpty()) << c.Name;
    EXPECT_EQ(ProjectFiles(), Files) << c.Name;
    // Every edit is still there, and the list holds what the files hold.
    EXPECT_EQ(Entries(Find<QComboBox>("CMBFILE")), (QStringList{"Area", "Other"})) << c.Name;
    for (int row = 0; row < static_cast<int>(grid.size()); ++row) {
      EXPECT_EQ(Cell(row, 0).toStdU16String(), grid[static_cast<size_t>(row)].Name) << c.Name;
      EXPECT_EQ(Cell(row, 2).toStdU16String(), grid[static_cast<size_t>(row)].Value) << c.Name;
    }
    Stop();
    EXPECT_EQ(ProjectFiles(), Files) << c.Name;
  }

  // Mended, the same save writes every row at once.
  StartOnArea();
  SetCell(2, 0, "b");
  SetCell(1, 0, "d");
  Click("SaveBtn");
  EXPECT_TRUE(Dialogs.Warnings.isEmpty()) << Dialogs.Warnings.join('\n').toStdString();
  EXPECT_EQ(StoredValues("Area"), (QStringList{"a=3", "b=5", "d=4", "eps=9"}));
  Stop();
}

TEST_F(ProjectEditsTest, AWriteThatFailsLeavesBothFilesAndEveryEditAsTheyWere) {
  // The header and the variables go in one transaction: when the variables' file cannot be
  // written, the header's does not change either, and a new project is not listed.
  MakeProjects();
  StartOnArea();
  Click("ClearBtn");
  Type("Edit2", "New");
  SetVariables({{"n", "", "1"}});
  ASSERT_TRUE(QDir().mkdir(Path("EqtnDtl.cds-journal")));
  Click("SaveBtn");
  ASSERT_EQ(Dialogs.Errors.size(), 1);
  EXPECT_EQ(ProjectFiles(), Files);
  EXPECT_EQ(Entries(Find<QComboBox>("CMBFILE")), (QStringList{"Area", "Other"}));
  EXPECT_EQ(Text("Edit2"), "New");
  EXPECT_EQ(Text("Label5"), "");
  EXPECT_EQ(Main().ClientDataSet1().State(), TDataSetState::dsInsert);
  ASSERT_TRUE(QDir().rmdir(Path("EqtnDtl.cds-journal")));
  Dialogs.Errors.clear();
  Click("SaveBtn");
  EXPECT_TRUE(Dialogs.Errors.isEmpty()) << Dialogs.Errors.join('\n').toStdString();
  EXPECT_EQ(Entries(Find<QComboBox>("CMBFILE")), (QStringList{"Area", "New", "Other"}));
  EXPECT_EQ(StoredValues("New"), QStringList{"n=1"});
  EXPECT_EQ(StoredRows(HeaderTable(), "EqtnHdr.cds").size(), 3u);
}

TEST_F(ProjectEditsTest, ASavedProjectHoldsExactlyTheVariablesOfItsGrid) {
  // Regression: a deleted or renamed variable came back at the next load.
  MakeProjects();
  StartOnArea();
  ClickCell(3, 0);
  Click("DeleteBtn");  // eps
  SetCell(2, 0, "d");  // c renamed
  SetCell(0, 1, "");   // a's description emptied
  // Rows without a name are no variables, wherever they stand.
  Find<QSpinBox>("SpinBox1")->setValue(6);
  SetCell(4, 2, "8");
  SetCell(5, 0, "f");
  SetCell(5, 2, "");
  Click("SaveBtn");
  EXPECT_TRUE(Dialogs.Warnings.isEmpty()) << Dialogs.Warnings.join('\n').toStdString();
  EXPECT_EQ(StoredValues("Area"), (QStringList{"a=3", "b=4", "d=5", "f=0"}));
  EXPECT_EQ(StoredValues("Other"), QStringList{"x=1"});
  Restart();
  Choose("Area");
  EXPECT_EQ(GridNames(), (QStringList{"a", "b", "d", "f"}));
  EXPECT_EQ(Cell(0, 1), "");

  // A renamed project takes its variables along; none stay under the former name.
  Type("Edit2", "Volume");
  Click("SaveBtn");
  EXPECT_EQ(StoredValues("Area"), QStringList{});
  EXPECT_EQ(StoredValues("Volume"), (QStringList{"a=3", "b=4", "d=5", "f=0"}));
  EXPECT_EQ(Entries(Find<QComboBox>("CMBFILE")), (QStringList{"Other", "Volume"}));
}

TEST_F(ProjectEditsTest, ANameWithBlanksAtItsEndsLoadsAsItIsListed) {
  // Regression: a project named "Sp " was listed but never loaded again.
  MakeProjects();
  StartOnArea();
  SaveProject("Sp ", {{"s", "", "2"}});
  SaveProject(" Lead", {{"l", "", "3"}});
  for (const char* name : {"Sp ", " Lead", "Sp "}) {
    Choose("Other");
    ASSERT_EQ(GridNames(), QStringList{"x"});
    Choose(name);
    EXPECT_EQ(Text("Edit2"), name);
    EXPECT_EQ(GridNames(), QStringList{QString(name).trimmed().left(1).toLower()}) << name;
  }
  EXPECT_EQ(StoredValues("Sp "), QStringList{"s=2"});
}

TEST_F(ProjectEditsTest, AfterSavingANewProjectTheStampIsTheRecordsOwn) {
  auto stored = [&](const QString& project) {
    return QString::fromStdU16String(StampToDisplay(StoredHeader(project, 6)));
  };
  // The first project of an empty folder, and one made with Add.
  Start();
  EXPECT_EQ(Text("Label5"), ".");
  Type("Edit2", "First");
  SetCell(0, 0, "a");
  Click("SaveBtn");
  EXPECT_EQ(Text("Label5"), stored("First"));
  EXPECT_NE(Text("Label5"), "");
  Click("ClearBtn");
  EXPECT_EQ(Text("Label5"), "");
  Type("Edit2", "Second");
  SetCell(0, 0, "b");
  Click("SaveBtn");
  EXPECT_EQ(Text("Label5"), stored("Second"));
  EXPECT_NE(Text("Label5"), "");
  // Saved on the way to another project, it shows its stamp when it is chosen again.
  Click("ClearBtn");
  Type("Edit2", "Third");
  Dialogs.SaveAnswers = {TSaveAnswer::Save};
  Choose("First");
  Choose("Third");
  EXPECT_EQ(Text("Label5"), stored("Third"));
}

}  // namespace
}  // namespace Zorvan::Testing
