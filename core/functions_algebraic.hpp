// Zuvevoru.Functions.Algebraic: the real functions sqrt, root and pow.
#pragma once

#include "core/functions.hpp"

namespace Zuvevoru {

/// sqrt(x); x < 0 is invalid.
class TSquareRoot : public TRealElementaryFunction {
  ZORVAN_CLASS(TSquareRoot)
  ZORVAN_REAL_CALL(TSquareRoot, roCall1)

 public:
  static bool IsRealized() { return true; }
  String GetName() const override { return u"sqrt"; }
  TFloat Evaluate(TFloat x) const override;
};

/// root{n}(x): the n-th root, n integral (within 1e-8); odd roots of negative x are negative.
class TNthRoot : public TRealParametricElementaryFunction {
  ZORVAN_CLASS(TNthRoot)
  ZORVAN_REAL_CALL(TNthRoot, roCall2)

 public:
  static bool IsRealized() { return true; }
  String GetName() const override { return u"root"; }
  TFloat Evaluate(TFloat p, TFloat x) const override;
};

/// pow{p}(x) = x^p: the argument is the base, the parameter the exponent.
class TPower : public TRealParametricElementaryFunction {
  ZORVAN_CLASS(TPower)
  ZORVAN_REAL_CALL(TPower, roCall2)

 public:
  static bool IsRealized() { return true; }
  String GetName() const override { return u"pow"; }
  TFloat Evaluate(TFloat p, TFloat x) const override;
};

}  // namespace Zuvevoru
