// TUtilities, type and value operations.
#include "core/utilities_types.hpp"

#include <cmath>
#include <limits>

#include "core/exceptions.hpp"
#include "core/number_base.hpp"

namespace Zuvevoru {

String TTypeUtilities::TypeToString(PTypeInfo t) {
  if (t == nullptr) return u"NULL";
  // Each dynamic-array level wraps its element's text, so an array of arrays of TFloat reads
  // "TArray<TArray<TFloat>>", and an array whose element descriptor is null reads "TArray<NULL>".
  if (t->Kind == Rtl::TTypeKind::tkDynArray) {
    return BuildGeneric(u"TArray", TypeToString(t->ElementType));
  }
  return t->Name;
}

String TTypeUtilities::GetTypeName(PTypeInfo t) { return t == nullptr ? u"NULL" : TypeToString(t); }

TStringArray TTypeUtilities::GetTypeNames(const TTypeArray& types) {
  TStringArray names;
  names.reserve(types.size());
  // A null entry gives "NULL", so the result always has one name per input entry, in the same
  // order.
  for (PTypeInfo t : types) names.push_back(TypeToString(t));
  return names;
}

TValue TTypeUtilities::TypeToValue(PTypeInfo t) { return TValue::FromString(TypeToString(t)); }

String TTypeUtilities::BuildGeneric(const String& gt, const String& gp) {
  return gt + u"<" + gp + u">";
}

// Descriptor identity, not name equality: two distinct descriptors that carry the same name are
// unequal here.
bool TTypeUtilities::TypeEquals(PTypeInfo t1, PTypeInfo t2) { return t1 == t2; }

namespace {

bool IsDynArray(PTypeInfo t) { return t != nullptr && t->Kind == Rtl::TTypeKind::tkDynArray; }

/// The text of a type that is no dynamic array, as TypeToString gives it.
std::u16string_view PlainTypeText(PTypeInfo t) {
  return t == nullptr ? std::u16string_view(u"NULL") : std::u16string_view(t->Name);
}

/// TypeToString(a) == TypeToString(b), without making the texts where the kinds tell: two
/// dynamic arrays read alike when their element types do, and a plain name reads like a
/// dynamic array only when it is spelt as one.
bool SameTypeText(PTypeInfo a, PTypeInfo b) {
  // Peels matching array levels in step. For TArray<TArray<X>> against TArray<Y>, one pass leaves
  // a as TArray<X> and b as Y.
  while (IsDynArray(a) && IsDynArray(b)) {
    a = a->ElementType;
    b = b->ElementType;
  }
  // This also covers two null element types.
  if (a == b) return true;
  if (!IsDynArray(a) && !IsDynArray(b)) return PlainTypeText(a) == PlainTypeText(b);
  // Exactly one side is still an array, and its text always begins with "TArray<". A plain name
  // that lacks that prefix can never match, so only then are both texts built.
  const PTypeInfo plain = IsDynArray(a) ? b : a;
  if (!PlainTypeText(plain).starts_with(u"TArray<")) return false;
  return TTypeUtilities::TypeToString(a) == TTypeUtilities::TypeToString(b);
}

}  // namespace

bool TTypeUtilities::TypeCompatible(PTypeInfo expected, PTypeInfo actual) {
  // A null type accepts only null, and only null accepts it.
  if (expected == nullptr || actual == nullptr) return expected == actual;
  if (expected == actual) return true;
  // An expected array type accepts any actual type whose text matches, even a plain type named
  // like an array.
  if (expected->Kind == Rtl::TTypeKind::tkDynArray) return SameTypeText(expected, actual);
  if (expected->Kind == Rtl::TTypeKind::tkClass && actual->Kind == Rtl::TTypeKind::tkClass) {
    return actual->ClassType->InheritsFrom(expected->ClassType);
  }
  // Other kinds, including class against non-class, match only by identity.
  return false;
}

namespace {

template <class Test>
bool PairwiseWithReport(const TTypeArray& a, const TTypeArray& b, PTypeInfo& l, PTypeInfo& r,
                        Test test) {
  // Cleared first, so a length mismatch or a full match leaves both outputs null.
  l = nullptr;
  r = nullptr;
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Stops at the first failing pair and reports it; later pairs are not tested.
    if (!test(a[i], b[i])) {
      l = a[i];
      r = b[i];
      return false;
    }
  }
  return true;
}

}  // namespace

bool TTypeUtilities::TypesEqual(const TTypeArray& t1, const TTypeArray& t2) {
  PTypeInfo l, r;
  return TypesEqual(t1, t2, l, r);
}

bool TTypeUtilities::TypesEqual(const TTypeArray& t1, const TTypeArray& t2, PTypeInfo& l,
                                PTypeInfo& r) {
  return PairwiseWithReport(t1, t2, l, r, &TypeEquals);
}

bool TTypeUtilities::TypesCompatible(const TTypeArray& expected, const TTypeArray& actual) {
  PTypeInfo l, r;
  return TypesCompatible(expected, actual, l, r);
}

bool TTypeUtilities::TypesCompatible(const TTypeArray& expected, const TTypeArray& actual,
                                     PTypeInfo& l, PTypeInfo& r) {
  return PairwiseWithReport(expected, actual, l, r, &TypeCompatible);
}

