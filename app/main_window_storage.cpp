// The main window's project storage: opening the three tables, the project lists, loading,
// saving, adding and deleting projects, the options row and the date stamps of new records.
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <algorithm>
#include <vector>

#include "app/equation_edit.hpp"
#include "app/main_window.hpp"
#include "app/options_window.hpp"
#include "app/road_steps.hpp"
#include "app/styles.hpp"
#include "app/table_file.hpp"
#include "app/variable_grid.hpp"
#include "core/rtl/exceptions.hpp"

namespace Zorvan {

namespace {

QString Text(const String& text) { return QString::fromStdU16String(text); }

TStampTime LocalNow() {
  QDateTime now = QDateTime::currentDateTime();
  QDate date = now.date();
  QTime time = now.time();
  return {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second()};
}

TDateTime Now() { return {QDateTime::currentMSecsSinceEpoch()}; }

// Trims characters of code 32 and below at both ends.
String Trim(std::u16string_view text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && text[first] <= u' ') ++first;
  while (last > first && text[last - 1] <= u' ') --last;
  return String(text.substr(first, last - first));
}

// SKIP_FLG is set while the window fills its own controls and is cleared when that ends, also
// when it ends on an error, so that later edits still count.
class TSkipping {
 public:
  explicit TSkipping(bool& flag) : FFlag(flag) { FFlag = true; }
  ~TSkipping() { FFlag = false; }
  TSkipping(const TSkipping&) = delete;
  TSkipping& operator=(const TSkipping&) = delete;

 private:
  bool& FFlag;
};

// The two project tables as they are, to put back when a change of both fails part-way: their
// rows with whether they differ from their files (kept by the tables' undo), the detail filter,
// and the header record shown in its state with its edits.
class TProjectTables {
 public:
  TProjectTables(TDataSet& header, TDataSet& detail)
      : FHeader(header),
        FDetail(detail),
        FState(header.State()),
        FShown(header.State() == TDataSetState::dsInsert ? 0 : header.Bookmark()),
        FFilter(detail.Filter()) {
    for (int field = 0; field < static_cast<int>(header.Def().Fields.size()); ++field) {
      FEdited.push_back(header.Value(field));
    }
    FHeader.BeginUndo();
    FDetail.BeginUndo();
  }
  ~TProjectTables() {
    FHeader.EndUndo();
    FDetail.EndUndo();
  }
  TProjectTables(const TProjectTables&) = delete;
  TProjectTables& operator=(const TProjectTables&) = delete;

  void Restore() {
    FHeader.Undo();
    FDetail.Undo();
    FDetail.SetFilter(FFilter);
    if (FState == TDataSetState::dsInsert) {
      FHeader.Append();
    } else if (FShown == 0 || !FHeader.GotoBookmark(FShown)) {
      return;
    } else if (FState == TDataSetState::dsEdit) {
      FHeader.Edit();
    } else {
      return;
    }
    for (int field = 0; field < static_cast<int>(FEdited.size()); ++field) {
      if (FHeader.Value(field) != FEdited[static_cast<size_t>(field)]) {
        FHeader.SetValue(field, FEdited[static_cast<size_t>(field)]);
      }
    }
  }

 private:
  TDataSet& FHeader;
  TDataSet& FDetail;
  TDataSetState FState;
  TDataSet::TBookmark FShown;
  String FFilter;
  std::vector<TFieldValue> FEdited;
};

// Sets a field only where the value differs, so that a row whose values are all as stored is
// not written again.
void SetChanged(TDataSet& table, std::u16string_view field, TFieldValue value) {
  value = ValidValue(std::move(value));
  if (table.Value(field) != value) table.SetValue(field, std::move(value));
}

}  // namespace

QString TZorvan1::TablePath(const QString& fileName) const {
  return ROOTPATH + FILE_DELIM + fileName;
}

