// The binding controller between a data set's current record and the window's controls.
#include "app/bindings.hpp"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>
#include <algorithm>
#include <utility>

namespace Zorvan {

namespace {

// Stored memo lines end with a carriage return and a line feed; the memo shows line feeds.
QString StoredLines(QString text) { return text.replace(QChar('\n'), QStringLiteral("\r\n")); }
QString ShownLines(QString text) {
  return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString FieldText(const TFieldValue& value) {
  if (const auto* text = std::get_if<String>(&value)) return QString::fromStdU16String(*text);
  return {};
}

// The memo shows the text by one edit of the part that differs, which Ctrl+Z takes back as a
// step of its own: what the user typed before stays in the memo's history.
void ReplaceChanged(QPlainTextEdit& memo, const QString& text) {
  const QString shown = memo.toPlainText();
  qsizetype head = 0;
  const qsizetype common = std::min(shown.size(), text.size());
  while (head < common && shown[head] == text[head]) ++head;
  qsizetype tail = 0;
  while (tail < common - head && shown[shown.size() - 1 - tail] == text[text.size() - 1 - tail]) {
    ++tail;
  }
  // Positions in the memo's document are those of its plain text.
  QTextCursor cursor(memo.document());
  cursor.setPosition(static_cast<int>(head));
  cursor.setPosition(static_cast<int>(shown.size() - tail), QTextCursor::KeepAnchor);
  cursor.insertText(text.mid(head, text.size() - head - tail));
}

}  // namespace

TBindingController::TBindingController(TDataSet& data, TGuard guard, QObject* parent)
    : QObject(parent), FData(data), FGuard(std::move(guard)) {
  FData.AddLink(this);
}

TBindingController::~TBindingController() { FData.RemoveLink(this); }

void TBindingController::BindEdit(QLineEdit* edit, std::u16string_view field) {
  FBindings.push_back({edit, TKind::Edit, FData.FieldIndex(field), {}, false});
  connect(edit, &QLineEdit::textChanged, this,
          [this, edit] { FGuard([this, edit] { ControlEdited(edit); }); });
  connect(edit, &QLineEdit::editingFinished, this,
          [this, edit] { FGuard([this, edit] { Flush(edit); }); });
  Show(FBindings.back());
}

void TBindingController::BindMemo(QPlainTextEdit* memo, std::u16string_view field) {
  FBindings.push_back({memo, TKind::Memo, FData.FieldIndex(field), {}, false});
  connect(memo, &QPlainTextEdit::textChanged, this,
          [this, memo] { FGuard([this, memo] { ControlEdited(memo); }); });
  memo->installEventFilter(this);
  Show(FBindings.back());
}

void TBindingController::BindLabel(QLabel* label, std::u16string_view field, TFormatter format) {
  FBindings.push_back({label, TKind::Label, FData.FieldIndex(field), std::move(format), false});
  Show(FBindings.back());
}

TBindingController::TBinding* TBindingController::Find(QWidget* control) {
  for (TBinding& binding : FBindings) {
    if (binding.Control == control) return &binding;
  }
  return nullptr;
}

const TBindingController::TBinding* TBindingController::Find(QWidget* control) const {
  return const_cast<TBindingController*>(this)->Find(control);
}

QString TBindingController::ControlText(const TBinding& binding) {
  switch (binding.Kind) {
    case TKind::Edit:
      return static_cast<QLineEdit*>(binding.Control)->text();
    case TKind::Memo:
      return StoredLines(static_cast<QPlainTextEdit*>(binding.Control)->toPlainText());
    case TKind::Label:
      return static_cast<QLabel*>(binding.Control)->text();
  }
  return {};
}

void TBindingController::ControlEdited(QWidget* control) {
  TBinding* binding = Find(control);
  if (binding == nullptr) return;
  binding->Changed = true;
  if (!FData.Active() || FData.State() != TDataSetState::dsBrowse) return;
  // A change in a control starts editing the record, as typing into a bound field does.
  FStartingEdit = true;
  try {
    FData.Edit();
  } catch (const Rtl::Exception&) {
    // The text stays marked as changed; the next write into the record reports the fault.
  }
  FStartingEdit = false;
}

void TBindingController::Write(TBinding& binding) {
  if (!binding.Changed || binding.Kind == TKind::Label || !FData.Active()) return;
  if (FData.State() == TDataSetState::dsBrowse) FData.Edit();
  FData.SetValue(binding.Field, ControlText(binding).toStdU16String());
  binding.Changed = false;
}

void TBindingController::Flush() {
  for (TBinding& binding : FBindings) Write(binding);
}

void TBindingController::Flush(QWidget* control) {
  if (TBinding* binding = Find(control)) {
    try {
      Write(*binding);
    } catch (const Rtl::Exception&) {
      // Leaving a control writes what it can; a fault shows at the next post, which raises it.
    }
  }
}

void TBindingController::Show(TBinding& binding, bool keepHistory) {
  const TFieldValue& value = FData.Active() ? FData.Value(binding.Field) : TFieldValue{};
  QString text = binding.Format ? binding.Format(value) : FieldText(value);
  binding.Changed = false;
  if (text == ControlText(binding)) return;
  QSignalBlocker blocker(binding.Control);
  switch (binding.Kind) {
    case TKind::Edit:
      static_cast<QLineEdit*>(binding.Control)->setText(text);
      break;
    case TKind::Memo:
      if (keepHistory) {
        ReplaceChanged(*static_cast<QPlainTextEdit*>(binding.Control), ShownLines(text));
      } else {
        static_cast<QPlainTextEdit*>(binding.Control)->setPlainText(ShownLines(text));
      }
      break;
    case TKind::Label:
      static_cast<QLabel*>(binding.Control)->setText(text);
      break;
  }
}

bool TBindingController::HasChanges() const {
  return std::any_of(FBindings.begin(), FBindings.end(), [](const TBinding& binding) {
    return binding.Changed && binding.Kind != TKind::Label;
  });
}

void TBindingController::DataSetChanged() {
  for (TBinding& binding : FBindings) {
    // The record a first keystroke appends must not wipe out that keystroke.
    if (FStartingEdit && binding.Changed) continue;
    Show(binding);
  }
}

void TBindingController::FieldChanged(int field) {
  // The same record changed: the memo keeps its undo history, the change becomes one more step.
  for (TBinding& binding : FBindings) {
    if (binding.Field == field) Show(binding, true);
  }
}

void TBindingController::UpdateData() { Flush(); }

bool TBindingController::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    if (auto* widget = qobject_cast<QWidget*>(watched)) FGuard([this, widget] { Flush(widget); });
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace Zorvan
