// The application's data sets: records, cursor, states, index order, filter and events.
#include "app/data_set.hpp"

#include <algorithm>

#include "app/table_file.hpp"
#include "core/rtl/format.hpp"

namespace Zorvan {

namespace {

const TFieldValue& NullValue() {
  static const TFieldValue null;
  return null;
}

String FieldText(const TFieldValue& value) {
  if (const String* text = std::get_if<String>(&value)) return *text;
  return {};
}

// Index order: Null first, then by value; texts compare by code unit (case-sensitive).
int CompareValues(const TFieldValue& a, const TFieldValue& b) {
  if (a.index() != b.index()) return a.index() < b.index() ? -1 : 1;
  auto order = [](const auto& x, const auto& y) -> int {
    using T = std::decay_t<decltype(x)>;
    if constexpr (std::is_same_v<T, std::monostate>) {
      return 0;
    } else {
      return x < y ? -1 : (y < x ? 1 : 0);
    }
  };
  return std::visit([&](const auto& x) { return order(x, std::get<std::decay_t<decltype(x)>>(b)); },
                    a);
}

}  // namespace

bool IsNull(const TFieldValue& value) { return std::holds_alternative<std::monostate>(value); }

String ValidUtf16(String text) {
  auto high = [](char16_t c) { return c >= 0xD800 && c <= 0xDBFF; };
  auto low = [](char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; };
  for (size_t i = 0; i < text.size(); ++i) {
    if (high(text[i]) && i + 1 < text.size() && low(text[i + 1])) {
      ++i;
    } else if (high(text[i]) || low(text[i])) {
      text[i] = u'\uFFFD';
    }
  }
  return text;
}

namespace {

TFieldValue ValidValue(TFieldValue value) {
  if (String* text = std::get_if<String>(&value)) *text = ValidUtf16(std::move(*text));
  return value;
}

}  // namespace

TDataSet::TDataSet(const TTableDef& def) : FDef(def) {}

TDataSet::~TDataSet() = default;

int TDataSet::FieldIndex(std::u16string_view name) const {
  for (size_t i = 0; i < FDef.Fields.size(); ++i) {
    if (FDef.Fields[i].Name == name) return static_cast<int>(i);
  }
  throw EDatabaseError(Rtl::Format(u"Field '%s' not found", {name}));
}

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

void TDataSet::Load(TTableContent content) {
  FRecords.clear();
  FBuffer.clear();
  FModified = false;
  FOpenFailure.clear();
  std::int64_t maxAutoInc = 0;
  for (auto& row : content.Rows) {
    row.resize(FDef.Fields.size());
    for (size_t i = 0; i < FDef.Fields.size(); ++i) {
      if (FDef.Fields[i].Type != TFieldType::ftAutoInc) continue;
      if (const auto* id = std::get_if<std::int64_t>(&row[i]))
        maxAutoInc = std::max(maxAutoInc, *id);
    }
    FRecords.push_back({FNextKey++, std::move(row)});
  }
  FNextAutoInc = std::max(content.NextAutoInc, maxAutoInc + 1);
  FState = TDataSetState::dsBrowse;
  FPos = -1;
  Rebuild(0);
  FPos = FView.empty() ? -1 : 0;
  FEof = FView.empty();
  NotifyChanged();
}

void TDataSet::CreateDataSet() {
  Load({});
  FChanged = false;
}

void TDataSet::Open() {
  if (Active()) return;
  if (FFileName.empty()) throw EDatabaseError(u"No file name for table " + FDef.Name);
  try {
    Load(ReadTableFile(FDef, FFileName));
  } catch (const Rtl::Exception& e) {
    FOpenFailure = e.Message();
    throw;
  }
  FChanged = false;
}

void TDataSet::Close() {
  if (!Active()) return;
  FState = TDataSetState::dsBrowse;
  FBuffer.clear();
  auto closeNow = [this] {
    FState = TDataSetState::dsInactive;
    FRecords.clear();
    FView.clear();
    FPos = -1;
    FEof = true;
    FChanged = false;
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

void TDataSet::SaveToFile() {
  CheckActive();
  TTableWrite table{&FDef, FFileName, Content(), {}};
  WriteTableFiles(std::span<const TTableWrite>(&table, 1));
  FChanged = false;
}

void TDataSet::SaveTogether(TDataSet& first, TDataSet& second) {
  first.CheckActive();
  second.CheckActive();
  TTableWrite tables[] = {{&first.FDef, first.FFileName, first.Content(), {}},
                          {&second.FDef, second.FFileName, second.Content(), {}}};
  WriteTableFiles(tables);
  first.FChanged = false;
  second.FChanged = false;
}

int TDataSet::RecordCount() const { return static_cast<int>(FView.size()); }

const TDataSet::TRecord* TDataSet::Current() const {
  if (FPos < 0 || FPos >= static_cast<int>(FView.size())) return nullptr;
  return &FRecords[FView[static_cast<size_t>(FPos)]];
}

TDataSet::TRecord* TDataSet::Current() {
  return const_cast<TRecord*>(std::as_const(*this).Current());
}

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
  FPos = FView.empty() ? -1 : 0;
  FEof = FView.empty();
  NotifyChanged();
}

void TDataSet::Next() {
  CheckBrowseMode();
  if (FPos + 1 < static_cast<int>(FView.size())) {
    ++FPos;
    FEof = false;
    NotifyChanged();
  } else {
    FEof = true;
  }
}

void TDataSet::Append() {
  CheckBrowseMode();
  FBuffer.assign(FDef.Fields.size(), TFieldValue{});
  FState = TDataSetState::dsInsert;
  if (OnNewRecord) OnNewRecord(*this);
  // What the new-record event fills in is the record's start, not a change by the user.
  FModified = false;
  NotifyChanged();
}

void TDataSet::Edit() {
  CheckActive();
  if (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert) return;
  const TRecord* record = Current();
  if (record == nullptr) {
    Append();
    return;
  }
  FBuffer = record->Values;
  FState = TDataSetState::dsEdit;
  FModified = false;
}

void TDataSet::Post() {
  CheckEditing();
  for (IDataLink* link : std::vector<IDataLink*>(FLinks)) link->UpdateData();
  if (BeforePost) BeforePost(*this);
  TBookmark key = 0;
  if (FState == TDataSetState::dsInsert) {
    for (size_t i = 0; i < FDef.Fields.size(); ++i) {
      if (FDef.Fields[i].Type == TFieldType::ftAutoInc && IsNull(FBuffer[i])) {
        FBuffer[i] = FNextAutoInc++;
      }
    }
    key = FNextKey++;
    FRecords.push_back({key, std::move(FBuffer)});
  } else {
    TRecord* record = Current();
    if (record == nullptr) throw EDatabaseError(u"Record not found");
    key = record->Key;
    record->Values = std::move(FBuffer);
  }
  FBuffer.clear();
  FModified = false;
  FChanged = true;
  FState = TDataSetState::dsBrowse;
  Rebuild(key);
  NotifyChanged();
}

void TDataSet::Cancel() {
  if (FState != TDataSetState::dsEdit && FState != TDataSetState::dsInsert) return;
  FBuffer.clear();
  FModified = false;
  FState = TDataSetState::dsBrowse;
  NotifyChanged();
}

void TDataSet::Delete() {
  CheckActive();
  if (FState == TDataSetState::dsInsert) {
    Cancel();
    return;
  }
  const TRecord* record = Current();
  if (record == nullptr) throw EDatabaseError(u"Cannot perform this operation on an empty dataset");
  FState = TDataSetState::dsBrowse;
  FBuffer.clear();
  FModified = false;
  size_t index = FView[static_cast<size_t>(FPos)];
  FRecords.erase(FRecords.begin() + static_cast<std::ptrdiff_t>(index));
  FChanged = true;
  Rebuild(0);
  NotifyChanged();
}

bool TDataSet::Locate(std::initializer_list<std::pair<std::u16string_view, TFieldValue>> keys) {
  CheckBrowseMode();
  std::vector<std::pair<int, TFieldValue>> wanted;
  for (const auto& [name, value] : keys) wanted.emplace_back(FieldIndex(name), ValidValue(value));
  for (size_t pos = 0; pos < FView.size(); ++pos) {
    const TRecord& record = FRecords[FView[pos]];
    bool match = std::all_of(wanted.begin(), wanted.end(), [&](const auto& key) {
      return record.Values[static_cast<size_t>(key.first)] == key.second;
    });
    if (match) {
      FPos = static_cast<int>(pos);
      FEof = false;
      NotifyChanged();
      return true;
    }
  }
  return false;
}

void TDataSet::SetIndexFieldNames(std::u16string_view names) {
  std::vector<int> fields;
  while (!names.empty()) {
    size_t end = names.find(u';');
    std::u16string_view name = names.substr(0, end);
    if (!name.empty()) fields.push_back(FieldIndex(name));
    names = end == std::u16string_view::npos ? std::u16string_view{} : names.substr(end + 1);
  }
  if (Active()) CheckBrowseMode();
  FIndexFields = std::move(fields);
  if (Active()) {
    const TRecord* record = Current();
    Rebuild(record ? record->Key : 0);
    NotifyChanged();
  }
}

void TDataSet::SetFilter(std::u16string_view filter) {
  int field = -1;
  String value;
  if (!filter.empty()) {
    // The one form the program uses: [Field] = 'text', quotes inside doubled.
    size_t close = filter.find(u']');
    const std::u16string_view middle = u"] = '";
    if (filter.front() != u'[' || close == std::u16string_view::npos ||
        filter.substr(close, middle.size()) != middle || filter.back() != u'\'' ||
        filter.size() < close + middle.size() + 1) {
      throw EDatabaseError(u"Invalid filter: " + String(filter));
    }
    field = FieldIndex(filter.substr(1, close - 1));
    std::u16string_view quoted = filter.substr(close + middle.size());
    quoted.remove_suffix(1);
    for (size_t i = 0; i < quoted.size(); ++i) {
      if (quoted[i] == u'\'') {
        if (i + 1 >= quoted.size() || quoted[i + 1] != u'\'') {
          throw EDatabaseError(u"Invalid filter: " + String(filter));
        }
        ++i;
      }
      value += quoted[i];
    }
  }
  if (Active()) CheckBrowseMode();
  FFilter = String(filter);
  FFilterField = field;
  FFilterValue = std::move(value);
  if (Active()) {
    Rebuild(0);
    FPos = FView.empty() ? -1 : 0;
    FEof = FView.empty();
    NotifyChanged();
  }
}

bool TDataSet::Passes(const TRecord& record) const {
  if (FFilterField < 0) return true;
  return FieldText(record.Values[static_cast<size_t>(FFilterField)]) == FFilterValue;
}

bool TDataSet::Before(const TRecord& a, const TRecord& b) const {
  for (int field : FIndexFields) {
    int order =
        CompareValues(a.Values[static_cast<size_t>(field)], b.Values[static_cast<size_t>(field)]);
    if (order != 0) return order < 0;
  }
  return false;
}

void TDataSet::Rebuild(TBookmark keep) {
  FView.clear();
  for (size_t i = 0; i < FRecords.size(); ++i) {
    if (Passes(FRecords[i])) FView.push_back(i);
  }
  std::stable_sort(FView.begin(), FView.end(),
                   [this](size_t a, size_t b) { return Before(FRecords[a], FRecords[b]); });
  if (keep != 0) {
    auto found =
        std::find_if(FView.begin(), FView.end(), [&](size_t i) { return FRecords[i].Key == keep; });
    if (found != FView.end()) {
      FPos = static_cast<int>(found - FView.begin());
      FEof = false;
      return;
    }
  }
  FPos = FView.empty() ? -1 : std::clamp(FPos, 0, static_cast<int>(FView.size()) - 1);
  FEof = FView.empty();
}

TDataSet::TBookmark TDataSet::Bookmark() const {
  const TRecord* record = Current();
  return record ? record->Key : 0;
}

bool TDataSet::GotoBookmark(TBookmark bookmark) {
  CheckBrowseMode();
  for (size_t pos = 0; pos < FView.size(); ++pos) {
    if (FRecords[FView[pos]].Key == bookmark) {
      FPos = static_cast<int>(pos);
      FEof = false;
      NotifyChanged();
      return true;
    }
  }
  return false;
}

const TFieldValue& TDataSet::Value(std::u16string_view field) const {
  return Value(FieldIndex(field));
}

const TFieldValue& TDataSet::Value(int field) const {
  size_t i = static_cast<size_t>(field);
  if (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert) return FBuffer.at(i);
  const TRecord* record = Current();
  return record ? record->Values.at(i) : NullValue();
}

String TDataSet::AsString(std::u16string_view field) const {
  const TFieldValue& value = Value(field);
  if (const auto* integer = std::get_if<std::int64_t>(&value)) return Rtl::IntToStr(*integer);
  if (const auto* real = std::get_if<double>(&value)) return Rtl::FloatToStr(*real);
  return FieldText(value);
}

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
  value = ValidValue(std::move(value));
  CheckValue(field, value);
  FBuffer.at(static_cast<size_t>(field)) = std::move(value);
  FModified = true;
  NotifyField(field);
}

void TDataSet::AddLink(IDataLink* link) {
  if (link != nullptr && std::find(FLinks.begin(), FLinks.end(), link) == FLinks.end()) {
    FLinks.push_back(link);
  }
}

void TDataSet::RemoveLink(IDataLink* link) { std::erase(FLinks, link); }

void TDataSet::NotifyChanged() {
  for (IDataLink* link : std::vector<IDataLink*>(FLinks)) link->DataSetChanged();
}

void TDataSet::NotifyField(int field) {
  for (IDataLink* link : std::vector<IDataLink*>(FLinks)) link->FieldChanged(field);
}

TTableContent TDataSet::Content() const {
  TTableContent content;
  content.NextAutoInc = FNextAutoInc;
  content.Rows.reserve(FRecords.size());
  for (const TRecord& record : FRecords) content.Rows.push_back(record.Values);
  return content;
}

void TDataSet::RestoreContent(TTableContent content, bool changedSinceSave) {
  CheckActive();
  Load(std::move(content));
  FChanged = changedSinceSave;
}

}  // namespace Zorvan
