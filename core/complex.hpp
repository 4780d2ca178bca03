// Zovazadidu.Complex: the engine's complex number record - constructors, constants, predicates,
// tolerant equality, arithmetic and its declared operator overloads, the elementary functions
// and the text form.
#pragma once

#include <limits>
#include <string_view>
#include <vector>

#include "core/rtl/format.hpp"
#include "core/rtl/value.hpp"

namespace Zovazadidu {

using Rtl::TFloat;

/// The relative tolerance of the complex equality, and its absolute floor for numbers of size 1.
inline constexpr TFloat ComplexTolerance = 1e-12;

/// The tolerant comparison of doubles: |a - b| <= max(min(|a|, |b|) * 1e-12, floor). A NaN is
/// never the same as anything, and neither is an infinity.
bool SameFloat(TFloat a, TFloat b, TFloat floor);

/// A complex number: two doubles, value semantics. Its arithmetic is the engine's checked double
/// arithmetic (an invalid operation, a division by zero or an overflow of a part raises as real
/// arithmetic does); a divisor whose parts are both zero raises Rtl::EDivByZero "Division by
/// zero". No part is taken for zero that is not: a part is 0 where the arithmetic that made it
/// gives 0, however small the parts around it.
struct TComplex {
  TFloat Re = 0;
  TFloat Im = 0;

  // Class data, fixed at compile time so that no start-up order can read it unset.
  /// The text of the imaginary unit written by ToString.
  static constexpr std::u16string_view ImaginarySymbol = u"I";
  /// The symbol follows the imaginary coefficient.
  static constexpr bool ImaginaryFirst = false;
  /// The constructors and Polar reduce their result.
  static constexpr bool AutoReduce = true;

  /// (re, im), reduced.
  static TComplex Create(TFloat re, TFloat im = 0) {
    TComplex z{re, im};
    z.Reduce();
    return z;
  }
  /// A zero part of either sign becomes +0; every other part keeps its value.
  void Reduce() {
    if (Re == 0) Re = 0;
    if (Im == 0) Im = 0;
  }
  /// (modulus cos phase, modulus sin phase), reduced; a phase that is the double nearest to a
  /// multiple of pi/2 (its cosine or sine within half a unit of the phase's last place of zero)
  /// gives that part as 0, so that Polar(2, pi/2) is 2I.
  static TComplex Polar(TFloat modulus, TFloat phase);

  /// sqrt(Re² + Im²), directly from the squares; where a square leaves the normal range of
  /// doubles (parts below about 1e-154 or above about 1e154), from parts scaled by a power of two.
  TFloat Modulus() const;
  /// The two-argument arctangent of (Im, Re).
  TFloat Phase() const;
  static TFloat Abs(const TComplex& z) { return z.Modulus(); }
  static TFloat AbsSqr(const TComplex& z);
  static TFloat Angle(const TComplex& z) { return z.Phase(); }

  /// Both parts zero (of either sign).
  bool IsZero() const;
  bool IsInfinite() const;
  bool IsNaN() const;

  // Constants, built without Reduce.
  static const TComplex Zero;
  static const TComplex Unity;
  static const TComplex NegativeUnity;
  static const TComplex I;
  static const TComplex NegativeI;
  static const TComplex PositiveInfinity;
  static const TComplex NegativeInfinity;
  static const TComplex NaN;

  /// ToString with the process-wide number format.
  Rtl::String ToString() const;
  /// Real part, sign, magnitude of the imaginary part, "I", every part always written: 2-3I,
  /// 0+1I, -1.5+0I. The numbers are in the general format with 15 significant digits; a NaN
  /// imaginary part counts as negative.
  Rtl::String ToString(const Rtl::TFormatSettings& settings) const;

