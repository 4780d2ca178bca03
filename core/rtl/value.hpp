// Runtime layer: the dynamic value (a type descriptor plus a payload), shared dynamic arrays and
// the descriptors of the built-in types.
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

#include "core/rtl/exceptions.hpp"
#include "core/rtl/types.hpp"

namespace Rtl {

/// One item of a Boolean array. std::vector<bool> packs bits and has no item references, so
/// Boolean arrays store one byte per item that converts to and from bool.
struct TBooleanItem {
  bool Value = false;
  TBooleanItem() = default;
  TBooleanItem(bool value) : Value(value) {}  // NOLINT: converts like a bool
  operator bool() const { return Value; }     // NOLINT
  friend bool operator==(TBooleanItem a, TBooleanItem b) { return a.Value == b.Value; }
};

/// The stored type of an array item of type T.
template <class T>
using TArrayItem = std::conditional_t<std::is_same_v<T, bool>, TBooleanItem, T>;

/// A dynamic array with the behaviour of a value: a copy shares the items until one of the two
/// is written, when the one written takes a copy of its own (copy on write), so a write through
/// one array never changes another. Reads never copy: const access shares, and so does every
/// TValue that holds the array. Every level of a nested array is an array of its own, so a
/// write into one item of a matrix copies the rows array and the one row written, not the
/// others. A reference or iterator from a non-const access points into the array's own buffer:
/// write through it before the array is next copied (a copy made after it shares that buffer)
/// and while the array is not resized.
/// An array of length 0 may have no buffer at all.
template <class T>
class TArray {
 public:
  using value_type = T;
  using item_type = TArrayItem<T>;
  using storage_type = std::vector<item_type>;
  TArray() = default;
  explicit TArray(std::size_t count) : FItems(std::make_shared<storage_type>(count)) {}
  TArray(std::initializer_list<T> items)
      : FItems(std::make_shared<storage_type>(items.begin(), items.end())) {}
  explicit TArray(const std::vector<T>& items)
      : FItems(std::make_shared<storage_type>(items.begin(), items.end())) {}
  /// Takes over a buffer that others may share: it is copied before it is first written.
  explicit TArray(std::shared_ptr<storage_type> items) : FItems(std::move(items)) {}

  std::size_t size() const { return FItems ? FItems->size() : 0; }
  bool empty() const { return size() == 0; }
  /// Item i of the array's own buffer (a shared one is copied first).
  item_type& operator[](std::size_t i) { return Own()[i]; }
  const item_type& operator[](std::size_t i) const { return (*FItems)[i]; }
  /// Sets the length of the array's own buffer (a shared one is copied first).
  void resize(std::size_t count) {
    if (!FItems) FItems = std::make_shared<storage_type>();
    Own().resize(count);
  }
  /// Iterators over the array's own buffer (a shared one is copied first).
  auto begin() { return FItems ? Own().begin() : typename storage_type::iterator(); }
  auto end() { return FItems ? Own().end() : typename storage_type::iterator(); }
  auto begin() const { return FItems ? FItems->cbegin() : typename storage_type::const_iterator(); }
  auto end() const { return FItems ? FItems->cend() : typename storage_type::const_iterator(); }
  auto cbegin() const { return begin(); }
  auto cend() const { return end(); }
  /// The same buffer: neither has been written since one was copied from the other.
  bool SharesWith(const TArray& other) const { return FItems == other.FItems; }
  const std::shared_ptr<storage_type>& Buffer() const { return FItems; }

 private:
  /// The buffer, made the array's own: one that another array or value holds too is copied
  /// (the items of a nested level are arrays, so their buffers are shared by the copy until
  /// they are written in turn).
  storage_type& Own() {
    if (FItems.use_count() > 1) FItems = std::make_shared<storage_type>(*FItems);
    return *FItems;
  }

