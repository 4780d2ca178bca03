// Data sets and their files: order, filter, locate, states, field checks, Unicode round trips,
// unreadable files, writes of two files in one transaction, and a write killed part-way.
#include "app/data_set.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <tuple>

#include "app/table_defs.hpp"
#include "app/table_file.hpp"
#include "table_rows.hpp"
#include "tests/expect_raises.hpp"

namespace Zorvan {
namespace {

using Testing::FileRows;

std::string Utf8(const String& text) { return Rtl::ToUtf8(text); }

String Name(const TDataSet& table, std::u16string_view field) { return table.AsString(field); }

// A detail table with rows (project, variable) appended in the given order.
void AddVariables(TDataSet& table,
                  std::initializer_list<std::pair<const char16_t*, const char16_t*>> rows) {
  for (const auto& [project, variable] : rows) {
    table.Append();
    table.SetValue(u"FileName", String(project));
    table.SetValue(u"VarName", String(variable));
    table.Post();
  }
}

std::vector<std::string> Visit(TDataSet& table, std::u16string_view field) {
  std::vector<std::string> names;
  for (table.First(); !table.Eof(); table.Next()) names.push_back(Utf8(Name(table, field)));
  return names;
}

class DataSetTest : public ::testing::Test {
 protected:
  String File(const char* name) const { return FFolder.filePath(name).toStdU16String(); }

