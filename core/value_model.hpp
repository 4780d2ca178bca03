// Zuvevoru value model: the twelve value types of the engine, their number kind and shape, and the
// tolerances the whole engine shares.
#pragma once

#include <array>
#include <cstdint>

#include "core/complex.hpp"
#include "core/limits.hpp"
#include "core/rtl/value.hpp"

namespace Zuvevoru {

using Rtl::PTypeInfo;
using Rtl::String;
using Rtl::TArray;
using Rtl::TFloat;
using Rtl::TValue;
using Zovazadidu::TComplex;

enum TNumberType { ntNotNumber, ntReal, ntComplex };
enum TValueType { vtScalar, vtVector, vtMatrix, vtBlock };

/// One row of the value table.
struct TValueData {
  PTypeInfo TypeData = nullptr;
  TNumberType NumberType = ntNotNumber;
  TValueType ValueType = vtScalar;
  bool BoolType = false;

  static TValueData Create(PTypeInfo t, TNumberType nt, TValueType vt) {
    return TValueData{t, nt, vt, nt == ntNotNumber};
  }
};

/// Boolean, TFloat and TComplex, each as scalar, vector, matrix and block, in this order.
const std::array<TValueData, 12>& ValueDataTable();

// The descriptors of the twelve types; every test of the engine for one of them is an identity
// test against these.
inline PTypeInfo BooleanInfo() { return Rtl::TypeInfoOf<bool>(); }
inline PTypeInfo BooleanVectorInfo() { return Rtl::TypeInfoOf<TArray<bool>>(); }
inline PTypeInfo BooleanMatrixInfo() { return Rtl::TypeInfoOf<TArray<TArray<bool>>>(); }
inline PTypeInfo BooleanBlockInfo() { return Rtl::TypeInfoOf<TArray<TArray<TArray<bool>>>>(); }
inline PTypeInfo FloatInfo() { return Rtl::TypeInfoOf<TFloat>(); }
inline PTypeInfo FloatVectorInfo() { return Rtl::TypeInfoOf<TArray<TFloat>>(); }
inline PTypeInfo FloatMatrixInfo() { return Rtl::TypeInfoOf<TArray<TArray<TFloat>>>(); }
inline PTypeInfo FloatBlockInfo() { return Rtl::TypeInfoOf<TArray<TArray<TArray<TFloat>>>>(); }
inline PTypeInfo ComplexInfo() { return Rtl::TypeInfoOf<TComplex>(); }
inline PTypeInfo ComplexVectorInfo() { return Rtl::TypeInfoOf<TArray<TComplex>>(); }
inline PTypeInfo ComplexMatrixInfo() { return Rtl::TypeInfoOf<TArray<TArray<TComplex>>>(); }
inline PTypeInfo ComplexBlockInfo() { return Rtl::TypeInfoOf<TArray<TArray<TArray<TComplex>>>>(); }

// Named tolerances, fixed for the life of the program (FractionBound, the fourth, lives with the
// engine's other bounds in core/limits.hpp).
inline constexpr TFloat IntegerTolerance = 1e-8;
inline constexpr TFloat ConstantTolerance = 1e-10;
inline constexpr TFloat ApproximationTolerance = 1e-14;
/// How far, in units of the machine epsilon times the value, a folded constant may lie from an
/// integer and still become that integer's literal: the rounding of the few operations that made
/// it (0.1*10, 1/3*3), never a real difference such as 6.000000003 or 2e-11.
inline constexpr TFloat IntegerRoundingUnits = 4;

}  // namespace Zuvevoru
