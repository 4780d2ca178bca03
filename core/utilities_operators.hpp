// Core: the operator table - the 38 operator types with their signs, arities, positions,
// precedences, binary levels, commutativity, derivative rules and overload names, and the search
// for the operator overloads that record types declare.
#pragma once

#include <string_view>

#include "core/rtl/value.hpp"

namespace Zuvevoru {

enum class TOperatorType {
  otUnknown,
  otAnd,
  otOr,
  otIdentically,
  otApproximately,
  otNotequal,
  otGreater,
  otLess,
  otGreaterorequal,
  otLessorequal,
  otAdd,
  otSubtract,
  otMultiply,
  otDivide,
  otDot,
  otCross,
  otPower,
  otLeftarrow,
  otRightarrow,
  otUparrow,
  otDownarrow,
  otLeftrightarrow,
  otUpdownarrow,
  otNot,
  otQuestion,
  otNumber,
  otMinus,
  otTilde,
  otSquareRoot,
  otDerivative,
  otIntegral,
  otDelta,
  otSum,
  otProduct,
  otFactorial,
  otApostrophe,
  otAccent,
  otAbsolute,
  otNorm,
};

enum class TOperatorArity { oaNullary, oaUnary, oaBinary };

enum class TOperatorPosition { opUnknown, opPrefix, opPostfix, opInfix, opOutfix };

enum class TBinaryOperationType {
  botUnknown,
  botLogical,
  botRelational,
  botSum,
  botProduct,
  botPower,
  botArrow,
};

/// The value names as declared ("otAdd", "opPrefix", "botLogical"); a value outside the
/// enumeration gives its ordinal in decimal.
Rtl::String OperatorTypeName(TOperatorType t);
Rtl::String OperatorPositionName(TOperatorPosition p);
Rtl::String BinaryOperationTypeName(TBinaryOperationType b);

/// The operator table's class functions of TUtilities. Every lookup by operator type refuses
/// otUnknown and any value outside the table (ENotImplemented, or ENotSupportedException for
/// IsCommutative), except IsDerivativeDefined and GetOverloadedOperatorName, which answer false
/// and empty.
struct TOperatorTableUtilities {
  /// The sign in formula text; an outfix sign is its opening and closing character ("||").
  static Rtl::String GetOperatorSign(TOperatorType aType);
  /// The first type of the table with that arity and exactly that sign; otUnknown when none
  /// (always for oaNullary). "-" is otSubtract as binary and otMinus as unary.
  static TOperatorType GetOperatorType(std::u16string_view sign, TOperatorArity arity);
  /// The count of operator types besides otUnknown: 38.
  static int OperatorCount();

  /// A larger precedence binds tighter.
  static int GetOperatorPrecedence(TOperatorType aType);
  /// Variables, function calls and arrays bind tighter than every operator: twice the
  /// precedence of the norm.
  static int GetVariablePrecedence();
  static int GetFunctionPrecedence();
  static int GetArrayPrecedence();

  static TOperatorArity GetOperatorArity(TOperatorType aType);
  static TOperatorPosition GetOperatorPosition(TOperatorType aType);
  /// The binary level of a binary type; unary types are refused.
  static TBinaryOperationType GetBinaryOperationType(TOperatorType aType);
  static TBinaryOperationType GetBinaryOperationType(std::u16string_view sign);
  /// Whether a binary type is commutative; unary types are refused.
  static bool IsCommutative(TOperatorType aType);
  static bool IsCommutative(std::u16string_view sign);
  static bool IsDerivativeDefined(TOperatorType aType);
  /// The name under which a record type declares an overload of the type ("&op_Addition");
  /// empty when the type has none.
  static Rtl::String GetOverloadedOperatorName(TOperatorType t);

  /// The first overload that from declares (in declaration order) with that name and exactly
  /// one parameter of operandType; res becomes its return type. None (nullptr, res unchanged)
  /// when from is absent or declares no such overload.
  static const Rtl::TOperatorOverload* GetUnaryOperatorMethodFrom(Rtl::PTypeInfo from,
                                                                  std::u16string_view mname,
                                                                  Rtl::PTypeInfo operandType,
                                                                  Rtl::PTypeInfo& res);
  /// The same with exactly two parameters of operand1Type and operand2Type, in that order.
  static const Rtl::TOperatorOverload* GetBinaryOperatorMethodFrom(Rtl::PTypeInfo from,
                                                                   std::u16string_view mname,
                                                                   Rtl::PTypeInfo operand1Type,
                                                                   Rtl::PTypeInfo operand2Type,
                                                                   Rtl::PTypeInfo& res);
  /// The overload name of t when operandType declares an overload of it for itself; empty
  /// otherwise (also when operandType is absent).
  static Rtl::String GetExplicitUnaryOperator(TOperatorType t, Rtl::PTypeInfo operandType,
                                              Rtl::PTypeInfo& res);
  /// The overload name of t when the first operand type, or failing that the second, declares
  /// an overload for the two operand types; overloader is the type searched last (none when t
  /// has no overload name). Empty when neither declares one.
  static Rtl::String GetExplicitBinaryOperator(TOperatorType t, Rtl::PTypeInfo operand1Type,
                                               Rtl::PTypeInfo operand2Type,
                                               Rtl::PTypeInfo& overloader, Rtl::PTypeInfo& res);
};

}  // namespace Zuvevoru

// Descriptors of the four enumerations, so that a TValue holds them and names their values.
template <>
struct Rtl::TypeProvider<Zuvevoru::TOperatorType> {
  static PTypeInfo Get();
};
template <>
struct Rtl::TypeProvider<Zuvevoru::TOperatorArity> {
  static PTypeInfo Get();
};
template <>
struct Rtl::TypeProvider<Zuvevoru::TOperatorPosition> {
  static PTypeInfo Get();
};
template <>
struct Rtl::TypeProvider<Zuvevoru::TBinaryOperationType> {
  static PTypeInfo Get();
};
