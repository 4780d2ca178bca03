// Zuvevoru.Operators: operator objects (the abstract root, unary and binary operators with their
// cached types, the classes that fix the operator type, the generic templates over value types,
// the run-time operators over a value type's declared overloads) and the operator set.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

#include "core/real_calls.hpp"
#include "core/rtl/types.hpp"
#include "core/utilities.hpp"

namespace Zuvevoru {

// --- the abstract operators -------------------------------------------------------------------

/// An operator applies one operator type to operands of fixed types and yields a value of a
/// fixed type. Instances are made by the plain constructor: every type cache starts empty and
/// fills on first use.
class TOperator : public Rtl::TObject {
  ZORVAN_CLASS(TOperator)

 public:
  /// The evaluation path of every formula: no allocation, no lookup.
  TValue Calculate(std::span<const TValue> operands) const { return DoCalculate(operands); }

  TOperatorType AType() const { return GetAType(); }
  PTypeInfo ReturnType() const { return GetReturnType(); }
  TOperatorArity Arity() const { return TUtilities::GetOperatorArity(GetAType()); }
  TOperatorPosition Position() const { return TUtilities::GetOperatorPosition(GetAType()); }
  String Sign() const { return TUtilities::GetOperatorSign(GetAType()); }

  /// The real call of the operator's exact class; none when that class declares none
  /// (ZORVAN_REAL_CALL), also where an ancestor does.
  TRealCall RealCall() const { return GetRealCall().For(*this); }

  /// The caching read of ReturnType over DoGetReturnType.
  virtual PTypeInfo GetReturnType() const;
  virtual TOperatorType GetAType() const = 0;
  /// Here: none.
  virtual TRealCall GetRealCall() const { return {}; }

 protected:
  virtual PTypeInfo DoGetReturnType() const = 0;
  virtual TValue DoCalculate(std::span<const TValue> operands) const = 0;

 private:
  mutable PTypeInfo FReturnType = nullptr;
};

class TUnaryOperator : public TOperator {
  ZORVAN_CLASS(TUnaryOperator)

 public:
  PTypeInfo OperandType() const { return GetOperandType(); }
  virtual PTypeInfo GetOperandType() const;
  virtual TValue CalculateUnary(const TValue& operand) const = 0;
  /// "Operator " + the sign placed around "(operand type)" + "=" + "(return type)".
  String ToString() const override;

 protected:
  virtual PTypeInfo DoGetOperandType() const = 0;
  /// Callers pass exactly one operand.
  TValue DoCalculate(std::span<const TValue> operands) const override {
    return CalculateUnary(operands[0]);
  }

 private:
  mutable PTypeInfo FOperandType = nullptr;
};

class TBinaryOperator : public TOperator {
  ZORVAN_CLASS(TBinaryOperator)

 public:
  PTypeInfo Operand1Type() const { return GetOperand1Type(); }
  PTypeInfo Operand2Type() const { return GetOperand2Type(); }
  virtual PTypeInfo GetOperand1Type() const;
  virtual PTypeInfo GetOperand2Type() const;
  virtual TValue CalculateBinary(const TValue& operand1, const TValue& operand2) const = 0;
  /// "Operator " + "(type 1)" + sign + "(type 2)" + "=" + "(return type)".
  String ToString() const override;

 protected:
  virtual PTypeInfo DoGetOperand1Type() const = 0;
  virtual PTypeInfo DoGetOperand2Type() const = 0;
  /// Callers pass exactly two operands.
  TValue DoCalculate(std::span<const TValue> operands) const override {
    return CalculateBinary(operands[0], operands[1]);
  }

