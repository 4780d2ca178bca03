// Zuvevoru.Functions.Transcendental: the trigonometric, hyperbolic and inverse real functions,
// the logarithms and exp.
#pragma once

#include <numbers>

#include "core/functions.hpp"

namespace Zuvevoru {

/// sin(x).
class TSine : public TRealElementaryFunction {
  ZORVAN_CLASS(TSine)
  ZORVAN_REAL_CALL(TSine, roCall1)

 public:
  static bool IsRealized() { return true; }
  String GetName() const override { return u"sin"; }
  TFloat Evaluate(TFloat x) const override;
  TNoValue NoValue() const override { return {TNoValueKind::nvNowhere}; }
};

/// cos(x).
class TCosine : public TRealElementaryFunction {
  ZORVAN_CLASS(TCosine)
  ZORVAN_REAL_CALL(TCosine, roCall1)

 public:
  static bool IsRealized() { return true; }
  String GetName() const override { return u"cos"; }
  TFloat Evaluate(TFloat x) const override;
  TNoValue NoValue() const override { return {TNoValueKind::nvNowhere}; }
};

/// tan(x).
class TTangent : public TRealElementaryFunction {
  ZORVAN_CLASS(TTangent)
  ZORVAN_REAL_CALL(TTangent, roCall1)

 public:
  static bool IsRealized() { return true; }
  String GetName() const override { return u"tan"; }
  TFloat Evaluate(TFloat x) const override;
  // No value at the odd multiples of pi/2
  TNoValue NoValue() const override { return {TNoValueKind::nvPeriodic, std::numbers::pi / 2}; }
};

/// cotan(x) = 1 / tan x; positive infinity at either zero.
class TCotangent : public TRealElementaryFunction {
  ZORVAN_CLASS(TCotangent)
  ZORVAN_REAL_CALL(TCotangent, roCall1)

 public:
  static bool IsRealized() { return true; }
  String GetName() const override { return u"cotan"; }
  TFloat Evaluate(TFloat x) const override;
  // No value at the multiples of pi (+infinity at 0 itself)
  TNoValue NoValue() const override { return {TNoValueKind::nvPeriodic, 0}; }
};

/// sec(x) = 1 / cos x.
class TSecant : public TRealElementaryFunction {
  ZORVAN_CLASS(TSecant)
  ZORVAN_REAL_CALL(TSecant, roCall1)

 public:
  static bool IsRealized() { return true; }
  String GetName() const override { return u"sec"; }
  TFloat Evaluate(TFloat x) const override;
  // No value at the odd multiples of pi/2
  TNoValue NoValue() const override { return {TNoValueKind::nvPeriodic, std::numbers::pi / 2}; }
};

/// cosec(x) = 1 / sin x; a division by zero at 0.
class TCosecant : public TRealElementaryFunction {
  ZORVAN_CLASS(TCosecant)
  ZORVAN_REAL_CALL(TCosecant, roCall1)

 public:
  static bool IsRealized() { return true; }
  String GetName() const override { return u"cosec"; }
  TFloat Evaluate(TFloat x) const override;
  // No value at the multiples of pi
  TNoValue NoValue() const override { return {TNoValueKind::nvPeriodic, 0}; }
};

/// arcsin(x); |x| > 1 is invalid.
class TArcsine : public TRealElementaryFunction {
  ZORVAN_CLASS(TArcsine)
  ZORVAN_REAL_CALL(TArcsine, roCall1)

 public:
  static bool IsRealized() { return true; }
  String GetName() const override { return u"arcsin"; }
  TFloat Evaluate(TFloat x) const override;
  // No value where |x| > 1: found by values at points only
  TNoValue NoValue() const override { return {TNoValueKind::nvElsewhere}; }
};

/// arccos(x); |x| > 1 is invalid.
class TArccosine : public TRealElementaryFunction {
  ZORVAN_CLASS(TArccosine)
  ZORVAN_REAL_CALL(TArccosine, roCall1)