void TZorvan1::OpenOrCreate(TDataSet& table, const QString& fileName) {
  table.SetFileName(TablePath(fileName).toStdU16String());
  // A file of 0 bytes (what a first save cut short leaves) holds nothing, as a missing one.
  if (FileIsMissingOrEmpty(table.FileName()) && !table.Active()) table.CreateDataSet();
  if (table.Active()) return;
  try {
    table.Open();
  } catch (const ETableUnreadable& e) {
    // Never written over: the file goes aside, the user is told, and the table starts empty.
    String aside = MoveFileAside(table.FileName());
    table.CreateDataSet();
    FDialogs.Warning(Text(e.Message()) + "\n\nThe file was renamed to \"" + Text(aside) +
                     "\" and an empty table is used in its place.");
  }
}

void TZorvan1::ClientDataSetBeforePost(TDataSet& table) { table.SetValue(u"LastUpDated", Now()); }

void TZorvan1::ClientDataSetNewRecord(TDataSet& table) {
  table.SetValue(u"DateCreated", DateStamp(LocalNow()));
}

void TZorvan1::OpenOptions() {
  OpenOrCreate(FOptions, "Options.cds");
  FOptions.SetIndexFieldNames(u"ID");
  if (!FOptions.IsEmpty()) {
    FOptions.First();
    STYLENAME = Text(FOptions.AsString(u"StyleName"));
    EQUATION_NAME = Text(FOptions.AsString(u"EQFileName"));
    FOptions.Edit();
  } else {
    FOptions.Append();
  }
  ApplyStyleFile(STYLE_PATH, STYLENAME);
}

void TZorvan1::SaveOptions() {
  FOptions.SetFileName(TablePath("Options.cds").toStdU16String());
  if (FileIsMissingOrEmpty(FOptions.FileName()) && !FOptions.Active()) FOptions.CreateDataSet();
  if (!FOptions.Active()) OpenOrCreate(FOptions, "Options.cds");
  FOptions.SetIndexFieldNames(u"ID");
  if (!FOptions.IsEmpty()) {
    FOptions.First();
    FOptions.Edit();
  } else {
    FOptions.Append();
  }
  FOptions.SetValue(u"StyleName", STYLENAME.toStdU16String());
  FOptions.SetValue(u"EQFileName", EQUATION_NAME.toStdU16String());
  FOptions.SetValue(u"LastUpDated", Now());
  FOptions.Post();
  FOptions.SaveToFile();
}

void TZorvan1::OpenEquations() {
  TSkipping skipping(SKIP_FLG);
  // A comment is read when its project is shown: start-up reads the other fields only.
  FHeader.SetDeferredFields(u"EqtnComt");
  OpenOrCreate(FHeader, "EqtnHdr.cds");
  FHeader.SetIndexFieldNames(u"FileName");
  GoToStartUpProject();
}

void TZorvan1::GoToStartUpProject() {
  if (FHeader.IsEmpty()) {
    FHeader.Append();
  } else if (EQUATION_NAME.isEmpty() ||
             !FHeader.Locate({{u"FileName", EQUATION_NAME.toStdU16String()}})) {
    // The first one when there is no start-up project, or it is gone.
    FHeader.First();
  }
  FillEquationLists();
  FHeader.Edit();
}

void TZorvan1::FillEquationLists() {
  TSkipping skipping(SKIP_FLG);
  QComboBox* options = FSetOptn1 ? FSetOptn1->ProjectList() : nullptr;
  // The names only: the current record stays, so no project is shown on the way.
  QStringList names;
  for (const TFieldValue& name : FHeader.FieldValues(u"FileName")) names << Text(TextOf(name));
  FListIds = FHeader.FieldValues(u"ID");
  QSignalBlocker blockMain(CMBFILE);
  QSignalBlocker blockOptions(options);
  CMBFILE->clear();
  CMBFILE->addItems(names);
  // The project list shows the project the window shows (none for a new one).
  SelectListEntry(FHeader.State() == TDataSetState::dsInsert ? -1 : FHeader.Position());
  if (options == nullptr) return;
  options->clear();
  options->addItems(names);
  // The options list shows the start-up project, or the first one, which a start shows when
  // there is none.
  const int startUp = EQUATION_NAME.isEmpty() ? -1 : static_cast<int>(names.indexOf(EQUATION_NAME));
  options->setCurrentIndex(startUp >= 0 || names.isEmpty() ? startUp : 0);
}

