// Table files on SQLite: one database per table, read whole or by rows, written in one
// transaction.
#include "app/table_file.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "core/rtl/format.hpp"

namespace Zorvan {

namespace {

// The statements every table file shares, one set per schema of a connection. Every text is a
// constant; values travel as bound parameters.
struct TCommonSql {
  // Each field of the table gets one row in the Fields table: its position, name, type name and
  // size. CheckFields later compares these rows against the definition.
  const char* CreateFields;
  const char* DeleteFields;
  const char* InsertField;
  const char* SelectFields;
  // The Properties table holds named values. This code stores two of them there: the name of the
  // table the file holds, and its next auto-increment value.
  const char* CreateProperties;
  const char* SetProperty;
  const char* SelectProperty;
  const char* Synchronous;
  const char* JournalMode;
};

// The schema name is joined to each text by string-literal concatenation, so the argument must be
// a string literal such as "main" or "aux".
#define ZORVAN_COMMON_SQL(schema)                                                         \
  TCommonSql {                                                                            \
    "CREATE TABLE IF NOT EXISTS " schema                                                  \
    ".Fields(Position INTEGER PRIMARY KEY, Name TEXT NOT NULL, Type TEXT NOT NULL, "      \
    "Size INTEGER NOT NULL)",                                                             \
        "DELETE FROM " schema ".Fields",                                                  \
        "INSERT INTO " schema ".Fields(Position, Name, Type, Size) VALUES(?, ?, ?, ?)",   \
        "SELECT Name, Type, Size FROM " schema ".Fields ORDER BY Position",               \
        "CREATE TABLE IF NOT EXISTS " schema ".Properties(Name TEXT PRIMARY KEY, Value)", \
        "INSERT OR REPLACE INTO " schema ".Properties(Name, Value) VALUES(?, ?)",         \
        "SELECT Value FROM " schema ".Properties WHERE Name = ?",                         \
        "PRAGMA " schema ".synchronous = FULL", "PRAGMA " schema ".journal_mode = DELETE" \
  }

// MainSql serves the file a connection opens. AuxSql serves the second file WriteTableFiles
// attaches as "aux".
const TCommonSql MainSql = ZORVAN_COMMON_SQL("main");
const TCommonSql AuxSql = ZORVAN_COMMON_SQL("aux");

// These are the property names under which the owning table's name and the auto-increment counter
// are stored.
constexpr char16_t TableProperty[] = u"Table";
constexpr char16_t NextAutoIncProperty[] = u"NextAutoInc";

std::string Utf8(const String& text) { return Rtl::ToUtf8(text); }

// Names go through UTF-8 so that file names outside ASCII reach the file system intact.
std::filesystem::path PathOf(const String& fileName) {
  return std::filesystem::u8path(Rtl::ToUtf8(fileName));
}

// These texts are what the Fields table stores as a field's type. CheckFields compares against
// them, so changing one makes every existing file read as another table.
const char16_t* TypeName(TFieldType type) {
  switch (type) {
    case TFieldType::ftAutoInc:
      return u"ftAutoInc";
    case TFieldType::ftString:
      return u"ftString";
    case TFieldType::ftFloat:
      return u"ftFloat";
    case TFieldType::ftMemo:
      return u"ftMemo";
    case TFieldType::ftLargeint:
      return u"ftLargeint";
    case TFieldType::ftDateTime:
      return u"ftDateTime";
  }
  return u"";
}

// Failures that prove the file does not hold this table: it is no database, or a damaged one.
// Every other failure (one of our own statements, locks, input and output) leaves the file
// alone; the tests for the wrong or missing tables and columns come before any statement reads
// them (CheckSchema, CheckFields).
bool MeansUnreadable(int rc) {
  // Masking with 0xff reduces an extended result code to its primary code, so for example every
  // extended SQLITE_CORRUPT code counts as damage.
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return true;
    default:
      return false;
  }
}

struct TCloseDatabase {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

class TConnection {
 public:
  // The reading flag decides only how failures are reported. Only a read failure can become
  // ETableUnreadable.
  TConnection(const String& fileName, int flags, bool reading)
      : FFileName(fileName), FSubject(Quoted(fileName, {})) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(Utf8(fileName).c_str(), &db, flags, nullptr);
    // SQLite hands out a handle also when opening fails; it is closed with this connection,
    // also when the constructor raises.
    FDb.reset(db);
    // FDb is already set here, so Fail reports SQLite's message for this handle rather than the
    // generic text for the code.
    if (rc != SQLITE_OK) Fail(rc, reading);
    // A locked file is retried for up to 2000 ms before a statement fails as busy.
    sqlite3_busy_timeout(FDb.get(), 2000);
  }
  TConnection(const TConnection&) = delete;
  TConnection& operator=(const TConnection&) = delete;

