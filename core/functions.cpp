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

int CountOf(std::size_t size) {
  return static_cast<int>(std::min<std::size_t>(size, std::numeric_limits<int>::max()));
}

}  // namespace

// --- TFunction ----------------------------------------------------------------------------------

ZORVAN_DEFINE_CLASS(TFunction, Rtl::TObject)

void TFunction::Initialize() {
  FParameterTypes = MakeParameterTypes();
  FArgumentTypes = MakeArgumentTypes();
  FResultType = MakeResultType();
  FInitialized = true;
}

std::unique_ptr<TFunction> TFunction::Create(Rtl::TClass c) {
  if (c == nullptr || c->Create == nullptr || !c->InheritsFrom(ClassInfo())) return nullptr;
  std::unique_ptr<Rtl::TObject> object = c->Create();
  if (object == nullptr) return nullptr;
  // A descriptor's factory makes the class it describes, and its parent descriptors are those
  // of the class's C++ bases (DescribeClass checks that): the object is a TFunction.
  assert(dynamic_cast<TFunction*>(object.get()) != nullptr);
  std::unique_ptr<TFunction> result(static_cast<TFunction*>(object.release()));
  result->Initialize();
  return result;
}

void TFunction::RaiseParameterCount(std::size_t got) const {
  throw EParameterCount(CountOf(FParameterTypes.size()), CountOf(got));
}

void TFunction::RaiseArgumentCount(std::size_t got) const {
  throw EArgumentCount(CountOf(FArgumentTypes.size()), CountOf(got));
}

String TFunction::ToString() const {
  String out = TBuilder::BuildFunction(Name(), TUtilities::GetTypeNames(FParameterTypes),
                                      TUtilities::GetTypeNames(FArgumentTypes));
  return out.append(u"->(").append(TUtilities::TypeToString(FResultType)).append(u")");
}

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
  return TTypeArray(static_cast<std::size_t>(std::max(GetArgumentCount(), 0)), MakeResultType());
}

TTypeArray TMonotypeFunction::MakeParameterTypes() const {
  return TTypeArray(static_cast<std::size_t>(std::max(GetParameterCount(), 0)),
                    MakeResultType());
}

TValue TRealElementaryFunction::DoCalculate(std::span<const TValue>,
                                            std::span<const TValue> arguments) const {
  return TValue::From(Evaluate(arguments[0].AsFloat()));
}

TValue TRealParametricElementaryFunction::DoCalculate(std::span<const TValue> parameters,
                                                      std::span<const TValue> arguments) const {
  const TFloat p = parameters[0].AsFloat();
  return TValue::From(Evaluate(p, arguments[0].AsFloat()));
}

TValue TComplexElementaryFunction::DoCalculate(std::span<const TValue>,
                                               std::span<const TValue> arguments) const {
  return TValue::From(Evaluate(Zovazadidu::AsComplex(arguments[0])));
}

TValue TComplexParametricElementaryFunction::DoCalculate(
    std::span<const TValue> parameters, std::span<const TValue> arguments) const {
  const TComplex p = Zovazadidu::AsComplex(parameters[0]);
  return TValue::From(Evaluate(p, Zovazadidu::AsComplex(arguments[0])));
}

TValue TRealSpecialFunction::DoCalculate(std::span<const TValue>,
                                         std::span<const TValue> arguments) const {
  return TValue::From(Evaluate(arguments[0].AsFloat()));
}

// --- generic templates --------------------------------------------------------------------------

String Detail::GenericFunctionClassName(const char* base, std::initializer_list<PTypeInfo> types) {
  TStringArray names;
  for (const PTypeInfo t : types) names.push_back(TUtilities::TypeToString(t));
  return TUtilities::BuildGeneric(Rtl::AsciiText(base), TBuilder::MakeList(names, u","));
}

// --- TFunctionSet -------------------------------------------------------------------------------

ZORVAN_DEFINE_CLASS(TFunctionSet, Rtl::TObject)

TFunctionSet::TFunctionSet() { CreateDictionary(); }

TFunctionSet::~TFunctionSet() { FreeAll(); }

void TFunctionSet::CreateDictionary() {
  if (!FData) FData = std::make_unique<TDictionary>();
}

void TFunctionSet::FreeAll() {
  if (!FData) return;
  // The names from the last to the first, each name's functions from the last to the first.
  // The emptied lists go with the dictionary at once.
  for (auto entry = FData->Order.rbegin(); entry != FData->Order.rend(); ++entry) {
    TFunctionList& list = (*entry)->second;
    while (!list.empty()) list.pop_back();
  }
  FData.reset();
}

void TFunctionSet::Clear() {
  FreeAll();
  CreateDictionary();
}

void TFunctionSet::Add(std::unique_ptr<TFunction> x) {
  if (!x) return;
  CreateDictionary();
  if (!x->Initialized()) x->Initialize();
  auto [entry, isNew] = FData->Lists.try_emplace(x->Name());
  if (isNew) {
    try {
      FData->Order.push_back(&*entry);
    } catch (...) {
      FData->Lists.erase(entry);  // a name outside the order would never be listed
      throw;
    }
  }
  entry->second.push_back(std::move(x));
}

const TFunctionSet::TFunctionList* TFunctionSet::GetList(const String& name) const {
  if (!FData || name.empty()) return nullptr;
  const auto entry = FData->Lists.find(name);
  return entry == FData->Lists.end() ? nullptr : &entry->second;
}

TFunction* TFunctionSet::FindFunction(const String& name, const TTypeArray& parameters,
                                      const TTypeArray& arguments) const {
  const TFunctionList* list = GetList(name);
  if (list == nullptr) return nullptr;
  for (const auto& f : *list) {
    if (TUtilities::TypesEqual(parameters, f->ParameterTypes()) &&
        TUtilities::TypesEqual(arguments, f->ArgumentTypes())) {
      return f.get();
    }
  }
  for (const auto& f : *list) {
    if (TUtilities::TypesCompatible(f->ParameterTypes(), parameters) &&
        TUtilities::TypesCompatible(f->ArgumentTypes(), arguments)) {
      return f.get();
    }
  }
  return nullptr;
}

int TFunctionSet::Count() const {
  if (!FData) return 0;
  std::size_t count = 0;
  for (const auto& [name, list] : FData->Lists) count += list.size();
  return CountOf(count);
}

std::vector<TFunction*> TFunctionSet::GetAll() const {
  std::vector<TFunction*> all;
  if (!FData) return all;
  for (const auto* entry : FData->Order) {
    for (const auto& f : entry->second) all.push_back(f.get());
  }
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

String TFunctionSet::Print() const {
  std::vector<String> names, parameters, arguments, returns;
  if (FData) {
    std::vector<const TDictionary::TLists::value_type*> entries(FData->Order.begin(),
                                                                 FData->Order.end());
    // Code unit by code unit: upper case first.
    std::sort(entries.begin(), entries.end(),
              [](const auto* a, const auto* b) { return a->first < b->first; });
    for (const auto* entry : entries) {
      const String& key = entry->first;
      bool first = true;
      for (const auto& f : entry->second) {
        names.push_back(first ? key : String());
        first = false;
        parameters.push_back(f->ParameterCount() > 0 ? ShortTypeNames(f->ParameterTypes())
                                                     : String());
        arguments.push_back(f->ArgumentCount() > 0 ? ShortTypeNames(f->ArgumentTypes())
                                                   : String());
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
