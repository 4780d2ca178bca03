// Zuvevoru.Operations: the two sets of a translator, their reports, and the registration of the
// realized operator and function classes.
#include "core/operations.hpp"

#include <algorithm>
#include <cassert>
#include <mutex>
#include <span>

#include "core/base_assemblies.hpp"

namespace Zuvevoru {

ZORVAN_DEFINE_CLASS(TOperationSet, Rtl::TObject)
ZORVAN_DEFINE_CLASS(TAutoOperations, TOperationSet)

namespace {

constexpr std::u16string_view RealizedFunction = u"IsRealized";

/// The IsRealized that c declares or inherits from a class strictly below root; none when the
/// only one on the way up is the root's own (abstract) one or there is none at all.
Rtl::TClassFunction IsRealizedBelow(Rtl::TClass c, Rtl::TClass root) {
  for (; c != nullptr && c != root; c = c->Parent) {
    for (const auto& [name, function] : c->ClassFunctions) {
      if (name == RealizedFunction) return function;
    }
  }
  return nullptr;
}

/// The classes below root to instantiate, in the class order: not generic, with an IsRealized
/// below the root that answers true, and an argument-free constructor (a realized class that
/// cannot be made adds nothing). The IsRealized of a generic template instance is never called.
/// The list is worked out once per version of the class order: an IsRealized that raises
/// leaves the search, and nothing is kept.
Base::TClassArray SearchRealized(Rtl::TClass root) {
  const std::shared_ptr<const Base::TClassArray> candidates =
      Base::TClassFinder::NonGenericDescendants(root);
  Base::TClassArray realized;
  for (const Rtl::TClass c : *candidates) {
    const Rtl::TClassFunction isRealized = IsRealizedBelow(c, root);
    if (isRealized != nullptr && isRealized() && c->Create != nullptr) realized.push_back(c);
  }
  return realized;
}

std::shared_ptr<const Base::TClassArray> OperatorClasses() {
  static Base::TClassOrderCache<Base::TClassArray> cache;
  return cache.Get([] {
    return std::make_shared<const Base::TClassArray>(SearchRealized(TOperator::ClassInfo()));
  });
}

/// A new operator of class c by its argument-free constructor; none when c has none. c descends
/// from TOperator by its descriptor, and a descriptor's factory makes the class it describes,
/// whose parent descriptors are those of its C++ bases (DescribeClass checks that), so the
/// object is a TOperator.
std::unique_ptr<TOperator> NewOperator(Rtl::TClass c) {
  std::unique_ptr<Rtl::TObject> object = c->Create();
  if (object == nullptr) return nullptr;
  assert(dynamic_cast<TOperator*>(object.get()) != nullptr);
  return std::unique_ptr<TOperator>(static_cast<TOperator*>(object.release()));
}

/// The same for a function, not yet initialised.
std::unique_ptr<TFunction> NewFunction(Rtl::TClass c) {
  std::unique_ptr<Rtl::TObject> object = c->Create();
  if (object == nullptr) return nullptr;
  assert(dynamic_cast<TFunction*>(object.get()) != nullptr);
  return std::unique_ptr<TFunction>(static_cast<TFunction*>(object.release()));
}

/// What every function set of one class order shares: the type arrays of each class and the
/// index of the names, worked out from the first complete set of functions made.
struct TFunctionTable {
  std::vector<TFunctionTypes> Types;  // of each class, in the class order
  std::vector<std::size_t> Slots;     // the place of each class's function in a set
  TFunctionSet::TIndex Index;
};

/// The realized function classes of one class order, and their table once a set was filled.
class TFunctionPlan {
 public:
  explicit TFunctionPlan(Base::TClassArray classes) : FClasses(std::move(classes)) {}

  const Base::TClassArray& Classes() const { return FClasses; }

  /// The table, once a set was filled; none before.
  std::shared_ptr<const TFunctionTable> Table() const {
    const std::lock_guard<std::mutex> guard(FLock);
    return FTable;
  }

