// Zovazadidu.Overloads: what declaring the operator overloads of a number record takes (the
// complex number's, the fraction's): each overload checks how many operands it was given and
// reads each one as the record or as a real.
#pragma once

#include <cstddef>
#include <span>
#include <type_traits>
#include <vector>

#include "core/exceptions.hpp"
#include "core/rtl/value.hpp"

namespace Zovazadidu::Overloads {

using TArguments = std::span<const Rtl::TValue>;

/// The operator lookup matched the declared parameters; a call with another count is refused
/// (EOperandCount) rather than read out of bounds.
inline TArguments Checked(TArguments arguments, std::size_t count) {
  if (arguments.size() != count) {
    throw Zuvevoru::EOperandCount(static_cast<int>(count), static_cast<int>(arguments.size()));
  }
  return arguments;
}

/// The parameter types of one binary overload, in order.
template <class A, class B>
struct TForm {
  using First = A;
  using Second = B;
};

/// The forms one operator is declared for, in declaration order.
template <class... Forms>
struct TForms {};

/// The overloads of the record T: an operand of type T is read by ReadRecord (AsComplex,
/// AsFraction), an operand of any other type by the converting read TValue::AsFloat.
template <class T, T (*ReadRecord)(const Rtl::TValue&)>
class TRecordOverloads {
 public:
  template <class A>
  static A Read(const Rtl::TValue& v) {
    if constexpr (std::is_same_v<A, T>) {
      return ReadRecord(v);
    } else {
      return v.AsFloat();
    }
  }

  /// name over (A, B), returning what Op gives for them.
  template <class A, class B, auto Op>
  static Rtl::TOperatorOverload Binary(const char16_t* name) {
    using R = std::invoke_result_t<decltype(Op), A, B>;
    return {name,
            {Rtl::TypeInfoOf<A>(), Rtl::TypeInfoOf<B>()},
            Rtl::TypeInfoOf<R>(),
            &CallBinary<A, B, Op>};
  }

  /// name over T alone, returning what Op gives for it.
  template <auto Op>
  static Rtl::TOperatorOverload Unary(const char16_t* name) {
    using R = std::invoke_result_t<decltype(Op), T>;
    return {name, {Rtl::TypeInfoOf<T>()}, Rtl::TypeInfoOf<R>(), &CallUnary<Op>};
  }

  /// Binary (name) of Op for each of the forms, in their order.
  template <auto Op, class... Forms>
  static void Add(std::vector<Rtl::TOperatorOverload>& list, const char16_t* name,
                  TForms<Forms...>) {
    (list.push_back(Binary<typename Forms::First, typename Forms::Second, Op>(name)), ...);
  }

 private:
  template <class A, class B, auto Op>
  static Rtl::TValue CallBinary(TArguments arguments) {
    const TArguments a = Checked(arguments, 2);
    return Rtl::TValue::From(Op(Read<A>(a[0]), Read<B>(a[1])));
  }

  template <auto Op>
  static Rtl::TValue CallUnary(TArguments arguments) {
    return Rtl::TValue::From(Op(Read<T>(Checked(arguments, 1)[0])));
  }
};

// One generic call per operator, so that each form picks the matching C++ operator.
inline constexpr auto Plus = [](const auto& a, const auto& b) { return a + b; };
inline constexpr auto Minus = [](const auto& a, const auto& b) { return a - b; };
inline constexpr auto Times = [](const auto& a, const auto& b) { return a * b; };
inline constexpr auto Over = [](const auto& a, const auto& b) { return a / b; };
inline constexpr auto Negative = [](const auto& a) { return -a; };
inline constexpr auto Equal = [](const auto& a, const auto& b) { return a == b; };
inline constexpr auto Unequal = [](const auto& a, const auto& b) { return a != b; };
inline constexpr auto Greater = [](const auto& a, const auto& b) { return a > b; };
inline constexpr auto Less = [](const auto& a, const auto& b) { return a < b; };
inline constexpr auto GreaterEqual = [](const auto& a, const auto& b) { return a >= b; };
inline constexpr auto LessEqual = [](const auto& a, const auto& b) { return a <= b; };

}  // namespace Zovazadidu::Overloads
