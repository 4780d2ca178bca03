// Zovazadidu.Complex: the engine's complex number record.
#include "core/zovazadidu_complex.hpp"

namespace Zovazadidu {

const std::vector<Rtl::TOperatorOverload>& ComplexOverloads() {
  static const std::vector<Rtl::TOperatorOverload> overloads;
  return overloads;
}

}  // namespace Zovazadidu

namespace Rtl {
PTypeInfo TypeProvider<Zovazadidu::TComplex>::Get() {
  static const PTypeInfo info = Detail::NewRecordType(u"TComplex", &Zovazadidu::ComplexOverloads);
  return info;
}
}  // namespace Rtl
