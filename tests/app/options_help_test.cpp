// The options window (styles, the start-up project) and the help window (topics, sizes).
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <functional>

#include "app/help_window.hpp"
#include "app/options_window.hpp"
#include "app/styles.hpp"
#include "app/table_defs.hpp"
#include "app/table_file.hpp"
#include "app_fixture.hpp"

namespace Zorvan::Testing {
namespace {

// Reads a shipped style file from the styles folder as UTF-8 text. A file that cannot be opened
// gives an empty string, so a check against qApp->styleSheet() then expects no style to be
// applied.
QString StyleSheet(const QString& name) {
  QFile file(QStringLiteral(ZORVAN_STYLES_DIR) + "/" + name);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  return QString::fromUtf8(file.readAll());
}

// Reaches the options window through the running program, clicks styles in its list as a user
// would, and reads back the style name stored in the options table file.
class OptionsTest : public TAppTest {
 protected:
  TSetOptn1& Options() { return Program().SetOptn1(); }

  // Finds the entry by its exact text and clicks the centre of its visual rect in viewport
  // coordinates, so the choice goes through the list's own mouse handling. A name that is not
  // listed fails the assertion, which returns from this helper.
  void ClickStyle(const QString& name) {
    auto* list = Find<QListWidget>("ListBox1", &Options());
    QListWidgetItem* item = list->findItems(name, Qt::MatchExactly).value(0);
    ASSERT_NE(item, nullptr) << name.toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
  }

