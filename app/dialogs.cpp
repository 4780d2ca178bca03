// Message dialogs shown with Qt message boxes, their texts as plain text.
#include "app/dialogs.hpp"

#include <QApplication>
#include <QMessageBox>

namespace Zorvan {

namespace {

// A text is shown as it is: names and messages may hold markup characters, which a box must not
// render.
QMessageBox::StandardButton Show(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                 QMessageBox::StandardButtons buttons,
                                 QMessageBox::StandardButton byDefault) {
  QMessageBox box(icon, QApplication::applicationName(), text, buttons, parent);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(byDefault);
  box.exec();
  return box.standardButton(box.clickedButton());
}

}  // namespace

void TMessageBoxDialogs::Warning(const QString& text) {
  Show(FParent, QMessageBox::Warning, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool TMessageBoxDialogs::AskYesNo(const QString& text) {
  return Show(FParent, QMessageBox::Warning, text, QMessageBox::Yes | QMessageBox::No,
              QMessageBox::No) == QMessageBox::Yes;
}

TSaveAnswer TMessageBoxDialogs::AskSave(const QString& text) {
  switch (Show(FParent, QMessageBox::Warning, text,
               QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save)) {
    case QMessageBox::Save:
      return TSaveAnswer::Save;
    case QMessageBox::Discard:
      return TSaveAnswer::Discard;
    default:
      return TSaveAnswer::Cancel;
  }
}

void TMessageBoxDialogs::Error(const QString& text) {
  Show(FParent, QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok);
}

}  // namespace Zorvan
