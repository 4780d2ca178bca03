// The main window: start-up state, handlers, the calculation road, the grid and closing.
#include "app/main_window.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "app/equation_edit.hpp"
#include "app/help_window.hpp"
#include "app/length_limit.hpp"
#include "app/options_window.hpp"
#include "app/table_defs.hpp"
#include "app/variable_grid.hpp"
#include "core/rtl/exceptions.hpp"
#include "core/rtl/format.hpp"

namespace Zorvan {

namespace {

QString Text(const String& text) { return QString::fromStdU16String(text); }

QString MomentText(const TFieldValue& value) {
  const auto* moment = std::get_if<TDateTime>(&value);
  if (moment == nullptr) return {};
  return QLocale().toString(QDateTime::fromMSecsSinceEpoch(moment->MSecsSinceEpoch),
                            QLocale::ShortFormat);
}

QString RealText(const TFieldValue& value) {
  const auto* real = std::get_if<double>(&value);
  return real ? Text(Rtl::FloatToStr(*real)) : QString();
}

}  // namespace

TZorvan1::TZorvan1(IDialogs& dialogs)
    : FDialogs(dialogs), FHeader(HeaderTable()), FDetail(DetailTable()), FOptions(OptionsTable()) {
  BuildControls();
  FHeader.BeforePost = [this](TDataSet& table) { ClientDataSetBeforePost(table); };
  FDetail.BeforePost = [this](TDataSet& table) { ClientDataSetBeforePost(table); };
  FHeader.OnNewRecord = [this](TDataSet& table) { ClientDataSetNewRecord(table); };
  FDetail.OnNewRecord = [this](TDataSet& table) { ClientDataSetNewRecord(table); };
  BindHeader();
  ConnectHandlers();
  TrackExits();
  FormCreate();
  Timer1->start();
}

TZorvan1::~TZorvan1() { CloseTables(false); }

void TZorvan1::AttachWindows(TSetOptn1* options, THelpWin1* help) {
  FSetOptn1 = options;
  FHelpWin1 = help;
}

void TZorvan1::FormCreate() {
  SKIP_FLG = true;
  ROOTPATH = QDir::currentPath();
  // This platform separates folders with "/".
  FILE_DELIM = "/";
  FILE_DELIM2 = '/';
  STYLE_PATH = ROOTPATH + FILE_DELIM + "Styles" + FILE_DELIM;
  STYLENAME = "Air.Style";
  NEEDSAVE_FLG = false;
  LASTFIELD = "EDIT2";
}

void TZorvan1::BindHeader() {
  FHeaderBindings = std::make_unique<TBindingController>(
      FHeader, [this](const std::function<void()>& handler) { Guard(handler); });
  FHeaderBindings->BindEdit(Edit2, u"FileName");
  FHeaderBindings->BindEdit(Edit3, u"FileDesc");
  FHeaderBindings->BindEdit(Edit1, u"Equation");
  FHeaderBindings->BindMemo(Memo1, u"EqtnComt");
  FHeaderBindings->BindLabel(Label6, u"LastUpDated", MomentText);
  FHeaderBindings->BindLabel(Label3, u"EqntTotl", RealText);
}

bool TZorvan1::Guard(const std::function<void()>& handler) {
  try {
    handler();
    return true;
  } catch (...) {
    FDialogs.Error(Text(Rtl::CurrentExceptionMessage()));
  }
  return false;
}

void TZorvan1::ConnectHandlers() {
  auto on = [this](auto* sender, auto signal, void (TZorvan1::*handler)()) {
    connect(sender, signal, this,
            [this, handler] { Guard([this, handler] { (this->*handler)(); }); });
  };
  on(GoBtn, &QPushButton::clicked, &TZorvan1::GoBtnClick);
  // Enter in the equation field runs Go.
  connect(Edit1, &QLineEdit::returnPressed, this,
          [this] { Guard([this] { Edit1KeyDown(Qt::Key_Return); }); });
  on(Edit1, &QLineEdit::textChanged, &TZorvan1::Edit1Change);
  on(Edit3, &QLineEdit::textChanged, &TZorvan1::Edit3Change);
  // Every choice from the operation list inserts, the same entry twice running too; moving over
  // the entries of the open list inserts nothing.
  on(CMBOPER, &QComboBox::activated, &TZorvan1::CMBOPERChange);
  // The number takes effect once it is typed (Enter, leaving the box) or stepped, never at a
  // value passed on the way (the box does not track the keys).
  on(SpinBox1, &QSpinBox::valueChanged, &TZorvan1::SpinBox1Change);
  on(StrGrid1, &QTableWidget::cellClicked, &TZorvan1::StrGrid1CellClick);
  on(DeleteBtn, &QToolButton::clicked, &TZorvan1::DeleteBtnClick);
  on(OptnBtn, &QToolButton::clicked, &TZorvan1::OptnBtnClick);
  on(HelpBtn, &QToolButton::clicked, &TZorvan1::HelpBtnClick);
  on(QuitBtn, &QToolButton::clicked, &TZorvan1::QuitBtnClick);
  on(ClearBtn, &QToolButton::clicked, &TZorvan1::ClearBtnClick);
  on(SaveBtn, &QToolButton::clicked, &TZorvan1::SaveBtnClick);
  on(CMBFILE, &QComboBox::currentIndexChanged, &TZorvan1::CMBFILEChange);
  on(Timer1, &QTimer::timeout, &TZorvan1::Timer1Timer);
}

void TZorvan1::TrackExits() {
  // Leaving a control for another control of this window is its exit.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    if (old == nullptr || now == nullptr || old->window() != this || now->window() != this) return;
    Guard([this, old] { ControlLeft(old); });
    FPressedButton = nullptr;
  });
  // A button is pressed (by the mouse, or by Space once the keyboard reached it) before its
  // click acts.
  const QList<QAbstractButton*> buttons = {DeleteBtn, GoBtn, HelpBtn, OptnBtn, SaveBtn};
  for (QAbstractButton* button : buttons) {
    connect(button, &QAbstractButton::pressed, this, [this, button] { FPressedButton = button; });
  }
}

