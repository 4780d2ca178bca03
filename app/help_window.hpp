// The help window THelpWin1: four topics of fixed text, chosen from a contents list, shown in a
// text area that clicks enlarge and the Reduce button shrinks.
#pragma once

#include <QWidget>
#include <array>

class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QTextEdit;
class QToolBar;
class QToolButton;

namespace Zorvan {

class THelpWin1 : public QWidget {
 public:
  /// The help text's line count and the text area's starting font size in points.
  static constexpr int LineCount = 39;
  static constexpr int BaseFontSize = 16;

  /// Placed 50 pixels right of and below the main window.
  explicit THelpWin1(const QWidget& main);

  void ShowHelpTopic(int topic);
  void ShowFirstHelpTopic() { ShowHelpTopic(1); }
  void ListBox1ItemClick(QListWidgetItem* item);
  void ContBtnClick();
  /// Enlarges: the text's scale grows by 0.1, the window by 25 pixels each way, as far as the
  /// available area of its screen allows.
  void Memo1Click();
  /// Reduces by as much.
  void SizeBtnClick();

  /// The text area's scale: 1 at the start.
  double TextScale() const { return FScaleTenths / 10.0; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ApplySize();

  QToolBar* ToolBar1 = nullptr;
  QToolButton* ContBtn = nullptr;
  QToolButton* SizeBtn = nullptr;
  QTextEdit* Memo1 = nullptr;
  QListWidget* ListBox1 = nullptr;
  QPlainTextEdit* Memo2 = nullptr;
  // The sizes asked for; what is applied stays within usable bounds and within the screen's
  // available area, so that enlarging and reducing cancel each other click for click without
  // limit.
  int FScaleTenths = 10;
  int FWidth = 650;
  int FHeight = 598;
};

/// The 39 lines of help text, numbered from 0.
const std::array<const char*, THelpWin1::LineCount>& HelpLines();

}  // namespace Zorvan
