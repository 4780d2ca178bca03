// Zuvevoru.VariableSet: lookups, removal, the creator registry and the report table.
#include "core/variable_set.hpp"

#include "core/base_assemblies.hpp"
#include "core/base_text.hpp"
#include "core/base_utilities.hpp"

namespace Zuvevoru {

ZORVAN_DEFINE_CLASS(TVariableSet, Rtl::TObject)
ZORVAN_DEFINE_CLASS(TAutoVariableSet, TVariableSet)

TVariableSet::~TVariableSet() {
  // Failures are collected by FreeObjects and ignored here; anything else it passes on must not
  // leave a destructor, and every variable is destroyed in either case.
  try {
    String errors;
    Base::FreeObjects(FData, errors);
  } catch (...) {
  }
}

TVariable* TVariableSet::Values(std::u16string_view name) const {
  const int index = VariableExists(name);
  return index < 0 ? nullptr : FData[index].get();
}

TVariable* TVariableSet::Variables(int index) const {
  return index < 0 || index >= VariableCount() ? nullptr : FData[index].get();
}

int TVariableSet::VariableExists(std::u16string_view name) const {
  for (std::size_t i = 0; i < FData.size(); ++i) {
    if (FData[i]->Name() == name) return static_cast<int>(i);
  }
  return -1;
}

std::unique_ptr<TVariable> TVariableSet::Delete(std::u16string_view name) {
  const int index = VariableExists(name);
  return index < 0 ? nullptr : Delete(index);
}

std::unique_ptr<TVariable> TVariableSet::Delete(int index) {
  if (index < 0 || index >= VariableCount()) return nullptr;
  std::unique_ptr<TVariable> removed = std::move(FData[index]);
  FData.erase(FData.begin() + index);
  return removed;
}

TVariableCreatorClass TVariableSet::FindCreator(PTypeInfo targetType) const {
  if (targetType == nullptr) return nullptr;
  for (TVariableCreatorClass creator : FCreators) {
    if (TUtilities::TypeCompatible(targetType, creator->TargetType())) return creator;
  }
  return nullptr;
}

String TVariableSet::Print() const {
  std::vector<Base::TTextColumn> columns = {
      {u"Variable", {}}, {u"Name", {}}, {u"Type", {}}, {u"Value", {}}};
  for (const auto& variable : FData) {
    String type = variable->TypeToString();
    Base::StripTypePrefix(type);
    columns[0].Cells.push_back(Base::PrettyClassName(variable->ClassType()->Name));
    columns[1].Cells.push_back(variable->Name());
    columns[2].Cells.push_back(std::move(type));
    columns[3].Cells.push_back(variable->ValueToString());
  }
  return Base::ReportTable(std::move(columns));
}

TAutoVariableSet::TAutoVariableSet() { RegisterCreators(); }

namespace {

/// The creators of the realized creator classes, in the class order, worked out once per
/// version of the class order. A realized class that cannot be made (it has no argument-free
/// constructor) cannot answer for itself and is left out.
std::shared_ptr<const TVariableSet::TCreators> RealizedCreators() {
  static Base::TClassOrderCache<TVariableSet::TCreators> cache;
  return cache.Get([] {
    Base::TClassArray classes;
    Base::TClassFinder::FindAllDescendants(TVariableCreator::ClassInfo(), classes, u"IsRealized");
    auto creators = std::make_shared<TVariableSet::TCreators>();
    for (Rtl::TClass c : classes) {
      if (TVariableCreatorClass creator = TVariableCreator::ClassObject(c)) {
        creators->push_back(creator);
      }
    }
    return std::shared_ptr<const TVariableSet::TCreators>(std::move(creators));
  });
}

}  // namespace

void TAutoVariableSet::RegisterCreators() {
  const std::shared_ptr<const TCreators> creators = RealizedCreators();
  FCreators.insert(FCreators.end(), creators->begin(), creators->end());
}

}  // namespace Zuvevoru
