// Zuvevoru.Variables: the abstract variables (TVariable, TScalarVariable, TIndexedVariable), the
// generic array, matrix and block variables over an item type, and the creators that map a value
// type to the variable class able to hold it, with their generic forms.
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
  /// The held value itself, at an address that lives as long as the variable (SetValue
  /// assigns to it): the formula tree's real road reads it there without a copy.
  const TValue& HeldValue() const { return FData; }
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

/// Declares the class descriptor of a generic class instance named after its parameters.
#define ZORVAN_GENERIC_CLASS(Template, Parent, Parameters)                              \
 public:                                                                                \
  static ::Rtl::TClass ClassInfo() {                                                    \
    static const ::Rtl::TClass info = ::Rtl::DescribeClass<Template, Parent>(           \
        ::Zuvevoru::TUtilities::BuildGeneric(::Rtl::AsciiText(#Template), Parameters)); \
    return info;                                                                        \
  }                                                                                     \
  ::Rtl::TClass ClassType() const override { return ClassInfo(); }

/// Variables of class V for values of type T (the variable class first).
template <class V, class T>
class TGenericScalarVariableCreator : public TGenericVariableCreator<V> {
  ZORVAN_GENERIC_CLASS(TGenericScalarVariableCreator, TGenericVariableCreator<V>,
                       V::ClassInfo()->Name + u"," + TUtilities::TypeToString<T>())
 public:
  PTypeInfo TargetType() const override { return Rtl::TypeInfoOf<T>(); }
};

/// Variables of class V for dynamic arrays of T (the item type first).
template <class T, class V>
class TGenericArrayVariableCreator : public TGenericVariableCreator<V> {
  ZORVAN_GENERIC_CLASS(TGenericArrayVariableCreator, TGenericVariableCreator<V>,
                       TUtilities::TypeToString<T>() + u"," + V::ClassInfo()->Name)
 public:
  PTypeInfo TargetType() const override { return Rtl::TypeInfoOf<TArray<T>>(); }
};

/// Variables of class V for dynamic arrays of dynamic arrays of T.
template <class T, class V>
class TGenericMatrixVariableCreator : public TGenericVariableCreator<V> {
  ZORVAN_GENERIC_CLASS(TGenericMatrixVariableCreator, TGenericVariableCreator<V>,
                       TUtilities::TypeToString<T>() + u"," + V::ClassInfo()->Name)
 public:
  PTypeInfo TargetType() const override { return Rtl::TypeInfoOf<TArray<TArray<T>>>(); }
};

/// Variables of class V for dynamic arrays of three levels over T.
template <class T, class V>
class TGenericBlockVariableCreator : public TGenericVariableCreator<V> {
  ZORVAN_GENERIC_CLASS(TGenericBlockVariableCreator, TGenericVariableCreator<V>,
                       TUtilities::TypeToString<T>() + u"," + V::ClassInfo()->Name)
 public:
  PTypeInfo TargetType() const override { return Rtl::TypeInfoOf<TArray<TArray<TArray<T>>>>(); }
};

// --- array, matrix and block variables -----------------------------------------------------------
//
// E is the item type (TFloat, TComplex or Boolean). The value is a dynamic array, which behaves
// as a value: a variable keeps the array it is given (constructor, SetValue, SetData) and hands
// it out (GetValue, Data) without copying its items, and its item and slice writes copy the
// buffers they write into where anything else still holds them (TArray copies on write), so a
// write through one variable never changes another variable, the value it was given or a value
// read out of it. Slices read are arrays of their own. Sizes are measured on the first row (and
// first column); the data are expected to be rectangular, yet no access reads or writes outside
// them: each index is checked against the extent of the row or column it really addresses
// ("Index out of range"), before anything is written.

/// The common base over T, the item type of the outer level (a matrix variable's T is the array
/// of E). Abstract: Default is the concrete kinds'.
template <class T>
class TBaseArrayVariable : public TIndexedVariable {
  ZORVAN_GENERIC_CLASS(TBaseArrayVariable, TIndexedVariable, TUtilities::TypeToString<T>())
 public:
  using TItems = TArray<T>;

  /// From a name alone: the concrete kinds store their Default (an empty array).
  explicit TBaseArrayVariable(String aName) : TIndexedVariable(std::move(aName)) {}
  /// Keeps aValue (its items are copied when the variable first writes them), without a test.
  TBaseArrayVariable(String aName, TItems aValue)
      : TIndexedVariable(std::move(aName)), FData(std::move(aValue)) {}
  /// The name, then SetValue (aValue).
  TBaseArrayVariable(String aName, const TValue& aValue) : TIndexedVariable(std::move(aName)) {
    TBaseArrayVariable::SetValue(aValue);
  }

  /// The held array; SetData keeps the array given, without a test.
  const TItems& Data() const { return FData; }
  void SetData(TItems aValue) { FData = std::move(aValue); }

  PTypeInfo GetValueType() const override { return Rtl::TypeInfoOf<TItems>(); }
  /// A value holding the array (its items are not copied).
  TValue GetValue() const override { return TValue::From(FData); }
  /// A non-empty value of an incompatible type raises EArgumentException "Value is not an
  /// array."; a value without a type raises EInvalidCast; any other empty value leaves the
  /// variable without data. On a failure the former data stay.
  void SetValue(const TValue& value) override;
  bool GetIsSlicingImplemented() const override { return false; }

 protected:
  /// The Default of every concrete kind: an empty array of the value type.
  TValue EmptyValue() const { return TValue::From(TItems()); }
  TItems& MutableData() { return FData; }

 private:
  TItems FData;
};

/// A variable over an array of E: one index, no slices.
template <class E>
class TArrayVariable : public TBaseArrayVariable<E> {
  ZORVAN_GENERIC_CLASS(TArrayVariable, TBaseArrayVariable<E>, TUtilities::TypeToString<E>())
 public:
  using TIndexes = TIndexedVariable::TIndexes;
  using TBaseArrayVariable<E>::TBaseArrayVariable;

  /// The number of items; 0 without data.
  int Length() const { return static_cast<int>(this->Data().size()); }
  /// Item i (range-checked).
  E Values(int i) const;

  PTypeInfo GetBaseType() const override { return Rtl::TypeInfoOf<E>(); }
  int GetIndexCount() const override { return 1; }
  /// [Length], or "NULL" without items.
  String ValueToString() const override;
  /// Item (i); a negative index is out of range, as is any beyond the items.
  TValue GetItemValue(TIndexes indexes) const override;
  /// Item (i) becomes the E held by v.
  void SetItemValue(TIndexes indexes, const TValue& v) override;
  /// E, whatever the list.
  PTypeInfo GetItemType(TIndexes indexes) const override;
};

/// A variable over a matrix (rows of items) of E: (row, column); a negative index leaves its
/// dimension free, not both.
template <class E>
class TMatrixVariable : public TBaseArrayVariable<TArray<E>> {
  ZORVAN_GENERIC_CLASS(TMatrixVariable, TBaseArrayVariable<TArray<E>>,
                       TUtilities::TypeToString<E>())
 public:
  using TIndexes = TIndexedVariable::TIndexes;
  using TBaseArrayVariable<TArray<E>>::TBaseArrayVariable;

  int RowCount() const { return static_cast<int>(this->Data().size()); }
  /// The items of the first row; 0 without rows.
  int ColumnCount() const;
  /// Item (row, column) (range-checked).
  E Values(int row, int column) const;

  PTypeInfo GetBaseType() const override { return Rtl::TypeInfoOf<E>(); }
  int GetIndexCount() const override { return 2; }
  bool GetIsSlicingImplemented() const override { return true; }
  /// [RowCount][ColumnCount], or "NULL" without rows.
  String ValueToString() const override;
  /// (r, c) an item; (r, -) row r (an array of its own, as every array is); (-, c) a new array
  /// of item c of every row.
  TValue GetItemValue(TIndexes indexes) const override;
  /// (r, c) an item; (r, -) row r becomes a copy of an array of ColumnCount items; (-, c) item
  /// c of row i becomes item i of an array of RowCount items. A length that does not fit raises
  /// EIndexCount.
  void SetItemValue(TIndexes indexes, const TValue& v) override;
  /// E for (r, c), the array of E for one free index; both free raise ESlicingNotImplemented.
  PTypeInfo GetItemType(TIndexes indexes) const override;
};

/// A variable over a block (rows of columns of items) of E: (row, column, depth); negative
/// indexes leave their dimensions free, not all three.
template <class E>
class TBlockVariable : public TBaseArrayVariable<TArray<TArray<E>>> {
  ZORVAN_GENERIC_CLASS(TBlockVariable, TBaseArrayVariable<TArray<TArray<E>>>,
                       TUtilities::TypeToString<E>())
 public:
  using TIndexes = TIndexedVariable::TIndexes;
  using TBaseArrayVariable<TArray<TArray<E>>>::TBaseArrayVariable;

  int RowCount() const { return static_cast<int>(this->Data().size()); }
  /// The columns of the first row; 0 without rows.
  int ColumnCount() const;
  /// The items of the first column of the first row; 0 when there is no such column.
  int DepthCount() const;
  /// Item (row, column, depth) (range-checked).
  E Values(int row, int column, int depth) const;

  PTypeInfo GetBaseType() const override { return Rtl::TypeInfoOf<E>(); }
  int GetIndexCount() const override { return 3; }
  bool GetIsSlicingImplemented() const override { return true; }
  /// [RowCount][ColumnCount][DepthCount], or "NULL" without rows.
  String ValueToString() const override;
  /// An item, or a new array (one free index) or matrix (two) over the free dimensions, each
  /// running over the block's sizes, in the order row, column, depth.
  TValue GetItemValue(TIndexes indexes) const override;
  /// The same cells written from a value of the shape GetItemValue gives: an array of the free
  /// dimension's size, or a matrix with a row per item of the first free dimension, each row of
  /// the second one's size. A value that does not fit raises EIndexCount.
  void SetItemValue(TIndexes indexes, const TValue& v) override;
  /// E, the array of E (one free index) or the matrix of E (two); three raise
  /// ESlicingNotImplemented.
  PTypeInfo GetItemType(TIndexes indexes) const override;
};

/// The members of a concrete array kind over Generic<E>: the constructors of the generic class,
/// and from a name alone its Default, an empty array of its value type.
#define ZORVAN_ARRAY_KIND(Name, Generic, E)                                           \
  ZORVAN_CLASS(Name)                                                                  \
 public:                                                                              \
  using Generic<E>::Generic;                                                          \
  explicit Name(String aName) : Generic<E>(std::move(aName)) { SetValue(Default()); } \
  TValue Default() const override { return EmptyValue(); }

}  // namespace Zuvevoru
