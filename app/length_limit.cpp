// Length limits of line edits: the edit's own cut, mended where it splits a surrogate pair.
#include "app/length_limit.hpp"

#include <QLineEdit>
#include <QValidator>

namespace Zorvan {

namespace {

// A line edit keeps the first code units of an insertion that does not fit and puts the cursor
// after them; when the cut fell inside a surrogate pair, the lone high half just before the
// cursor goes too. Every text is acceptable (the edit's signals depend on it).
class TWholeCharacters : public QValidator {
 public:
  explicit TWholeCharacters(QLineEdit* edit) : QValidator(edit), FEdit(edit) {}

  State validate(QString& input, int& pos) const override {
    if (input.size() == FEdit->maxLength() && pos > 0 && pos <= input.size() &&
        input[pos - 1].isHighSurrogate() && (pos == input.size() || !input[pos].isLowSurrogate())) {
      input.remove(pos - 1, 1);
      --pos;
    }
    return Acceptable;
  }

 private:
  QLineEdit* FEdit;
};

}  // namespace

void LimitLength(QLineEdit* edit, int size) {
  edit->setMaxLength(size);
  if (dynamic_cast<const TWholeCharacters*>(edit->validator()) == nullptr) {
    edit->setValidator(new TWholeCharacters(edit));  // the edit owns it
  }
}

}  // namespace Zorvan