  QTemporaryDir FFolder;
};

TEST_F(DataSetTest, VisitsRowsInIndexOrderWithTiesInPhysicalOrder) {
  TDataSet table(DetailTable());
  table.CreateDataSet();
  AddVariables(table, {{u"Z", u"z"}, {u"A", u"b"}, {u"P", u"p"}, {u"A", u"a"}});
  table.SetIndexFieldNames(u"FileName");
  EXPECT_EQ(Visit(table, u"VarName"), (std::vector<std::string>{"b", "a", "p", "z"}));
  table.SetIndexFieldNames(u"FileName;LinkID;VarName");
  EXPECT_EQ(Visit(table, u"VarName"), (std::vector<std::string>{"a", "b", "p", "z"}));
  // Rows of mostly other names, of a few names in runs, and in order already; a row without a
  // name comes first.
  struct TCase {
    std::initializer_list<std::pair<const char16_t*, const char16_t*>> Rows;
    std::vector<std::string> Order;
  };
  const TCase cases[] = {
      {{{u"Pb", u"1"}, {u"", u"2"}, {u"P", u"3"}, {u"Pa", u"4"}, {u"P", u"5"}},
       {"2", "3", "5", "4", "1"}},
      {{{u"B", u"4"}, {u"B", u"3"}, {u"A", u"1"}, {u"A", u"2"}, {u"A", u"0"}, {u"B", u"5"}},
       {"0", "1", "2", "3", "4", "5"}},
      {{{u"A", u"1"}, {u"A", u"2"}, {u"B", u"3"}}, {"1", "2", "3"}},
  };
  for (const TCase& c : cases) {
    TDataSet sorted(DetailTable());
    sorted.CreateDataSet();
    AddVariables(sorted, c.Rows);
    // The name "" is stored as Null.
    for (sorted.First(); !sorted.Eof(); sorted.Next()) {
      if (!Name(sorted, u"FileName").empty()) continue;
      sorted.Edit();
      sorted.SetValue(u"FileName", TFieldValue());
      sorted.Post();
    }
    sorted.SetIndexFieldNames(u"FileName;LinkID;VarName");
    EXPECT_EQ(Visit(sorted, u"VarName"), c.Order);
  }
}

TEST_F(DataSetTest, FilterKeepsOneProjectsRowsAndQuotesMayBeDoubled) {
  TDataSet table(DetailTable());
  table.CreateDataSet();
  AddVariables(table, {{u"O'Neil", u"x"}, {u"P", u"p"}, {u"O'Neil", u"y"}});
  table.SetFilter(u"[FileName] = 'O''Neil'");
  EXPECT_EQ(table.RecordCount(), 2);
  EXPECT_EQ(Visit(table, u"VarName"), (std::vector<std::string>{"x", "y"}));
  table.SetFilter(u"");
  EXPECT_EQ(table.RecordCount(), 3);
  EXPECT_THROW(
      {
        try {
          table.SetFilter(u"FileName = P");
        } catch (const EDatabaseError& e) {
          EXPECT_EQ(Utf8(e.Message()), "Invalid filter: FileName = P");
          throw;
        }
      },
      EDatabaseError);
}

TEST_F(DataSetTest, FilterTermsJoinedByAndKeepTheRowsOfOneRecordOfAName) {
  TDataSet table(DetailTable());
  table.CreateDataSet();
  table.SetIndexFieldNames(u"FileName;LinkID;VarName");
  // Two projects of one name (as an earlier version let them be), and one with a quote.
  const std::tuple<const char16_t*, std::int64_t, const char16_t*> rows[] = {
      {u"Vol", 2, u"x"}, {u"Vol", 1, u"y"}, {u"It's and", 3, u"q"}, {u"Vol", 1, u"x"}};
  for (const auto& [project, id, variable] : rows) {
    table.Append();
    table.SetValue(u"FileName", String(project));
    table.SetValue(u"LinkID", id);
    table.SetValue(u"VarName", String(variable));
    table.Post();
  }
  struct TCase {
    const char16_t* Filter;
    std::vector<std::string> Variables;
  };
  const TCase cases[] = {
      {u"[FileName] = 'Vol' and [LinkID] = 1", {"x", "y"}},
      {u"[FileName] = 'Vol' and [LinkID] = 2", {"x"}},
      {u"[LinkID] = 2 and [FileName] = 'Vol'", {"x"}},
      {u"[FileName] = 'Vol' and [LinkID] = 3", {}},
      {u"[FileName] = 'It''s and' and [LinkID] = 3", {"q"}},
      {u"[LinkID] = 1", {"x", "y"}},
      {u"[VarName] = 'x'", {"x", "x"}},
  };
  for (const TCase& c : cases) {
    table.SetFilter(c.Filter);
    EXPECT_EQ(Visit(table, u"VarName"), c.Variables) << Utf8(c.Filter);
    EXPECT_EQ(table.RecordCount(), static_cast<int>(c.Variables.size())) << Utf8(c.Filter);
  }
  // What a filtered view holds follows the posts: a row leaves it when its name changes.
  table.SetFilter(u"[FileName] = 'Vol' and [LinkID] = 1");
  table.First();
  table.Edit();
  table.SetValue(u"FileName", String(u"Volume"));
  table.Post();
  EXPECT_EQ(Visit(table, u"VarName"), std::vector<std::string>{"y"});
  for (const char16_t* bad : {u"[LinkID] = 1 and", u"[LinkID] = x", u"[LinkID] = 1 or [LinkID] = 2",
                              u"[FileName] = 'Vol", u"[LinkID] = 99999999999999999999"}) {
    TestSupport::ExpectRaises<EDatabaseError>([&] { table.SetFilter(bad); },
                                              "Invalid filter: " + Utf8(bad));
  }
}

TEST_F(DataSetTest, LocateMatchesEveryKeyExactlyAndKeepsTheCursorWhenNoneDoes) {
  TDataSet table(DetailTable());
  table.CreateDataSet();
  AddVariables(table, {{u"P", u"a"}, {u"P", u"A"}, {u"Q", u"a"}});
  EXPECT_TRUE(table.Locate({{u"FileName", String(u"P")}, {u"VarName", String(u"A")}}));
  EXPECT_EQ(Utf8(Name(table, u"VarName")), "A");
  EXPECT_FALSE(table.Locate({{u"FileName", String(u"p")}}));
  EXPECT_EQ(Utf8(Name(table, u"VarName")), "A");
}

TEST_F(DataSetTest, PostAssignsIncreasingIdsAndEventsFillTheRecord) {
  TDataSet table(HeaderTable());
  int newRecords = 0;
  int posts = 0;
  table.OnNewRecord = [&](TDataSet& t) {
    ++newRecords;
    t.SetValue(u"DateCreated", String(u"20250105090703"));
  };
  table.BeforePost = [&](TDataSet&) { ++posts; };
  table.CreateDataSet();
  table.Append();
  EXPECT_EQ(table.State(), TDataSetState::dsInsert);
  EXPECT_FALSE(table.Modified());  // what the new-record event fills is no change
  table.SetValue(u"FileName", String(u"A"));
  table.Post();
  table.Append();
  table.SetValue(u"FileName", String(u"B"));
  table.Post();
  EXPECT_EQ(newRecords, 2);
  EXPECT_EQ(posts, 2);
  EXPECT_EQ(table.Value(u"ID"), TFieldValue(std::int64_t{2}));
  EXPECT_EQ(Utf8(table.AsString(u"DateCreated")), "20250105090703");
}

TEST_F(DataSetTest, EndingAnEditPostsAChangeAndDropsAnUntouchedInsertion) {
  TDataSet table(HeaderTable());
  table.CreateDataSet();
  table.Append();
  table.SetValue(u"FileName", String(u"A"));
  table.Append();  // ends the first insertion by posting it
  EXPECT_EQ(table.RecordCount(), 1);
  table.First();  // ends the untouched second one by dropping it
  EXPECT_EQ(table.RecordCount(), 1);
  table.Edit();
  table.SetValue(u"FileName", String(u"B"));
  table.Cancel();
  EXPECT_EQ(Utf8(table.AsString(u"FileName")), "A");
}

TEST_F(DataSetTest, DeleteRemovesTheCurrentRowAndRefusesOnAnEmptyTable) {
  TDataSet table(DetailTable());
  table.CreateDataSet();
  AddVariables(table, {{u"P", u"a"}, {u"P", u"b"}});
  table.First();
  table.Delete();
  EXPECT_EQ(Visit(table, u"VarName"), (std::vector<std::string>{"b"}));
  table.Delete();
  EXPECT_TRUE(table.IsEmpty());
  EXPECT_THROW(
      {
        try {
          table.Delete();
        } catch (const EDatabaseError& e) {
          EXPECT_EQ(Utf8(e.Message()), "Cannot perform this operation on an empty dataset");
          throw;
        }
      },
      EDatabaseError);
}

TEST_F(DataSetTest, FieldsRefuseTooLongTextsAndValuesOfAnotherType) {
  TDataSet table(DetailTable());
  table.CreateDataSet();
  table.Append();
  table.SetValue(u"VarName", String(20, u'\u03B1'));
  EXPECT_THROW(
      {
        try {
          table.SetValue(u"VarName", String(21, u'x'));
        } catch (const EDatabaseError& e) {
          EXPECT_EQ(Utf8(e.Message()),
                    "Text of 21 characters is too long for field 'VarName' (20 at most)");
          throw;
        }
      },
      EDatabaseError);
  EXPECT_THROW(
      {
        try {
          table.SetValue(u"VarValue", String(u"3.5"));
        } catch (const EDatabaseError& e) {
          EXPECT_EQ(Utf8(e.Message()), "Invalid value for field 'VarValue'");
          throw;
        }
      },
      EDatabaseError);
  table.Cancel();
  EXPECT_THROW(
      {
        try {
          table.SetValue(u"VarName", String(u"a"));
        } catch (const EDatabaseError& e) {
          EXPECT_EQ(Utf8(e.Message()), "Dataset not in edit or insert mode");
          throw;
        }
      },
      EDatabaseError);
}

TEST_F(DataSetTest, AFileKeepsUnicodeRealsMomentsNullsAndTheCounter) {
  String file = File("EqtnHdr.cds");
  {
    TDataSet table(HeaderTable());
    table.SetFileName(file);
    table.CreateDataSet();
    table.Append();
    table.SetValue(u"FileName", String(u"\u221Ax \u2264 \u03B1\u03B2"));
    table.SetValue(u"EqtnComt", String(u"line 1\r\nline 2 \U0001D465"));
    table.SetValue(u"EqntTotl", 0.1 + 0.2);
    table.SetValue(u"LastUpDated", TDateTime{1736067223123});
    table.Post();
    table.Append();
    table.SetValue(u"FileName", String(u"gone"));
    table.Post();
    table.Delete();
    table.Close();  // writes the file
  }
  TDataSet table(HeaderTable());
  table.SetFileName(file);
  table.Open();
  ASSERT_EQ(table.RecordCount(), 1);
  table.First();
  EXPECT_EQ(Utf8(table.AsString(u"FileName")), "\u221Ax \u2264 \u03B1\u03B2");
  EXPECT_EQ(Utf8(table.AsString(u"EqtnComt")), "line 1\r\nline 2 \U0001D465");
  EXPECT_EQ(table.Value(u"EqntTotl"), TFieldValue(0.1 + 0.2));
  EXPECT_EQ(table.Value(u"LastUpDated"), TFieldValue(TDateTime{1736067223123}));
  EXPECT_TRUE(IsNull(table.Value(u"FileDesc")));
  // The deleted row's number is not given again.
  table.Append();
  table.Post();
  EXPECT_EQ(table.Value(u"ID"), TFieldValue(std::int64_t{3}));
}

TEST_F(DataSetTest, AFileThatIsNotThisTableIsReportedAsUnreadable) {
  struct TCase {
    const char* Name;
    std::function<void(const QString&)> Make;
  };
  const TCase cases[] = {
      {"text",
       [](const QString& path) {
         QFile file(path);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         file.write("this is not a table file at all, just some words\n");
       }},
      {"empty",
       [](const QString& path) {
         QFile file(path);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
       }},
      {"another table",
       [](const QString& path) {
         TDataSet options(OptionsTable());
         options.SetFileName(path.toStdU16String());
         options.CreateDataSet();
         options.SaveToFile();
       }},
  };
  for (const TCase& c : cases) {
    QString path = FFolder.filePath(QString("EqtnDtl-%1.cds").arg(c.Name));
    c.Make(path);
    TDataSet table(DetailTable());
    table.SetFileName(path.toStdU16String());
    EXPECT_THROW(table.Open(), ETableUnreadable) << c.Name;
    EXPECT_FALSE(table.Active()) << c.Name;
  }
}

TEST_F(DataSetTest, TwoFilesWrittenTogetherChangeTogetherOrNotAtAll) {
  TDataSet header(HeaderTable());
  TDataSet detail(DetailTable());
  header.SetFileName(File("EqtnHdr.cds"));
  detail.SetFileName(File("EqtnDtl.cds"));
  header.CreateDataSet();
  detail.CreateDataSet();
  header.Append();
  header.SetValue(u"FileName", String(u"P"));
  header.Post();
  AddVariables(detail, {{u"P", u"a"}});
  TDataSet::SaveTogether(header, detail);

  // The detail file is replaced by another table after it was read: the joint write fails on it
  // after the header was written, and the header file stays as it was.
  header.First();
  header.Delete();
  {
    ASSERT_TRUE(QFile::remove(FFolder.filePath("EqtnDtl.cds")));
    TDataSet options(OptionsTable());
    options.SetFileName(File("EqtnDtl.cds"));
    options.CreateDataSet();
    options.SaveToFile();
  }
  EXPECT_THROW(
      {
        try {
          TDataSet::SaveTogether(header, detail);
        } catch (const EDatabaseError& e) {
          EXPECT_EQ(Utf8(e.Message()), "Cannot write the table file \"" +
                                           Utf8(File("EqtnDtl.cds")) +
                                           "\": it holds another table");
          throw;
        }
      },
      EDatabaseError);
  TTableContent stored = ReadTableFile(HeaderTable(), File("EqtnHdr.cds"));
  ASSERT_EQ(stored.Rows.size(), 1u);
  EXPECT_EQ(stored.Rows[0][1], TFieldValue(String(u"P")));
  EXPECT_NO_THROW(ReadTableFile(OptionsTable(), File("EqtnDtl.cds")));

  // A file that is no database at all is never written over.
  {
    QFile spoilt(FFolder.filePath("EqtnDtl.cds"));
    ASSERT_TRUE(spoilt.open(QIODevice::WriteOnly | QIODevice::Truncate));
    spoilt.write(QByteArray(4096, 'x'));
  }
  EXPECT_THROW(TDataSet::SaveTogether(header, detail), EDatabaseError);
  EXPECT_EQ(ReadTableFile(HeaderTable(), File("EqtnHdr.cds")).Rows.size(), 1u);
  QFile spoilt(FFolder.filePath("EqtnDtl.cds"));
  ASSERT_TRUE(spoilt.open(QIODevice::ReadOnly));
  EXPECT_EQ(spoilt.readAll(), QByteArray(4096, 'x'));
}

TEST_F(DataSetTest, AWriteChangesOnlyTheRowsThatChangedAndAStrangeFileIsWrittenWhole) {
  const String file = File("EqtnDtl.cds");
  {
    TDataSet table(DetailTable());
    table.SetFileName(file);
    table.CreateDataSet();
    AddVariables(table, {{u"P", u"a"}, {u"P", u"b"}, {u"Q", u"c"}, {u"Q", u"d"}});
    table.SaveToFile();
  }
  const std::map<std::int64_t, std::string> before = FileRows(file);
  ASSERT_EQ(before.size(), 4u);
  TDataSet table(DetailTable());
  table.SetFileName(file);
  table.Open();
  table.SetIndexFieldNames(u"FileName;LinkID;VarName");
  // a goes, b changes, e comes; c and d stay as they are in the file.
  ASSERT_TRUE(table.Locate({{u"VarName", String(u"a")}}));
  table.Delete();
  ASSERT_TRUE(table.Locate({{u"VarName", String(u"b")}}));
  table.Edit();
  table.SetValue(u"VarValue", 2.5);
  table.Post();
  AddVariables(table, {{u"R", u"e"}});
  table.SaveToFile();
  std::map<std::int64_t, std::string> after = FileRows(file);
  EXPECT_EQ(after.count(1), 0u);
  EXPECT_NE(after[2], before.at(2));
  EXPECT_EQ(after[3], before.at(3));
  EXPECT_EQ(after[4], before.at(4));
  ASSERT_EQ(after.count(5), 1u);  // a new row after every row the file has held
  EXPECT_EQ(after.size(), 4u);
  EXPECT_EQ(ReadTableFile(DetailTable(), file).NextAutoInc, 6);

  // A file made anew, or put back from elsewhere, does not hold what was read: it gets the
  // whole table.
  struct TCase {
    const char* Name;
    std::function<void()> Replace;
  };
  const TCase cases[] = {
      {"removed", [&] { ASSERT_TRUE(QFile::remove(FFolder.filePath("EqtnDtl.cds"))); }},
      {"an older copy",
       [&] {
         TDataSet older(DetailTable());
         older.SetFileName(file);
         older.CreateDataSet();
         AddVariables(older, {{u"Old", u"o"}});
         older.SaveToFile();
       }},
  };
  for (const TCase& c : cases) {
    c.Replace();
    table.First();
    table.Edit();
    table.SetValue(u"VarDesc", Rtl::FromUtf8(c.Name));
    table.Post();
    table.SaveToFile();
    std::vector<std::string> stored;
    for (const auto& row : ReadTableFile(DetailTable(), file).Rows) {
      stored.push_back(Utf8(std::get<String>(row[3])));
    }
    EXPECT_EQ(stored, (std::vector<std::string>{"b", "c", "d", "e"})) << c.Name;
  }
}

// A detail file of three projects (by LinkID) whose first row holds an ID above the counter.
class DataSetPartsTest : public DataSetTest {
 protected:
  void SetUp() override {
    TDataSet table(DetailTable());
    table.SetFileName(File("EqtnDtl.cds"));
    table.CreateDataSet();
    const std::tuple<const char16_t*, std::int64_t, const char16_t*> rows[] = {
        {u"P", 1, u"b"}, {u"Q", 2, u"c"}, {u"P", 1, u"a"}, {u"R", 3, u"d"}, {u"R", 3, u"e"}};
    for (const auto& [project, link, variable] : rows) {
      table.Append();
      if (table.RecordCount() == 0) table.SetValue(u"ID", std::int64_t{40});
      table.SetValue(u"FileName", String(project));
      table.SetValue(u"LinkID", link);
      table.SetValue(u"VarName", String(variable));
      table.SetValue(u"VarValue", 1.5);
      table.Post();
    }
    table.SaveToFile();
  }

