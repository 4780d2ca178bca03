// Zuvevoru.Variables: variable texts and the class objects of the creator classes.
#include "core/variables.hpp"

#include <map>
#include <mutex>

namespace Zuvevoru {

ZORVAN_DEFINE_CLASS(TVariable, Rtl::TObject)
ZORVAN_DEFINE_CLASS(TScalarVariable, TVariable)
ZORVAN_DEFINE_CLASS(TIndexedVariable, TVariable)
ZORVAN_DEFINE_CLASS(TVariableCreator, Rtl::TObject)

String TVariable::TypeToString() const { return TUtilities::TypeToString(GetValueType()); }

String TVariable::ToString() const {
  return Name() + u" (" + TypeToString() + u") = " + ValueToString();
}

String TScalarVariable::ValueToString() const { return TUtilities::SafeToString(FData); }

const TVariableCreator* TVariableCreator::ClassObject(Rtl::TClass c) {
  // One object per creator class, made on first request: creators have no state, so the object
  // stands for its class for the life of the program.
  // Translators may be made on several threads at once, so the table has a lock.
  static std::mutex guard;
  static std::map<Rtl::TClass, std::unique_ptr<Rtl::TObject>> objects;
  if (c == nullptr || !c->InheritsFrom(ClassInfo())) return nullptr;
  const std::lock_guard lock(guard);
  auto it = objects.find(c);
  if (it == objects.end()) {
    it = objects.emplace(c, c->Create != nullptr ? c->Create() : nullptr).first;
  }
  return dynamic_cast<const TVariableCreator*>(it->second.get());
}

}  // namespace Zuvevoru