int TZorvan1::EntryOf(const TFieldValue& id) const {
  auto found = std::find(FListIds.begin(), FListIds.end(), id);
  return found == FListIds.end() ? -1 : static_cast<int>(found - FListIds.begin());
}

void TZorvan1::SelectListEntry(int index) {
  QSignalBlocker block(CMBFILE);
  CMBFILE->setCurrentIndex(index);
  FListEntry = index;
}

void TZorvan1::OpenVariables() {
  TSkipping skipping(SKIP_FLG);
  // A project's variables are read when it is shown: start-up reads only where each row is.
  FDetail.SetPartField(u"LinkID");
  OpenOrCreate(FDetail, "EqtnDtl.cds");
  FDetail.SetIndexFieldNames(u"FileName;LinkID;VarName");
  if (FDetail.IsEmpty() && FDetail.UnreadCount() == 0) {
    FDetail.Append();
  } else {
    LoadVariables();
    FDetail.Edit();
  }
}

void TZorvan1::LoadVariables() {
  StrGrid1->SetRowCount(1);
  int row = 0;
  // A project's variables are the rows of its own record: its ID and the name it is stored
  // under. A new project has none.
  const auto* id = std::get_if<std::int64_t>(&FHeader.Value(u"ID"));
  bool read = true;
  if (id != nullptr && FDetail.Active()) {
    try {
      FDetail.ReadPart(*id);
    } catch (...) {
      // The grid then shows no variable; Save and Delete of the project read them again first
      // and refuse while they cannot be read, so that the file keeps them.
      read = false;
      FDialogs.Error(Text(Rtl::CurrentExceptionMessage()));
    }
  }
  if (read && id != nullptr && FDetail.Active()) {
    FDetail.SetFilter(ProjectFilter(TextOf(FHeader.StoredValue(u"FileName")), *id));
    StrGrid1->SetRowCount(FDetail.RecordCount());
    for (FDetail.First(); !FDetail.Eof(); FDetail.Next()) {
      const auto* value = std::get_if<double>(&FDetail.Value(u"VarValue"));
      StrGrid1->SetCell(TVariableGrid::Name, row, Text(FDetail.AsString(u"VarName")));
      StrGrid1->SetCell(TVariableGrid::VarDesc, row, Text(FDetail.AsString(u"VarDesc")));
      StrGrid1->SetCell(TVariableGrid::VarValue, row, value ? Text(GridNumberText(*value)) : "");
      ++row;
    }
  }
  StrGrid1->SetRowCount(row);
  // Room for the number first, so that it is not cut to the box's former top.
  SpinBox1->setMaximum(std::max(SpinBox1->maximum(), row));
  SpinBox1->setValue(row);
  FitVariableCount(row);
  KeepGridAsStored();
}

void TZorvan1::FitVariableCount(int rows) {
  // Every variable a project holds is shown, also beyond the number a new project may have.
  SpinBox1->setMaximum(std::max(MaxNewVariables, rows));
}

void TZorvan1::KeepGridAsStored() {
  FStoredGrid = StrGrid1->Rows();
  FStoredSpin = SpinBox1->value();
}

void TZorvan1::RestoreStoredGrid() {
  SpinBox1->setValue(FStoredSpin);
  StrGrid1->SetRowCount(static_cast<int>(FStoredGrid.size()));
  for (int row = 0; row < static_cast<int>(FStoredGrid.size()); ++row) {
    const TGridRow& stored = FStoredGrid[static_cast<size_t>(row)];
    StrGrid1->SetCell(TVariableGrid::Name, row, Text(stored.Name));
    StrGrid1->SetCell(TVariableGrid::VarDesc, row, Text(stored.Desc));
    StrGrid1->SetCell(TVariableGrid::VarValue, row, Text(stored.Value));
  }
}

