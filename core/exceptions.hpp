// Zuvevoru exceptions: the engine's exception family rooted at EZuvevoru. Each class composes its
// whole message from the message table when it is constructed; raising is the caller's act.
#pragma once

#include "core/rtl/exceptions.hpp"
#include "core/utilities_operators.hpp"
#include "core/value_model.hpp"

namespace Zuvevoru {

class EZuvevoru : public Rtl::Exception {
 public:
  explicit EZuvevoru(String msg) : Rtl::Exception(std::move(msg)) {}
};

/// msg, a blank, and "Expected <expected> got <got>." with both values as text.
class EWrongArgument : public EZuvevoru {
 public:
  EWrongArgument(const String& msg, const TValue& expected, const TValue& got);
};

class ENULLArgument : public EZuvevoru {
 public:
  ENULLArgument(const String& method, const String& argument);
};

class EOperationNotApplicable : public EZuvevoru {
 public:
  EOperationNotApplicable(const TValue& operation, const TValue& data);
};

class EIntegerValue : public EZuvevoru {
 public:
  explicit EIntegerValue(const String& operation);
};

class ENonnegativeValue : public EZuvevoru {
 public:
  explicit ENonnegativeValue(const String& operation);
};

class EInvalidName : public EZuvevoru {
 public:
  explicit EInvalidName(const String& name);
};

class EIndexCount : public EWrongArgument {
 public:
  EIndexCount(int expected, int got);
};

class EIndexType : public EWrongArgument {
 public:
  EIndexType(PTypeInfo expected, PTypeInfo got);
};

class EIndexValue : public EZuvevoru {
 public:
  EIndexValue();
};

class EParameterCount : public EWrongArgument {
 public:
  EParameterCount(int expected, int got);
};

/// Shares the text of EArgumentType ("Error of argument type."); passes the type names as texts.
class EParameterType : public EWrongArgument {
 public:
  EParameterType(PTypeInfo expected, PTypeInfo got);
};

class EArgumentCount : public EWrongArgument {
 public:
  EArgumentCount(int expected, int got);
};

class EArgumentType : public EWrongArgument {
 public:
  EArgumentType(PTypeInfo expected, PTypeInfo got);
};

class EOperandCount : public EWrongArgument {
 public:
  EOperandCount(int expected, int got);
};

class EUnknownLiteral : public EZuvevoru {
 public:
  explicit EUnknownLiteral(const String& value);
};

class EUnknownExpression : public EZuvevoru {
 public:
  explicit EUnknownExpression(const String& value);
};

class EUnsupportedExpressionType : public EZuvevoru {
 public:
  explicit EUnsupportedExpressionType(PTypeInfo t);
  explicit EUnsupportedExpressionType(const TValue& t);
};

class EVariableNotFound : public EZuvevoru {
 public:
  explicit EVariableNotFound(const String& name);
};

class EUnknownOperator : public EZuvevoru {
 public:
  explicit EUnknownOperator(const String& sign);
};

class EUnaryOperatorNotFound : public EZuvevoru {
 public:
  EUnaryOperatorNotFound(const String& sign, PTypeInfo opnd);
};

class EBinaryOperatorNotFound : public EZuvevoru {
 public:
  EBinaryOperatorNotFound(const String& sign, PTypeInfo opnd1, PTypeInfo opnd2);
};

class EFunctionNotFound : public EZuvevoru {
 public:
  explicit EFunctionNotFound(const String& signature);
};

class ESlicingNotImplemented : public EZuvevoru {
 public:
  explicit ESlicingNotImplemented(const String& name);
};

class EDerivative : public EZuvevoru {
 public:
  explicit EDerivative(String msg) : EZuvevoru(std::move(msg)) {}
};

class EOperatorDerivative : public EDerivative {
 public:
  explicit EOperatorDerivative(TOperatorType t);
};

class EOperationsDerivative : public EDerivative {
 public:
  explicit EOperationsDerivative(TBinaryOperationType t);
};

/// Usually made by Build: the head is the function with its parameter and argument counts.
class EFunctionDerivative : public EDerivative {
 public:
  explicit EFunctionDerivative(String msg) : EDerivative(std::move(msg)) {}
  /// Not raised: "Derivative not defined for function f{2}(1). ..." for ("f", 2, 1); a count
  /// of 0 or less leaves its part out ("g()" for ("g", 0, 0)).
  static EFunctionDerivative Build(const String& func, int pcount, int acount);
};

class EFunctionDerivativeParameter : public EDerivative {
 public:
  explicit EFunctionDerivativeParameter(String msg) : EDerivative(std::move(msg)) {}
  /// Not raised.
  static EFunctionDerivativeParameter Build(const String& func);
};

/// Only the plug-in families raise it.
class EOperationForbidden : public EZuvevoru {
 public:
  EOperationForbidden(const String& op, PTypeInfo p1, PTypeInfo p2);
};

class EIntegral : public EZuvevoru {
 public:
  explicit EIntegral(String msg) : EZuvevoru(std::move(msg)) {}
};

class EExpressionIntegral : public EIntegral {
 public:
  explicit EExpressionIntegral(const String& expr);
};

/// A definite integral whose integrand has no value at a point of the interval: "Definite
/// integral not defined: "1/x" has no value at x=0."
class EDefiniteIntegral : public EIntegral {
 public:
  EDefiniteIntegral(const String& expr, const String& vName, const TValue& at);
};

/// A definite integral that no road gives to nine digits: "Definite integral not calculated:
/// "x" from -1 to 1.0000000000000002 cancels into rounding, fewer than 9 digits would be right."
class EIntegralDigits : public EIntegral {
 public:
  EIntegralDigits(const String& expr, const TValue& a, const TValue& b);
};

class EExpressionTypeIntegral : public EIntegral {
 public:
  EExpressionTypeIntegral(const String& atype, const String& expr);
};

class EFunctionIntegralParameter : public EIntegral {
 public:
  explicit EFunctionIntegralParameter(String msg) : EIntegral(std::move(msg)) {}
  /// Not raised.
  static EFunctionIntegralParameter Build(const String& func);
};

/// Usually made by Build, with the head of EFunctionDerivative::Build.
class EFunctionIntegral : public EIntegral {
 public:
  explicit EFunctionIntegral(String msg) : EIntegral(std::move(msg)) {}
  /// Not raised: "Integral not defined for function ln(1). ..." for ("ln", 0, 1).
  static EFunctionIntegral Build(const String& func, int pcount, int acount);
};

/// Raises EWrongArgument "Index out of range" unless first <= index < first + count: expected is
/// the valid range as a text ("0..2"; "none" when count is 0), got the index.
void CheckIndexRange(std::int64_t index, std::size_t count, std::int64_t first = 0);

/// Whether e says that a calculation has no value where it was asked (1/0, ln(0), x! at 0.5,
/// √-1): the arithmetic's failures and the domains of the functions.
bool IsNoValue(const Rtl::Exception& e);

}  // namespace Zuvevoru
