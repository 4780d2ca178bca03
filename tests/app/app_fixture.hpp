// What the application's tests share: dialogs the tests answer, a working folder of the test's
// own, and the three windows started there and found by control name.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include "app/application.hpp"
#include "app/dialogs.hpp"
#include "app/main_window.hpp"
#include "core/rtl/format.hpp"

/// Failures show Qt texts as text.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace Zorvan::Testing {

/// Records every dialog; questions take their answers from queues (No, and Cancel, when empty).
class TScriptedDialogs : public IDialogs {
 public:
  void Warning(const QString& text) override { Warnings << text; }
  bool AskYesNo(const QString& text) override;
  TSaveAnswer AskSave(const QString& text) override;
  void Error(const QString& text) override { Errors << text; }

  std::deque<bool> Answers;
  std::deque<TSaveAnswer> SaveAnswers;
  QStringList Warnings;
  QStringList Questions;
  QStringList SaveQuestions;
  QStringList Errors;
};

/// A test in a fresh working folder, with "." as decimal point unless the test says otherwise.
class TAppTest : public ::testing::Test {
 protected:
  TAppTest();
  ~TAppTest() override;

  QString Path(const QString& name) const { return FFolder.filePath(name); }
  /// The shipped styles, copied into the working folder's "Styles".
  void CopyStyles(const QStringList& names = {});
  /// Creates the windows and shows the main window, as the program does.
  void Start();
  /// The same with other dialogs (message boxes, for one).
  void Start(IDialogs& dialogs);
  /// Closes and frees the windows (the tables write their files), then starts again.
  void Restart();
  /// Frees the windows, as at the end of the program.
  void Stop();

  TZorvanProgram& Program() { return *FProgram; }
  TZorvan1& Main();

  /// The control of that object name and class in the window (the main window by default),
  /// never null: a missing one fails the test and ends it (the exception reaches the test's
  /// frame), so no caller goes on with a null control.
  template <class T>
  T* Find(const char* name, QWidget* window = nullptr);

  // Driving the main window as a user does.
  void Type(const char* control, const QString& text);
  void Click(const char* control, QWidget* window = nullptr);
  void Leave(const char* control);
  /// Pastes the text into a line edit over all it holds, as Ctrl+V does.
  static void Paste(QWidget* edit, const QString& text);
  void SetCell(int row, int column, const QString& text);
  QString Cell(int row, int column);
  void ClickCell(int row, int column);
  void Go() { Click("GoBtn"); }
  QString Text(const char* control);

  TScriptedDialogs Dialogs;

 private:
  QTemporaryDir FFolder;
  QString FOldFolder;
  Rtl::TScopedFormatSettings FSettings;
  std::unique_ptr<TZorvanProgram> FProgram;
};

template <class T>
T* TAppTest::Find(const char* name, QWidget* window) {
  QWidget* root = window ? window : &Main();
  T* control = root->findChild<T*>(QString::fromLatin1(name));
  if (control == nullptr) throw std::runtime_error(std::string("no control ") + name);
  return control;
}

}  // namespace Zorvan::Testing