void TZorvan1::ControlLeft(QWidget* control) {
  // A button that the focus only passed over (Tab, Shift+Tab) was not used: Delete acts on the
  // field left before it, whether Delete is clicked or reached by the keyboard.
  const bool button = qobject_cast<QAbstractButton*>(control) != nullptr;
  if (button && control != FPressedButton) return;
  const std::pair<QWidget*, void (TZorvan1::*)()> exits[] = {
      {Edit1, &TZorvan1::Edit1Exit},         {Edit2, &TZorvan1::Edit2Exit},
      {CMBFILE, &TZorvan1::CMBFILEExit},     {CMBOPER, &TZorvan1::CMBOPERExit},
      {DeleteBtn, &TZorvan1::DeleteBtnExit}, {GoBtn, &TZorvan1::GoBtnExit},
      {HelpBtn, &TZorvan1::HelpBtnExit},     {Memo1, &TZorvan1::Memo1Exit},
      {OptnBtn, &TZorvan1::OptnBtnExit},     {SaveBtn, &TZorvan1::SaveBtnExit},
      {SpinBox1, &TZorvan1::SpinBox1Exit}};
  for (const auto& [candidate, handler] : exits) {
    if (candidate == control || candidate->isAncestorOf(control)) {
      (this->*handler)();
      return;
    }
  }
}

void TZorvan1::Edit1Exit() { LASTFIELD = "EDIT1"; }
void TZorvan1::CMBOPERExit() { LASTFIELD = "CMBOPER"; }
void TZorvan1::DeleteBtnExit() { LASTFIELD = "DELBTN"; }
void TZorvan1::GoBtnExit() { LASTFIELD = "GOBTN"; }
void TZorvan1::HelpBtnExit() { LASTFIELD = "HLPBTN"; }
void TZorvan1::Memo1Exit() { LASTFIELD = "MEMO1"; }
void TZorvan1::OptnBtnExit() { LASTFIELD = "OPTNBTN"; }
void TZorvan1::SaveBtnExit() { LASTFIELD = "SAVEBTN"; }
void TZorvan1::SpinBox1Exit() { LASTFIELD = "SPIN1"; }

void TZorvan1::Edit1KeyDown(int key) {
  if (key == Qt::Key_Return || key == Qt::Key_Enter) GoBtnClick();
}

void TZorvan1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (FShown) return;
  FShown = true;
  Guard([this] { FormShow(); });
}