 private:
  mutable PTypeInfo FOperand1Type = nullptr;
  mutable PTypeInfo FOperand2Type = nullptr;
};

// --- classes that fix the operator type --------------------------------------------------------

#define ZUVEVORU_TYPED_OPERATOR(Name, Base, Type)                           \
  class Name : public Base {                                                \
    ZORVAN_CLASS(Name)                                                      \
    TOperatorType GetAType() const override { return TOperatorType::Type; } \
  };

ZUVEVORU_TYPED_OPERATOR(TAddOperator, TBinaryOperator, otAdd)
ZUVEVORU_TYPED_OPERATOR(TSubtractOperator, TBinaryOperator, otSubtract)
ZUVEVORU_TYPED_OPERATOR(TMultiplyOperator, TBinaryOperator, otMultiply)
ZUVEVORU_TYPED_OPERATOR(TDivideOperator, TBinaryOperator, otDivide)
ZUVEVORU_TYPED_OPERATOR(TPowerOperator, TBinaryOperator, otPower)
ZUVEVORU_TYPED_OPERATOR(TMinusOperator, TUnaryOperator, otMinus)
ZUVEVORU_TYPED_OPERATOR(TFactorialOperator, TUnaryOperator, otFactorial)
ZUVEVORU_TYPED_OPERATOR(TAbsoluteOperator, TUnaryOperator, otAbsolute)

#undef ZUVEVORU_TYPED_OPERATOR

// --- generic templates ------------------------------------------------------------------------

namespace Detail {

/// name<P1,P2,...> with the type names of the parameters.
String GenericClassName(std::u16string_view name, std::initializer_list<PTypeInfo> parameters);

/// The class descriptor of one instance of a template, made on first use. Its name carries
/// "<", so the operation registry never instantiates it.
template <class Self, class Parent, class... Parameters>
Rtl::TClass GenericClassInfo(std::u16string_view name) {
  static const Rtl::TClass info =
      Rtl::DescribeClass<Self, Parent>(GenericClassName(name, {Rtl::TypeInfoOf<Parameters>()...}));
  return info;
}

}  // namespace Detail

/// Declares the descriptor of a template instance; the template names its base `Inherited`.
#define ZUVEVORU_GENERIC_CLASS(Name, ...)                                                 \
 public:                                                                                  \
  static ::Rtl::TClass ClassInfo() {                                                      \
    return ::Zuvevoru::Detail::GenericClassInfo<Name, Inherited, __VA_ARGS__>(u"" #Name); \
  }                                                                                       \
  ::Rtl::TClass ClassType() const override { return ClassInfo(); }

/// A typed function of one operand as an operator. The operand is read raw (FromValue): a value
/// with no type raises EInvalidCast.
template <class T, class R>
class TGenericUnaryOperator : public TUnaryOperator {
  using Inherited = TUnaryOperator;
  ZUVEVORU_GENERIC_CLASS(TGenericUnaryOperator, T, R)

 public:
  TValue CalculateUnary(const TValue& operand) const override {
    return TUtilities::ToValue<R>(Evaluate(TUtilities::FromValue<T>(operand)));
  }
  virtual R Evaluate(T x) const = 0;

 protected:
  PTypeInfo DoGetOperandType() const override { return Rtl::TypeInfoOf<T>(); }
  PTypeInfo DoGetReturnType() const override { return Rtl::TypeInfoOf<R>(); }
};

/// A typed function of two operands as an operator; the first operand is read before the second.
template <class T1, class T2, class R>
class TGenericBinaryOperator : public TBinaryOperator {
  using Inherited = TBinaryOperator;
  ZUVEVORU_GENERIC_CLASS(TGenericBinaryOperator, T1, T2, R)

 public:
  TValue CalculateBinary(const TValue& operand1, const TValue& operand2) const override {
    T1 a = TUtilities::FromValue<T1>(operand1);
    T2 b = TUtilities::FromValue<T2>(operand2);
    return TUtilities::ToValue<R>(Evaluate(std::move(a), std::move(b)));
  }
  virtual R Evaluate(T1 a, T2 b) const = 0;

 protected:
  PTypeInfo DoGetOperand1Type() const override { return Rtl::TypeInfoOf<T1>(); }
  PTypeInfo DoGetOperand2Type() const override { return Rtl::TypeInfoOf<T2>(); }
  PTypeInfo DoGetReturnType() const override { return Rtl::TypeInfoOf<R>(); }
};

template <class T>
using TGenericUnaryBooleanOperator = TGenericUnaryOperator<T, bool>;
template <class T1, class T2>
using TGenericBinaryBooleanOperator = TGenericBinaryOperator<T1, T2, bool>;
template <class T, class R>
using TGenericUnarySpecialOperator = TGenericUnaryOperator<T, R>;

// Named templates: each fixes the operator type of its base; Evaluate stays abstract.

#define ZUVEVORU_GENERIC_UNARY(Name, Base, Type)                            \
  template <class T, class R>                                               \
  class Name : public Base<T, R> {                                          \
    using Inherited = Base<T, R>;                                           \
    ZUVEVORU_GENERIC_CLASS(Name, T, R)                                      \
    TOperatorType GetAType() const override { return TOperatorType::Type; } \
  };

#define ZUVEVORU_GENERIC_BINARY(Name, Type)                                 \
  template <class T1, class T2, class R>                                    \
  class Name : public TGenericBinaryOperator<T1, T2, R> {                   \
    using Inherited = TGenericBinaryOperator<T1, T2, R>;                    \
    ZUVEVORU_GENERIC_CLASS(Name, T1, T2, R)                                 \
    TOperatorType GetAType() const override { return TOperatorType::Type; } \
  };

#define ZUVEVORU_GENERIC_BINARY_BOOLEAN(Name, Type)                         \
  template <class T1, class T2>                                             \
  class Name : public TGenericBinaryBooleanOperator<T1, T2> {               \
    using Inherited = TGenericBinaryBooleanOperator<T1, T2>;                \
    ZUVEVORU_GENERIC_CLASS(Name, T1, T2)                                    \
    TOperatorType GetAType() const override { return TOperatorType::Type; } \
  };

template <class T>
class TGenericNotOperator : public TGenericUnaryBooleanOperator<T> {
  using Inherited = TGenericUnaryBooleanOperator<T>;
  ZUVEVORU_GENERIC_CLASS(TGenericNotOperator, T)
  TOperatorType GetAType() const override { return TOperatorType::otNot; }
};

ZUVEVORU_GENERIC_UNARY(TGenericQuestionOperator, TGenericUnaryOperator, otQuestion)
ZUVEVORU_GENERIC_UNARY(TGenericNumberOperator, TGenericUnaryOperator, otNumber)
ZUVEVORU_GENERIC_UNARY(TGenericSquareRootOperator, TGenericUnaryOperator, otSquareRoot)
ZUVEVORU_GENERIC_UNARY(TGenericMinusOperator, TGenericUnaryOperator, otMinus)
ZUVEVORU_GENERIC_UNARY(TGenericTildeOperator, TGenericUnaryOperator, otTilde)
ZUVEVORU_GENERIC_UNARY(TGenericApostropheOperator, TGenericUnaryOperator, otApostrophe)
ZUVEVORU_GENERIC_UNARY(TGenericAccentOperator, TGenericUnaryOperator, otAccent)
ZUVEVORU_GENERIC_UNARY(TGenericAbsoluteOperator, TGenericUnaryOperator, otAbsolute)
ZUVEVORU_GENERIC_UNARY(TGenericNormOperator, TGenericUnaryOperator, otNorm)
ZUVEVORU_GENERIC_UNARY(TGenericDeltaOperator, TGenericUnarySpecialOperator, otDelta)
ZUVEVORU_GENERIC_UNARY(TGenericSumOperator, TGenericUnarySpecialOperator, otSum)
ZUVEVORU_GENERIC_UNARY(TGenericProductOperator, TGenericUnarySpecialOperator, otProduct)

ZUVEVORU_GENERIC_BINARY_BOOLEAN(TGenericAndOperator, otAnd)
ZUVEVORU_GENERIC_BINARY_BOOLEAN(TGenericOrOperator, otOr)
ZUVEVORU_GENERIC_BINARY_BOOLEAN(TGenericIdenticallyOperator, otIdentically)
ZUVEVORU_GENERIC_BINARY_BOOLEAN(TGenericApproximatelyOperator, otApproximately)
ZUVEVORU_GENERIC_BINARY_BOOLEAN(TGenericNotequalOperator, otNotequal)
ZUVEVORU_GENERIC_BINARY_BOOLEAN(TGenericGreaterOperator, otGreater)
ZUVEVORU_GENERIC_BINARY_BOOLEAN(TGenericLessOperator, otLess)
ZUVEVORU_GENERIC_BINARY_BOOLEAN(TGenericGreaterorequalOperator, otGreaterorequal)
ZUVEVORU_GENERIC_BINARY_BOOLEAN(TGenericLessorequalOperator, otLessorequal)

ZUVEVORU_GENERIC_BINARY(TGenericAddOperator, otAdd)
ZUVEVORU_GENERIC_BINARY(TGenericSubtractOperator, otSubtract)
ZUVEVORU_GENERIC_BINARY(TGenericMultiplyOperator, otMultiply)
ZUVEVORU_GENERIC_BINARY(TGenericDivideOperator, otDivide)
ZUVEVORU_GENERIC_BINARY(TGenericDotOperator, otDot)
ZUVEVORU_GENERIC_BINARY(TGenericCrossOperator, otCross)
ZUVEVORU_GENERIC_BINARY(TGenericPowerOperator, otPower)

// Results that are not a single Boolean (element-wise comparisons of arrays give arrays).
ZUVEVORU_GENERIC_UNARY(TBaseGenericNotOperator, TGenericUnaryOperator, otNot)
ZUVEVORU_GENERIC_BINARY(TBaseGenericAndOperator, otAnd)
ZUVEVORU_GENERIC_BINARY(TBaseGenericOrOperator, otOr)
ZUVEVORU_GENERIC_BINARY(TBaseGenericIdenticallyOperator, otIdentically)
ZUVEVORU_GENERIC_BINARY(TBaseGenericApproximatelyOperator, otApproximately)
ZUVEVORU_GENERIC_BINARY(TBaseGenericNotequalOperator, otNotequal)
ZUVEVORU_GENERIC_BINARY(TBaseGenericGreaterOperator, otGreater)
ZUVEVORU_GENERIC_BINARY(TBaseGenericLessOperator, otLess)
ZUVEVORU_GENERIC_BINARY(TBaseGenericGreaterorequalOperator, otGreaterorequal)
ZUVEVORU_GENERIC_BINARY(TBaseGenericLessorequalOperator, otLessorequal)

#undef ZUVEVORU_GENERIC_UNARY
#undef ZUVEVORU_GENERIC_BINARY
#undef ZUVEVORU_GENERIC_BINARY_BOOLEAN

// --- run-time operators -----------------------------------------------------------------------

/// An operator over the unary overload that the operand's value type declares. Never
/// registered (IsRealized is false): the operator set makes one when no registered operator fits.
class TRuntimeUnaryOperator : public TUnaryOperator {
  ZORVAN_CLASS(TRuntimeUnaryOperator)

 public:
  /// Stores nothing; calculating raises until a real one is made.
  TRuntimeUnaryOperator() = default;
  /// Binds the overload oper of opnd over one opnd; raises EZuvevoru "Method is not an
  /// overloaded operator <oper>." when opnd declares no such callable overload.
  TRuntimeUnaryOperator(TOperatorType t, PTypeInfo opnd, const String& oper);
  static bool IsRealized() { return false; }

  TOperatorType GetAType() const override { return FOperatorType; }
  /// Searches the overload on every call, copies the operand and calls it; whatever the overload
  /// raises passes through.
  TValue CalculateUnary(const TValue& operand) const override;
  const String& Operation() const { return FOperation; }

 protected:
  PTypeInfo DoGetOperandType() const override { return FOperand; }
  PTypeInfo DoGetReturnType() const override { return FResult; }

 private:
  TOperatorType FOperatorType = TOperatorType::otUnknown;
  PTypeInfo FOperand = nullptr;
  PTypeInfo FResult = nullptr;
  String FOperation;
};

/// An operator over the binary overload that one of the two operand types declares (the
/// overloader).
class TRuntimeBinaryOperator : public TBinaryOperator {
  ZORVAN_CLASS(TRuntimeBinaryOperator)

 public:
  TRuntimeBinaryOperator() = default;
  /// Binds the overload oper that overloader declares over (opnd1, opnd2); raises EZuvevoru
  /// "Method is not an overloaded operator <oper>." when there is no such callable overload.
  TRuntimeBinaryOperator(TOperatorType t, PTypeInfo opnd1, PTypeInfo opnd2, PTypeInfo overloader,
                         const String& oper);
  static bool IsRealized() { return false; }

  TOperatorType GetAType() const override { return FOperatorType; }
  TValue CalculateBinary(const TValue& operand1, const TValue& operand2) const override;
  PTypeInfo Overloader() const { return FOverloader; }
  const String& Operation() const { return FOperation; }

 protected:
  PTypeInfo DoGetOperand1Type() const override { return FOperand1; }
  PTypeInfo DoGetOperand2Type() const override { return FOperand2; }
  PTypeInfo DoGetReturnType() const override { return FResult; }

 private:
  TOperatorType FOperatorType = TOperatorType::otUnknown;
  PTypeInfo FOperand1 = nullptr;
  PTypeInfo FOperand2 = nullptr;
  PTypeInfo FOverloader = nullptr;
  PTypeInfo FResult = nullptr;
  String FOperation;
};

// --- the operator set -------------------------------------------------------------------------

/// A list of the operator set; its memory comes from the small blocks.
using TOperatorList =
    std::vector<std::unique_ptr<TOperator>, Rtl::TBlockAllocator<std::unique_ptr<TOperator>>>;

/// The operators of one translator, one list per operator type in the order they were added.
/// The set owns every operator; lookups hand out plain pointers that live as long as the set
/// (or until Clear).
class TOperatorSet : public Rtl::TObject {
  ZORVAN_CLASS(TOperatorSet)

 public:
  TOperatorSet() = default;
  ~TOperatorSet() override;

  /// Takes op over and appends it to the list of its type; returns it. None, and an operator
  /// whose type has no list (otUnknown or outside the table), are refused: nullptr is returned
  /// and op stays with the caller (a temporary is freed). Taking the pointer of op's own type
  /// means no converted temporary is made, so refusing really leaves op where it was.
  template <std::derived_from<TOperator> T>
  T* Add(std::unique_ptr<T>&& op) {
    TOperatorList* list = op == nullptr ? nullptr : ListOf(op->AType());
    if (list == nullptr) return nullptr;
    T* added = op.get();
    list->push_back(std::move(op));
    return added;
  }
  TOperator* Add(std::nullptr_t) { return nullptr; }
  /// The first unary operator of that type over exactly operand, else the first over a
  /// compatible type, else a run-time operator over operand's own overload, made once and kept.
  /// None when nothing fits.
  TUnaryOperator* FindUnary(TOperatorType atype, PTypeInfo operand);
  /// The same for two operands; the overload is looked for on operand1's type, then operand2's.
  TBinaryOperator* FindBinary(TOperatorType atype, PTypeInfo operand1, PTypeInfo operand2);
  /// Frees every operator, the last list first and each list from its end.
  void Clear();
  int Count() const;
  /// The list of that type; none for otUnknown and for values outside the table.
  const TOperatorList* GetList(TOperatorType atype) const;
  /// The operator table: columns Operator, Operand 1, Operand 2 and Result, one row per operator.
  String Print() const;

 private:
  // One slot per operator type; the slot of otUnknown stays empty.
  static constexpr std::size_t ListCount = static_cast<std::size_t>(TOperatorType::otNorm) + 1;
  static_assert(ListCount == 39);
  TOperatorList* ListOf(TOperatorType atype);

  std::array<TOperatorList, ListCount> FData;
};

}  // namespace Zuvevoru
