// Zuvevoru.Variables: the abstract variables (TVariable, TScalarVariable, TIndexedVariable) and
// the creators that map a value type to the variable class able to hold it, with their generic
// forms.
#pragma once

#include <concepts>
#include <memory>
#include <span>

#include "core/utilities.hpp"
#include "core/value_model.hpp"

namespace Zuvevoru {

/// A named value of the engine. Names are compared exactly and not validated here.
class TVariable : public Rtl::TObject {
  ZORVAN_CLASS(TVariable)
 public:
  const String& Name() const { return FName; }
  /// Stores the text unchanged; a set that holds the variable is not told.
  void SetName(String aName) { FName = std::move(aName); }
  PTypeInfo ValueType() const { return GetValueType(); }
  TValue Value() const { return GetValue(); }

  /// The type of value the variable is meant to hold.
  virtual PTypeInfo GetValueType() const = 0;
  virtual TValue GetValue() const = 0;
  virtual void SetValue(const TValue& value) = 0;
  /// The value of a variable of this kind made from a name alone.
  virtual TValue Default() const = 0;
  /// The type text of ValueType: TFloat, TArray<TFloat>, ...
  virtual String TypeToString() const;
  virtual String ValueToString() const = 0;
  /// Name (Type) = Value: x (TFloat) = 2.
  String ToString() const override;

 protected:
  explicit TVariable(String aName) : FName(std::move(aName)) {}

 private:
  String FName;
};

/// The class reference of a variable kind.
using TVariableClass = Rtl::TClass;

/// A variable holding one TValue, stored as given: neither its type nor its emptiness is tested,
/// so it may hold a value of another type than its ValueType.
class TScalarVariable : public TVariable {
  ZORVAN_CLASS(TScalarVariable)
 public:
  TValue GetValue() const override { return FData; }
  void SetValue(const TValue& value) override { FData = value; }
  /// SafeToString of the held value.
  String ValueToString() const override;

 protected:
  /// The name alone. Virtual calls do not reach a derived class from here, so each concrete
  /// kind's constructors store the first value themselves: Default() for a name alone, the given
  /// value otherwise.
  explicit TScalarVariable(String aName) : TVariable(std::move(aName)) {}

 private:
  TValue FData;
};

/// A variable whose value is an array of one to three levels; items are addressed by one index
/// per dimension (row, column, depth), from 0; a negative index leaves its dimension free (a
/// slice) where IsSlicingImplemented. The variable tests neither the count nor the range of the
/// indexes: its callers do.
class TIndexedVariable : public TVariable {
  ZORVAN_CLASS(TIndexedVariable)
 public:
  using TIndexes = std::span<const int>;

  PTypeInfo BaseType() const { return GetBaseType(); }
  int IndexCount() const { return GetIndexCount(); }
  bool IsSlicingImplemented() const { return GetIsSlicingImplemented(); }

  /// The item type.
  virtual PTypeInfo GetBaseType() const = 0;
  /// The number of indexes that address one item: the number of dimensions.
  virtual int GetIndexCount() const = 0;
  virtual bool GetIsSlicingImplemented() const = 0;
  virtual TValue GetItemValue(TIndexes indexes) const = 0;
  virtual void SetItemValue(TIndexes indexes, const TValue& v) = 0;
  /// The type of what GetItemValue gives for these indexes: the item type or a slice's type.
  virtual PTypeInfo GetItemType(TIndexes indexes) const = 0;

 protected:
  /// The name alone; as for scalars, the concrete kinds store the first value themselves.
  explicit TIndexedVariable(String aName) : TVariable(std::move(aName)) {}
};

/// A factory of variables for one value type. Registries keep creator classes; a creator class is
/// represented by its class object (ClassObject), one stateless instance per class that lives as
/// long as the program.
class TVariableCreator : public Rtl::TObject {
  ZORVAN_CLASS(TVariableCreator)
 public:
  /// A creator class is registered only when it answers true; the base and the generic forms
  /// answer false.
  static bool IsRealized() { return false; }

