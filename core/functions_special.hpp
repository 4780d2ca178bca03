// Zuvevoru.Functions.Special: the real special functions abs, sgn, delta, H, ceil, floor and frac.
#pragma once

#include "core/functions.hpp"

namespace Zuvevoru {

/// abs(x): x without its sign.
class TAbsolute : public TRealSpecialFunction {
  ZORVAN_CLASS(TAbsolute)
  ZORVAN_REAL_CALL(TAbsolute, roCall1)

 public:
  static bool IsRealized() { return true; }
  String GetName() const override { return u"abs"; }
  TFloat Evaluate(TFloat x) const override;
  TNoValue NoValue() const override { return {TNoValueKind::nvNowhere}; }
};

/// sgn(x): 0 for either zero, -1 when the sign bit is set, else 1.
class TSignum : public TRealSpecialFunction {
  ZORVAN_CLASS(TSignum)
  ZORVAN_REAL_CALL(TSignum, roCall1)

 public:
  static bool IsRealized() { return true; }
  String GetName() const override { return u"sgn"; }
  TFloat Evaluate(TFloat x) const override;
  TNoValue NoValue() const override { return {TNoValueKind::nvNowhere}; }
};

/// delta(x): 1 for either zero, else 0.
class TDelta : public TRealSpecialFunction {
  ZORVAN_CLASS(TDelta)
  ZORVAN_REAL_CALL(TDelta, roCall1)

 public:
  static bool IsRealized() { return true; }
  String GetName() const override { return u"delta"; }
  TFloat Evaluate(TFloat x) const override;
  TNoValue NoValue() const override { return {TNoValueKind::nvNowhere}; }
};

/// H(x): 1 for x >= 0 (either zero), else 0; 0 for a NaN.
class THeaviside : public TRealSpecialFunction {
  ZORVAN_CLASS(THeaviside)
  ZORVAN_REAL_CALL(THeaviside, roCall1)

 public:
  static bool IsRealized() { return true; }
  String GetName() const override { return u"H"; }
  TFloat Evaluate(TFloat x) const override;
  TNoValue NoValue() const override { return {TNoValueKind::nvNowhere}; }
};

/// ceil(x): the least integer not below x (x itself from 2^52 in magnitude on, where every
/// double is one); the infinities and NaN are invalid.
class TCeiling : public TRealSpecialFunction {
  ZORVAN_CLASS(TCeiling)
  ZORVAN_REAL_CALL(TCeiling, roCall1)

 public:
  static bool IsRealized() { return true; }
  String GetName() const override { return u"ceil"; }
  TFloat Evaluate(TFloat x) const override;
  TNoValue NoValue() const override { return {TNoValueKind::nvNowhere}; }
};

/// floor(x): the greatest integer not above x; as ceil from 2^52 on and for the invalid ones.
class TFloor : public TRealSpecialFunction {
  ZORVAN_CLASS(TFloor)
  ZORVAN_REAL_CALL(TFloor, roCall1)

 public:
  static bool IsRealized() { return true; }
  String GetName() const override { return u"floor"; }
  TFloat Evaluate(TFloat x) const override;
  TNoValue NoValue() const override { return {TNoValueKind::nvNowhere}; }
};

/// frac(x): x less its integral part; 0 from 2^52 on, for the infinities and NaN.
class TFraction : public TRealSpecialFunction {
  ZORVAN_CLASS(TFraction)
  ZORVAN_REAL_CALL(TFraction, roCall1)

 public:
  static bool IsRealized() { return true; }
  String GetName() const override { return u"frac"; }
  TFloat Evaluate(TFloat x) const override;
  TNoValue NoValue() const override { return {TNoValueKind::nvNowhere}; }
};

}  // namespace Zuvevoru