  // The file opened by parts of LinkID, ordered as the program orders it.
  void Open(TDataSet& table) {
    table.SetFileName(File("EqtnDtl.cds"));
    table.SetPartField(u"LinkID");
    table.Open();
    table.SetIndexFieldNames(u"FileName;LinkID;VarName");
  }

  // Runs a statement on the file.
  void Change(const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Utf8(File("EqtnDtl.cds")).c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
  }
};

TEST_F(DataSetPartsTest, OnlyThePartsAskedForAreReadAndAWriteTouchesOnlyTheirRows) {
  const std::map<std::int64_t, std::string> before = FileRows(File("EqtnDtl.cds"));
  TDataSet table(DetailTable());
  Open(table);
  EXPECT_TRUE(table.Active());
  EXPECT_EQ(table.RecordCount(), 0);
  EXPECT_EQ(table.UnreadCount(), 5u);
  table.ReadPart(std::int64_t{1});
  EXPECT_EQ(Visit(table, u"VarName"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(table.UnreadCount(), 3u);
  // A part read already, or one without rows, reads nothing.
  table.ReadPart(std::int64_t{1});
  table.ReadPart(std::int64_t{99});
  EXPECT_EQ(table.RecordCount(), 2);
  // The cursor stays on its record, an edit stays pending, as the rows of another part come in.
  ASSERT_TRUE(table.Locate({{u"VarName", String(u"b")}}));
  table.Edit();
  table.SetValue(u"VarValue", 2.5);
  table.ReadPart(std::int64_t{3});
  EXPECT_EQ(table.State(), TDataSetState::dsEdit);
  EXPECT_EQ(table.StoredValue(u"VarName"), TFieldValue(String(u"b")));
  table.Post();
  EXPECT_EQ(Visit(table, u"VarName"), (std::vector<std::string>{"a", "b", "d", "e"}));
  // A new row's ID follows the highest one in the file, also one in a part not read.
  table.Append();
  table.SetValue(u"FileName", String(u"P"));
  table.SetValue(u"LinkID", std::int64_t{1});
  table.SetValue(u"VarName", String(u"z"));
  table.Post();
  EXPECT_EQ(table.Value(u"ID"), TFieldValue(std::int64_t{41}));
  table.SaveToFile();
  std::map<std::int64_t, std::string> after = FileRows(File("EqtnDtl.cds"));
  std::map<std::int64_t, std::string> expected = before;
  expected.erase(1);
  EXPECT_NE(after[1], before.at(1));  // b changed
  after.erase(1);
  ASSERT_EQ(after.count(6), 1u);  // z after every row the file has held
  after.erase(6);
  EXPECT_EQ(after, expected);

  // Written whole elsewhere, the table reads the rest first: every row is there.
  const String copy = File("copy.cds");
  table.SetFileName(copy);
  table.SaveToFile();
  EXPECT_EQ(table.UnreadCount(), 0u);
  std::vector<std::string> names;
  for (const auto& row : ReadTableFile(DetailTable(), copy).Rows) {
    names.push_back(Utf8(std::get<String>(row[3])));
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "d", "e", "z"}));
}

TEST_F(DataSetPartsTest, AFileThatNoLongerHoldsWhatWasReadIsNeitherReadNorWritten) {
  struct TCase {
    const char* Name;
    std::function<void()> Replace;
    const char* Read;  // why the part cannot be read
  };
  const String file = File("EqtnDtl.cds");
  const TCase cases[] = {
      {"an older copy",
       [&] {
         TDataSet older(DetailTable());
         older.SetFileName(file);
         older.CreateDataSet();
         AddVariables(older, {{u"Old", u"o"}});
         older.SaveToFile();
       },
       "it no longer holds the rows it held when it was read"},
      {"removed", [&] { ASSERT_TRUE(QFile::remove(FFolder.filePath("EqtnDtl.cds"))); },
       "unable to open database file"},
  };
  for (const TCase& c : cases) {
    SetUp();
    TDataSet table(DetailTable());
    Open(table);
    table.ReadPart(std::int64_t{1});
    c.Replace();
    QByteArray bytes;
    if (QFile stored(FFolder.filePath("EqtnDtl.cds")); stored.open(QIODevice::ReadOnly)) {
      bytes = stored.readAll();
    }
    TestSupport::ExpectRaises<EDatabaseError>(
        [&] { table.ReadPart(std::int64_t{2}); },
        "Cannot read the table file \"" + Utf8(file) + "\": " + c.Read);
    EXPECT_EQ(table.UnreadCount(), 3u) << c.Name;
    // A change of a row read is not written over what the file holds now, nor into a new file.
    table.First();
    table.Edit();
    table.SetValue(u"VarDesc", Rtl::FromUtf8(c.Name));
    table.Post();
    TestSupport::ExpectRaises<EDatabaseError>(
        [&] { table.SaveToFile(); },
        "Cannot write the table file \"" + Utf8(file) +
            "\": it no longer holds the rows it held when it was read");
    QFile stored(FFolder.filePath("EqtnDtl.cds"));
    if (bytes.isEmpty()) {
      EXPECT_FALSE(stored.exists()) << c.Name;
    } else {
      ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
      EXPECT_EQ(stored.readAll(), bytes) << c.Name;
    }
  }
}

TEST_F(DataSetPartsTest, AValueThatDoesNotSuitItsFieldIsFoundWhenItsPartIsRead) {
  // In a part: only that part cannot be read, and stays unread.
  Change("UPDATE Records SET VarValue = 'x' WHERE VarName = 'c'");
  TDataSet table(DetailTable());
  Open(table);
  TestSupport::ExpectRaises<ETableUnreadable>([&] { table.ReadPart(std::int64_t{2}); },
                                              "Cannot read the table file \"" +
                                                  Utf8(File("EqtnDtl.cds")) +
                                                  "\": a value of field VarValue does not suit it");
  EXPECT_EQ(table.UnreadCount(), 5u);
  table.ReadPart(std::int64_t{3});
  EXPECT_EQ(Visit(table, u"VarName"), (std::vector<std::string>{"d", "e"}));
  // In the part's own field or an ID, which the opening reads: the file cannot be opened.
  for (const char* change : {"UPDATE Records SET LinkID = 'one' WHERE VarName = 'a'",
                             "UPDATE Records SET ID = 2.5 WHERE VarName = 'e'"}) {
    SetUp();
    Change(change);
    TDataSet other(DetailTable());
    EXPECT_THROW(Open(other), ETableUnreadable) << change;
    EXPECT_FALSE(other.Active()) << change;
  }
}

// A header file of three projects with their comments, opened with the comments deferred.
class DataSetDeferredTest : public DataSetTest {
 protected:
  void SetUp() override {
    TDataSet table(HeaderTable());
    table.SetFileName(File("EqtnHdr.cds"));
    table.CreateDataSet();
    for (const char16_t* name : {u"Q", u"P", u"R"}) {
      table.Append();
      table.SetValue(u"FileName", String(name));
      table.SetValue(u"EqtnComt", u"comment of " + String(name));
      table.Post();
    }
    table.SaveToFile();
  }