  sqlite3* Db() const { return FDb.get(); }
  const String& FileName() const { return FFileName; }

  /// The file or files that the failures of the next statements concern.
  void SetSubject(const String& fileName) { FSubject = Quoted(fileName, {}); }
  void SetSubject(const String& first, const String& second) { FSubject = Quoted(first, second); }

  // The message names the subject set last, for example: Cannot write the table file "a.cds":
  // database is locked.
  [[noreturn]] void Fail(int rc, bool reading) const {
    String message = Rtl::FromUtf8(FDb ? sqlite3_errmsg(FDb.get()) : sqlite3_errstr(rc));
    String text =
        Rtl::Format(u"Cannot %s %s: %s", {reading ? u"read" : u"write", FSubject, message});
    if (reading && MeansUnreadable(rc)) throw ETableUnreadable(text);
    throw EDatabaseError(text);
  }

  void Execute(const char* sql, bool reading) const;

 private:
  static String Quoted(const String& first, const String& second) {
    if (second.empty()) return Rtl::Format(u"the table file \"%s\"", {first});
    return Rtl::Format(u"the table files \"%s\" and \"%s\"", {first, second});
  }

  String FFileName;
  String FSubject;
  std::unique_ptr<sqlite3, TCloseDatabase> FDb;
};

// A statement keeps a reference to its connection and must be destroyed before it; the destructor
// finalizes the prepared statement.
class TStatement {
 public:
  TStatement(const TConnection& connection, const char* sql, bool reading)
      : FConnection(connection), FReading(reading) {
    int rc = sqlite3_prepare_v2(connection.Db(), sql, -1, &FStmt, nullptr);
    if (rc != SQLITE_OK) connection.Fail(rc, reading);
  }
  ~TStatement() { sqlite3_finalize(FStmt); }
  TStatement(const TStatement&) = delete;
  TStatement& operator=(const TStatement&) = delete;

  sqlite3_stmt* Stmt() const { return FStmt; }

  /// True while a row is there.
  bool Step() {
    int rc = sqlite3_step(FStmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    FConnection.Fail(rc, FReading);
  }
  // Resetting and clearing the bindings afterwards lets the same prepared statement be bound and
  // run again, as the insert loops do. When a step throws, this reset is skipped and the statement
  // is only finalized.
  void Run() {
    while (Step()) {
    }
    sqlite3_reset(FStmt);
    sqlite3_clear_bindings(FStmt);
  }

  // The alternatives are tried in order: integer, real, text, moment. Anything else binds SQL
  // NULL. A moment is stored as its UTC text.
  void Bind(int index, const TFieldValue& value) {
    int rc = SQLITE_OK;
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
      rc = sqlite3_bind_int64(FStmt, index, *integer);
    } else if (const auto* real = std::get_if<double>(&value)) {
      rc = sqlite3_bind_double(FStmt, index, *real);
    } else if (const auto* text = std::get_if<String>(&value)) {
      rc = BindText(index, *text);
    } else if (const auto* moment = std::get_if<TDateTime>(&value)) {
      rc = BindText(index, FormatMoment(*moment));
    } else {
      rc = sqlite3_bind_null(FStmt, index);
    }
    if (rc != SQLITE_OK) FConnection.Fail(rc, FReading);
  }

  static String FormatMoment(TDateTime moment);

 private:
  int BindText(int index, const String& text) {
    // Only valid UTF-16 goes into a file: SQLite would join a lone surrogate with whatever
    // follows it.
    const String valid = ValidUtf16(text);
    // The length is given in bytes, two per UTF-16 unit. SQLITE_TRANSIENT makes SQLite copy the
    // text, because the local copy ends with this call.
    return sqlite3_bind_text16(FStmt, index, valid.data(), static_cast<int>(valid.size() * 2),
                               SQLITE_TRANSIENT);
  }

