// Draws the main window with a sample project into a PNG picture:
//   zorvan_screenshot <picture.png> <styles folder> [--style <name>] [--open-list]
//                     [--after-error | --refused-save | --refused-name | --equation <text>]
//                     [--smallest]
// --style chooses one of the listed styles as the options window does; --open-list draws the
// operation list open over the window; --smallest draws the window at the smallest size it
// allows; --after-error calculates an equation with a variable
// the grid lacks; --refused-save presses Save with a value that is not a number and draws the
// warning over the window; --refused-name saves the sample, adds a project of the same name and
// presses Save, drawing its warning; --equation calculates that equation over the sample's
// variables. It
// works in a fresh temporary folder, so no user's projects are touched.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <cstdio>
#include <cstring>

#include "app/application.hpp"
#include "app/main_window.hpp"
#include "app/options_window.hpp"
#include "app/styles.hpp"

namespace {

// Nobody answers dialogs here; what they say goes to the error stream, and the latest warning is
// kept to be drawn.
class TPrintedDialogs : public Zorvan::IDialogs {
 public:
  void Warning(const QString& text) override {
    Print(text);
    LastWarning = text;
  }
  bool AskYesNo(const QString& text) override {
    Print(text);
    return false;
  }
  Zorvan::TSaveAnswer AskSave(const QString& text) override {
    Print(text);
    return Zorvan::TSaveAnswer::Cancel;
  }
  void Error(const QString& text) override { Print(text); }

  QString LastWarning;

 private:
  static void Print(const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); }
};

bool CopyStyles(const QString& from, const QString& to) {
  QDir source(from);
  if (!source.exists() || !QDir().mkpath(to)) return false;
  for (const QString& name : source.entryList(QDir::Files)) {
    QFile::copy(source.filePath(name), QDir(to).filePath(name));
  }
  return true;
}

template <class T>
T* Control(QWidget& window, const char* name) {
  return window.findChild<T*>(QString::fromLatin1(name));
}

void FillSample(Zorvan::TZorvan1& window) {
  Control<QLineEdit>(window, "Edit2")->setText("Cylinder");
  Control<QLineEdit>(window, "Edit3")->setText("Volume of a cylinder from its radius and height");
  Control<QSpinBox>(window, "SpinBox1")->setValue(3);
  auto* grid = Control<QTableWidget>(window, "StrGrid1");
  const char* rows[][3] = {{"r", "radius in metres", "1.5"},
                           {"h", "height in metres", "4"},
                           {"pi", "the circle constant", "3.14159265358979"}};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      grid->setItem(row, column, new QTableWidgetItem(rows[row][column]));  // the grid owns it
    }
  }
  Control<QLineEdit>(window, "Edit1")->setText("pi*r^2*h");
  Control<QPushButton>(window, "GoBtn")->click();
}

enum class TState { Calculated, AfterError, RefusedSave, RefusedName, Equation };

// The sample taken on: an equation with a variable the grid lacks calculated, a save of a value
// that is not a number, a second project of the sample's name saved, or the equation given
// calculated.
void TakeState(Zorvan::TZorvan1& window, TState state, const QString& equation) {
  if (state == TState::Equation) {
    Control<QLineEdit>(window, "Edit1")->setText(equation);
    Control<QPushButton>(window, "GoBtn")->click();
  } else if (state == TState::AfterError) {
    Control<QLineEdit>(window, "Edit1")->setText("pi*r^2*h*k");
    Control<QPushButton>(window, "GoBtn")->click();
  } else if (state == TState::RefusedSave) {
    Control<QTableWidget>(window, "StrGrid1")->item(1, 2)->setText("4,5");
    Control<QToolButton>(window, "SaveBtn")->click();
  } else if (state == TState::RefusedName) {
    Control<QToolButton>(window, "SaveBtn")->click();
    Control<QToolButton>(window, "ClearBtn")->click();
    Control<QLineEdit>(window, "Edit2")->setText("Cylinder");
    Control<QLineEdit>(window, "Edit3")->setText("a second cylinder");
    Control<QSpinBox>(window, "SpinBox1")->setValue(1);
    auto* grid = Control<QTableWidget>(window, "StrGrid1");
    grid->setRowCount(1);
    grid->setItem(0, 0, new QTableWidgetItem("r"));  // the grid owns them
    grid->setItem(0, 2, new QTableWidgetItem("100"));
    Control<QToolButton>(window, "SaveBtn")->click();
  }
}

// Chooses the style as a click on it in the options window does. False when it is not listed.
bool ChooseStyle(Zorvan::TSetOptn1& options, const QString& name) {
  auto* list = Control<QListWidget>(options, "ListBox1");
  QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
  if (found.isEmpty()) return false;
  list->setCurrentItem(found.front());
  options.ListBox1ItemClick(found.front());
  return true;
}

