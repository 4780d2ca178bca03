// Zovazadidu.Integrals: the table integrals of the real functions, one row each. Each rule
// takes over its argument u (and parameter p) and builds F(u) with F' = f; a second use of u is
// a copy made before u is handed on, since the order in which call arguments are evaluated is
// not fixed. Where f lives on both sides of 0 (1/u, arcsec, arcsch, ...) F holds on both sides
// too.
#include "pack/integrals.hpp"

#include "pack/rule_terms.hpp"

namespace Zovazadidu {

using namespace Terms;

ZORVAN_DEFINE_CLASS(TPackSimpleIntegral, Zuvevoru::TSimpleFunctionalIntegral)
ZORVAN_DEFINE_CLASS(TPackParametricIntegral, Zuvevoru::TParametricFunctionalIntegral)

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

/// ln(cosh u) as |u| + ln((1 + e^(-2|u|))/2): cosh u overflows from about 710.5 on, where the
/// logarithm is still about |u| - ln 2.
TExpressionPtr LnOfCosh(TExpressionPtr u) {
  TExpressionPtr magnitude = Abs(Again(u));
  TExpressionPtr decay = Call(u"exp", Times(Num(-2), Abs(std::move(u))));
  return Plus(std::move(magnitude), Call(u"ln", Half(Plus(Num(1), std::move(decay)))));
}

/// ln(1 + u²)/2 as ln(cosh(arsinh u)), √(1 + u²) = cosh(arsinh u): u² overflows from about
/// 1.3e154 on, the functions not before √(1 + u²) does.
TExpressionPtr HalfLnOfOnePlusSquare(TExpressionPtr u) {
  return Call(u"ln", Call(u"cosh", Call(u"arsinh", std::move(u))));
}

/// u·ln u - u, the integral of ln u.
TExpressionPtr LnIntegral(TExpressionPtr u) {
  TExpressionPtr last = Again(u);
  return Minus(TimesCall(u"ln", std::move(u)), std::move(last));
}

/// ln|u|, the integral of 1/u, for root{-1} and pow{-1}.
TExpressionPtr ReciprocalIntegral(TExpressionPtr u) { return LnOfAbs(std::move(u)); }

/// The table integrals in the class order, which follows the function modules as the
/// derivative rules do (the step functions have none), the integrals of f{p}(u) last.
constexpr TRuleRow IntegralRows[] = {
    // --- trigonometric ----------------------------------------------------------------------
    // ∫ sin u du = -cos u
    {u"TSineIntegral", u"sin", 0, 1,
     [](TExpressionPtr u) { return Negative(Call(u"cos", std::move(u))); }},
    // ∫ cos u du = sin u
    {u"TCosineIntegral", u"cos", 0, 1, [](TExpressionPtr u) { return Call(u"sin", std::move(u)); }},
    // ∫ tan u du = -ln|cos u|
    {u"TTangentIntegral", u"tan", 0, 1,
     [](TExpressionPtr u) { return Negative(LnOfAbs(Call(u"cos", std::move(u)))); }},
    // ∫ cotan u du = ln|sin u|
    {u"TCotangentIntegral", u"cotan", 0, 1,
     [](TExpressionPtr u) { return LnOfAbs(Call(u"sin", std::move(u))); }},
    // ∫ sec u du = ln|sec u + tan u|
    {u"TSecantIntegral", u"sec", 0, 1,
     [](TExpressionPtr u) { return LnOfAbs(SumOfCalls(u"sec", u"tan", std::move(u))); }},
    // ∫ cosec u du = -ln|cosec u + cotan u|
    {u"TCosecantIntegral", u"cosec", 0, 1,
     [](TExpressionPtr u) {
       return Negative(LnOfAbs(SumOfCalls(u"cosec", u"cotan", std::move(u))));
     }},

    // --- inverse trigonometric --------------------------------------------------------------
    // ∫ arcsin u du = u·arcsin u + √(1 - u²)
    {u"TArcsineIntegral", u"arcsin", 0, 1,
     [](TExpressionPtr u) { return ByParts(u"arcsin", std::move(u), true, RootOfOneMinusSquare); }},
    // ∫ arccos u du = u·arccos u - √(1 - u²)
    {u"TArccosineIntegral", u"arccos", 0, 1,
     [](TExpressionPtr u) {
       return ByParts(u"arccos", std::move(u), false, RootOfOneMinusSquare);
     }},
    // ∫ arctan u du = u·arctan u - ln(1 + u²)/2
    {u"TArctangentIntegral", u"arctan", 0, 1,
     [](TExpressionPtr u) {
       return ByParts(u"arctan", std::move(u), false, HalfLnOfOnePlusSquare);
     }},
    // ∫ arccot u du = u·arccot u + ln(1 + u²)/2
    {u"TArccotangentIntegral", u"arccot", 0, 1,
     [](TExpressionPtr u) {
       return ByParts(u"arccot", std::move(u), true, HalfLnOfOnePlusSquare);
     }},
    // ∫ arcsec u du = u·arcsec u - arcosh|u|; arcosh|u| grows with |u| on both sides: its
    // derivative is sgn u/√(u² - 1).
    {u"TArcsecantIntegral", u"arcsec", 0, 1,
     [](TExpressionPtr u) {
       return ByParts(u"arcsec", std::move(u), false,
                      [](TExpressionPtr v) { return Call(u"arcosh", Abs(std::move(v))); });
     }},
    // ∫ arccsc u du = u·arccsc u + arcosh|u|
    {u"TArccosecantIntegral", u"arccsc", 0, 1,
     [](TExpressionPtr u) {
       return ByParts(u"arccsc", std::move(u), true,
                      [](TExpressionPtr v) { return Call(u"arcosh", Abs(std::move(v))); });
     }},

    // --- hyperbolic -------------------------------------------------------------------------
    // ∫ sinh u du = cosh u
    {u"THyperbolicSineIntegral", u"sinh", 0, 1,
     [](TExpressionPtr u) { return Call(u"cosh", std::move(u)); }},
    // ∫ cosh u du = sinh u
    {u"THyperbolicCosineIntegral", u"cosh", 0, 1,
     [](TExpressionPtr u) { return Call(u"sinh", std::move(u)); }},
    // ∫ tanh u du = ln(cosh u)
    {u"THyperbolicTangentIntegral", u"tanh", 0, 1,
     [](TExpressionPtr u) { return LnOfCosh(std::move(u)); }},
    // ∫ coth u du = ln|sinh u| = ln|tanh u| + ln(cosh u): sinh u overflows from about 710.5 on
    {u"THyperbolicCotangentIntegral", u"coth", 0, 1,
     [](TExpressionPtr u) {
       TExpressionPtr tangent = LnOfAbs(Call(u"tanh", Again(u)));
       return Plus(std::move(tangent), LnOfCosh(std::move(u)));
     }},
    // ∫ sech u du = arctan(sinh u) = 2·arctan(tanh(u/2)), which sinh u does not overflow
    {u"THyperbolicSecantIntegral", u"sech", 0, 1,
     [](TExpressionPtr u) {
       return Times(Num(2), Call(u"arctan", Call(u"tanh", Half(std::move(u)))));
     }},
    // ∫ cosech u du = ln|tanh(u/2)|
    {u"THyperbolicCosecantIntegral", u"cosech", 0, 1,
     [](TExpressionPtr u) { return LnOfAbs(Call(u"tanh", Half(std::move(u)))); }},

    // --- inverse hyperbolic -----------------------------------------------------------------
    // ∫ arsinh u du = u·arsinh u - √(u² + 1), √(u² + 1) = cosh(arsinh u) (u² overflows from
    // about 1.3e154 on)
    {u"THyperbolicArcsineIntegral", u"arsinh", 0, 1,
     [](TExpressionPtr u) {
       return ByParts(u"arsinh", std::move(u), false, [](TExpressionPtr v) {
         return Call(u"cosh", Call(u"arsinh", std::move(v)));
       });
     }},
    // ∫ arcosh u du = u·arcosh u - √(u² - 1)
    {u"THyperbolicArccosineIntegral", u"arcosh", 0, 1,
     [](TExpressionPtr u) { return ByParts(u"arcosh", std::move(u), false, RootOfSquareLessOne); }},
    // ∫ artanh u du = u·artanh u + ln(1 - u²)/2
    {u"THyperbolicArctangentIntegral", u"artanh", 0, 1,
     [](TExpressionPtr u) {
       return ByParts(u"artanh", std::move(u), true, [](TExpressionPtr v) {
         return Half(Call(u"ln", Minus(Num(1), Square(std::move(v)))));
       });
     }},
    // ∫ arcoth u du = u·arcoth u + ln(u² - 1)/2, ln(u² - 1) = ln(|u| - 1) + ln(|u| + 1) (|u| > 1):
    // no square that overflows, and |u| - 1 keeps the digits that u² - 1 cancels near 1
    {u"THyperbolicArccotangentIntegral", u"arcoth", 0, 1,
     [](TExpressionPtr u) {
       return ByParts(u"arcoth", std::move(u), true, [](TExpressionPtr v) {
         TExpressionPtr below = Call(u"ln", Minus(Abs(Again(v)), Num(1)));
         return Half(Plus(std::move(below), Call(u"ln", Plus(Abs(std::move(v)), Num(1)))));
       });
     }},
    // ∫ arsech u du = u·arsech u + arcsin u
    {u"THyperbolicArcsecantIntegral", u"arsech", 0, 1,
     [](TExpressionPtr u) {
       return ByParts(u"arsech", std::move(u), true,
                      [](TExpressionPtr v) { return Call(u"arcsin", std::move(v)); });
     }},
    // ∫ arcsch u du = u·arcsch u + arsinh|u|; the derivative sgn u/√(u² + 1) of arsinh|u|
    // cancels the second term of (u·arcsch u)'.
    {u"THyperbolicArccosecantIntegral", u"arcsch", 0, 1,
     [](TExpressionPtr u) {
       return ByParts(u"arcsch", std::move(u), true,
                      [](TExpressionPtr v) { return Call(u"arsinh", Abs(std::move(v))); });
     }},

    // --- exponential and logarithms ---------------------------------------------------------
    // ∫ exp u du = exp u
    {u"TExponentIntegral", u"exp", 0, 1,
     [](TExpressionPtr u) { return Call(u"exp", std::move(u)); }},
    // ∫ ln u du = u·ln u - u
    {u"TNaturalLogarithmIntegral", u"ln", 0, 1,
     [](TExpressionPtr u) { return LnIntegral(std::move(u)); }},
    // ∫ lg u du = (u·ln u - u)/ln 10
    {u"TDecimalLogarithmIntegral", u"lg", 0, 1,
     [](TExpressionPtr u) { return Over(LnIntegral(std::move(u)), Call(u"ln", Num(10))); }},
    // ∫ lb u du = (u·ln u - u)/ln 2
    {u"TBinaryLogarithmIntegral", u"lb", 0, 1,
     [](TExpressionPtr u) { return Over(LnIntegral(std::move(u)), Call(u"ln", Num(2))); }},

    // --- algebraic and special --------------------------------------------------------------
    // ∫ sqrt u du = 2·u·sqrt u/3
    {u"TSquareRootIntegral", u"sqrt", 0, 1,
     [](TExpressionPtr u) {
       TExpressionPtr product = TimesCall(u"sqrt", std::move(u));
       return Over(Times(Num(2), std::move(product)), Num(3));
     }},
    // ∫ abs u du = u·abs u/2: continuous through the root of u, so a definite integral across
    // it comes out right; it is the form the |u| node integrates to.
    {u"TAbsoluteIntegral", u"abs", 0, 1,
     [](TExpressionPtr u) { return Half(TimesCall(u"abs", std::move(u))); }},

    // --- functions with a parameter ---------------------------------------------------------
    // ∫ log{b} u du = (u·ln u - u)/ln b
    {u"TLogarithmIntegral", u"log", 1, 1,
     [](TExpressionPtr p, TExpressionPtr u) {
       return Over(LnIntegral(std::move(u)), Call(u"ln", std::move(p)));
     }},
    // ∫ root{n} u du = n·u·root{n}(u)/(n + 1), as root{n} u·u = u^(1/n + 1), also for an odd
    // root of a negative u; ln|u| for n = -1
    {u"TNthRootIntegral", u"root", 1, 1,
     [](TExpressionPtr p, TExpressionPtr u) {
       if (IsNumber(p, -1)) return ReciprocalIntegral(std::move(u));
       TExpressionPtr n = Again(p);
       TExpressionPtr next = Plus(Again(p), Num(1));
       TExpressionPtr root = Call(u"root", std::move(p), Again(u));
       TExpressionPtr product = Times(std::move(n), Times(std::move(u), std::move(root)));
       return Over(std::move(product), std::move(next));
     }},
    // ∫ pow{p} u du = pow{p + 1}(u)/(p + 1); ln|u| for p = -1
    {u"TPowerIntegral", u"pow", 1, 1,
     [](TExpressionPtr p, TExpressionPtr u) {
       if (IsNumber(p, -1)) return ReciprocalIntegral(std::move(u));
       TExpressionPtr next = Plus(Again(p), Num(1));
       TExpressionPtr divisor = Plus(std::move(p), Num(1));
       return Over(Call(u"pow", std::move(next), std::move(u)), std::move(divisor));
     }},
};

// The header names the class of the first row.
static_assert(
    IntegralRows[0].ClassName == u"TSineIntegral" &&
    std::is_same_v<TSineIntegral, RuleRows::TClassOf<TPackSimpleIntegral, TPackParametricIntegral,
                                                     IntegralRows, 0>>);

}  // namespace

std::span<const TRuleRow> TPackSimpleIntegral::Rows() { return IntegralRows; }

std::span<const TRuleRow> TPackParametricIntegral::Rows() { return IntegralRows; }

Rtl::TClassList IntegralClasses() {
  return RuleRows::Classes<TPackSimpleIntegral, TPackParametricIntegral, IntegralRows>();
}

}  // namespace Zovazadidu