  /// Initialises functions just made, one per class in the class order, and makes the table
  /// from them; the table kept is the first one made.
  std::shared_ptr<const TFunctionTable> MakeTable(
      std::span<const std::unique_ptr<TFunction>> made) const {
    auto fresh = std::make_shared<TFunctionTable>();
    fresh->Types.reserve(made.size());
    for (const std::unique_ptr<TFunction>& f : made) {
      f->Initialize();
      fresh->Types.push_back(f->Types());
    }
    // From now on they share the table's arrays, like the functions of every later set.
    for (std::size_t k = 0; k < made.size(); ++k) made[k]->Initialize(fresh->Types[k]);
    fresh->Index = TFunctionSet::MakeIndex(made, fresh->Slots);
    const std::lock_guard<std::mutex> guard(FLock);
    if (FTable == nullptr) FTable = fresh;
    return fresh;
  }

 private:
  Base::TClassArray FClasses;
  mutable std::mutex FLock;
  mutable std::shared_ptr<const TFunctionTable> FTable;
};

std::shared_ptr<const TFunctionPlan> FunctionPlan() {
  static Base::TClassOrderCache<TFunctionPlan> cache;
  return cache.Get(
      [] { return std::make_shared<const TFunctionPlan>(SearchRealized(TFunction::ClassInfo())); });
}

/// One function of each realized class of the class order that computes a real from one real
/// argument and real parameters, by name and parameter count: what the search of the points
/// without a value asks (RealFunctionNoValue).
struct TRealFunctionEntry {
  String Name;
  std::size_t Parameters = 0;
  std::unique_ptr<TFunction> Function;
};
using TRealFunctionTable = std::vector<TRealFunctionEntry>;

bool ComputesRealOfReal(const TFunction& f) {
  const PTypeInfo real = FloatInfo();
  if (f.ResultType() != real || f.ArgumentTypes().size() != 1 || f.ArgumentTypes()[0] != real) {
    return false;
  }
  return std::all_of(f.ParameterTypes().begin(), f.ParameterTypes().end(),
                     [real](PTypeInfo t) { return t == real; });
}

bool EntryBefore(const TRealFunctionEntry& a, std::u16string_view name, std::size_t parameters) {
  const int order = std::u16string_view(a.Name).compare(name);
  return order < 0 || (order == 0 && a.Parameters < parameters);
}

/// Sorted by name and count; of two functions with the same name and count, the first of the
/// class order comes first (a stable sort).
std::shared_ptr<const TRealFunctionTable> RealFunctionTable() {
  static Base::TClassOrderCache<TRealFunctionTable> cache;
  return cache.Get([] {
    auto table = std::make_shared<TRealFunctionTable>();
    for (const Rtl::TClass c : FunctionPlan()->Classes()) {
      std::unique_ptr<TFunction> f = TFunction::Create(c);
      if (f == nullptr || !ComputesRealOfReal(*f)) continue;
      String name = f->Name();
      const std::size_t parameters = f->ParameterTypes().size();
      table->push_back({std::move(name), parameters, std::move(f)});
    }
    std::stable_sort(table->begin(), table->end(), [](const auto& a, const auto& b) {
      return EntryBefore(a, b.Name, b.Parameters);
    });
    return std::shared_ptr<const TRealFunctionTable>(std::move(table));
  });
}

String Line(std::u16string_view label) {
  String text = u"\r";
  text += label;
  text += u'\r';
  return text;
}

}  // namespace

// --- TOperationSet ------------------------------------------------------------------------------

TOperationSet::TOperationSet() { Initialize(); }

TOperationSet::~TOperationSet() {
  // reset empties the field before it frees the set, so nothing reaches a half-freed set.
  FOperators.reset();
  FFunctions.reset();
}

void TOperationSet::CreateOperators() {
  if (!FOperators) FOperators = std::make_unique<TOperatorSet>();
}

void TOperationSet::CreateFunctions() {
  if (!FFunctions) FFunctions = std::make_unique<TFunctionSet>();
}

void TOperationSet::Initialize() {
  CreateOperators();
  CreateFunctions();
}

void TOperationSet::UpdateDefault() { Initialize(); }

std::vector<TFunction*> TOperationSet::GetAllFunctions() const {
  return FFunctions ? FFunctions->GetAll() : std::vector<TFunction*>{};
}

String TOperationSet::Print() const {
  String text = Line(u"Operators: ");
  text += PrintOperators();
  text += Line(u"Functions: ");
  text += PrintFunctions();
  return text;
}

String TOperationSet::PrintOperators() const { return FOperators ? FOperators->Print() : u""; }

String TOperationSet::PrintFunctions() const { return FFunctions ? FFunctions->Print() : u""; }

// --- TAutoOperations ----------------------------------------------------------------------------

TAutoOperations::TAutoOperations() { UpdateDefault(); }

void TAutoOperations::UpdateDefault() {
  RegisterOperators();
  RegisterFunctions();
}

void TAutoOperations::RegisterOperators() {
  CreateOperators();
  const std::shared_ptr<const Base::TClassArray> classes = OperatorClasses();
  for (const Rtl::TClass c : *classes) {
    // An operator the set refuses stays here and is freed at the end of the step.
    if (std::unique_ptr<TOperator> op = NewOperator(c)) Operators()->Add(std::move(op));
  }
}

void TAutoOperations::RegisterFunctions() {
  CreateFunctions();
  TFunctionSet& set = *Functions();
  const std::shared_ptr<const TFunctionPlan> plan = FunctionPlan();
  const Base::TClassArray& classes = plan->Classes();
  if (set.Count() > 0) {
    // A second registration, or functions added before: one by one behind them.
    for (const Rtl::TClass c : classes) set.Add(TFunction::Create(c));
    return;
  }
  // With the table, each function is made at its place in the set and takes its class's type
  // arrays; the first time they are made in the class order, and the table from them.
  const std::shared_ptr<const TFunctionTable> table = plan->Table();
  const auto slot = [&table](std::size_t k) { return table != nullptr ? table->Slots[k] : k; };
  std::vector<std::unique_ptr<TFunction>> made(classes.size());
  std::size_t count = 0;
  bool complete = true;
  // Those made before a failure (or beside a class that made nothing) are in the set, in the
  // class order, as if added one by one.
  const auto addMade = [&] {
    for (std::size_t k = 0; k < count; ++k) set.Add(std::move(made[slot(k)]));
  };
  try {
    for (; count < classes.size(); ++count) {
      std::unique_ptr<TFunction> f = NewFunction(classes[count]);
      complete = complete && f != nullptr;
      made[slot(count)] = std::move(f);
    }
  } catch (...) {
    addMade();
    throw;
  }
  if (!complete) {
    addMade();
    return;
  }
  if (table != nullptr) {
    for (std::size_t k = 0; k < count; ++k) made[slot(k)]->Initialize(table->Types[k]);
    // The set keeps the table, and with it the type arrays its functions share.
    set.Fill(std::move(made), table->Index, table);
    return;
  }
  const std::shared_ptr<const TFunctionTable> fresh = plan->MakeTable(made);
  std::vector<std::unique_ptr<TFunction>> placed(made.size());
  for (std::size_t k = 0; k < made.size(); ++k) placed[fresh->Slots[k]] = std::move(made[k]);
  set.Fill(std::move(placed), fresh->Index, fresh);
}

// --- where the real functions have no value ---------------------------------------------------

std::optional<TNoValue> RealFunctionNoValue(std::u16string_view name,
                                            std::span<const TFloat> parameters) {
  const std::shared_ptr<const TRealFunctionTable> table = RealFunctionTable();
  const auto it = std::lower_bound(table->begin(), table->end(), name,
                                   [&parameters](const auto& entry, std::u16string_view n) {
                                     return EntryBefore(entry, n, parameters.size());
                                   });
  if (it == table->end() || it->Name != name || it->Parameters != parameters.size()) {
    return std::nullopt;
  }
  return it->Function->NoValueOf(parameters);
}

}  // namespace Zuvevoru