void TZorvan1::CMBFILEChange() {
  const int previous = FListEntry;
  FListEntry = CMBFILE->currentIndex();
  if (SKIP_FLG || CMBFILE->count() == 0 || CMBFILE->currentIndex() < 0) return;
  if (static_cast<size_t>(CMBFILE->currentIndex()) >= FListIds.size()) return;
  // Each entry stands for its own project record, also where two projects share a name (as an
  // earlier version let them).
  const TFieldValue chosen = FListIds[static_cast<size_t>(CMBFILE->currentIndex())];
  // Another project is shown only once the edits of this one are saved or given up; otherwise
  // the list goes back to the entry it showed.
  bool goOn = false;
  try {
    goOn = SettleUnsavedEdits();
  } catch (...) {
    SelectListEntry(previous);
    throw;
  }
  if (!goOn) {
    SelectListEntry(previous);
    return;
  }
  // A save fills the list anew.
  SelectListEntry(EntryOf(chosen));
  if (FHeader.Locate({{u"ID", chosen}})) {
    LoadVariables();
    ProjectShown();
    LASTFIELD = "EDIT2";
  } else {
    SelectListEntry(FHeader.State() == TDataSetState::dsInsert ? -1 : FHeader.Position());
  }
  NEEDSAVE_FLG = false;
}

bool TZorvan1::HasUnsavedEdits() const {
  if (NEEDSAVE_FLG || !SameGridContent(StrGrid1->Rows(), FStoredGrid)) return true;
  if (FHeader.State() != TDataSetState::dsEdit && FHeader.State() != TDataSetState::dsInsert) {
    return false;
  }
  return FHeader.Modified() || FHeaderBindings->HasChanges();
}

bool TZorvan1::SettleUnsavedEdits() {
  if (!HasUnsavedEdits()) return true;
  switch (FDialogs.AskSave("Do you want to Save the changes to this Equation - " + Edit2->text() +
                           " ?")) {
    case TSaveAnswer::Save:
      return SaveProject();
    case TSaveAnswer::Discard:
      DiscardEdits();
      return true;
    case TSaveAnswer::Cancel:
      break;
  }
  return false;
}

void TZorvan1::DiscardEdits() {
  // The record and the grid as stored; the controls show them again.
  if (FHeader.Active()) FHeader.Cancel();
  FHeaderBindings->DataSetChanged();
  {
    TSkipping skipping(SKIP_FLG);
    RestoreStoredGrid();
  }
  NEEDSAVE_FLG = false;
}

QString TZorvan1::WhyChangesCannotBeSaved() const {
  for (const TDataSet* table : {&FHeader, &FDetail}) {
    try {
      table->CheckActive();
    } catch (const Rtl::Exception& e) {
      return Text(e.Message());
    }
  }
  return {};
}

void TZorvan1::ProjectShown() {
  ShowCreationStamp();
  ShowGoError({});
}

void TZorvan1::ShowCreationStamp() {
  const bool stored = FHeader.Active() && FHeader.State() != TDataSetState::dsInsert &&
                      !IsNull(FHeader.Value(u"DateCreated"));
  Label5->setText(stored ? Text(StampToDisplay(FHeader.AsString(u"DateCreated"))) : QString());
}

void TZorvan1::CMBFILEExit() { LASTFIELD = "EDIT2"; }

void TZorvan1::Edit2Exit() {
  LASTFIELD = "EDIT2";
  FHeaderBindings->Flush(Edit2);
  EQUATION_NAME = Text(FHeader.AsString(u"FileName"));
}

void TZorvan1::ClearBtnClick() {
  FHeader.CheckActive();
  if (!SettleUnsavedEdits()) return;
  StrGrid1->SetRowCount(0);
  SpinBox1->setValue(1);
  FitVariableCount(0);
  // One empty row for the one variable the box counts, also where it counted one already (its
  // change then never comes).
  StrGrid1->SetRowCount(1);
  FHeader.Append();
  // A new project is in no list until it is saved.
  SelectListEntry(-1);
  KeepGridAsStored();
  ProjectShown();
  Edit2->setFocus();
}

void TZorvan1::SaveBtnClick() { SaveProject(); }

