// Zuvevoru.Functions.Logical: the conditional function if{c}(a b), its generic form, the real if,
// and the element-wise conditionals over vectors, matrices and blocks.
#pragma once

#include <vector>

#include "core/exceptions.hpp"
#include "core/functions.hpp"

namespace Zuvevoru {

/// if{c}(a b): a copy of a when the condition c is true, of b otherwise. Both arguments are of
/// the result type, which the descendants fix. Only the argument the condition chooses is
/// calculated: if{x>1}(1/(x-1) 0) is 0 at x = 1.
class TBaseIfFunction : public TFunction {
  ZORVAN_CLASS(TBaseIfFunction)

 public:
  String GetName() const override { return u"if"; }
  int GetParameterCount() const override { return 1; }
  int GetArgumentCount() const override { return 2; }

  /// A Boolean value as it is, an empty value as false, an integer as not 0; anything else
  /// raises EInvalidCast.
  static bool ReadCondition(const TValue& v);
  /// 0 when the condition is true, 1 otherwise (ReadCondition).
  int ChosenArgument(std::span<const TValue> parameters) const override;

 protected:
  TTypeArray MakeParameterTypes() const override { return {BooleanInfo()}; }
  TTypeArray MakeArgumentTypes() const override;
  TValue DoCalculate(std::span<const TValue> parameters,
                     std::span<const TValue> arguments) const override;
};

template <class T>
class TGenericIfFunction : public TBaseIfFunction {
  ZORVAN_GENERIC_FUNCTION_CLASS(TGenericIfFunction, TBaseIfFunction, T)

 protected:
  PTypeInfo MakeResultType() const override { return Rtl::TypeInfoOf<T>(); }
};

/// if{c}(a b) on reals.
class TRealIf : public TGenericIfFunction<TFloat> {
  ZORVAN_CLASS(TRealIf)
  ZORVAN_REAL_CALL(TRealIf, roIf)

 public:
  static bool IsRealized() { return true; }
};

// --- element-wise conditionals ------------------------------------------------------------------

namespace Detail {

/// T nested in depth levels of arrays: depth 0 is T, 1 a vector, 2 a matrix, 3 a block.
template <class T, int Depth>
struct TNested {
  using Type = TArray<typename TNested<T, Depth - 1>::Type>;
};
template <class T>
struct TNested<T, 0> {
  using Type = T;
};

/// A scalar argument: it stands for the item at every position.
template <class T>
struct TBroadcast {
  const T* Value;
};

template <class T>
TBroadcast<T> ItemOf(TBroadcast<T> scalar, std::size_t) {
  return scalar;
}
/// Item i by value.
template <class E>
E ItemOf(const TArray<E>& items, std::size_t i) {
  return items[i];
}

template <class T>
void CheckLength(TBroadcast<T>, std::size_t) {}
template <class E>
void CheckLength(const TArray<E>& items, std::size_t length) {
  if (items.size() != length) {
    throw EIndexCount(static_cast<int>(length), static_cast<int>(items.size()));
  }
}

template <class T>
const T& ValueOf(const TBroadcast<T>& scalar) {
  return *scalar.Value;
}
template <class T>
const T& ValueOf(const T& item) {
  return item;
}

/// Item by item, the item of a where the condition holds and of b elsewhere; every level of an
/// array argument must have the length of the condition's level, else EIndexCount (expected the
/// condition's length).
template <class T, int Depth, class A, class B>
typename TNested<T, Depth>::Type Select(const typename TNested<bool, Depth>::Type& condition,
                                        const A& a, const B& b) {
  if constexpr (Depth == 0) {
    return condition ? ValueOf<T>(a) : ValueOf<T>(b);
  } else {
    const std::size_t length = condition.size();
    CheckLength(a, length);
    CheckLength(b, length);
    std::vector<typename TNested<T, Depth - 1>::Type> items;
    items.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
      items.push_back(Select<T, Depth - 1>(ItemOf(condition, i), ItemOf(a, i), ItemOf(b, i)));
    }
    return typename TNested<T, Depth>::Type(std::move(items));
  }
}

}  // namespace Detail

/// The conditional over Depth levels of arrays: the parameter is a Boolean array of that depth
/// and the result an array of T of the same shape.
template <class T, int Depth>
class TBaseNestedIfFunction : public TBaseIfFunction {
 public:
  using TItem = T;
  using TCondition = typename Detail::TNested<bool, Depth>::Type;
  using TItems = typename Detail::TNested<T, Depth>::Type;

  /// Each item chooses from its own position: both arguments are needed.
  int ChosenArgument(std::span<const TValue>) const override { return -1; }

 protected:
  TTypeArray MakeParameterTypes() const override { return {Rtl::TypeInfoOf<TCondition>()}; }
  PTypeInfo MakeResultType() const override { return Rtl::TypeInfoOf<TItems>(); }

  template <class A, class B>
  static TValue Choose(std::span<const TValue> parameters, const A& a, const B& b) {
    const auto condition = TUtilities::FromValue<TCondition>(parameters[0]);
    return TUtilities::ToValue<TItems>(Detail::Select<T, Depth>(condition, a, b));
  }
};

// How the two arguments are given, on top of a nested base: both arrays of the condition's
// shape, both scalars, a scalar then an array, an array then a scalar.

