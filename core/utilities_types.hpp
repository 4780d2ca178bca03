// TUtilities, type and value operations: type names, identity and compatibility of types, integer
// and fraction tests, argument checks, number text, and the typed bridges to TValue.
#pragma once

#include <cstdint>
#include <vector>

#include "core/rtl/format.hpp"
#include "core/value_model.hpp"

namespace Zuvevoru {

using TTypeArray = std::vector<PTypeInfo>;
using TStringArray = std::vector<String>;

struct TTypeUtilities {
  // --- type names and identity
  /// "NULL" for no type; TArray<...> for dynamic arrays, recursively; otherwise the declared name.
  static String TypeToString(PTypeInfo t);
  static String GetTypeName(PTypeInfo t);
  static TStringArray GetTypeNames(const TTypeArray& types);
  /// A string value holding TypeToString(t).
  static TValue TypeToValue(PTypeInfo t);
  static String BuildGeneric(const String& gt, const String& gp);
  static bool TypeEquals(PTypeInfo t1, PTypeInfo t2);
  /// expected accepts actual: both absent; the same descriptor; array types of the same name;
  /// a class and a descendant. No numeric promotion.
  static bool TypeCompatible(PTypeInfo expected, PTypeInfo actual);
  static bool TypesEqual(const TTypeArray& t1, const TTypeArray& t2);
  /// l and r: the first differing pair, both none when there is none or the lengths differ.
  static bool TypesEqual(const TTypeArray& t1, const TTypeArray& t2, PTypeInfo& l, PTypeInfo& r);
  static bool TypesCompatible(const TTypeArray& expected, const TTypeArray& actual);
  static bool TypesCompatible(const TTypeArray& expected, const TTypeArray& actual, PTypeInfo& l,
                              PTypeInfo& r);

  // --- numbers and argument checks
  /// value is within IntegerTolerance of an integer below 2^63 in magnitude.
  static bool IsInteger(TFloat value, std::int64_t& ivalue);
  /// The same with the 32-bit bound 2147483647.
  static bool IsInteger(TFloat value, std::int32_t& ivalue);
  /// value is an integer below 2^63 in magnitude up to the rounding of the arithmetic that made
  /// it (within IntegerRoundingUnits times epsilon of its magnitude): the test for folding a
  /// constant into an integer literal. 0 is the integer 0; no other value comes to 0.
  static bool IsIntegerUpToRounding(TFloat value, std::int64_t& ivalue);
  /// The continued-fraction approximation of value has numerator and denominator within
  /// FractionBound. num and den are set in both cases; NaN, infinities and magnitudes beyond
  /// 64-bit integers answer false, and so does a value other than 0 whose approximation is 0/1
  /// (a magnitude below 2^-63).
  static bool IsFraction(TFloat value, std::int64_t& num, std::int64_t& den);
  /// Each value as an integer; the first that is none raises EIntegerValue("Integer coversion").
  static std::vector<std::int64_t> ToIntegers64(const std::vector<TFloat>& values);
  static std::vector<std::int32_t> ToIntegers(const std::vector<TFloat>& values);
  static void CheckNonnegativeArgument(TFloat value, const String& operation);
  static void CheckIntegerArgument(TFloat value, const String& operation);
  static bool TryStrToFloatX(const String& s, TFloat& x, const Rtl::TFormatSettings& settings);

  // --- text search
  /// The largest 1-based position p with pos >= p >= max(pos - count + 1, 1) and s[p] = c; 0 when
  /// there is none.
  static int FindLast(Rtl::Char c, const String& s, int pos, int count);
  static int FindLast(Rtl::Char c, const String& s);

  // --- typed bridges
  template <class T>
  static TValue ToValue(const T& x) {
    return TValue::From(x);
  }
  /// The payload read as T: no type raises EInvalidCast "Invalid class typecast"; an empty value
  /// of another type gives the empty payload of T; any other value of another type raises too.
  template <class T>
  static T FromValue(const TValue& v) {
    return v.AsType<T>();
  }
  template <class T>
  static String TypeToString() {
    return TypeToString(Rtl::TypeInfoOf<T>());
  }
};

}  // namespace Zuvevoru