bool TZorvan1::ProjectNameRefused() {
  // The name as it will be stored.
  const String name = ValidUtf16(Edit2->text().toStdU16String());
  QString why;
  if (Trim(name).empty()) {
    why = "The Project must have a Name.";
  } else if (NameOfAnotherProject(name)) {
    why = "All Projects must have a Unique Name: another Project is named \"" + Text(name) +
          "\" already.";
  } else {
    return false;
  }
  FDialogs.Warning(why + "\n\nNothing was Saved.");
  return true;
}

bool TZorvan1::NameOfAnotherProject(const String& name) const {
  const bool stored = FHeader.State() != TDataSetState::dsInsert;
  // A project keeps the name it is stored under, also one that an earlier version let another
  // project share.
  if (stored && FHeader.StoredValue(u"FileName") == TFieldValue(name)) return false;
  for (TDataSet::TBookmark other : FHeader.Matching({{u"FileName", name}})) {
    if (!stored || other != FHeader.Bookmark()) return true;
  }
  return false;
}

bool TZorvan1::SaveProject() {
  // Variables are saved under their project only: both tables must be open.
  FHeader.CheckActive();
  FDetail.CheckActive();
  if (ProjectNameRefused()) return false;
  // Every row is checked before anything is written. Rows without a name are no variables.
  const std::vector<TGridRow> grid = StrGrid1->Rows();
  if (std::optional<TRowFault> fault = FindRowFault(grid)) {
    FDialogs.Warning(Text(RowFaultMessage(*fault, grid)) + "\n\nNothing was Saved.");
    return false;
  }
  TSkipping skipping(SKIP_FLG);
  FHeaderBindings->Flush();
  FDetail.CheckBrowseMode();
  const bool stored = FHeader.State() != TDataSetState::dsInsert;
  const String storedName = TextOf(FHeader.StoredValue(u"FileName"));
  // The header and the variables reach both files in one transaction, or nothing does: a
  // failure puts the tables back as they were, with the edits.
  TProjectTables before(FHeader, FDetail);
  String name;
  std::int64_t id = 0;
  try {
    if (FHeader.State() == TDataSetState::dsEdit || FHeader.State() == TDataSetState::dsInsert) {
      FHeader.Post();
    }
    name = TextOf(FHeader.Value(u"FileName"));
    const TFieldValue headerId = FHeader.Value(u"ID");
    if (const auto* number = std::get_if<std::int64_t>(&headerId)) id = *number;
    // The rows the project holds: those of its record, under the name it was stored under.
    if (stored) FDetail.ReadPart(headerId);
    FDetail.SetFilter(u"");
    std::vector<std::pair<TDataSet::TBookmark, TFieldValue>> held;
    if (stored) {
      for (TDataSet::TBookmark row :
           FDetail.Matching({{u"FileName", storedName}, {u"LinkID", headerId}})) {
        FDetail.GotoBookmark(row);
        held.emplace_back(row, FDetail.Value(u"VarName"));
      }
    }
    std::vector<TDataSet::TBookmark> written;
    for (const TGridRow& row : grid) {
      if (!IsVariableRow(row)) continue;
      // The variable's own row when the project holds one, else a new one; only a row whose
      // values change is written.
      const TFieldValue varName = ValidUtf16(row.Name);
      auto own = std::find_if(held.begin(), held.end(), [&](const auto& candidate) {
        return candidate.second == varName &&
               std::find(written.begin(), written.end(), candidate.first) == written.end();
      });
      if (own != held.end()) {
        FDetail.GotoBookmark(own->first);
        FDetail.Edit();
      } else {
        FDetail.Append();
      }
      SetChanged(FDetail, u"FileName", name);
      SetChanged(FDetail, u"LinkID", headerId);
      SetChanged(FDetail, u"VarName", varName);
      SetChanged(FDetail, u"VarDesc",
                 Trim(row.Desc).empty() ? TFieldValue() : TFieldValue(row.Desc));
      SetChanged(FDetail, u"VarValue", ReadGridValue(row.Value).value_or(0.0));
      if (FDetail.Modified()) {
        FDetail.Post();
      } else {
        FDetail.Cancel();
      }
      written.push_back(FDetail.Bookmark());
    }
    // The project holds exactly the variables of its grid: its rows of variables renamed or
    // deleted go.
    for (const auto& [row, varName] : held) {
      if (std::find(written.begin(), written.end(), row) != written.end()) continue;
      FDetail.GotoBookmark(row);
      FDetail.Delete();
    }
    TDataSet::SaveTogether(FHeader, FDetail);
  } catch (...) {
    before.Restore();
    throw;
  }
  FDetail.SetFilter(ProjectFilter(name, id));
  FillEquationLists();
  ShowCreationStamp();
  KeepGridAsStored();
  NEEDSAVE_FLG = false;
  if (stored && name != storedName) {
    try {
      CarryStartUpProject(storedName, name);
    } catch (...) {
      FDialogs.Error(Text(Rtl::CurrentExceptionMessage()));
    }
  }
  return true;
}

