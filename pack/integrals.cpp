// Zovazadidu.Integrals: the table integrals of the real functions. Each rule takes over its
// argument u (and parameter p) and builds F(u) with F' = f; a second use of u is a copy made
// before u is handed on, since the order in which call arguments are evaluated is not fixed.
// Where f lives on both sides of 0 (1/u, arcsec, arcsch, ...) F holds on both sides too.
#include "pack/integrals.hpp"

#include "pack/rule_terms.hpp"

namespace Zovazadidu {

using namespace Terms;

ZORVAN_DEFINE_CLASS(TPackSimpleIntegral, Zuvevoru::TSimpleFunctionalIntegral)
ZORVAN_DEFINE_CLASS(TPackParametricIntegral, Zuvevoru::TParametricFunctionalIntegral)
ZORVAN_DEFINE_CLASS(TSineIntegral, TPackSimpleIntegral)
ZORVAN_DEFINE_CLASS(TCosineIntegral, TPackSimpleIntegral)
ZORVAN_DEFINE_CLASS(TTangentIntegral, TPackSimpleIntegral)
ZORVAN_DEFINE_CLASS(TCotangentIntegral, TPackSimpleIntegral)
ZORVAN_DEFINE_CLASS(TSecantIntegral, TPackSimpleIntegral)
ZORVAN_DEFINE_CLASS(TCosecantIntegral, TPackSimpleIntegral)
ZORVAN_DEFINE_CLASS(TArcsineIntegral, TPackSimpleIntegral)
ZORVAN_DEFINE_CLASS(TArccosineIntegral, TPackSimpleIntegral)
ZORVAN_DEFINE_CLASS(TArctangentIntegral, TPackSimpleIntegral)
ZORVAN_DEFINE_CLASS(TArccotangentIntegral, TPackSimpleIntegral)
ZORVAN_DEFINE_CLASS(TArcsecantIntegral, TPackSimpleIntegral)
ZORVAN_DEFINE_CLASS(TArccosecantIntegral, TPackSimpleIntegral)
ZORVAN_DEFINE_CLASS(THyperbolicSineIntegral, TPackSimpleIntegral)
ZORVAN_DEFINE_CLASS(THyperbolicCosineIntegral, TPackSimpleIntegral)
ZORVAN_DEFINE_CLASS(THyperbolicTangentIntegral, TPackSimpleIntegral)
ZORVAN_DEFINE_CLASS(THyperbolicCotangentIntegral, TPackSimpleIntegral)
ZORVAN_DEFINE_CLASS(THyperbolicSecantIntegral, TPackSimpleIntegral)
ZORVAN_DEFINE_CLASS(THyperbolicCosecantIntegral, TPackSimpleIntegral)
ZORVAN_DEFINE_CLASS(THyperbolicArcsineIntegral, TPackSimpleIntegral)
ZORVAN_DEFINE_CLASS(THyperbolicArccosineIntegral, TPackSimpleIntegral)
ZORVAN_DEFINE_CLASS(THyperbolicArctangentIntegral, TPackSimpleIntegral)
ZORVAN_DEFINE_CLASS(THyperbolicArccotangentIntegral, TPackSimpleIntegral)
ZORVAN_DEFINE_CLASS(THyperbolicArcsecantIntegral, TPackSimpleIntegral)
ZORVAN_DEFINE_CLASS(THyperbolicArccosecantIntegral, TPackSimpleIntegral)
ZORVAN_DEFINE_CLASS(TExponentIntegral, TPackSimpleIntegral)
ZORVAN_DEFINE_CLASS(TNaturalLogarithmIntegral, TPackSimpleIntegral)
ZORVAN_DEFINE_CLASS(TDecimalLogarithmIntegral, TPackSimpleIntegral)
ZORVAN_DEFINE_CLASS(TBinaryLogarithmIntegral, TPackSimpleIntegral)
ZORVAN_DEFINE_CLASS(TSquareRootIntegral, TPackSimpleIntegral)
ZORVAN_DEFINE_CLASS(TAbsoluteIntegral, TPackSimpleIntegral)
ZORVAN_DEFINE_CLASS(TLogarithmIntegral, TPackParametricIntegral)
ZORVAN_DEFINE_CLASS(TNthRootIntegral, TPackParametricIntegral)
ZORVAN_DEFINE_CLASS(TPowerIntegral, TPackParametricIntegral)

namespace {

/// ln|a|.
TExpressionPtr LnOfAbs(TExpressionPtr a) { return Call(u"ln", Abs(std::move(a))); }

/// f u + g u, each call over its own copy of u.
TExpressionPtr SumOfCalls(const String& f, const String& g, TExpressionPtr u) {
  TExpressionPtr first = Call(f, Again(u));
  return Plus(std::move(first), Call(g, std::move(u)));
}

/// u·f u, the first term of integrating f by parts.
TExpressionPtr TimesCall(const String& f, TExpressionPtr u) {
  TExpressionPtr factor = Again(u);
  return Times(std::move(factor), Call(f, std::move(u)));
}

/// u·f u + rest or u·f u - rest, rest made from another copy of u.
template <class TRest>
TExpressionPtr ByParts(const String& f, TExpressionPtr u, bool add, TRest rest) {
  TExpressionPtr remainder = rest(Again(u));
  TExpressionPtr first = TimesCall(f, std::move(u));
  return add ? Plus(std::move(first), std::move(remainder))
             : Minus(std::move(first), std::move(remainder));
}

/// √(1 - u²).
TExpressionPtr RootOfOneMinusSquare(TExpressionPtr u) {
  return Root(Minus(Num(1), Square(std::move(u))));
}

/// u² + s for s = 1 or -1.
TExpressionPtr SquarePlus(TExpressionPtr u, int s) {
  TExpressionPtr square = Square(std::move(u));
  return s < 0 ? Minus(std::move(square), Num(1)) : Plus(std::move(square), Num(1));
}

/// u·ln u - u, the integral of ln u.
TExpressionPtr LnIntegral(TExpressionPtr u) {
  TExpressionPtr last = Again(u);
  return Minus(TimesCall(u"ln", std::move(u)), std::move(last));
}

/// ln|u|, the integral of 1/u, for root{-1} and pow{-1}.
TExpressionPtr ReciprocalIntegral(TExpressionPtr u) { return LnOfAbs(std::move(u)); }

}  // namespace

// --- trigonometric ------------------------------------------------------------------------------

TExpressionPtr TSineIntegral::IntegralOf(TExpressionPtr u) const {
  return Negative(Call(u"cos", std::move(u)));
}

TExpressionPtr TCosineIntegral::IntegralOf(TExpressionPtr u) const {
  return Call(u"sin", std::move(u));
}

TExpressionPtr TTangentIntegral::IntegralOf(TExpressionPtr u) const {
  return Negative(LnOfAbs(Call(u"cos", std::move(u))));
}

TExpressionPtr TCotangentIntegral::IntegralOf(TExpressionPtr u) const {
  return LnOfAbs(Call(u"sin", std::move(u)));
}

TExpressionPtr TSecantIntegral::IntegralOf(TExpressionPtr u) const {
  return LnOfAbs(SumOfCalls(u"sec", u"tan", std::move(u)));
}

TExpressionPtr TCosecantIntegral::IntegralOf(TExpressionPtr u) const {
  return Negative(LnOfAbs(SumOfCalls(u"cosec", u"cotan", std::move(u))));
}

// --- inverse trigonometric ----------------------------------------------------------------------

TExpressionPtr TArcsineIntegral::IntegralOf(TExpressionPtr u) const {
  return ByParts(u"arcsin", std::move(u), true, RootOfOneMinusSquare);
}

TExpressionPtr TArccosineIntegral::IntegralOf(TExpressionPtr u) const {
  return ByParts(u"arccos", std::move(u), false, RootOfOneMinusSquare);
}

TExpressionPtr TArctangentIntegral::IntegralOf(TExpressionPtr u) const {
  return ByParts(u"arctan", std::move(u), false,
                 [](TExpressionPtr v) { return Half(Call(u"ln", SquarePlus(std::move(v), 1))); });
}

TExpressionPtr TArccotangentIntegral::IntegralOf(TExpressionPtr u) const {
  return ByParts(u"arccot", std::move(u), true,
                 [](TExpressionPtr v) { return Half(Call(u"ln", SquarePlus(std::move(v), 1))); });
}

TExpressionPtr TArcsecantIntegral::IntegralOf(TExpressionPtr u) const {
  // arcosh|u| grows with |u| on both sides: its derivative is sgn u/√(u² - 1).
  return ByParts(u"arcsec", std::move(u), false,
                 [](TExpressionPtr v) { return Call(u"arcosh", Abs(std::move(v))); });
}

TExpressionPtr TArccosecantIntegral::IntegralOf(TExpressionPtr u) const {
  return ByParts(u"arccsc", std::move(u), true,
                 [](TExpressionPtr v) { return Call(u"arcosh", Abs(std::move(v))); });
}

// --- hyperbolic ---------------------------------------------------------------------------------

TExpressionPtr THyperbolicSineIntegral::IntegralOf(TExpressionPtr u) const {
  return Call(u"cosh", std::move(u));
}

TExpressionPtr THyperbolicCosineIntegral::IntegralOf(TExpressionPtr u) const {
  return Call(u"sinh", std::move(u));
}

TExpressionPtr THyperbolicTangentIntegral::IntegralOf(TExpressionPtr u) const {
  return Call(u"ln", Call(u"cosh", std::move(u)));
}

TExpressionPtr THyperbolicCotangentIntegral::IntegralOf(TExpressionPtr u) const {
  return LnOfAbs(Call(u"sinh", std::move(u)));
}

TExpressionPtr THyperbolicSecantIntegral::IntegralOf(TExpressionPtr u) const {
  return Call(u"arctan", Call(u"sinh", std::move(u)));
}

TExpressionPtr THyperbolicCosecantIntegral::IntegralOf(TExpressionPtr u) const {
  return LnOfAbs(Call(u"tanh", Half(std::move(u))));
}

// --- inverse hyperbolic -------------------------------------------------------------------------

TExpressionPtr THyperbolicArcsineIntegral::IntegralOf(TExpressionPtr u) const {
  return ByParts(u"arsinh", std::move(u), false,
                 [](TExpressionPtr v) { return Root(SquarePlus(std::move(v), 1)); });
}

TExpressionPtr THyperbolicArccosineIntegral::IntegralOf(TExpressionPtr u) const {
  return ByParts(u"arcosh", std::move(u), false,
                 [](TExpressionPtr v) { return Root(SquarePlus(std::move(v), -1)); });
}

TExpressionPtr THyperbolicArctangentIntegral::IntegralOf(TExpressionPtr u) const {
  return ByParts(u"artanh", std::move(u), true, [](TExpressionPtr v) {
    return Half(Call(u"ln", Minus(Num(1), Square(std::move(v)))));
  });
}

TExpressionPtr THyperbolicArccotangentIntegral::IntegralOf(TExpressionPtr u) const {
  return ByParts(u"arcoth", std::move(u), true,
                 [](TExpressionPtr v) { return Half(Call(u"ln", SquarePlus(std::move(v), -1))); });
}

TExpressionPtr THyperbolicArcsecantIntegral::IntegralOf(TExpressionPtr u) const {
  return ByParts(u"arsech", std::move(u), true,
                 [](TExpressionPtr v) { return Call(u"arcsin", std::move(v)); });
}

TExpressionPtr THyperbolicArccosecantIntegral::IntegralOf(TExpressionPtr u) const {
  // arsinh|u|: its derivative sgn u/√(u² + 1) cancels the second term of (u·arcsch u)'.
  return ByParts(u"arcsch", std::move(u), true,
                 [](TExpressionPtr v) { return Call(u"arsinh", Abs(std::move(v))); });
}

// --- exponential and logarithms -----------------------------------------------------------------

TExpressionPtr TExponentIntegral::IntegralOf(TExpressionPtr u) const {
  return Call(u"exp", std::move(u));
}

TExpressionPtr TNaturalLogarithmIntegral::IntegralOf(TExpressionPtr u) const {
  return LnIntegral(std::move(u));
}

TExpressionPtr TDecimalLogarithmIntegral::IntegralOf(TExpressionPtr u) const {
  return Over(LnIntegral(std::move(u)), Call(u"ln", Num(10)));
}

TExpressionPtr TBinaryLogarithmIntegral::IntegralOf(TExpressionPtr u) const {
  return Over(LnIntegral(std::move(u)), Call(u"ln", Num(2)));
}

TExpressionPtr TLogarithmIntegral::IntegralOf(TExpressionPtr p, TExpressionPtr u) const {
  return Over(LnIntegral(std::move(u)), Call(u"ln", std::move(p)));
}

// --- algebraic and special ----------------------------------------------------------------------

TExpressionPtr TSquareRootIntegral::IntegralOf(TExpressionPtr u) const {
  TExpressionPtr product = TimesCall(u"sqrt", std::move(u));
  return Over(Times(Num(2), std::move(product)), Num(3));
}

TExpressionPtr TAbsoluteIntegral::IntegralOf(TExpressionPtr u) const {
  // u·|u|/2 is continuous through the root of u, so a definite integral across it comes out
  // right; it is the form the |u| node integrates to.
  return Half(TimesCall(u"abs", std::move(u)));
}

TExpressionPtr TNthRootIntegral::IntegralOf(TExpressionPtr p, TExpressionPtr u) const {
  // root{n} u·u = u^(1/n + 1), also for an odd root of a negative u.
  if (IsNumber(p, -1)) return ReciprocalIntegral(std::move(u));
  TExpressionPtr n = Again(p);
  TExpressionPtr next = Plus(Again(p), Num(1));
  TExpressionPtr root = Call(u"root", std::move(p), Again(u));
  TExpressionPtr product = Times(std::move(n), Times(std::move(u), std::move(root)));
  return Over(std::move(product), std::move(next));
}

TExpressionPtr TPowerIntegral::IntegralOf(TExpressionPtr p, TExpressionPtr u) const {
  if (IsNumber(p, -1)) return ReciprocalIntegral(std::move(u));
  TExpressionPtr next = Plus(Again(p), Num(1));
  TExpressionPtr divisor = Plus(std::move(p), Num(1));
  return Over(Call(u"pow", std::move(next), std::move(u)), std::move(divisor));
}

}  // namespace Zovazadidu
