// Length limits of line edits that never split a character: a text cut to the limit keeps its
// surrogate pairs whole.
#pragma once

class QLineEdit;

namespace Zorvan {

/// The edit holds at most `size` UTF-16 code units; an insertion that does not fit is cut, as a
/// line edit cuts it, but before a surrogate pair that the cut would split.
void LimitLength(QLineEdit* edit, int size);

}  // namespace Zorvan
