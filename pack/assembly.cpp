// Zovazadidu.Assembly: the pack's segment of the class order, the one list of the pack's
// registrable classes, registered while static objects are initialised.
#include "pack/assembly.hpp"

#include "pack/derivatives.hpp"
#include "pack/integrals.hpp"

namespace Zovazadidu {

namespace {

// The rank csPlugIn puts these before the engine's classes: the derivative rules, then the
// table integrals, each family in the order of its table. Each key has one rule here, so the
// order decides no lookup.
Rtl::TClassList Classes() {
  static const Rtl::TClassList classes = [] {
    Rtl::TClassList list = DerivativeClasses();
    const Rtl::TClassList integrals = IntegralClasses();
    list.insert(list.end(), integrals.begin(), integrals.end());
    return list;
  }();
  return classes;
}

// The segment registry is a function-local static of the runtime, so the order in which files
// are initialised does not matter.
[[maybe_unused]] const int Registration =
    Rtl::RegisterClassSegment(Rtl::TClassSegmentRank::csPlugIn, u"Zovazadidu", &Classes);

}  // namespace

Rtl::TClassList PackClasses() { return Classes(); }

}  // namespace Zovazadidu
