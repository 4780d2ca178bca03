// The options window: choosing a style, which applies at once, and the start-up project.
#include "app/options_window.hpp"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/main_window.hpp"
#include "app/named_control.hpp"
#include "app/styles.hpp"

namespace Zorvan {

TSetOptn1::TSetOptn1(TZorvan1& main) : QWidget(nullptr, Qt::Window), FMain(main) {
  setObjectName("SetOptn1");
  setWindowTitle("Set Options");
  resize(311, 538);
  // Closing the main window ends the program, whatever this window shows.
  setAttribute(Qt::WA_QuitOnClose, false);
  // Qt parents own the controls.
  auto* column = new QVBoxLayout(this);
  ListBox1 = Named(new QListWidget(this), "ListBox1");
  ListBox1->addItems(StyleNames());
  column->addWidget(ListBox1, 1);
  Label1 = Named(new QLabel("Select Equation or Project to Load on Start Up:", this), "Label1");
  column->addWidget(Label1);
  CMBFILE2 = Named(new QComboBox(this), "CMBFILE2");
  column->addWidget(CMBFILE2);
  auto* buttons = new QHBoxLayout;
  column->addLayout(buttons);
  OKBtn = Named(new QPushButton("OK", this), "OKBtn", "Save Options or perform backup or restore");
  CancelBtn = Named(new QPushButton("Cancel", this), "CancelBtn", "Close Options Window");
  HelpBtn = Named(new QPushButton("Help", this), "HelpBtn", "Help with Pagemoor Options");
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  buttons->addWidget(HelpBtn);

  connect(ListBox1, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { FMain.Guard([&] { ListBox1ItemClick(item); }); });
  connect(CMBFILE2, &QComboBox::currentIndexChanged, this,
          [this] { FMain.Guard([this] { CMBFILE2Change(); }); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
  // Help does nothing.
}

void TSetOptn1::ListBox1ItemClick(QListWidgetItem* item) {
  if (item == nullptr) return;
  QString name = item->text();
  // A style that is missing or fails to apply is skipped without a word.
  ApplyStyleFile(FMain.STYLE_PATH, name);
  FMain.STYLENAME = name;
}

void TSetOptn1::CMBFILE2Change() {
  if (CMBFILE2->count() > 0 && CMBFILE2->currentIndex() >= 0) {
    FMain.EQUATION_NAME = CMBFILE2->currentText();
  }
}

void TSetOptn1::OKBtnClick() {
  if (FMain.Guard([this] { FMain.SaveOptions(); })) close();
}

void TSetOptn1::CancelBtnClick() { close(); }

}  // namespace Zorvan
