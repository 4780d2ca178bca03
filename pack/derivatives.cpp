// Zovazadidu.Derivatives: the derivative rules of the real functions. Each rule takes over its
// argument u (and parameter p) and builds f'(u) from them; a second use of u is a copy made
// before u is handed on, since the order in which call arguments are evaluated is not fixed.
#include "pack/derivatives.hpp"

#include "pack/rule_terms.hpp"

namespace Zovazadidu {

using namespace Terms;

ZORVAN_DEFINE_CLASS(TPackSimpleDerivative, Zuvevoru::TSimpleFunctionalDerivative)
ZORVAN_DEFINE_CLASS(TPackParametricDerivative, Zuvevoru::TParametricFunctionalDerivative)
ZORVAN_DEFINE_CLASS(TSineDerivative, TPackSimpleDerivative)
ZORVAN_DEFINE_CLASS(TCosineDerivative, TPackSimpleDerivative)
ZORVAN_DEFINE_CLASS(TTangentDerivative, TPackSimpleDerivative)
ZORVAN_DEFINE_CLASS(TCotangentDerivative, TPackSimpleDerivative)
ZORVAN_DEFINE_CLASS(TSecantDerivative, TPackSimpleDerivative)
ZORVAN_DEFINE_CLASS(TCosecantDerivative, TPackSimpleDerivative)
ZORVAN_DEFINE_CLASS(TArcsineDerivative, TPackSimpleDerivative)
ZORVAN_DEFINE_CLASS(TArccosineDerivative, TPackSimpleDerivative)
ZORVAN_DEFINE_CLASS(TArctangentDerivative, TPackSimpleDerivative)
ZORVAN_DEFINE_CLASS(TArccotangentDerivative, TPackSimpleDerivative)
ZORVAN_DEFINE_CLASS(TArcsecantDerivative, TPackSimpleDerivative)
ZORVAN_DEFINE_CLASS(TArccosecantDerivative, TPackSimpleDerivative)
ZORVAN_DEFINE_CLASS(THyperbolicSineDerivative, TPackSimpleDerivative)
ZORVAN_DEFINE_CLASS(THyperbolicCosineDerivative, TPackSimpleDerivative)
ZORVAN_DEFINE_CLASS(THyperbolicTangentDerivative, TPackSimpleDerivative)
ZORVAN_DEFINE_CLASS(THyperbolicCotangentDerivative, TPackSimpleDerivative)
ZORVAN_DEFINE_CLASS(THyperbolicSecantDerivative, TPackSimpleDerivative)
ZORVAN_DEFINE_CLASS(THyperbolicCosecantDerivative, TPackSimpleDerivative)
ZORVAN_DEFINE_CLASS(THyperbolicArcsineDerivative, TPackSimpleDerivative)
ZORVAN_DEFINE_CLASS(THyperbolicArccosineDerivative, TPackSimpleDerivative)
ZORVAN_DEFINE_CLASS(THyperbolicArctangentDerivative, TPackSimpleDerivative)
ZORVAN_DEFINE_CLASS(THyperbolicArccotangentDerivative, TPackSimpleDerivative)
ZORVAN_DEFINE_CLASS(THyperbolicArcsecantDerivative, TPackSimpleDerivative)
ZORVAN_DEFINE_CLASS(THyperbolicArccosecantDerivative, TPackSimpleDerivative)
ZORVAN_DEFINE_CLASS(TExponentDerivative, TPackSimpleDerivative)
ZORVAN_DEFINE_CLASS(TNaturalLogarithmDerivative, TPackSimpleDerivative)
ZORVAN_DEFINE_CLASS(TDecimalLogarithmDerivative, TPackSimpleDerivative)
ZORVAN_DEFINE_CLASS(TBinaryLogarithmDerivative, TPackSimpleDerivative)
ZORVAN_DEFINE_CLASS(TSquareRootDerivative, TPackSimpleDerivative)
ZORVAN_DEFINE_CLASS(TAbsoluteDerivative, TPackSimpleDerivative)
ZORVAN_DEFINE_CLASS(TSignDerivative, TPackSimpleDerivative)
ZORVAN_DEFINE_CLASS(THeavisideDerivative, TPackSimpleDerivative)
ZORVAN_DEFINE_CLASS(TCeilingDerivative, TPackSimpleDerivative)
ZORVAN_DEFINE_CLASS(TFloorDerivative, TPackSimpleDerivative)
ZORVAN_DEFINE_CLASS(TFractionalPartDerivative, TPackSimpleDerivative)
ZORVAN_DEFINE_CLASS(TLogarithmDerivative, TPackParametricDerivative)
ZORVAN_DEFINE_CLASS(TNthRootDerivative, TPackParametricDerivative)
ZORVAN_DEFINE_CLASS(TPowerDerivative, TPackParametricDerivative)

namespace {

/// √(1 - u²).
TExpressionPtr RootOfOneMinusSquare(TExpressionPtr u) {
  return Root(Minus(Num(1), Square(std::move(u))));
}

/// √(u² + s) for s = 1 or -1.
TExpressionPtr RootOfSquarePlus(TExpressionPtr u, int s) {
  TExpressionPtr square = Square(std::move(u));
  return Root(s < 0 ? Minus(std::move(square), Num(1)) : Plus(std::move(square), Num(1)));
}

/// |u|·√(u² + s) for s = 1 or -1.
TExpressionPtr AbsTimesRootOfSquarePlus(TExpressionPtr u, int s) {
  TExpressionPtr magnitude = Abs(Again(u));
  return Times(std::move(magnitude), RootOfSquarePlus(std::move(u), s));
}

/// -(f u · g u).
TExpressionPtr NegativeProductOfCalls(const String& f, const String& g, TExpressionPtr u) {
  TExpressionPtr first = Call(f, Again(u));
  return Negative(Times(std::move(first), Call(g, std::move(u))));
}

/// 1/(u·ln base).
TExpressionPtr ReciprocalTimesLn(TExpressionPtr u, TExpressionPtr base) {
  return Reciprocal(Times(std::move(u), Call(u"ln", std::move(base))));
}

}  // namespace

// --- trigonometric ------------------------------------------------------------------------------

TExpressionPtr TSineDerivative::DerivativeOf(TExpressionPtr u) const {
  return Call(u"cos", std::move(u));
}

TExpressionPtr TCosineDerivative::DerivativeOf(TExpressionPtr u) const {
  return Negative(Call(u"sin", std::move(u)));
}

TExpressionPtr TTangentDerivative::DerivativeOf(TExpressionPtr u) const {
  return Reciprocal(Square(Call(u"cos", std::move(u))));
}

TExpressionPtr TCotangentDerivative::DerivativeOf(TExpressionPtr u) const {
  return NegativeReciprocal(Square(Call(u"sin", std::move(u))));
}

TExpressionPtr TSecantDerivative::DerivativeOf(TExpressionPtr u) const {
  TExpressionPtr secant = Call(u"sec", Again(u));
  return Times(std::move(secant), Call(u"tan", std::move(u)));
}

TExpressionPtr TCosecantDerivative::DerivativeOf(TExpressionPtr u) const {
  return NegativeProductOfCalls(u"cosec", u"cotan", std::move(u));
}

// --- inverse trigonometric ----------------------------------------------------------------------

TExpressionPtr TArcsineDerivative::DerivativeOf(TExpressionPtr u) const {
  return Reciprocal(RootOfOneMinusSquare(std::move(u)));
}

TExpressionPtr TArccosineDerivative::DerivativeOf(TExpressionPtr u) const {
  return NegativeReciprocal(RootOfOneMinusSquare(std::move(u)));
}

TExpressionPtr TArctangentDerivative::DerivativeOf(TExpressionPtr u) const {
  return Reciprocal(Plus(Num(1), Square(std::move(u))));
}

TExpressionPtr TArccotangentDerivative::DerivativeOf(TExpressionPtr u) const {
  return NegativeReciprocal(Plus(Num(1), Square(std::move(u))));
}

TExpressionPtr TArcsecantDerivative::DerivativeOf(TExpressionPtr u) const {
  return Reciprocal(AbsTimesRootOfSquarePlus(std::move(u), -1));
}

TExpressionPtr TArccosecantDerivative::DerivativeOf(TExpressionPtr u) const {
  return NegativeReciprocal(AbsTimesRootOfSquarePlus(std::move(u), -1));
}

// --- hyperbolic ---------------------------------------------------------------------------------

TExpressionPtr THyperbolicSineDerivative::DerivativeOf(TExpressionPtr u) const {
  return Call(u"cosh", std::move(u));
}

TExpressionPtr THyperbolicCosineDerivative::DerivativeOf(TExpressionPtr u) const {
  return Call(u"sinh", std::move(u));
}

TExpressionPtr THyperbolicTangentDerivative::DerivativeOf(TExpressionPtr u) const {
  return Square(Call(u"sech", std::move(u)));
}

TExpressionPtr THyperbolicCotangentDerivative::DerivativeOf(TExpressionPtr u) const {
  return Negative(Square(Call(u"cosech", std::move(u))));
}

TExpressionPtr THyperbolicSecantDerivative::DerivativeOf(TExpressionPtr u) const {
  return NegativeProductOfCalls(u"sech", u"tanh", std::move(u));
}

TExpressionPtr THyperbolicCosecantDerivative::DerivativeOf(TExpressionPtr u) const {
  return NegativeProductOfCalls(u"cosech", u"coth", std::move(u));
}

// --- inverse hyperbolic -------------------------------------------------------------------------

TExpressionPtr THyperbolicArcsineDerivative::DerivativeOf(TExpressionPtr u) const {
  return Reciprocal(RootOfSquarePlus(std::move(u), 1));
}

TExpressionPtr THyperbolicArccosineDerivative::DerivativeOf(TExpressionPtr u) const {
  return Reciprocal(RootOfSquarePlus(std::move(u), -1));
}

TExpressionPtr THyperbolicArctangentDerivative::DerivativeOf(TExpressionPtr u) const {
  return Reciprocal(Minus(Num(1), Square(std::move(u))));
}

TExpressionPtr THyperbolicArccotangentDerivative::DerivativeOf(TExpressionPtr u) const {
  return Reciprocal(Minus(Num(1), Square(std::move(u))));
}

TExpressionPtr THyperbolicArcsecantDerivative::DerivativeOf(TExpressionPtr u) const {
  TExpressionPtr root = RootOfOneMinusSquare(Again(u));
  return NegativeReciprocal(Times(std::move(u), std::move(root)));
}

TExpressionPtr THyperbolicArccosecantDerivative::DerivativeOf(TExpressionPtr u) const {
  return NegativeReciprocal(AbsTimesRootOfSquarePlus(std::move(u), 1));
}

// --- exponential and logarithms -----------------------------------------------------------------

TExpressionPtr TExponentDerivative::DerivativeOf(TExpressionPtr u) const {
  return Call(u"exp", std::move(u));
}

TExpressionPtr TNaturalLogarithmDerivative::DerivativeOf(TExpressionPtr u) const {
  return Reciprocal(std::move(u));
}

TExpressionPtr TDecimalLogarithmDerivative::DerivativeOf(TExpressionPtr u) const {
  return ReciprocalTimesLn(std::move(u), Num(10));
}

TExpressionPtr TBinaryLogarithmDerivative::DerivativeOf(TExpressionPtr u) const {
  return ReciprocalTimesLn(std::move(u), Num(2));
}

TExpressionPtr TLogarithmDerivative::DerivativeOf(TExpressionPtr p, TExpressionPtr u) const {
  return ReciprocalTimesLn(std::move(u), std::move(p));
}

// --- algebraic and special ----------------------------------------------------------------------

TExpressionPtr TSquareRootDerivative::DerivativeOf(TExpressionPtr u) const {
  return Reciprocal(Times(Num(2), Call(u"sqrt", std::move(u))));
}

TExpressionPtr TAbsoluteDerivative::DerivativeOf(TExpressionPtr u) const {
  return Call(u"sgn", std::move(u));
}

TExpressionPtr TSignDerivative::DerivativeOf(TExpressionPtr) const { return Num(0); }

TExpressionPtr THeavisideDerivative::DerivativeOf(TExpressionPtr) const { return Num(0); }

TExpressionPtr TCeilingDerivative::DerivativeOf(TExpressionPtr) const { return Num(0); }

TExpressionPtr TFloorDerivative::DerivativeOf(TExpressionPtr) const { return Num(0); }

TExpressionPtr TFractionalPartDerivative::DerivativeOf(TExpressionPtr) const { return Num(1); }

TExpressionPtr TNthRootDerivative::DerivativeOf(TExpressionPtr p, TExpressionPtr u) const {
  // Through the root itself rather than u^(1/n - 1): an odd root of a negative u stays real.
  TExpressionPtr exponent = Minus(Again(p), Num(1));
  TExpressionPtr n = Again(p);
  TExpressionPtr power = Power(Call(u"root", std::move(p), std::move(u)), std::move(exponent));
  return Reciprocal(Times(std::move(n), std::move(power)));
}

TExpressionPtr TPowerDerivative::DerivativeOf(TExpressionPtr p, TExpressionPtr u) const {
  TExpressionPtr exponent = Minus(Again(p), Num(1));
  return Times(std::move(p), Call(u"pow", std::move(exponent), std::move(u)));
}

}  // namespace Zovazadidu
