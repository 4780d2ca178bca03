// TUtilities, value-to-text converters.
#include "core/utilities_converters.hpp"

#include <vector>

#include "core/rtl/format.hpp"
#include "core/utilities_types.hpp"

namespace Zuvevoru {

// Registers the converter class under TObject, so RegisterBaseConverter's InheritsFrom test can
// recognise its descendants.
ZORVAN_DEFINE_CLASS(TBaseConverter, Rtl::TObject)

namespace {

// Registration order is the iteration order of the fallback search.
std::vector<TConverter>& Registry() {
  // A function-local static is built on first use, so start-up code in any translation unit can
  // register before or after this file's statics are set up.
  static std::vector<TConverter> registry;
  return registry;
}

// Matches by descriptor identity only; compatible descriptors are left to SafeToString's second
// pass.
const TConverter* FindExact(PTypeInfo type) {
  for (const TConverter& c : Registry()) {
    if (c.TargetType == type) return &c;
  }
  return nullptr;
}

String PlainText(const TValue& x) {
  using Rtl::TTypeKind;
  const PTypeInfo t = x.TypeInfo();
  switch (t->Kind) {
    case TTypeKind::tkFloat:
      return Rtl::FloatToStr(x.RawFloat());
    case TTypeKind::tkBoolean:
      return x.RawBoolean() ? u"True" : u"False";
    case TTypeKind::tkEnumeration: {
      const std::int64_t i = x.Ordinal();
      // An ordinal outside the names falls back to decimal: ordinal 7 of a three-name enumeration
      // gives "7".
      if (i >= 0 && static_cast<std::size_t>(i) < t->EnumNames.size()) {
        return t->EnumNames[static_cast<std::size_t>(i)];
      }
      return Rtl::IntToStr(i);
    }
    case TTypeKind::tkInteger:
      return Rtl::IntToStr(x.Ordinal());
    case TTypeKind::tkString:
      return x.StringPayload();
    case TTypeKind::tkDynArray:
      // The length is widened to 64 bits before subtracting, so an empty array reads "[0..-1]";
      // length 3 with element type Integer reads "(dynamic array [0..2] of Integer)".
      return Rtl::Format(
          u"(%sarray [0..%d] of %s)",
          {u"dynamic ", Rtl::IntToStr(static_cast<std::int64_t>(x.ArrayLength()) - 1),
           t->ElementType ? t->ElementType->Name : String(u"NULL")});
    default:
      return TTypeUtilities::TypeToString(t);
  }
}

}  // namespace

bool TConverterUtilities::RegisterConverter(const TConverter& converter) {
  // A second converter for the same descriptor is dropped and reported by false.
  if (FindExact(converter.TargetType) != nullptr) return false;
  Registry().push_back(converter);
  return true;
}

std::unique_ptr<TBaseConverter> TConverterUtilities::RegisterBaseConverter(Rtl::TClass cc) {
  if (cc == nullptr || cc->Create == nullptr || !cc->InheritsFrom(TBaseConverter::ClassInfo())) {
    return nullptr;
  }
  // The downcast rests on the InheritsFrom check above.
  std::unique_ptr<TBaseConverter> converter(static_cast<TBaseConverter*>(cc->Create().release()));
  const TBaseConverter* bound = converter.get();
  // The lambda keeps only a raw pointer to the instance, so the caller must keep it alive while
  // the conversion stays registered; the result of the registration is not passed on.
  RegisterConverter({bound->TargetType(), [bound](const TValue& v) { return bound->Convert(v); }});
  return converter;
}

void TConverterUtilities::UnregisterConverter(PTypeInfo type) {
  auto& registry = Registry();
  std::erase_if(registry, [type](const TConverter& c) { return c.TargetType == type; });
}

String TConverterUtilities::SafeToString(const TValue& x) {
  if (!Registry().empty()) {
    // An exact match is tried first, then compatibility in registration order.
    if (const TConverter* exact = FindExact(x.TypeInfo())) return exact->Convert(x);
    for (const TConverter& c : Registry()) {
      if (TTypeUtilities::TypeCompatible(c.TargetType, x.TypeInfo())) return c.Convert(x);
    }
  }
  if (x.IsEmpty()) return u"NULL";
  if (x.IsObject()) return x.AsObject()->ToString();
  if (x.Kind() == Rtl::TTypeKind::tkRecord) return TTypeUtilities::TypeToString(x.TypeInfo());
  return PlainText(x);
}

}  // namespace Zuvevoru
