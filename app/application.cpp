// The program's start-up and message loop.
#include "app/application.hpp"

#include <QApplication>
#include <QLocale>

#include "app/help_win.hpp"
#include "app/set_optns.hpp"
#include "app/zorvan_m.hpp"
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

int RunZorvan(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("Zorvan");
  SetFormatSettingsFromLocale();
  TMessageBoxDialogs dialogs;
  TZorvanProgram program(dialogs);
  dialogs.SetParent(&program.Zorvan1());
  program.Zorvan1().show();
  return QApplication::exec();
}

}  // namespace Zorvan