  const TConnection& FConnection;
  bool FReading;
  sqlite3_stmt* FStmt = nullptr;
};

void TConnection::Execute(const char* sql, bool reading) const {
  TStatement statement(*this, sql, reading);
  statement.Run();
}

constexpr std::int64_t MSecsPerDay = 86'400'000;

// Moments are stored as UTC text: 2025-01-05T09:07:03.000Z.
String TStatement::FormatMoment(TDateTime moment) {
  using namespace std::chrono;
  // For example, 90,123,004 ms is day 1 plus 3,723,004 ms, giving 1970-01-02T01:02:03.004Z.
  // Flooring to days keeps moments before the epoch right: -1 ms gives 1969-12-31T23:59:59.999Z.
  const sys_time<milliseconds> time{milliseconds{moment.MSecsSinceEpoch}};
  const sys_days day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss<milliseconds> clock{time - day};
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld:%02lld.%03lldZ",
                static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<long long>(clock.hours().count()),
                static_cast<long long>(clock.minutes().count()),
                static_cast<long long>(clock.seconds().count()),
                static_cast<long long>(clock.subseconds().count()));
  return Rtl::FromUtf8(text);
}

// The text must match the shape exactly, character for character: 24 units, digits where the shape
// has d, and the same separators. Any other length or character gives no moment.
std::optional<TDateTime> ParseMoment(std::u16string_view text) {
  // YYYY-MM-DDTHH:MM:SS.mmmZ
  constexpr std::u16string_view shape = u"dddd-dd-ddTdd:dd:dd.dddZ";
  if (text.size() != shape.size()) return std::nullopt;
  for (size_t i = 0; i < shape.size(); ++i) {
    bool digit = text[i] >= u'0' && text[i] <= u'9';
    if (shape[i] == u'd' ? !digit : text[i] != shape[i]) return std::nullopt;
  }
  auto number = [&](size_t first, size_t count) {
    std::int64_t value = 0;
    for (size_t i = first; i < first + count; ++i) value = value * 10 + (text[i] - u'0');
    return value;
  };
  // Fixed offsets into the shape: year at 0, month at 5, day at 8, hour at 11, minute at 14,
  // second at 17, milliseconds at 20.
  std::int64_t month = number(5, 2);
  std::int64_t day = number(8, 2);
  std::int64_t hour = number(11, 2);
  std::int64_t minute = number(14, 2);
  std::int64_t second = number(17, 2);
  // Only ranges are checked here, not the calendar, so a day up to 31 passes for every month.
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59) {
    return std::nullopt;
  }
  // A day past the month's end (31 February) counts on into the next month, as it always has.
  using namespace std::chrono;
  const year_month_day date{year{static_cast<int>(number(0, 4))},
                            std::chrono::month{static_cast<unsigned>(month)},
                            std::chrono::day{static_cast<unsigned>(day)}};
  // For a valid year and month, sys_days counts an overlong day on from the first of the month. So
  // 2025-02-31 gives the same count as 2025-03-03.
  const std::int64_t days = sys_days{date}.time_since_epoch().count();
  // Worked case: 1970-01-02T01:02:03.004Z gives 1 × 86,400,000 + 3,723 × 1000 + 4 = 90,123,004.
  return TDateTime{days * MSecsPerDay + ((hour * 60 + minute) * 60 + second) * 1000 +
                   number(20, 3)};
}

String ColumnText(sqlite3_stmt* stmt, int column) {
  // The file's own text (UTF-8 as the program writes it), turned into UTF-16 here: SQLite would
  // make a copy of each value to turn it.
  const unsigned char* data = sqlite3_column_text(stmt, column);
  // The byte count is taken after the text pointer, so it measures the UTF-8 form that pointer
  // shows.
  int bytes = sqlite3_column_bytes(stmt, column);
  // A NULL column gives an empty string.
  if (data == nullptr) return {};
  const size_t size = static_cast<size_t>(bytes);
  if (std::all_of(data, data + size, [](unsigned char c) { return c < 0x80; })) {
    return String(data, data + size);  // the most texts: ASCII, one unit per byte
  }
  return Rtl::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
}

// ETableUnreadable tells the caller the file does not hold this table. This differs from
// EDatabaseError, which leaves the file's nature open.
[[noreturn]] void NotThisTable(const String& fileName, std::u16string_view why) {
  throw ETableUnreadable(Rtl::Format(u"Cannot read the table file \"%s\": %s", {fileName, why}));
}

