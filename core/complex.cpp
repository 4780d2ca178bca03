// Zovazadidu.Complex: the engine's complex number record.
#include "core/complex.hpp"

#include <cmath>
#include <numbers>

#include "core/exceptions.hpp"
#include "core/number_base.hpp"
#include "core/record_overloads.hpp"
#include "core/rtl/checked_float.hpp"

namespace Zovazadidu {

using Rtl::String;

namespace {

// --- real parts under the engine's floating-point setting --------------------------------------

namespace Real {

TFloat Add(TFloat a, TFloat b) { return Rtl::Add(a, b); }
TFloat Sub(TFloat a, TFloat b) { return Rtl::Subtract(a, b); }
TFloat Mul(TFloat a, TFloat b) { return Rtl::Multiply(a, b); }
TFloat Div(TFloat a, TFloat b) { return Rtl::Divide(a, b); }
TFloat Sqrt(TFloat x) { return Rtl::CheckResult(std::sqrt(x), x); }
TFloat Exp(TFloat x) { return Rtl::CheckResult(std::exp(x), x); }
/// ln 0 is a division by zero, as the platform's logarithm has it.
TFloat Ln(TFloat x) { return Rtl::CheckPoleResult(std::log(x), x); }
TFloat Cos(TFloat x) { return Rtl::CheckResult(std::cos(x), x); }
TFloat Sin(TFloat x) { return Rtl::CheckResult(std::sin(x), x); }
TFloat Atan2(TFloat y, TFloat x) { return Rtl::CheckResult(std::atan2(y, x), y, x); }

}  // namespace Real

[[noreturn]] void RaiseDivByZero() { throw Rtl::EDivByZero(String(Rtl::SDivByZero)); }

/// The larger magnitude of the parts: the modulus to within a factor of sqrt 2, never raising.
TFloat SizeOf(const TComplex& z) { return std::fmax(std::fabs(z.Re), std::fabs(z.Im)); }

/// The binary exponent of the larger part of z (0 for zero).
int ScaleOf(const TComplex& z) {
  const TFloat m = SizeOf(z);
  return m == 0 ? 0 : std::ilogb(m);
}

/// z with both parts scaled by 2^-e, which is exact while they stay in the normal range.
TComplex Scaled(const TComplex& z, int e) { return {std::scalbn(z.Re, -e), std::scalbn(z.Im, -e)}; }

/// The product x y of two parts that are not zero falls below the normal range of doubles,
/// where it keeps fewer digits or none.
bool Underflows(TFloat x, TFloat y) {
  return x != 0 && y != 0 && std::fabs(x * y) < std::numeric_limits<TFloat>::min();
}

/// a / b for finite parts where the textbook formula leaves the double range on its way (the
/// squared modulus of b, a product or a sum overflows, or underflows and loses digits, even all
/// of them) although the quotient may not: both are scaled by powers of two, which is exact, so
/// that their larger parts lie in [1, 2); the quotient of the scaled numbers is scaled back. An
/// overflow of the quotient itself remains.
TComplex ScaledQuotient(const TComplex& a, const TComplex& b) {
  const int ea = ScaleOf(a);
  const int eb = ScaleOf(b);
  const TComplex x = Scaled(a, ea);
  const TComplex y = Scaled(b, eb);
  const TFloat d = TComplex::AbsSqr(y);
  const TFloat re = Real::Div(Real::Add(Real::Mul(x.Re, y.Re), Real::Mul(x.Im, y.Im)), d);
  const TFloat im = Real::Div(Real::Sub(Real::Mul(x.Im, y.Re), Real::Mul(x.Re, y.Im)), d);
  const int e = ea - eb;
  return {Rtl::CheckResult(std::scalbn(re, e), re), Rtl::CheckResult(std::scalbn(im, e), im)};
}

bool IsFinite(const TComplex& z) { return std::isfinite(z.Re) && std::isfinite(z.Im); }

/// The textbook formula's products a.Re b.Re, a.Im b.Im, a.Re b.Im, a.Im b.Re and the squares of
/// the parts of b: one of them falls below the normal range.
bool ProductsUnderflow(const TComplex& a, const TComplex& b) {
  return Underflows(a.Re, b.Re) || Underflows(a.Im, b.Im) || Underflows(a.Re, b.Im) ||
         Underflows(a.Im, b.Re) || Underflows(b.Re, b.Re) || Underflows(b.Im, b.Im);
}

/// The quotient of the textbook formula, computed by quotient; where it overflows with finite
/// parts, or one of its products underflows, the scaled quotient instead. Every other result
/// and failure is the formula's; a divisor whose parts are both zero is the division by zero.
template <class F>
TComplex Quotient(const TComplex& a, const TComplex& b, F&& quotient) {
  if (b.IsZero()) RaiseDivByZero();
  if (IsFinite(a) && IsFinite(b) && ProductsUnderflow(a, b)) return ScaledQuotient(a, b);
  try {
    return quotient();
  } catch (const Rtl::EOverflow&) {
    if (!IsFinite(a) || !IsFinite(b)) throw;
    return ScaledQuotient(a, b);
  }
}

constexpr TComplex HalfPi{std::numbers::pi / 2, 0};

/// The same parts (a zero of either sign for a zero).
bool IsExactly(const TComplex& z, const TComplex& value) {
  return z.Re == value.Re && z.Im == value.Im;
}

/// The pole of tan and sec that pi/2 stands for, to its rounding: the double nearest to pi/2
/// itself with no imaginary part. Every other z, however near, has its value.
bool IsHalfPi(const TComplex& z) { return IsExactly(z, HalfPi); }

/// i z.
TComplex TimesI(const TComplex& z) { return TComplex::I * z; }

/// (ln |z|, arg z): the logarithm of a z that is not zero.
TComplex LogParts(const TComplex& z) { return {Real::Ln(z.Modulus()), z.Phase()}; }

/// i z + sqrt(1 - z²), the common argument of ArcSin and ArcCos.
TComplex ArcSinArgument(const TComplex& z) {
  return TimesI(z) + TComplex::Sqrt(TComplex::Unity - TComplex::Sqr(z));
}

}  // namespace

bool SameFloat(TFloat a, TFloat b, TFloat floor) {
  if (!std::isfinite(a) || !std::isfinite(b)) return false;
  // Plain arithmetic: a comparison never raises, and a difference beyond the range is not small.
  const TFloat epsilon = std::fmax(std::fmin(std::fabs(a), std::fabs(b)) * ComplexTolerance, floor);
  return std::fabs(a - b) <= epsilon;
}

// --- construction and predicates ---------------------------------------------------------------

namespace {

/// f, the cosine or sine of phase, is zero to the rounding of the phase (half a unit in its last
/// place), while the other of the two is not: the phase is the double nearest to a multiple of
/// pi/2. Where that rounding reaches 1/2 (phases from 2^52 on) no phase is nearest to one
/// multiple only, and nothing is zero.
bool ZeroToThePhasesRounding(TFloat f, TFloat other, TFloat phase) {
  const TFloat a = std::fabs(phase);
  const TFloat rounding = (std::nextafter(a, std::numeric_limits<TFloat>::infinity()) - a) / 2;
  return std::fabs(f) <= rounding && std::fabs(other) > rounding;
}

}  // namespace

TComplex TComplex::Polar(TFloat modulus, TFloat phase) {
  const TFloat c = Real::Cos(phase);
  const TFloat s = Real::Sin(phase);
  TComplex z{Real::Mul(modulus, c), Real::Mul(modulus, s)};
  if (AutoReduce) {
    if (ZeroToThePhasesRounding(c, s, phase)) z.Re = 0;
    if (ZeroToThePhasesRounding(s, c, phase)) z.Im = 0;
    z.Reduce();
  }
  return z;
}

TFloat TComplex::Modulus() const {
  const TFloat d = Re * Re + Im * Im;
  if ((d >= std::numeric_limits<TFloat>::min() && std::isfinite(d)) || !IsFinite(*this)) {
    return Real::Sqrt(AbsSqr(*this));
  }
  // A square left the normal range: sqrt(Re² + Im²) = 2^e sqrt((Re/2^e)² + (Im/2^e)²), the
  // scaled parts lying in [0, 2); exact but for the rounding of a part below 2^-1022 of the
  // larger one. The modulus itself may still overflow.
  if (IsZero()) return 0;
  const int e = ScaleOf(*this);
  const TFloat m = Scaled(*this, e).Modulus();
  return Rtl::CheckResult(std::scalbn(m, e), m);
}

TFloat TComplex::Phase() const { return Real::Atan2(Im, Re); }

TFloat TComplex::AbsSqr(const TComplex& z) {
  return Real::Add(Real::Mul(z.Re, z.Re), Real::Mul(z.Im, z.Im));
}

bool TComplex::IsZero() const { return Re == 0 && Im == 0; }

bool TComplex::IsInfinite() const { return std::isinf(Re) || std::isinf(Im); }

bool TComplex::IsNaN() const { return std::isnan(Re) || std::isnan(Im); }

// --- text ------------------------------------------------------------------------------------

Rtl::String TComplex::ToString() const { return ToString(Rtl::FormatSettings()); }

Rtl::String TComplex::ToString(const Rtl::TFormatSettings& settings) const {
  const String real = Rtl::FloatToStrGeneral(Re, settings, 15);
  const String imaginary = Rtl::FloatToStrGeneral(std::fabs(Im), settings, 15);
  const String sign = Im >= 0 ? u"+" : u"-";  // false for a NaN
  const String symbol(ImaginarySymbol);
  if (ImaginaryFirst) return real + sign + symbol + imaginary;
  return real + sign + imaginary + symbol;
}

// --- operators -------------------------------------------------------------------------------

TComplex operator+(const TComplex& a, const TComplex& b) {
  return {Real::Add(a.Re, b.Re), Real::Add(a.Im, b.Im)};
}
TComplex operator+(TFloat a, const TComplex& b) { return {Real::Add(a, b.Re), b.Im}; }
TComplex operator+(const TComplex& a, TFloat b) { return {Real::Add(a.Re, b), a.Im}; }

TComplex operator-(const TComplex& a, const TComplex& b) {
  return {Real::Sub(a.Re, b.Re), Real::Sub(a.Im, b.Im)};
}
TComplex operator-(TFloat a, const TComplex& b) { return {Real::Sub(a, b.Re), -b.Im}; }
TComplex operator-(const TComplex& a, TFloat b) { return {Real::Sub(a.Re, b), a.Im}; }

TComplex operator*(const TComplex& a, const TComplex& b) {
  return {Real::Sub(Real::Mul(a.Re, b.Re), Real::Mul(a.Im, b.Im)),
          Real::Add(Real::Mul(a.Re, b.Im), Real::Mul(a.Im, b.Re))};
}
TComplex operator*(TFloat a, const TComplex& b) { return {Real::Mul(a, b.Re), Real::Mul(a, b.Im)}; }
TComplex operator*(const TComplex& a, TFloat b) { return {Real::Mul(a.Re, b), Real::Mul(a.Im, b)}; }

TComplex operator/(const TComplex& a, const TComplex& b) {
  return Quotient(a, b, [&]() -> TComplex {
    const TFloat d = TComplex::AbsSqr(b);
    return {Real::Div(Real::Add(Real::Mul(a.Re, b.Re), Real::Mul(a.Im, b.Im)), d),
            Real::Div(Real::Sub(Real::Mul(a.Im, b.Re), Real::Mul(a.Re, b.Im)), d)};
  });
}
TComplex operator/(TFloat a, const TComplex& b) {
  return Quotient(TComplex{a, 0}, b, [&]() -> TComplex {
    const TFloat d = TComplex::AbsSqr(b);
    return {Real::Div(Real::Mul(a, b.Re), d), Real::Div(-Real::Mul(a, b.Im), d)};
  });
}
TComplex operator/(const TComplex& a, TFloat b) {
  if (b == 0) RaiseDivByZero();
  return {Real::Div(a.Re, b), Real::Div(a.Im, b)};
}

TComplex operator-(const TComplex& z) { return {-z.Re, -z.Im}; }

bool operator==(const TComplex& a, const TComplex& b) {
  const TFloat floor = ComplexTolerance * std::fmin(1.0, std::fmin(SizeOf(a), SizeOf(b)));
  return SameFloat(a.Re, b.Re, floor) && SameFloat(a.Im, b.Im, floor);
}

// --- elementary functions --------------------------------------------------------------------

TComplex TComplex::Conjugate(const TComplex& z) { return {z.Re, -z.Im}; }

TComplex TComplex::Inverse(const TComplex& z) {
  return Quotient(Unity, z, [&]() -> TComplex {
    const TFloat d = AbsSqr(z);
    return {Real::Div(z.Re, d), Real::Div(-z.Im, d)};
  });
}

TComplex TComplex::Exp(const TComplex& z) {
  const TFloat e = Real::Exp(z.Re);
  return {Real::Mul(e, Real::Cos(z.Im)), Real::Mul(e, Real::Sin(z.Im))};
}

TComplex TComplex::Ln(const TComplex& z) {
  if (z.IsZero()) return NegativeInfinity;
  return LogParts(z);
}

TComplex TComplex::Log10(const TComplex& z) {
  if (z.IsZero()) return NegativeInfinity;
  return LogParts(z) * InvLn10;
}

TComplex TComplex::Log2(const TComplex& z) {
  if (z.IsZero()) return NegativeInfinity;
  return LogParts(z) * InvLn2;
}

TComplex TComplex::LogN(TFloat n, const TComplex& z) {
  if (z.IsZero() && n > 0 && n != 1) return NegativeInfinity;
  return LogParts(z) / Ln(Create(n));
}

TComplex TComplex::Sqr(const TComplex& z) {
  return {Real::Sub(Real::Mul(z.Re, z.Re), Real::Mul(z.Im, z.Im)),
          Real::Mul(Real::Mul(2, z.Re), z.Im)};
}

TComplex TComplex::Sqrt(const TComplex& z) {
  if (z.IsZero()) return Zero;
  const TFloat m = z.Modulus();
  if (z.Re > 0) {
    const TFloat s = Real::Add(m, z.Re);
    return {Real::Sqrt(Real::Div(s, 2)), Real::Div(z.Im, Real::Sqrt(Real::Mul(2, s)))};
  }
  const TFloat s = Real::Sub(m, z.Re);
  const TFloat im = Real::Sqrt(Real::Div(s, 2));
  // Only a negative imaginary part takes the lower half plane; -0 keeps the upper one.
  return {Real::Div(std::fabs(z.Im), Real::Sqrt(Real::Mul(2, s))), z.Im < 0 ? -im : im};
}

TComplex TComplex::Power(const TComplex& z, const TComplex& e) {
  if (!z.IsZero()) return Exp(Ln(z) * e);
  return e.IsZero() ? Unity : Zero;
}

TComplex TComplex::Power(const TComplex& z, TFloat e) { return Power(z, Create(e)); }

TComplex TComplex::Power(TFloat x, const TComplex& e) { return Power(Create(x), e); }

TComplex TComplex::Root(const TComplex& d, const TComplex& z) { return Power(z, 1 / d); }

TComplex TComplex::Root(TFloat d, const TComplex& z) { return Power(z, Real::Div(1, d)); }

TComplex TComplex::Root(const TComplex& d, TFloat x) { return Power(x, 1 / d); }

TComplex TComplex::Cos(const TComplex& z) {
  TFloat sh = 0;
  TFloat ch = 0;
  SinhCosh(z.Im, sh, ch);
  return {Real::Mul(Real::Cos(z.Re), ch), -Real::Mul(Real::Sin(z.Re), sh)};
}

TComplex TComplex::Sin(const TComplex& z) {
  TFloat sh = 0;
  TFloat ch = 0;
  SinhCosh(z.Im, sh, ch);
  return {Real::Mul(Real::Sin(z.Re), ch), Real::Mul(Real::Cos(z.Re), sh)};
}

TComplex TComplex::Tan(const TComplex& z) {
  if (IsHalfPi(z)) return NaN;
  const TFloat twoRe = Real::Mul(2, z.Re);
  TFloat sh = 0;
  TFloat ch = 0;
  SinhCosh(Real::Mul(2, z.Im), sh, ch);
  const TFloat c = Real::Add(Real::Cos(twoRe), ch);
  if (c >= 0.5) return {Real::Div(Real::Sin(twoRe), c), Real::Div(sh, c)};
  // Near the poles (Re near pi/2 + k pi, Im near 0) the sum cancels its digits, all of them
  // where cos 2Re rounds to -1 and cosh 2Im to 1. It is 2 (cos² Re + sinh² Im), a sum of
  // squares; with sin 2Re = 2 sin Re cos Re and sinh 2Im = 2 sinh Im cosh Im the factors 2 cancel.
  TFloat shIm = 0;
  TFloat chIm = 0;
  SinhCosh(z.Im, shIm, chIm);
  const TFloat cosRe = Real::Cos(z.Re);
  const TFloat d = Real::Add(Real::Mul(cosRe, cosRe), Real::Mul(shIm, shIm));
  if (d == 0) RaiseDivByZero();
  return {Real::Div(Real::Mul(Real::Sin(z.Re), cosRe), d), Real::Div(Real::Mul(shIm, chIm), d)};
}

TComplex TComplex::Cot(const TComplex& z) {
  if (z.IsZero()) return NaN;
  return Cos(z) / Sin(z);
}

TComplex TComplex::Csc(const TComplex& z) {
  if (z.IsZero()) return NaN;
  return Unity / Sin(z);
}

TComplex TComplex::Sec(const TComplex& z) {
  if (IsHalfPi(z)) return NaN;
  return Unity / Cos(z);
}

TComplex TComplex::ArcSin(const TComplex& z) { return NegativeI * Ln(ArcSinArgument(z)); }

TComplex TComplex::ArcCos(const TComplex& z) { return HalfPi + I * Ln(ArcSinArgument(z)); }

TComplex TComplex::ArcTan(const TComplex& z) {
  return (I / 2.0) * (Ln(Unity - TimesI(z)) - Ln(Unity + TimesI(z)));
}

TComplex TComplex::ArcCot(const TComplex& z) { return ArcTan(Inverse(z)); }

TComplex TComplex::ArcCsc(const TComplex& z) {
  if (z.IsZero()) return NaN;
  return ArcSin(Inverse(z));
}

TComplex TComplex::ArcSec(const TComplex& z) {
  if (z.IsZero()) return NaN;
  return ArcCos(Inverse(z));
}

TComplex TComplex::CosH(const TComplex& z) {
  TFloat sh = 0;
  TFloat ch = 0;
  SinhCosh(z.Re, sh, ch);
  return {Real::Mul(ch, Real::Cos(z.Im)), Real::Mul(sh, Real::Sin(z.Im))};
}

TComplex TComplex::SinH(const TComplex& z) {
  TFloat sh = 0;
  TFloat ch = 0;
  SinhCosh(z.Re, sh, ch);
  return {Real::Mul(sh, Real::Cos(z.Im)), Real::Mul(ch, Real::Sin(z.Im))};
}

TComplex TComplex::TanH(const TComplex& z) {
  if (z.IsZero()) return Zero;
  return SinH(z) / CosH(z);
}

TComplex TComplex::CotH(const TComplex& z) {
  if (z.IsZero()) return NaN;
  return Inverse(TanH(z));
}

TComplex TComplex::CscH(const TComplex& z) {
  if (z.IsZero()) return NaN;
  return Inverse(SinH(z));
}

TComplex TComplex::SecH(const TComplex& z) { return Inverse(CosH(z)); }

TComplex TComplex::ArcSinH(const TComplex& z) { return ArcSin(TimesI(z)) * NegativeI; }

TComplex TComplex::ArcCosH(const TComplex& z) { return Ln(z + Sqrt(z - Unity) * Sqrt(z + Unity)); }

TComplex TComplex::ArcTanH(const TComplex& z) {
  if (IsExactly(z, Unity)) return PositiveInfinity;
  if (IsExactly(z, NegativeUnity)) return NegativeInfinity;
  return ArcTan(TimesI(z)) * NegativeI;
}

TComplex TComplex::ArcCotH(const TComplex& z) {
  if (IsExactly(z, Unity)) return PositiveInfinity;
  if (IsExactly(z, NegativeUnity)) return NegativeInfinity;
  return ArcTanH(Inverse(z));
}

TComplex TComplex::ArcCscH(const TComplex& z) {
  if (z.IsZero()) return NaN;
  return ArcSinH(Inverse(z));
}

TComplex TComplex::ArcSecH(const TComplex& z) {
  if (z.IsZero()) return PositiveInfinity;
  return ArcCosH(Inverse(z));
}

// --- values ------------------------------------------------------------------------------------

TComplex AsComplex(const Rtl::TValue& v) {
  switch (v.Kind()) {
    case Rtl::TTypeKind::tkUnknown:
      return TComplex::Zero;
    case Rtl::TTypeKind::tkFloat:
    case Rtl::TTypeKind::tkInteger:
      return {v.AsFloat(), 0};
    default:
      return v.AsType<TComplex>();
  }
}

namespace {

using C = TComplex;
using F = TFloat;
using TOverloads = Overloads::TRecordOverloads<TComplex, &AsComplex>;

/// The forms of an arithmetic operator, in their declaration order: complex with complex, a
/// real first, a real second.
constexpr Overloads::TForms<Overloads::TForm<C, C>, Overloads::TForm<F, C>, Overloads::TForm<C, F>>
    Arithmetic;

std::vector<Rtl::TOperatorOverload> MakeOverloads() {
  std::vector<Rtl::TOperatorOverload> list;
  TOverloads::Add<Overloads::Plus>(list, u"&op_Addition", Arithmetic);
  TOverloads::Add<Overloads::Minus>(list, u"&op_Subtraction", Arithmetic);
  TOverloads::Add<Overloads::Times>(list, u"&op_Multiply", Arithmetic);
  TOverloads::Add<Overloads::Over>(list, u"&op_Division", Arithmetic);
  list.push_back(TOverloads::Unary<Overloads::Negative>(u"&op_UnaryNegation"));
  list.push_back(TOverloads::Binary<C, C, Overloads::Equal>(u"&op_Equality"));
  list.push_back(TOverloads::Binary<C, C, Overloads::Unequal>(u"&op_Inequality"));
  return list;
}

}  // namespace

const std::vector<Rtl::TOperatorOverload>& ComplexOverloads() {
  static const std::vector<Rtl::TOperatorOverload> overloads = MakeOverloads();
  return overloads;
}

}  // namespace Zovazadidu

namespace Rtl {
PTypeInfo TypeProvider<Zovazadidu::TComplex>::Get() {
  static const PTypeInfo info = Detail::NewRecordType(u"TComplex", &Zovazadidu::ComplexOverloads);
  return info;
}
}  // namespace Rtl
