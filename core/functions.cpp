// Zuvevoru.Functions: the function root, the monotype bases and the function set.
#include "core/functions.hpp"

#include <algorithm>
#include <cassert>
#include <limits>

#include "core/base_text.hpp"
#include "core/base_utilities.hpp"
#include "core/exceptions.hpp"
#include "core/syntactic_builder.hpp"

namespace Zuvevoru {

namespace {

// Clamps a size to the int range so the counts in the count exceptions cannot overflow: 3 stays 3,
// while any size above the largest int becomes that largest int.
int CountOf(std::size_t size) {
  return static_cast<int>(std::min<std::size_t>(size, std::numeric_limits<int>::max()));
}

}  // namespace

// --- TFunction ----------------------------------------------------------------------------------

ZORVAN_DEFINE_CLASS(TFunction, Rtl::TObject)

const TFunctionTypes TFunction::NoTypes;

// Builds fresh arrays through the virtual makers, so it must run after construction. Calling it
// again frees the previous owned arrays, so references taken earlier from ParameterTypes or
// ArgumentTypes must not be used afterwards.
void TFunction::Initialize() {
  auto types = std::make_unique<TFunctionTypes>();
  types->Parameters = MakeParameterTypes();
  types->Arguments = MakeArgumentTypes();
  types->Result = MakeResultType();
  FOwnTypes = std::move(types);
  FTypes = FOwnTypes.get();
}

// Drops any arrays this function owned and only borrows the shared ones, which Initialized then
// reports as set.
void TFunction::Initialize(const TFunctionTypes& shared) {
  FOwnTypes.reset();
  FTypes = &shared;
}

// Each failure returns null rather than throwing: a missing descriptor, a descriptor without a
// factory, a class outside TFunction's line, or a factory that makes nothing.
std::unique_ptr<TFunction> TFunction::Create(Rtl::TClass c) {
  if (c == nullptr || c->Create == nullptr || !c->InheritsFrom(ClassInfo())) return nullptr;
  std::unique_ptr<Rtl::TObject> object = c->Create();
  if (object == nullptr) return nullptr;
  // A descriptor's factory makes the class it describes, and its parent descriptors are those
  // of the class's C++ bases (DescribeClass checks that): the object is a TFunction.
  assert(dynamic_cast<TFunction*>(object.get()) != nullptr);
  // Ownership passes from the object pointer to the function pointer without a copy; release comes
  // only after every check has passed.
  std::unique_ptr<TFunction> result(static_cast<TFunction*>(object.release()));
  result->Initialize();
  return result;
}

// The expected count is the size of the type array, not GetParameterCount, matching what Calculate
// compares against.
void TFunction::RaiseParameterCount(std::size_t got) const {
  throw EParameterCount(CountOf(ParameterTypes().size()), CountOf(got));
}

void TFunction::RaiseArgumentCount(std::size_t got) const {
  throw EArgumentCount(CountOf(ArgumentTypes().size()), CountOf(got));
}

// A default TNoValue has kind nvElsewhere and offset 0.
TNoValue TFunction::NoValueOf(std::span<const TFloat>) const { return {}; }

// Returning -1 tells callers to calculate every argument.
int TFunction::ChosenArgument(std::span<const TValue>) const { return -1; }

// The builder writes only the name and the two type lists; the arrow and the parenthesised result
// type are appended here.
String TFunction::ToString() const {
  String out = TBuilder::BuildFunction(Name(), TUtilities::GetTypeNames(ParameterTypes()),
                                       TUtilities::GetTypeNames(ArgumentTypes()));
  return out.append(u"->(").append(TUtilities::TypeToString(ResultType())).append(u")");
}

// Uses the virtual counts rather than the type arrays, so it gives the full template even before
// Initialize. With replacer x, one parameter and one argument, the result is root{x}(x).
String TFunction::ToTemplate(const String& replacer) const {
  return TBuilder::BuildFunction(Name(), TBuilder::MakeList(replacer, ParameterCount(), false),
                                 TBuilder::MakeList(replacer, ArgumentCount(), false));
}

// --- monotype bases -----------------------------------------------------------------------------

ZORVAN_DEFINE_CLASS(TMonotypeFunction, TFunction)
ZORVAN_DEFINE_CLASS(TBaseElementaryFunction, TMonotypeFunction)
ZORVAN_DEFINE_CLASS(TBaseRealElementaryFunction, TBaseElementaryFunction)
ZORVAN_DEFINE_CLASS(TBaseComplexElementaryFunction, TBaseElementaryFunction)
ZORVAN_DEFINE_CLASS(TRealElementaryFunction, TBaseRealElementaryFunction)
ZORVAN_DEFINE_CLASS(TRealParametricElementaryFunction, TBaseRealElementaryFunction)
ZORVAN_DEFINE_CLASS(TComplexElementaryFunction, TBaseComplexElementaryFunction)
ZORVAN_DEFINE_CLASS(TComplexParametricElementaryFunction, TBaseComplexElementaryFunction)
ZORVAN_DEFINE_CLASS(TBaseSpecialFunction, TMonotypeFunction)
ZORVAN_DEFINE_CLASS(TBaseRealSpecialFunction, TBaseSpecialFunction)
ZORVAN_DEFINE_CLASS(TRealSpecialFunction, TBaseRealSpecialFunction)

TTypeArray TMonotypeFunction::MakeArgumentTypes() const {
  // A negative count gives an empty array; otherwise every argument takes the result type, so a
  // count of 2 with result Float gives [Float, Float].
  return TTypeArray(static_cast<std::size_t>(std::max(GetArgumentCount(), 0)), MakeResultType());
}

TTypeArray TMonotypeFunction::MakeParameterTypes() const {
  return TTypeArray(static_cast<std::size_t>(std::max(GetParameterCount(), 0)), MakeResultType());
}

// Only a list of exactly one parameter is forwarded; an empty list or two values give nvElsewhere.
TNoValue TRealParametricElementaryFunction::NoValueOf(std::span<const TFloat> parameters) const {
  if (parameters.size() != 1) return {};
  return NoValue(parameters.front());
}

// Calculate has already checked both lengths, so index 0 exists in each list.
TValue TRealParametricElementaryFunction::DoCalculate(std::span<const TValue> parameters,
                                                      std::span<const TValue> arguments) const {
  const TFloat p = parameters[0].AsFloat();
  return TValue::From(Evaluate(p, arguments[0].AsFloat()));
}

// The parameter list is empty here, because GetParameterCount is 0.
TValue TComplexElementaryFunction::DoCalculate(std::span<const TValue>,
                                               std::span<const TValue> arguments) const {
  return TValue::From(Evaluate(Zovazadidu::AsComplex(arguments[0])));
}

TValue TComplexParametricElementaryFunction::DoCalculate(std::span<const TValue> parameters,
                                                         std::span<const TValue> arguments) const {
  const TComplex p = Zovazadidu::AsComplex(parameters[0]);
  return TValue::From(Evaluate(p, Zovazadidu::AsComplex(arguments[0])));
}

// --- generic templates --------------------------------------------------------------------------

String Detail::GenericFunctionClassName(const char* base, std::initializer_list<PTypeInfo> types) {
  // Each descriptor is turned into its type name, and the names are joined with commas inside the
  // generic brackets after base.
  TStringArray names;
  for (const PTypeInfo t : types) names.push_back(TUtilities::TypeToString(t));
  return TUtilities::BuildGeneric(Rtl::AsciiText(base), TBuilder::MakeList(names, u","));
}

// --- TFunctionSet -------------------------------------------------------------------------------

ZORVAN_DEFINE_CLASS(TFunctionSet, Rtl::TObject)

std::size_t TFunctionSet::TIndex::Find(std::u16string_view name) const {
  // Sorted holds numbers into Names ordered by name, so a binary search finds the first entry
  // whose name is not less than the key. The equality test then separates a real hit from the
  // point where the name would be inserted.
  const auto at = std::lower_bound(Sorted.begin(), Sorted.end(), name,
                                   [this](std::size_t n, std::u16string_view key) {
                                     return std::u16string_view(Names[n].Name) < key;
                                   });
  if (at == Sorted.end() || Names[*at].Name != name) return std::u16string_view::npos;
  return *at;
}

// The dictionary exists from the start, so lookups on a new set reach an empty table rather than
// no dictionary.
TFunctionSet::TFunctionSet() { CreateDictionary(); }

TFunctionSet::~TFunctionSet() { FreeAll(); }

void TFunctionSet::CreateDictionary() {
  if (!FData) FData.emplace();
}

// After this FData is empty, so Count returns 0 and GetList returns nothing until CreateDictionary
// runs again.
void TFunctionSet::FreeAll() {
  if (!FData) return;
  // The names from the last to the first, each name's functions from the last to the first:
  // the table from its end. What the functions share goes after them.
  std::vector<std::unique_ptr<TFunction>>& table = FData->Table;
  while (!table.empty()) table.pop_back();
  // Resetting the dictionary frees its own index and drops Owner only after every function has
  // already gone.
  FData.reset();
}

// Recreating the dictionary right after freeing keeps the set usable for Add.
void TFunctionSet::Clear() {
  FreeAll();
  CreateDictionary();
}

// Copy on write: an index borrowed by Fill is copied before its first change, so the shared index
// itself is never altered. A set with no index gets an empty one.
TFunctionSet::TIndex& TFunctionSet::OwnIndex() {
  if (!FData->Own) {
    FData->Own =
        FData->Index ? std::make_unique<TIndex>(*FData->Index) : std::make_unique<TIndex>();
    FData->Index = FData->Own.get();
  }
  return *FData->Own;
}

// Functions of a known name are inserted at the end of that name's run, shifting later runs up; a
// new name appends a run at the end of the table.
void TFunctionSet::Add(std::unique_ptr<TFunction> x) {
  if (!x) return;
  CreateDictionary();
  if (!x->Initialized()) x->Initialize();
  String name = x->Name();
  TIndex& index = OwnIndex();
  std::vector<std::unique_ptr<TFunction>>& table = FData->Table;
  // Everything that may fail comes first; the changes after it do not allocate.
  table.reserve(table.size() + 1);
  const std::size_t found = index.Find(name);
  if (found != std::u16string_view::npos) {
    TIndex::TName& entry = index.Names[found];
    // For example, with runs a (First 0, Count 2) and b (First 2, Count 1), adding another a gives
    // end 2. The function goes into slot 2, a's Count becomes 3, and b's First becomes 3.
    const std::size_t end = entry.First + entry.Count;
    table.insert(table.begin() + static_cast<std::ptrdiff_t>(end), std::move(x));
    ++entry.Count;
    // The runs after it move up by one.
    for (TIndex::TName& other : index.Names) {
      if (other.First >= end && &other != &entry) ++other.First;
    }
    return;
  }
  // A new name's run starts at the current end of the table with one function.
  TIndex::TName entry{std::move(name), table.size(), 1};
  index.Names.reserve(index.Names.size() + 1);
  index.Sorted.reserve(index.Sorted.size() + 1);
  const auto at = std::lower_bound(
      index.Sorted.begin(), index.Sorted.end(), entry.Name,
      [&index](std::size_t n, const String& key) { return index.Names[n].Name < key; });
  // The new name's number is the size of Names before the push, which is the place push_back gives
  // it next.
  index.Sorted.insert(at, index.Names.size());
  index.Names.push_back(std::move(entry));
  table.push_back(std::move(x));
}

// Works in three passes: it counts each name's functions and each function's rank, lays the runs
// out in first-come order, then places each function. For functions [sin, cos, sin], the runs are
// sin at 0 with 2 and cos at 2 with 1, the slots are [0, 2, 1], and Sorted is [1, 0].
TFunctionSet::TIndex TFunctionSet::MakeIndex(std::span<const std::unique_ptr<TFunction>> functions,
                                             std::vector<std::size_t>& slots) {
  TIndex index;
  slots.assign(functions.size(), 0);
  std::vector<std::size_t> nameOf(functions.size(), 0);
  std::vector<std::size_t> rank(functions.size(), 0);  // place within its name's run
  for (std::size_t k = 0; k < functions.size(); ++k) {
    String name = functions[k]->Name();
    std::size_t n = 0;
    while (n < index.Names.size() && index.Names[n].Name != name) ++n;
    if (n == index.Names.size()) index.Names.push_back(TIndex::TName{std::move(name), 0, 0});
    nameOf[k] = n;
    rank[k] = index.Names[n].Count++;
  }
  std::size_t first = 0;
  for (TIndex::TName& entry : index.Names) {
    entry.First = first;
    first += entry.Count;
  }
  for (std::size_t k = 0; k < functions.size(); ++k) {
    slots[k] = index.Names[nameOf[k]].First + rank[k];
  }
  index.Sorted.resize(index.Names.size());
  for (std::size_t n = 0; n < index.Sorted.size(); ++n) index.Sorted[n] = n;
  // The names are distinct, so an unstable sort still gives a single order.
  std::sort(index.Sorted.begin(), index.Sorted.end(), [&index](std::size_t a, std::size_t b) {
    return index.Names[a].Name < index.Names[b].Name;
  });
  return index;
}

void TFunctionSet::Fill(std::vector<std::unique_ptr<TFunction>> table, const TIndex& index,
                        std::shared_ptr<const void> owner) {
  CreateDictionary();
  // The table's expected length is the end of the last run, which holds because MakeIndex lays
  // runs out in the order of Names.
  const std::size_t size =
      index.Names.empty() ? 0 : index.Names.back().First + index.Names.back().Count;
  const bool fits = FData && FData->Table.empty() && table.size() == size &&
                    std::none_of(table.begin(), table.end(), [](const auto& f) { return !f; });
  // On the fallback path the index and owner are not kept; Add builds the set's own index.
  if (!fits) {
    // The functions of each name stand side by side in table: one by one keeps that order.
    for (std::unique_ptr<TFunction>& f : table) Add(std::move(f));
    return;
  }
  FData->Own.reset();
  FData->Index = &index;
  FData->Owner = std::move(owner);
  FData->Table = std::move(table);
}

// The span points into the table, so a later Add or Clear can invalidate it.
TFunctionSet::TFunctionList TFunctionSet::GetList(std::u16string_view name) const {
  if (!FData || !FData->Index || name.empty()) return {};
  const std::size_t found = FData->Index->Find(name);
  if (found == std::u16string_view::npos) return {};
  const TIndex::TName& entry = FData->Index->Names[found];
  return TFunctionList(FData->Table).subspan(entry.First, entry.Count);
}

// Exact matches are searched over the whole list first, so an exact match later in the list beats
// an earlier compatible one. In the compatibility test the function's own types come first.
TFunction* TFunctionSet::FindFunction(const String& name, const TTypeArray& parameters,
                                      const TTypeArray& arguments) const {
  const TFunctionList list = GetList(name);
  for (const auto& f : list) {
    if (TUtilities::TypesEqual(parameters, f->ParameterTypes()) &&
        TUtilities::TypesEqual(arguments, f->ArgumentTypes())) {
      return f.get();
    }
  }
  for (const auto& f : list) {
    if (TUtilities::TypesCompatible(f->ParameterTypes(), parameters) &&
        TUtilities::TypesCompatible(f->ArgumentTypes(), arguments)) {
      return f.get();
    }
  }
  return nullptr;
}

int TFunctionSet::Count() const { return FData ? CountOf(FData->Table.size()) : 0; }

// Table order puts the names in first-come order, with each name's functions adjacent.
std::vector<TFunction*> TFunctionSet::GetAll() const {
  std::vector<TFunction*> all;
  if (!FData) return all;
  all.reserve(FData->Table.size());
  for (const auto& f : FData->Table) all.push_back(f.get());
  return all;
}

namespace {

/// The type names without their type letter, joined with one blank: "Float Float".
String ShortTypeNames(const TTypeArray& types) {
  TStringArray names;
  for (const PTypeInfo t : types) {
    String name = TUtilities::TypeToString(t);
    Base::StripTypePrefix(name);
    names.push_back(std::move(name));
  }
  return TBuilder::MakeList(names, u" ");
}

}  // namespace

// Builds four parallel columns with one row per function, walking the names in sorted order. A
// name appears only on the first row of its run and is left blank on the rest. Without an index
// every column stays empty.
String TFunctionSet::Print() const {
  std::vector<String> names, parameters, arguments, returns;
  if (FData && FData->Index) {
    const TIndex& index = *FData->Index;
    // Code unit by code unit: upper case first.
    for (const std::size_t n : index.Sorted) {
      const TIndex::TName& entry = index.Names[n];
      bool first = true;
      for (const auto& f : TFunctionList(FData->Table).subspan(entry.First, entry.Count)) {
        names.push_back(first ? entry.Name : String());
        first = false;
        // A function with no parameters gets an empty cell.
        parameters.push_back(f->ParameterCount() > 0 ? ShortTypeNames(f->ParameterTypes())
                                                     : String());
        arguments.push_back(f->ArgumentCount() > 0 ? ShortTypeNames(f->ArgumentTypes()) : String());
        // The result type goes in as a one-element array, so it is stripped the same way as the
        // other types.
        returns.push_back(ShortTypeNames({f->ResultType()}));
      }
    }
  }
  String headerLine;
  std::vector<String> rows;
  const auto append = [&](String header, std::vector<String>& cells) {
    Base::AlignColumn(Base::TAlignment::taLeftJustify, header, cells);
    Base::AppendColumn(header, cells, headerLine, rows);
  };
  append(u"Function", names);
  append(u"Parameters", parameters);
  append(u"Arguments", arguments);
  append(u"Returns", returns);
  return Base::JoinLines(headerLine, rows);
}

}  // namespace Zuvevoru