 public:
  static bool IsRealized() { return true; }
  String GetName() const override { return u"arccos"; }
  TFloat Evaluate(TFloat x) const override;
  // No value where |x| > 1: found by values at points only
  TNoValue NoValue() const override { return {TNoValueKind::nvElsewhere}; }
};

/// arctan(x).
class TArctangent : public TRealElementaryFunction {
  ZORVAN_CLASS(TArctangent)
  ZORVAN_REAL_CALL(TArctangent, roCall1)

 public:
  static bool IsRealized() { return true; }
  String GetName() const override { return u"arctan"; }
  TFloat Evaluate(TFloat x) const override;
  TNoValue NoValue() const override { return {TNoValueKind::nvNowhere}; }
};

/// arccot(x) = arctan(1 / x), in (-pi/2, 0) for negative x and (0, pi/2) for positive x; pi/2
/// at 0 (either zero).
class TArccotangent : public TRealElementaryFunction {
  ZORVAN_CLASS(TArccotangent)
  ZORVAN_REAL_CALL(TArccotangent, roCall1)

 public:
  static bool IsRealized() { return true; }
  String GetName() const override { return u"arccot"; }
  TFloat Evaluate(TFloat x) const override;
  TNoValue NoValue() const override { return {TNoValueKind::nvNowhere}; }
};

/// arcsec(x) = arccos(1 / x); positive infinity at 0, invalid for 0 < |x| < 1.
class TArcsecant : public TRealElementaryFunction {
  ZORVAN_CLASS(TArcsecant)
  ZORVAN_REAL_CALL(TArcsecant, roCall1)

 public:
  static bool IsRealized() { return true; }
  String GetName() const override { return u"arcsec"; }
  TFloat Evaluate(TFloat x) const override;
  // No value where 0 <= |x| < 1 (+infinity at 0): found by values at points only
  TNoValue NoValue() const override { return {TNoValueKind::nvElsewhere}; }
};

/// arccsc(x) = arcsin(1 / x); positive infinity at 0, invalid for 0 < |x| < 1.
class TArccosecant : public TRealElementaryFunction {
  ZORVAN_CLASS(TArccosecant)
  ZORVAN_REAL_CALL(TArccosecant, roCall1)

 public:
  static bool IsRealized() { return true; }
  String GetName() const override { return u"arccsc"; }
  TFloat Evaluate(TFloat x) const override;
  // No value where 0 <= |x| < 1 (+infinity at 0): found by values at points only
  TNoValue NoValue() const override { return {TNoValueKind::nvElsewhere}; }
};

/// sinh(x); an overflow beyond about 710.476, where the value leaves the double range.
class THyperbolicSine : public TRealElementaryFunction {
  ZORVAN_CLASS(THyperbolicSine)
  ZORVAN_REAL_CALL(THyperbolicSine, roCall1)

 public:
  static bool IsRealized() { return true; }
  String GetName() const override { return u"sinh"; }
  TFloat Evaluate(TFloat x) const override;
  TNoValue NoValue() const override { return {TNoValueKind::nvNowhere}; }
};

/// cosh(x); an overflow beyond about 710.476, where the value leaves the double range.
class THyperbolicCosine : public TRealElementaryFunction {
  ZORVAN_CLASS(THyperbolicCosine)
  ZORVAN_REAL_CALL(THyperbolicCosine, roCall1)

 public:
  static bool IsRealized() { return true; }
  String GetName() const override { return u"cosh"; }
  TFloat Evaluate(TFloat x) const override;
  TNoValue NoValue() const override { return {TNoValueKind::nvNowhere}; }
};

/// tanh(x); +-1 beyond 23.
class THyperbolicTangent : public TRealElementaryFunction {
  ZORVAN_CLASS(THyperbolicTangent)
  ZORVAN_REAL_CALL(THyperbolicTangent, roCall1)

