// The calculation road through the engine: values read from the grid, results, the engine's
// messages and the comment lines.
#include <QLabel>
#include <QSpinBox>

#include "app/calculation.hpp"
#include "app_fixture.hpp"
#include "core/exceptions.hpp"

namespace Zorvan::Testing {
namespace {

class EngineRoadTest : public TAppTest {
 protected:
  void SetUp() override { Start(); }

  QString Comment() {
    return QString::fromStdU16String(Main().ClientDataSet1().AsString(u"EqtnComt"));
  }
};

TEST_F(EngineRoadTest, ValueCellsAreReadWithADotAndNonNumbersCountAsZero) {
  struct TCase {
    const char* Cell;
    const char* Result;
  };
  const TCase cases[] = {
      {"3.5", "3.5"}, {"3,5", "3"}, {"abc", "0"}, {"", "0"}, {"0.00001", "1E-5"}};
  for (const TCase& c : cases) {
    SetCell(0, 0, "a");
    SetCell(0, 2, c.Cell);
    Type("Edit1", "a");
    Go();
    EXPECT_EQ(Text("Label3").toStdString(), c.Result) << c.Cell;
  }
}

TEST_F(EngineRoadTest, AMissingVariableShowsTheEnginesMessage) {
  Find<QLabel>("Label3")->setText("42");
  Type("Edit1", "x+1");
  Go();
  EXPECT_EQ(Text("Memo1"), "ERROR: Variable NOT found \"x\".");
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
  EXPECT_EQ(Comment(), "a+b = 5\r\na*b = 6\r\nnotes");
  EXPECT_EQ(Text("Memo1"), "a+b = 5\na*b = 6\nnotes");
  EXPECT_EQ(Text("Label3"), "5");
}

TEST_F(EngineRoadTest, ResultsUseTheUsersDecimalSeparator) {
  Rtl::TScopedFormatSettings comma(Rtl::TFormatSettings{u',', u'.'});
  SetCell(0, 0, "a");
  SetCell(0, 2, "2.5");
  Type("Edit1", "a");
  Go();
  EXPECT_EQ(Text("Label3"), "2,5");
}

}  // namespace
}  // namespace Zorvan::Testing
