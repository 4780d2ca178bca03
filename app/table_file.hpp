// Table files: a data set's rows in an SQLite database of their own, read whole or by rows, and
// written in one transaction, so that a crash during a write leaves the file as it was or as it
// became.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "app/data_set.hpp"

namespace Zorvan {

/// The rows of a table that changed since its file was last read or written, to write in their
/// places: what the file's counter was then, the rows gone since and the rows new or changed
/// since, by their numbers in the file.
struct TTableChanges {
  std::int64_t KnownNextAutoInc = 1;
  std::int64_t NextAutoInc = 1;
  std::vector<std::int64_t> Removed = {};
  std::vector<std::pair<std::int64_t, std::vector<TFieldValue>>> Written = {};
  /// The whole table, the rows numbered as in Written: what is written instead into a file that
  /// does not hold what it was known to (no table yet, or another counter: it was made anew or
  /// replaced meanwhile).
  std::function<TTableContent()> Whole = {};
};

/// One table to write: its definition, its file and its rows.
struct TTableWrite {
  const TTableDef* Def = nullptr;
  String FileName;
  /// The whole table, which replaces what the file holds.
  TTableContent Content;
  /// Called after each row is written, with its number from 1, inside the transaction: a test
  /// stops a write there to kill it part-way. The program sets none.
  std::function<void(std::int64_t row)> AfterRow;
  /// When set, only these changes are written, and Content is not used.
  std::optional<TTableChanges> Changes = std::nullopt;
};

/// Reads a table file. Raises ETableUnreadable when the file is not a database holding this
/// table with these fields and suitable values, EDatabaseError when it cannot be read now or is
/// no file at all (a folder, for one).
TTableContent ReadTableFile(const TTableDef& def, const String& fileName);
/// The same, the fields marked (by position) left out: Null in every row.
TTableContent ReadTableFile(const TTableDef& def, const String& fileName,
                            const std::vector<bool>& leftOut);

/// What a table file's index tells besides where each row is.
struct TTableIndex {
  std::int64_t NextAutoInc = 1;
  std::int64_t LastRecNo = 0;   // the highest row number; 0 without rows
  std::int64_t MaxAutoInc = 0;  // the highest value of an automatic field; 0 without one
};

/// Reads where the rows of a table file are, without their values: gives each row's value of
/// the field at that position (its part) with its number, in the order of the numbers. Raises
/// as ReadTableFile does, for the values it reads.
TTableIndex ReadTableIndex(const TTableDef& def, const String& fileName, int partField,
                           const std::function<void(TFieldValue part, std::int64_t recNo)>& row);

/// Reads the rows of these numbers, in that order, from a table file whose counter is still the
/// one given. Raises as ReadTableFile does, and EDatabaseError when the file holds another
/// counter or lacks one of the rows (it no longer holds what it held when it was read).
std::vector<std::vector<TFieldValue>> ReadTableRows(const TTableDef& def, const String& fileName,
                                                    std::int64_t nextAutoInc,
                                                    std::span<const std::int64_t> recNos);

/// Writes one or two table files in one transaction: all of them change or none does. An
/// existing file that is not a database, or holds another table, is never overwritten (the
/// write raises instead). A file is written whole, or only where it changes (TTableChanges).
void WriteTableFiles(std::span<const TTableWrite> tables);

/// Moves a file aside to "<name>.unreadable" (or "<name>.unreadable-2" and on when taken) and
/// gives the new name; raises EDatabaseError when the file cannot be moved.
String MoveFileAside(const String& fileName);

bool FileExists(const String& fileName);

/// Nothing stands at that name, or a file of 0 bytes (which holds no table): either way the
/// table starts empty.
bool FileIsMissingOrEmpty(const String& fileName);

}  // namespace Zorvan