TFieldValue ReadValue(sqlite3_stmt* stmt, int column, const TFieldDef& field,
                      const String& fileName) {
  // A stored NULL is accepted for every field type and reads as Null. Any other storage class must
  // suit the field, or the whole read fails.
  int type = sqlite3_column_type(stmt, column);
  if (type == SQLITE_NULL) return {};
  switch (field.Type) {
    case TFieldType::ftAutoInc:
    case TFieldType::ftLargeint:
      if (type == SQLITE_INTEGER)
        return static_cast<std::int64_t>(sqlite3_column_int64(stmt, column));
      break;
    case TFieldType::ftFloat:
      // An integer stored in a float field is read as a double.
      if (type == SQLITE_FLOAT || type == SQLITE_INTEGER)
        return sqlite3_column_double(stmt, column);
      break;
    case TFieldType::ftString:
    case TFieldType::ftMemo:
      if (type == SQLITE_TEXT) {
        String text = ColumnText(stmt, column);
        // Only ftString has a length limit. For example, a FileName of 51 characters against its
        // size of 50 makes the file read as not this table, while memo text of any length is
        // accepted.
        if (field.Type == TFieldType::ftString && text.size() > static_cast<size_t>(field.Size)) {
          break;
        }
        return text;
      }
      break;
    case TFieldType::ftDateTime:
      if (type == SQLITE_TEXT) {
        // Read in place: a moment's text is 24 ASCII characters.
        const unsigned char* data = sqlite3_column_text(stmt, column);
        const size_t size = static_cast<size_t>(sqlite3_column_bytes(stmt, column));
        char16_t text[24];
        // Exactly 24 bytes are widened one per unit. A multi-byte character cannot then pass
        // ParseMoment, because every position must be a digit or the shape's own character.
        if (data != nullptr && size == std::size(text)) {
          std::copy(data, data + size, text);
          if (std::optional<TDateTime> moment = ParseMoment({text, size})) return *moment;
        }
      }
      break;
  }
  NotThisTable(fileName, u"a value of field " + field.Name + u" does not suit it");
}

// A property's text or number; Null when absent.
TFieldValue ReadProperty(const TConnection& connection, const TCommonSql& sql,
                         std::u16string_view name, bool reading) {
  // Only the first row is looked at. Name is the primary key, so at most one row matches.
  TStatement select(connection, sql.SelectProperty, reading);
  select.Bind(1, String(name));
  if (!select.Step()) return {};
  // Only integer and text values count. A real, blob or NULL property reads as Null.
  switch (sqlite3_column_type(select.Stmt(), 0)) {
    case SQLITE_INTEGER:
      return static_cast<std::int64_t>(sqlite3_column_int64(select.Stmt(), 0));
    case SQLITE_TEXT:
      return ColumnText(select.Stmt(), 0);
    default:
      return {};
  }
}

// A value that is not a string never matches, even if it would print the same.
bool IsText(const TFieldValue& value, const String& text) {
  const auto* held = std::get_if<String>(&value);
  return held != nullptr && *held == text;
}

// The file holds the three tables of a table file with every column that is read from them.
void CheckSchema(const TConnection& connection, const TTableDef& def) {
  // The Records table must have RecNo plus every defined field. Extra columns in any table are
  // allowed and ignored.
  std::vector<String> records{u"RecNo"};
  for (const TFieldDef& field : def.Fields) records.push_back(field.Name);
  const std::pair<const char16_t*, std::vector<String>> tables[] = {
      {u"Fields", {u"Position", u"Name", u"Type", u"Size"}},
      {u"Properties", {u"Name", u"Value"}},
      {u"Records", records}};
  TStatement columns(connection, "SELECT name FROM pragma_table_info(?, 'main')", true);
  for (const auto& [table, wanted] : tables) {
    columns.Bind(1, String(table));
    std::vector<String> found;
    while (columns.Step()) found.push_back(ColumnText(columns.Stmt(), 0));
    // The reset lets the same statement be bound to the next table name. Each new Bind replaces
    // the old value.
    sqlite3_reset(columns.Stmt());
    if (found.empty()) NotThisTable(connection.FileName(), u"it has no table " + String(table));
    for (const String& column : wanted) {
      if (std::find(found.begin(), found.end(), column) == found.end()) {
        NotThisTable(connection.FileName(),
                     u"its table " + String(table) + u" has no column " + column);
      }
    }
  }
}

// Rows come in position order and must match the definition one for one in name, type name and
// size. A definition of 8 fields against a file listing 9 fails at the ninth row, and one listing
// 7 fails after the loop.
void CheckFields(const TConnection& connection, const TTableDef& def) {
  TStatement select(connection, MainSql.SelectFields, true);
  size_t position = 0;
  while (select.Step()) {
    if (position >= def.Fields.size()) NotThisTable(connection.FileName(), u"it has more fields");
    const TFieldDef& field = def.Fields[position++];
    if (ColumnText(select.Stmt(), 0) != field.Name ||
        ColumnText(select.Stmt(), 1) != TypeName(field.Type) ||
        sqlite3_column_int64(select.Stmt(), 2) != field.Size) {
      NotThisTable(connection.FileName(), u"its fields differ from " + def.Name);
    }
  }
  if (position != def.Fields.size()) NotThisTable(connection.FileName(), u"it has fewer fields");
}

