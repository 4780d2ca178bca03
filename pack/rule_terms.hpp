// Zovazadidu rule terms: short names for the expression factories the pack's derivative rules
// and table integrals build their results with. Every function consumes the nodes it is given
// and returns a new, unsimplified tree.
#pragma once

#include "algebra/syntactic_expressions.hpp"

namespace Zovazadidu::Terms {

using Rtl::String;
using Zuvevoru::TBaseExpression;
using Zuvevoru::TExpressionPtr;

/// An integer literal.
inline TExpressionPtr Num(int value) { return Zuvevoru::TLiteralExpression::Make(value); }

/// A plain copy of u, to use u once more.
inline TExpressionPtr Again(const TExpressionPtr& u) { return u->Copy(false); }

inline TExpressionPtr Call(const String& func, TExpressionPtr u) {
  return Zuvevoru::TFunctionExpression::CreateSimple(func, std::move(u));
}

inline TExpressionPtr Call(const String& func, TExpressionPtr p, TExpressionPtr u) {
  return Zuvevoru::TFunctionExpression::CreateParametric(func, std::move(p), std::move(u));
}

inline TExpressionPtr Plus(TExpressionPtr a, TExpressionPtr b) {
  return Zuvevoru::TSumExpression::MakeSum(std::move(a), std::move(b));
}

inline TExpressionPtr Minus(TExpressionPtr a, TExpressionPtr b) {
  return Zuvevoru::TSumExpression::MakeDifference(std::move(a), std::move(b));
}

inline TExpressionPtr Negative(TExpressionPtr a) {
  return Zuvevoru::TUnaryOperatorExpression::Negate(std::move(a));
}

inline TExpressionPtr Times(TExpressionPtr a, TExpressionPtr b) {
  return Zuvevoru::TProductExpression::MakeProduct(std::move(a), std::move(b));
}

inline TExpressionPtr Over(TExpressionPtr a, TExpressionPtr b) {
  return Zuvevoru::TProductExpression::MakeDivision(std::move(a), std::move(b));
}

/// 1/a.
inline TExpressionPtr Reciprocal(TExpressionPtr a) { return Over(Num(1), std::move(a)); }

/// -1/a.
inline TExpressionPtr NegativeReciprocal(TExpressionPtr a) {
  return Over(Zuvevoru::MakeNegativeUnit(), std::move(a));
}

inline TExpressionPtr Power(TExpressionPtr a, TExpressionPtr b) {
  return Zuvevoru::TPowerExpression::MakePower(std::move(a), std::move(b));
}

/// a^2.
inline TExpressionPtr Square(TExpressionPtr a) {
  return Zuvevoru::TPowerExpression::MakeSquare(std::move(a));
}

/// √a.
inline TExpressionPtr Root(TExpressionPtr a) {
  return Zuvevoru::TUnaryOperatorExpression::Sqrt(std::move(a));
}

/// |a|.
inline TExpressionPtr Abs(TExpressionPtr a) {
  return Zuvevoru::TUnaryOperatorExpression::Abs(std::move(a));
}

/// a/2.
inline TExpressionPtr Half(TExpressionPtr a) { return Over(std::move(a), Num(2)); }

/// √(1 - u²).
inline TExpressionPtr RootOfOneMinusSquare(TExpressionPtr u) {
  return Root(Minus(Num(1), Square(std::move(u))));
}

/// √(u - 1)·√(u + 1), √(u² - 1) without a square that overflows, and with u - 1 keeping the
/// digits that u² - 1 cancels near 1.
inline TExpressionPtr RootOfSquareLessOne(TExpressionPtr u) {
  TExpressionPtr below = Root(Minus(Again(u), Num(1)));
  return Times(std::move(below), Root(Plus(std::move(u), Num(1))));
}

/// p is a number literal of that value (possibly negated or in brackets).
inline bool IsNumber(const TExpressionPtr& p, Rtl::TFloat value) {
  Rtl::TFloat x = 0;
  return Zuvevoru::TLiteralExpression::IsRealValue(p.get(), x) && x == value;
}

}  // namespace Zovazadidu::Terms
