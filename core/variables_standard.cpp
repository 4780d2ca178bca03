// Zuvevoru.Variables.Standard: constructors of the scalar kinds, the object variable's type, and
// the class descriptors of the array kinds and of every creator.
#include "core/variables_standard.hpp"

namespace Zuvevoru {

// Registers each scalar, array, matrix, block and creator class with its parent, and builds the
// scalar variables. A constructor given only a name stores that kind's Default(). One given a
// TValue passes it through SetValue, and the overloads taking a plain number or Boolean wrap it in
// a TValue and delegate. The object variable keeps FObjectType in step with what it holds: after
// every store it takes the held value's type, unless that value is empty.
ZORVAN_DEFINE_CLASS(TRealVariable, TScalarVariable)
ZORVAN_DEFINE_CLASS(TComplexVariable, TScalarVariable)
ZORVAN_DEFINE_CLASS(TBooleanVariable, TScalarVariable)
ZORVAN_DEFINE_CLASS(TObjectVariable, TScalarVariable)
ZORVAN_DEFINE_CLASS(TRealArrayVariable, TArrayVariable<TFloat>)
ZORVAN_DEFINE_CLASS(TRealMatrixVariable, TMatrixVariable<TFloat>)
ZORVAN_DEFINE_CLASS(TRealBlockVariable, TBlockVariable<TFloat>)
ZORVAN_DEFINE_CLASS(TComplexArrayVariable, TArrayVariable<TComplex>)
ZORVAN_DEFINE_CLASS(TComplexMatrixVariable, TMatrixVariable<TComplex>)
ZORVAN_DEFINE_CLASS(TComplexBlockVariable, TBlockVariable<TComplex>)
ZORVAN_DEFINE_CLASS(TBooleanArrayVariable, TArrayVariable<bool>)
ZORVAN_DEFINE_CLASS(TBooleanMatrixVariable, TMatrixVariable<bool>)
ZORVAN_DEFINE_CLASS(TBooleanBlockVariable, TBlockVariable<bool>)

// Each creator's parent is its generic base; the macro takes no commas, hence the names.
#define ZORVAN_DEFINE_CREATOR(Name, ...) \
  using Name##Base = __VA_ARGS__;        \
  ZORVAN_DEFINE_CLASS(Name, Name##Base)

ZORVAN_DEFINE_CREATOR(TRealVariableCreator, TGenericScalarVariableCreator<TRealVariable, TFloat>)
ZORVAN_DEFINE_CREATOR(TRealArrayVariableCreator,
                      TGenericArrayVariableCreator<TFloat, TRealArrayVariable>)
ZORVAN_DEFINE_CREATOR(TRealMatrixVariableCreator,
                      TGenericMatrixVariableCreator<TFloat, TRealMatrixVariable>)
ZORVAN_DEFINE_CREATOR(TRealBlockVariableCreator,
                      TGenericBlockVariableCreator<TFloat, TRealBlockVariable>)
ZORVAN_DEFINE_CREATOR(TBooleanVariableCreator,
                      TGenericScalarVariableCreator<TBooleanVariable, bool>)
ZORVAN_DEFINE_CREATOR(TBooleanArrayVariableCreator,
                      TGenericArrayVariableCreator<bool, TBooleanArrayVariable>)
ZORVAN_DEFINE_CREATOR(TBooleanMatrixVariableCreator,
                      TGenericMatrixVariableCreator<bool, TBooleanMatrixVariable>)
ZORVAN_DEFINE_CREATOR(TBooleanBlockVariableCreator,
                      TGenericBlockVariableCreator<bool, TBooleanBlockVariable>)
ZORVAN_DEFINE_CREATOR(TComplexVariableCreator,
                      TGenericScalarVariableCreator<TComplexVariable, TComplex>)
ZORVAN_DEFINE_CREATOR(TComplexArrayVariableCreator,
                      TGenericArrayVariableCreator<TComplex, TComplexArrayVariable>)
ZORVAN_DEFINE_CREATOR(TComplexMatrixVariableCreator,
                      TGenericMatrixVariableCreator<TComplex, TComplexMatrixVariable>)
ZORVAN_DEFINE_CREATOR(TComplexBlockVariableCreator,
                      TGenericBlockVariableCreator<TComplex, TComplexBlockVariable>)

TRealVariable::TRealVariable(String aName) : TScalarVariable(std::move(aName)) {
  // The call runs in the constructor body, so it reaches this class's overrides of SetValue and
  // Default.
  SetValue(Default());
}
TRealVariable::TRealVariable(String aName, const TValue& aValue)
    : TScalarVariable(std::move(aName)) {
  // The real variable has no SetValue of its own here, so the stored value goes to the scalar base
  // without a type check in this file.
  SetValue(aValue);
}
TRealVariable::TRealVariable(String aName, TFloat aValue)
    : TRealVariable(std::move(aName), TValue::From(aValue)) {}

TComplexVariable::TComplexVariable(String aName) : TScalarVariable(std::move(aName)) {
  SetValue(Default());
}
TComplexVariable::TComplexVariable(String aName, const TValue& aValue)
    : TScalarVariable(std::move(aName)) {
  SetValue(aValue);
}
TComplexVariable::TComplexVariable(String aName, const TComplex& aValue)
    : TComplexVariable(std::move(aName), TValue::From(aValue)) {}

TBooleanVariable::TBooleanVariable(String aName) : TScalarVariable(std::move(aName)) {
  SetValue(Default());
}
TBooleanVariable::TBooleanVariable(String aName, const TValue& aValue)
    : TScalarVariable(std::move(aName)) {
  SetValue(aValue);
}
TBooleanVariable::TBooleanVariable(String aName, bool aValue)
    : TBooleanVariable(std::move(aName), TValue::FromBoolean(aValue)) {}

TObjectVariable::TObjectVariable(String aName) : TScalarVariable(std::move(aName)) {
  // Default throws ENotImplemented, so this constructor always raises and SetValue is never
  // reached.
  SetValue(Default());
}
TObjectVariable::TObjectVariable(String aName, const TValue& aValue)
    : TScalarVariable(std::move(aName)) {
  // This already calls TObjectVariable::SetValue and so FollowValueType. FObjectType has been
  // initialised to nullptr before the body runs.
  SetValue(aValue);
}
TObjectVariable::TObjectVariable(String aName, const TValue& aValue, PTypeInfo aType)
    : TObjectVariable(std::move(aName), aValue) {
  // By now the delegated constructor has run FollowValueType once. Storing aType here and
  // following again means aType lasts only when aValue is empty: for a non-empty value, the
  // value's own type wins.
  FObjectType = aType;
  FollowValueType();
}

void TObjectVariable::SetValue(const TValue& value) {
  // Stores the value first so that FollowValueType reads back what was stored.
  TScalarVariable::SetValue(value);
  FollowValueType();
}

TValue TObjectVariable::Default() const { throw Rtl::ENotImplemented(u"Default"); }

void TObjectVariable::FollowValueType() {
  const TValue held = GetValue();
  // An empty value leaves FObjectType unchanged. A variable emptied after holding a value
  // therefore keeps the earlier type.
  if (!held.IsEmpty()) FObjectType = held.TypeInfo();
}

}  // namespace Zuvevoru
