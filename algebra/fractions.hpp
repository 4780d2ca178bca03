// Zovazadidu.Fractions: the exact fraction of two 64-bit integers that the expression tree folds
// constant products into, with its arithmetic, comparisons and declared operator overloads.
#pragma once

#include <concepts>
#include <cstdint>
#include <vector>

#include "core/rtl/value.hpp"

namespace Zovazadidu {

using Rtl::TFloat;

/// An exact rational number, value semantics. Every value a constructor makes is reduced, has a
/// positive denominator and carries the sign on the numerator; zero is 0/1. The constants
/// PositiveInfinity (1/0), NegativeInfinity (-1/0) and NaN (0/0) are the only values with a
/// zero denominator.
///
/// Failures: a zero denominator raises Rtl::EDivByZero "Zero denominator not allowed" (so do
/// the reciprocal of zero, a division by a zero fraction and fraction arithmetic with one of the
/// three constants). The arithmetic is exact: intermediate products are formed in 128 bits, and
/// only a reduced result that does not fit 64 bits (numerator beyond the Int64 range,
/// denominator above INT64_MAX) raises Rtl::EIntOverflow "Integer overflow". Nothing is ever
/// undefined.
class TFraction {
 public:
  /// 0/1.
  constexpr TFraction() = default;

  /// n/d reduced, the sign of both on the numerator; d = 0 is refused.
  static TFraction Create(std::int64_t n, std::int64_t d);
  /// n/1.
  static TFraction Create(std::int64_t n);
  /// n/1 for a narrower signed integer (a plain int literal would be ambiguous otherwise).
  template <std::signed_integral I>
  requires(sizeof(I) < sizeof(std::int64_t)) static TFraction Create(I n) {
    return Create(static_cast<std::int64_t>(n));
  }
  /// The continued-fraction approximation of x, reduced. A NaN gives NaN and the infinities give
  /// the infinity constants, so that ToFloat brings them back; a finite x whose magnitude is
  /// 2^63 or more has no 64-bit fraction and raises Rtl::EIntOverflow.
  static TFraction Create(TFloat x);

  std::int64_t Numerator() const { return FNumerator; }
  std::int64_t Denominator() const { return FDenominator; }

  /// Numerator over denominator as a double; the constants give +infinity, -infinity and NaN,
  /// the reals they stand for.
  TFloat ToFloat() const;
  /// The reciprocal with the sign kept on the numerator; the reciprocal of 0 is refused.
  TFraction Reverse() const;
  TFraction Negate() const;
  /// Both fields equal.
  bool Equals(const TFraction& that) const;
  /// 0 when Equals; 1 when this is the greater by cross multiplication; -1 otherwise.
  int CompareTo(const TFraction& that) const;
  /// "0/1" for a zero numerator; else a "-" for a negative one, then "1/1" when the magnitudes
  /// are equal, else magnitude "/" denominator: "3/4", "-3/4", "5/1", "1/0".
  Rtl::String ToString() const;

  static const TFraction Zero;
  static const TFraction Unity;
  static const TFraction PositiveInfinity;
  static const TFraction NegativeInfinity;
  static const TFraction NaN;

 private:
  friend struct TFractionAccess;
  constexpr TFraction(std::int64_t n, std::int64_t d) : FNumerator(n), FDenominator(d) {}

  std::int64_t FNumerator = 0;
  std::int64_t FDenominator = 1;
};

inline constexpr TFraction TFraction::Zero{};
inline constexpr TFraction TFraction::Unity{1, 1};
inline constexpr TFraction TFraction::PositiveInfinity{1, 0};
inline constexpr TFraction TFraction::NegativeInfinity{-1, 0};
inline constexpr TFraction TFraction::NaN{0, 0};

// Exact arithmetic between fractions; with a real on either side the result is the real one
// (checked double arithmetic on ToFloat), in operand order.
TFraction operator+(const TFraction& a, const TFraction& b);
TFraction operator-(const TFraction& a, const TFraction& b);
TFraction operator*(const TFraction& a, const TFraction& b);
/// a times the reciprocal of b.
TFraction operator/(const TFraction& a, const TFraction& b);
TFraction operator-(const TFraction& a);
TFloat operator+(const TFraction& a, TFloat x);
TFloat operator+(TFloat x, const TFraction& a);
TFloat operator-(const TFraction& a, TFloat x);
TFloat operator-(TFloat x, const TFraction& a);
TFloat operator*(const TFraction& a, TFloat x);
TFloat operator*(TFloat x, const TFraction& a);
TFloat operator/(const TFraction& a, TFloat x);
TFloat operator/(TFloat x, const TFraction& a);

// Comparisons: between fractions by Equals and CompareTo; with a real, the real comparison of
// ToFloat with it (equality exact).
bool operator==(const TFraction& a, const TFraction& b);
bool operator!=(const TFraction& a, const TFraction& b);
bool operator<(const TFraction& a, const TFraction& b);
bool operator>(const TFraction& a, const TFraction& b);
bool operator<=(const TFraction& a, const TFraction& b);
bool operator>=(const TFraction& a, const TFraction& b);
bool operator==(const TFraction& a, TFloat x);
bool operator==(TFloat x, const TFraction& a);
bool operator!=(const TFraction& a, TFloat x);
bool operator!=(TFloat x, const TFraction& a);
bool operator<(const TFraction& a, TFloat x);
bool operator<(TFloat x, const TFraction& a);
bool operator>(const TFraction& a, TFloat x);
bool operator>(TFloat x, const TFraction& a);
bool operator<=(const TFraction& a, TFloat x);
bool operator<=(TFloat x, const TFraction& a);
bool operator>=(const TFraction& a, TFloat x);
bool operator>=(TFloat x, const TFraction& a);

/// The read of a value as TFraction: a fraction unchanged, the empty value (also one with no
/// type) as 0/1; anything else raises Rtl::EInvalidCast "Invalid class typecast".
TFraction AsFraction(const Rtl::TValue& v);

/// The operator overloads TFraction declares, in declaration order (read by the operator
/// lookup): "&op_Addition", "&op_Subtraction", "&op_Multiply" and "&op_Division" each for
/// (TFraction, TFraction), (TFraction, TFloat) and (TFloat, TFraction); "&op_UnaryNegation";
/// then "&op_Equality", "&op_Inequality", "&op_GreaterThan", "&op_LessThan",
/// "&op_GreaterThanOrEqual" and "&op_LessThanOrEqual" for the same three pairs. A TFraction
/// argument is read by AsFraction, a TFloat one by the converting read TValue::AsFloat.
const std::vector<Rtl::TOperatorOverload>& FractionOverloads();

}  // namespace Zovazadidu

namespace Rtl {
template <>
struct TypeProvider<Zovazadidu::TFraction> {
  static PTypeInfo Get();
};
}  // namespace Rtl
