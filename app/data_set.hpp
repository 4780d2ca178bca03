// The application's data sets: a small in-memory table with typed fields, records, a cursor over
// the rows that pass its filter in index order, browse/edit/insert states and the events the
// windows use; its file is an SQLite database written in one transaction (app/table_file.hpp).
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/rtl/exceptions.hpp"
#include "core/rtl/string.hpp"

namespace Zorvan {

using Rtl::String;

enum class TFieldType { ftAutoInc, ftString, ftFloat, ftMemo, ftLargeint, ftDateTime };

struct TFieldDef {
  String Name;
  TFieldType Type = TFieldType::ftString;
  int Size = 0;  // strings: the most UTF-16 code units a value holds; 0 for the other types
};

/// A moment: milliseconds since 1970-01-01 00:00 UTC.
struct TDateTime {
  std::int64_t MSecsSinceEpoch = 0;
  friend auto operator<=>(const TDateTime&, const TDateTime&) = default;
};

/// Null (monostate) or a field's value: an integer (auto-increment, large integer), a real, a
/// text (string, memo) or a moment.
using TFieldValue = std::variant<std::monostate, std::int64_t, double, String, TDateTime>;

bool IsNull(const TFieldValue& value);

/// The text with every unpaired surrogate replaced by U+FFFD, so that it is valid UTF-16.
String ValidUtf16(String text);

/// Errors of data sets and their files.
class EDatabaseError : public Rtl::Exception {
 public:
  using Rtl::Exception::Exception;
};

/// The file exists but cannot be read as this table (not a database, damaged, another layout).
class ETableUnreadable : public EDatabaseError {
 public:
  using EDatabaseError::EDatabaseError;
};

/// The SQL texts of one table's rows in one schema of a connection ("main" or "aux"), built
/// from its fields (app/table_defs.cpp).
struct TTableSql {
  std::string CreateRecords;
  std::string DeleteRecords;
  std::string InsertRecord;   // RecNo, then one parameter per field in order
  std::string SelectRecords;  // the fields in order, by RecNo
};

/// What a table is: its name, its fields in order and its statements.
struct TTableDef {
  String Name;
  std::vector<TFieldDef> Fields;
  TTableSql Main;
  TTableSql Aux;
};

/// The rows of a table, physical order, and the next auto-increment value.
struct TTableContent {
  std::vector<std::vector<TFieldValue>> Rows;
  std::int64_t NextAutoInc = 1;
};

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

/// A control side of a data set (the binding controller): told when what it shows may change.
class IDataLink {
 public:
  virtual ~IDataLink() = default;
  /// Another record is current, or the rows or the state changed as a whole.
  virtual void DataSetChanged() = 0;
  /// One field of the current record changed.
  virtual void FieldChanged(int field) = 0;
  /// A post is about to happen: write pending control edits into the record.
  virtual void UpdateData() = 0;
};

class TDataSet {
 public:
  using TBookmark = std::uint64_t;

  explicit TDataSet(const TTableDef& def);
  TDataSet(const TDataSet&) = delete;
  TDataSet& operator=(const TDataSet&) = delete;
  ~TDataSet();

  const TTableDef& Def() const { return FDef; }
  /// The position of a field; raises "Field 'x' not found".
  int FieldIndex(std::u16string_view name) const;

  // The file.
  void SetFileName(String fileName) { FFileName = std::move(fileName); }
  const String& FileName() const { return FFileName; }
  /// An empty, open table from the field definitions (any earlier rows are dropped).
  void CreateDataSet();
  /// Reads the file, unless open already. Raises ETableUnreadable when the file is not this
  /// table, EDatabaseError when it cannot be read now; the table stays closed, and what needs it
  /// open then says why it is not.
  void Open();
  /// Writes the file when the rows changed since it was read or written, or when it does not
  /// exist; a pending edit is dropped. Closed, also when the write fails (which raises).
  void Close();
  /// Writes the file in one transaction (a pending edit is not written).
  void SaveToFile();
  /// Writes both data sets' files in one transaction: both or neither change.
  static void SaveTogether(TDataSet& first, TDataSet& second);
  bool Active() const { return FState != TDataSetState::dsInactive; }
  /// Raises unless open: naming the table and why it could not be opened, when it could not.
  void CheckActive() const;
  /// The rows changed since the file was read or written.
  bool ChangedSinceSave() const { return FChanged; }

