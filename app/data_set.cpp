// The application's data sets: records, cursor, states, index order, filter and events.
#include "app/data_set.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>

#include "app/table_file.hpp"
#include "core/rtl/format.hpp"

namespace Zorvan {

namespace {

// Gives one shared Null value that lives for the whole program, so that Value and StoredValue can
// return a reference even when there is no current record.
const TFieldValue& NullValue() {
  static const TFieldValue null;
  return null;
}

// Index order: Null first, then by value; texts compare by code unit (case-sensitive).
int CompareValues(const TFieldValue& a, const TFieldValue& b) {
  // Values of different kinds are ordered by their alternative index in the variant, so two kinds
  // are never compared value to value. A text and a number, for example, always fall in the same
  // order whatever they hold.
  if (a.index() != b.index()) return a.index() < b.index() ? -1 : 1;
  auto order = [](const auto& x, const auto& y) -> int {
    using T = std::decay_t<decltype(x)>;
    if constexpr (std::is_same_v<T, std::monostate>) {
      return 0;
    } else {
      // Only operator< is used, so any alternative with a less-than ordering works here, including
      // String and TDateTime. The result is -1, 0 or 1.
      return x < y ? -1 : (y < x ? 1 : 0);
    }
  };
  // Here b holds the same alternative as a, because of the index check above, so std::get cannot
  // throw.
  return std::visit([&](const auto& x) { return order(x, std::get<std::decay_t<decltype(x)>>(b)); },
                    a);
}

}  // namespace

bool IsNull(const TFieldValue& value) { return std::holds_alternative<std::monostate>(value); }

// Replaces each unpaired surrogate with U+FFFD and keeps well-formed pairs. For example {0xD800,
// 'a'} becomes {0xFFFD, 'a'}, while {0xD800, 0xDC00} is kept. The text's length never changes.
String ValidUtf16(String text) {
  auto high = [](char16_t c) { return c >= 0xD800 && c <= 0xDBFF; };
  auto low = [](char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; };
  for (size_t i = 0; i < text.size(); ++i) {
    // A high half followed by a low half is a valid pair, so the low half is skipped and is not
    // later taken for a lone one.
    if (high(text[i]) && i + 1 < text.size() && low(text[i + 1])) {
      ++i;
    } else if (high(text[i]) || low(text[i])) {
      text[i] = u'\uFFFD';
    }
  }
  return text;
}

// Only texts are changed; every other kind passes through untouched. Stored values, lookup keys
// and part values all pass through here, so they compare equal to each other.
TFieldValue ValidValue(TFieldValue value) {
  if (String* text = std::get_if<String>(&value)) *text = ValidUtf16(std::move(*text));
  return value;
}

// Every non-text value, Null included, gives empty text. A filter term of '' therefore also
// matches Null.
String TextOf(const TFieldValue& value) {
  if (const String* text = std::get_if<String>(&value)) return *text;
  return {};
}

// One table's write, plus what Written needs once it succeeds. Whole means the file is rewritten
// from Content. Numbered holds the row numbers given to new rows. LastRecNo is the highest row
// number after planning. The records themselves are not touched until Written runs.
struct TDataSet::TPlannedWrite {
  TTableWrite Write;
  bool Whole = false;
  std::vector<std::pair<TRecord*, std::int64_t>> Numbered;  // new rows and their row numbers
  std::int64_t LastRecNo = 0;
};

// The strict ordering used for the keys of FUnread, which are part values.
bool TDataSet::TValueOrder::operator()(const TFieldValue& a, const TFieldValue& b) const {
  return CompareValues(a, b) < 0;
}

TDataSet::TDataSet(const TTableDef& def) : FDef(def) {}

TDataSet::~TDataSet() = default;

// A linear search by exact name. It returns a valid index or throws, so callers never see -1.
int TDataSet::FieldIndex(std::u16string_view name) const {
  for (size_t i = 0; i < FDef.Fields.size(); ++i) {
    if (FDef.Fields[i].Name == name) return static_cast<int>(i);
  }
  throw EDatabaseError(Rtl::Format(u"Field '%s' not found", {name}));
}

// A different file is not known to hold these rows, so the next PlanWrite writes the whole table.
// Setting the same name again keeps FInFile.
void TDataSet::SetFileName(String fileName) {
  if (fileName != FFileName) FInFile = false;
  FFileName = std::move(fileName);
}

// When the last Open failed, the message names the table and gives the reason that Open stored.
void TDataSet::CheckActive() const {
  if (Active()) return;
  if (!FOpenFailure.empty()) {
    throw EDatabaseError(Rtl::Format(u"The table %s is not open: %s", {FDef.Name, FOpenFailure}));
  }
  throw EDatabaseError(u"Cannot perform this operation on a closed dataset");
}

void TDataSet::CheckEditing() const {
  CheckActive();
  if (FState != TDataSetState::dsEdit && FState != TDataSetState::dsInsert) {
    throw EDatabaseError(u"Dataset not in edit or insert mode");
  }
}

// Undo ends first because its journal points into FRecords, which is cleared here, as are the
// pointer lists FOrder and FFiltered.
void TDataSet::ClearRows() {
  EndUndo();
  FRecords.clear();
  FOrder.clear();
  FFiltered.clear();
  FDirty.clear();
  FRemoved.clear();
  FUnread.clear();
  FUnreadCount = 0;
}

// Replaces every row with content and makes the table active with the cursor on the first row of
// the view. When deferred is set, each loaded record is marked as still missing its deferred
// fields.
void TDataSet::Load(TTableContent content, bool deferred) {
  ClearRows();
  FBuffer.clear();
  FModified = false;
  FOpenFailure.clear();
  FLastRecNo = 0;
  std::int64_t maxAutoInc = 0;
  for (size_t row = 0; row < content.Rows.size(); ++row) {
    std::vector<TFieldValue>& values = content.Rows[row];
    // Rows shorter than the table's definition are padded with default values, and longer ones are
    // cut, so every record has one value per field.
    values.resize(FDef.Fields.size());
    for (size_t i = 0; i < FDef.Fields.size(); ++i) {
      if (FDef.Fields[i].Type != TFieldType::ftAutoInc) continue;
      if (const auto* id = std::get_if<std::int64_t>(&values[i]))
        maxAutoInc = std::max(maxAutoInc, *id);
    }
    const std::int64_t recNo =
        row < content.RecNos.size() ? content.RecNos[row] : static_cast<std::int64_t>(row) + 1;
    FLastRecNo = std::max(FLastRecNo, recNo);
    // FNextKey only grows, so keys ascend in FRecords order. FindRecord's binary search depends on
    // that.
    FRecords.push_back({FNextKey++, std::move(values), recNo, false, false, deferred});
  }
  // The counter starts after both the file's own counter and the largest id read. For example,
  // file 5 and largest id 9 give 10. The file's value is kept apart for ReadTableRows and for
  // change writes.
  FNextAutoInc = std::max(content.NextAutoInc, maxAutoInc + 1);
  FFileNextAutoInc = content.NextAutoInc;
  FOrder.reserve(FRecords.size());
  for (TRecord& record : FRecords) FOrder.push_back(&record);
  // FOrder starts in key order, which is already the order when there are no index fields.
  if (!FIndexFields.empty()) SortOrder();
  FilterRows();
  FState = TDataSetState::dsBrowse;
  FPos = View().empty() ? -1 : 0;
  FEof = View().empty();
  NotifyChanged();
}

void TDataSet::CreateDataSet() {
  Load({});
  FChanged = false;
  FInFile = false;
}

// Reads either the whole file or, with a part field, only an index from part values to row
// numbers. In that case rows stay unread until ReadPart or ReadParts. A failure is stored for
// CheckActive and the exception goes on to the caller.
void TDataSet::Open() {
  if (Active()) return;
  if (FFileName.empty()) throw EDatabaseError(u"No file name for table " + FDef.Name);
  try {
    if (FPartField < 0) {
      TTableContent content = ReadTableFile(FDef, FFileName, FDeferred);
      FReadFrom = FFileName;
      Load(std::move(content), !FDeferred.empty());
    } else {
      // Maps each part value to its row numbers, in the order the index reports them.
      std::map<TFieldValue, std::vector<std::int64_t>, TValueOrder> unread;
      size_t count = 0;
      // The rows of one part mostly follow each other.
      std::vector<std::int64_t>* last = nullptr;
      const TFieldValue* lastPart = nullptr;
      const TTableIndex index =
          ReadTableIndex(FDef, FFileName, FPartField, [&](TFieldValue part, std::int64_t recNo) {
            // While consecutive rows share a part, the same vector is reused without a map lookup.
            // Pointers into a std::map stay valid across later inserts.
            if (last == nullptr || *lastPart != part) {
              auto found = unread.try_emplace(std::move(part)).first;
              lastPart = &found->first;
              last = &found->second;
            }
            last->push_back(recNo);
            ++count;
          });
      // Loading no rows makes the table active and empty.
      Load({{}, index.NextAutoInc, {}});
      // Unread rows are not seen by Load, so the largest id from the index must also move the
      // counter past them.
      FNextAutoInc = std::max(FNextAutoInc, index.MaxAutoInc + 1);
      // New rows must be numbered after the unread rows, which Load did not count.
      FLastRecNo = index.LastRecNo;
      FUnread = std::move(unread);
      FUnreadCount = count;
      FReadFrom = FFileName;
    }
  } catch (const Rtl::Exception& e) {
    FOpenFailure = e.Message();
    throw;
  }
  // A table just read matches its file, so a Close without edits does not save it.
  FChanged = false;
  FInFile = true;
}

void TDataSet::SetPartField(std::u16string_view field) {
  // An empty name turns parts off, so Open reads the whole file. An unknown name throws.
  FPartField = field.empty() ? -1 : FieldIndex(field);
}

// Splits on ';' and skips empty names. For example, "A;;B;" gives the indexes of A and B. An
// unknown name throws.
std::vector<int> TDataSet::FieldList(std::u16string_view names) const {
  std::vector<int> fields;
  while (!names.empty()) {
    size_t end = names.find(u';');
    std::u16string_view name = names.substr(0, end);
    if (!name.empty()) fields.push_back(FieldIndex(name));
    names = end == std::u16string_view::npos ? std::u16string_view{} : names.substr(end + 1);
  }
  return fields;
}

void TDataSet::SetDeferredFields(std::u16string_view names) {
  const std::vector<int> fields = FieldList(names);
  std::vector<bool> deferred(FDef.Fields.size(), false);
  for (int field : fields) deferred[static_cast<size_t>(field)] = true;
  // An empty FDeferred means no field is deferred; CheckNotDeferred, HoldsUnread and ReadDeferred
  // all rely on that.
  FDeferred = fields.empty() ? std::vector<bool>() : std::move(deferred);
}

void TDataSet::CheckNotDeferred(int field) const {
  // Lookups, filters and index order need a field's value in every record. Deferred fields lack
  // those values in records not yet read, so they are refused.
  if (!FDeferred.empty() && FDeferred[static_cast<size_t>(field)]) {
    throw EDatabaseError(Rtl::Format(u"Field '%s' is read one record at a time",
                                     {FDef.Fields[static_cast<size_t>(field)].Name}));
  }
}

// Reads the deferred fields of one record, or with null of every record still missing them, in one
// ReadTableRows call by row number. Deleted records are skipped. Only the deferred fields are
// replaced, so the other fields keep their values.
void TDataSet::ReadDeferred(TRecord* record) {
  std::vector<TRecord*> records;
  if (record != nullptr) {
    if (record->Deferred && !record->Deleted) records.push_back(record);
  } else {
    for (TRecord& each : FRecords) {
      if (each.Deferred && !each.Deleted) records.push_back(&each);
    }
  }
  if (records.empty()) return;
  std::vector<std::int64_t> recNos;
  recNos.reserve(records.size());
  for (const TRecord* each : records) recNos.push_back(each->RecNo);
  std::vector<std::vector<TFieldValue>> rows =
      ReadTableRows(FDef, FReadFrom, FFileNextAutoInc, recNos);
  for (size_t i = 0; i < records.size(); ++i) {
    for (size_t field = 0; field < FDeferred.size(); ++field) {
      // rows[i] is taken as the row of records[i], field by field.
      if (FDeferred[field]) records[i]->Values[field] = std::move(rows[i][field]);
    }
    // Cleared so that Edit and NotifyChanged do not read the same record again.
    records[i]->Deferred = false;
  }
}

// True while the file holds data not in memory: unread parts, or live records without their
// deferred fields. A whole rewrite would lose that data.
bool TDataSet::HoldsUnread() const {
  return FUnreadCount != 0 ||
         std::any_of(FRecords.begin(), FRecords.end(),
                     [](const TRecord& record) { return record.Deferred && !record.Deleted; });
}

void TDataSet::ReadPart(const TFieldValue& value) {
  CheckActive();
  // The value is passed through ValidValue, as the stored part keys were. A part already read, or
  // one with no rows, leaves nothing to do.
  if (FUnread.count(ValidValue(value)) == 0) return;
  const std::vector<TFieldValue> parts{ValidValue(value)};
  ReadParts(&parts);
}

// With null, every unread part is read; otherwise only the listed parts. For example, with 100
// rows in FOrder, 10 new rows (80 < 100) are linked one by one, while 20 rows (160 ≥ 100) are
// appended and the order is rebuilt.
void TDataSet::ReadParts(const std::vector<TFieldValue>* parts) {
  std::vector<std::int64_t> recNos;
  if (parts == nullptr) {
    recNos.reserve(FUnreadCount);
    for (const auto& [part, numbers] : FUnread)
      recNos.insert(recNos.end(), numbers.begin(), numbers.end());
    // In the file's order, as a whole read gives them.
    std::sort(recNos.begin(), recNos.end());
  } else {
    for (const TFieldValue& part : *parts) {
      auto found = FUnread.find(part);
      if (found != FUnread.end())
        recNos.insert(recNos.end(), found->second.begin(), found->second.end());
    }
  }
  // Parts that are unknown or already read give no row numbers and change nothing.
  if (recNos.empty()) return;
  std::vector<std::vector<TFieldValue>> rows =
      ReadTableRows(FDef, FReadFrom, FFileNextAutoInc, recNos);
  // Read whole: now they are the table's rows as any other.
  if (parts == nullptr) {
    // Parts are dropped from FUnread only after ReadTableRows returned, so a failed read leaves
    // them unread.
    FUnread.clear();
  } else {
    for (const TFieldValue& part : *parts) FUnread.erase(part);
  }
  FUnreadCount -= recNos.size();
  // Kept so that the cursor stays on the same record after the order changes.
  const TRecord* current = Current();
  // A few rows go into their places in the order; many make it anew.
  const bool few = rows.size() * 8 < FOrder.size();
  for (size_t row = 0; row < rows.size(); ++row) {
    rows[row].resize(FDef.Fields.size());
    TRecord& record =
        FRecords.emplace_back(TRecord{FNextKey++, std::move(rows[row]), recNos[row], false, false});
    if (few) {
      Link(&record);
    } else {
      FOrder.push_back(&record);
    }
  }
  if (!few) {
    SortOrder();
    FilterRows();
  }
  // Without a current record the old position is kept and clamped to the new view.
  FPos = current != nullptr ? PositionOf(current) : FPos;
  ClampCursor();
  NotifyChanged();
}

// A pending edit is dropped, not posted. The table is saved when it has changes or its file is
// missing or empty. If the save throws, the table still closes and its unsaved changes are lost
// before the error goes on.
void TDataSet::Close() {
  if (!Active()) return;
  FState = TDataSetState::dsBrowse;
  FBuffer.clear();
  auto closeNow = [this] {
    ClearRows();
    FState = TDataSetState::dsInactive;
    FPos = -1;
    FEof = true;
    FChanged = false;
    FInFile = false;
    NotifyChanged();
  };
  try {
    if (!FFileName.empty() && (FChanged || FileIsMissingOrEmpty(FFileName))) SaveToFile();
  } catch (...) {
    closeNow();
    throw;
  }
  closeNow();
}

// A table not known to be in its file is planned whole. All unread parts and deferred fields are
// read first, so Content holds every row. Otherwise the plan is a change set of removed row
// numbers and written rows.
TDataSet::TPlannedWrite TDataSet::PlanWrite() {
  // Numbers are counted in the plan's own LastRecNo, so a write that fails leaves FLastRecNo and
  // the records as they were.
  TPlannedWrite plan{{&FDef, FFileName, {}, {}}, !FInFile, {}, FLastRecNo};
  if (plan.Whole) {
    ReadParts(nullptr);
    ReadDeferred(nullptr);
    plan.Write.Content = Content();
    return plan;
  }
  TTableChanges changes;
  changes.KnownNextAutoInc = FFileNextAutoInc;
  changes.NextAutoInc = FNextAutoInc;
  changes.Removed = FRemoved;
  // New rows are numbered after every row the file has had, in the order they were made, which
  // is their physical order.
  for (TRecord* record : FDirty) {
    // Deleted records stay in FDirty, but Delete cleared their Dirty flag, so they are skipped
    // here.
    if (record->Deleted || !record->Dirty) continue;
    std::int64_t recNo = record->RecNo;
    // RecNo 0 marks a row never written. For example, with FLastRecNo 7 two new rows get 8 and 9,
    // in FDirty order.
    if (recNo == 0) {
      recNo = ++plan.LastRecNo;
      plan.Numbered.emplace_back(record, recNo);
    }
    changes.Written.emplace_back(recNo, record->Values);
  }
  // The same rows under the same numbers, for a file that does not hold what was read from it.
  changes.Whole = [this] {
    if (HoldsUnread()) {
      throw EDatabaseError(Rtl::Format(
          u"Cannot write the table file \"%s\": it no longer holds the rows it held when it was "
          u"read",
          {FFileName}));
    }
    TTableContent content = Content();
    std::int64_t next = FLastRecNo;
    for (const TRecord& record : FRecords) {
      if (!record.Deleted) content.RecNos.push_back(record.RecNo != 0 ? record.RecNo : ++next);
    }
    return content;
  };
  plan.Write.Changes = std::move(changes);
  return plan;
}

// Runs only after a successful write. After a whole write, live rows are renumbered 1..n in
// FRecords order; for example, rows numbered 2, 5 and 9 become 1, 2 and 3. Otherwise the planned
// numbers are applied.
void TDataSet::Written(TPlannedWrite& plan) {
  if (plan.Whole) {
    std::int64_t recNo = 0;
    for (TRecord& record : FRecords) {
      if (!record.Deleted) record.RecNo = ++recNo;
    }
    FLastRecNo = recNo;
  } else {
    for (const auto& [record, recNo] : plan.Numbered) record->RecNo = recNo;
    FLastRecNo = plan.LastRecNo;
  }
  for (TRecord* record : FDirty) record->Dirty = false;
  FDirty.clear();
  FRemoved.clear();
  FInFile = true;
  FFileNextAutoInc = FNextAutoInc;
  FChanged = false;
  // What was written can no longer be taken back by Undo.
  EndUndo();
}

// If WriteTableFiles throws, Written does not run and the changes stay pending. A whole plan may
// already have read the unread rows, though.
void TDataSet::SaveToFile() {
  CheckActive();
  TPlannedWrite plan = PlanWrite();
  WriteTableFiles(std::span<const TTableWrite>(&plan.Write, 1));
  Written(plan);
}

// Both tables are planned before either is written, and both go to WriteTableFiles in one call.
// Their records are updated only after that call returns.
void TDataSet::SaveTogether(TDataSet& first, TDataSet& second) {
  first.CheckActive();
  second.CheckActive();
  TPlannedWrite plans[] = {first.PlanWrite(), second.PlanWrite()};
  const TTableWrite tables[] = {std::move(plans[0].Write), std::move(plans[1].Write)};
  WriteTableFiles(tables);
  first.Written(plans[0]);
  second.Written(plans[1]);
}

int TDataSet::RecordCount() const { return static_cast<int>(View().size()); }

// Null when the cursor is off the view, for example FPos -1 on an empty view.
const TDataSet::TRecord* TDataSet::Current() const {
  const std::vector<TRecord*>& view = View();
  if (FPos < 0 || FPos >= static_cast<int>(view.size())) return nullptr;
  return view[static_cast<size_t>(FPos)];
}

TDataSet::TRecord* TDataSet::Current() {
  return const_cast<TRecord*>(std::as_const(*this).Current());
}

// A binary search by key, valid because keys ascend in FRecords order. Deleted records still sit
// there, but they are not returned, so a bookmark to a deleted row fails.
TDataSet::TRecord* TDataSet::FindRecord(TBookmark key) {
  auto found = std::lower_bound(FRecords.begin(), FRecords.end(), key,
                                [](const TRecord& record, TBookmark k) { return record.Key < k; });
  if (found == FRecords.end() || found->Key != key || found->Deleted) return nullptr;
  return &*found;
}

// Pulls pending values from the controls, then posts if anything changed and cancels otherwise.
// The link list is copied, so a callback may add or remove links.
void TDataSet::CheckBrowseMode() {
  CheckActive();
  if (FState != TDataSetState::dsEdit && FState != TDataSetState::dsInsert) return;
  for (IDataLink* link : std::vector<IDataLink*>(FLinks)) link->UpdateData();
  if (FModified) {
    Post();
  } else {
    Cancel();
  }
}

void TDataSet::First() {
  CheckBrowseMode();
  FPos = View().empty() ? -1 : 0;
  FEof = View().empty();
  NotifyChanged();
}

void TDataSet::Next() {
  CheckBrowseMode();
  if (FPos + 1 < static_cast<int>(View().size())) {
    ++FPos;
    FEof = false;
    NotifyChanged();
  } else {
    // At the last row the cursor stays where it is, and no change is announced.
    FEof = true;
  }
}

// The new record exists only in FBuffer until Post. Meanwhile Value reads the buffer.
void TDataSet::Append() {
  CheckBrowseMode();
  FBuffer.assign(FDef.Fields.size(), TFieldValue{});
  FState = TDataSetState::dsInsert;
  if (OnNewRecord) OnNewRecord(*this);
  // What the new-record event fills in is the record's start, not a change by the user.
  FModified = false;
  NotifyChanged();
}

// Does nothing while already editing. With no current record it starts an insert instead.
void TDataSet::Edit() {
  CheckActive();
  if (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert) return;
  TRecord* record = Current();
  if (record == nullptr) {
    Append();
    return;
  }
  // The record is edited whole, as it is stored.
  ReadDeferred(record);
  // A copy: the stored record stays unchanged until Post.
  FBuffer = record->Values;
  FState = TDataSetState::dsEdit;
  FModified = false;
}

// Within an undo span, saves a record's state before its first change only. Later changes keep
// that first copy, so Undo goes back to the state at BeginUndo.
void TDataSet::Journal(TRecord* record) {
  if (!FUndoing || !FJournaled.insert(record->Key).second) return;
  FUndo.push_back({record, *record});
}

// Each record enters FDirty once. During an undo span the list therefore only grows, and Undo can
// cut it back to its earlier length.
void TDataSet::MarkDirty(TRecord* record) {
  if (record->Dirty) return;
  record->Dirty = true;
  FDirty.push_back(record);
}

// Pulls control values and calls BeforePost; if BeforePost throws, nothing is stored. While
// inserting, each Null auto-increment field takes the counter. For example, counter 10 gives the
// field 10 and moves the counter to 11, while a field the user set keeps its value.
void TDataSet::Post() {
  CheckEditing();
  for (IDataLink* link : std::vector<IDataLink*>(FLinks)) link->UpdateData();
  if (BeforePost) BeforePost(*this);
  TRecord* record = nullptr;
  if (FState == TDataSetState::dsInsert) {
    for (size_t i = 0; i < FDef.Fields.size(); ++i) {
      if (FDef.Fields[i].Type == TFieldType::ftAutoInc && IsNull(FBuffer[i])) {
        FBuffer[i] = FNextAutoInc++;
      }
    }
    // The new record gets a fresh key and RecNo 0 until it is written.
    record = &FRecords.emplace_back(TRecord{FNextKey++, std::move(FBuffer), 0, false, false});
    if (FUndoing) {
      // Before it, the row was not there.
      FJournaled.insert(record->Key);
      // The saved earlier state is an empty, deleted copy, so Undo turns the new record into a
      // deleted one and does not link it again.
      FUndo.push_back({record, TRecord{record->Key, {}, 0, false, true}});
    }
    MarkDirty(record);
    Link(record);
  } else {
    record = Current();
    if (record == nullptr) throw EDatabaseError(u"Record not found");
    Journal(record);
    // With no index field changed, the record keeps its place. With a filter it is always
    // relinked, because new values can change whether it passes.
    const bool samePlace = std::all_of(FIndexFields.begin(), FIndexFields.end(), [&](int field) {
      const size_t i = static_cast<size_t>(field);
      return CompareValues(record->Values[i], FBuffer[i]) == 0;
    });
    if (samePlace && FTerms.empty()) {
      record->Values = std::move(FBuffer);
    } else {
      // Unlink finds the record by its current values, so it must run before they are replaced.
      Unlink(record);
      record->Values = std::move(FBuffer);
      Link(record);
    }
    MarkDirty(record);
  }
  FBuffer.clear();
  FModified = false;
  FChanged = true;
  FState = TDataSetState::dsBrowse;
  // The posted record may fall outside the filter; PositionOf then gives -1 and the cursor is
  // clamped.
  const int position = PositionOf(record);
  if (position >= 0) {
    FPos = position;
    FEof = false;
  } else {
    ClampCursor();
  }
  NotifyChanged();
}

void TDataSet::Cancel() {
  if (FState != TDataSetState::dsEdit && FState != TDataSetState::dsInsert) return;
  FBuffer.clear();
  FModified = false;
  FState = TDataSetState::dsBrowse;
  NotifyChanged();
}

// While inserting, deleting only cancels the insert. Otherwise the record stays in FRecords marked
// Deleted, which keeps keys ordered and lets Undo restore it. Its values are freed by the swap.
void TDataSet::Delete() {
  CheckActive();
  if (FState == TDataSetState::dsInsert) {
    Cancel();
    return;
  }
  TRecord* record = Current();
  if (record == nullptr) throw EDatabaseError(u"Cannot perform this operation on an empty dataset");
  FState = TDataSetState::dsBrowse;
  FBuffer.clear();
  FModified = false;
  Journal(record);
  Unlink(record);
  // Only rows already in the file have a row number to remove there.
  if (record->RecNo != 0) FRemoved.push_back(record->RecNo);
  record->Deleted = true;
  record->Dirty = false;
  std::vector<TFieldValue>().swap(record->Values);
  FChanged = true;
  ClampCursor();
  NotifyChanged();
}

// Turns names into indexes and values into ValidValue form. It throws for unknown or deferred
// fields.
std::vector<std::pair<int, TFieldValue>> TDataSet::Wanted(TKeys keys) const {
  std::vector<std::pair<int, TFieldValue>> wanted;
  for (const auto& [name, value] : keys) {
    wanted.emplace_back(FieldIndex(name), ValidValue(value));
    CheckNotDeferred(wanted.back().first);
  }
  return wanted;
}

// Narrows the view to the run whose leading index fields equal the wanted values; callers still
// check every wanted value within it. For example, with index A;B, wanted B alone gives the whole
// view, and wanted A and C narrows by A only.
std::pair<size_t, size_t> TDataSet::IndexRange(
    const std::vector<TRecord*>& view, const std::vector<std::pair<int, TFieldValue>>& wanted,
    bool emptyTextIsNull) const {
  // The wanted values of the index's first fields, as far as they go.
  std::vector<std::pair<int, const TFieldValue*>> prefix;
  for (int field : FIndexFields) {
    auto found = std::find_if(wanted.begin(), wanted.end(),
                              [&](const auto& key) { return key.first == field; });
    if (found == wanted.end()) break;
    // A filter's empty text also takes Null, which sorts elsewhere.
    const String* text = std::get_if<String>(&found->second);
    // The prefix stops here, so this field and those after it do not narrow the range.
    if (emptyTextIsNull && text != nullptr && text->empty()) break;
    prefix.emplace_back(field, &found->second);
  }
  if (prefix.empty()) return {0, view.size()};
  auto compare = [&](const TRecord* record) {
    for (const auto& [field, value] : prefix) {
      int order = CompareValues(record->Values[static_cast<size_t>(field)], *value);
      if (order != 0) return order;
    }
    return 0;
  };
  // The view is sorted by Before, whose leading fields are the prefix, so partition_point finds
  // the run's bounds by binary search.
  auto first = std::partition_point(view.begin(), view.end(),
                                    [&](const TRecord* record) { return compare(record) < 0; });
  auto last = std::partition_point(first, view.end(),
                                   [&](const TRecord* record) { return compare(record) == 0; });
  return {static_cast<size_t>(first - view.begin()), static_cast<size_t>(last - view.begin())};
}

// Uses variant equality, so a value of another kind never matches; an integer 1 does not match a
// real 1.0.
int TDataSet::FirstMatch(const std::vector<std::pair<int, TFieldValue>>& wanted) const {
  const std::vector<TRecord*>& view = View();
  const auto [first, last] = IndexRange(view, wanted, false);
  for (size_t pos = first; pos < last; ++pos) {
    const TRecord& record = *view[pos];
    if (std::all_of(wanted.begin(), wanted.end(), [&](const auto& key) {
          return record.Values[static_cast<size_t>(key.first)] == key.second;
        })) {
      return static_cast<int>(pos);
    }
  }
  return -1;
}

// After a pending edit is settled, the cursor moves only when a match is found; otherwise false is
// returned and the cursor stays.
bool TDataSet::Locate(TKeys keys) {
  CheckBrowseMode();
  const int position = FirstMatch(Wanted(keys));
  if (position < 0) return false;
  FPos = position;
  FEof = false;
  NotifyChanged();
  return true;
}

// Returns the keys of every match in view order, without moving the cursor or settling an edit.
std::vector<TDataSet::TBookmark> TDataSet::Matching(TKeys keys) const {
  CheckActive();
  const std::vector<std::pair<int, TFieldValue>> wanted = Wanted(keys);
  const std::vector<TRecord*>& view = View();
  const auto [first, last] = IndexRange(view, wanted, false);
  std::vector<TBookmark> found;
  for (size_t pos = first; pos < last; ++pos) {
    const TRecord& record = *view[pos];
    if (std::all_of(wanted.begin(), wanted.end(), [&](const auto& key) {
          return record.Values[static_cast<size_t>(key.first)] == key.second;
        })) {
      found.push_back(record.Key);
    }
  }
  return found;
}

// The names are checked before anything changes, so a bad name leaves the order as it was. The
// same list returns early. Otherwise the cursor stays on the same record.
void TDataSet::SetIndexFieldNames(std::u16string_view names) {
  std::vector<int> fields = FieldList(names);
  for (int field : fields) CheckNotDeferred(field);
  if (Active()) CheckBrowseMode();
  if (fields == FIndexFields) return;
  FIndexFields = std::move(fields);
  if (Active()) {
    const TRecord* current = Current();
    SortOrder();
    FilterRows();
    FPos = current ? PositionOf(current) : -1;
    ClampCursor();
    NotifyChanged();
  }
}

namespace {

// One term of a filter, [Field] = 'text' or [Field] = 123, from its start; the rest follows it.
struct TParsedTerm {
  String Field;
  TFieldValue Value;
  std::u16string_view Rest;
};

// Needs the exact form '[' name '] = ' literal, spaces included. The name ends at the first ']'. A
// text literal is in single quotes, with a doubled quote for one quote: 'a''b' gives a'b. An
// unclosed quote fails.
std::optional<TParsedTerm> ParseTerm(std::u16string_view text) {
  const std::u16string_view middle = u"] = ";
  size_t close = text.find(u']');
  if (text.empty() || text.front() != u'[' || close == std::u16string_view::npos ||
      text.substr(close, middle.size()) != middle) {
    return std::nullopt;
  }
  TParsedTerm term{String(text.substr(1, close - 1)), {}, {}};
  std::u16string_view literal = text.substr(close + middle.size());
  if (!literal.empty() && literal.front() == u'\'') {
    String value;
    size_t i = 1;
    for (;; ++i) {
      if (i >= literal.size()) return std::nullopt;
      if (literal[i] == u'\'') {
        if (i + 1 < literal.size() && literal[i + 1] == u'\'') {
          ++i;
        } else {
          break;
        }
      }
      value += literal[i];
    }
    term.Value = std::move(value);
    term.Rest = literal.substr(i + 1);
    return term;
  }
  // A number is an optional '-' followed by digits. For example, "-12 and [B] = 1" gives -12 with
  // Rest " and [B] = 1".
  size_t digits = !literal.empty() && literal.front() == u'-' ? 1 : 0;
  const size_t sign = digits;
  std::int64_t value = 0;
  for (; digits < literal.size() && literal[digits] >= u'0' && literal[digits] <= u'9'; ++digits) {
    // Stops once value*10+9 could pass INT64_MAX, so some 19-digit values are refused.
    if (value > (INT64_MAX - 9) / 10) return std::nullopt;
    value = value * 10 + (literal[digits] - u'0');
  }
  // No digits, as in "-" or "x", is no term.
  if (digits == sign) return std::nullopt;
  term.Value = sign != 0 ? -value : value;
  term.Rest = literal.substr(digits);
  return term;
}

}  // namespace

// Terms are joined by exactly " and ". An empty filter gives no terms. The whole text is parsed
// before anything changes, so an invalid filter leaves the old one, and the cursor goes to the
// first row of the new view.
void TDataSet::SetFilter(std::u16string_view filter) {
  std::vector<TFilterTerm> terms;
  const std::u16string_view joint = u" and ";
  for (std::u16string_view rest = filter; !rest.empty();) {
    std::optional<TParsedTerm> term = ParseTerm(rest);
    if (!term || (!term->Rest.empty() && term->Rest.substr(0, joint.size()) != joint) ||
        term->Rest.size() == joint.size()) {
      throw EDatabaseError(u"Invalid filter: " + String(filter));
    }
    terms.push_back({FieldIndex(term->Field), std::move(term->Value)});
    CheckNotDeferred(terms.back().Field);
    rest = term->Rest.empty() ? term->Rest : term->Rest.substr(joint.size());
  }
  if (Active()) CheckBrowseMode();
  FFilter = String(filter);
  FTerms = std::move(terms);
  if (Active()) {
    FilterRows();
    FPos = View().empty() ? -1 : 0;
    FEof = View().empty();
    NotifyChanged();
  }
}

// A text term compares TextOf, so '' also matches Null and other non-text values. Other terms use
// variant equality, so the kind must match.
bool TDataSet::Passes(const TRecord& record) const {
  return std::all_of(FTerms.begin(), FTerms.end(), [&](const TFilterTerm& term) {
    const TFieldValue& value = record.Values[static_cast<size_t>(term.Field)];
    if (const String* text = std::get_if<String>(&term.Value)) return TextOf(value) == *text;
    return value == term.Value;
  });
}

// Index fields, then key: every record gets one place, with no ties. PositionOf, Link and Unlink
// rely on this.
bool TDataSet::Before(const TRecord* a, const TRecord* b) const {
  for (int field : FIndexFields) {
    int order =
        CompareValues(a->Values[static_cast<size_t>(field)], b->Values[static_cast<size_t>(field)]);
    if (order != 0) return order < 0;
  }
  return a->Key < b->Key;
}

void TDataSet::SortOrder() {
  auto byKey = [](const TRecord* a, const TRecord* b) { return a->Key < b->Key; };
  if (FIndexFields.empty()) {
    if (!std::is_sorted(FOrder.begin(), FOrder.end(), byKey)) {
      std::sort(FOrder.begin(), FOrder.end(), byKey);
    }
    return;
  }
  auto before = [this](const TRecord* a, const TRecord* b) { return Before(a, b); };
  // Rows that are in order already (a table written in it) are left so.
  if (std::is_sorted(FOrder.begin(), FOrder.end(), before)) return;
  // After the first index field: the others, then the key.
  auto rest = [this](const TRecord* a, const TRecord* b) {
    for (size_t i = 1; i < FIndexFields.size(); ++i) {
      const size_t field = static_cast<size_t>(FIndexFields[i]);
      int compared = CompareValues(a->Values[field], b->Values[field]);
      if (compared != 0) return compared < 0;
    }
    return a->Key < b->Key;
  };
  // The first index field is compared inside SortByFirstField; the later fields and the key by
  // rest.
  SortByFirstField(rest);
}

// If any record's first field is neither text nor Null, it falls back to a sort by Before, and the
// keys built so far go unused.
void TDataSet::SortByFirstField(const std::function<bool(const TRecord*, const TRecord*)>& rest) {
  const size_t first = static_cast<size_t>(FIndexFields.front());
  // Texts (and Nulls, which come first) are copied side by side, so that the sort reads them
  // from one block rather than from every record's own.
  struct TKey {
    size_t Offset = 0;
    size_t Length = 0;
    bool Null = true;
    TRecord* Record = nullptr;
  };
  std::vector<TKey> keys;
  keys.reserve(FOrder.size());
  std::u16string texts;
  for (TRecord* record : FOrder) {
    const TFieldValue& value = record->Values[first];
    if (const String* text = std::get_if<String>(&value)) {
      keys.push_back({texts.size(), text->size(), false, record});
      texts += *text;
    } else if (IsNull(value)) {
      keys.push_back({0, 0, true, record});
    } else {
      // Numbers and moments compare cheaply as they are.
      std::sort(FOrder.begin(), FOrder.end(),
                [this](const TRecord* a, const TRecord* b) { return Before(a, b); });
      return;
    }
  }
  // The view is made after every append, because appending may move the buffer.
  const std::u16string_view all = texts;
  std::sort(keys.begin(), keys.end(), [&](const TKey& a, const TKey& b) {
    if (a.Null != b.Null) return a.Null;
    if (!a.Null) {
      // Compares by code unit, the same order CompareValues gives texts.
      const int order = all.substr(a.Offset, a.Length).compare(all.substr(b.Offset, b.Length));
      if (order != 0) return order < 0;
    }
    return rest(a.Record, b.Record);
  });
  for (size_t i = 0; i < keys.size(); ++i) FOrder[i] = keys[i].Record;
}

// Without terms FFiltered stays empty. Otherwise only the range matching the leading terms is
// scanned, and every term is checked by Passes.
void TDataSet::FilterRows() {
  FFiltered.clear();
  if (FTerms.empty()) return;
  std::vector<std::pair<int, TFieldValue>> wanted;
  for (const TFilterTerm& term : FTerms) wanted.emplace_back(term.Field, term.Value);
  const auto [first, last] = IndexRange(FOrder, wanted, true);
  for (size_t pos = first; pos < last; ++pos) {
    if (Passes(*FOrder[pos])) FFiltered.push_back(FOrder[pos]);
  }
}

// A binary search by Before. It gives -1 when the record is not in the view. The record's values
// must be the ones it had when it was linked.
int TDataSet::PositionOf(const TRecord* record) const {
  const std::vector<TRecord*>& view = View();
  auto found =
      std::lower_bound(view.begin(), view.end(), record,
                       [this](const TRecord* a, const TRecord* b) { return Before(a, b); });
  if (found == view.end() || *found != record) return -1;
  return static_cast<int>(found - view.begin());
}

void TDataSet::Link(TRecord* record) {
  auto before = [this](const TRecord* a, const TRecord* b) { return Before(a, b); };
  // Inserts the record into FOrder, and into FFiltered only when a filter is set and the record
  // passes it.
  FOrder.insert(std::upper_bound(FOrder.begin(), FOrder.end(), record, before), record);
  if (!FTerms.empty() && Passes(*record)) {
    FFiltered.insert(std::upper_bound(FFiltered.begin(), FFiltered.end(), record, before), record);
  }
}

// Removes the record from both lists. A list that does not hold it stays as it is.
void TDataSet::Unlink(TRecord* record) {
  auto before = [this](const TRecord* a, const TRecord* b) { return Before(a, b); };
  for (std::vector<TRecord*>* rows : {&FOrder, &FFiltered}) {
    auto found = std::lower_bound(rows->begin(), rows->end(), record, before);
    if (found != rows->end() && *found == record) rows->erase(found);
  }
}

// Keeps the cursor inside the view. For example, with FPos 4 and a view shrunk to 4 rows, FPos
// becomes 3. An empty view gives -1 and Eof.
void TDataSet::ClampCursor() {
  const int size = static_cast<int>(View().size());
  FPos = size == 0 ? -1 : std::clamp(FPos, 0, size - 1);
  FEof = size == 0;
}

TDataSet::TBookmark TDataSet::Bookmark() const {
  const TRecord* record = Current();
  // 0 when there is no current record.
  return record ? record->Key : 0;
}

// False for a deleted or unknown record, and for one the filter hides; the cursor then stays.
bool TDataSet::GotoBookmark(TBookmark bookmark) {
  CheckBrowseMode();
  const TRecord* record = FindRecord(bookmark);
  const int position = record ? PositionOf(record) : -1;
  if (position < 0) return false;
  FPos = position;
  FEof = false;
  NotifyChanged();
  return true;
}

const TFieldValue& TDataSet::Value(std::u16string_view field) const {
  return Value(FieldIndex(field));
}

// While editing or inserting this reads the pending buffer, otherwise the current record,
// otherwise the shared Null. at() throws for a bad index.
const TFieldValue& TDataSet::Value(int field) const {
  size_t i = static_cast<size_t>(field);
  if (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert) return FBuffer.at(i);
  const TRecord* record = Current();
  return record ? record->Values.at(i) : NullValue();
}

const TFieldValue& TDataSet::StoredValue(std::u16string_view field) const {
  const size_t i = static_cast<size_t>(FieldIndex(field));
  // Ignores pending edits. While inserting there is no stored record, so this is Null.
  const TRecord* record = FState == TDataSetState::dsInsert ? nullptr : Current();
  return record ? record->Values.at(i) : NullValue();
}

// One value per row, in view order. Deferred fields are refused.
std::vector<TFieldValue> TDataSet::FieldValues(std::u16string_view field) const {
  const size_t i = static_cast<size_t>(FieldIndex(field));
  CheckNotDeferred(static_cast<int>(i));
  std::vector<TFieldValue> values;
  values.reserve(View().size());
  for (const TRecord* record : View()) values.push_back(record->Values[i]);
  return values;
}

String TDataSet::AsString(std::u16string_view field) const {
  const TFieldValue& value = Value(field);
  // Integers and reals are formatted, texts come as they are, and every other kind gives empty
  // text.
  if (const auto* integer = std::get_if<std::int64_t>(&value)) return Rtl::IntToStr(*integer);
  if (const auto* real = std::get_if<double>(&value)) return Rtl::FloatToStr(*real);
  return TextOf(value);
}

// Null suits any field. A text field's length counts UTF-16 code units: with Size 10, an 11-unit
// text throws.
void TDataSet::CheckValue(int field, const TFieldValue& value) const {
  const TFieldDef& def = FDef.Fields.at(static_cast<size_t>(field));
  if (IsNull(value)) return;
  bool suits = false;
  switch (def.Type) {
    case TFieldType::ftAutoInc:
    case TFieldType::ftLargeint:
      suits = std::holds_alternative<std::int64_t>(value);
      break;
    case TFieldType::ftFloat:
      suits = std::holds_alternative<double>(value);
      break;
    case TFieldType::ftString:
    case TFieldType::ftMemo:
      suits = std::holds_alternative<String>(value);
      break;
    case TFieldType::ftDateTime:
      suits = std::holds_alternative<TDateTime>(value);
      break;
  }
  if (!suits) throw EDatabaseError(Rtl::Format(u"Invalid value for field '%s'", {def.Name}));
  if (def.Type == TFieldType::ftString) {
    const String& text = std::get<String>(value);
    if (text.size() > static_cast<size_t>(def.Size)) {
      throw EDatabaseError(
          Rtl::Format(u"Text of %d characters is too long for field '%s' (%d at most)",
                      {Rtl::IntToStr(static_cast<std::int64_t>(text.size())), def.Name,
                       Rtl::IntToStr(def.Size)}));
    }
  }
}

void TDataSet::SetValue(std::u16string_view field, TFieldValue value) {
  SetValue(FieldIndex(field), std::move(value));
}

void TDataSet::SetValue(int field, TFieldValue value) {
  CheckEditing();
  // Lone surrogates are replaced before the check; the length stays the same.
  value = ValidValue(std::move(value));
  CheckValue(field, value);
  FBuffer.at(static_cast<size_t>(field)) = std::move(value);
  // Marks the edit as changed, so CheckBrowseMode posts it rather than cancelling.
  FModified = true;
  NotifyField(field);
}

void TDataSet::AddLink(IDataLink* link) {
  // A null link or one already held is ignored.
  if (link != nullptr && std::find(FLinks.begin(), FLinks.end(), link) == FLinks.end()) {
    FLinks.push_back(link);
  }
}

void TDataSet::RemoveLink(IDataLink* link) { std::erase(FLinks, link); }

void TDataSet::NotifyChanged() {
  // The record the cursor came to is read whole, so that the controls show it; when it cannot
  // be, its deferred fields stay Null, and Edit says why.
  if (TRecord* record = Current(); record != nullptr && record->Deferred) {
    try {
      ReadDeferred(record);
    } catch (const Rtl::Exception&) {
    }
  }
  // Copied so that a link may add or remove links while being told.
  for (IDataLink* link : std::vector<IDataLink*>(FLinks)) link->DataSetChanged();
}

void TDataSet::NotifyField(int field) {
  for (IDataLink* link : std::vector<IDataLink*>(FLinks)) link->FieldChanged(field);
}

// Live rows in FRecords order, without row numbers; Written's whole renumbering follows the same
// order.
TTableContent TDataSet::Content() const {
  TTableContent content;
  content.NextAutoInc = FNextAutoInc;
  content.Rows.reserve(FRecords.size());
  for (const TRecord& record : FRecords) {
    if (!record.Deleted) content.Rows.push_back(record.Values);
  }
  return content;
}

// Ends any earlier span and records the counters and list lengths that Undo restores. A span also
// ends at Written, ClearRows and Undo.
void TDataSet::BeginUndo() {
  CheckActive();
  EndUndo();
  FUndoing = true;
  FUndoNextAutoInc = FNextAutoInc;
  FUndoChanged = FChanged;
  FUndoDirty = FDirty.size();
  FUndoRemoved = FRemoved.size();
}

// Replays the journal newest first, restoring each record's saved state and relinking it. Records
// inserted during the span become deleted. FDirty and FRemoved are cut back to their earlier
// lengths; the restored records carry their earlier Dirty flags.
void TDataSet::Undo() {
  if (!FUndoing) return;
  FState = TDataSetState::dsBrowse;
  FBuffer.clear();
  FModified = false;
  for (auto entry = FUndo.rbegin(); entry != FUndo.rend(); ++entry) {
    TRecord* record = entry->Record;
    // Unlink searches by the record's current values, so it must run before the saved state is
    // copied back.
    if (!record->Deleted) Unlink(record);
    *record = std::move(entry->Before);
    if (!record->Deleted) Link(record);
  }
  FNextAutoInc = FUndoNextAutoInc;
  FChanged = FUndoChanged;
  FDirty.resize(FUndoDirty);
  FRemoved.resize(FUndoRemoved);
  EndUndo();
  ClampCursor();
  NotifyChanged();
}

void TDataSet::EndUndo() {
  FUndoing = false;
  FUndo.clear();
  FJournaled.clear();
}

}  // namespace Zorvan
