// Draws the main window with a sample project into a PNG picture, headless:
//   zorvan_screenshot <picture.png> <styles folder>
// It works in a fresh temporary folder, so no user's projects are touched.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <cstdio>

#include "app/application.hpp"
#include "app/zorvan_m.hpp"

namespace {

// Nobody answers dialogs here; what they say goes to the error stream.
class TPrintedDialogs : public Zorvan::IDialogs {
 public:
  void Warning(const QString& text) override { Print(text); }
  bool AskYesNo(const QString& text) override {
    Print(text);
    return false;
  }
  void Error(const QString& text) override { Print(text); }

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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zorvan_screenshot <picture.png> <styles folder>\n");
    return 2;
  }
  QApplication application(argc, argv);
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
    if (!window.grab().save(picture, "PNG")) {
      std::fprintf(stderr, "zorvan_screenshot: cannot write %s\n", qPrintable(picture));
      result = 1;
    }
  }
  QDir::setCurrent(QDir::tempPath());
  return result;
}