  std::shared_ptr<storage_type> FItems;
};

template <class T>
struct IsTArray : std::false_type {};
template <class T>
struct IsTArray<TArray<T>> : std::true_type {};

/// The engine's real number: a 64-bit IEEE double.
using TFloat = double;

// --- descriptors --------------------------------------------------------------------------------

/// TypeProvider<T>::Get() gives the descriptor of T. Built-in types are provided here; a module
/// that declares a record or enumeration type specialises it beside the type.
template <class T, class Enable = void>
struct TypeProvider;

template <class T>
PTypeInfo TypeInfoOf() {
  return TypeProvider<std::remove_cv_t<T>>::Get();
}

namespace Detail {
PTypeInfo MakeBooleanType();
PTypeInfo MakeFloatType();
}  // namespace Detail

// The two descriptors of the evaluation's hot path are inline, so reading them is one load.
inline PTypeInfo BooleanType() {
  static const PTypeInfo t = Detail::MakeBooleanType();
  return t;
}
/// "TFloat": the descriptor of every engine real.
inline PTypeInfo FloatType() {
  static const PTypeInfo t = Detail::MakeFloatType();
  return t;
}
PTypeInfo DoubleType();   // "Double": a plain double, distinct from TFloat
PTypeInfo IntegerType();  // "Integer": 32 bits
PTypeInfo Int64Type();    // "Int64"
PTypeInfo StringType();   // "string"
PTypeInfo PointerType();  // "Pointer"

namespace Detail {
PTypeInfo NewDynArrayType(PTypeInfo element, std::size_t (*length)(const void* items));
PTypeInfo NewEnumType(String name, std::vector<String> names);
PTypeInfo NewRecordType(String name, const std::vector<TOperatorOverload>& (*overloads)());
}  // namespace Detail

template <>
struct TypeProvider<bool> {
  static PTypeInfo Get() { return BooleanType(); }
};
template <>
struct TypeProvider<double> {
  static PTypeInfo Get() { return FloatType(); }
};
template <>
struct TypeProvider<std::int32_t> {
  static PTypeInfo Get() { return IntegerType(); }
};
template <>
struct TypeProvider<std::int64_t> {
  static PTypeInfo Get() { return Int64Type(); }
};
template <>
struct TypeProvider<String> {
  static PTypeInfo Get() { return StringType(); }
};
template <class E>
struct TypeProvider<TArray<E>> {
  static PTypeInfo Get() {
    static const PTypeInfo info = Detail::NewDynArrayType(TypeInfoOf<E>(), [](const void* items) {
      return static_cast<const typename TArray<E>::storage_type*>(items)->size();
    });
    return info;
  }
};
/// Object pointers: the descriptor of the class type.
template <class T>
struct TypeProvider<T*, std::enable_if_t<std::is_base_of_v<TObject, T>>> {
  static PTypeInfo Get() { return &T::ClassInfo()->TypeInfo; }
};

// --- the dynamic value ----------------------------------------------------------------------

/// A type descriptor (possibly none) and a payload. Strings, records and arrays are held in a
/// shared buffer (copying a value shares it; nothing writes into a value, and an array read out
/// of one copies its items before it is first written); objects are referenced, never owned.
class TValue {
 public:
  TValue() = default;

  /// The value x tagged with the descriptor of T.
  template <class T>
  static TValue From(const T& x);
  /// A value of T tagged with another descriptor of the same representation (a plain double,
  /// an enumeration or a distinct array descriptor).
  template <class T>
  static TValue FromWithType(const T& x, PTypeInfo type) {
    TValue v = From(x);
    v.FType = type;
    return v;
  }
  static TValue FromObject(TObject* object);  // tagged with the object's class; null gives empty
  static TValue FromString(String text) { return From(text); }
  static TValue FromInteger(std::int32_t x) { return From(x); }
  static TValue FromBoolean(bool x) { return From(x); }
  static TValue FromOrdinal(PTypeInfo enumType, std::int64_t ordinal);

  PTypeInfo TypeInfo() const { return FType; }
  TTypeKind Kind() const { return FType ? FType->Kind : TTypeKind::tkUnknown; }
  /// No type, or a null object, null pointer or dynamic array of length 0.
  bool IsEmpty() const;
  bool IsObject() const { return Kind() == TTypeKind::tkClass; }
  TObject* AsObject() const { return IsObject() ? FScalar.Object : nullptr; }

  /// The payload read as T (the typed bridge): a value of T (or, for classes, of a descendant)
  /// gives its payload; an empty value of another type gives the empty payload of T; a value with
  /// no type or a non-empty value of another type raises EInvalidCast "Invalid class typecast".
  template <class T>
  T AsType() const;

  /// The converting read as a real: a real value unchanged, an integer converted, an empty value
  /// 0; anything else raises EInvalidCast.
  TFloat AsFloat() const {
    if (FType != nullptr && FType->Kind == TTypeKind::tkFloat) [[likely]]
      return FScalar.Float;
    return AsFloatConverted();
  }
  /// The raw payload of a Boolean value (no check).
  bool RawBoolean() const { return FScalar.Boolean; }
  /// The raw payload of a real value (no check).
  TFloat RawFloat() const { return FScalar.Float; }
  std::int64_t Ordinal() const { return FScalar.Integer; }
  /// The text of a string value; empty for anything else.
  const String& StringPayload() const;
  /// The length of a dynamic array value; 0 for anything else.
  std::size_t ArrayLength() const;
  /// The shared payload of a record or array value (may be null).
  const std::shared_ptr<const void>& SharedPayload() const { return FData; }