// The rows of the whole table, numbered as the content says or from 1, in place of all the file
// held.
void WriteWholeTable(const TConnection& connection, const TCommonSql& common, const TTableSql& sql,
                     const TTableWrite& table, const TTableContent& content) {
  // The field list is rewritten from the definition, with positions counted from 0, so the file
  // describes exactly the table being written.
  connection.Execute(common.DeleteFields, false);
  TStatement insertField(connection, common.InsertField, false);
  for (size_t i = 0; i < table.Def->Fields.size(); ++i) {
    const TFieldDef& field = table.Def->Fields[i];
    insertField.Bind(1, static_cast<std::int64_t>(i));
    insertField.Bind(2, field.Name);
    insertField.Bind(3, String(TypeName(field.Type)));
    insertField.Bind(4, static_cast<std::int64_t>(field.Size));
    insertField.Run();
  }
  TStatement setProperty(connection, common.SetProperty, false);
  setProperty.Bind(1, String(TableProperty));
  setProperty.Bind(2, table.Def->Name);
  setProperty.Run();
  setProperty.Bind(1, String(NextAutoIncProperty));
  setProperty.Bind(2, content.NextAutoInc);
  setProperty.Run();
  // Every old row is deleted before the new rows go in, so the file ends up holding only this
  // content.
  connection.Execute(sql.DeleteRecords.c_str(), false);
  TStatement insertRecord(connection, sql.InsertRecord.c_str(), false);
  std::int64_t written = 0;
  for (const auto& row : content.Rows) {
    const size_t index = static_cast<size_t>(written++);
    // Written is already one ahead of index here. Without RecNos, three rows are numbered 1, 2 and
    // 3; with two RecNos given, the third row gets 3.
    insertRecord.Bind(1, index < content.RecNos.size() ? content.RecNos[index] : written);
    for (size_t i = 0; i < table.Def->Fields.size(); ++i) {
      // A row shorter than the field list is padded with NULL. Parameters 2 onward follow the
      // field order, after RecNo in parameter 1.
      insertRecord.Bind(static_cast<int>(i) + 2, i < row.size() ? row[i] : TFieldValue());
    }
    insertRecord.Run();
    // AfterRow receives the count of rows written so far, starting at 1.
    if (table.AfterRow) table.AfterRow(written);
  }
}

// Only the rows that changed, in their places; the rest of the file stays as it is.
void WriteChangedRows(const TConnection& connection, const TCommonSql& common, const TTableSql& sql,
                      const TTableWrite& table, const TTableChanges& changes) {
  // Removals run before replacements. A number that is both removed and written therefore ends up
  // holding the written row.
  if (!changes.Removed.empty()) {
    TStatement deleteRecord(connection, sql.DeleteRecord.c_str(), false);
    for (std::int64_t recNo : changes.Removed) {
      deleteRecord.Bind(1, recNo);
      deleteRecord.Run();
    }
  }
  if (!changes.Written.empty()) {
    // INSERT OR REPLACE keyed on RecNo overwrites an existing row or adds a new one in that place.
    TStatement replaceRecord(connection, sql.ReplaceRecord.c_str(), false);
    std::int64_t written = 0;
    for (const auto& [recNo, row] : changes.Written) {
      replaceRecord.Bind(1, recNo);
      for (size_t i = 0; i < table.Def->Fields.size(); ++i) {
        replaceRecord.Bind(static_cast<int>(i) + 2, i < row.size() ? row[i] : TFieldValue());
      }
      replaceRecord.Run();
      // The count passed on covers only the rows replaced in this call, from 1.
      if (table.AfterRow) table.AfterRow(++written);
    }
  }
  // The counter is written only when it moved since it was last read or written.
  if (changes.NextAutoInc != changes.KnownNextAutoInc) {
    TStatement setProperty(connection, common.SetProperty, false);
    setProperty.Bind(1, String(NextAutoIncProperty));
    setProperty.Bind(2, changes.NextAutoInc);
    setProperty.Run();
  }
}

