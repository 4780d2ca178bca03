// The application's data sets: a small in-memory table with typed fields, records, a cursor over
// the rows that pass its filter in index order, browse/edit/insert states and the events the
// windows use; its file is an SQLite database written in one transaction (app/table_file.hpp).
#pragma once

#include <compare>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <unordered_set>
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
/// The value with its text, if it is one, made valid UTF-16 (ValidUtf16), as fields keep it.
TFieldValue ValidValue(TFieldValue value);
/// The value's text; empty for a value of another kind or Null.
String TextOf(const TFieldValue& value);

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
  std::string ReplaceRecord;  // the same, in place of the row of that RecNo
  std::string DeleteRecord;   // the row of that RecNo
  std::string SelectRecords;  // the fields in order, then RecNo; by RecNo
  std::string SelectRecord;   // the same, of the row of that RecNo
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
  /// Each row's number in its file (RecNo), in the order of the rows; empty: 1, 2, 3 and on.
  std::vector<std::int64_t> RecNos;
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
  using TKeys = std::initializer_list<std::pair<std::u16string_view, TFieldValue>>;

  explicit TDataSet(const TTableDef& def);
  TDataSet(const TDataSet&) = delete;
  TDataSet& operator=(const TDataSet&) = delete;
  ~TDataSet();

  const TTableDef& Def() const { return FDef; }
  /// The position of a field; raises "Field 'x' not found".
  int FieldIndex(std::u16string_view name) const;

  // The file.
  /// A file name other than the one the rows were read from or written to makes the next write
  /// write the whole table.
  void SetFileName(String fileName);
  const String& FileName() const { return FFileName; }
  /// An empty, open table from the field definitions (any earlier rows are dropped).
  void CreateDataSet();
  /// Reads the file, unless open already. Raises ETableUnreadable when the file is not this
  /// table, EDatabaseError when it cannot be read now; the table stays closed, and what needs it
  /// open then says why it is not.
  void Open();
  /// For the next Open: the file's rows are read by parts, the rows of one value of this field
  /// at a time (ReadPart), and Open reads only which part each row belongs to (a value that does
  /// not suit its field in a row not read yet is found when its part is read). Empty: the
  /// whole file at Open. Everything else sees the rows read (and those made since) only.
  void SetPartField(std::u16string_view field);
  /// Reads the rows of the part of that value from the file, unless they were read; the cursor
  /// stays on its record, a pending edit stays. Raises as Open does, and EDatabaseError when the
  /// file no longer holds what it held when it was read; the part then stays unread.
  void ReadPart(const TFieldValue& value);
  /// The rows of the file that were not read yet.
  size_t UnreadCount() const { return FUnreadCount; }
  /// For the next Open: these fields (names separated by ";") are read from the file for one
  /// record at a time, when the cursor comes to it, and hold Null until then (a value that does
  /// not suit its field, or a file that no longer holds what was read, leaves them so, and
  /// Edit of that record raises). They are no index, filter or key fields.
  void SetDeferredFields(std::u16string_view names);
  /// Writes the file when the rows changed since it was read or written, or when it does not
  /// exist; a pending edit is dropped. Closed, also when the write fails (which raises).
  void Close();
  /// Writes the file in one transaction (a pending edit is not written): only the rows that
  /// changed since it was read or written, or the whole table into a file that is new or does not
  /// hold what was read from it or written to it. A table read by parts reads the rest first
  /// for a whole table, from the file it was read from; where that file no longer holds them,
  /// the write raises and writes nothing.
  void SaveToFile();
  /// Writes both data sets' files in one transaction, as SaveToFile does: both or neither change.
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
  /// The current row's place among the rows that pass the filter, from 0; -1 when none is.
  int Position() const { return FPos; }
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
  bool Locate(TKeys keys);
  /// The rows that pass the filter and match the values as Locate matches them, in index order;
  /// the cursor and a pending edit stay as they are.
  std::vector<TBookmark> Matching(TKeys keys) const;

  /// Fields by name, separated by ";"; rows are visited in that order (ties keep physical order).
  void SetIndexFieldNames(std::u16string_view names);
  /// Empty, or one or more terms joined by " and ": [Field] = 'text' (quotes inside doubled),
  /// which a row passes when the field's text is that text (Null as empty text), or
  /// [Field] = 123, which it passes when the field holds that integer.
  void SetFilter(std::u16string_view filter);
  const String& Filter() const { return FFilter; }

  TBookmark Bookmark() const;
  /// Makes the bookmarked row current when it is still there and passes the filter.
  bool GotoBookmark(TBookmark bookmark);

  // The current record (the edit buffer while editing or inserting).
  const TFieldValue& Value(std::u16string_view field) const;
  const TFieldValue& Value(int field) const;
  /// A field of the current record as it was posted, whatever an edit holds.
  const TFieldValue& StoredValue(std::u16string_view field) const;
  /// Text of a field: Null is empty; strings and memos as they are. Numbers and moments are for
  /// the caller to format.
  String AsString(std::u16string_view field) const;
  /// Sets a field of the record being edited or inserted; raises when not editing, when the
  /// value does not suit the field, or when a text is longer than the field's size. A text is
  /// kept as valid UTF-16 (ValidUtf16).
  void SetValue(std::u16string_view field, TFieldValue value);
  void SetValue(int field, TFieldValue value);
  bool Modified() const { return FModified; }
  /// One field of every row that passes the filter, in index order; the cursor stays.
  std::vector<TFieldValue> FieldValues(std::u16string_view field) const;

  std::function<void(TDataSet&)> BeforePost;
  std::function<void(TDataSet&)> OnNewRecord;

  void AddLink(IDataLink* link);
  void RemoveLink(IDataLink* link);

  /// The rows read and made, and the counter, as they are now, in physical order (rows read by
  /// parts follow in the order they were read).
  TTableContent Content() const;

  /// From now on keeps what each row changed was, so that Undo can put every row, the counter
  /// and whether they differ from the file back as they are now (a change of several rows that
  /// failed part-way). EndUndo forgets it; so does a write of the file, which cannot be undone.
  void BeginUndo();
  /// The rows as they were at BeginUndo; a pending edit is dropped. Ends the undo.
  void Undo();
  void EndUndo();

 private:
  struct TRecord {
    TBookmark Key = 0;
    std::vector<TFieldValue> Values;
    std::int64_t RecNo = 0;  // its number in the file; 0 until it is written there
    bool Dirty = false;      // new, or changed since it was read or written
    bool Deleted = false;    // gone: kept only so that an undo can bring it back
    bool Deferred = false;   // its deferred fields are not read yet
  };
  struct TFilterTerm {
    int Field = -1;
    TFieldValue Value;  // a text or an integer
  };
  struct TUndoEntry {
    TRecord* Record = nullptr;
    TRecord Before;
  };
  // What a write changes in the file, planned before it, applied once it succeeded.
  struct TPlannedWrite;

  void CheckEditing() const;
  const TRecord* Current() const;
  TRecord* Current();
  const std::vector<TRecord*>& View() const { return FTerms.empty() ? FOrder : FFiltered; }
  TRecord* FindRecord(TBookmark key);
  bool Passes(const TRecord& record) const;
  bool Before(const TRecord* a, const TRecord* b) const;
  /// The rows of the view whose first index fields equal the values wanted for them, as far as
  /// the wanted values cover the index from its start; the whole view otherwise.
  std::pair<size_t, size_t> IndexRange(const std::vector<TRecord*>& view,
                                       const std::vector<std::pair<int, TFieldValue>>& wanted,
                                       bool emptyTextIsNull) const;
  std::vector<std::pair<int, TFieldValue>> Wanted(TKeys keys) const;
  int FirstMatch(const std::vector<std::pair<int, TFieldValue>>& wanted) const;
  int PositionOf(const TRecord* record) const;
  void Link(TRecord* record);
  void Unlink(TRecord* record);
  void SortOrder();
  void SortByFirstField(const std::function<bool(const TRecord*, const TRecord*)>& rest);
  void FilterRows();
  void ClampCursor();
  void ClearRows();
  /// The fields of a list of names separated by ';' (empty names skipped), in order.
  std::vector<int> FieldList(std::u16string_view names) const;
  void Journal(TRecord* record);
  void MarkDirty(TRecord* record);
  TPlannedWrite PlanWrite();
  void Written(TPlannedWrite& plan);
  // The rows as the table's, with their deferred fields not read yet when so said.
  void Load(TTableContent content, bool deferred = false);
  // Reads the rows of those parts (all of them for none) in one read of the file.
  void ReadParts(const std::vector<TFieldValue>* parts);
  // Reads the deferred fields of the records given (of every record for none) in one read.
  void ReadDeferred(TRecord* record);
  // Whether some row or field of the file was not read yet.
  bool HoldsUnread() const;
  void CheckNotDeferred(int field) const;
  void NotifyChanged();
  void NotifyField(int field);
  void CheckValue(int field, const TFieldValue& value) const;

  const TTableDef& FDef;
  String FFileName;
  String FOpenFailure;  // why the last Open failed; empty once the table is open
  TDataSetState FState = TDataSetState::dsInactive;
  std::deque<TRecord> FRecords;     // physical order, keys increasing; deleted ones kept
  std::vector<TRecord*> FOrder;     // the rows in index order (index fields, then key)
  std::vector<TRecord*> FFiltered;  // with a filter: the rows that pass it, in index order
  int FPos = -1;                    // position in View(), -1 when nothing is current
  bool FEof = true;
  std::vector<int> FIndexFields;
  String FFilter;
  std::vector<TFilterTerm> FTerms;
  std::vector<TFieldValue> FBuffer;  // the record being edited or inserted
  bool FModified = false;
  bool FChanged = false;
  TBookmark FNextKey = 1;
  std::int64_t FNextAutoInc = 1;
  std::vector<IDataLink*> FLinks;
  // The file as last read or written: whether it holds the rows (as they were then), its counter
  // and its highest row number; the rows to write into it since.
  bool FInFile = false;
  std::int64_t FFileNextAutoInc = 1;
  std::int64_t FLastRecNo = 0;
  std::vector<TRecord*> FDirty;        // each dirty row once (deleted ones skipped)
  std::vector<std::int64_t> FRemoved;  // row numbers in the file of rows deleted since
  // Reading by parts and deferred fields: the file the rows and fields not read yet are in (its
  // counter is FFileNextAutoInc until the table is written whole elsewhere, which reads them
  // first), the part field and the rows' numbers there by their part's value.
  struct TValueOrder {
    bool operator()(const TFieldValue& a, const TFieldValue& b) const;
  };
  int FPartField = -1;
  std::vector<bool> FDeferred;  // by field; empty when none is
  String FReadFrom;
  std::map<TFieldValue, std::vector<std::int64_t>, TValueOrder> FUnread;
  size_t FUnreadCount = 0;
  // The undo: each row's state before its first change, and the rest as it was.
  bool FUndoing = false;
  std::vector<TUndoEntry> FUndo;
  std::unordered_set<TBookmark> FJournaled;
  std::int64_t FUndoNextAutoInc = 1;
  bool FUndoChanged = false;
  size_t FUndoDirty = 0;
  size_t FUndoRemoved = 0;
};

}  // namespace Zorvan
