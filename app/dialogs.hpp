// Message dialogs: the one interface through which the windows warn, ask and report errors, so
// that tests answer them without a person.
#pragma once

#include <QString>

class QWidget;

namespace Zorvan {

/// The answers to the question whether to save changes before they would be lost.
enum class TSaveAnswer { Save, Discard, Cancel };

class IDialogs {
 public:
  virtual ~IDialogs() = default;
  /// A warning with a single OK button.
  virtual void Warning(const QString& text) = 0;
  /// A warning with Yes and No buttons; true only on Yes (closing the dialog is No).
  virtual bool AskYesNo(const QString& text) = 0;
  /// A question with Save, Discard and Cancel buttons; closing the dialog is Cancel.
  virtual TSaveAnswer AskSave(const QString& text) = 0;
  /// An error that escaped a handler; the program goes on.
  virtual void Error(const QString& text) = 0;
};

/// The dialogs a person answers: Qt message boxes over the given window, showing their texts
/// as plain text.
class TMessageBoxDialogs : public IDialogs {
 public:
  explicit TMessageBoxDialogs(QWidget* parent = nullptr) : FParent(parent) {}
  void SetParent(QWidget* parent) { FParent = parent; }
  void Warning(const QString& text) override;
  bool AskYesNo(const QString& text) override;
  TSaveAnswer AskSave(const QString& text) override;
  void Error(const QString& text) override;

 private:
  QWidget* FParent;
};

}  // namespace Zorvan
