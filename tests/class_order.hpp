// Test helper shared by the layers' tests: which classes of the class order a registry takes,
// asked the way the registries ask it, so that the tests derive their lists and counts from
// the one class order (core/assembly.cpp, pack/assembly.cpp) instead of keeping copies of it.
#pragma once

#include "core/base_assemblies.hpp"
#include "core/rtl/types.hpp"

namespace TestSupport {

/// The IsRealized that c declares or inherits from a class strictly below root; none when only
/// the root (or nothing) declares one.
inline Rtl::TClassFunction IsRealizedBelow(Rtl::TClass c, Rtl::TClass root) {
  for (; c != nullptr && c != root; c = c->Parent) {
    for (const auto& [name, function] : c->ClassFunctions) {
      if (name == u"IsRealized") return function;
    }
  }
  return nullptr;
}

/// c is a class the registry of root makes an instance of when c stands in the class order:
/// below root, no template instance, made by an argument-free constructor, and realized. An
/// exception of IsRealized passes to the caller.
inline bool IsRealizedClass(Rtl::TClass c, Rtl::TClass root) {
  if (!Base::TClassFinder::IsDescendant(c, root) || Base::TClassFinder::IsClassGeneric(c) ||
      c->Create == nullptr) {
    return false;
  }
  const Rtl::TClassFunction isRealized = IsRealizedBelow(c, root);
  return isRealized != nullptr && isRealized();
}

/// The realized classes below root in the class order: the classes its registry takes, in the
/// order it takes them.
inline Rtl::TClassList RealizedClasses(Rtl::TClass root) {
  Zuvevoru::RegisterEngineClasses();
  Rtl::TClassList realized;
  for (const Rtl::TClass c : Rtl::ProgramClasses()) {
    if (IsRealizedClass(c, root)) realized.push_back(c);
  }
  return realized;
}

}  // namespace TestSupport
