// Zuvevoru.Functions.Algebraic: the real functions sqrt, root and pow.
#pragma once

#include "core/functions.hpp"

namespace Zuvevoru {

/// Where x^n has no value as x varies, n a number (the power operator's and pow's): nowhere for
/// a whole n >= 0, at 0 for a whole n < 0, below 0 for any other n > 0, at and below 0 for any
/// other n < 0 (and for a NaN).
TNoValue PowerNoValue(TFloat n);

/// sqrt(x); x < 0 is invalid.
class TSquareRoot : public TRealElementaryFunction {
  ZORVAN_CLASS(TSquareRoot)
  ZORVAN_REAL_CALL(TSquareRoot, roCall1)

 public:
  static bool IsRealized() { return true; }
  String GetName() const override { return u"sqrt"; }
  TFloat Evaluate(TFloat x) const override;
  TNoValue NoValue() const override { return {TNoValueKind::nvNegative}; }
};

/// root{n}(x): the n-th root, n integral (within 1e-8); odd roots of negative x are negative.
class TNthRoot : public TRealParametricElementaryFunction {
  ZORVAN_CLASS(TNthRoot)
  ZORVAN_REAL_CALL(TNthRoot, roCall2)

 public:
  static bool IsRealized() { return true; }
  String GetName() const override { return u"root"; }
  TFloat Evaluate(TFloat p, TFloat x) const override;
  /// A whole n other than 0: nowhere for an odd n > 0, below 0 for an even n > 0, at 0 for an
  /// odd n < 0, at and below 0 for an even n < 0; nothing stated for any other n.
  TNoValue NoValue(TFloat p) const override;
};

/// pow{p}(x) = x^p: the argument is the base, the parameter the exponent.
class TPower : public TRealParametricElementaryFunction {
  ZORVAN_CLASS(TPower)
  ZORVAN_REAL_CALL(TPower, roCall2)

 public:
  static bool IsRealized() { return true; }
  String GetName() const override { return u"pow"; }
  TFloat Evaluate(TFloat p, TFloat x) const override;
  /// PowerNoValue(p).
  TNoValue NoValue(TFloat p) const override { return PowerNoValue(p); }
};

}  // namespace Zuvevoru