void WriteTable(const TConnection& connection, const TCommonSql& common, const TTableSql& sql,
                const TTableWrite& table) {
  // The tables are created only where missing, so a new file gets them inside this same
  // transaction.
  connection.Execute(common.CreateFields, false);
  connection.Execute(common.CreateProperties, false);
  connection.Execute(sql.CreateRecords.c_str(), false);
  // A new file has no Table property yet, so the owner is Null. Any other owner name stops the
  // write before anything is changed.
  TFieldValue owner = ReadProperty(connection, common, TableProperty, false);
  if (!IsNull(owner) && !IsText(owner, table.Def->Name)) {
    throw EDatabaseError(Rtl::Format(u"Cannot write the table file \"%s\": it holds another table",
                                     {table.FileName}));
  }
  if (!table.Changes) {
    WriteWholeTable(connection, common, sql, table, table.Content);
    return;
  }
  // Changes go only into the file they were counted against: it holds this table with the
  // counter it had when it was last read or written.
  const TTableChanges& changes = *table.Changes;
  // Both sides must be integers of the same value for the variants to compare equal. A fresh file,
  // or a counter that moved since the changes were counted, falls back to writing the whole table
  // built from the changes.
  if (!IsNull(owner) && ReadProperty(connection, common, NextAutoIncProperty, false) ==
                            TFieldValue(changes.KnownNextAutoInc)) {
    WriteChangedRows(connection, common, sql, table, changes);
  } else {
    WriteWholeTable(connection, common, sql, table, changes.Whole());
  }
}

// A file this write created and left empty after a failure is taken away again, so that a
// failed first write does not leave a file that reads as no table.
void RemoveIfEmptyNew(const String& fileName, bool existed) {
  std::error_code error;
  // An error from file_size leaves the file in place, as does any file that has content.
  if (!existed && std::filesystem::file_size(PathOf(fileName), error) == 0 && !error) {
    std::filesystem::remove(PathOf(fileName), error);
  }
}

}  // namespace

// Only a regular file counts. A folder, another kind of entry or a status error gives false.
bool FileExists(const String& fileName) {
  std::error_code error;
  return std::filesystem::is_regular_file(PathOf(fileName), error);
}

bool FileIsMissingOrEmpty(const String& fileName) {
  std::error_code error;
  std::filesystem::file_status status = std::filesystem::status(PathOf(fileName), error);
  // A status error other than not-found gives type none. Like a folder, that counts as not
  // missing.
  if (status.type() == std::filesystem::file_type::not_found) return true;
  if (status.type() != std::filesystem::file_type::regular) return false;
  return std::filesystem::file_size(PathOf(fileName), error) == 0 && !error;
}

namespace {

// Opens a table file to read, after checking that it holds this table: the reads that follow
// go inside one transaction, which the caller ends.
std::unique_ptr<TConnection> BeginRead(const TTableDef& def, const String& fileName) {
  // The errors from status are kept in the code, not raised. A status that cannot be read falls
  // through to the open below.
  std::error_code error;
  std::filesystem::file_status status = std::filesystem::status(PathOf(fileName), error);
  if (status.type() == std::filesystem::file_type::directory) {
    throw EDatabaseError(
        Rtl::Format(u"Cannot read the table file \"%s\": it is a folder", {fileName}));
  }
  if (std::filesystem::exists(status) && status.type() != std::filesystem::file_type::regular) {
    throw EDatabaseError(
        Rtl::Format(u"Cannot read the table file \"%s\": it is not a file", {fileName}));
  }
  // Read-write, so that SQLite can roll back what a write interrupted by a crash left behind.
  auto connection =
      std::make_unique<TConnection>(fileName, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, true);
  // The deferred BEGIN makes the checks and the reads that follow see one state of the file.
  connection->Execute("BEGIN", true);
  // The order matters: the schema is proven first, so the Fields and Properties statements after
  // it only read tables known to exist.
  CheckSchema(*connection, def);
  CheckFields(*connection, def);
  if (!IsText(ReadProperty(*connection, MainSql, TableProperty, true), def.Name)) {
    NotThisTable(fileName, u"it holds another table");
  }
  return connection;
}

std::int64_t ReadCounter(const TConnection& connection) {
  TFieldValue next = ReadProperty(connection, MainSql, NextAutoIncProperty, true);
  const auto* counter = std::get_if<std::int64_t>(&next);
  // The counter must be stored as an integer. Text or a missing property makes the file read as
  // not this table.
  if (counter == nullptr) NotThisTable(connection.FileName(), u"its counter is missing");
  return *counter;
}

// Columns 0 to n−1 are read in field order. Each value must suit its field, as ReadValue demands.
std::vector<TFieldValue> ReadRow(sqlite3_stmt* stmt, const TTableDef& def, const String& fileName) {
  std::vector<TFieldValue> row;
  row.reserve(def.Fields.size());
  for (size_t i = 0; i < def.Fields.size(); ++i) {
    row.push_back(ReadValue(stmt, static_cast<int>(i), def.Fields[i], fileName));
  }
  return row;
}

}  // namespace

