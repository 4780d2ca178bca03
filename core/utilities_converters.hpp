// TUtilities, value-to-text converters: the converter registry and SafeToString, the one way in
// which a value becomes text.
#pragma once

#include <functional>
#include <memory>

#include "core/value_model.hpp"

namespace Zuvevoru {

/// A bound conversion of a value to text.
using TValueToString = std::function<String(const TValue&)>;

struct TConverter {
  PTypeInfo TargetType = nullptr;
  TValueToString Convert;
};

/// A converter class; modules that print their own value types derive from it and register it
/// at start-up with RegisterBaseConverter.
class TBaseConverter : public Rtl::TObject {
  ZORVAN_CLASS(TBaseConverter)
 public:
  virtual PTypeInfo TargetType() const = 0;
  virtual String Convert(const TValue& v) const = 0;
  /// Converters that honour it leave out the descriptive header of their text.
  bool SkipInfo() const { return FSkipInfo; }
  void SetSkipInfo(bool skip) { FSkipInfo = skip; }

 protected:
  bool FSkipInfo = false;
};

/// A converter for the values of T.
template <class T>
class TBaseGenericConverter : public TBaseConverter {
 public:
  PTypeInfo TargetType() const override { return Rtl::TypeInfoOf<T>(); }
};

struct TConverterUtilities {
  /// Registers the converter unless one is registered for its descriptor (the first wins).
  static bool RegisterConverter(const TConverter& converter);
  /// Makes an instance of the class with its argument-free constructor and registers its
  /// conversion; the caller owns the instance (also when the registration was refused). None
  /// when the class is not a converter class that can be made.
  static std::unique_ptr<TBaseConverter> RegisterBaseConverter(Rtl::TClass cc);
  /// The text of a value: a registered converter for its descriptor, else the first registered
  /// descriptor compatible with it, else "NULL" for the empty value, an object's ToString, a
  /// record's type name, or the plain text (reals in the general format with 15 significant
  /// digits under the process-wide settings, "True"/"False", enumeration value names, integers,
  /// strings, "(dynamic array [0..n] of T)").
  static String SafeToString(const TValue& x);
  /// Removes the converter of a descriptor (start-up code undoing its own registration, tests).
  static void UnregisterConverter(PTypeInfo type);
};

}  // namespace Zuvevoru
