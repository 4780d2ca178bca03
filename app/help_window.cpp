// The help window: topics copied from the hidden text, the contents list, enlarging, reducing.
#include "app/help_window.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/named_control.hpp"

namespace Zorvan {

namespace {

struct TTopicLines {
  int First;
  int Last;
};

// Line 32 (empty) ends topic 3 and starts topic 4.
constexpr TTopicLines Topics[] = {{0, 14}, {15, 27}, {28, 32}, {32, 35}};

// What is applied stays usable however often the text was enlarged or reduced.
constexpr int MinFontSize = 4;
constexpr int MaxFontSize = 400;
constexpr int MinSide = 120;
constexpr int MaxSide = 10000;

}  // namespace

THelpWin1::THelpWin1(const QWidget& main) : QWidget(nullptr, Qt::Window) {
  setObjectName("HelpWin1");
  setWindowTitle("Help with Zorvan");
  setAttribute(Qt::WA_QuitOnClose, false);
  // Qt parents own the controls.
  auto* column = new QVBoxLayout(this);
  ToolBar1 = Named(new QToolBar(this), "ToolBar1");
  ContBtn = Named(new QToolButton(ToolBar1), "ContBtn");
  ContBtn->setText("Contents");
  SizeBtn = Named(new QToolButton(ToolBar1), "SizeBtn", "Double Click to reduce Text Size");
  SizeBtn->setText("Reduce");
  ToolBar1->addWidget(ContBtn);
  ToolBar1->addWidget(SizeBtn);
  column->addWidget(ToolBar1);

  auto* body = new QHBoxLayout;
  column->addLayout(body, 1);
  ListBox1 = Named(new QListWidget(this), "ListBox1");
  ListBox1->addItems({"Create and Edit Calculator Equations",
                      "Save and Calculate Equation Variables", "Zorvan Options", "About Zorvan"});
  ListBox1->setMaximumWidth(260);
  ListBox1->hide();
  body->addWidget(ListBox1);
  Memo1 = Named(new QTextEdit(this), "Memo1", "Double Click to enlarge Text");
  Memo1->setReadOnly(true);
  Memo1->viewport()->installEventFilter(this);
  body->addWidget(Memo1, 1);
  Memo2 = Named(new QPlainTextEdit(this), "Memo2");
  Memo2->hide();  // never shown: the store of every topic's lines
  QStringList lines;
  for (const char* line : HelpLines()) lines << QString::fromUtf8(line);
  Memo2->setPlainText(lines.join('\n'));

  connect(ContBtn, &QToolButton::clicked, this, [this] { ContBtnClick(); });
  connect(SizeBtn, &QToolButton::clicked, this, [this] { SizeBtnClick(); });
  connect(ListBox1, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { ListBox1ItemClick(item); });

  move(main.x() + 50, main.y() + 50);
  ApplySize();
}

void THelpWin1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The main window or the screens may have changed since the size was last applied.
  ApplySize();
  ShowFirstHelpTopic();
}

void THelpWin1::ShowHelpTopic(int topic) {
  const TTopicLines& range = Topics[std::clamp(topic, 1, 4) - 1];
  QStringList lines;
  for (int line = range.First; line <= range.Last; ++line) {
    lines << Memo2->document()->findBlockByNumber(line).text();
  }
  Memo1->setPlainText(lines.join('\n'));
  QTextCursor all(Memo1->document());
  all.select(QTextCursor::Document);
  QTextBlockFormat centred;
  centred.setAlignment(Qt::AlignHCenter);
  all.mergeBlockFormat(centred);
}

void THelpWin1::ListBox1ItemClick(QListWidgetItem* item) {
  int entry = item ? ListBox1->row(item) : -1;
  ShowHelpTopic(entry >= 0 && entry <= 3 ? entry + 1 : 1);
}

void THelpWin1::ContBtnClick() { ListBox1->setVisible(!ListBox1->isVisible()); }

void THelpWin1::Memo1Click() {
  ++FScaleTenths;
  FWidth += 25;
  FHeight += 25;
  ApplySize();
}

void THelpWin1::SizeBtnClick() {
  --FScaleTenths;
  FWidth -= 25;
  FHeight -= 25;
  ApplySize();
}

void THelpWin1::ApplySize() {
  // The text area's own style sheet, so that a style applied to the application does not
  // override its scale.
  int points = std::clamp(qRound(BaseFontSize * FScaleTenths / 10.0), MinFontSize, MaxFontSize);
  Memo1->setStyleSheet(QString("QTextEdit { font-size: %1pt; }").arg(points));
  // The window, frame and all, stays within the available area of its screen, so that its close
  // box and its edges stay within reach however far the text is enlarged: it takes at most that
  // area's size, and moves left or up as far as its size needs.
  QScreen* shown = screen();
  const QRect area = shown != nullptr ? shown->availableGeometry() : QRect(0, 0, MaxSide, MaxSide);
  const QSize frame = frameGeometry().size() - size();  // none before the window is decorated
  const int widest = std::clamp(area.width() - frame.width(), 1, MaxSide);
  const int highest = std::clamp(area.height() - frame.height(), 1, MaxSide);
  resize(std::clamp(FWidth, std::min(MinSide, widest), widest),
         std::clamp(FHeight, std::min(MinSide, highest), highest));
  const QRect outer = frameGeometry();
  auto inside = [](int at, int first, int length, int room) {
    return std::clamp(at, first, first + std::max(room - length, 0));
  };
  const QPoint within(inside(outer.x(), area.x(), outer.width(), area.width()),
                      inside(outer.y(), area.y(), outer.height(), area.height()));
  if (within != outer.topLeft()) move(within);
}

bool THelpWin1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Memo1->viewport() && event->type() == QEvent::MouseButtonRelease) Memo1Click();
  return QWidget::eventFilter(watched, event);
}

}  // namespace Zorvan
