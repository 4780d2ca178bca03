// Zovazadidu.Integrals: the pack's table integrals of the real functions, one class per function
// key, each answering an antiderivative at the argument u. The call node uses them for the
// variable itself and, divided by a, for a linear argument a*x + b. Results are built
// unsimplified.
#pragma once

#include "parsing/syntactic_contexts.hpp"

namespace Zovazadidu {

using Rtl::String;
using Zuvevoru::TExpressionPtr;

/// The pack's table integrals of functions f(u): realized, found by the automatic integral
/// context.
class TPackSimpleIntegral : public Zuvevoru::TSimpleFunctionalIntegral {
  ZORVAN_CLASS(TPackSimpleIntegral)

 public:
  static bool IsRealized() { return true; }
};

/// The pack's table integrals of functions f{p}(u), whose parameter must not depend on the
/// variable.
class TPackParametricIntegral : public Zuvevoru::TParametricFunctionalIntegral {
  ZORVAN_CLASS(TPackParametricIntegral)

 public:
  static bool IsRealized() { return true; }
};

/// ∫ sin u du = -cos u
class TSineIntegral : public TPackSimpleIntegral {
  ZORVAN_CLASS(TSineIntegral)
 public:
  String FunctionName() const override { return u"sin"; }
  TExpressionPtr IntegralOf(TExpressionPtr u) const override;
};

/// ∫ cos u du = sin u
class TCosineIntegral : public TPackSimpleIntegral {
  ZORVAN_CLASS(TCosineIntegral)
 public:
  String FunctionName() const override { return u"cos"; }
  TExpressionPtr IntegralOf(TExpressionPtr u) const override;
};

/// ∫ tan u du = -ln|cos u|
class TTangentIntegral : public TPackSimpleIntegral {
  ZORVAN_CLASS(TTangentIntegral)
 public:
  String FunctionName() const override { return u"tan"; }
  TExpressionPtr IntegralOf(TExpressionPtr u) const override;
};

/// ∫ cotan u du = ln|sin u|
class TCotangentIntegral : public TPackSimpleIntegral {
  ZORVAN_CLASS(TCotangentIntegral)
 public:
  String FunctionName() const override { return u"cotan"; }
  TExpressionPtr IntegralOf(TExpressionPtr u) const override;
};

/// ∫ sec u du = ln|sec u + tan u|
class TSecantIntegral : public TPackSimpleIntegral {
  ZORVAN_CLASS(TSecantIntegral)
 public:
  String FunctionName() const override { return u"sec"; }
  TExpressionPtr IntegralOf(TExpressionPtr u) const override;
};

/// ∫ cosec u du = -ln|cosec u + cotan u|
class TCosecantIntegral : public TPackSimpleIntegral {
  ZORVAN_CLASS(TCosecantIntegral)
 public:
  String FunctionName() const override { return u"cosec"; }
  TExpressionPtr IntegralOf(TExpressionPtr u) const override;
};

/// ∫ arcsin u du = u·arcsin u + √(1 - u²)
class TArcsineIntegral : public TPackSimpleIntegral {
  ZORVAN_CLASS(TArcsineIntegral)
 public:
  String FunctionName() const override { return u"arcsin"; }
  TExpressionPtr IntegralOf(TExpressionPtr u) const override;
};

/// ∫ arccos u du = u·arccos u - √(1 - u²)
class TArccosineIntegral : public TPackSimpleIntegral {
  ZORVAN_CLASS(TArccosineIntegral)
 public:
  String FunctionName() const override { return u"arccos"; }
  TExpressionPtr IntegralOf(TExpressionPtr u) const override;
};

/// ∫ arctan u du = u·arctan u - ln(1 + u²)/2
class TArctangentIntegral : public TPackSimpleIntegral {
  ZORVAN_CLASS(TArctangentIntegral)
 public:
  String FunctionName() const override { return u"arctan"; }
  TExpressionPtr IntegralOf(TExpressionPtr u) const override;
};

/// ∫ arccot u du = u·arccot u + ln(1 + u²)/2
class TArccotangentIntegral : public TPackSimpleIntegral {
  ZORVAN_CLASS(TArccotangentIntegral)
 public:
  String FunctionName() const override { return u"arccot"; }
  TExpressionPtr IntegralOf(TExpressionPtr u) const override;
};

/// ∫ arcsec u du = u·arcsec u - arcosh|u|
class TArcsecantIntegral : public TPackSimpleIntegral {
  ZORVAN_CLASS(TArcsecantIntegral)
 public:
  String FunctionName() const override { return u"arcsec"; }
  TExpressionPtr IntegralOf(TExpressionPtr u) const override;
};

/// ∫ arccsc u du = u·arccsc u + arcosh|u|
class TArccosecantIntegral : public TPackSimpleIntegral {
  ZORVAN_CLASS(TArccosecantIntegral)
 public:
  String FunctionName() const override { return u"arccsc"; }
  TExpressionPtr IntegralOf(TExpressionPtr u) const override;
};

/// ∫ sinh u du = cosh u
class THyperbolicSineIntegral : public TPackSimpleIntegral {
  ZORVAN_CLASS(THyperbolicSineIntegral)
 public:
  String FunctionName() const override { return u"sinh"; }
  TExpressionPtr IntegralOf(TExpressionPtr u) const override;
};

/// ∫ cosh u du = sinh u
class THyperbolicCosineIntegral : public TPackSimpleIntegral {
  ZORVAN_CLASS(THyperbolicCosineIntegral)
 public:
  String FunctionName() const override { return u"cosh"; }
  TExpressionPtr IntegralOf(TExpressionPtr u) const override;
};

/// ∫ tanh u du = ln(cosh u)
class THyperbolicTangentIntegral : public TPackSimpleIntegral {
  ZORVAN_CLASS(THyperbolicTangentIntegral)
 public:
  String FunctionName() const override { return u"tanh"; }
  TExpressionPtr IntegralOf(TExpressionPtr u) const override;
};

/// ∫ coth u du = ln|sinh u|
class THyperbolicCotangentIntegral : public TPackSimpleIntegral {
  ZORVAN_CLASS(THyperbolicCotangentIntegral)
 public:
  String FunctionName() const override { return u"coth"; }
  TExpressionPtr IntegralOf(TExpressionPtr u) const override;
};

/// ∫ sech u du = arctan(sinh u)
class THyperbolicSecantIntegral : public TPackSimpleIntegral {
  ZORVAN_CLASS(THyperbolicSecantIntegral)
 public:
  String FunctionName() const override { return u"sech"; }
  TExpressionPtr IntegralOf(TExpressionPtr u) const override;
};

/// ∫ cosech u du = ln|tanh(u/2)|
class THyperbolicCosecantIntegral : public TPackSimpleIntegral {
  ZORVAN_CLASS(THyperbolicCosecantIntegral)
 public:
  String FunctionName() const override { return u"cosech"; }
  TExpressionPtr IntegralOf(TExpressionPtr u) const override;
};

/// ∫ arsinh u du = u·arsinh u - √(u² + 1)
class THyperbolicArcsineIntegral : public TPackSimpleIntegral {
  ZORVAN_CLASS(THyperbolicArcsineIntegral)
 public:
  String FunctionName() const override { return u"arsinh"; }
  TExpressionPtr IntegralOf(TExpressionPtr u) const override;
};

/// ∫ arcosh u du = u·arcosh u - √(u² - 1)
class THyperbolicArccosineIntegral : public TPackSimpleIntegral {
  ZORVAN_CLASS(THyperbolicArccosineIntegral)
 public:
  String FunctionName() const override { return u"arcosh"; }
  TExpressionPtr IntegralOf(TExpressionPtr u) const override;
};

/// ∫ artanh u du = u·artanh u + ln(1 - u²)/2
class THyperbolicArctangentIntegral : public TPackSimpleIntegral {
  ZORVAN_CLASS(THyperbolicArctangentIntegral)
 public:
  String FunctionName() const override { return u"artanh"; }
  TExpressionPtr IntegralOf(TExpressionPtr u) const override;
};

/// ∫ arcoth u du = u·arcoth u + ln(u² - 1)/2
class THyperbolicArccotangentIntegral : public TPackSimpleIntegral {
  ZORVAN_CLASS(THyperbolicArccotangentIntegral)
 public:
  String FunctionName() const override { return u"arcoth"; }
  TExpressionPtr IntegralOf(TExpressionPtr u) const override;
};

/// ∫ arsech u du = u·arsech u + arcsin u
class THyperbolicArcsecantIntegral : public TPackSimpleIntegral {
  ZORVAN_CLASS(THyperbolicArcsecantIntegral)
 public:
  String FunctionName() const override { return u"arsech"; }
  TExpressionPtr IntegralOf(TExpressionPtr u) const override;
};

/// ∫ arcsch u du = u·arcsch u + arsinh|u|
class THyperbolicArccosecantIntegral : public TPackSimpleIntegral {
  ZORVAN_CLASS(THyperbolicArccosecantIntegral)
 public:
  String FunctionName() const override { return u"arcsch"; }
  TExpressionPtr IntegralOf(TExpressionPtr u) const override;
};

/// ∫ exp u du = exp u
class TExponentIntegral : public TPackSimpleIntegral {
  ZORVAN_CLASS(TExponentIntegral)
 public:
  String FunctionName() const override { return u"exp"; }
  TExpressionPtr IntegralOf(TExpressionPtr u) const override;
};

/// ∫ ln u du = u·ln u - u
class TNaturalLogarithmIntegral : public TPackSimpleIntegral {
  ZORVAN_CLASS(TNaturalLogarithmIntegral)
 public:
  String FunctionName() const override { return u"ln"; }
  TExpressionPtr IntegralOf(TExpressionPtr u) const override;
};

/// ∫ lg u du = (u·ln u - u)/ln 10
class TDecimalLogarithmIntegral : public TPackSimpleIntegral {
  ZORVAN_CLASS(TDecimalLogarithmIntegral)
 public:
  String FunctionName() const override { return u"lg"; }
  TExpressionPtr IntegralOf(TExpressionPtr u) const override;
};

/// ∫ lb u du = (u·ln u - u)/ln 2
class TBinaryLogarithmIntegral : public TPackSimpleIntegral {
  ZORVAN_CLASS(TBinaryLogarithmIntegral)
 public:
  String FunctionName() const override { return u"lb"; }
  TExpressionPtr IntegralOf(TExpressionPtr u) const override;
};

/// ∫ sqrt u du = 2·u·sqrt u/3
class TSquareRootIntegral : public TPackSimpleIntegral {
  ZORVAN_CLASS(TSquareRootIntegral)
 public:
  String FunctionName() const override { return u"sqrt"; }
  TExpressionPtr IntegralOf(TExpressionPtr u) const override;
};

/// ∫ abs u du = u·abs u/2 (continuous through 0)
class TAbsoluteIntegral : public TPackSimpleIntegral {
  ZORVAN_CLASS(TAbsoluteIntegral)
 public:
  String FunctionName() const override { return u"abs"; }
  TExpressionPtr IntegralOf(TExpressionPtr u) const override;
};

/// ∫ log{b} u du = (u·ln u - u)/ln b
class TLogarithmIntegral : public TPackParametricIntegral {
  ZORVAN_CLASS(TLogarithmIntegral)
 public:
  String FunctionName() const override { return u"log"; }
  TExpressionPtr IntegralOf(TExpressionPtr p, TExpressionPtr u) const override;
};

/// ∫ root{n} u du = n·u·root{n}(u)/(n + 1); ln|u| for n = -1
class TNthRootIntegral : public TPackParametricIntegral {
  ZORVAN_CLASS(TNthRootIntegral)
 public:
  String FunctionName() const override { return u"root"; }
  TExpressionPtr IntegralOf(TExpressionPtr p, TExpressionPtr u) const override;
};

/// ∫ pow{p} u du = pow{p + 1}(u)/(p + 1); ln|u| for p = -1
class TPowerIntegral : public TPackParametricIntegral {
  ZORVAN_CLASS(TPowerIntegral)
 public:
  String FunctionName() const override { return u"pow"; }
  TExpressionPtr IntegralOf(TExpressionPtr p, TExpressionPtr u) const override;
};

}  // namespace Zovazadidu