// The window with another window drawn at its place over it.
QPixmap Over(QWidget& window, const QPixmap& shot, QWidget* other, QPoint at) {
  QRect area(window.mapToGlobal(QPoint(0, 0)), window.size());
  QRect otherArea(at, other->size());
  QRect whole = area.united(otherArea);
  QPixmap picture(whole.size());
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.drawPixmap(area.topLeft() - whole.topLeft(), shot);
  painter.drawPixmap(otherArea.topLeft() - whole.topLeft(), other->grab());
  painter.end();
  return picture;
}

// The window (at its smallest when asked), and the operation list open over it when asked (the
// open list is a window of its own), or the warning the user was shown, as a message box at the
// middle of the window.
QPixmap Picture(Zorvan::TZorvan1& window, bool openList, bool smallest, const QString& warning) {
  QApplication::processEvents();  // a style just chosen reaches every control
  // The window keeps its minimum size, which a style just chosen may still change on the way.
  for (int i = 0; smallest && i < 2; ++i) {
    window.resize(1, 1);
    QApplication::processEvents();
  }
  QPixmap shot = window.grab();
  if (openList) {
    auto* list = Control<QComboBox>(window, "CMBOPER");
    list->showPopup();
    QApplication::processEvents();
    QWidget* popup = list->view()->window();
    QPixmap picture = Over(window, shot, popup, popup->mapToGlobal(QPoint(0, 0)));
    list->hidePopup();
    return picture;
  }
  if (warning.isEmpty()) return shot;
  // Built as the program's warnings are: the text as plain text, one OK button.
  QMessageBox box(QMessageBox::Warning, QApplication::applicationName(), warning, QMessageBox::Ok,
                  &window);
  box.setTextFormat(Qt::PlainText);
  box.show();
  QApplication::processEvents();
  box.adjustSize();
  const QPoint middle = window.mapToGlobal(window.rect().center());
  QPixmap picture = Over(window, shot, &box, middle - QPoint(box.width() / 2, box.height() / 2));
  box.hide();
  return picture;
}

}  // namespace

int main(int argc, char** argv) {
  QString style;
  bool openList = false;
  TState state = TState::Calculated;
  bool smallest = false;
  QString equation;
  bool usage = argc < 3;
  for (int i = 3; i < argc && !usage; ++i) {
    if (std::strcmp(argv[i], "--open-list") == 0) {
      openList = true;
    } else if (std::strcmp(argv[i], "--after-error") == 0 && state == TState::Calculated) {
      state = TState::AfterError;
    } else if (std::strcmp(argv[i], "--refused-save") == 0 && state == TState::Calculated) {
      state = TState::RefusedSave;
    } else if (std::strcmp(argv[i], "--refused-name") == 0 && state == TState::Calculated) {
      state = TState::RefusedName;
    } else if (std::strcmp(argv[i], "--equation") == 0 && state == TState::Calculated &&
               i + 1 < argc) {
      state = TState::Equation;
      equation = QString::fromLocal8Bit(argv[++i]);
    } else if (std::strcmp(argv[i], "--smallest") == 0) {
      smallest = true;
    } else if (std::strcmp(argv[i], "--style") == 0 && i + 1 < argc) {
      style = QString::fromLocal8Bit(argv[++i]);
    } else {
      usage = true;
    }
  }
  if (usage) {
    std::fprintf(
        stderr,
        "usage: zorvan_screenshot <picture.png> <styles folder> [--style <name>] "
        "[--open-list] [--after-error | --refused-save | --refused-name | --equation <text>] "
        "[--smallest]\n");
    return 2;
  }
  // Qt would take "--style" for a widget style of its own: the arguments are this tool's.
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  QApplication::setApplicationName("Zorvan");
  Zorvan::SetFormatSettingsFromLocale();
  QString picture = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
  QString styles = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
  QTemporaryDir folder;
  if (!folder.isValid() || !CopyStyles(styles, folder.filePath("Styles"))) {
    std::fprintf(stderr, "zorvan_screenshot: cannot prepare a working folder\n");
    return 1;
  }
  QDir::setCurrent(folder.path());
  TPrintedDialogs dialogs;
  int result = 0;
  {
    Zorvan::TZorvanProgram program(dialogs);
    Zorvan::TZorvan1& window = program.Zorvan1();
    window.show();
    FillSample(window);
    QApplication::processEvents();
    if (!style.isEmpty() && !ChooseStyle(program.SetOptn1(), style)) {
      std::fprintf(stderr, "zorvan_screenshot: no style %s in the list\n", qPrintable(style));
      result = 2;
    } else {
      TakeState(window, state, equation);
      if (!Picture(window, openList, smallest, dialogs.LastWarning).save(picture, "PNG")) {
        std::fprintf(stderr, "zorvan_screenshot: cannot write %s\n", qPrintable(picture));
        result = 1;
      }
    }
  }
  QDir::setCurrent(QDir::tempPath());
  return result;
}
