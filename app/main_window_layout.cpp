// The main window's controls: their names, texts, hints, sizes and limits, top to bottom.
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "app/equation_edit.hpp"
#include "app/length_limit.hpp"
#include "app/main_window.hpp"
#include "app/named_control.hpp"
#include "app/operation_list.hpp"
#include "app/table_defs.hpp"
#include "app/variable_grid.hpp"

namespace Zorvan {

namespace {

// The tool bar's buttons in one row, the tool bar's only item: a tool bar hides the items that
// do not fit behind an overflow button, but always shows its first, so every button stays in
// view. The row is as wide as its buttons under the style in use (the window's smallest width
// holds it) and spaces them as the tool bar spaces its items.
class TButtonRow : public QWidget {
 public:
  explicit TButtonRow(QToolBar* bar) : QWidget(bar), FBar(bar) {
    auto* row = new QHBoxLayout(this);  // the row owns it
    row->setContentsMargins(0, 0, 0, 0);
    Space();
  }

 protected:
  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::StyleChange) Space();
    QWidget::changeEvent(event);
  }

 private:
  void Space() {
    QStyleOptionToolBar option;
    option.initFrom(FBar);
    layout()->setSpacing(FBar->style()->pixelMetric(QStyle::PM_ToolBarItemSpacing, &option, FBar));
  }

  QToolBar* FBar;
};

QToolButton* ToolButton(QWidget* row, const char* name, const QString& text,
                        const QString& hint = {}) {
  auto* button = Named(new QToolButton(row), name, hint);  // the row owns it
  button->setText(text);
  // The buttons take the focus when clicked, so that leaving a field is noticed before the
  // click acts (Delete depends on the field left last).
  button->setFocusPolicy(Qt::StrongFocus);
  row->layout()->addWidget(button);
  return button;
}

const char* const Operations[] = {"+",     "-",      "*",      "/",      "^",      "abs",  "exp",
                                  "lg",    "ln",     "cos",    "sin",    "tan",    "sec",  "cotan",
                                  "cosec", "arccos", "arcsin", "arctan", "arcsec", "cosh", "sinh",
                                  "tanh",  "coth",   "sech",   "sqrt"};

}  // namespace

