// Table files: a data set's rows in an SQLite database of their own, read whole and written whole
// in one transaction, so that a crash during a write leaves the file as it was or as it became.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "app/data_set.hpp"

namespace Zorvan {

/// One table to write: its definition, its file and its rows.
struct TTableWrite {
  const TTableDef* Def = nullptr;
  String FileName;
  TTableContent Content;
  /// Called after each row is written, with its number from 1, inside the transaction: a test
  /// stops a write there to kill it part-way. The program sets none.
  std::function<void(std::int64_t row)> AfterRow;
};

/// Reads a table file. Raises ETableUnreadable when the file is not a database holding this
/// table with these fields and suitable values, EDatabaseError when it cannot be read now or is
/// no file at all (a folder, for one).
TTableContent ReadTableFile(const TTableDef& def, const String& fileName);

/// Writes one or two table files in one transaction: all of them change or none does. An
/// existing file that is not a database is never overwritten (the write raises instead).
void WriteTableFiles(std::span<const TTableWrite> tables);

/// Moves a file aside to "<name>.unreadable" (or "<name>.unreadable-2" and on when taken) and
/// gives the new name; raises EDatabaseError when the file cannot be moved.
String MoveFileAside(const String& fileName);

bool FileExists(const String& fileName);

/// Nothing stands at that name, or a file of 0 bytes (which holds no table): either way the
/// table starts empty.
bool FileIsMissingOrEmpty(const String& fileName);

}  // namespace Zorvan
