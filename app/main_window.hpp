// The main window TZorvan1: the project controls, the variable grid, the equation with its
// operation list and Go, the comment, and the storage of projects in three table files.
#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>
#include <vector>

#include "app/bindings.hpp"
#include "app/calculation.hpp"
#include "app/data_set.hpp"
#include "app/dialogs.hpp"
#include "app/road_steps.hpp"

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStatusBar;
class QTimer;
class QToolBar;
class QToolButton;

namespace Zorvan {

class TEquationEdit;
class THelpWin1;
class TSetOptn1;
class TVariableGrid;

class TZorvan1 : public QMainWindow {
 public:
  explicit TZorvan1(IDialogs& dialogs);
  ~TZorvan1() override;

  /// The options and help windows, created after this one; the main window fills the options
  /// window's project list and shows both.
  void AttachWindows(TSetOptn1* options, THelpWin1* help);

  /// The most variables the number box offers a new project; a project that holds more shows
  /// them all, and the box goes as high as it needs.
  static constexpr int MaxNewVariables = 20;

  // Public state, read and written by the options window.
  QString ROOTPATH;       // the working folder at start-up
  QString FILE_DELIM;     // the folder separator as text
  QChar FILE_DELIM2;      // the folder separator
  QString STYLE_PATH;     // ROOTPATH + "/Styles/"
  QString STYLENAME;      // the style file in use
  QString EQUATION_NAME;  // the project loaded at start-up

  /// Runs a handler; an exception that escapes it is shown as an error and the program goes on.
  /// False when one did.
  bool Guard(const std::function<void()>& handler);

  // Handlers (the controls call them; the options window calls SaveOptions).
  void FormShow();
  bool FormCloseQuery();
  void GoBtnClick();
  void Edit1Change();
  void Edit3Change();
  void CMBOPERChange();
  void SpinBox1Change();
  void StrGrid1CellClick();
  void DeleteBtnClick();
  void OptnBtnClick();
  void HelpBtnClick();
  void QuitBtnClick();
  void Timer1Timer();
  void Edit1KeyDown(int key);
  // Leaving a control marks it (LASTFIELD) for Delete.
  void Edit1Exit();
  void Edit2Exit();
  void CMBFILEExit();
  void CMBOPERExit();
  void DeleteBtnExit();
  void GoBtnExit();
  void HelpBtnExit();
  void Memo1Exit();
  void OptnBtnExit();
  void SaveBtnExit();
  void SpinBox1Exit();
  void CMBFILEChange();
  void ClearBtnClick();
  void SaveBtnClick();

  // Storage.
  void OpenOptions();
  void SaveOptions();
  void OpenEquations();
  void FillEquationLists();
  void OpenVariables();
  void LoadVariables();