void TZorvan1::BuildControls() {
  setObjectName("Zorvan1");
  setWindowTitle("Zorvan");
  resize(668, 659);
  // Qt parents own every control created below; the window frees them with itself.
  ToolBar1 = Named(new QToolBar(this), "ToolBar1");
  ToolBar1->setMovable(false);
  addToolBar(ToolBar1);
  auto* buttons = new TButtonRow(ToolBar1);
  ToolBar1->addWidget(buttons);
  ClearBtn = ToolButton(buttons, "ClearBtn", "Add");
  SaveBtn = ToolButton(buttons, "SaveBtn", "Save");
  DeleteBtn = ToolButton(buttons, "DeleteBtn", "Delete",
                         "Click on Variable Table to Delete Variable from List. Click on Equation "
                         "oor Project Name before clicking Delete to Delete Equation from "
                         "Calculator storage.");
  OptnBtn = ToolButton(buttons, "OptnBtn", "Options");
  HelpBtn = ToolButton(buttons, "HelpBtn", "Help");
  QuitBtn = ToolButton(buttons, "QuitBtn", "Quit");

  auto* client = new QWidget(this);
  setCentralWidget(client);
  auto* column = new QVBoxLayout(client);

  auto* project = new QGridLayout;
  column->addLayout(project);
  Label2 = Named(new QLabel("Enter Name of Project for Equation and Data:", client), "Label2");
  Edit2 = Named(new QLineEdit(client), "Edit2", "Enter Name of Equation and Data.");
  CMBFILE = Named(new QComboBox(client), "CMBFILE", "Select previously saved Equations");
  CMBFILE->setMinimumWidth(200);
  project->addWidget(Label2, 0, 0, 1, 2);
  project->addWidget(Edit2, 1, 0);
  project->addWidget(CMBFILE, 1, 1);
  const QString descHint = "Enter Description of Project for Equation and Data:";
  Label4 = Named(new QLabel(descHint, client), "Label4");
  Edit3 = Named(new QLineEdit(client), "Edit3", descHint);
  project->addWidget(Label4, 2, 0, 1, 2);
  project->addWidget(Edit3, 3, 0, 1, 2);

  auto* count = new QHBoxLayout;
  column->addLayout(count);
  Label1 = Named(new QLabel("Enter Number of Variables:", client), "Label1");
  SpinBox1 = Named(new QSpinBox(client), "SpinBox1", "Select number of Variables in Equation");
  SpinBox1->setRange(1, MaxNewVariables);
  SpinBox1->setValue(7);
  SpinBox1->setKeyboardTracking(false);
  count->addWidget(Label1);
  count->addWidget(SpinBox1);
  count->addStretch();

  StrGrid1 = Named(new TVariableGrid(client), "StrGrid1");
  StrGrid1->SetRowCount(SpinBox1->value());
  column->addWidget(StrGrid1, 3);

  auto* equation = new QHBoxLayout;
  column->addLayout(equation);
  Edit1 = Named(new TEquationEdit(client), "Edit1",
                "Enter Equation Here. Use Variables defined above. Enter constant here.");
  CMBOPER = Named(new TOperationList(client), "CMBOPER",
                  "List of supported Operations. Place cursor in position on equation, and "
                  "select or enter operation.");
  for (const char* operation : Operations) CMBOPER->addItem(QString::fromLatin1(operation));
  CMBOPER->setCurrentIndex(-1);
  GoBtn = Named(new QPushButton("Go", client), "GoBtn");
  equation->addWidget(Edit1, 1);
  equation->addWidget(CMBOPER);
  equation->addWidget(GoBtn);

  Memo1 = Named(new QPlainTextEdit(client), "Memo1", "Enter Comments after equation.");
  // Tab and Shift+Tab move to the next and previous control, as in every other field.
  Memo1->setTabChangesFocus(true);
  column->addWidget(Memo1, 2);

  auto* labels = new QHBoxLayout;
  column->addLayout(labels);
  Label5 = Named(new QLabel(".", client), "Label5");
  Label6 = Named(new QLabel(".", client), "Label6");
  Label3 = Named(new QLabel("Total", client), "Label3");
  // The result can be selected with the mouse and copied (the keys or the context menu).
  Label3->setTextInteractionFlags(Qt::TextSelectableByMouse);
  labels->addWidget(Label5);
  labels->addStretch();
  labels->addWidget(Label6);
  labels->addStretch();
  labels->addWidget(Label3);

  StatusBar1 = Named(new QStatusBar(this), "StatusBar1");
  setStatusBar(StatusBar1);
  Label7 = Named(new QLabel(".", StatusBar1), "Label7");
  StatusBar1->addPermanentWidget(Label7);  // anchored to the right edge
  // Go's error, at the left: however long, it never widens the window (its hint shows it whole).
  Label8 = Named(new QLabel(StatusBar1), "Label8");
  Label8->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  Label8->setStyleSheet("QLabel { color: #e53935; font-weight: bold; padding-left: 4px; }");
  StatusBar1->addWidget(Label8, 1);

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(1000);

  // The edits and the grid's cells hold at most what their fields hold; a text that does not
  // fit is refused whole, and the user is told.
  const std::pair<QLineEdit*, std::pair<const char*, std::u16string_view>> limits[] = {
      {Edit2, {"Project Name", u"FileName"}},
      {Edit3, {"Description", u"FileDesc"}},
      {Edit1, {"Equation", u"Equation"}}};
  for (const auto& [edit, field] : limits) {
    const int size = StringFieldSize(HeaderTable(), field.second);
    const QString name = QString::fromLatin1(field.first);
    LimitLength(edit, size, [this, name, size](qsizetype incoming) {
      Guard([&] { TextRefused(name, size, incoming); });
    });
  }
  StrGrid1->OnRefused = [this](int cellColumn, qsizetype incoming) {
    Guard([&] {
      TextRefused(TVariableGrid::Caption(cellColumn), TVariableGrid::CellSize(cellColumn),
                  incoming);
    });
  };
  GoBtn->setFocus();
}

}  // namespace Zorvan
