// Zuvevoru.Assembly: the engine's own segment of the class order, the one list of the core's
// registrable classes.
#include "core/base_assemblies.hpp"
#include "core/variables_standard.hpp"

namespace Zuvevoru {

namespace {

// The engine's classes in the class order. Each registry takes the descendants of its own base
// from it, in this order, which decides among candidates that fit a lookup equally.
Rtl::TClassList EngineClasses() {
  static const Rtl::TClassList classes = {
      // Scalar variable kinds (the array, matrix and block kinds follow with indexed variables).
      TObjectVariable::ClassInfo(),
      TRealVariable::ClassInfo(),
      TComplexVariable::ClassInfo(),
      TBooleanVariable::ClassInfo(),
      // Variable creators in their registration order: for each item type (real, Boolean,
      // complex) the scalar creator, then those of arrays, matrices and blocks.
      TRealVariableCreator::ClassInfo(),
      TBooleanVariableCreator::ClassInfo(),
      TComplexVariableCreator::ClassInfo(),
  };
  return classes;
}

}  // namespace

void RegisterEngineClasses() {
  // A function-local static: the segment is registered exactly once, on the first call, which
  // may come before or after the static initialisation of any other module.
  static const int token =
      Rtl::RegisterClassSegment(Rtl::TClassSegmentRank::csEngine, u"Zuvevoru", &EngineClasses);
  (void)token;
}

namespace {
// Programs that read the class order without searching it see the segment too.
[[maybe_unused]] const bool registeredAtStartUp = (RegisterEngineClasses(), true);
}  // namespace

}  // namespace Zuvevoru