  TDataSet& ClientDataSet1() { return FHeader; }
  TDataSet& ClientDataSet2() { return FDetail; }
  TDataSet& ClientDataSet3() { return FOptions; }
  bool SkipFlag() const { return SKIP_FLG; }
  bool NeedSaveFlag() const { return NEEDSAVE_FLG; }
  const QString& LastField() const { return LASTFIELD; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormCreate();
  void BuildControls();
  void ConnectHandlers();
  void TrackExits();
  void BindHeader();
  void ControlLeft(QWidget* control);

  // The calculation road and the grid.
  bool CheckGrid();
  void Calculate(const QString& equation);
  /// Go's error, shown in the status bar (Label8) and never in the comment; empty clears it.
  void ShowGoError(const QString& text);
  void DeleteGridRow();

  /// A text that a field (the equation, the project name, the description, a grid cell) refused
  /// whole because it would not fit: the user is told. The field keeps its text.
  void TextRefused(const QString& field, int size, qsizetype incoming);

  // Storage helpers.
  QString TablePath(const QString& fileName) const;
  /// Changes of the project shown that are not in the table files: the equation or the
  /// description edited, any other edit of its record (the name, the comment, Go's lines), or
  /// the grid's cells and rows changed since the project was loaded or saved.
  bool HasUnsavedEdits() const;
  /// Before the window leaves the project shown (another project, Add, Delete, Quit): with
  /// unsaved edits, asks whether to save them; Save saves, Discard gives them up. False when the
  /// user cancels or the save was refused (it said why); raises when the files cannot be written.
  bool SettleUnsavedEdits();
  void DiscardEdits();
  /// Saves the project shown and its variables, all or nothing: false, with a warning naming the
  /// row, when a row is refused; raises, with both tables as they were, when a write fails.
  bool SaveProject();
  /// The grid as the project shown holds it in the tables (after a load or a save).
  void KeepGridAsStored();
  void RestoreStoredGrid();
  /// After the window shows another project (or a new one): its creation stamp, no Go error.
  void ProjectShown();
  /// Why a save cannot work now (a project table that could not be opened); empty when it can.
  QString WhyChangesCannotBeSaved() const;
  /// The creation stamp of the project shown; a new project has none until it is saved.
  void ShowCreationStamp();
  /// Selects an entry of the project list without loading it.
  void SelectListEntry(int index);
  /// The project list's entry of the project with that header ID; -1 when none.
  int EntryOf(const TFieldValue& id) const;
  /// Shows the start-up project, or the first project when there is none (or it is gone), or a
  /// new one when the table is empty; the lists show it.
  void GoToStartUpProject();
  /// The number box reaches the rows shown, and never below the new projects' limit.
  void FitVariableCount(int rows);
  /// Save's checks of the project's name, as it will be stored: not empty or blank, and no
  /// other project's. False when it passes; else the user is told and nothing is written.
  bool ProjectNameRefused();
  bool NameOfAnotherProject(const String& name) const;
  /// After a project was renamed from `from` to `to` (or deleted: `to` empty), the start-up
  /// project of that name, remembered and stored in the options, follows it.
  void CarryStartUpProject(const String& from, const String& to);
  void OpenOrCreate(TDataSet& table, const QString& fileName);
  void DeleteProject();
  /// After a deletion (or a new project discarded): the tables opened again, the lists filled,
  /// a project and its variables shown.
  void ShowProjects();
  void CloseTables(bool report);
  void ClientDataSetBeforePost(TDataSet& table);
  void ClientDataSetNewRecord(TDataSet& table);

  IDialogs& FDialogs;
  TCalculator FTranslator;  // the translator of the latest calculation
  TDataSet FHeader;         // ClientDataSet1: EqtnHdr.cds
  TDataSet FDetail;         // ClientDataSet2: EqtnDtl.cds
  TDataSet FOptions;        // ClientDataSet3: Options.cds
  // Declared after the tables, so that it goes before them.
  std::unique_ptr<TBindingController> FHeaderBindings;
  TSetOptn1* FSetOptn1 = nullptr;
  THelpWin1* FHelpWin1 = nullptr;

  int NOLFPARN = 0;
  int NORGPARN = 0;
  bool SKIP_FLG = true;
  bool NEEDSAVE_FLG = false;
  QString LASTFIELD;
  bool FShown = false;
  QWidget* FPressedButton = nullptr;  // the button pressed since the focus last moved
  int FListEntry = -1;  // the project list's entry as it stood before the latest choice
  std::vector<TFieldValue> FListIds;  // the header ID of each project list entry, in its order
  std::vector<TGridRow> FStoredGrid;  // the grid as last loaded or saved (KeepGridAsStored)
  int FStoredSpin = 1;

  // Controls, owned by the window (Qt parents), top to bottom.
  QToolBar* ToolBar1 = nullptr;
  QToolButton* ClearBtn = nullptr;
  QToolButton* SaveBtn = nullptr;
  QToolButton* DeleteBtn = nullptr;
  QToolButton* OptnBtn = nullptr;
  QToolButton* HelpBtn = nullptr;
  QToolButton* QuitBtn = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QComboBox* CMBFILE = nullptr;
  QLabel* Label4 = nullptr;
  QLineEdit* Edit3 = nullptr;
  QLabel* Label1 = nullptr;
  QSpinBox* SpinBox1 = nullptr;
  TVariableGrid* StrGrid1 = nullptr;
  TEquationEdit* Edit1 = nullptr;
  QComboBox* CMBOPER = nullptr;
  QPushButton* GoBtn = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label3 = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  QLabel* Label7 = nullptr;
  QLabel* Label8 = nullptr;  // Go's error, in the status bar
  QTimer* Timer1 = nullptr;
};

}  // namespace Zorvan