TTableContent ReadTableFile(const TTableDef& def, const String& fileName) {
  return ReadTableFile(def, fileName, {});
}

TTableContent ReadTableFile(const TTableDef& def, const String& fileName,
                            const std::vector<bool>& leftOut) {
  std::unique_ptr<TConnection> connection = BeginRead(def, fileName);
  TTableContent content;
  content.NextAutoInc = ReadCounter(*connection);
  std::string sql = def.Main.SelectRecords;
  // The stored select is used unless at least one field is actually left out. For example, leaving
  // out the third header field gives SELECT ID, FileName, NULL, Equation, ... , RecNo.
  if (std::find(leftOut.begin(), leftOut.end(), true) != leftOut.end()) {
    // NULL in the place of a field left out, so that every column keeps its position; the
    // program's own names make the statement.
    sql = "SELECT ";
    for (size_t i = 0; i < def.Fields.size(); ++i) {
      sql.append(i < leftOut.size() && leftOut[i] ? "NULL" : Utf8(def.Fields[i].Name)).append(", ");
    }
    sql.append("RecNo FROM main.Records ORDER BY RecNo");
  }
  TStatement select(*connection, sql.c_str(), true);
  // RecNo always follows the field columns, so its index equals the field count in both forms of
  // the select.
  const int recNoColumn = static_cast<int>(def.Fields.size());
  while (select.Step()) {
    content.Rows.push_back(ReadRow(select.Stmt(), def, fileName));
    content.RecNos.push_back(sqlite3_column_int64(select.Stmt(), recNoColumn));
  }
  connection->Execute("COMMIT", true);
  return content;
}

TTableIndex ReadTableIndex(const TTableDef& def, const String& fileName, int partField,
                           const std::function<void(TFieldValue part, std::int64_t recNo)>& row) {
  std::unique_ptr<TConnection> connection = BeginRead(def, fileName);
  TTableIndex index;
  index.NextAutoInc = ReadCounter(*connection);
  // Only the columns that say where a row belongs and which numbers it holds; the program's
  // own names make the statement.
  std::vector<size_t> fields{static_cast<size_t>(partField)};
  for (size_t i = 0; i < def.Fields.size(); ++i) {
    if (def.Fields[i].Type == TFieldType::ftAutoInc && i != fields.front()) fields.push_back(i);
  }
  std::string sql = "SELECT ";
  for (size_t field : fields) sql.append(Utf8(def.Fields[field].Name)).append(", ");
  sql.append("RecNo FROM main.Records ORDER BY RecNo");
  TStatement select(*connection, sql.c_str(), true);
  const int recNoColumn = static_cast<int>(fields.size());
  while (select.Step()) {
    TFieldValue part;
    for (size_t column = 0; column < fields.size(); ++column) {
      const TFieldDef& field = def.Fields[fields[column]];
      TFieldValue value = ReadValue(select.Stmt(), static_cast<int>(column), field, fileName);
      if (const auto* number = std::get_if<std::int64_t>(&value);
          number != nullptr && field.Type == TFieldType::ftAutoInc) {
        // Every auto-increment column counts toward MaxAutoInc, including the part field when it
        // is one.
        index.MaxAutoInc = std::max(index.MaxAutoInc, *number);
      }
      if (column == 0) part = std::move(value);
    }
    const std::int64_t recNo = sqlite3_column_int64(select.Stmt(), recNoColumn);
    index.LastRecNo = std::max(index.LastRecNo, recNo);
    // The callback gets each row's part value and number in RecNo order, during the read
    // transaction.
    row(std::move(part), recNo);
  }
  connection->Execute("COMMIT", true);
  return index;
}

