// Zuvevoru.Variables.Standard: the scalar variable kinds (real, complex, Boolean, object), the
// array, matrix and block kinds over reals, complex numbers and Booleans, and the creators of the
// real, Boolean and complex kinds.
#pragma once

#include "core/variables.hpp"

namespace Zuvevoru {

/// A real variable; from a name alone it holds 0.
class TRealVariable : public TScalarVariable {
  ZORVAN_CLASS(TRealVariable)
 public:
  explicit TRealVariable(String aName);
  /// Holds aValue unchanged, whatever its type.
  TRealVariable(String aName, const TValue& aValue);
  TRealVariable(String aName, TFloat aValue);

  PTypeInfo GetValueType() const override { return FloatInfo(); }
  TValue Default() const override { return TValue::From(TFloat{0}); }
};

/// A complex variable; from a name alone it holds 0 in both parts.
class TComplexVariable : public TScalarVariable {
  ZORVAN_CLASS(TComplexVariable)
 public:
  explicit TComplexVariable(String aName);
  TComplexVariable(String aName, const TValue& aValue);
  TComplexVariable(String aName, const TComplex& aValue);

  PTypeInfo GetValueType() const override { return ComplexInfo(); }
  TValue Default() const override { return TValue::From(TComplex::Create(0)); }
};

/// A Boolean variable; from a name alone it holds false.
class TBooleanVariable : public TScalarVariable {
  ZORVAN_CLASS(TBooleanVariable)
 public:
  explicit TBooleanVariable(String aName);
  TBooleanVariable(String aName, const TValue& aValue);
  TBooleanVariable(String aName, bool aValue);

  PTypeInfo GetValueType() const override { return BooleanInfo(); }
  TValue Default() const override { return TValue::FromBoolean(false); }
};

/// A variable holding a value of any type. Its type follows the value whenever the value is not
/// empty; the type given at construction describes a variable made with an empty value.
class TObjectVariable : public TScalarVariable {
  ZORVAN_CLASS(TObjectVariable)
 public:
  /// Raises ENotImplemented "Default": an object variable has no default value.
  explicit TObjectVariable(String aName);
  TObjectVariable(String aName, const TValue& aValue);
  TObjectVariable(String aName, const TValue& aValue, PTypeInfo aType);

  PTypeInfo GetValueType() const override { return FObjectType; }
  void SetValue(const TValue& value) override;
  /// Raises ENotImplemented "Default".
  TValue Default() const override;

 private:
  void FollowValueType();

  PTypeInfo FObjectType = nullptr;
};

// --- array, matrix and block kinds: each holds an empty array from a name alone ---------------

class TRealArrayVariable : public TArrayVariable<TFloat> {
  ZORVAN_ARRAY_KIND(TRealArrayVariable, TArrayVariable, TFloat)
};
class TRealMatrixVariable : public TMatrixVariable<TFloat> {
  ZORVAN_ARRAY_KIND(TRealMatrixVariable, TMatrixVariable, TFloat)
};
class TRealBlockVariable : public TBlockVariable<TFloat> {
  ZORVAN_ARRAY_KIND(TRealBlockVariable, TBlockVariable, TFloat)
};
class TComplexArrayVariable : public TArrayVariable<TComplex> {
  ZORVAN_ARRAY_KIND(TComplexArrayVariable, TArrayVariable, TComplex)
};
class TComplexMatrixVariable : public TMatrixVariable<TComplex> {
  ZORVAN_ARRAY_KIND(TComplexMatrixVariable, TMatrixVariable, TComplex)
};
class TComplexBlockVariable : public TBlockVariable<TComplex> {
  ZORVAN_ARRAY_KIND(TComplexBlockVariable, TBlockVariable, TComplex)
};
class TBooleanArrayVariable : public TArrayVariable<bool> {
  ZORVAN_ARRAY_KIND(TBooleanArrayVariable, TArrayVariable, bool)
};
class TBooleanMatrixVariable : public TMatrixVariable<bool> {
  ZORVAN_ARRAY_KIND(TBooleanMatrixVariable, TMatrixVariable, bool)
};
class TBooleanBlockVariable : public TBlockVariable<bool> {
  ZORVAN_ARRAY_KIND(TBooleanBlockVariable, TBlockVariable, bool)
};

// --- creators ---------------------------------------------------------------------------------

/// A creator class that the variable set registers: C with IsRealized answering true.
#define ZORVAN_REALIZED_CREATOR(Name) \
  ZORVAN_CLASS(Name)                  \
 public:                              \
  static bool IsRealized() { return true; }

class TRealVariableCreator : public TGenericScalarVariableCreator<TRealVariable, TFloat> {
  ZORVAN_REALIZED_CREATOR(TRealVariableCreator)
};
class TRealArrayVariableCreator : public TGenericArrayVariableCreator<TFloat, TRealArrayVariable> {
  ZORVAN_REALIZED_CREATOR(TRealArrayVariableCreator)
};
class TRealMatrixVariableCreator
    : public TGenericMatrixVariableCreator<TFloat, TRealMatrixVariable> {
  ZORVAN_REALIZED_CREATOR(TRealMatrixVariableCreator)
};
class TRealBlockVariableCreator : public TGenericBlockVariableCreator<TFloat, TRealBlockVariable> {
  ZORVAN_REALIZED_CREATOR(TRealBlockVariableCreator)
};

class TBooleanVariableCreator : public TGenericScalarVariableCreator<TBooleanVariable, bool> {
  ZORVAN_REALIZED_CREATOR(TBooleanVariableCreator)
};
class TBooleanArrayVariableCreator
    : public TGenericArrayVariableCreator<bool, TBooleanArrayVariable> {
  ZORVAN_REALIZED_CREATOR(TBooleanArrayVariableCreator)
};
class TBooleanMatrixVariableCreator
    : public TGenericMatrixVariableCreator<bool, TBooleanMatrixVariable> {
  ZORVAN_REALIZED_CREATOR(TBooleanMatrixVariableCreator)
};
class TBooleanBlockVariableCreator
    : public TGenericBlockVariableCreator<bool, TBooleanBlockVariable> {
  ZORVAN_REALIZED_CREATOR(TBooleanBlockVariableCreator)
};

class TComplexVariableCreator : public TGenericScalarVariableCreator<TComplexVariable, TComplex> {
  ZORVAN_REALIZED_CREATOR(TComplexVariableCreator)
};
class TComplexArrayVariableCreator
    : public TGenericArrayVariableCreator<TComplex, TComplexArrayVariable> {
  ZORVAN_REALIZED_CREATOR(TComplexArrayVariableCreator)
};
class TComplexMatrixVariableCreator
    : public TGenericMatrixVariableCreator<TComplex, TComplexMatrixVariable> {
  ZORVAN_REALIZED_CREATOR(TComplexMatrixVariableCreator)
};
class TComplexBlockVariableCreator
    : public TGenericBlockVariableCreator<TComplex, TComplexBlockVariable> {
  ZORVAN_REALIZED_CREATOR(TComplexBlockVariableCreator)
};

}  // namespace Zuvevoru
