// The file format of the three tables: a file the program wrote before each table's SQL texts were
// built from its field rows reads as it did, and written again it is the same database (schema,
// fields, properties and records, value by value).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>

#include "app/table_defs.hpp"
#include "app/table_file.hpp"

namespace Zorvan {
namespace {

#include "table_files_recorded.inc"

// Every row of the schema and of every table of a database file, one line each, the values
// with their storage classes (reals to the bit).
std::vector<std::string> Lines(const String& fileName) {
  std::vector<std::string> lines;
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(Rtl::ToUtf8(fileName).c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
  const auto query = [&](const std::string& sql, std::vector<std::string>& into) {
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sql;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      std::string line;
      for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
        char real[40];
        switch (sqlite3_column_type(stmt, i)) {
          case SQLITE_INTEGER:
            line += "int " + std::to_string(sqlite3_column_int64(stmt, i));
            break;
          case SQLITE_FLOAT:
            std::snprintf(real, sizeof real, "real %a", sqlite3_column_double(stmt, i));
            line += real;
            break;
          case SQLITE_NULL:
            line += "null";
            break;
          default:
            line += "text " + std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                          static_cast<std::size_t>(sqlite3_column_bytes(stmt, i)));
        }
        line += " | ";
      }
      into.push_back(line);
    }
    sqlite3_finalize(stmt);
  };
  std::vector<std::string> tables;
  query("SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name", tables);
  query("SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY name", lines);
  for (std::string table : tables) {
    table = table.substr(5, table.size() - 8);  // "text " name " | "
    lines.push_back("table " + table);
    query("SELECT * FROM " + table + " ORDER BY 1", lines);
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
    const String before = folder.filePath("before.cds").toStdU16String() + c.Def.Name;
    const String after = folder.filePath("after.cds").toStdU16String() + c.Def.Name;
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
