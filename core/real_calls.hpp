// Zuvevoru.RealCalls: what an operator or function class tells the real road about itself (its
// real call): the operation of a real program that computes it and the entry that operation
// calls. A class declares its own with ZORVAN_REAL_CALL; the class order stays the one list.
#pragma once

#include <cstdint>
#include <typeinfo>

#include "core/value_model.hpp"

namespace Zuvevoru {

/// The operations of a real program (core/formulae_real.cpp). Registers hold reals; a Boolean
/// is 1 or 0. A real call names one of them; roSquare, roJump, roCopy and roEnd are the
/// compiler's own.
enum class TRealOperation : std::uint8_t {
  roAdd,       // Target := A + B, checked
  roSubtract,  // Target := A - B, checked
  roMultiply,  // Target := A * B, checked
  roDivide,    // Target := A / B, checked
  roPower,     // Target := RealPower(A, B); roSquare where B is the constant 2
  roSquare,    // Target := A * A, checked: RealPower(A, 2)
  roMinus,     // Target := -A
  roAbsolute,  // Target := |A|
  roCall1,     // Target := Call1(Object, A)
  roCall2,     // Target := Call2(Object, A, B): the operands, or the parameter and the argument
  roIf,        // when A (the condition) is 0, on at instruction B: the code of the second
               // argument; else on with the first's, which ends in roJump past the second's
  roJump,      // on at instruction B
  roCopy,      // Target := A
  roEnd,       // the last operation of every program; in a real call, none
};

/// An entry into an operator's or a function's own code on reals: object is the operator or
/// function, cast to its exact class inside; a Boolean result is 1 or 0.
using TRealEntry1 = TFloat (*)(const Rtl::TObject* object, TFloat x);
using TRealEntry2 = TFloat (*)(const Rtl::TObject* object, TFloat a, TFloat b);

/// The real call of an operator or function class. It names the class that declared it: a
/// descendant inherits the declaration but is not that class, so it keeps the general road
/// until it declares its own (For).
struct TRealCall {
  const std::type_info* Class = nullptr;  // none: no real call
  TRealOperation Operation = TRealOperation::roEnd;
  TRealEntry1 Call1 = nullptr;  // roCall1
  TRealEntry2 Call2 = nullptr;  // roCall2

  /// This call when object is exactly of the class that declared it; none otherwise.
  TRealCall For(const Rtl::TObject& object) const {
    return Class != nullptr && *Class == typeid(object) ? *this : TRealCall{};
  }
};

namespace Detail {

// The entries call the class's code qualified with the class itself: in an object of exactly
// that class, the code its virtual call reaches.

/// T's own Evaluate of one real; for a unary operator without one, its value entry
/// (CalculateUnary) on the real as a value.
template <class T>
TFloat EvaluateEntry(const Rtl::TObject* object, TFloat x) {
  const T* self = static_cast<const T*>(object);
  if constexpr (requires { self->T::Evaluate(x); }) {
    return static_cast<TFloat>(self->T::Evaluate(x));
  } else {
    return self->T::CalculateUnary(TValue::From(x)).AsFloat();
  }
}

/// T's own Evaluate of two reals, in their order.
template <class T>
TFloat EvaluateEntry(const Rtl::TObject* object, TFloat a, TFloat b) {
  return static_cast<TFloat>(static_cast<const T*>(object)->T::Evaluate(a, b));
}

/// The real call of class T by operation; roCall1 and roCall2 call T's EvaluateEntry.
template <class T, TRealOperation Operation>
TRealCall DeclaredRealCall() {
  TRealCall call{&typeid(T), Operation};
  if constexpr (Operation == TRealOperation::roCall1) {
    call.Call1 = &EvaluateEntry<T>;
  } else if constexpr (Operation == TRealOperation::roCall2) {
    call.Call2 = &EvaluateEntry<T>;
  }
  return call;
}

}  // namespace Detail

/// Declares the real call of the operator or function class Name: the operation (roAdd, ...,
/// roIf) that computes it; with roCall1 or roCall2, Name's own Evaluate of one or two reals (a
/// unary operator without one takes its value entry: rare ones, like the factorial).
#define ZORVAN_REAL_CALL(Name, Operation)                                                       \
 public:                                                                                        \
  ::Zuvevoru::TRealCall GetRealCall() const override {                                          \
    return ::Zuvevoru::Detail::DeclaredRealCall<Name, ::Zuvevoru::TRealOperation::Operation>(); \
  }

}  // namespace Zuvevoru
