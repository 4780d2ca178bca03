// Naming controls: each control's objectName is its name in the window's code, so that tests
// find it; a hint becomes its tool tip.
#pragma once

#include <QString>

namespace Zorvan {

template <class T>
T* Named(T* control, const char* name, const QString& hint = {}) {
  control->setObjectName(QString::fromLatin1(name));
  if (!hint.isEmpty()) control->setToolTip(hint);
  return control;
}

}  // namespace Zorvan
