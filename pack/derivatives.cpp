// Zovazadidu.Derivatives: the derivative rules of the real functions, one row each. Each rule
// takes over its argument u (and parameter p) and builds f'(u) from them; a second use of u is
// a copy made before u is handed on, since the order in which call arguments are evaluated is
// not fixed.
#include "pack/derivatives.hpp"

#include "pack/rule_terms.hpp"

namespace Zovazadidu {

using namespace Terms;

ZORVAN_DEFINE_CLASS(TPackSimpleDerivative, Zuvevoru::TSimpleFunctionalDerivative)
ZORVAN_DEFINE_CLASS(TPackParametricDerivative, Zuvevoru::TParametricFunctionalDerivative)

namespace {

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

/// The derivative rules in the class order, which follows the function modules
/// (trigonometric, inverse, hyperbolic, inverse hyperbolic, exponential and logarithms,
/// algebraic and special), the rules of f{p}(u) last.
constexpr TRuleRow DerivativeRows[] = {
    // --- trigonometric ----------------------------------------------------------------------
    // d/du sin u = cos u
    {u"TSineDerivative", u"sin", 0, 1, [](TExpressionPtr u) { return Call(u"cos", std::move(u)); }},
    // d/du cos u = -sin u
    {u"TCosineDerivative", u"cos", 0, 1,
     [](TExpressionPtr u) { return Negative(Call(u"sin", std::move(u))); }},
    // d/du tan u = 1/cos²u
    {u"TTangentDerivative", u"tan", 0, 1,
     [](TExpressionPtr u) { return Reciprocal(Square(Call(u"cos", std::move(u)))); }},
    // d/du cotan u = -1/sin²u
    {u"TCotangentDerivative", u"cotan", 0, 1,
     [](TExpressionPtr u) { return NegativeReciprocal(Square(Call(u"sin", std::move(u)))); }},
    // d/du sec u = sec u·tan u
    {u"TSecantDerivative", u"sec", 0, 1,
     [](TExpressionPtr u) {
       TExpressionPtr secant = Call(u"sec", Again(u));
       return Times(std::move(secant), Call(u"tan", std::move(u)));
     }},
    // d/du cosec u = -cosec u·cotan u
    {u"TCosecantDerivative", u"cosec", 0, 1,
     [](TExpressionPtr u) { return NegativeProductOfCalls(u"cosec", u"cotan", std::move(u)); }},

    // --- inverse trigonometric --------------------------------------------------------------
    // d/du arcsin u = 1/√(1 - u²)
    {u"TArcsineDerivative", u"arcsin", 0, 1,
     [](TExpressionPtr u) { return Reciprocal(RootOfOneMinusSquare(std::move(u))); }},
    // d/du arccos u = -1/√(1 - u²)
    {u"TArccosineDerivative", u"arccos", 0, 1,
     [](TExpressionPtr u) { return NegativeReciprocal(RootOfOneMinusSquare(std::move(u))); }},
    // d/du arctan u = 1/(1 + u²)
    {u"TArctangentDerivative", u"arctan", 0, 1,
     [](TExpressionPtr u) { return Reciprocal(Plus(Num(1), Square(std::move(u)))); }},
    // d/du arccot u = -1/(1 + u²) (arccot u = arctan(1/u) away from 0)
    {u"TArccotangentDerivative", u"arccot", 0, 1,
     [](TExpressionPtr u) { return NegativeReciprocal(Plus(Num(1), Square(std::move(u)))); }},
    // d/du arcsec u = 1/(|u|·√(u² - 1))
    {u"TArcsecantDerivative", u"arcsec", 0, 1,
     [](TExpressionPtr u) { return Reciprocal(AbsTimesRootOfSquarePlus(std::move(u), -1)); }},
    // d/du arccsc u = -1/(|u|·√(u² - 1))
    {u"TArccosecantDerivative", u"arccsc", 0, 1,
     [](TExpressionPtr u) {
       return NegativeReciprocal(AbsTimesRootOfSquarePlus(std::move(u), -1));
     }},

    // --- hyperbolic -------------------------------------------------------------------------
    // d/du sinh u = cosh u
    {u"THyperbolicSineDerivative", u"sinh", 0, 1,
     [](TExpressionPtr u) { return Call(u"cosh", std::move(u)); }},
    // d/du cosh u = sinh u
    {u"THyperbolicCosineDerivative", u"cosh", 0, 1,
     [](TExpressionPtr u) { return Call(u"sinh", std::move(u)); }},
    // d/du tanh u = sech²u (1/cosh²u, which overflows where tanh u is ±1 and the slope 0)
    {u"THyperbolicTangentDerivative", u"tanh", 0, 1,
     [](TExpressionPtr u) { return Square(Call(u"sech", std::move(u))); }},
    // d/du coth u = -cosech²u (-1/sinh²u, which overflows where coth u is ±1)
    {u"THyperbolicCotangentDerivative", u"coth", 0, 1,
     [](TExpressionPtr u) { return Negative(Square(Call(u"cosech", std::move(u)))); }},
    // d/du sech u = -sech u·tanh u
    {u"THyperbolicSecantDerivative", u"sech", 0, 1,
     [](TExpressionPtr u) { return NegativeProductOfCalls(u"sech", u"tanh", std::move(u)); }},
    // d/du cosech u = -cosech u·coth u
    {u"THyperbolicCosecantDerivative", u"cosech", 0, 1,
     [](TExpressionPtr u) { return NegativeProductOfCalls(u"cosech", u"coth", std::move(u)); }},

    // --- inverse hyperbolic -----------------------------------------------------------------
    // d/du arsinh u = 1/√(u² + 1) = sin(arccot|u|): u² overflows from about 1.3e154 on, where
    // the value is still about 1/|u|; arccot|u| = arctan(1/|u|) keeps every digit of it there,
    // and sin of an angle in (0, π/2] loses none
    {u"THyperbolicArcsineDerivative", u"arsinh", 0, 1,
     [](TExpressionPtr u) { return Call(u"sin", Call(u"arccot", Abs(std::move(u)))); }},
    // d/du arcosh u = 1/√(u² - 1) = 1/(√(u - 1)·√(u + 1)): no square that overflows, and u - 1
    // keeps the digits that u² - 1 cancels near 1
    {u"THyperbolicArccosineDerivative", u"arcosh", 0, 1,
     [](TExpressionPtr u) { return Reciprocal(RootOfSquareLessOne(std::move(u))); }},
    // d/du artanh u = 1/(1 - u²)
    {u"THyperbolicArctangentDerivative", u"artanh", 0, 1,
     [](TExpressionPtr u) { return Reciprocal(Minus(Num(1), Square(std::move(u)))); }},
    // d/du arcoth u = 1/(1 - u²)
    {u"THyperbolicArccotangentDerivative", u"arcoth", 0, 1,
     [](TExpressionPtr u) { return Reciprocal(Minus(Num(1), Square(std::move(u)))); }},
    // d/du arsech u = -1/(u·√(1 - u²))
    {u"THyperbolicArcsecantDerivative", u"arsech", 0, 1,
     [](TExpressionPtr u) {
       TExpressionPtr root = RootOfOneMinusSquare(Again(u));
       return NegativeReciprocal(Times(std::move(u), std::move(root)));
     }},
    // d/du arcsch u = -1/(|u|·√(u² + 1))
    {u"THyperbolicArccosecantDerivative", u"arcsch", 0, 1,
     [](TExpressionPtr u) {
       return NegativeReciprocal(AbsTimesRootOfSquarePlus(std::move(u), 1));
     }},

    // --- exponential and logarithms ---------------------------------------------------------
    // d/du exp u = exp u
    {u"TExponentDerivative", u"exp", 0, 1,
     [](TExpressionPtr u) { return Call(u"exp", std::move(u)); }},
    // d/du ln u = 1/u
    {u"TNaturalLogarithmDerivative", u"ln", 0, 1,
     [](TExpressionPtr u) { return Reciprocal(std::move(u)); }},
    // d/du lg u = 1/(u·ln 10)
    {u"TDecimalLogarithmDerivative", u"lg", 0, 1,
     [](TExpressionPtr u) { return ReciprocalTimesLn(std::move(u), Num(10)); }},
    // d/du lb u = 1/(u·ln 2)
    {u"TBinaryLogarithmDerivative", u"lb", 0, 1,
     [](TExpressionPtr u) { return ReciprocalTimesLn(std::move(u), Num(2)); }},

    // --- algebraic and special --------------------------------------------------------------
    // d/du sqrt u = 1/(2·sqrt u)
    {u"TSquareRootDerivative", u"sqrt", 0, 1,
     [](TExpressionPtr u) { return Reciprocal(Times(Num(2), Call(u"sqrt", std::move(u)))); }},
    // d/du abs u = sgn u
    {u"TAbsoluteDerivative", u"abs", 0, 1,
     [](TExpressionPtr u) { return Call(u"sgn", std::move(u)); }},
    // The step functions are constant between their jumps, so their derivative is 0 there (1
    // for frac); at a jump it is given the value of both sides, as |u|' = sgn u is 0 at u = 0.
    // d/du sgn u = 0
    {u"TSignDerivative", u"sgn", 0, 1, [](TExpressionPtr) { return Num(0); }},
    // d/du H u = 0
    {u"THeavisideDerivative", u"H", 0, 1, [](TExpressionPtr) { return Num(0); }},
    // d/du ceil u = 0
    {u"TCeilingDerivative", u"ceil", 0, 1, [](TExpressionPtr) { return Num(0); }},
    // d/du floor u = 0
    {u"TFloorDerivative", u"floor", 0, 1, [](TExpressionPtr) { return Num(0); }},
    // d/du frac u = 1
    {u"TFractionalPartDerivative", u"frac", 0, 1, [](TExpressionPtr) { return Num(1); }},

    // --- functions with a parameter ---------------------------------------------------------
    // d/du log{b} u = 1/(u·ln b)
    {u"TLogarithmDerivative", u"log", 1, 1,
     [](TExpressionPtr p, TExpressionPtr u) {
       return ReciprocalTimesLn(std::move(u), std::move(p));
     }},
    // d/du root{n} u = 1/(n·root{n}(u)^(n - 1)), through the root itself rather than
    // u^(1/n - 1): an odd root of a negative u stays real.
    {u"TNthRootDerivative", u"root", 1, 1,
     [](TExpressionPtr p, TExpressionPtr u) {
       TExpressionPtr exponent = Minus(Again(p), Num(1));
       TExpressionPtr n = Again(p);
       TExpressionPtr power = Power(Call(u"root", std::move(p), std::move(u)), std::move(exponent));
       return Reciprocal(Times(std::move(n), std::move(power)));
     }},
    // d/du pow{p} u = p·pow{p - 1}(u)
    {u"TPowerDerivative", u"pow", 1, 1,
     [](TExpressionPtr p, TExpressionPtr u) {
       TExpressionPtr exponent = Minus(Again(p), Num(1));
       return Times(std::move(p), Call(u"pow", std::move(exponent), std::move(u)));
     }},
};

// The header names the class of the first row.
static_assert(DerivativeRows[0].ClassName == u"TSineDerivative" &&
              std::is_same_v<TSineDerivative,
                             RuleRows::TClassOf<TPackSimpleDerivative, TPackParametricDerivative,
                                                DerivativeRows, 0>>);

}  // namespace

std::span<const TRuleRow> TPackSimpleDerivative::Rows() { return DerivativeRows; }

std::span<const TRuleRow> TPackParametricDerivative::Rows() { return DerivativeRows; }

Rtl::TClassList DerivativeClasses() {
  return RuleRows::Classes<TPackSimpleDerivative, TPackParametricDerivative, DerivativeRows>();
}

}  // namespace Zovazadidu
