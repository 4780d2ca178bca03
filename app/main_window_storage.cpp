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
// rows with whether they differ from their files, the detail filter, and the header record shown
// in its state with its edits.
class TProjectTables {
 public:
  TProjectTables(TDataSet& header, TDataSet& detail)
      : FHeader(header),
        FDetail(detail),
        FHeaderRows(header.Content()),
        FDetailRows(detail.Content()),
        FHeaderChanged(header.ChangedSinceSave()),
        FDetailChanged(detail.ChangedSinceSave()),
        FState(header.State()),
        FId(header.Value(u"ID")),
        FFilter(detail.Filter()) {
    for (int field = 0; field < static_cast<int>(header.Def().Fields.size()); ++field) {
      FEdited.push_back(header.Value(field));
    }
  }

  void Restore() {
    FHeader.RestoreContent(std::move(FHeaderRows), FHeaderChanged);
    FDetail.RestoreContent(std::move(FDetailRows), FDetailChanged);
    FDetail.SetFilter(FFilter);
    if (FState == TDataSetState::dsInsert) {
      FHeader.Append();
    } else if (IsNull(FId) || !FHeader.Locate({{u"ID", FId}})) {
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
  TTableContent FHeaderRows;
  TTableContent FDetailRows;
  bool FHeaderChanged;
  bool FDetailChanged;
  TDataSetState FState;
  TFieldValue FId;
  String FFilter;
  std::vector<TFieldValue> FEdited;
};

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
  OpenOrCreate(FHeader, "EqtnHdr.cds");
  FHeader.SetIndexFieldNames(u"FileName");
  if (FHeader.IsEmpty()) {
    FHeader.Append();
  } else {
    FillEquationLists();
    FHeader.Edit();
  }
}

void TZorvan1::FillEquationLists() {
  TSkipping skipping(SKIP_FLG);
  QComboBox* options = FSetOptn1 ? FSetOptn1->ProjectList() : nullptr;
  QSignalBlocker blockMain(CMBFILE);
  QSignalBlocker blockOptions(options);
  CMBFILE->clear();
  if (options) options->clear();
  int selected = -1;
  for (FHeader.First(); !FHeader.Eof(); FHeader.Next()) {
    QString name = Text(FHeader.AsString(u"FileName"));
    CMBFILE->addItem(name);
    if (options) options->addItem(name);
    if (name == EQUATION_NAME) selected = CMBFILE->count() - 1;
  }
  CMBFILE->setCurrentIndex(selected);
  FListEntry = selected;
  if (options) options->setCurrentIndex(selected);
}

void TZorvan1::SelectListEntry(int index) {
  QSignalBlocker block(CMBFILE);
  CMBFILE->setCurrentIndex(index);
  FListEntry = index;
}

void TZorvan1::OpenVariables() {
  TSkipping skipping(SKIP_FLG);
  OpenOrCreate(FDetail, "EqtnDtl.cds");
  FDetail.SetIndexFieldNames(u"FileName;LinkID;VarName");
  if (FDetail.IsEmpty()) {
    FDetail.Append();
  } else {
    LoadVariables();
    FDetail.Edit();
  }
}

void TZorvan1::LoadVariables() {
  StrGrid1->SetRowCount(1);
  FDetail.SetFilter(ProjectFilter(FHeader.AsString(u"FileName")));
  StrGrid1->SetRowCount(FDetail.RecordCount());
  int row = 0;
  for (FDetail.First(); !FDetail.Eof(); FDetail.Next()) {
    const auto* value = std::get_if<double>(&FDetail.Value(u"VarValue"));
    StrGrid1->SetCell(TVariableGrid::Name, row, Text(FDetail.AsString(u"VarName")));
    StrGrid1->SetCell(TVariableGrid::VarDesc, row, Text(FDetail.AsString(u"VarDesc")));
    StrGrid1->SetCell(TVariableGrid::VarValue, row, value ? Text(GridNumberText(*value)) : "");
    ++row;
  }
  StrGrid1->SetRowCount(row);
  SpinBox1->setValue(row);
  KeepGridAsStored();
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
  const QString chosen = CMBFILE->currentText();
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
  if (CMBFILE->currentText() != chosen) SelectListEntry(CMBFILE->findText(chosen));
  // The entry names the project exactly as it is stored, blanks at its ends included.
  if (FHeader.Locate({{u"FileName", chosen.toStdU16String()}})) {
    LoadVariables();
    ProjectShown();
    LASTFIELD = "EDIT2";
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
  FHeader.Append();
  KeepGridAsStored();
  ProjectShown();
  Edit2->setFocus();
}

void TZorvan1::SaveBtnClick() { SaveProject(); }

bool TZorvan1::SaveProject() {
  // Variables are saved under their project only: both tables must be open.
  FHeader.CheckActive();
  FDetail.CheckActive();
  // Every row is checked before anything is written. Rows without a name are no variables.
  const std::vector<TGridRow> grid = StrGrid1->Rows();
  if (std::optional<TRowFault> fault = FindRowFault(grid)) {
    FDialogs.Warning(Text(RowFaultMessage(*fault, grid)) + "\n\nNothing was Saved.");
    return false;
  }
  TSkipping skipping(SKIP_FLG);
  FHeaderBindings->Flush();
  FDetail.CheckBrowseMode();
  // The header and the variables reach both files in one transaction, or nothing does: a
  // failure puts the tables back as they were, with the edits.
  TProjectTables before(FHeader, FDetail);
  TDataSet::TBookmark saved = 0;
  TFieldValue name;
  try {
    if (FHeader.State() == TDataSetState::dsEdit || FHeader.State() == TDataSetState::dsInsert) {
      FHeader.Post();
    }
    saved = FHeader.Bookmark();
    name = FHeader.Value(u"FileName");
    const TFieldValue id = FHeader.Value(u"ID");
    FDetail.SetFilter(u"");
    std::vector<TDataSet::TBookmark> written;
    for (const TGridRow& row : grid) {
      if (!IsVariableRow(row)) continue;
      if (FDetail.Locate({{u"FileName", name}, {u"LinkID", id}, {u"VarName", row.Name}})) {
        FDetail.Edit();
      } else {
        FDetail.Append();
      }
      FDetail.SetValue(u"FileName", name);
      FDetail.SetValue(u"LinkID", id);
      FDetail.SetValue(u"VarName", row.Name);
      FDetail.SetValue(u"VarDesc", Trim(row.Desc).empty() ? TFieldValue() : TFieldValue(row.Desc));
      FDetail.SetValue(u"VarValue", ReadGridValue(row.Value).value_or(0.0));
      FDetail.Post();
      written.push_back(FDetail.Bookmark());
    }
    // The project holds exactly the variables of its grid: its other rows go (those of a
    // variable renamed or deleted, and those kept under a former name of the project).
    FDetail.First();
    while (!FDetail.Eof()) {
      const bool ours = !IsNull(id) && FDetail.Value(u"LinkID") == id;
      if (ours && std::find(written.begin(), written.end(), FDetail.Bookmark()) == written.end()) {
        FDetail.Delete();
      } else {
        FDetail.Next();
      }
    }
    TDataSet::SaveTogether(FHeader, FDetail);
  } catch (...) {
    before.Restore();
    throw;
  }
  FDetail.SetFilter(
      ProjectFilter(std::holds_alternative<String>(name) ? std::get<String>(name) : String()));
  FillEquationLists();
  // Filling the lists walks the header; the window stays on the project it saved.
  FHeader.GotoBookmark(saved);
  ShowCreationStamp();
  KeepGridAsStored();
  NEEDSAVE_FLG = false;
  return true;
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
  // A deletion that fails puts the tables back as they were (so no file changes that was not
  // saved).
  FHeaderBindings->Flush();
  FDetail.CheckBrowseMode();
  TProjectTables before(FHeader, FDetail);
  try {
    FDetail.SetFilter(ProjectFilter(name));
    FDetail.First();
    while (!FDetail.IsEmpty()) FDetail.Delete();
    FHeader.Delete();
    // Both files in one transaction: both change or neither does.
    TDataSet::SaveTogether(FHeader, FDetail);
  } catch (const Rtl::Exception& e) {
    before.Restore();
    FDialogs.Warning("The Equation could not be Deleted from Database: " + Text(e.Message()));
    return;
  }
  FDetail.Close();
  FHeader.Close();
  ShowProjects();
}

void TZorvan1::ShowProjects() {
  OpenEquations();
  OpenVariables();
  // The grid shows the variables of the project the window now shows, not the deleted ones.
  {
    TSkipping skipping(SKIP_FLG);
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