 private:
  template <class T, class E>
  friend struct ValueTraits;
  [[noreturn]] static void InvalidCast();
  TFloat AsFloatConverted() const;

  PTypeInfo FType = nullptr;
  union {
    bool Boolean;
    double Float;
    std::int64_t Integer;
    TObject* Object;
  } FScalar{.Integer = 0};
  std::shared_ptr<const void> FData;
};

/// A declared operator overload of a record type: name ("&op_Addition"), parameter types in
/// order, return type and the call.
struct TOperatorOverload {
  String Name;
  std::vector<PTypeInfo> Parameters;
  PTypeInfo ReturnType = nullptr;
  TValue (*Invoke)(std::span<const TValue> arguments) = nullptr;
};

// --- how each kind of payload is stored --------------------------------------------------------

/// Records (and any other copyable type without a specialisation): a shared copy.
template <class T, class E = void>
struct ValueTraits {
  static void Store(TValue& v, const T& x) { v.FData = std::make_shared<const T>(x); }
  static T Load(const TValue& v) { return *static_cast<const T*>(v.FData.get()); }
  static bool HasPayload(const TValue& v) { return v.FData != nullptr; }
};
template <>
struct ValueTraits<bool> {
  static void Store(TValue& v, bool x) { v.FScalar.Boolean = x; }
  static bool Load(const TValue& v) { return v.FScalar.Boolean; }
  static bool HasPayload(const TValue&) { return true; }
};
template <>
struct ValueTraits<double> {
  static void Store(TValue& v, double x) { v.FScalar.Float = x; }
  static double Load(const TValue& v) { return v.FScalar.Float; }
  static bool HasPayload(const TValue&) { return true; }
};
template <class T>
struct ValueTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void Store(TValue& v, T x) { v.FScalar.Integer = x; }
  static T Load(const TValue& v) { return static_cast<T>(v.FScalar.Integer); }
  static bool HasPayload(const TValue&) { return true; }
};
template <class T>
struct ValueTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
  static void Store(TValue& v, T x) { v.FScalar.Integer = static_cast<std::int64_t>(x); }
  static T Load(const TValue& v) { return static_cast<T>(v.FScalar.Integer); }
  static bool HasPayload(const TValue&) { return true; }
};
template <class T>
struct ValueTraits<T*, std::enable_if_t<std::is_base_of_v<TObject, T>>> {
  static void Store(TValue& v, T* x) { v.FScalar.Object = x; }
  static T* Load(const TValue& v) { return static_cast<T*>(v.FScalar.Object); }
  static bool HasPayload(const TValue& v) { return v.FScalar.Object != nullptr; }
};
template <class T>
struct ValueTraits<TArray<T>> {
  static void Store(TValue& v, const TArray<T>& x) {
    if (x.Buffer() && !x.Buffer()->empty()) v.FData = x.Buffer();
  }
  static TArray<T> Load(const TValue& v) {
    using S = typename TArray<T>::storage_type;
    return TArray<T>(std::const_pointer_cast<S>(std::static_pointer_cast<const S>(v.FData)));
  }
  static bool HasPayload(const TValue& v) { return v.FData != nullptr; }
};

template <class T>
TValue TValue::From(const T& x) {
  TValue v;
  v.FType = TypeInfoOf<T>();
  ValueTraits<T>::Store(v, x);
  return v;
}

/// The value's type may be read as T: the same descriptor, a descendant class for class types,
/// or an enumeration, integer or array descriptor of the same representation and name.
bool ReadableAs(PTypeInfo actual, PTypeInfo expected);

template <class T>
T TValue::AsType() const {
  if (FType == nullptr) InvalidCast();
  const PTypeInfo expected = TypeInfoOf<T>();
  if (FType == expected || ReadableAs(FType, expected)) {
    if constexpr (std::is_pointer_v<T>) {
      // An object typed by an ancestor: its own class decides.
      TObject* object = FScalar.Object;
      if (object != nullptr && !object->InheritsFrom(expected->ClassType)) InvalidCast();
    }
    return ValueTraits<T>::Load(*this);
  }
  if (IsEmpty()) return T{};
  InvalidCast();
}

}  // namespace Rtl
