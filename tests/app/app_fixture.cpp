// What the application's tests share: scripted dialogs, a working folder, the started windows.
#include "app_fixture.hpp"

#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>

namespace Zorvan::Testing {

bool TScriptedDialogs::AskYesNo(const QString& text) {
  Questions << text;
  if (Answers.empty()) return false;
  bool answer = Answers.front();
  Answers.pop_front();
  return answer;
}

TSaveAnswer TScriptedDialogs::AskSave(const QString& text) {
  SaveQuestions << text;
  if (SaveAnswers.empty()) return TSaveAnswer::Cancel;
  TSaveAnswer answer = SaveAnswers.front();
  SaveAnswers.pop_front();
  return answer;
}

TAppTest::TAppTest() : FSettings(Rtl::TFormatSettings{u'.', u','}) {
  FOldFolder = QDir::currentPath();
  QDir::setCurrent(FFolder.path());
}

// Stop comes first so the windows are freed, and any files they write are written, while the
// test's folder is still current; the folder itself goes only later, when the members are
// destroyed.
TAppTest::~TAppTest() {
  Stop();
  // The application's style sheet outlives the program, so it is cleared to keep it from the next
  // test.
  qApp->setStyleSheet(QString());
  QDir::setCurrent(FOldFolder);
}

// With no names, every file in the shipped styles folder is copied; a failed copy ends only this
// helper, and the test goes on.
void TAppTest::CopyStyles(const QStringList& names) {
  QDir source(QStringLiteral(ZORVAN_STYLES_DIR));
  QDir().mkpath(Path("Styles"));
  const QStringList all = names.isEmpty() ? source.entryList(QDir::Files) : names;
  for (const QString& name : all) {
    ASSERT_TRUE(QFile::copy(source.filePath(name), Path("Styles/" + name))) << name.toStdString();
  }
}

void TAppTest::Start() { Start(Dialogs); }

// Main() dereferences the program, so Find and every driver below need a Start first; waiting for
// the window to be active lets key clicks reach it.
void TAppTest::Start(IDialogs& dialogs) {
  FProgram = std::make_unique<TZorvanProgram>(dialogs);
  Main().show();
  Main().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
}

void TAppTest::Stop() {
  // Processing events after the free lets queued events run before a restart or the folder change.
  FProgram.reset();
  QApplication::processEvents();
}

void TAppTest::Restart() {
  Stop();
  // This always starts with the fixture's Dialogs, even after Start was given others.
  Start();
}

TZorvan1& TAppTest::Main() { return FProgram->Zorvan1(); }

void TAppTest::Type(const char* control, const QString& text) {
  QWidget* widget = Find<QWidget>(control);
  widget->setFocus();
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    edit->selectAll();
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
    memo->selectAll();
  }
  // Delete clears the selection made above, so the typed text replaces what the control held.
  QTest::keyClick(widget, Qt::Key_Delete);
  for (QChar c : text) {
    if (c.unicode() < 128) {
      // Characters below 128 go as plain key clicks; others go as the events below.
      QTest::keyClick(widget, c.toLatin1());
    } else {
      // What a keyboard layout with that character sends.
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(widget, &press);
      QApplication::sendEvent(widget, &release);
    }
  }
}

void TAppTest::Click(const char* control, QWidget* window) {
  QTest::mouseClick(Find<QWidget>(control, window), Qt::LeftButton);
}

void TAppTest::Leave(const char* control) {
  Find<QWidget>(control)->setFocus();
  // The grid has no exit of its own: moving there leaves the control without a mark.
  Find<QWidget>("StrGrid1")->setFocus();
}

void TAppTest::Paste(QWidget* edit, const QString& text) {
  QApplication::clipboard()->setText(text);
  edit->setFocus();
  QTest::keySequence(edit, QKeySequence::SelectAll);
  QTest::keySequence(edit, QKeySequence::Paste);
}

void TAppTest::SetCell(int row, int column, const QString& text) {
  auto* grid = Find<QTableWidget>("StrGrid1");
  // Only the row is checked; a failure ends this helper.
  ASSERT_LT(row, grid->rowCount());
  if (QTableWidgetItem* item = grid->item(row, column)) {
    item->setText(text);
  } else {
    grid->setItem(row, column, new QTableWidgetItem(text));  // the grid owns it
  }
}

QString TAppTest::Cell(int row, int column) {
  QTableWidgetItem* item = Find<QTableWidget>("StrGrid1")->item(row, column);
  return item ? item->text() : QString();
}

void TAppTest::ClickCell(int row, int column) {
  auto* grid = Find<QTableWidget>("StrGrid1");
  QRect cell = grid->visualRect(grid->model()->index(row, column));
  // The click lands at the cell's centre in the viewport's coordinates.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

QString TAppTest::Text(const char* control) {
  QWidget* widget = Find<QWidget>(control);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text();
  if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) return memo->toPlainText();
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
  // Any other kind of control fails the test, which goes on with an empty text.
  ADD_FAILURE() << "no text in " << control;
  return {};
}

}  // namespace Zorvan::Testing
