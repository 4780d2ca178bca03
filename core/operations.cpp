// Zuvevoru.Operations: the two sets of a translator, their reports, and the registration of the
// realized operator and function classes.
#include "core/operations.hpp"

#include <cassert>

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
/// below the root that answers true. The IsRealized of a generic template instance is never
/// called; the others are asked anew for every set.
Base::TClassArray RealizedClasses(Rtl::TClass root) {
  const std::shared_ptr<const Base::TClassArray> candidates =
      Base::TClassFinder::NonGenericDescendants(root);
  Base::TClassArray realized;
  for (const Rtl::TClass c : *candidates) {
    const Rtl::TClassFunction isRealized = IsRealizedBelow(c, root);
    if (isRealized != nullptr && isRealized()) realized.push_back(c);
  }
  return realized;
}

/// A new operator of class c by its argument-free constructor; none when c has none. c descends
/// from TOperator by its descriptor, and a descriptor's factory makes the class it describes,
/// whose parent descriptors are those of its C++ bases (DescribeClass checks that), so the
/// object is a TOperator.
std::unique_ptr<TOperator> NewOperator(Rtl::TClass c) {
  if (c->Create == nullptr) return nullptr;
  std::unique_ptr<Rtl::TObject> object = c->Create();
  if (object == nullptr) return nullptr;
  assert(dynamic_cast<TOperator*>(object.get()) != nullptr);
  return std::unique_ptr<TOperator>(static_cast<TOperator*>(object.release()));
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
  for (const Rtl::TClass c : RealizedClasses(TOperator::ClassInfo())) {
    // An operator the set refuses stays here and is freed at the end of the step.
    if (std::unique_ptr<TOperator> op = NewOperator(c)) Operators()->Add(std::move(op));
  }
}

void TAutoOperations::RegisterFunctions() {
  CreateFunctions();
  for (const Rtl::TClass c : RealizedClasses(TFunction::ClassInfo())) {
    Functions()->Add(TFunction::Create(c));
  }
}

}  // namespace Zuvevoru
