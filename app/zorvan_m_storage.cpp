// The main window's project storage: opening the three tables, the project lists, loading,
// saving, adding and deleting projects, the options row and the date stamps of new records.
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <vector>

#include "app/equation_edit.hpp"
#include "app/road_steps.hpp"
#include "app/set_optns.hpp"
#include "app/styles.hpp"
#include "app/table_file.hpp"
#include "app/variable_grid.hpp"
#include "app/zorvan_m.hpp"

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
  String name = Trim(chosen.toStdU16String());
  if (FHeader.Locate({{u"FileName", name}})) {
    LoadVariables();
    ShowCreationStamp();
    LASTFIELD = "EDIT2";
  }
  NEEDSAVE_FLG = false;
}

bool TZorvan1::HasUnsavedEdits() const {
  if (NEEDSAVE_FLG) return true;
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
      SaveBtnClick();
      return true;
    case TSaveAnswer::Discard:
      DiscardEdits();
      return true;
    case TSaveAnswer::Cancel:
      break;
  }
  return false;
}

void TZorvan1::DiscardEdits() {
  // The record as stored; the controls show it again.
  if (FHeader.Active()) FHeader.Cancel();
  FHeaderBindings->DataSetChanged();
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
  ShowCreationStamp();
  Edit2->setFocus();
}

void TZorvan1::SaveBtnClick() {
  // Variables are saved under their project only: both tables must be open.
  FHeader.CheckActive();
  FDetail.CheckActive();
  TSkipping skipping(SKIP_FLG);
  if (FHeader.State() == TDataSetState::dsEdit || FHeader.State() == TDataSetState::dsInsert) {
    FHeader.Post();
    FHeader.SaveToFile();
  }
  const TDataSet::TBookmark saved = FHeader.Bookmark();
  const TFieldValue name = FHeader.Value(u"FileName");
  const TFieldValue id = FHeader.Value(u"ID");
  FDetail.SetFilter(u"");
  for (const TGridRow& row : StrGrid1->Rows()) {
    if (FDetail.Locate({{u"FileName", name}, {u"LinkID", id}, {u"VarName", row.Name}})) {
      FDetail.Edit();
    } else {
      FDetail.Append();
    }
    try {
      FDetail.SetValue(u"FileName", name);
      FDetail.SetValue(u"LinkID", id);
      if (!Trim(row.Name).empty()) FDetail.SetValue(u"VarName", row.Name);
      if (!Trim(row.Desc).empty()) FDetail.SetValue(u"VarDesc", row.Desc);
      std::optional<double> value = ParseGridNumber(row.Value);
      if (!value) throw EDatabaseError(u"Invalid value for field 'VarValue'");
      FDetail.SetValue(u"VarValue", *value);
      FDetail.Post();
    } catch (...) {
      // A refused row leaves nothing behind; the rows before it are saved.
      FDetail.Cancel();
      throw;
    }
    FDetail.SaveToFile();
  }
  FDetail.SetFilter(
      ProjectFilter(std::holds_alternative<String>(name) ? std::get<String>(name) : String()));
  FillEquationLists();
  // Filling the lists walks the header; the window stays on the project it saved.
  FHeader.GotoBookmark(saved);
  ShowCreationStamp();
  NEEDSAVE_FLG = false;
}

void TZorvan1::DeleteProject() {
  FHeader.CheckActive();
  FDetail.CheckActive();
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
  // The project's pending edits go with it and are never posted: a deletion that fails puts the
  // tables back as they were (so no file changes that was not saved) and the edits back into
  // the record.
  FHeaderBindings->Flush();
  FDetail.CheckBrowseMode();
  std::vector<TFieldValue> edited;
  for (int field = 0; field < static_cast<int>(FHeader.Def().Fields.size()); ++field) {
    edited.push_back(FHeader.Value(field));
  }
  TTableContent header = FHeader.Content();
  TTableContent detail = FDetail.Content();
  const bool headerChanged = FHeader.ChangedSinceSave();
  const bool detailChanged = FDetail.ChangedSinceSave();
  const TFieldValue id = FHeader.Value(u"ID");
  const String filter = FDetail.Filter();
  try {
    FDetail.SetFilter(ProjectFilter(name));
    FDetail.First();
    while (!FDetail.IsEmpty()) FDetail.Delete();
    FHeader.Delete();
    // Both files in one transaction: both change or neither does.
    TDataSet::SaveTogether(FHeader, FDetail);
  } catch (const Rtl::Exception& e) {
    FHeader.RestoreContent(std::move(header), headerChanged);
    FDetail.RestoreContent(std::move(detail), detailChanged);
    FDetail.SetFilter(filter);
    if (!IsNull(id) && FHeader.Locate({{u"ID", id}})) {
      FHeader.Edit();
      for (int field = 0; field < static_cast<int>(edited.size()); ++field) {
        if (FHeader.Value(field) != edited[static_cast<size_t>(field)]) {
          FHeader.SetValue(field, edited[static_cast<size_t>(field)]);
        }
      }
    }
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
  ShowCreationStamp();
  Edit1->setFocus();
}

void TZorvan1::CloseTables(bool report) {
  // Every failure is reported, whatever raised it; closing goes on for the other tables.
  for (TDataSet* table : {&FHeader, &FDetail, &FOptions}) {
    try {
      table->Close();
    } catch (const Rtl::Exception& e) {
      if (report) FDialogs.Error(Text(e.Message()));
    } catch (const std::exception& e) {
      if (report) FDialogs.Error(QString::fromUtf8(e.what()));
    }
  }
}

}  // namespace Zorvan