  void Open(TDataSet& table) {
    table.SetFileName(File("EqtnHdr.cds"));
    table.SetDeferredFields(u"EqtnComt");
    table.Open();
    table.SetIndexFieldNames(u"FileName");
  }

  // Each row's comment as the data set holds it now, in physical order ("-" for Null).
  static std::vector<std::string> Comments(const TDataSet& table) {
    std::vector<std::string> comments;
    for (const auto& row : table.Content().Rows) {
      comments.push_back(IsNull(row[5]) ? "-" : Utf8(std::get<String>(row[5])));
    }
    return comments;
  }
};

TEST_F(DataSetDeferredTest, ADeferredFieldIsReadForTheRecordShownAndKeptByEveryWrite) {
  const std::map<std::int64_t, std::string> before = FileRows(File("EqtnHdr.cds"));
  TDataSet table(HeaderTable());
  Open(table);
  // Only the records the cursor came to have their comments read: Q, first as stored and kept
  // by the index, then P, first by name.
  EXPECT_EQ(table.AsString(u"EqtnComt"), u"comment of Q");
  EXPECT_EQ(Comments(table), (std::vector<std::string>{"comment of Q", "-", "-"}));
  table.First();
  EXPECT_EQ(table.AsString(u"EqtnComt"), u"comment of P");
  EXPECT_EQ(Comments(table), (std::vector<std::string>{"comment of Q", "comment of P", "-"}));
  // A change of another field of Q writes Q whole, its comment as stored.
  ASSERT_TRUE(table.Locate({{u"FileName", String(u"Q")}}));
  table.Edit();
  table.SetValue(u"FileDesc", String(u"about Q"));
  table.Post();
  table.SaveToFile();
  const TTableContent stored = ReadTableFile(HeaderTable(), File("EqtnHdr.cds"));
  EXPECT_EQ(stored.Rows[0][5], TFieldValue(String(u"comment of Q")));
  EXPECT_EQ(stored.Rows[0][2], TFieldValue(String(u"about Q")));
  std::map<std::int64_t, std::string> after = FileRows(File("EqtnHdr.cds"));
  after.erase(1);
  std::map<std::int64_t, std::string> others = before;
  others.erase(1);
  EXPECT_EQ(after, others);
  // Neither a key, a filter nor the index takes a deferred field.
  const std::string refused = "Field 'EqtnComt' is read one record at a time";
  TestSupport::ExpectRaises<EDatabaseError>(
      [&] {
        table.Locate({{u"EqtnComt", String(u"comment of R")}});
      },
      refused);
  TestSupport::ExpectRaises<EDatabaseError>([&] { table.FieldValues(u"EqtnComt"); }, refused);
  TestSupport::ExpectRaises<EDatabaseError>(
      [&] { table.SetFilter(u"[EqtnComt] = 'comment of R'"); }, refused);
  TestSupport::ExpectRaises<EDatabaseError>([&] { table.SetIndexFieldNames(u"EqtnComt"); },
                                            refused);
  // Written whole elsewhere, every comment is read first.
  table.SetFileName(File("copy.cds"));
  table.SaveToFile();
  std::vector<std::string> copied;
  for (const auto& row : ReadTableFile(HeaderTable(), File("copy.cds")).Rows) {
    copied.push_back(Utf8(std::get<String>(row[5])));
  }
  EXPECT_EQ(copied, (std::vector<std::string>{"comment of Q", "comment of P", "comment of R"}));
}

TEST_F(DataSetDeferredTest, ADeferredFieldThatCannotBeReadStaysNullAndItsRecordIsNotEdited) {
  struct TCase {
    const char* Name;
    std::function<void()> Spoil;
    bool Unreadable;  // the value does not suit (else the file no longer holds what was read)
    const char* Why;
  };
  const String file = File("EqtnHdr.cds");
  const TCase cases[] = {
      {"bytes for a comment",
       [&] {
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(Utf8(file).c_str(), &db), SQLITE_OK);
         EXPECT_EQ(sqlite3_exec(db, "UPDATE Records SET EqtnComt = x'00' WHERE FileName = 'R'",
                                nullptr, nullptr, nullptr),
                   SQLITE_OK);
         sqlite3_close(db);
       },
       true, "a value of field EqtnComt does not suit it"},
      {"an older copy",
       [&] {
         TDataSet older(HeaderTable());
         older.SetFileName(file);
         older.CreateDataSet();
         older.SaveToFile();
       },
       false, "it no longer holds the rows it held when it was read"},
  };
  for (const TCase& c : cases) {
    SetUp();
    TDataSet table(HeaderTable());
    if (c.Unreadable) c.Spoil();
    Open(table);
    if (!c.Unreadable) c.Spoil();
    ASSERT_TRUE(table.Locate({{u"FileName", String(u"R")}})) << c.Name;
    EXPECT_TRUE(IsNull(table.Value(u"EqtnComt"))) << c.Name;
    const std::string why = "Cannot read the table file \"" + Utf8(file) + "\": " + c.Why;
    if (c.Unreadable) {
      TestSupport::ExpectRaises<ETableUnreadable>([&] { table.Edit(); }, why);
    } else {
      TestSupport::ExpectRaises<EDatabaseError>([&] { table.Edit(); }, why);
    }
    EXPECT_EQ(table.State(), TDataSetState::dsBrowse) << c.Name;
  }
}

TEST_F(DataSetTest, UndoPutsTheRowsBackAsTheyWereAndTheNextWriteWritesNoneOfItsChanges) {
  const String file = File("EqtnHdr.cds");
  TDataSet table(HeaderTable());
  table.SetFileName(file);
  table.CreateDataSet();
  table.SetIndexFieldNames(u"FileName");
  for (const char16_t* name : {u"B", u"A", u"C"}) {
    table.Append();
    table.SetValue(u"FileName", String(name));
    table.Post();
  }
  table.SaveToFile();
  QFile stored(QString::fromStdU16String(file));
  ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
  const QByteArray bytes = stored.readAll();
  stored.close();

  table.BeginUndo();
  ASSERT_TRUE(table.Locate({{u"FileName", String(u"A")}}));
  table.Delete();
  ASSERT_TRUE(table.Locate({{u"FileName", String(u"C")}}));
  table.Edit();
  table.SetValue(u"FileName", String(u"0 first"));
  table.Post();
  table.Append();
  table.SetValue(u"FileName", String(u"D"));
  table.Post();
  EXPECT_EQ(Visit(table, u"FileName"), (std::vector<std::string>{"0 first", "B", "D"}));
  table.Append();
  table.SetValue(u"FileName", String(u"pending"));
  table.Undo();
  EXPECT_EQ(table.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(Visit(table, u"FileName"), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_FALSE(table.ChangedSinceSave());
  // Nothing is left to write: the file keeps every byte.
  table.SaveToFile();
  ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
  EXPECT_EQ(stored.readAll(), bytes);
  stored.close();
  // The counter is as it was: the next new row takes the number the undone one had.
  table.Append();
  table.Post();
  EXPECT_EQ(table.Value(u"ID"), TFieldValue(std::int64_t{4}));
  table.Delete();
  ASSERT_TRUE(table.Locate({{u"FileName", String(u"B")}}));
  table.SaveToFile();
  EXPECT_EQ(ReadTableFile(HeaderTable(), file).Rows.size(), 3u);
  // Undo forgets at a write: what is in the file stays.
  table.BeginUndo();
  table.Delete();
  table.SaveToFile();
  table.Undo();
  EXPECT_EQ(Visit(table, u"FileName"), (std::vector<std::string>{"A", "C"}));
}

TEST_F(DataSetTest, MovingAFileAsideNeverTakesAnotherFilesName) {
  String file = File("Options.cds");
  for (int i = 0; i < 2; ++i) {
    QFile(QString::fromStdU16String(file)).open(QIODevice::WriteOnly);
    String aside = MoveFileAside(file);
    EXPECT_EQ(Utf8(aside), Utf8(file) + (i == 0 ? ".unreadable" : ".unreadable-2"));
    EXPECT_TRUE(FileExists(aside));
    EXPECT_FALSE(FileExists(file));
  }
}

// A detail file with one row, whose database the case then changes with one statement.
TEST_F(DataSetTest, OnlyAFileShownNotToHoldThisTableIsUnreadable) {
  const String file = File("EqtnDtl.cds");
  {
    TDataSet table(DetailTable());
    table.SetFileName(file);
    table.CreateDataSet();
    AddVariables(table, {{u"P", u"a"}});
    table.SaveToFile();
  }
  // A statement of our own that fails says so, and the file is not taken for another one.
  TTableDef broken = DetailTable();
  broken.Main.SelectRecords =
      "SELECT ID, FileName, LinkID, VarName, VarDesc, VarValue, DateCreated, LastUpDated "
      "FROM main.Records ORDER BY NoSuchColumn";
  TDataSet table(broken);
  table.SetFileName(file);
  TestSupport::ExpectRaises<EDatabaseError>(
      [&] { table.Open(); },
      "Cannot read the table file \"" + Utf8(file) + "\": no such column: NoSuchColumn");
  EXPECT_EQ(ReadTableFile(DetailTable(), file).Rows.size(), 1u);

  // Missing tables and columns do prove it.
  struct TCase {
    const char* Change;
    const char* Why;
  };
  const TCase cases[] = {
      {"DROP TABLE Fields", "it has no table Fields"},
      {"DROP TABLE Properties", "it has no table Properties"},
      {"DROP TABLE Records", "it has no table Records"},
      {"ALTER TABLE Records DROP COLUMN VarDesc", "its table Records has no column VarDesc"},
      {"ALTER TABLE Fields RENAME COLUMN Size TO Width", "its table Fields has no column Size"},
  };
  int n = 0;
  for (const TCase& c : cases) {
    QString copy = FFolder.filePath(QString("case-%1.cds").arg(++n));
    ASSERT_TRUE(QFile::copy(QString::fromStdU16String(file), copy));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(copy.toUtf8().constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, c.Change, nullptr, nullptr, nullptr), SQLITE_OK) << c.Change;
    sqlite3_close(db);
    TestSupport::ExpectRaises<ETableUnreadable>(
        [&] { ReadTableFile(DetailTable(), copy.toStdU16String()); },
        "Cannot read the table file \"" + copy.toStdString() + "\": " + c.Why);
  }
}

TEST_F(DataSetTest, AFileThatCannotBeOpenedLeavesNoConnectionBehind) {
  const String file = File("missing/EqtnDtl.cds");
  TestSupport::ExpectRaises<EDatabaseError>(
      [&] { ReadTableFile(DetailTable(), file); },
      "Cannot read the table file \"" + Utf8(file) + "\": unable to open database file");
#if defined(__SANITIZE_ADDRESS__)
  // The leak checker looks at a child that does nothing else.
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("ASAN_OPTIONS", "detect_leaks=1");
  child.setProcessEnvironment(environment);
  child.start(QCoreApplication::applicationFilePath(),
              {"--open-unopenable", QString::fromStdU16String(file)});
  ASSERT_TRUE(child.waitForFinished(60000));
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
#else
  GTEST_SKIP() << "the leak check needs the sanitizer build";
#endif
}

// The child writes a large table whole, then a second version of it, and stops inside that
// second write after the row it is given, until it is killed.
constexpr int KilledRows = 4000;

TEST_F(DataSetTest, AWriteKilledPartWayLeavesTheFileAsItWas) {
  const QString file = FFolder.filePath("EqtnDtl.cds");
  // Killed after the first row, half-way, and once every row is written but before the commit.
  for (const int stop : {1, KilledRows / 2, KilledRows}) {
    SCOPED_TRACE(stop);
    QFile::remove(file);
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {"--save-and-stop", file, QString::number(stop)});
    ASSERT_TRUE(child.waitForStarted());
    QByteArray said;
    while (!said.contains("inside") && child.waitForReadyRead(60000)) said += child.readAll();
    ASSERT_TRUE(said.contains("written\ninside")) << "the child said: " << said.toStdString();
    child.kill();
    ASSERT_TRUE(child.waitForFinished(10000));
    // The write was cut short inside its transaction: its journal is left beside the file, and
    // reading the file gives the first version whole.
    EXPECT_TRUE(QFile::exists(file + "-journal"));
    const TTableContent content = ReadTableFile(DetailTable(), file.toStdU16String());
    ASSERT_EQ(content.Rows.size(), static_cast<size_t>(KilledRows));
    for (const auto& row : content.Rows) ASSERT_EQ(row[3], TFieldValue(String(u"first")));
  }
}

}  // namespace

