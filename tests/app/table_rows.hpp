// The rows of a table file as SQLite holds them: by row number, each cell with its storage class
// and its text, so that a test sees which rows a write touched.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "core/rtl/string.hpp"

namespace Zorvan::Testing {

inline std::map<std::int64_t, std::string> FileRows(const Rtl::String& fileName) {
  std::map<std::int64_t, std::string> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(Rtl::ToUtf8(fileName).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
      SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT * FROM Records", -1, &stmt, nullptr) == SQLITE_OK) {
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        std::string row;
        for (int i = 1; i < sqlite3_column_count(stmt); ++i) {
          const int type = sqlite3_column_type(stmt, i);
          std::string cell;
          if (type == SQLITE_FLOAT) {
            char real[40];  // to the bit
            std::snprintf(real, sizeof real, "%a", sqlite3_column_double(stmt, i));
            cell = real;
          } else if (const auto* text = sqlite3_column_text(stmt, i)) {
            cell.assign(reinterpret_cast<const char*>(text),
                        static_cast<size_t>(sqlite3_column_bytes(stmt, i)));
          }
          row += std::to_string(type) + ":" + cell + "|";
        }
        rows[sqlite3_column_int64(stmt, 0)] = row;
      }
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return rows;
}

}  // namespace Zorvan::Testing
