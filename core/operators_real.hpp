// Zuvevoru.Operators.Real: the operators on real numbers - arithmetic, factorial, square root,
// absolute value, the relations in the total order of reals, ≈ within the approximation
// tolerance, and the conversion ? of a real to a Boolean.
#pragma once

#include "core/operators.hpp"

namespace Zuvevoru {

// The fixed-type operators read their operands by the converting read (an empty value is 0);
// the template-based ones read them raw (a value with no type raises EInvalidCast). Every
// floating-point result goes through the checked layer: an invalid operation, a division by
// zero and an overflow raise, underflow and inexact results do not.

/// Fixes the real operand and result types of the fixed-type binary operators; Operation is
/// the operation of their real call.
#define ZUVEVORU_REAL_BINARY(Name, Base, Operation)                                        \
  class Name : public Base {                                                               \
    ZORVAN_CLASS(Name)                                                                     \
    ZORVAN_REAL_CALL(Name, Operation)                                                      \
    static bool IsRealized() { return true; }                                              \
    TValue CalculateBinary(const TValue& operand1, const TValue& operand2) const override; \
                                                                                           \
   protected:                                                                              \
    PTypeInfo DoGetOperand1Type() const override { return FloatInfo(); }                   \
    PTypeInfo DoGetOperand2Type() const override { return FloatInfo(); }                   \
    PTypeInfo DoGetReturnType() const override { return FloatInfo(); }                     \
  };

/// The same for the unary ones.
#define ZUVEVORU_REAL_UNARY(Name, Base, Operation)                      \
  class Name : public Base {                                            \
    ZORVAN_CLASS(Name)                                                  \
    ZORVAN_REAL_CALL(Name, Operation)                                   \
    static bool IsRealized() { return true; }                           \
    TValue CalculateUnary(const TValue& operand) const override;        \
                                                                        \
   protected:                                                           \
    PTypeInfo DoGetOperandType() const override { return FloatInfo(); } \
    PTypeInfo DoGetReturnType() const override { return FloatInfo(); }  \
  };

/// a + b; inf - inf in either form is an invalid operation.
ZUVEVORU_REAL_BINARY(TRealAdd, TAddOperator, roAdd)
ZUVEVORU_REAL_BINARY(TRealSubtract, TSubtractOperator, roSubtract)
/// a * b; 0 times infinity is an invalid operation.
ZUVEVORU_REAL_BINARY(TRealMultiply, TMultiplyOperator, roMultiply)
/// a / b; a finite non-zero a over 0 is a division by zero, 0/0 and inf/inf invalid.
ZUVEVORU_REAL_BINARY(TRealDivide, TDivideOperator, roDivide)
/// The real power: a negative base takes only an integral exponent.
ZUVEVORU_REAL_BINARY(TRealPower, TPowerOperator, roPower)
/// The sign reversed, also of 0, the infinities and NaN.
ZUVEVORU_REAL_UNARY(TRealMinus, TMinusOperator, roMinus)
/// n! of a non-negative integer (within the integer tolerance); from 171 on an overflow. Rare
/// enough to have no Evaluate of reals: the real road calls its value entry.
ZUVEVORU_REAL_UNARY(TRealFactorial, TFactorialOperator, roCall1)
/// |x|: x without its sign.
ZUVEVORU_REAL_UNARY(TRealAbsolute, TAbsoluteOperator, roAbsolute)

#undef ZUVEVORU_REAL_BINARY
#undef ZUVEVORU_REAL_UNARY

/// √x; a negative x (not -0) is an invalid operation, √-0 is -0.
class TRealSquareRoot : public TGenericSquareRootOperator<TFloat, TFloat> {
  ZORVAN_CLASS(TRealSquareRoot)
  ZORVAN_REAL_CALL(TRealSquareRoot, roCall1)
  static bool IsRealized() { return true; }
  TFloat Evaluate(TFloat x) const override;
};

/// The relations compare in one total order: -infinity < NaN < every finite number < +infinity,
/// two NaNs equal, -0 equal to 0.
#define ZUVEVORU_REAL_RELATION(Name, Base)            \
  class Name : public Base<TFloat, TFloat> {          \
    ZORVAN_CLASS(Name)                                \
    ZORVAN_REAL_CALL(Name, roCall2)                   \
    static bool IsRealized() { return true; }         \
    bool Evaluate(TFloat a, TFloat b) const override; \
  };

ZUVEVORU_REAL_RELATION(TRealIdentically, TGenericIdenticallyOperator)
/// |a - b| <= ApproximationTolerance; false when either is a NaN.
ZUVEVORU_REAL_RELATION(TRealApproximately, TGenericApproximatelyOperator)
ZUVEVORU_REAL_RELATION(TRealNotequal, TGenericNotequalOperator)
ZUVEVORU_REAL_RELATION(TRealGreater, TGenericGreaterOperator)
ZUVEVORU_REAL_RELATION(TRealLess, TGenericLessOperator)
ZUVEVORU_REAL_RELATION(TRealGreaterorequal, TGenericGreaterorequalOperator)
ZUVEVORU_REAL_RELATION(TRealLessorequal, TGenericLessorequalOperator)

#undef ZUVEVORU_REAL_RELATION

/// ?x: true when x is not 0 (a NaN gives true, either zero false).
class TRealQuestionOperator : public TGenericQuestionOperator<TFloat, bool> {
  ZORVAN_CLASS(TRealQuestionOperator)
  ZORVAN_REAL_CALL(TRealQuestionOperator, roCall1)
  static bool IsRealized() { return true; }
  bool Evaluate(TFloat x) const override;
};

}  // namespace Zuvevoru
