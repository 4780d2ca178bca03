// Length limits of line edits that never cut: a text that does not fit is refused whole.
#pragma once

#include <QtGlobal>
#include <functional>

class QLineEdit;

namespace Zorvan {

/// The edit holds at most `size` UTF-16 code units, and takes a text from outside whole or not
/// at all: one that would make it longer is refused, whatever brings it (a key, an input
/// method, the paste keys, the context menu's Paste, the middle button's paste of the
/// selection, a drop, the program's insert). `refused` is told the refused text's length once
/// the event that brought it is handled, so that no dialog opens inside a drop. Nothing is
/// ever cut, so no character (no surrogate pair) is split either.
void LimitLength(QLineEdit* edit, int size, std::function<void(qsizetype size)> refused);

/// The size that LimitLength set for the edit; 0 for an edit without one.
int LengthLimit(const QLineEdit* edit);

}  // namespace Zorvan
