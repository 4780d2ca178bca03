// Zuvevoru.Variables.Standard: constructors of the scalar kinds and the object variable's type.
#include "core/variables_standard.hpp"

namespace Zuvevoru {

ZORVAN_DEFINE_CLASS(TRealVariable, TScalarVariable)
ZORVAN_DEFINE_CLASS(TComplexVariable, TScalarVariable)
ZORVAN_DEFINE_CLASS(TBooleanVariable, TScalarVariable)
ZORVAN_DEFINE_CLASS(TObjectVariable, TScalarVariable)
namespace {
using TRealCreatorBase = TGenericScalarVariableCreator<TRealVariable, TFloat>;
using TBooleanCreatorBase = TGenericScalarVariableCreator<TBooleanVariable, bool>;
using TComplexCreatorBase = TGenericScalarVariableCreator<TComplexVariable, TComplex>;
}  // namespace

ZORVAN_DEFINE_CLASS(TRealVariableCreator, TRealCreatorBase)
ZORVAN_DEFINE_CLASS(TBooleanVariableCreator, TBooleanCreatorBase)
ZORVAN_DEFINE_CLASS(TComplexVariableCreator, TComplexCreatorBase)

TRealVariable::TRealVariable(String aName) : TScalarVariable(std::move(aName)) {
  SetValue(Default());
}
TRealVariable::TRealVariable(String aName, const TValue& aValue)
    : TScalarVariable(std::move(aName)) {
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
  SetValue(Default());
}
TObjectVariable::TObjectVariable(String aName, const TValue& aValue)
    : TScalarVariable(std::move(aName)) {
  SetValue(aValue);
}
TObjectVariable::TObjectVariable(String aName, const TValue& aValue, PTypeInfo aType)
    : TObjectVariable(std::move(aName), aValue) {
  FObjectType = aType;
  FollowValueType();
}

void TObjectVariable::SetValue(const TValue& value) {
  TScalarVariable::SetValue(value);
  FollowValueType();
}

TValue TObjectVariable::Default() const { throw Rtl::ENotImplemented(u"Default"); }

void TObjectVariable::FollowValueType() {
  const TValue held = GetValue();
  if (!held.IsEmpty()) FObjectType = held.TypeInfo();
}

}  // namespace Zuvevoru