  // Reads Options.cds with the options table layout. Any row count other than one gives a marker
  // such as "<0 rows>", so the comparison fails and shows the count. Column 1 holds the style
  // name, and a value that is not a string gives an empty result.
  QString StoredStyle() {
    TTableContent content = ReadTableFile(OptionsTable(), Path("Options.cds").toStdU16String());
    if (content.Rows.size() != 1) return "<" + QString::number(content.Rows.size()) + " rows>";
    const auto* name = std::get_if<String>(&content.Rows[0][1]);
    return name ? QString::fromStdU16String(*name) : QString();
  }
};

TEST_F(OptionsTest, ListsTheTwentyStylesWhoseFilesAreShippedUnderTheirNames) {
  CopyStyles();
  Start();
  auto* list = Find<QListWidget>("ListBox1", &Options());
  QStringList listed;
  for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
  // The window lists the program's twenty styles in their order, and the styles folder ships
  // a file under each of their names and no other.
  EXPECT_EQ(listed, StyleNames());
  EXPECT_EQ(listed.size(), 20);
  // Comparing the folder's files as sets ignores their order; the order is already checked against
  // StyleNames() above.
  const QStringList shipped = QDir(QStringLiteral(ZORVAN_STYLES_DIR)).entryList(QDir::Files);
  EXPECT_EQ(QSet<QString>(shipped.begin(), shipped.end()),
            QSet<QString>(listed.begin(), listed.end()));
  // Every style loads when clicked and gives a look of its own.
  Click("OptnBtn");
  // Each sheet goes in without its first line. The set's size equals the number of styles only if
  // no two bodies are the same.
  QSet<QString> looks;
  for (const QString& name : listed) {
    const QString sheet = StyleSheet(name);
    EXPECT_TRUE(sheet.contains("QWidget")) << name.toStdString();
    ClickStyle(name);
    EXPECT_EQ(qApp->styleSheet(), sheet) << name.toStdString();
    looks.insert(sheet.section('\n', 1));  // the first line names the style
  }
  // With twenty styles, this holds only if all twenty bodies differ.
  EXPECT_EQ(looks.size(), listed.size());
  EXPECT_TRUE(StyleSheet("BlueLarge.style").contains("font-size: 14pt"));
  EXPECT_EQ(Options().windowTitle(), "Set Options");
  EXPECT_EQ(Find<QWidget>("OKBtn", &Options())->toolTip(),
            "Save Options or perform backup or restore");
  EXPECT_EQ(Find<QWidget>("CancelBtn", &Options())->toolTip(), "Close Options Window");
  EXPECT_EQ(Find<QWidget>("HelpBtn", &Options())->toolTip(), "Help with Pagemoor Options");
}

// Air.Style is the sheet at a first start, when no options file exists yet. A click applies the
// style and sets STYLENAME at once, and OK hides the window and writes the name.
TEST_F(OptionsTest, AClickedStyleAppliesAtOnceAndOkKeepsItForTheNextStart) {
  CopyStyles();
  Start();
  EXPECT_EQ(qApp->styleSheet(), StyleSheet("Air.Style"));  // the default style
  Click("OptnBtn");
  ClickStyle("Jet.Style");
  EXPECT_EQ(qApp->styleSheet(), StyleSheet("Jet.Style"));
  EXPECT_EQ(Main().STYLENAME, "Jet.Style");
  Click("OKBtn", &Options());
  EXPECT_FALSE(Options().isVisible());
  EXPECT_EQ(StoredStyle(), "Jet.Style");
  // Clearing the sheet before the restart means that any sheet seen afterwards was loaded from the
  // stored name.
  qApp->setStyleSheet(QString());
  Restart();
  EXPECT_EQ(qApp->styleSheet(), StyleSheet("Jet.Style"));
}

// Only Air.Style's file is copied, so Vapor.Style has no file. Clicking it keeps Air's sheet, yet
// OK still stores the name. After a restart no sheet is loaded, and no warning is shown.
TEST_F(OptionsTest, AStyleWithoutItsFileChangesNothingYetItsNameIsKept) {
  CopyStyles({"Air.Style"});
  Start();
  Click("OptnBtn");
  ClickStyle("Vapor.Style");
  EXPECT_EQ(qApp->styleSheet(), StyleSheet("Air.Style"));
  Click("OKBtn", &Options());
  EXPECT_EQ(StoredStyle(), "Vapor.Style");
  qApp->setStyleSheet(QString());
  Restart();
  EXPECT_EQ(qApp->styleSheet(), QString());
  EXPECT_TRUE(Dialogs.Warnings.isEmpty());
}

// Each name with a path part, a parent reference or nothing at all is written as the stored style.
// The program then starts, applies no sheet, and keeps the raw name in STYLENAME.
TEST_F(OptionsTest, AStoredStyleNameIsOnlyAPlainFileNameInTheStylesFolder) {
  CopyStyles({"Air.Style"});
  {
    // A loadable sheet next to the options file, outside the styles folder, so a path that reached
    // it would change the application's look.
    QFile outside(Path("Outside.Style"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("QWidget { color: red; }");
  }
  for (const char* name : {"../Outside.Style", "/etc/passwd", "..", ""}) {
    {
      // The block destroys the data set once SaveToFile has run, before Start reads the file.
      TDataSet options(OptionsTable());
      options.SetFileName(Path("Options.cds").toStdU16String());
      options.CreateDataSet();
      options.Append();
      options.SetValue(u"StyleName", Rtl::FromUtf8(name));
      options.Post();
      options.SaveToFile();
    }
    Start();
    EXPECT_EQ(qApp->styleSheet(), QString()) << name;
    EXPECT_EQ(Main().STYLENAME, name);
    // Stopping between names lets each Start read the options file just written.
    Stop();
  }
  // Both separator characters are refused.
  EXPECT_FALSE(IsPlainFileName("a/b.Style"));
  EXPECT_FALSE(IsPlainFileName("a\\b.Style"));
  EXPECT_TRUE(IsPlainFileName("Jet.Style"));
}

// Two projects, A and B, are saved through the main window, so the start-up project list has two
// entries.
TEST_F(OptionsTest, CancelStoresNothingButALaterOkStoresTheChoice) {
  Start();
  for (const char* project : {"A", "B"}) {
    Click("ClearBtn");
    Type("Edit2", project);
    // The spin box moves to 2 and back to 1, so the grid has a row to fill before the value cell
    // is set.
    Find<QSpinBox>("SpinBox1")->setValue(2);
    Find<QSpinBox>("SpinBox1")->setValue(1);
    SetCell(0, 2, "1");
    Click("SaveBtn");
  }
  // A failed save would leave fewer than two projects, so save errors are shown first.
  ASSERT_TRUE(Dialogs.Errors.isEmpty()) << Dialogs.Errors.join('\n').toStdString();
  Click("OptnBtn");
  QComboBox* list = Options().ProjectList();
  ASSERT_EQ(list->count(), 2);
  list->setCurrentIndex(list->findText("A"));
  Click("CancelBtn", &Options());
  EXPECT_FALSE(Options().isVisible());
  // Cancel creates no options file at all.
  EXPECT_FALSE(QFile::exists(Path("Options.cds")));
  Click("OptnBtn");
  Click("OKBtn", &Options());
  // Column 2 of the one stored row holds the start-up project. The expected A is the entry chosen
  // before Cancel.
  TTableContent content = ReadTableFile(OptionsTable(), Path("Options.cds").toStdU16String());
  ASSERT_EQ(content.Rows.size(), 1u);
  EXPECT_EQ(content.Rows[0][2], TFieldValue(String(u"A")));
}

// For each style, the open popup must be at least as wide as its widest entry's size hint, and
// every entry's text must fit in the viewport.
TEST_F(OptionsTest, TheOperationListOpensAsWideAsItsWidestEntryUnderEveryStyle) {
  // Regression: the open list was as narrow as the closed one, so "arccos" showed cut, and its
  // height was left to the style.
  CopyStyles();
  Start();
  Click("OptnBtn");
  auto* list = Find<QComboBox>("CMBOPER");
  QAbstractItemView* view = list->view();
  for (const QString& style : StyleNames()) {
    ClickStyle(style);
    list->showPopup();
    // The popup is the view's own top-level container, not the options window.
    QWidget* popup = view->window();
    ASSERT_TRUE(popup->isVisible()) << style.toStdString();
    int widest = 0;
    int rowHeight = 0;
    // Collects the widest and the tallest row size hints for the checks below.
    for (int row = 0; row < list->count(); ++row) {
      const QModelIndex index = list->model()->index(row, 0);
      widest = std::max(widest, view->sizeHintForIndex(index).width());
      rowHeight = std::max(rowHeight, view->sizeHintForIndex(index).height());
      EXPECT_LE(view->fontMetrics().horizontalAdvance(list->itemText(row)),
                view->viewport()->width())
          << style.toStdString() << " " << list->itemText(row).toStdString();
    }
    EXPECT_GE(view->viewport()->width(), widest) << style.toStdString();
    // The list keeps to the screen and shows every entry that fits there.
    const QRect screen = list->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(popup->geometry())) << style.toStdString();
    int shown = 0;
    for (int row = 0; row < list->count(); ++row) {
      const QRect item = view->visualRect(list->model()->index(row, 0));
      // A row counts as shown only when it lies wholly inside the viewport.
      if (item.top() >= 0 && item.bottom() < view->viewport()->height()) ++shown;
    }
    // Rows that fit are the screen height less the popup's frame, divided by the row height. For
    // example, a 1040-pixel screen, a 10-pixel frame and 20-pixel rows give (1040 - 10) / 20 = 51,
    // so a list of 12 entries must show all 12.
    const int fit = (screen.height() - (popup->height() - view->viewport()->height())) / rowHeight;
    EXPECT_EQ(shown, std::min(list->count(), fit)) << style.toStdString();
    list->hidePopup();
  }
}

// At the smallest size under each style, each tool button must be visible, lie inside both the
// window and the toolbar, receive clicks at its centre and near its corners, and leave the
// toolbar's extension button hidden.
TEST_F(OptionsTest, EveryToolButtonStaysInViewAtTheSmallestSizeUnderEveryStyle) {
  // Regression: at the window's smallest width Help and Quit hid behind an overflow button that
  // did nothing.
  CopyStyles();
  Start();
  Click("OptnBtn");
  const char* const buttons[] = {"ClearBtn", "SaveBtn", "DeleteBtn",
                                 "OptnBtn",  "HelpBtn", "QuitBtn"};
  auto* bar = Find<QToolBar>("ToolBar1");
  // Asks for 1 by 1. QWidget::resize clamps to the minimum size, so the window ends at
  // minimumSize().
  auto smallest = [&] {
    // The window keeps its minimum size; a style just chosen may change it on the way.
    for (int i = 0; i < 2; ++i) {
      QApplication::processEvents();
      Main().resize(1, 1);
    }
    QApplication::processEvents();
  };
  for (const QString& style : StyleNames()) {
    ClickStyle(style);
    smallest();
    const std::string name = style.toStdString();
    EXPECT_EQ(Main().size(), Main().minimumSize()) << name;
    EXPECT_LT(Main().width(), 668) << name;
    for (const char* button : buttons) {
      QWidget* control = Find<QWidget>(button);
      EXPECT_TRUE(control->isVisible()) << name << " " << button;
      // The button's rectangle in the main window's coordinates. The inner rectangle drops one
      // pixel on each side, so the corner probes land on the button and not on its edge.
      const QRect area(control->mapTo(&Main(), QPoint(0, 0)), control->size());
      EXPECT_TRUE(Main().rect().contains(area)) << name << " " << button;
      EXPECT_TRUE(bar->rect().contains(QRect(control->mapTo(bar, QPoint(0, 0)), control->size())))
          << name << " " << button;
      // Nothing covers any of it: a click at its centre or near a corner reaches it.
      const QRect inner = area.adjusted(1, 1, -1, -1);
      for (QPoint at : {inner.center(), inner.topLeft(), inner.topRight(), inner.bottomLeft(),
                        inner.bottomRight()}) {
        EXPECT_EQ(Main().childAt(at), control) << name << " " << button;
      }
    }
    // qt_toolbar_ext_button is the object name Qt gives the extension button that a toolbar shows
    // when its buttons do not fit.
    for (QToolButton* overflow : bar->findChildren<QToolButton*>("qt_toolbar_ext_button")) {
      EXPECT_FALSE(overflow->isVisible()) << name;
    }
  }
  // Each button takes a click at the window's smallest size, routed by the window as a person's
  // click is (Quit last: it closes the window).
  ClickStyle("Air.Style");
  smallest();
  for (const char* button : buttons) {
    auto* control = Find<QToolButton>(button);
    QSignalSpy clicked(control, &QToolButton::clicked);
    // The click goes to the window handle at the button's centre, so Qt delivers it to whatever
    // widget lies there.
    QTest::mouseClick(Main().windowHandle(), Qt::LeftButton, {},
                      control->mapTo(&Main(), control->rect().center()));
    EXPECT_EQ(clicked.count(), 1) << button;
  }
}

// Reaches the help window and its memo, reads the memo as lines, and picks topics from the
// contents list.
class HelpTest : public TAppTest {
 protected:
  THelpWin1& Help() { return Program().HelpWin1(); }
  QTextEdit* Memo() { return Find<QTextEdit>("Memo1", &Help()); }

  // Each text block of the memo's document gives one entry, so empty paragraphs count as empty
  // lines.
  QStringList Shown() {
    QStringList lines;
    for (QTextBlock block = Memo()->document()->begin(); block.isValid(); block = block.next()) {
      lines << block.text();
    }
    return lines;
  }

  void ChooseTopic(int entry) {
    auto* list = Find<QListWidget>("ListBox1", &Help());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(entry)).center());
  }
};

TEST_F(HelpTest, OpeningShowsTheFirstTopicWithTheTitleFirst) {
  Start();
  Click("HelpBtn");
  ASSERT_TRUE(Help().isVisible());
  EXPECT_EQ(Help().windowTitle(), "Help with Zorvan");
  QStringList lines = Shown();
  ASSERT_EQ(lines.size(), 15);
  EXPECT_EQ(lines[0], "       Zorvan for Windows");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(Memo()->document()->begin().blockFormat().alignment(), Qt::AlignHCenter);
  // 50 pixels right of and below the main window, moved up or left only as far as the screen's
  // available area needs.
  const QRect area = Help().screen()->availableGeometry();
  const QRect frame = Help().frameGeometry();
  EXPECT_TRUE(area.contains(frame));
  // Expects the smaller of 50 pixels past the main window and the place where the frame touches
  // the area's right edge. For example, with the main window at x 1500, area right 1919 and frame
  // width 666, the result is min(1550, 1254) = 1254.
  EXPECT_EQ(frame.x(), std::min(Main().x() + 50, area.right() + 1 - frame.width()));
  EXPECT_EQ(frame.y(), std::min(Main().y() + 50, area.bottom() + 1 - frame.height()));
  // The client size is 650 by 598, bounded by the area less the frame's margins.
  EXPECT_EQ(Help().size(), QSize(650, 598).boundedTo(area.size() - (frame.size() - Help().size())));
  EXPECT_FALSE(Find<QWidget>("ListBox1", &Help())->isVisible());
  EXPECT_FALSE(Find<QWidget>("Memo2", &Help())->isVisible());
}

TEST_F(HelpTest, TheContentsListChoosesTheTopics) {
  Start();
  Click("HelpBtn");
  Click("ContBtn", &Help());
  ASSERT_TRUE(Find<QWidget>("ListBox1", &Help())->isVisible());
  // Shown line counts of the four topics, in list order.
  const int lineCounts[] = {15, 13, 5, 4};
  for (int entry = 0; entry < 4; ++entry) {
    ChooseTopic(entry);
    EXPECT_EQ(Shown().size(), lineCounts[entry]) << entry;
  }
  QStringList about = Shown();
  EXPECT_EQ(about[0], "");
  EXPECT_TRUE(about.join(' ').contains("Zorvan's own expression engine"));
  // ContBtn toggles the contents list, so a second click hides it.
  Click("ContBtn", &Help());
  EXPECT_FALSE(Find<QWidget>("ListBox1", &Help())->isVisible());
  // Closing hides the window; the next showing starts at topic 1 again.
  Help().close();
  Click("HelpBtn");
  EXPECT_EQ(Shown().size(), 15);
}

TEST_F(HelpTest, EnlargingAndReducingCancelClickForClick) {
  Start();
  Click("HelpBtn");
  // Where the screen has room for the window to grow.
  for (int i = 0; i < 4; ++i) Click("SizeBtn", &Help());
  const QSize start = Help().size();
  const double startScale = Help().TextScale();
  QTest::mouseClick(Memo()->viewport(), Qt::LeftButton);
  EXPECT_EQ(Help().size(), start + QSize(25, 25));
  EXPECT_DOUBLE_EQ(Help().TextScale(), startScale + 0.1);
  // A second enlargement, then two reductions, take both enlarging clicks back.
  QTest::mouseClick(Memo()->viewport(), Qt::LeftButton);
  Click("SizeBtn", &Help());
  Click("SizeBtn", &Help());
  EXPECT_EQ(Help().size(), start);
  EXPECT_DOUBLE_EQ(Help().TextScale(), startScale);
  EXPECT_EQ(Find<QToolButton>("SizeBtn", &Help())->toolTip(), "Double Click to reduce Text Size");
  // Reducing far below nothing leaves a usable window and text, and still cancels out.
  for (int i = 0; i < 60; ++i) Click("SizeBtn", &Help());
  // After 60 reductions the width stays at least 100 and the font size stays positive.
  EXPECT_GE(Help().width(), 100);
  Memo()->ensurePolished();
  EXPECT_GT(Memo()->font().pointSizeF(), 0);
  for (int i = 0; i < 60; ++i) QTest::mouseClick(Memo()->viewport(), Qt::LeftButton);
  EXPECT_EQ(Help().size(), start);
}

TEST_F(HelpTest, EnlargingKeepsTheWindowWithinTheScreensAvailableArea) {
  // Regression: enlarging grew the window past the screen, its close box out of reach.
  struct TCase {
    const char* Name;
    // Returns where to move the frame. The point (-1, -1) leaves the window where it opened.
    std::function<QPoint(const QRect& area, const QSize& frame)> Place;
    int Clicks;
  };
  const TCase cases[] = {
      {"where it opens, once", [](const QRect&, const QSize&) { return QPoint(-1, -1); }, 1},
      {"where it opens, far", [](const QRect&, const QSize&) { return QPoint(-1, -1); }, 40},
      {"in the lower right corner",
       [](const QRect& area, const QSize& frame) {
         // Puts the frame's lower right corner exactly on the area's corner.
         return area.bottomRight() + QPoint(1, 1) - QPoint(frame.width(), frame.height());
       },
       1},
      {"partly past the right and lower edges",
       [](const QRect& area, const QSize&) { return area.bottomRight() - QPoint(200, 150); }, 3},
  };
  for (const TCase& c : cases) {
    Start();
    Click("HelpBtn");
    const QRect area = Help().screen()->availableGeometry();
    const QPoint place = c.Place(area, Help().frameGeometry().size());
    if (place != QPoint(-1, -1)) Help().move(place);
    const QSize start = Help().size();
    for (int i = 0; i < c.Clicks; ++i) QTest::mouseClick(Memo()->viewport(), Qt::LeftButton);
    const QRect frame = Help().frameGeometry();
    EXPECT_TRUE(area.contains(frame)) << c.Name;
    // It grows as far as the area lets it, and the text still grows with every click.
    const QSize margins = frame.size() - Help().size();
    // The size grows by 25 by 25 for each click, bounded by the area less the frame's margins. For
    // example, 40 clicks ask for 1000 more pixels each way, so the bound decides the size.
    EXPECT_EQ(Help().size(), (start + QSize(25, 25) * c.Clicks).boundedTo(area.size() - margins))
        << c.Name;
    // The text scale grows by 0.1 for each click even when the window cannot grow: 40 clicks give
    // 5.0.
    EXPECT_DOUBLE_EQ(Help().TextScale(), 1 + c.Clicks / 10.0) << c.Name;
    // Reducing as often brings back the size it had, still within the area.
    for (int i = 0; i < c.Clicks; ++i) Click("SizeBtn", &Help());
    // The same number of reductions returns to the starting size, even where enlarging was
    // clipped.
    EXPECT_EQ(Help().size(), start) << c.Name;
    EXPECT_TRUE(area.contains(Help().frameGeometry())) << c.Name;
    Stop();
  }
}

TEST(HelpText, HasThirtyNineLinesWithTheTopicsWhereTheyBelong) {
  const auto& lines = HelpLines();
  EXPECT_STREQ(lines[0], "       Zorvan for Windows");
  for (int empty : {1, 15, 27, 32, 36, 37, 38}) EXPECT_STREQ(lines[empty], "") << empty;
  for (int line = 2; line <= 14; ++line) EXPECT_STRNE(lines[line], "") << line;
  EXPECT_NE(std::string(lines[14]).find("sqrt"), std::string::npos);
}

}  // namespace
}  // namespace Zorvan::Testing