void TZorvan1::FormShow() {
  // Each table opens on its own: one that cannot be opened is reported and stays closed (what
  // needs it then says why), and the others still open.
  Guard([this] { OpenOptions(); });
  Guard([this] { OpenEquations(); });
  Guard([this] { OpenVariables(); });
  SKIP_FLG = false;
  CMBFILEChange();
  KeepGridAsStored();
  Edit1->setFocus();
}

bool TZorvan1::FormCloseQuery() {
  // A cell still being typed holds an edit like any other; closing by the window (Alt+F4, the
  // close box) does not leave it the way a click elsewhere does.
  StrGrid1->CommitEditor();
  if (!HasUnsavedEdits()) return true;
  // When the changes cannot be saved, offering Save would only fail: the question is whether
  // to close without them.
  QString why = WhyChangesCannotBeSaved();
  if (!why.isEmpty()) {
    return FDialogs.AskYesNo("The changes cannot be saved: " + why +
                             "\n\nDo you want to close Zorvan without saving them ?");
  }
  // Save, Discard or Cancel; a save that fails keeps the window, and the next close asks again.
  return SettleUnsavedEdits();
}

void TZorvan1::closeEvent(QCloseEvent* event) {
  // A close query that fails (a save that could not be written) keeps the window open.
  bool canClose = false;
  Guard([&] { canClose = FormCloseQuery(); });
  if (!canClose) {
    event->ignore();
    return;
  }
  CloseTables(true);
  if (FSetOptn1 != nullptr) FSetOptn1->hide();
  if (FHelpWin1 != nullptr) FHelpWin1->hide();
  event->accept();
}

void TZorvan1::Edit1Change() {
  if (!SKIP_FLG) NEEDSAVE_FLG = true;
}

void TZorvan1::Edit3Change() {
  if (!SKIP_FLG) NEEDSAVE_FLG = true;
}

void TZorvan1::SpinBox1Change() {
  const int count = SpinBox1->value();
  const int rows = StrGrid1->RowCount();
  if (count < rows && !SKIP_FLG) {
    // Empty rows go at once; rows that hold text only when the user says so.
    const std::vector<TGridRow> grid = StrGrid1->Rows();
    if (std::any_of(grid.begin() + count, grid.end(), HoldsText)) {
      const QString first = QString::number(count + 1);
      const QString removed = rows - count == 1 ? "row " + first + " of the grid, which holds text"
                                                : "rows " + first + " to " + QString::number(rows) +
                                                      " of the grid, which hold text";
      if (!FDialogs.AskYesNo("Lowering the Number of Variables to " + QString::number(count) +
                             " removes " + removed + ". Do you want to remove " +
                             (rows - count == 1 ? "it" : "them") + " ?")) {
        // The rows stay, and so does the number that counts them.
        QSignalBlocker block(SpinBox1);
        SpinBox1->setValue(rows);
        return;
      }
    }
  }
  StrGrid1->SetRowCount(count);
}

void TZorvan1::StrGrid1CellClick() { LASTFIELD = "GRID"; }

void TZorvan1::OptnBtnClick() {
  if (FSetOptn1 == nullptr) return;
  FSetOptn1->show();
  FSetOptn1->raise();
}

void TZorvan1::HelpBtnClick() {
  if (FHelpWin1 == nullptr) return;
  FHelpWin1->show();
  FHelpWin1->raise();
}

void TZorvan1::QuitBtnClick() { close(); }