  // Elementary functions. A quotient inside one raises the division-by-zero failure.
  static TComplex Conjugate(const TComplex& z);
  static TComplex Inverse(const TComplex& z);
  static TComplex Exp(const TComplex& z);
  /// NegativeInfinity for a zero z.
  static TComplex Ln(const TComplex& z);
  static TComplex Log10(const TComplex& z);
  static TComplex Log2(const TComplex& z);
  /// The logarithm to the base n; fails for n = 1.
  static TComplex LogN(TFloat n, const TComplex& z);
  static TComplex Sqr(const TComplex& z);
  static TComplex Sqrt(const TComplex& z);
  /// Exp(Ln(z) * e); for a zero z Unity when e is zero, else Zero.
  static TComplex Power(const TComplex& z, const TComplex& e);
  static TComplex Power(const TComplex& z, TFloat e);
  static TComplex Power(TFloat x, const TComplex& e);
  /// The d-th root: Power(z, 1/d).
  static TComplex Root(const TComplex& d, const TComplex& z);
  static TComplex Root(TFloat d, const TComplex& z);
  static TComplex Root(const TComplex& d, TFloat x);
  static TComplex Cos(const TComplex& z);
  static TComplex Sin(const TComplex& z);
  static TComplex Tan(const TComplex& z);
  static TComplex Cot(const TComplex& z);
  static TComplex Csc(const TComplex& z);
  static TComplex Sec(const TComplex& z);
  static TComplex ArcSin(const TComplex& z);
  static TComplex ArcCos(const TComplex& z);
  static TComplex ArcTan(const TComplex& z);
  static TComplex ArcCot(const TComplex& z);
  static TComplex ArcCsc(const TComplex& z);
  static TComplex ArcSec(const TComplex& z);
  static TComplex CosH(const TComplex& z);
  static TComplex SinH(const TComplex& z);
  static TComplex TanH(const TComplex& z);
  static TComplex CotH(const TComplex& z);
  static TComplex CscH(const TComplex& z);
  static TComplex SecH(const TComplex& z);
  static TComplex ArcSinH(const TComplex& z);
  static TComplex ArcCosH(const TComplex& z);
  static TComplex ArcTanH(const TComplex& z);
  static TComplex ArcCotH(const TComplex& z);
  static TComplex ArcCscH(const TComplex& z);
  static TComplex ArcSecH(const TComplex& z);
};

inline constexpr TComplex TComplex::Zero{0, 0};
inline constexpr TComplex TComplex::Unity{1, 0};
inline constexpr TComplex TComplex::NegativeUnity{-1, 0};
inline constexpr TComplex TComplex::I{0, 1};
inline constexpr TComplex TComplex::NegativeI{0, -1};
inline constexpr TComplex TComplex::PositiveInfinity{std::numeric_limits<TFloat>::infinity(), 0};
inline constexpr TComplex TComplex::NegativeInfinity{-std::numeric_limits<TFloat>::infinity(), 0};
inline constexpr TComplex TComplex::NaN{std::numeric_limits<TFloat>::quiet_NaN(),
                                        std::numeric_limits<TFloat>::quiet_NaN()};

// The operator overloads; none of them reduces its result. A real operand stands for (x, 0).
TComplex operator+(const TComplex& a, const TComplex& b);
TComplex operator+(TFloat a, const TComplex& b);
TComplex operator+(const TComplex& a, TFloat b);
TComplex operator-(const TComplex& a, const TComplex& b);
TComplex operator-(TFloat a, const TComplex& b);
TComplex operator-(const TComplex& a, TFloat b);
TComplex operator*(const TComplex& a, const TComplex& b);
TComplex operator*(TFloat a, const TComplex& b);
TComplex operator*(const TComplex& a, TFloat b);
TComplex operator/(const TComplex& a, const TComplex& b);
TComplex operator/(TFloat a, const TComplex& b);
TComplex operator/(const TComplex& a, TFloat b);
TComplex operator-(const TComplex& z);
/// Both parts the same under SameFloat, relative 1e-12; the floor 1e-12 holds for numbers of size
/// (the larger magnitude of the parts) 1 and more and shrinks with the size of the smaller
/// number below 1, so that a small number is the same as 0 or as another small number only
/// where they agree to 1e-12 of their size.
bool operator==(const TComplex& a, const TComplex& b);

/// The operator overloads TComplex declares, in declaration order (read by the operator lookup):
/// "&op_Addition", "&op_Subtraction" and "&op_Multiply" each for (TComplex, TComplex),
/// (TFloat, TComplex) and (TComplex, TFloat), "&op_Division" for the same three,
/// "&op_UnaryNegation", "&op_Equality" and "&op_Inequality". Each reads its arguments with the
/// converting reads (AsComplex, TValue::AsFloat).
const std::vector<Rtl::TOperatorOverload>& ComplexOverloads();

/// The converting read of a value as TComplex: a TComplex value unchanged, a real or integer x
/// as (x, 0), the empty value as 0; anything else raises Rtl::EInvalidCast.
TComplex AsComplex(const Rtl::TValue& v);

}  // namespace Zovazadidu

namespace Rtl {
template <>
struct TypeProvider<Zovazadidu::TComplex> {
  static PTypeInfo Get();
};
}  // namespace Rtl
