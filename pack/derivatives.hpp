// Zovazadidu.Derivatives: the pack's derivative rules of the real functions, one class per
// function key, each answering the derivative of the function at its argument u; the chain rule
// of the bases multiplies it by u'. Results are built unsimplified.
#pragma once

#include "parsing/syntactic_contexts.hpp"

namespace Zovazadidu {

using Rtl::String;
using Zuvevoru::TExpressionPtr;

/// The pack's rules of functions f(u): realized, found by the automatic derivative context.
class TPackSimpleDerivative : public Zuvevoru::TSimpleFunctionalDerivative {
  ZORVAN_CLASS(TPackSimpleDerivative)

 public:
  static bool IsRealized() { return true; }
};

/// The pack's rules of functions f{p}(u), whose parameter must not depend on the variable.
class TPackParametricDerivative : public Zuvevoru::TParametricFunctionalDerivative {
  ZORVAN_CLASS(TPackParametricDerivative)

 public:
  static bool IsRealized() { return true; }
};

/// d/du sin u = cos u
class TSineDerivative : public TPackSimpleDerivative {
  ZORVAN_CLASS(TSineDerivative)
 public:
  String FunctionName() const override { return u"sin"; }
  TExpressionPtr DerivativeOf(TExpressionPtr u) const override;
};

/// d/du cos u = -sin u
class TCosineDerivative : public TPackSimpleDerivative {
  ZORVAN_CLASS(TCosineDerivative)
 public:
  String FunctionName() const override { return u"cos"; }
  TExpressionPtr DerivativeOf(TExpressionPtr u) const override;
};

/// d/du tan u = 1/cos²u
class TTangentDerivative : public TPackSimpleDerivative {
  ZORVAN_CLASS(TTangentDerivative)
 public:
  String FunctionName() const override { return u"tan"; }
  TExpressionPtr DerivativeOf(TExpressionPtr u) const override;
};

/// d/du cotan u = -1/sin²u
class TCotangentDerivative : public TPackSimpleDerivative {
  ZORVAN_CLASS(TCotangentDerivative)
 public:
  String FunctionName() const override { return u"cotan"; }
  TExpressionPtr DerivativeOf(TExpressionPtr u) const override;
};

/// d/du sec u = sec u·tan u
class TSecantDerivative : public TPackSimpleDerivative {
  ZORVAN_CLASS(TSecantDerivative)
 public:
  String FunctionName() const override { return u"sec"; }
  TExpressionPtr DerivativeOf(TExpressionPtr u) const override;
};

/// d/du cosec u = -cosec u·cotan u
class TCosecantDerivative : public TPackSimpleDerivative {
  ZORVAN_CLASS(TCosecantDerivative)
 public:
  String FunctionName() const override { return u"cosec"; }
  TExpressionPtr DerivativeOf(TExpressionPtr u) const override;
};

/// d/du arcsin u = 1/√(1 - u²)
class TArcsineDerivative : public TPackSimpleDerivative {
  ZORVAN_CLASS(TArcsineDerivative)
 public:
  String FunctionName() const override { return u"arcsin"; }
  TExpressionPtr DerivativeOf(TExpressionPtr u) const override;
};

/// d/du arccos u = -1/√(1 - u²)
class TArccosineDerivative : public TPackSimpleDerivative {
  ZORVAN_CLASS(TArccosineDerivative)
 public:
  String FunctionName() const override { return u"arccos"; }
  TExpressionPtr DerivativeOf(TExpressionPtr u) const override;
};

/// d/du arctan u = 1/(1 + u²)
class TArctangentDerivative : public TPackSimpleDerivative {
  ZORVAN_CLASS(TArctangentDerivative)
 public:
  String FunctionName() const override { return u"arctan"; }
  TExpressionPtr DerivativeOf(TExpressionPtr u) const override;
};

/// d/du arccot u = -1/(1 + u²) (arccot u = arctan(1/u) away from 0)
class TArccotangentDerivative : public TPackSimpleDerivative {
  ZORVAN_CLASS(TArccotangentDerivative)
 public:
  String FunctionName() const override { return u"arccot"; }
  TExpressionPtr DerivativeOf(TExpressionPtr u) const override;
};

/// d/du arcsec u = 1/(|u|·√(u² - 1))
class TArcsecantDerivative : public TPackSimpleDerivative {
  ZORVAN_CLASS(TArcsecantDerivative)
 public:
  String FunctionName() const override { return u"arcsec"; }
  TExpressionPtr DerivativeOf(TExpressionPtr u) const override;
};

/// d/du arccsc u = -1/(|u|·√(u² - 1))
class TArccosecantDerivative : public TPackSimpleDerivative {
  ZORVAN_CLASS(TArccosecantDerivative)
 public:
  String FunctionName() const override { return u"arccsc"; }
  TExpressionPtr DerivativeOf(TExpressionPtr u) const override;
};

/// d/du sinh u = cosh u
class THyperbolicSineDerivative : public TPackSimpleDerivative {
  ZORVAN_CLASS(THyperbolicSineDerivative)
 public:
  String FunctionName() const override { return u"sinh"; }
  TExpressionPtr DerivativeOf(TExpressionPtr u) const override;
};

/// d/du cosh u = sinh u
class THyperbolicCosineDerivative : public TPackSimpleDerivative {
  ZORVAN_CLASS(THyperbolicCosineDerivative)
 public:
  String FunctionName() const override { return u"cosh"; }
  TExpressionPtr DerivativeOf(TExpressionPtr u) const override;
};

/// d/du tanh u = sech²u (1/cosh²u, which overflows where tanh u is ±1 and the slope 0)
class THyperbolicTangentDerivative : public TPackSimpleDerivative {
  ZORVAN_CLASS(THyperbolicTangentDerivative)
 public:
  String FunctionName() const override { return u"tanh"; }
  TExpressionPtr DerivativeOf(TExpressionPtr u) const override;
};

/// d/du coth u = -cosech²u (-1/sinh²u, which overflows where coth u is ±1)
class THyperbolicCotangentDerivative : public TPackSimpleDerivative {
  ZORVAN_CLASS(THyperbolicCotangentDerivative)
 public:
  String FunctionName() const override { return u"coth"; }
  TExpressionPtr DerivativeOf(TExpressionPtr u) const override;
};

/// d/du sech u = -sech u·tanh u
class THyperbolicSecantDerivative : public TPackSimpleDerivative {
  ZORVAN_CLASS(THyperbolicSecantDerivative)
 public:
  String FunctionName() const override { return u"sech"; }
  TExpressionPtr DerivativeOf(TExpressionPtr u) const override;
};

/// d/du cosech u = -cosech u·coth u
class THyperbolicCosecantDerivative : public TPackSimpleDerivative {
  ZORVAN_CLASS(THyperbolicCosecantDerivative)
 public:
  String FunctionName() const override { return u"cosech"; }
  TExpressionPtr DerivativeOf(TExpressionPtr u) const override;
};

/// d/du arsinh u = 1/√(u² + 1)
class THyperbolicArcsineDerivative : public TPackSimpleDerivative {
  ZORVAN_CLASS(THyperbolicArcsineDerivative)
 public:
  String FunctionName() const override { return u"arsinh"; }
  TExpressionPtr DerivativeOf(TExpressionPtr u) const override;
};

/// d/du arcosh u = 1/√(u² - 1)
class THyperbolicArccosineDerivative : public TPackSimpleDerivative {
  ZORVAN_CLASS(THyperbolicArccosineDerivative)
 public:
  String FunctionName() const override { return u"arcosh"; }
  TExpressionPtr DerivativeOf(TExpressionPtr u) const override;
};

/// d/du artanh u = 1/(1 - u²)
class THyperbolicArctangentDerivative : public TPackSimpleDerivative {
  ZORVAN_CLASS(THyperbolicArctangentDerivative)
 public:
  String FunctionName() const override { return u"artanh"; }
  TExpressionPtr DerivativeOf(TExpressionPtr u) const override;
};

/// d/du arcoth u = 1/(1 - u²)
class THyperbolicArccotangentDerivative : public TPackSimpleDerivative {
  ZORVAN_CLASS(THyperbolicArccotangentDerivative)
 public:
  String FunctionName() const override { return u"arcoth"; }
  TExpressionPtr DerivativeOf(TExpressionPtr u) const override;
};

/// d/du arsech u = -1/(u·√(1 - u²))
class THyperbolicArcsecantDerivative : public TPackSimpleDerivative {
  ZORVAN_CLASS(THyperbolicArcsecantDerivative)
 public:
  String FunctionName() const override { return u"arsech"; }
  TExpressionPtr DerivativeOf(TExpressionPtr u) const override;
};

/// d/du arcsch u = -1/(|u|·√(u² + 1))
class THyperbolicArccosecantDerivative : public TPackSimpleDerivative {
  ZORVAN_CLASS(THyperbolicArccosecantDerivative)
 public:
  String FunctionName() const override { return u"arcsch"; }
  TExpressionPtr DerivativeOf(TExpressionPtr u) const override;
};

/// d/du exp u = exp u
class TExponentDerivative : public TPackSimpleDerivative {
  ZORVAN_CLASS(TExponentDerivative)
 public:
  String FunctionName() const override { return u"exp"; }
  TExpressionPtr DerivativeOf(TExpressionPtr u) const override;
};

/// d/du ln u = 1/u
class TNaturalLogarithmDerivative : public TPackSimpleDerivative {
  ZORVAN_CLASS(TNaturalLogarithmDerivative)
 public:
  String FunctionName() const override { return u"ln"; }
  TExpressionPtr DerivativeOf(TExpressionPtr u) const override;
};

/// d/du lg u = 1/(u·ln 10)
class TDecimalLogarithmDerivative : public TPackSimpleDerivative {
  ZORVAN_CLASS(TDecimalLogarithmDerivative)
 public:
  String FunctionName() const override { return u"lg"; }
  TExpressionPtr DerivativeOf(TExpressionPtr u) const override;
};

/// d/du lb u = 1/(u·ln 2)
class TBinaryLogarithmDerivative : public TPackSimpleDerivative {
  ZORVAN_CLASS(TBinaryLogarithmDerivative)
 public:
  String FunctionName() const override { return u"lb"; }
  TExpressionPtr DerivativeOf(TExpressionPtr u) const override;
};

/// d/du sqrt u = 1/(2·sqrt u)
class TSquareRootDerivative : public TPackSimpleDerivative {
  ZORVAN_CLASS(TSquareRootDerivative)
 public:
  String FunctionName() const override { return u"sqrt"; }
  TExpressionPtr DerivativeOf(TExpressionPtr u) const override;
};

/// d/du abs u = sgn u
class TAbsoluteDerivative : public TPackSimpleDerivative {
  ZORVAN_CLASS(TAbsoluteDerivative)
 public:
  String FunctionName() const override { return u"abs"; }
  TExpressionPtr DerivativeOf(TExpressionPtr u) const override;
};

/// The step functions are constant between their jumps, so their derivative is 0 there (1 for
/// frac); at a jump it is given the value of both sides, as |u|' = sgn u is 0 at u = 0.

/// d/du sgn u = 0
class TSignDerivative : public TPackSimpleDerivative {
  ZORVAN_CLASS(TSignDerivative)
 public:
  String FunctionName() const override { return u"sgn"; }
  TExpressionPtr DerivativeOf(TExpressionPtr u) const override;
};

/// d/du H u = 0
class THeavisideDerivative : public TPackSimpleDerivative {
  ZORVAN_CLASS(THeavisideDerivative)
 public:
  String FunctionName() const override { return u"H"; }
  TExpressionPtr DerivativeOf(TExpressionPtr u) const override;
};

/// d/du ceil u = 0
class TCeilingDerivative : public TPackSimpleDerivative {
  ZORVAN_CLASS(TCeilingDerivative)
 public:
  String FunctionName() const override { return u"ceil"; }
  TExpressionPtr DerivativeOf(TExpressionPtr u) const override;
};

/// d/du floor u = 0
class TFloorDerivative : public TPackSimpleDerivative {
  ZORVAN_CLASS(TFloorDerivative)
 public:
  String FunctionName() const override { return u"floor"; }
  TExpressionPtr DerivativeOf(TExpressionPtr u) const override;
};

/// d/du frac u = 1
class TFractionalPartDerivative : public TPackSimpleDerivative {
  ZORVAN_CLASS(TFractionalPartDerivative)
 public:
  String FunctionName() const override { return u"frac"; }
  TExpressionPtr DerivativeOf(TExpressionPtr u) const override;
};

/// d/du log{b} u = 1/(u·ln b)
class TLogarithmDerivative : public TPackParametricDerivative {
  ZORVAN_CLASS(TLogarithmDerivative)
 public:
  String FunctionName() const override { return u"log"; }
  TExpressionPtr DerivativeOf(TExpressionPtr p, TExpressionPtr u) const override;
};

/// d/du root{n} u = 1/(n·root{n}(u)^(n - 1))
class TNthRootDerivative : public TPackParametricDerivative {
  ZORVAN_CLASS(TNthRootDerivative)
 public:
  String FunctionName() const override { return u"root"; }
  TExpressionPtr DerivativeOf(TExpressionPtr p, TExpressionPtr u) const override;
};

/// d/du pow{p} u = p·pow{p - 1}(u)
class TPowerDerivative : public TPackParametricDerivative {
  ZORVAN_CLASS(TPowerDerivative)
 public:
  String FunctionName() const override { return u"pow"; }
  TExpressionPtr DerivativeOf(TExpressionPtr p, TExpressionPtr u) const override;
};

}  // namespace Zovazadidu
