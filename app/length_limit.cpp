// Length limits of line edits: a validator that refuses, never cuts, and the ways a text comes
// in from outside tested before the text goes in.
#include "app/length_limit.hpp"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QValidator>
#include <utility>

namespace Zorvan {

namespace {

// The edit's own length limit would keep the first characters of a text that does not fit, so
// the edit keeps its default limit, far above every field's, and this validator refuses any
// change that passes the field's size: the edit then goes back to the text before the change.
// A text from outside is tested before it goes in (the paste keys, the context menu, the middle
// button and a drop), so that a long one is never put in only to be taken out again and the
// refusal names its own length.
class TLengthLimit : public QValidator {
 public:
  TLengthLimit(QLineEdit* edit, int size, std::function<void(qsizetype)> refused)
      : QValidator(edit),
        FEdit(edit),
        FSize(size),
        FRefused(std::move(refused)),
        FAccepted(edit->text().size()) {}

  int Size() const { return FSize; }
  void Set(int size, std::function<void(qsizetype)> refused) {
    FSize = size;
    FRefused = std::move(refused);
  }

  State validate(QString& input, int& pos) const override {
    (void)pos;
    if (input.size() <= FSize) {
      FAccepted = input.size();
      return Acceptable;
    }
    // A change that would pass the size: what it adds is refused.
    if (input.size() > FAccepted) Report(input.size() - FAccepted);
    return Invalid;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == FEdit && !FEdit->isReadOnly() && Refuses(event)) return true;
    return QValidator::eventFilter(watched, event);
  }

 private:
  // True when the event brings a text that would not fit whole; it is then reported and taken.
  bool Refuses(QEvent* event) {
    switch (event->type()) {
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
          return !TakesWhole(QApplication::clipboard()->text(), true);
        }
        return false;
      case QEvent::ContextMenu:
        ShowContextMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
      case QEvent::MouseButtonRelease:
        // The middle button pastes the selection where the platform has one, in place of nothing.
        return static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton &&
               QApplication::clipboard()->supportsSelection() &&
               !TakesWhole(QApplication::clipboard()->text(QClipboard::Selection), false);
      case QEvent::Drop: {
        // A text dragged within the field only moves; one from elsewhere comes in at the drop.
        auto* drop = static_cast<QDropEvent*>(event);
        if (drop->source() != FEdit && drop->mimeData()->hasText() &&
            !TakesWhole(drop->mimeData()->text(), false)) {
          drop->ignore();
          return true;
        }
        return false;
      }
      default:
        return false;
    }
  }

  // The menu's Paste (the action connected to paste, by name or by pointer as the Qt version
  // has it) goes through the same test as the paste keys.
  void ShowContextMenu(const QPoint& at) {
    QMenu* menu = FEdit->createStandardContextMenu();
    if (menu == nullptr) return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* action : menu->actions()) {
      if (!disconnect(action, SIGNAL(triggered()), FEdit, SLOT(paste())) &&
          !disconnect(action, &QAction::triggered, FEdit, &QLineEdit::paste)) {
        continue;
      }
      connect(action, &QAction::triggered, FEdit, [this] {
        if (TakesWhole(QApplication::clipboard()->text(), true)) FEdit->paste();
      });
    }
    menu->popup(at);
  }

  // True when the edit holds the text whole, put in place of the selection or beside it;
  // otherwise the refusal is reported.
  bool TakesWhole(const QString& incoming, bool replacesSelection) const {
    const qsizetype kept =
        FEdit->text().size() - (replacesSelection ? FEdit->selectedText().size() : 0);
    if (kept + incoming.size() <= FSize) return true;
    Report(incoming.size());
    return false;
  }

  // The report waits until the event is handled (a dialog must not open inside a drop); it is
  // dropped with the edit.
  void Report(qsizetype size) const {
    if (!FRefused) return;
    QMetaObject::invokeMethod(
        FEdit, [refused = FRefused, size] { refused(size); }, Qt::QueuedConnection);
  }

  QLineEdit* FEdit;
  int FSize;
  std::function<void(qsizetype)> FRefused;
  mutable qsizetype FAccepted;  // the length of the text the edit holds
};

}  // namespace

void LimitLength(QLineEdit* edit, int size, std::function<void(qsizetype size)> refused) {
  if (auto* limit = dynamic_cast<TLengthLimit*>(const_cast<QValidator*>(edit->validator()))) {
    limit->Set(size, std::move(refused));
    return;
  }
  auto* limit = new TLengthLimit(edit, size, std::move(refused));  // the edit owns it
  edit->setValidator(limit);
  edit->installEventFilter(limit);
}

int LengthLimit(const QLineEdit* edit) {
  const auto* limit = dynamic_cast<const TLengthLimit*>(edit->validator());
  return limit ? limit->Size() : 0;
}

}  // namespace Zorvan