namespace Testing {

int OpenUnopenable(const char* fileName) {
  for (int i = 0; i < 3; ++i) {
    try {
      ReadTableFile(DetailTable(), Rtl::FromUtf8(fileName));
    } catch (const EDatabaseError&) {
      // As expected: what matters is what is left once the process ends.
    }
  }
  return 0;
}

int SaveAndStop(const char* fileName, const char* stopRow) {
  TTableWrite versions[2];
  for (int v = 0; v < 2; ++v) {
    versions[v] = {&DetailTable(), Rtl::FromUtf8(fileName), {}, {}};
    for (int row = 0; row < KilledRows; ++row) {
      versions[v].Content.Rows.push_back({std::int64_t{row + 1}, String(u"P"), std::int64_t{1},
                                          String(v == 0 ? u"first" : u"second"),
                                          String(80, u'\u03B1'), row + 0.5, TFieldValue(),
                                          TFieldValue()});
    }
  }
  WriteTableFiles(std::span<const TTableWrite>(&versions[0], 1));
  std::printf("written\n");
  std::fflush(stdout);
  const std::int64_t stop = std::atoll(stopRow);
  versions[1].AfterRow = [stop](std::int64_t row) {
    if (row != stop) return;
    std::printf("inside\n");
    std::fflush(stdout);
    for (;;) QThread::sleep(60);  // until the test kills this process
  };
  WriteTableFiles(std::span<const TTableWrite>(&versions[1], 1));
  return 1;  // never reached: the write stops at the row
}

}  // namespace Testing
}  // namespace Zorvan