template <class TBase>
class TNestedIfFunction : public TBase {
 protected:
  using TItems = typename TBase::TItems;
  TTypeArray MakeArgumentTypes() const override {
    return {Rtl::TypeInfoOf<TItems>(), Rtl::TypeInfoOf<TItems>()};
  }
  TValue DoCalculate(std::span<const TValue> parameters,
                     std::span<const TValue> arguments) const override {
    const auto a = TUtilities::FromValue<TItems>(arguments[0]);
    return TBase::Choose(parameters, a, TUtilities::FromValue<TItems>(arguments[1]));
  }
};

template <class TBase>
class TNestedIfFunctionScalar : public TBase {
 protected:
  using T = typename TBase::TItem;
  TTypeArray MakeArgumentTypes() const override {
    return {Rtl::TypeInfoOf<T>(), Rtl::TypeInfoOf<T>()};
  }
  TValue DoCalculate(std::span<const TValue> parameters,
                     std::span<const TValue> arguments) const override {
    const T a = TUtilities::FromValue<T>(arguments[0]);
    const T b = TUtilities::FromValue<T>(arguments[1]);
    return TBase::Choose(parameters, Detail::TBroadcast<T>{&a}, Detail::TBroadcast<T>{&b});
  }
};

template <class TBase>
class TNestedIfFunctionScalar1 : public TBase {
 protected:
  using T = typename TBase::TItem;
  using TItems = typename TBase::TItems;
  TTypeArray MakeArgumentTypes() const override {
    return {Rtl::TypeInfoOf<T>(), Rtl::TypeInfoOf<TItems>()};
  }
  TValue DoCalculate(std::span<const TValue> parameters,
                     std::span<const TValue> arguments) const override {
    const T a = TUtilities::FromValue<T>(arguments[0]);
    const auto b = TUtilities::FromValue<TItems>(arguments[1]);
    return TBase::Choose(parameters, Detail::TBroadcast<T>{&a}, b);
  }
};

template <class TBase>
class TNestedIfFunctionScalar2 : public TBase {
 protected:
  using T = typename TBase::TItem;
  using TItems = typename TBase::TItems;
  TTypeArray MakeArgumentTypes() const override {
    return {Rtl::TypeInfoOf<TItems>(), Rtl::TypeInfoOf<T>()};
  }
  TValue DoCalculate(std::span<const TValue> parameters,
                     std::span<const TValue> arguments) const override {
    const auto a = TUtilities::FromValue<TItems>(arguments[0]);
    const T b = TUtilities::FromValue<T>(arguments[1]);
    return TBase::Choose(parameters, a, Detail::TBroadcast<T>{&b});
  }
};

/// The base of one shape (vector, matrix or block), with its class descriptor.
#define ZORVAN_NESTED_IF_BASE(Name, Depth)                  \
  template <class T>                                        \
  class Name : public TBaseNestedIfFunction<T, Depth> {     \
    ZORVAN_GENERIC_FUNCTION_CLASS(Name, TBaseIfFunction, T) \
  };

/// One form of arguments over a shape's base, with its class descriptor.
#define ZORVAN_NESTED_IF(Name, Form, BaseName)      \
  template <class T>                                \
  class Name : public Form<BaseName<T>> {           \
    using TParent = BaseName<T>;                    \
    ZORVAN_GENERIC_FUNCTION_CLASS(Name, TParent, T) \
  };

ZORVAN_NESTED_IF_BASE(TBaseArrayIfFunction, 1)
ZORVAN_NESTED_IF(TArrayIfFunction, TNestedIfFunction, TBaseArrayIfFunction)
ZORVAN_NESTED_IF(TArrayIfFunctionScalar, TNestedIfFunctionScalar, TBaseArrayIfFunction)
ZORVAN_NESTED_IF(TArrayIfFunctionScalar1, TNestedIfFunctionScalar1, TBaseArrayIfFunction)
ZORVAN_NESTED_IF(TArrayIfFunctionScalar2, TNestedIfFunctionScalar2, TBaseArrayIfFunction)

ZORVAN_NESTED_IF_BASE(TBaseMatrixIfFunction, 2)
ZORVAN_NESTED_IF(TMatrixIfFunction, TNestedIfFunction, TBaseMatrixIfFunction)
ZORVAN_NESTED_IF(TMatrixIfFunctionScalar, TNestedIfFunctionScalar, TBaseMatrixIfFunction)
ZORVAN_NESTED_IF(TMatrixIfFunctionScalar1, TNestedIfFunctionScalar1, TBaseMatrixIfFunction)
ZORVAN_NESTED_IF(TMatrixIfFunctionScalar2, TNestedIfFunctionScalar2, TBaseMatrixIfFunction)

ZORVAN_NESTED_IF_BASE(TBaseBlockIfFunction, 3)
ZORVAN_NESTED_IF(TBlockIfFunction, TNestedIfFunction, TBaseBlockIfFunction)
ZORVAN_NESTED_IF(TBlockIfFunctionScalar, TNestedIfFunctionScalar, TBaseBlockIfFunction)
ZORVAN_NESTED_IF(TBlockIfFunctionScalar1, TNestedIfFunctionScalar1, TBaseBlockIfFunction)
ZORVAN_NESTED_IF(TBlockIfFunctionScalar2, TNestedIfFunctionScalar2, TBaseBlockIfFunction)

#undef ZORVAN_NESTED_IF
#undef ZORVAN_NESTED_IF_BASE

}  // namespace Zuvevoru
