// Runtime layer: descriptors of the built-in types and the dynamic value.
#include "core/rtl/value.hpp"

#include <deque>

namespace Rtl {

namespace {

std::deque<TTypeInfo>& Descriptors() {
  // A deque keeps every descriptor at a fixed address, so PTypeInfo pointers stay valid for the
  // program's life.
  static std::deque<TTypeInfo> descriptors;
  return descriptors;
}

// Each call makes a new descriptor. Identity comparison therefore tells "Double" from "TFloat",
// though both are tkFloat.
PTypeInfo NewType(TTypeKind kind, String name, int bits = 0) {
  TTypeInfo& t = Descriptors().emplace_back();
  t.Kind = kind;
  t.Name = std::move(name);
  t.IntegerBits = bits;
  return &t;
}

}  // namespace

namespace Detail {
PTypeInfo MakeBooleanType() { return NewType(TTypeKind::tkBoolean, u"Boolean"); }
PTypeInfo MakeFloatType() { return NewType(TTypeKind::tkFloat, u"TFloat"); }
}  // namespace Detail
PTypeInfo DoubleType() {
  // Each built-in descriptor is made once, on the first call, and kept in a function static.
  static const PTypeInfo t = NewType(TTypeKind::tkFloat, u"Double");
  return t;
}
PTypeInfo IntegerType() {
  static const PTypeInfo t = NewType(TTypeKind::tkInteger, u"Integer", 32);
  return t;
}
PTypeInfo Int64Type() {
  static const PTypeInfo t = NewType(TTypeKind::tkInteger, u"Int64", 64);
  return t;
}
PTypeInfo StringType() {
  static const PTypeInfo t = NewType(TTypeKind::tkString, u"string");
  return t;
}
PTypeInfo PointerType() {
  static const PTypeInfo t = NewType(TTypeKind::tkPointer, u"Pointer");
  return t;
}

namespace Detail {

PTypeInfo NewDynArrayType(PTypeInfo element, std::size_t (*length)(const void* items)) {
  TTypeInfo& t = Descriptors().emplace_back();
  t.ArrayLength = length;
  t.Kind = TTypeKind::tkDynArray;
  // The name is built from the element, e.g. "TArray<Integer>"; a null element gives
  // "TArray<NULL>". Each call makes a new descriptor.
  t.Name = u"TArray<" + (element ? element->Name : String(u"NULL")) + u">";
  t.ElementType = element;
  return &t;
}

PTypeInfo NewEnumType(String name, std::vector<String> names) {
  TTypeInfo& t = Descriptors().emplace_back();
  t.Kind = TTypeKind::tkEnumeration;
  t.Name = std::move(name);
  t.EnumNames = std::move(names);
  return &t;
}

PTypeInfo NewRecordType(String name, const std::vector<TOperatorOverload>& (*overloads)()) {
  TTypeInfo& t = Descriptors().emplace_back();
  t.Kind = TTypeKind::tkRecord;
  t.Name = std::move(name);
  t.Overloads = overloads;
  return &t;
}

}  // namespace Detail

// Different kinds never match. Any two real descriptors match. Integers match only with equal bit
// counts, so Integer (32) is not Int64 (64). Arrays compare their elements recursively. Classes
// match in either direction. Every other kind matches only when the descriptor is identical.
bool ReadableAs(PTypeInfo actual, PTypeInfo expected) {
  if (actual == expected) return true;
  if (actual == nullptr || expected == nullptr || actual->Kind != expected->Kind) return false;
  switch (actual->Kind) {
    case TTypeKind::tkFloat:
      return true;
    case TTypeKind::tkInteger:
      return actual->IntegerBits == expected->IntegerBits;
    case TTypeKind::tkDynArray:
      return ReadableAs(actual->ElementType, expected->ElementType);
    case TTypeKind::tkClass:
      // Checked against the object's own class by the reader.
      return actual->ClassType->InheritsFrom(expected->ClassType) ||
             expected->ClassType->InheritsFrom(actual->ClassType);
    default:
      return false;
  }
}

TValue TValue::FromObject(TObject* object) {
  TValue v;
  if (object == nullptr) return TValue();
  // The tag is the object's own class, not the pointer's static type.
  v.FType = &object->ClassType()->TypeInfo;
  v.FScalar.Object = object;
  return v;
}

TValue TValue::FromOrdinal(PTypeInfo enumType, std::int64_t ordinal) {
  TValue v;
  v.FType = enumType;
  // The ordinal is stored as given. Neither the kind nor the range of enumType is checked.
  v.FScalar.Integer = ordinal;
  return v;
}

bool TValue::IsEmpty() const {
  if (FType == nullptr) return true;
  switch (FType->Kind) {
    case TTypeKind::tkClass:
    case TTypeKind::tkPointer:
      return FScalar.Object == nullptr;
    case TTypeKind::tkDynArray:
      return ArrayLength() == 0;
    default:
      // Zero, false and empty strings are not empty values.
      return false;
  }
}

std::size_t TValue::ArrayLength() const {
  // From stores no buffer for a zero-length array, so such a value reports 0 here.
  if (Kind() != TTypeKind::tkDynArray || !FData || FType->ArrayLength == nullptr) return 0;
  return FType->ArrayLength(FData.get());
}

TFloat TValue::AsFloatConverted() const {
  if (FType == nullptr) return 0;
  switch (FType->Kind) {
    case TTypeKind::tkFloat:
      return FScalar.Float;
    case TTypeKind::tkInteger:
      // A large Int64 rounds to the nearest double, e.g. 2^53 + 1 becomes 2^53.
      return static_cast<TFloat>(FScalar.Integer);
    default:
      // An empty value (null object, zero-length array) reads as 0. InvalidCast does not return,
      // so no return follows.
      if (IsEmpty()) return 0;
      InvalidCast();
  }
}

const String& TValue::StringPayload() const {
  // A static empty string, so a reference can be returned for any value.
  static const String empty;
  if (Kind() != TTypeKind::tkString || !FData) return empty;
  return *static_cast<const String*>(FData.get());
}

void TValue::InvalidCast() { throw EInvalidCast(String(SInvalidCast)); }

}  // namespace Rtl