 public:
  static bool IsRealized() { return true; }
  String GetName() const override { return u"tanh"; }
  TFloat Evaluate(TFloat x) const override;
  TNoValue NoValue() const override { return {TNoValueKind::nvNowhere}; }
};

/// coth(x) = 1 / tanh x.
class THyperbolicCotangent : public TRealElementaryFunction {
  ZORVAN_CLASS(THyperbolicCotangent)
  ZORVAN_REAL_CALL(THyperbolicCotangent, roCall1)

 public:
  static bool IsRealized() { return true; }
  String GetName() const override { return u"coth"; }
  TFloat Evaluate(TFloat x) const override;
  TNoValue NoValue() const override { return {TNoValueKind::nvZero}; }
};

/// sech(x) = 1 / cosh x.
class THyperbolicSecant : public TRealElementaryFunction {
  ZORVAN_CLASS(THyperbolicSecant)
  ZORVAN_REAL_CALL(THyperbolicSecant, roCall1)

 public:
  static bool IsRealized() { return true; }
  String GetName() const override { return u"sech"; }
  TFloat Evaluate(TFloat x) const override;
  TNoValue NoValue() const override { return {TNoValueKind::nvNowhere}; }
};

/// cosech(x) = 1 / sinh x; a division by zero at 0.
class THyperbolicCosecant : public TRealElementaryFunction {
  ZORVAN_CLASS(THyperbolicCosecant)
  ZORVAN_REAL_CALL(THyperbolicCosecant, roCall1)

 public:
  static bool IsRealized() { return true; }
  String GetName() const override { return u"cosech"; }
  TFloat Evaluate(TFloat x) const override;
  TNoValue NoValue() const override { return {TNoValueKind::nvZero}; }
};

/// arsinh(x) = ln(x + sqrt(x * x + 1)), odd.
class THyperbolicArcsine : public TRealElementaryFunction {
  ZORVAN_CLASS(THyperbolicArcsine)
  ZORVAN_REAL_CALL(THyperbolicArcsine, roCall1)

 public:
  static bool IsRealized() { return true; }
  String GetName() const override { return u"arsinh"; }
  TFloat Evaluate(TFloat x) const override;
  TNoValue NoValue() const override { return {TNoValueKind::nvNowhere}; }
};

/// arcosh(x); x < 1 is invalid.
class THyperbolicArccosine : public TRealElementaryFunction {
  ZORVAN_CLASS(THyperbolicArccosine)
  ZORVAN_REAL_CALL(THyperbolicArccosine, roCall1)

 public:
  static bool IsRealized() { return true; }
  String GetName() const override { return u"arcosh"; }
  TFloat Evaluate(TFloat x) const override;
  // No value where x < 1: found by values at points only
  TNoValue NoValue() const override { return {TNoValueKind::nvElsewhere}; }
};

/// artanh(x); infinite at +-1 themselves, invalid beyond.
class THyperbolicArctangent : public TRealElementaryFunction {
  ZORVAN_CLASS(THyperbolicArctangent)
  ZORVAN_REAL_CALL(THyperbolicArctangent, roCall1)

 public:
  static bool IsRealized() { return true; }
  String GetName() const override { return u"artanh"; }
  TFloat Evaluate(TFloat x) const override;
  // No value where |x| >= 1 (infinite at +-1): found by values at points only
  TNoValue NoValue() const override { return {TNoValueKind::nvElsewhere}; }
};

/// arcoth(x); infinite at +-1 themselves, invalid between.
class THyperbolicArccotangent : public TRealElementaryFunction {
  ZORVAN_CLASS(THyperbolicArccotangent)
  ZORVAN_REAL_CALL(THyperbolicArccotangent, roCall1)

