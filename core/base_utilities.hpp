// Base.Utilities: readable words from type and enumeration names, searches in string, object and
// class arrays, the safe freeing of object arrays, and a variable's value for a scope.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/rtl/string.hpp"
#include "core/rtl/types.hpp"

namespace Base {

/// A set of characters up to code 255; a character above 255 never belongs to a set (it is
/// not truncated to its low byte).
class TCharSet {
 public:
  static constexpr TCharSet Range(Rtl::Char first, Rtl::Char last) {
    TCharSet set;
    for (unsigned c = first; c <= last && c <= MaxCode; ++c) set.Include(c);
    return set;
  }
  static constexpr TCharSet Of(std::u16string_view members) {
    TCharSet set;
    for (const Rtl::Char c : members) {
      if (c <= MaxCode) set.Include(c);
    }
    return set;
  }
  constexpr bool Contains(Rtl::Char c) const {
    return c <= MaxCode && (FBits[c / 64] >> (c % 64) & 1u) != 0;
  }

 private:
  static constexpr unsigned MaxCode = 255;
  constexpr void Include(unsigned c) { FBits[c / 64] |= std::uint64_t{1} << (c % 64); }
  std::array<std::uint64_t, 4> FBits{};
};

/// ASCII letters, the decimal digits, and the letters that open a type name (E, I, P, T).
inline constexpr TCharSet LowerCaseLetters = TCharSet::Range(u'a', u'z');
inline constexpr TCharSet UpperCaseLetters = TCharSet::Range(u'A', u'Z');
inline constexpr TCharSet DecimalDigits = TCharSet::Range(u'0', u'9');
inline constexpr TCharSet TypePrefixes = TCharSet::Of(u"EIPT");

/// Every character is an upper-case letter or a digit (true for the empty text).
bool AllUpperOrDigits(std::u16string_view s);
/// Deletes the leading run of lower-case letters unless the text is nothing else: otAdd -> Add.
void StripLowerPrefix(Rtl::String& s);
/// Deletes the type letter (E, I, P, T before an upper-case letter) at the start and after every
/// "<": TArray<TFloat> -> Array<Float>, ETA -> TA, Type stays Type.
void StripTypePrefix(Rtl::String& s);
/// One blank before every word boundary: RealVariable -> Real Variable, ABCVariable -> ABC
/// Variable, Vector3D -> Vector 3D; a text of upper-case letters and digits stays whole.
Rtl::String SplitCamelCase(const Rtl::String& s);
/// TRealVariable -> Real Variable.
Rtl::String PrettyClassName(Rtl::String s);
/// pdPlaneAngle -> Plane Angle.
Rtl::String PrettyEnumName(Rtl::String s);

/// The value names of an enumeration type in ordinal order, each made pretty when asked; an
/// empty array for any other type or none.
void EnumNames(Rtl::PTypeInfo type, bool pretty, std::vector<Rtl::String>& names);

/// Index (from 0) of the first element equal to s, exactly; -1 when absent.
int IndexOfString(const Rtl::String& s, const std::vector<Rtl::String>& values);

/// Appends source to target in order; the result is the index of target's last element.
int AppendClasses(const Rtl::TClassList& source, Rtl::TClassList& target);

namespace Detail {

/// Whether a class name answers a looked-up name, exactly or (when pretty) as a pretty name.
class TClassNameMatcher {
 public:
  TClassNameMatcher(const Rtl::String& name, bool pretty);
  bool operator()(const Rtl::String& className) const;

 private:
  Rtl::String FName;
  Rtl::String FPrettyName;
  bool FPretty;
};

template <class P>
auto* ObjectOf(const P& element) {
  if constexpr (std::is_pointer_v<P>) {
    return element;
  } else {
    return element.get();
  }
}

}  // namespace Detail

/// The first present object, in order, whose class name equals name; with pretty also one whose
/// pretty class name equals name or name's pretty form. Elements are object pointers or
/// unique_ptrs; none (nullptr) when nothing matches.
template <class Objects>
auto FindObjectByClassName(const Rtl::String& name, const Objects& objects, bool pretty)
    -> decltype(Detail::ObjectOf(*std::begin(objects))) {
  const Detail::TClassNameMatcher matches(name, pretty);
  for (const auto& element : objects) {
    auto* object = Detail::ObjectOf(element);
    if (object != nullptr && matches(object->ClassType()->Name)) return object;
  }
  return nullptr;
}

/// Puts a value into a variable for the guard's lifetime: the variable gets back the value it
/// had when the guard ends, on a normal exit and when an exception leaves the scope.
template <class T>
requires std::is_nothrow_move_constructible_v<T> && std::is_nothrow_move_assignable_v<T>
class TScopedValue {
 public:
  TScopedValue(T& variable, T value)
      : FVariable(variable), FFormer(std::exchange(variable, std::move(value))) {}
  ~TScopedValue() { FVariable = std::move(FFormer); }
  TScopedValue(const TScopedValue&) = delete;
  TScopedValue& operator=(const TScopedValue&) = delete;

 private:
  T& FVariable;
  T FFormer;
};

/// An object whose destruction can fail.
///
/// C++ destructors must not throw, so an object models "destroying it raises" by putting the
/// part of its destruction that can fail into BeforeDestruction (as the platform's objects run
/// BeforeDestruction ahead of their destructor). FreeObjects runs the hook and then, whatever it
/// did, the destructor: a failing object is still destroyed and nothing leaks.
class IBeforeDestruction {
 public:
  virtual void BeforeDestruction() = 0;

 protected:
  ~IBeforeDestruction() = default;
};

namespace Detail {
/// Destroys one object: its BeforeDestruction hook when it has one, then its destructor. A
/// failure of the engine's exception family appends a carriage return and its message to errors
/// and answers false; any other failure is passed on once the object is destroyed.
bool DestroyObject(std::unique_ptr<Rtl::TObject> object, Rtl::String& errors);
}  // namespace Detail

/// Destroys every present element in order; one failing element never stops the others. errors
/// collects each failure's message after a carriage return; the result is false when any failed.
/// The array is empty afterwards in every case: when a failure outside the exception family is
/// passed on, the elements not yet reached are released by their destructors alone.
template <class T>
requires std::derived_from<T, Rtl::TObject>
bool FreeObjects(std::vector<std::unique_ptr<T>>& objects, Rtl::String& errors) {
  struct TEmptyOnExit {
    std::vector<std::unique_ptr<T>>& Objects;
    ~TEmptyOnExit() { Objects.clear(); }
  } emptyOnExit{objects};
  errors.clear();
  bool result = true;
  for (std::unique_ptr<T>& object : objects) {
    if (object != nullptr && !Detail::DestroyObject(std::move(object), errors)) result = false;
  }
  return result;
}

}  // namespace Base
