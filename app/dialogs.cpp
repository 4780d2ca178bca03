// Message dialogs shown with Qt message boxes.
#include "app/dialogs.hpp"

#include <QApplication>
#include <QMessageBox>

namespace Zorvan {

void TMessageBoxDialogs::Warning(const QString& text) {
  QMessageBox::warning(FParent, QApplication::applicationName(), text, QMessageBox::Ok);
}

bool TMessageBoxDialogs::AskYesNo(const QString& text) {
  return QMessageBox::warning(FParent, QApplication::applicationName(), text,
                              QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) == QMessageBox::Yes;
}

void TMessageBoxDialogs::Error(const QString& text) {
  QMessageBox::critical(FParent, QApplication::applicationName(), text, QMessageBox::Ok);
}

}  // namespace Zorvan