bool TTypeUtilities::IsInteger(TFloat value, std::int64_t& ivalue) {
  ivalue = 0;
  const TFloat v = std::fabs(value);
  // The negated comparison also rejects NaN and infinities, and bounds the magnitude below 2^63
  // before the cast.
  if (!(v < 9223372036854775808.0)) return false;  // also NaN
  // The tolerance is absolute. 3.000000005 lies 5e-9 from 3 and is accepted, while 3.00000002 is
  // rejected.
  if (std::fabs(v - std::round(v)) > IntegerTolerance) return false;
  // Rounds the signed value, so -2.9999999999 gives -3.
  ivalue = static_cast<std::int64_t>(std::round(value));
  return true;
}

bool TTypeUtilities::IsInteger(TFloat value, std::int32_t& ivalue) {
  ivalue = 0;
  const TFloat v = std::fabs(value);
  // Bounds the magnitude by 2147483647, so -2147483648.0 is rejected here.
  if (!(v <= 2147483647.0)) return false;
  if (std::fabs(v - std::round(v)) > IntegerTolerance) return false;
  const TFloat r = std::round(value);
  if (r > 2147483647.0 || r < -2147483648.0) return false;
  ivalue = static_cast<std::int32_t>(r);
  return true;
}

bool TTypeUtilities::IsIntegerUpToRounding(TFloat value, std::int64_t& ivalue) {
  ivalue = 0;
  const TFloat v = std::fabs(value);
  if (!(v < 9223372036854775808.0)) return false;  // also NaN
  const TFloat r = std::round(value);
  // The tolerance scales with the magnitude. 3 + 4.4e-16 deviates by less than 4 × 2.22e-16 × 3 ≈
  // 2.7e-15 and gives 3, but 6.000000003 fails. At 0 the bound is 0, so only an exact integer
  // passes.
  if (std::fabs(value - r) > IntegerRoundingUnits * std::numeric_limits<TFloat>::epsilon() * v) {
    return false;
  }
  ivalue = static_cast<std::int64_t>(r);
  return true;
}

bool TTypeUtilities::IsFraction(TFloat value, std::int64_t& num, std::int64_t& den) {
  num = 0;
  den = 1;
  if (!std::isfinite(value) || !(std::fabs(value) < 9223372036854775808.0)) return false;
  Zovazadidu::FloatToFraction(value, num, den);
  // A nonzero value approximated as 0/1 is rejected.
  if (num == 0 && value != 0) return false;  // a tiny value is no fraction 0/1
  return num >= -FractionBound && num <= FractionBound && den >= -FractionBound &&
         den <= FractionBound && den != 0;
}

namespace {

template <class Int>
std::vector<Int> ToIntegersOf(const std::vector<TFloat>& values) {
  std::vector<Int> out;
  out.reserve(values.size());
  for (TFloat v : values) {
    Int i = 0;
    // Throws at the first non-integer; no partial vector is returned.
    if (!TTypeUtilities::IsInteger(v, i)) throw EIntegerValue(u"Integer coversion");
    out.push_back(i);
  }
  return out;
}

}  // namespace

std::vector<std::int64_t> TTypeUtilities::ToIntegers64(const std::vector<TFloat>& values) {
  return ToIntegersOf<std::int64_t>(values);
}

std::vector<std::int32_t> TTypeUtilities::ToIntegers(const std::vector<TFloat>& values) {
  return ToIntegersOf<std::int32_t>(values);
}

void TTypeUtilities::CheckNonnegativeArgument(TFloat value, const String& operation) {
  // NaN is not below 0, so it passes this check.
  if (value < 0) throw ENonnegativeValue(operation);
}

void TTypeUtilities::CheckIntegerArgument(TFloat value, const String& operation) {
  std::int64_t i = 0;
  // Uses the 64-bit test; the integer found is discarded.
  if (!IsInteger(value, i)) throw EIntegerValue(operation);
}

bool TTypeUtilities::TryStrToFloatX(const String& s, TFloat& x,
                                    const Rtl::TFormatSettings& settings) {
  return Rtl::TryStrToFloat(s, x, settings);
}

int TTypeUtilities::FindLast(Rtl::Char c, const String& s, int pos, int count) {
  // A non-positive count searches nothing and yields 0.
  if (count <= 0) return 0;
  const int length = static_cast<int>(s.size());
  // A pos of 0 or less leaves p below low, so the loop does not run and the result is 0.
  if (pos > length) pos = length;
  // For s = "a.b.c", c = '.', pos 5 and count 2, low is 4: p 5 holds 'c' and p 4 holds '.', so 4
  // is returned.
  const int low = std::max(pos - count + 1, 1);
  for (int p = pos; p >= low; --p) {
    if (s[static_cast<std::size_t>(p - 1)] == c) return p;
  }
  return 0;
}

int TTypeUtilities::FindLast(Rtl::Char c, const String& s) {
  const int length = static_cast<int>(s.size());
  // Searches the whole string from its end.
  return FindLast(c, s, length, length);
}

}  // namespace Zuvevoru
