// Zuvevoru.Assembly: the engine's own segment of the class order, the one list of the core's
// registrable classes.
#include "core/base_assemblies.hpp"

namespace Zuvevoru {

namespace {

Rtl::TClassList EngineClasses() {
  static const Rtl::TClassList classes = {};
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
