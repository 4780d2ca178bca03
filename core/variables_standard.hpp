// Zuvevoru.Variables.Standard: the scalar variable kinds (real, complex, Boolean, object) and the
// creators of the real, Boolean and complex kinds.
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

class TRealVariableCreator : public TGenericScalarVariableCreator<TRealVariable, TFloat> {
  ZORVAN_CLASS(TRealVariableCreator)
 public:
  static bool IsRealized() { return true; }
};

class TBooleanVariableCreator : public TGenericScalarVariableCreator<TBooleanVariable, bool> {
  ZORVAN_CLASS(TBooleanVariableCreator)
 public:
  static bool IsRealized() { return true; }
};

class TComplexVariableCreator
    : public TGenericScalarVariableCreator<TComplexVariable, TComplex> {
  ZORVAN_CLASS(TComplexVariableCreator)
 public:
  static bool IsRealized() { return true; }
};

// The array, matrix and block kinds and their nine creators (TRealArrayVariableCreator = the
// generic array creator of TFloat and TRealArrayVariable, and so on) join this module with the
// indexed variables; the generic creators they instantiate are in core/variables.hpp.

}  // namespace Zuvevoru
