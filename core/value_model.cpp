// Zuvevoru value model: the table of value types.
#include "core/value_model.hpp"

namespace Zuvevoru {

// Built once on first call, with order fixed so that row index = 4 × NumberType + ValueType. The
// float matrix, for example, is 4 × 1 + 2 = 6. BoolType is true only in rows 0 to 3.
const std::array<TValueData, 12>& ValueDataTable() {
  static const std::array<TValueData, 12> table = {
      TValueData::Create(BooleanInfo(), ntNotNumber, vtScalar),
      TValueData::Create(BooleanVectorInfo(), ntNotNumber, vtVector),
      TValueData::Create(BooleanMatrixInfo(), ntNotNumber, vtMatrix),
      TValueData::Create(BooleanBlockInfo(), ntNotNumber, vtBlock),
      TValueData::Create(FloatInfo(), ntReal, vtScalar),
      TValueData::Create(FloatVectorInfo(), ntReal, vtVector),
      TValueData::Create(FloatMatrixInfo(), ntReal, vtMatrix),
      TValueData::Create(FloatBlockInfo(), ntReal, vtBlock),
      TValueData::Create(ComplexInfo(), ntComplex, vtScalar),
      TValueData::Create(ComplexVectorInfo(), ntComplex, vtVector),
      TValueData::Create(ComplexMatrixInfo(), ntComplex, vtMatrix),
      TValueData::Create(ComplexBlockInfo(), ntComplex, vtBlock),
  };
  // The static table outlives every caller, so the returned reference stays valid.
  return table;
}

}  // namespace Zuvevoru