void TZorvan1::CarryStartUpProject(const String& from, const String& to) {
  // The start-up project follows its project, renamed or deleted (to: empty, no start-up
  // project), unless another project is still named so.
  if (!FHeader.Matching({{u"FileName", from}}).empty()) return;
  if (EQUATION_NAME == Text(from)) EQUATION_NAME = Text(to);
  if (!FOptions.Active() || FOptions.State() == TDataSetState::dsInsert ||
      FOptions.AsString(u"EQFileName") != from) {
    return;
  }
  FOptions.Edit();
  FOptions.SetValue(u"EQFileName", to);
  FOptions.SetValue(u"LastUpDated", Now());
  FOptions.Post();
  FOptions.SaveToFile();
}

void TZorvan1::DeleteProject() {
  FHeader.CheckActive();
  FDetail.CheckActive();
  // A stored project's edits are saved or given up first, so that the question names the
  // project as stored; a new one is only discarded by the deletion.
  if (FHeader.State() != TDataSetState::dsInsert && !SettleUnsavedEdits()) return;
  String name = FHeader.AsString(u"FileName");
  if (!FDialogs.AskYesNo("Do you want to Delete this Equation - " + Text(name) +
                         " from Database ?")) {
    return;
  }
  if (FHeader.State() == TDataSetState::dsInsert) {
    // A new project that was never saved has no rows in either table, whatever its name: it is
    // only discarded, and no file is written.
    FHeader.Cancel();
    ShowProjects();
    return;
  }
  // A deletion that fails, whatever the fault, puts the tables and the window back as they were
  // (so no file changes that was not saved).
  FHeaderBindings->Flush();
  FDetail.CheckBrowseMode();
  const TFieldValue id = FHeader.Value(u"ID");
  TProjectTables before(FHeader, FDetail);
  try {
    // Only the project's own rows: those of its record, under its name.
    FDetail.ReadPart(id);
    FDetail.SetFilter(u"");
    for (TDataSet::TBookmark row : FDetail.Matching({{u"FileName", name}, {u"LinkID", id}})) {
      FDetail.GotoBookmark(row);
      FDetail.Delete();
    }
    FHeader.Delete();
    // Both files in one transaction: both change or neither does.
    TDataSet::SaveTogether(FHeader, FDetail);
  } catch (...) {
    const QString why = Text(Rtl::CurrentExceptionMessage());
    before.Restore();
    FDialogs.Warning("The Equation could not be Deleted from Database: " + why);
    return;
  }
  try {
    CarryStartUpProject(name, {});
  } catch (...) {
    FDialogs.Error(Text(Rtl::CurrentExceptionMessage()));
  }
  ShowProjects();
}

void TZorvan1::ShowProjects() {
  {
    TSkipping skipping(SKIP_FLG);
    GoToStartUpProject();
    // The grid shows the variables of the project the window now shows, not the deleted ones.
    LoadVariables();
  }
  ProjectShown();
  Edit1->setFocus();
}

void TZorvan1::CloseTables(bool report) {
  // Every failure is reported, whatever raised it; closing goes on for the other tables.
  for (TDataSet* table : {&FHeader, &FDetail, &FOptions}) {
    try {
      table->Close();
    } catch (...) {
      if (report) FDialogs.Error(Text(Rtl::CurrentExceptionMessage()));
    }
  }
}

}  // namespace Zorvan
