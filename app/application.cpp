// The program's start-up and message loop.
#include "app/application.hpp"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QLockFile>

#include "app/help_window.hpp"
#include "app/main_window.hpp"
#include "app/options_window.hpp"
#include "core/rtl/format.hpp"

namespace Zorvan {

void SetFormatSettingsFromLocale() {
  QLocale locale;
  Rtl::TFormatSettings& settings = Rtl::FormatSettings();
  QString decimal = locale.decimalPoint();
  QString group = locale.groupSeparator();
  if (decimal.size() == 1) settings.DecimalSeparator = decimal.front().unicode();
  if (group.size() == 1) settings.ThousandSeparator = group.front().unicode();
}

TZorvanProgram::TZorvanProgram(IDialogs& dialogs)
    : FZorvan1(std::make_unique<TZorvan1>(dialogs)),
      FSetOptn1(std::make_unique<TSetOptn1>(*FZorvan1)),
      FHelpWin1(std::make_unique<THelpWin1>(*FZorvan1)) {
  FZorvan1->AttachWindows(FSetOptn1.get(), FHelpWin1.get());
}

TZorvanProgram::~TZorvanProgram() {
  // The windows go in the reverse order of their creation; the main window forgets the others
  // first.
  FZorvan1->AttachWindows(nullptr, nullptr);
  FHelpWin1.reset();
  FSetOptn1.reset();
  FZorvan1.reset();
}

namespace {

QString LockWarning(const QString& folder, const QString& lockFile, QLockFile::LockError error) {
  const QString ends = " Zorvan ends without opening its projects.";
  if (error == QLockFile::LockFailedError) {
    return "Zorvan is already running in the working folder \"" + folder +
           "\". Only one Zorvan at a time can work in a folder: close the other one first." + ends;
  }
  return "Zorvan cannot lock the working folder \"" + folder + "\": the file \"" + lockFile +
         "\" cannot be written there." + ends;
}

}  // namespace

int ExecZorvan(IDialogs& dialogs, const std::function<void(TZorvanProgram&)>& created) {
  SetFormatSettingsFromLocale();
  const QString folder = QDir::currentPath();
  const QString lockFile = QDir(folder).filePath(QString::fromLatin1(LockFileName));
  QLockFile lock(lockFile);
  // A lock is stale only when the program that took it is gone (a killed program's lock is taken
  // over at the next start), never for its age: a program may run for days.
  lock.setStaleLockTime(0);
  if (!lock.tryLock(0)) {
    dialogs.Warning(LockWarning(folder, lockFile, lock.error()));
    return 1;
  }
  TZorvanProgram program(dialogs);
  if (created) created(program);
  program.Zorvan1().show();
  return QApplication::exec();
}

int RunZorvan(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("Zorvan");
  TMessageBoxDialogs dialogs;
  return ExecZorvan(dialogs,
                    [&](TZorvanProgram& program) { dialogs.SetParent(&program.Zorvan1()); });
}

}  // namespace Zorvan
