// The file format of the three tables: a file the program wrote before each table's SQL texts were
// built from its field rows reads as it did, and written again it is the same database (schema,
// fields, properties and records, value by value).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/table_defs.hpp"
#include "app/table_file.hpp"

namespace Zorvan {
namespace {

#include "table_files_recorded.inc"

// A value with its storage class, a real to the bit.
std::string Cell(sqlite3_stmt* stmt, int column) {
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
      return "int " + std::to_string(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT: {
      char real[40];
      std::snprintf(real, sizeof real, "real %a", sqlite3_column_double(stmt, column));
      return real;
    }
    case SQLITE_NULL:
      return "null";
    default:
      return "text " + std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                                   static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
  }
}

// The rows a query answers, one line each.
std::vector<std::string> Query(sqlite3* db, const std::string& sql) {
  std::vector<std::string> lines;
  sqlite3_stmt* stmt = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sql;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    std::string line;
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) line += Cell(stmt, i) + " | ";
    lines.push_back(line);
  }
  sqlite3_finalize(stmt);
  return lines;
}

// Every row of the schema and of every table of a database file.
std::vector<std::string> Lines(const String& fileName) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(Rtl::ToUtf8(fileName).c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
  std::vector<std::string> lines =
      Query(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY name");
  for (const char* table : {"Fields", "Properties", "Records"}) {
    lines.push_back(std::string("table ") + table);
    for (std::string& row : Query(db, std::string("SELECT * FROM ") + table + " ORDER BY 1")) {
      lines.push_back(std::move(row));
    }
  }
  sqlite3_close(db);
  return lines;
}

TEST(TableFormat, AFileWrittenBeforeReadsAndWritesAsTheSame) {
  struct TCase {
    const TTableDef& Def;
    const char* Dump;
    std::size_t Rows;
    TFieldValue SecondField;  // of the first row
  };
  const TCase cases[] = {
      {HeaderTable(), RecordedEqtnHdrFile, 3, String(u"Cylinder")},
      {DetailTable(), RecordedEqtnDtlFile, 5, String(u"Cylinder")},
      {OptionsTable(), RecordedOptionsFile, 1, String(u"AquaGraphite.style")},
  };
  QTemporaryDir folder;
  for (const TCase& c : cases) {
    SCOPED_TRACE(Rtl::ToUtf8(c.Def.Name));
    const auto file = [&](const char16_t* when) {
      return folder.filePath(QString::fromStdU16String(when + c.Def.Name + u".cds"))
          .toStdU16String();
    };
    const String before = file(u"before-");
    const String after = file(u"after-");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Rtl::ToUtf8(before).c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, c.Dump, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    TTableContent content = ReadTableFile(c.Def, before);
    ASSERT_EQ(content.Rows.size(), c.Rows);
    EXPECT_EQ(content.Rows[0][1], c.SecondField);
    const TTableWrite write{&c.Def, after, content, {}};
    WriteTableFiles({&write, 1});
    const std::vector<std::string> lines = Lines(before);
    EXPECT_GT(lines.size(), c.Rows + 3 + c.Def.Fields.size());  // the three tables and their rows
    EXPECT_EQ(Lines(after), lines);
    // What was read, written and read again is the same rows.
    EXPECT_EQ(ReadTableFile(c.Def, after).Rows, content.Rows);
  }
}

}  // namespace
}  // namespace Zorvan
