// The program's start-up: the working folder locked against a second program, the three
// windows created in order (main, options, help), the number format taken from the user's locale.
#pragma once

#include <functional>
#include <memory>

#include "app/dialogs.hpp"

namespace Zorvan {

class THelpWin1;
class TSetOptn1;
class TZorvan1;

/// The process-wide number format (decimal separator and thousands separator) from the locale.
void SetFormatSettingsFromLocale();

class TZorvanProgram {
 public:
  /// Creates the main window, the options window and the help window, in this order.
  explicit TZorvanProgram(IDialogs& dialogs);
  ~TZorvanProgram();
  TZorvanProgram(const TZorvanProgram&) = delete;
  TZorvanProgram& operator=(const TZorvanProgram&) = delete;

  TZorvan1& Zorvan1() { return *FZorvan1; }
  TSetOptn1& SetOptn1() { return *FSetOptn1; }
  THelpWin1& HelpWin1() { return *FHelpWin1; }

 private:
  std::unique_ptr<TZorvan1> FZorvan1;
  std::unique_ptr<TSetOptn1> FSetOptn1;
  std::unique_ptr<THelpWin1> FHelpWin1;
};

/// The file in the working folder that a running program holds, so that no second program works
/// on the same tables.
inline constexpr char LockFileName[] = "Zorvan.lock";

/// Runs the program in the current working folder, once the application object exists: takes
/// the folder's lock (when another program holds it, or it cannot be taken, warns and ends with
/// 1 before any table is touched), creates the windows, calls `created`, shows the main window
/// and runs the message loop until it closes.
int ExecZorvan(IDialogs& dialogs, const std::function<void(TZorvanProgram&)>& created);

/// Runs the program with message boxes a person answers.
int RunZorvan(int argc, char** argv);

}  // namespace Zorvan