 public:
  static bool IsRealized() { return true; }
  String GetName() const override { return u"arcoth"; }
  TFloat Evaluate(TFloat x) const override;
  // No value where |x| <= 1 (infinite at +-1): found by values at points only
  TNoValue NoValue() const override { return {TNoValueKind::nvElsewhere}; }
};

/// arsech(x); defined on 0 < x <= 1, positive infinity at 0 (either zero).
class THyperbolicArcsecant : public TRealElementaryFunction {
  ZORVAN_CLASS(THyperbolicArcsecant)
  ZORVAN_REAL_CALL(THyperbolicArcsecant, roCall1)

 public:
  static bool IsRealized() { return true; }
  String GetName() const override { return u"arsech"; }
  TFloat Evaluate(TFloat x) const override;
  // No value where x <= 0 or x > 1 (+infinity at 0): found by values at points only
  TNoValue NoValue() const override { return {TNoValueKind::nvElsewhere}; }
};

/// arcsch(x) = arsinh(1 / x), odd; positive infinity at 0 (either zero).
class THyperbolicArcosecant : public TRealElementaryFunction {
  ZORVAN_CLASS(THyperbolicArcosecant)
  ZORVAN_REAL_CALL(THyperbolicArcosecant, roCall1)

 public:
  static bool IsRealized() { return true; }
  String GetName() const override { return u"arcsch"; }
  TFloat Evaluate(TFloat x) const override;
  // No value at 0 (+infinity there): found by values at points only
  TNoValue NoValue() const override { return {TNoValueKind::nvElsewhere}; }
};

/// log{b}(x) = ln x / ln b: the parameter is the base.
class TLogarithm : public TRealParametricElementaryFunction {
  ZORVAN_CLASS(TLogarithm)
  ZORVAN_REAL_CALL(TLogarithm, roCall2)

 public:
  static bool IsRealized() { return true; }
  String GetName() const override { return u"log"; }
  TFloat Evaluate(TFloat p, TFloat x) const override;
  /// At and below 0 for a base b > 0 other than 1; nothing stated for any other base (log{b}
  /// has no value anywhere then).
  TNoValue NoValue(TFloat b) const override;
};

/// ln(x); a division by zero at 0, invalid below.
class TNaturalLogarithm : public TRealElementaryFunction {
  ZORVAN_CLASS(TNaturalLogarithm)
  ZORVAN_REAL_CALL(TNaturalLogarithm, roCall1)

 public:
  static bool IsRealized() { return true; }
  String GetName() const override { return u"ln"; }
  TFloat Evaluate(TFloat x) const override;
  TNoValue NoValue() const override { return {TNoValueKind::nvNotPositive}; }
};

/// lg(x), the logarithm to base 10.
class TDecimalLogarithm : public TRealElementaryFunction {
  ZORVAN_CLASS(TDecimalLogarithm)
  ZORVAN_REAL_CALL(TDecimalLogarithm, roCall1)

 public:
  static bool IsRealized() { return true; }
  String GetName() const override { return u"lg"; }
  TFloat Evaluate(TFloat x) const override;
  TNoValue NoValue() const override { return {TNoValueKind::nvNotPositive}; }
};

/// lb(x), the logarithm to base 2.
class TBinaryLogarithm : public TRealElementaryFunction {
  ZORVAN_CLASS(TBinaryLogarithm)
  ZORVAN_REAL_CALL(TBinaryLogarithm, roCall1)

 public:
  static bool IsRealized() { return true; }
  String GetName() const override { return u"lb"; }
  TFloat Evaluate(TFloat x) const override;
  TNoValue NoValue() const override { return {TNoValueKind::nvNotPositive}; }
};

/// exp(x); an overflow beyond about 709.78.
class TExponent : public TRealElementaryFunction {
  ZORVAN_CLASS(TExponent)
  ZORVAN_REAL_CALL(TExponent, roCall1)

 public:
  static bool IsRealized() { return true; }
  String GetName() const override { return u"exp"; }
  TFloat Evaluate(TFloat x) const override;
  TNoValue NoValue() const override { return {TNoValueKind::nvNowhere}; }
};

}  // namespace Zuvevoru