  /// The value type whose variables this creator makes.
  virtual PTypeInfo TargetType() const = 0;
  virtual TVariableClass VariableClass() const = 0;
  /// A new variable of VariableClass named aName: it first holds its kind's Default, then
  /// aValue is stored with SetValue (whose exceptions pass to the caller).
  virtual std::unique_ptr<TVariable> CreateVariable(const String& aName,
                                                    const TValue& aValue) const = 0;

  /// The class object of creator class c, made with c's factory on first request; none for a
  /// class that is no creator or that cannot be made.
  static const TVariableCreator* ClassObject(Rtl::TClass c);
};

/// A creator class, as its class object.
using TVariableCreatorClass = const TVariableCreator*;

/// The creator of variables of class V (a TVariable kind whose constructor takes the name).
template <class V>
  requires std::derived_from<V, TVariable>
class TGenericVariableCreator : public TVariableCreator {
 public:
  static Rtl::TClass ClassInfo() {
    static const Rtl::TClass info = Rtl::DescribeClass<TGenericVariableCreator, TVariableCreator>(
        TUtilities::BuildGeneric(u"TGenericVariableCreator", V::ClassInfo()->Name));
    return info;
  }
  Rtl::TClass ClassType() const override { return ClassInfo(); }

  TVariableClass VariableClass() const override { return V::ClassInfo(); }
  std::unique_ptr<TVariable> CreateVariable(const String& aName,
                                            const TValue& aValue) const override {
    auto variable = std::make_unique<V>(aName);
    variable->SetValue(aValue);
    return variable;
  }
};

/// Declares the class descriptor of a generic creator instance named after its parameters.
#define ZORVAN_GENERIC_CREATOR_CLASS(Template, Parent, Parameters)                        \
 public:                                                                                  \
  static ::Rtl::TClass ClassInfo() {                                                      \
    static const ::Rtl::TClass info = ::Rtl::DescribeClass<Template, Parent>(             \
        ::Zuvevoru::TUtilities::BuildGeneric(::Rtl::AsciiText(#Template), Parameters));     \
    return info;                                                                          \
  }                                                                                       \
  ::Rtl::TClass ClassType() const override { return ClassInfo(); }

/// Variables of class V for values of type T (the variable class first).
template <class V, class T>
class TGenericScalarVariableCreator : public TGenericVariableCreator<V> {
  ZORVAN_GENERIC_CREATOR_CLASS(TGenericScalarVariableCreator, TGenericVariableCreator<V>,
                               V::ClassInfo()->Name + u"," + TUtilities::TypeToString<T>())
 public:
  PTypeInfo TargetType() const override { return Rtl::TypeInfoOf<T>(); }
};

/// Variables of class V for dynamic arrays of T (the item type first).
template <class T, class V>
class TGenericArrayVariableCreator : public TGenericVariableCreator<V> {
  ZORVAN_GENERIC_CREATOR_CLASS(TGenericArrayVariableCreator, TGenericVariableCreator<V>,
                               TUtilities::TypeToString<T>() + u"," + V::ClassInfo()->Name)
 public:
  PTypeInfo TargetType() const override { return Rtl::TypeInfoOf<TArray<T>>(); }
};

/// Variables of class V for dynamic arrays of dynamic arrays of T.
template <class T, class V>
class TGenericMatrixVariableCreator : public TGenericVariableCreator<V> {
  ZORVAN_GENERIC_CREATOR_CLASS(TGenericMatrixVariableCreator, TGenericVariableCreator<V>,
                               TUtilities::TypeToString<T>() + u"," + V::ClassInfo()->Name)
 public:
  PTypeInfo TargetType() const override { return Rtl::TypeInfoOf<TArray<TArray<T>>>(); }
};

/// Variables of class V for dynamic arrays of three levels over T.
template <class T, class V>
class TGenericBlockVariableCreator : public TGenericVariableCreator<V> {
  ZORVAN_GENERIC_CREATOR_CLASS(TGenericBlockVariableCreator, TGenericVariableCreator<V>,
                               TUtilities::TypeToString<T>() + u"," + V::ClassInfo()->Name)
 public:
  PTypeInfo TargetType() const override { return Rtl::TypeInfoOf<TArray<TArray<TArray<T>>>>(); }
};

}  // namespace Zuvevoru