  // The cursor runs over the rows that pass the filter, in index order.
  void First();
  void Next();
  bool Eof() const { return FEof; }
  int RecordCount() const;
  bool IsEmpty() const { return RecordCount() == 0; }
  TDataSetState State() const { return FState; }
  /// Ends a pending edit: posts it when a field was changed, else cancels it.
  void CheckBrowseMode();

  /// A new record in insert state (after ending a pending edit); OnNewRecord fills it.
  void Append();
  /// The current record into edit state; on an empty table, Append.
  void Edit();
  /// Writes the edited or inserted record into the table (BeforePost first); raises when not
  /// editing.
  void Post();
  /// Drops a pending edit or insertion.
  void Cancel();
  /// Deletes the current record (an insertion is cancelled); raises on an empty table.
  void Delete();
  /// Makes current the first row, in index order, whose fields equal the values exactly, texts
  /// taken as SetValue keeps them (after ending a pending edit). False, and the cursor stays,
  /// when none does.
  bool Locate(std::initializer_list<std::pair<std::u16string_view, TFieldValue>> keys);

  /// Fields by name, separated by ";"; rows are visited in that order (ties keep physical order).
  void SetIndexFieldNames(std::u16string_view names);
  /// Empty, or [Field] = 'text' with quotes inside doubled.
  void SetFilter(std::u16string_view filter);
  const String& Filter() const { return FFilter; }

  TBookmark Bookmark() const;
  /// Makes the bookmarked row current when it is still there and passes the filter.
  bool GotoBookmark(TBookmark bookmark);

  // The current record (the edit buffer while editing or inserting).
  const TFieldValue& Value(std::u16string_view field) const;
  const TFieldValue& Value(int field) const;
  /// Text of a field: Null is empty; strings and memos as they are. Numbers and moments are for
  /// the caller to format.
  String AsString(std::u16string_view field) const;
  /// Sets a field of the record being edited or inserted; raises when not editing, when the
  /// value does not suit the field, or when a text is longer than the field's size. A text is
  /// kept as valid UTF-16 (ValidUtf16).
  void SetValue(std::u16string_view field, TFieldValue value);
  void SetValue(int field, TFieldValue value);
  bool Modified() const { return FModified; }

  std::function<void(TDataSet&)> BeforePost;
  std::function<void(TDataSet&)> OnNewRecord;

  void AddLink(IDataLink* link);
  void RemoveLink(IDataLink* link);

  /// The rows and counter as they are now, and putting them back (undoing a failed change),
  /// with whether they differ from the file then (ChangedSinceSave as it was).
  TTableContent Content() const;
  void RestoreContent(TTableContent content, bool changedSinceSave);

 private:
  struct TRecord {
    TBookmark Key = 0;
    std::vector<TFieldValue> Values;
  };

  void CheckEditing() const;
  const TRecord* Current() const;
  TRecord* Current();
  bool Passes(const TRecord& record) const;
  bool Before(const TRecord& a, const TRecord& b) const;
  /// Rebuilds the visible rows; the cursor stays on the keyed row when it is still visible,
  /// else on the row now at its place.
  void Rebuild(TBookmark keep);
  void Load(TTableContent content);
  void NotifyChanged();
  void NotifyField(int field);
  void CheckValue(int field, const TFieldValue& value) const;

  const TTableDef& FDef;
  String FFileName;
  String FOpenFailure;  // why the last Open failed; empty once the table is open
  TDataSetState FState = TDataSetState::dsInactive;
  std::vector<TRecord> FRecords;  // physical order
  std::vector<size_t> FView;      // indexes into FRecords: passing the filter, in index order
  int FPos = -1;                  // position in FView, -1 when nothing is current
  bool FEof = true;
  std::vector<int> FIndexFields;
  String FFilter;
  int FFilterField = -1;
  String FFilterValue;
  std::vector<TFieldValue> FBuffer;  // the record being edited or inserted
  bool FModified = false;
  bool FChanged = false;
  TBookmark FNextKey = 1;
  std::int64_t FNextAutoInc = 1;
  std::vector<IDataLink*> FLinks;
};

}  // namespace Zorvan
