// The calculation road through the engine: values read from the grid, results, the engine's
// messages and the comment lines.
#include <QLabel>
#include <QSpinBox>

#include "app/calculation.hpp"
#include "app_fixture.hpp"
#include "core/exceptions.hpp"

namespace Zorvan::Testing {
namespace {

// Fixture that starts the application before each test; Comment reads the equation comment
// straight from ClientDataSet1's "EqtnComt" field, so it shows the stored text rather than the
// memo.
class EngineRoadTest : public TAppTest {
 protected:
  void SetUp() override { Start(); }

  QString Comment() {
    return QString::fromStdU16String(Main().ClientDataSet1().AsString(u"EqtnComt"));
  }
};

TEST_F(EngineRoadTest, ValueCellsAreReadWholeWithADotAndAnEmptyCellIsZero) {
  struct TCase {
    const char* Cell;
    const char* Result;
  };
  // Each cell is read whole with "." as decimal point: " 2 " is trimmed to 2, an empty cell counts
  // as 0, and 0.00001 comes back formatted as 1E-5.
  const TCase cases[] = {{"3.5", "3.5"}, {"", "0"}, {" 2 ", "2"}, {"0.00001", "1E-5"}};
  for (const TCase& c : cases) {
    SetCell(0, 0, "a");
    SetCell(0, 2, c.Cell);
    Type("Edit1", "a");
    Go();
    EXPECT_EQ(Text("Label3").toStdString(), c.Result) << c.Cell;
  }
  EXPECT_TRUE(Dialogs.Warnings.isEmpty()) << Dialogs.Warnings.join('\n').toStdString();
}

TEST_F(EngineRoadTest, AValueThatIsNoNumberStopsGoWithAWarningNamingTheVariable) {
  // Regression: 3,5 was calculated as 3 and abc as 0, without a word (a*b*c*d answered 210).
  const char* const values[] = {"5", "7", "2"};
  // Rows a=5, b=7 and c=2; row 4 is named d and gets each bad value in turn, then 3.5, so a*b*c*d
  // = 5*7*2*3.5 = 245.
  for (int row = 0; row < 3; ++row) {
    SetCell(row, 0, QString(QChar('a' + row)));
    SetCell(row, 2, values[row]);
  }
  SetCell(3, 0, "d");
  Type("Edit1", "a*b*c*d");
  for (const char* cell : {"3,5", "abc", "3.5x"}) {
    Type("Memo1", "notes");
    // Label3 and Memo1 are set before each Go so that unchanged text proves the refused Go
    // calculated and logged nothing.
    Find<QLabel>("Label3")->setText("Total");
    SetCell(3, 2, cell);
    Dialogs.Warnings.clear();
    Go();
    EXPECT_EQ(Dialogs.Warnings, QStringList{QString("Row 4, Variable \"d\": the Value \"") + cell +
                                            "\" is not a number. Write numbers with \".\" as "
                                            "decimal point."})
        << cell;
    // Nothing was calculated.
    EXPECT_EQ(Text("Label3"), "Total") << cell;
    EXPECT_EQ(Text("Memo1"), "notes") << cell;
  }
  SetCell(3, 2, "3.5");
  Go();
  EXPECT_EQ(Text("Label3"), "245");
}

TEST_F(EngineRoadTest, AMissingVariableShowsTheEnginesMessage) {
  // The preset 42 shows that a failed Go leaves the previous result in place.
  Find<QLabel>("Label3")->setText("42");
  Type("Edit1", "x+1");
  Go();
  EXPECT_EQ(Text("Label8"), "ERROR: Variable NOT found \"x\".");
  EXPECT_EQ(Text("Label3"), "42");
}

TEST_F(EngineRoadTest, EachCalculationPutsItsLineAtTheTopOfTheComment) {
  Type("Memo1", "notes");
  SetCell(0, 0, "a");
  SetCell(0, 2, "2");
  SetCell(1, 0, "b");
  SetCell(1, 2, "3");
  Type("Edit1", "a*b");
  Go();
  Type("Edit1", "x+1");
  Go();  // fails: shown, not stored
  Type("Edit1", "a+b");
  Go();
  // The newest line goes on top: a+b = 5 above a*b = 6, and the failed x+1 leaves no line; the
  // stored field joins lines with \r\n, the memo with \n.
  EXPECT_EQ(Comment(), "a+b = 5\r\na*b = 6\r\nnotes");
  EXPECT_EQ(Text("Memo1"), "a+b = 5\na*b = 6\nnotes");
  EXPECT_EQ(Text("Label3"), "5");
}

TEST_F(EngineRoadTest, ResultsUseTheUsersDecimalSeparator) {
  // Results follow the scoped "," decimal separator, while the cell keeps being read with "."; 2.5
  // shows as 2,5.
  Rtl::TScopedFormatSettings comma(Rtl::TFormatSettings{u',', u'.'});
  SetCell(0, 0, "a");
  SetCell(0, 2, "2.5");
  Type("Edit1", "a");
  Go();
  EXPECT_EQ(Text("Label3"), "2,5");
}

}  // namespace
}  // namespace Zorvan::Testing
