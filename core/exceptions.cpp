// Zuvevoru exceptions: message composition.
#include "core/exceptions.hpp"

#include "core/messages.hpp"
#include "core/syntactic_builder.hpp"
#include "core/utilities_converters.hpp"
#include "core/utilities_types.hpp"

namespace Zuvevoru {

namespace {

using enum TMessage;

String Msg(TMessage m) { return String(Message(m)); }

// Uses the message text as the pattern for Rtl::Format and passes the arguments in the order
// given, so each call's list must follow the order the message's placeholders expect.
String Fill(TMessage m, std::initializer_list<std::u16string_view> args) {
  return Rtl::Format(Message(m), args);
}

/// The message, a blank, a quotation mark, the text, a quotation mark, a full stop.
String Quoted(TMessage m, const String& text) { return Msg(m) + u" \"" + text + u"\"."; }

/// The function with its counts: one parameter text and one argument text, each only when its
/// count is positive.
String FunctionHead(const String& func, int pcount, int acount) {
  // A count of zero or less gives an empty list, so the head shows no count for it. For example,
  // pcount 0 and acount 2 pass an empty parameter list and the argument list {"2"}.
  const auto counted = [](int n) { return n > 0 ? TStrings{Rtl::IntToStr(n)} : TStrings{}; };
  return TBuilder::BuildFunction(func, counted(pcount), counted(acount));
}

// Wraps a count as a TValue, because EWrongArgument takes its expected and got parts as values and
// not as text.
TValue Int(int i) { return TValue::FromInteger(i); }
// Takes the type's name as string text, so the message shows that name.
TValue TypeNameValue(PTypeInfo t) { return TValue::FromString(TTypeUtilities::GetTypeName(t)); }

}  // namespace

// The text is the caller's message, a blank, then the expected/got sentence. SafeToString turns
// both values, of any kind, into text for the message.
EWrongArgument::EWrongArgument(const String& msg, const TValue& expected, const TValue& got)
    : EZuvevoru(msg + u" " +
                Fill(msgExpectedGot, {TConverterUtilities::SafeToString(expected),
                                      TConverterUtilities::SafeToString(got)})) {}

// The generic null-argument text comes first, then the method and the argument that was null.
ENULLArgument::ENULLArgument(const String& method, const String& argument)
    : EZuvevoru(Msg(msgNullArgument) + u" " + Fill(msgMethodArgument, {method, argument})) {}

EOperationNotApplicable::EOperationNotApplicable(const TValue& operation, const TValue& data)
    : EZuvevoru(Fill(msgOperationNotApplicable, {TConverterUtilities::SafeToString(operation),
                                                 TConverterUtilities::SafeToString(data)})) {}

EIntegerValue::EIntegerValue(const String& operation)
    : EZuvevoru(Fill(msgArgumentNotInteger, {operation})) {}

ENonnegativeValue::ENonnegativeValue(const String& operation)
    : EZuvevoru(Fill(msgArgumentNegative, {operation})) {}

EInvalidName::EInvalidName(const String& name) : EZuvevoru(Fill(msgInvalidName, {name})) {}

// EIndexCount, EParameterCount, EArgumentCount and EOperandCount all take this route, differing
// only in the lead message. Their expected and got counts are integer values.
EIndexCount::EIndexCount(int expected, int got)
    : EWrongArgument(Msg(msgIndexCount), Int(expected), Int(got)) {}

// Index and parameter type errors give the type names as string values. EArgumentType below passes
// TypeToValue results instead, so its text is whatever SafeToString makes of those values.
EIndexType::EIndexType(PTypeInfo expected, PTypeInfo got)
    : EWrongArgument(Msg(msgIndexType), TypeNameValue(expected), TypeNameValue(got)) {}

EIndexValue::EIndexValue() : EZuvevoru(Msg(msgIndexNotInteger)) {}

EParameterCount::EParameterCount(int expected, int got)
    : EWrongArgument(Msg(msgParameterCount), Int(expected), Int(got)) {}

// Deliberately the argument-type text, not msgParameterType: a parameter of the wrong type is
// reported as an argument of the wrong type ("Error of argument type. ...").
EParameterType::EParameterType(PTypeInfo expected, PTypeInfo got)
    : EWrongArgument(Msg(msgArgumentType), TypeNameValue(expected), TypeNameValue(got)) {}

EArgumentCount::EArgumentCount(int expected, int got)
    : EWrongArgument(Msg(msgArgumentCount), Int(expected), Int(got)) {}

EArgumentType::EArgumentType(PTypeInfo expected, PTypeInfo got)
    : EWrongArgument(Msg(msgArgumentType), TTypeUtilities::TypeToValue(expected),
                     TTypeUtilities::TypeToValue(got)) {}

EOperandCount::EOperandCount(int expected, int got)
    : EWrongArgument(Msg(msgOperandCount), Int(expected), Int(got)) {}

EUnknownLiteral::EUnknownLiteral(const String& value)
    : EZuvevoru(Quoted(msgUnknownLiteral, value)) {}

EUnknownExpression::EUnknownExpression(const String& value)
    : EZuvevoru(Fill(msgUnknownExpression, {value})) {}

EUnsupportedExpressionType::EUnsupportedExpressionType(PTypeInfo t)
    : EZuvevoru(Quoted(msgUnsupportedExpressionType, TTypeUtilities::GetTypeName(t))) {}

EUnsupportedExpressionType::EUnsupportedExpressionType(const TValue& t)
    : EZuvevoru(Quoted(msgUnsupportedExpressionType, TConverterUtilities::SafeToString(t))) {}

EVariableNotFound::EVariableNotFound(const String& name)
    : EZuvevoru(Quoted(msgVariableNotFound, name)) {}

EUnknownOperator::EUnknownOperator(const String& sign)
    : EZuvevoru(Quoted(msgUnknownOperator, sign)) {}

EUnaryOperatorNotFound::EUnaryOperatorNotFound(const String& sign, PTypeInfo opnd)
    : EZuvevoru(Fill(msgUnaryOperatorNotFound, {sign, TTypeUtilities::GetTypeName(opnd)})) {}

EBinaryOperatorNotFound::EBinaryOperatorNotFound(const String& sign, PTypeInfo opnd1,
                                                 PTypeInfo opnd2)
    : EZuvevoru(Fill(msgBinaryOperatorNotFound, {sign, TTypeUtilities::GetTypeName(opnd1),
                                                 TTypeUtilities::GetTypeName(opnd2)})) {}

EFunctionNotFound::EFunctionNotFound(const String& signature)
    : EZuvevoru(Quoted(msgFunctionNotFound, signature)) {}

ESlicingNotImplemented::ESlicingNotImplemented(const String& name)
    : EZuvevoru(Fill(msgSlicingNotImplemented, {name})) {}

// The operator is named by its sign from the operator table rather than by its enum value.
EOperatorDerivative::EOperatorDerivative(TOperatorType t)
    : EDerivative(Fill(msgOperatorDerivative, {TOperatorTableUtilities::GetOperatorSign(t)})) {}

EOperationsDerivative::EOperationsDerivative(TBinaryOperationType t)
    : EDerivative(Fill(msgOperationsDerivative, {BinaryOperationTypeName(t)})) {}

// A static factory that returns the exception by value, so the caller throws it. The function head
// shows only the counts that are positive.
EFunctionDerivative EFunctionDerivative::Build(const String& func, int pcount, int acount) {
  return EFunctionDerivative(Fill(msgFunctionDerivative, {FunctionHead(func, pcount, acount)}));
}

EFunctionDerivativeParameter EFunctionDerivativeParameter::Build(const String& func) {
  return EFunctionDerivativeParameter(Fill(msgParameterDerivative, {func}));
}

// A null second type selects the one-operand message, which names only p1. Otherwise both types
// appear in the binary form.
EOperationForbidden::EOperationForbidden(const String& op, PTypeInfo p1, PTypeInfo p2)
    : EZuvevoru(p2 != nullptr
                    ? Fill(msgForbiddenBinaryOperation,
                           {op, TTypeUtilities::TypeToString(p1), TTypeUtilities::TypeToString(p2)})
                    : Fill(msgForbiddenOperation, {op, TTypeUtilities::TypeToString(p1)})) {}

EExpressionIntegral::EExpressionIntegral(const String& expr)
    : EIntegral(Fill(msgExpressionIntegral, {expr})) {}

EDefiniteIntegral::EDefiniteIntegral(const String& expr, const String& vName, const TValue& at)
    : EIntegral(Fill(msgDefiniteIntegral, {expr, vName, TConverterUtilities::SafeToString(at)})) {}

EIntegralDigits::EIntegralDigits(const String& expr, const TValue& a, const TValue& b)
    : EIntegral(Fill(msgIntegralDigits, {expr, TConverterUtilities::SafeToString(a),
                                         TConverterUtilities::SafeToString(b)})) {}

EExpressionTypeIntegral::EExpressionTypeIntegral(const String& atype, const String& expr)
    : EIntegral(Fill(msgExpressionTypeIntegral, {atype, expr})) {}

EFunctionIntegralParameter EFunctionIntegralParameter::Build(const String& func) {
  return EFunctionIntegralParameter(Fill(msgParameterIntegral, {func}));
}

EFunctionIntegral EFunctionIntegral::Build(const String& func, int pcount, int acount) {
  return EFunctionIntegral(Fill(msgFunctionIntegral, {FunctionHead(func, pcount, acount)}));
}

// Accepts an index in the window [first, first + count). With count 3 and first 1, indices 1 to 3
// pass. Index 4 fails because 4 - 1 = 3 is not less than 3, and index 0 fails the first test.
void CheckIndexRange(std::int64_t index, std::size_t count, std::int64_t first) {
  const auto extent = static_cast<std::int64_t>(count);
  if (index >= first && index - first < extent) return;
  // An empty collection accepts no index, because index - first is then never below 0. Its range
  // reads "none" instead of an inverted span such as "1..0". Otherwise the range is inclusive, for
  // example "1..3".
  const String range = count == 0
                           ? String(u"none")
                           : Rtl::IntToStr(first) + u".." + Rtl::IntToStr(first + extent - 1);
  // The expected part carries the valid range as text, and the got part carries the rejected index
  // as a 64-bit integer.
  throw EWrongArgument(u"Index out of range", TValue::FromString(range),
                       TValue::From(static_cast<std::int64_t>(index)));
}

// True for math and integer errors and for the not-integer and negative-argument failures,
// including any type derived from them. Every other exception gives false.
bool IsNoValue(const Rtl::Exception& e) {
  return dynamic_cast<const Rtl::EMathError*>(&e) || dynamic_cast<const Rtl::EIntError*>(&e) ||
         dynamic_cast<const EIntegerValue*>(&e) || dynamic_cast<const ENonnegativeValue*>(&e);
}

}  // namespace Zuvevoru