void TZorvan1::Timer1Timer() {
  Label7->setText(QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
}

// The calculation road.
void TZorvan1::GoBtnClick() {
  SKIP_FLG = false;
  ShowGoError({});
  const QString equation = Text(RemoveBlanks(Edit1->text().toStdU16String()));
  if (equation != Edit1->text()) {
    // An edit of the field as typing is: Ctrl+Z takes it back.
    Edit1->selectAll();
    Edit1->insert(equation);
  }
  // The grid holds at least the rows the number box counts; it is never cut here, so a row
  // without a name is only skipped and every row stays as the user left it.
  if (StrGrid1->RowCount() < SpinBox1->value()) StrGrid1->SetRowCount(SpinBox1->value());
  if (!CheckGrid()) return;
  TParenthesisCount brackets = CountParentheses(equation.toStdU16String());
  NOLFPARN = brackets.Left;
  NORGPARN = brackets.Right;
  if (!brackets.Balanced()) {
    FDialogs.Warning("The Number of Right Parenthesis must equal Number of Left Parenthesis.");
    return;
  }
  if (equation.isEmpty()) {
    // The comment is cleared as an edit of the memo (Ctrl+Z takes it back), which stays
    // unsaved until Save: Discard brings the stored comment back.
    QTextCursor cursor(Memo1->document());
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    return;
  }
  // Every variable row is read as Save reads it: a name that an equation would not read as
  // that variable, or a value that is not a number, stops the road.
  const std::vector<TGridRow> rows = StrGrid1->Rows();
  if (std::optional<TRowFault> fault = FindVariableFault(rows)) {
    FDialogs.Warning(Text(RowFaultMessage(*fault, rows)));
    return;
  }
  Calculate(equation);
}

bool TZorvan1::CheckGrid() {
  if (UniqueVariableNames(StrGrid1->Rows())) return true;
  FDialogs.Warning("All Variables must have a Unique Name.");
  return false;
}

void TZorvan1::Calculate(const QString& equation) {
  std::vector<TVariableValue> variables;
  for (const TGridRow& row : StrGrid1->Rows()) {
    if (IsVariableRow(row)) variables.push_back({row.Name, ReadGridValue(row.Value).value_or(0.0)});
  }
  FTranslator.Prepare(variables);
  try {
    String result = FTranslator.Evaluate(equation.toStdU16String());
    if (FHeader.State() == TDataSetState::dsBrowse) FHeader.Edit();
    // The comment as it is, with what the user typed into the memo.
    FHeaderBindings->Flush(Memo1);
    String comment = FHeader.AsString(u"EqtnComt");
    FHeader.SetValue(u"EqtnComt", equation.toStdU16String() + u" = " + result + u"\r\n" + comment);
    Label3->setText(Text(result));
  } catch (...) {
    ShowGoError("ERROR: " + Text(Rtl::CurrentExceptionMessage()));
  }
}

void TZorvan1::ShowGoError(const QString& text) {
  // The comment stays the project's: the error stands beside it, whole in the hint.
  Label8->setText(text);
  Label8->setToolTip(text);
}

void TZorvan1::CMBOPERChange() {
  if (SKIP_FLG || CMBOPER->count() == 0 || CMBOPER->currentIndex() < 0) return;
  const String entry = CMBOPER->currentText().toStdU16String();
  const int start = Edit1->SelStart();
  const int length = Edit1->SelLength();
  // The field holds what the stored equation holds; an insertion that does not fit is refused
  // rather than cut, and the user is told as for a paste.
  if (InsertOperation(Edit1->text().toStdU16String(), start, length, entry).size() >
      static_cast<size_t>(LengthLimit(Edit1))) {
    TextRefused("Equation", LengthLimit(Edit1), static_cast<qsizetype>(entry.size()));
    return;
  }
  // The entry goes in as an edit of the field, a step of undo of its own (moving the cursor
  // ends the step that typing is in), so that Ctrl+Z takes it back and then what was typed.
  Edit1->setCursorPosition(start == 0 ? static_cast<int>(Edit1->text().size()) : 0);
  if (length > 0) {
    Edit1->setSelection(start, length);
  } else {
    Edit1->setCursorPosition(start);
  }
  Edit1->insert(Text(entry));
}

void TZorvan1::TextRefused(const QString& field, int size, qsizetype incoming) {
  FDialogs.Warning("The " + field + " holds at most " + QString::number(size) +
                   " characters; the text of " + QString::number(incoming) +
                   (incoming == 1 ? " character" : " characters") +
                   " does not fit and was not put in.");
}

void TZorvan1::DeleteBtnClick() {
  if (LASTFIELD == "GRID") {
    DeleteGridRow();
  } else if (LASTFIELD == "EDIT2") {
    DeleteProject();
  }
}

void TZorvan1::DeleteGridRow() {
  int row = StrGrid1->currentRow();
  if (StrGrid1->RowCount() == 0 || row < 0 || row >= StrGrid1->RowCount()) return;
  QString name = StrGrid1->Cell(TVariableGrid::Name, row);
  if (VariableInEquation(name.toStdU16String(), Edit1->text().toStdU16String())) {
    FDialogs.Warning("Deleting this Variable will prevent Equation from Calculating.");
    return;
  }
  StrGrid1->DeleteRow(row);
  SpinBox1->setValue(StrGrid1->RowCount());
}

}  // namespace Zorvan
