// Zovazadidu.Fractions: the exact fraction, its arithmetic and its declared operator overloads.
#include "algebra/fractions.hpp"

#include <cmath>
#include <limits>

#include "core/exceptions.hpp"
#include "core/number_base.hpp"
#include "core/record_overloads.hpp"
#include "core/rtl/checked_float.hpp"

namespace Zovazadidu {

using Rtl::String;

namespace {

// Products of two 64-bit integers and sums of two such products fit 128 bits, so the arithmetic
// forms them exactly and only the reduced result has to fit 64 bits again.
__extension__ typedef __int128 TWide;
// The unsigned wide type holds magnitudes, so the 2^63 magnitude of the most negative 64-bit
// numerator is represented without a sign.
__extension__ typedef unsigned __int128 TWideMagnitude;

constexpr std::int64_t Int64Max = std::numeric_limits<std::int64_t>::max();
// 2^63 is the magnitude of INT64_MIN; a negative result may reach it, while a positive one stops
// at 2^63 - 1.
constexpr TWideMagnitude Int64MinMagnitude = TWideMagnitude(Int64Max) + 1;

[[noreturn]] void RaiseZeroDenominator() { throw Rtl::EDivByZero(u"Zero denominator not allowed"); }

[[noreturn]] void RaiseIntOverflow() { throw Rtl::EIntOverflow(String(Rtl::SIntOverflow)); }

TWideMagnitude Magnitude(TWide v) { return v < 0 ? TWideMagnitude(-v) : TWideMagnitude(v); }

// Euclid's algorithm on magnitudes; Gcd(0, d) is d, so a zero numerator reduces to 0/1.
TWideMagnitude Gcd(TWideMagnitude a, TWideMagnitude b) {
  while (b != 0) {
    const TWideMagnitude r = a % b;
    a = b;
    b = r;
  }
  return a;
}

}  // namespace

// The one way to a fraction with chosen fields, for the builder below.
struct TFractionAccess {
  // Stores the fields as given, with no reduction or sign handling; in this file only Reduced
  // calls it, after doing both.
  static TFraction Make(std::int64_t n, std::int64_t d) { return TFraction(n, d); }
};

namespace {

/// The reduced fraction n/d from exact wide operands; the only place where a value is narrowed
/// back to 64 bits.
TFraction Reduced(TWide n, TWide d) {
  if (d == 0) RaiseZeroDenominator();
  // A zero numerator never counts as negative, so 0/-5 ends as 0/1 rather than carrying a sign.
  const bool negative = (n < 0) != (d < 0) && n != 0;
  TWideMagnitude num = Magnitude(n);
  TWideMagnitude den = Magnitude(d);
  const TWideMagnitude g = Gcd(num, den);  // den > 0, so g > 0
  // Example: n = 6, d = -4 gives negative, magnitudes 6 and 4, g = 2, so 3 and 2 and the result
  // -3/2.
  num /= g;
  den /= g;
  if (den > TWideMagnitude(Int64Max)) RaiseIntOverflow();
  // The limit depends on the sign: -2^63/1 passes, but +2^63/1 (for instance the negation of
  // INT64_MIN/1) raises EIntOverflow.
  if (num > (negative ? Int64MinMagnitude : TWideMagnitude(Int64Max))) RaiseIntOverflow();
  // num <= 2^63 here: the negation in 128 bits is exact, and so is the narrowing.
  const TWide signedNum = negative ? -TWide(num) : TWide(num);
  return TFractionAccess::Make(static_cast<std::int64_t>(signedNum),
                               static_cast<std::int64_t>(den));
}

}  // namespace

TFraction TFraction::Create(std::int64_t n, std::int64_t d) { return Reduced(n, d); }

// n/1 is already reduced with a positive denominator, so this skips Reduced.
TFraction TFraction::Create(std::int64_t n) { return TFraction(n, 1); }

TFraction TFraction::Create(TFloat x) {
  if (std::isnan(x)) return NaN;
  if (std::isinf(x)) return x > 0 ? PositiveInfinity : NegativeInfinity;
  std::int64_t n = 0;
  std::int64_t d = 0;
  FloatToFraction(x, n, d);
  // A finite x without a 64-bit fraction (|x| >= 2^63) would otherwise turn into an infinity.
  if (d == 0) RaiseIntOverflow();
  // Going through Reduced puts the pair in lowest terms with the sign on the numerator, whatever
  // form FloatToFraction returned.
  return Create(n, d);
}

// A zero denominator only occurs for the three constants, which map back to the doubles they stand
// for.
TFloat TFraction::ToFloat() const {
  if (FDenominator == 0) {
    if (FNumerator > 0) return std::numeric_limits<TFloat>::infinity();
    if (FNumerator < 0) return -std::numeric_limits<TFloat>::infinity();
    return std::numeric_limits<TFloat>::quiet_NaN();
  }
  // Numerators or denominators beyond 2^53 are rounded when converted, so the quotient may differ
  // from the exact value.
  return static_cast<TFloat>(FNumerator) / static_cast<TFloat>(FDenominator);
}

TFraction TFraction::Reverse() const {
  // The sign moves from the old numerator to the new one, since the old denominator is positive.
  // Example: -3/4 gives Reduced(-4, 3), that is -4/3.
  const TWide sign = FNumerator > 0 ? 1 : (FNumerator < 0 ? -1 : 0);
  // For a zero numerator the new denominator is 0, so Reduced raises EDivByZero.
  return Reduced(sign * FDenominator, TWide(Magnitude(FNumerator)));
}

// The negation is done in 128 bits, so -INT64_MIN is formed exactly and Reduced then raises
// EIntOverflow for it.
TFraction TFraction::Negate() const { return Reduced(-TWide(FNumerator), FDenominator); }

bool TFraction::Equals(const TFraction& that) const {
  // Comparing the fields alone is enough because every constructed value is reduced with a
  // positive denominator, giving one representation per value.
  return FNumerator == that.FNumerator && FDenominator == that.FDenominator;
}

int TFraction::CompareTo(const TFraction& that) const {
  if (Equals(that)) return 0;
  // The products are exact in 128 bits, and positive denominators keep the order. Example: 1/3
  // against 1/2 gives mine = 2 and theirs = 3, so -1.
  const TWide mine = TWide(FNumerator) * that.FDenominator;
  const TWide theirs = TWide(that.FNumerator) * FDenominator;
  return theirs < mine ? 1 : -1;
}

String TFraction::ToString() const {
  if (FNumerator == 0) return u"0/1";
  // In reduced form, equal magnitudes occur only for ±1/1.
  if (Magnitude(FNumerator) == TWideMagnitude(FDenominator)) {
    return FNumerator < 0 ? u"-1/1" : u"1/1";
  }
  // The decimal text of a negative numerator already starts with its "-".
  return Rtl::IntToStr(FNumerator) + u"/" + Rtl::IntToStr(FDenominator);
}

// --- operators ---------------------------------------------------------------------------------

TFraction operator+(const TFraction& a, const TFraction& b) {
  // The cross sum is exact before reduction. Example: 1/6 + 1/3 gives 1·3 + 1·6 = 9 over 18,
  // reduced to 1/2.
  return Reduced(TWide(a.Numerator()) * b.Denominator() + TWide(b.Numerator()) * a.Denominator(),
                 TWide(a.Denominator()) * b.Denominator());
}

TFraction operator-(const TFraction& a, const TFraction& b) {
  return Reduced(TWide(a.Numerator()) * b.Denominator() - TWide(b.Numerator()) * a.Denominator(),
                 TWide(a.Denominator()) * b.Denominator());
}

TFraction operator*(const TFraction& a, const TFraction& b) {
  return Reduced(TWide(a.Numerator()) * b.Numerator(), TWide(a.Denominator()) * b.Denominator());
}

// A zero divisor raises EDivByZero in Reverse, before any multiplication takes place.
TFraction operator/(const TFraction& a, const TFraction& b) { return a * b.Reverse(); }

TFraction operator-(const TFraction& a) { return a.Negate(); }

// Mixed forms leave exact arithmetic: the fraction becomes a double through ToFloat, and the Rtl
// routine combines the two in operand order.
TFloat operator+(const TFraction& a, TFloat x) { return Rtl::Add(a.ToFloat(), x); }
TFloat operator+(TFloat x, const TFraction& a) { return Rtl::Add(x, a.ToFloat()); }
TFloat operator-(const TFraction& a, TFloat x) { return Rtl::Subtract(a.ToFloat(), x); }
TFloat operator-(TFloat x, const TFraction& a) { return Rtl::Subtract(x, a.ToFloat()); }
TFloat operator*(const TFraction& a, TFloat x) { return Rtl::Multiply(a.ToFloat(), x); }
TFloat operator*(TFloat x, const TFraction& a) { return Rtl::Multiply(x, a.ToFloat()); }
TFloat operator/(const TFraction& a, TFloat x) { return Rtl::Divide(a.ToFloat(), x); }
TFloat operator/(TFloat x, const TFraction& a) { return Rtl::Divide(x, a.ToFloat()); }

bool operator==(const TFraction& a, const TFraction& b) { return a.Equals(b); }
bool operator!=(const TFraction& a, const TFraction& b) { return !a.Equals(b); }
// Ordering goes through CompareTo, which only returns -1, 0 or 1.
bool operator<(const TFraction& a, const TFraction& b) { return a.CompareTo(b) < 0; }
bool operator>(const TFraction& a, const TFraction& b) { return a.CompareTo(b) > 0; }
bool operator<=(const TFraction& a, const TFraction& b) { return a.CompareTo(b) <= 0; }
bool operator>=(const TFraction& a, const TFraction& b) { return a.CompareTo(b) >= 0; }

// The comparison is between doubles. Example: 1/3 == 1.0/3.0 holds because ToFloat performs that
// same division.
bool operator==(const TFraction& a, TFloat x) { return a.ToFloat() == x; }
bool operator==(TFloat x, const TFraction& a) { return x == a.ToFloat(); }
bool operator!=(const TFraction& a, TFloat x) { return a.ToFloat() != x; }
bool operator!=(TFloat x, const TFraction& a) { return x != a.ToFloat(); }
bool operator<(const TFraction& a, TFloat x) { return a.ToFloat() < x; }
bool operator<(TFloat x, const TFraction& a) { return x < a.ToFloat(); }
bool operator>(const TFraction& a, TFloat x) { return a.ToFloat() > x; }
bool operator>(TFloat x, const TFraction& a) { return x > a.ToFloat(); }
bool operator<=(const TFraction& a, TFloat x) { return a.ToFloat() <= x; }
bool operator<=(TFloat x, const TFraction& a) { return x <= a.ToFloat(); }
bool operator>=(const TFraction& a, TFloat x) { return a.ToFloat() >= x; }
bool operator>=(TFloat x, const TFraction& a) { return x >= a.ToFloat(); }

TFraction AsFraction(const Rtl::TValue& v) {
  // A value with no type information reads as 0/1 instead of failing the cast.
  if (v.TypeInfo() == nullptr) return TFraction::Zero;
  return v.AsType<TFraction>();
}

// --- declared operator overloads ---------------------------------------------------------------

namespace {

using F = TFraction;
using R = TFloat;
using TOverloads = Overloads::TRecordOverloads<TFraction, &AsFraction>;

/// The forms of every binary operator, in their declaration order: fraction with fraction, with
/// a real second, with a real first.
constexpr Overloads::TForms<Overloads::TForm<F, F>, Overloads::TForm<F, R>, Overloads::TForm<R, F>>
    Forms;

std::vector<Rtl::TOperatorOverload> MakeOverloads() {
  std::vector<Rtl::TOperatorOverload> list;
  // Each Add call registers its operator once for every form in Forms, in the order the forms are
  // declared.
  TOverloads::Add<Overloads::Plus>(list, u"&op_Addition", Forms);
  TOverloads::Add<Overloads::Minus>(list, u"&op_Subtraction", Forms);
  TOverloads::Add<Overloads::Times>(list, u"&op_Multiply", Forms);
  TOverloads::Add<Overloads::Over>(list, u"&op_Division", Forms);
  // Negation takes a single fraction, so it gets one entry pushed directly instead of going
  // through the three binary forms.
  list.push_back(TOverloads::Unary<Overloads::Negative>(u"&op_UnaryNegation"));
  TOverloads::Add<Overloads::Equal>(list, u"&op_Equality", Forms);
  TOverloads::Add<Overloads::Unequal>(list, u"&op_Inequality", Forms);
  TOverloads::Add<Overloads::Greater>(list, u"&op_GreaterThan", Forms);
  TOverloads::Add<Overloads::Less>(list, u"&op_LessThan", Forms);
  TOverloads::Add<Overloads::GreaterEqual>(list, u"&op_GreaterThanOrEqual", Forms);
  TOverloads::Add<Overloads::LessEqual>(list, u"&op_LessThanOrEqual", Forms);
  return list;
}

}  // namespace

const std::vector<Rtl::TOperatorOverload>& FractionOverloads() {
  // The list is built on the first call and shared afterwards; C++ initializes such a
  // function-local static only once, even when several threads call.
  static const std::vector<Rtl::TOperatorOverload> overloads = MakeOverloads();
  return overloads;
}

}  // namespace Zovazadidu

namespace Rtl {
PTypeInfo TypeProvider<Zovazadidu::TFraction>::Get() {
  // The record type descriptor is created once and carries FractionOverloads, so lookups through
  // the type can reach the overloads.
  static const PTypeInfo info = Detail::NewRecordType(u"TFraction", &Zovazadidu::FractionOverloads);
  return info;
}
}  // namespace Rtl
