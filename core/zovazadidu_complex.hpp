// Zovazadidu.Complex: the engine's complex number record.
#pragma once

#include <vector>

#include "core/rtl/value.hpp"

namespace Zovazadidu {

using Rtl::TFloat;

/// A complex number: two doubles, value semantics.
struct TComplex {
  TFloat Re = 0;
  TFloat Im = 0;

  /// (re, im) with parts within 1e-12 of zero set to zero.
  static TComplex Create(TFloat re, TFloat im = 0) {
    TComplex z{re, im};
    z.Reduce();
    return z;
  }
  void Reduce() {
    if (Re >= -1e-12 && Re <= 1e-12) Re = 0;
    if (Im >= -1e-12 && Im <= 1e-12) Im = 0;
  }
};

/// The operator overloads TComplex declares, in declaration order (read by the operator lookup).
const std::vector<Rtl::TOperatorOverload>& ComplexOverloads();

}  // namespace Zovazadidu

namespace Rtl {
template <>
struct TypeProvider<Zovazadidu::TComplex> {
  static PTypeInfo Get();
};
}  // namespace Rtl
