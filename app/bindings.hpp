// The bindings between a data set's current record and the window's controls: an explicit, small
// controller. Edits write back when the control is left or before a post, not per keystroke; a
// change in a control puts the record into edit state.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

#include "app/data_set.hpp"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace Zorvan {

class TBindingController : public QObject, public IDataLink {
 public:
  using TFormatter = std::function<QString(const TFieldValue&)>;
  /// Runs one of the controller's own handlers (a control's signal, a control left) as the
  /// window runs each of its handlers: what escapes the handler is shown, and the program goes on.
  using TGuard = std::function<void(const std::function<void()>& handler)>;

  TBindingController(TDataSet& data, TGuard guard, QObject* parent = nullptr);
  ~TBindingController() override;

  /// Both ways (the window limits the edit to the field's size).
  void BindEdit(QLineEdit* edit, std::u16string_view field);
  /// Both ways.
  void BindMemo(QPlainTextEdit* memo, std::u16string_view field);
  /// One way: the label shows the field through the formatter.
  void BindLabel(QLabel* label, std::u16string_view field, TFormatter format);

  /// Writes every control changed since it last showed its field into the record.
  void Flush();
  void Flush(QWidget* control);
  /// True while a control holds an edit not yet written into the record.
  bool HasChanges() const;

  // IDataLink
  void DataSetChanged() override;
  void FieldChanged(int field) override;
  void UpdateData() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class TKind { Edit, Memo, Label };
  struct TBinding {
    QWidget* Control = nullptr;
    TKind Kind = TKind::Edit;
    int Field = -1;
    TFormatter Format;
    bool Changed = false;  // edited since it last showed the field
  };

  TBinding* Find(QWidget* control);
  const TBinding* Find(QWidget* control) const;
  void ControlEdited(QWidget* control);
  void Write(TBinding& binding);
  /// The control shows the field; a memo that keeps its history takes the change as one edit
  /// (undone by Ctrl+Z), otherwise it starts anew (another record).
  void Show(TBinding& binding, bool keepHistory = false);
  static QString ControlText(const TBinding& binding);

  TDataSet& FData;
  TGuard FGuard;
  std::vector<TBinding> FBindings;
  bool FStartingEdit = false;
};

}  // namespace Zorvan