std::vector<std::vector<TFieldValue>> ReadTableRows(const TTableDef& def, const String& fileName,
                                                    std::int64_t nextAutoInc,
                                                    std::span<const std::int64_t> recNos) {
  std::unique_ptr<TConnection> connection = BeginRead(def, fileName);
  auto changed = [&] {
    throw EDatabaseError(Rtl::Format(
        u"Cannot read the table file \"%s\": it no longer holds the rows it held when it was read",
        {fileName}));
  };
  // An equal counter is taken as the sign that the file still holds the rows it was indexed from.
  // Any difference fails the whole read.
  if (ReadCounter(*connection) != nextAutoInc) changed();
  TStatement select(*connection, def.Main.SelectRecord.c_str(), true);
  std::vector<std::vector<TFieldValue>> rows;
  rows.reserve(recNos.size());
  // Rows come back in the order of recNos, and a number listed twice is read twice. A number with
  // no row fails the read.
  for (std::int64_t recNo : recNos) {
    select.Bind(1, recNo);
    if (!select.Step()) changed();
    rows.push_back(ReadRow(select.Stmt(), def, fileName));
    sqlite3_reset(select.Stmt());
  }
  connection->Execute("COMMIT", true);
  return rows;
}

void WriteTableFiles(std::span<const TTableWrite> tables) {
  if (tables.empty()) return;
  // Two files are the most the main and aux schemas can hold.
  if (tables.size() > 2) throw EDatabaseError(u"At most two table files are written together");
  std::vector<bool> existed;
  // The existence check comes before anything is opened, so that only files this call creates can
  // be removed after a failure.
  for (const TTableWrite& table : tables) existed.push_back(FileExists(table.FileName));
  try {
    TConnection connection(tables[0].FileName,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, false);
    // A failure names the file it concerns; the transaction's start and end concern both.
    auto concerning = [&](size_t i) { connection.SetSubject(tables[i].FileName); };
    auto concerningAll = [&] {
      if (tables.size() == 2) connection.SetSubject(tables[0].FileName, tables[1].FileName);
    };
    if (tables.size() == 2) {
      concerning(1);
      // The second file's name is a bound parameter, so it is never part of the statement text.
      // SQLite creates it when missing, as it does the first.
      TStatement attach(connection, "ATTACH DATABASE ? AS aux", false);
      attach.Bind(1, tables[1].FileName);
      attach.Run();
    }
    for (size_t i = 0; i < tables.size(); ++i) {
      const TCommonSql& common = i == 0 ? MainSql : AuxSql;
      concerning(i);
      connection.Execute(common.JournalMode, false);
      connection.Execute(common.Synchronous, false);
    }
    concerningAll();
    // BEGIN IMMEDIATE takes the write lock before anything is written. One COMMIT then covers both
    // files.
    connection.Execute("BEGIN IMMEDIATE", false);
    try {
      for (size_t i = 0; i < tables.size(); ++i) {
        concerning(i);
        WriteTable(connection, i == 0 ? MainSql : AuxSql,
                   i == 0 ? tables[i].Def->Main : tables[i].Def->Aux, tables[i]);
      }
      concerningAll();
      connection.Execute("COMMIT", false);
    } catch (...) {
      // The rollback's own result is ignored, so the exception raised first is the one that goes
      // on.
      sqlite3_exec(connection.Db(), "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  } catch (...) {
    // This covers every failure, including opening and attaching. A file that was new and is still
    // empty is removed.
    for (size_t i = 0; i < tables.size(); ++i) RemoveIfEmptyNew(tables[i].FileName, existed[i]);
    throw;
  }
}

String MoveFileAside(const String& fileName) {
  // The names tried are fileName.unreadable, then fileName.unreadable-2 up to -999. A name already
  // taken is skipped.
  for (int attempt = 1; attempt < 1000; ++attempt) {
    String aside = fileName;
    aside.append(u".unreadable");
    // Appended piece by piece: g++ 12 warns falsely of overlap for a concatenation here.
    if (attempt > 1) aside.append(u"-").append(Rtl::IntToStr(attempt));
    std::error_code error;
    if (std::filesystem::exists(PathOf(aside), error)) continue;
    std::filesystem::rename(PathOf(fileName), PathOf(aside), error);
    if (error) {
      throw EDatabaseError(Rtl::Format(u"Cannot move the table file \"%s\" aside: %s",
                                       {fileName, Rtl::FromUtf8(error.message())}));
    }
    // A journal left beside the file belongs to it, not to the empty table that takes its place.
    std::filesystem::rename(PathOf(fileName + u"-journal"), PathOf(aside + u"-journal"), error);
    return aside;
  }
  throw EDatabaseError(Rtl::Format(u"Cannot move the table file \"%s\" aside", {fileName}));
}

}  // namespace Zorvan
