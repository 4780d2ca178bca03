// Zovazadidu.Assembly: the pack's segment of the class order, which puts its families before
// the engine's own classes.
#pragma once

#include "core/rtl/types.hpp"

namespace Zovazadidu {

/// The pack's registrable classes in the class order: the derivative rules, then the table
/// integrals, each in the order of the function modules.
Rtl::TClassList PackClasses();

}  // namespace Zovazadidu
