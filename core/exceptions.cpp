// Zuvevoru exceptions: message composition.
#include "core/exceptions.hpp"

#include "core/messages.hpp"
#include "core/syntactic_builder.hpp"
#include "core/utilities_converters.hpp"
#include "core/utilities_types.hpp"

namespace Zuvevoru {

namespace {

String Msg(int k) { return String(Message(k)); }

String Fill(int k, std::initializer_list<std::u16string_view> args) {
  return Rtl::Format(Message(k), args);
}

/// The message, a blank, a quotation mark, the text, a quotation mark, a full stop.
String Quoted(int k, const String& text) { return Msg(k) + u" \"" + text + u"\"."; }

/// The function with its counts: one parameter text and one argument text, each only when its
/// count is positive.
String FunctionHead(const String& func, int pcount, int acount) {
  const auto counted = [](int n) { return n > 0 ? TStrings{Rtl::IntToStr(n)} : TStrings{}; };
  return TBuilder::BuildFunction(func, counted(pcount), counted(acount));
}

TValue Int(int i) { return TValue::FromInteger(i); }
TValue TypeNameValue(PTypeInfo t) { return TValue::FromString(TTypeUtilities::GetTypeName(t)); }

}  // namespace

EWrongArgument::EWrongArgument(const String& msg, const TValue& expected, const TValue& got)
    : EZuvevoru(msg + u" " +
                Fill(3, {TConverterUtilities::SafeToString(expected),
                         TConverterUtilities::SafeToString(got)})) {}

ENULLArgument::ENULLArgument(const String& method, const String& argument)
    : EZuvevoru(Msg(0) + u" " + Fill(1, {method, argument})) {}

EOperationNotApplicable::EOperationNotApplicable(const TValue& operation, const TValue& data)
    : EZuvevoru(Fill(4, {TConverterUtilities::SafeToString(operation),
                         TConverterUtilities::SafeToString(data)})) {}

EIntegerValue::EIntegerValue(const String& operation) : EZuvevoru(Fill(9, {operation})) {}

ENonnegativeValue::ENonnegativeValue(const String& operation)
    : EZuvevoru(Fill(10, {operation})) {}

EInvalidName::EInvalidName(const String& name) : EZuvevoru(Fill(2, {name})) {}

EIndexCount::EIndexCount(int expected, int got) : EWrongArgument(Msg(6), Int(expected), Int(got)) {}

EIndexType::EIndexType(PTypeInfo expected, PTypeInfo got)
    : EWrongArgument(Msg(7), TypeNameValue(expected), TypeNameValue(got)) {}

EIndexValue::EIndexValue() : EZuvevoru(Msg(8)) {}

EParameterCount::EParameterCount(int expected, int got)
    : EWrongArgument(Msg(11), Int(expected), Int(got)) {}

EParameterType::EParameterType(PTypeInfo expected, PTypeInfo got)
    : EWrongArgument(Msg(14), TypeNameValue(expected), TypeNameValue(got)) {}

EArgumentCount::EArgumentCount(int expected, int got)
    : EWrongArgument(Msg(13), Int(expected), Int(got)) {}

EArgumentType::EArgumentType(PTypeInfo expected, PTypeInfo got)
    : EWrongArgument(Msg(14), TTypeUtilities::TypeToValue(expected),
                     TTypeUtilities::TypeToValue(got)) {}

EOperandCount::EOperandCount(int expected, int got)
    : EWrongArgument(Msg(15), Int(expected), Int(got)) {}

EUnknownLiteral::EUnknownLiteral(const String& value) : EZuvevoru(Quoted(17, value)) {}

EUnknownExpression::EUnknownExpression(const String& value) : EZuvevoru(Fill(18, {value})) {}

EUnsupportedExpressionType::EUnsupportedExpressionType(PTypeInfo t)
    : EZuvevoru(Quoted(19, TTypeUtilities::GetTypeName(t))) {}

EUnsupportedExpressionType::EUnsupportedExpressionType(const TValue& t)
    : EZuvevoru(Quoted(19, TConverterUtilities::SafeToString(t))) {}

EVariableNotFound::EVariableNotFound(const String& name) : EZuvevoru(Quoted(20, name)) {}

EUnknownOperator::EUnknownOperator(const String& sign) : EZuvevoru(Quoted(21, sign)) {}

EUnaryOperatorNotFound::EUnaryOperatorNotFound(const String& sign, PTypeInfo opnd)
    : EZuvevoru(Fill(22, {sign, TTypeUtilities::GetTypeName(opnd)})) {}

EBinaryOperatorNotFound::EBinaryOperatorNotFound(const String& sign, PTypeInfo opnd1,
                                                 PTypeInfo opnd2)
    : EZuvevoru(Fill(23, {sign, TTypeUtilities::GetTypeName(opnd1),
                          TTypeUtilities::GetTypeName(opnd2)})) {}

EFunctionNotFound::EFunctionNotFound(const String& signature) : EZuvevoru(Quoted(24, signature)) {}

ESlicingNotImplemented::ESlicingNotImplemented(const String& name)
    : EZuvevoru(Fill(25, {name})) {}

EOperatorDerivative::EOperatorDerivative(TOperatorType t)
    : EDerivative(Fill(26, {TOperatorTableUtilities::GetOperatorSign(t)})) {}

EOperationsDerivative::EOperationsDerivative(TBinaryOperationType t)
    : EDerivative(Fill(27, {BinaryOperationTypeName(t)})) {}

EFunctionDerivative EFunctionDerivative::Build(const String& func, int pcount, int acount) {
  return EFunctionDerivative(Fill(28, {FunctionHead(func, pcount, acount)}));
}

EFunctionDerivativeParameter EFunctionDerivativeParameter::Build(const String& func) {
  return EFunctionDerivativeParameter(Fill(29, {func}));
}

EOperationForbidden::EOperationForbidden(const String& op, PTypeInfo p1, PTypeInfo p2)
    : EZuvevoru(p2 != nullptr ? Fill(31, {op, TTypeUtilities::TypeToString(p1),
                                          TTypeUtilities::TypeToString(p2)})
                              : Fill(30, {op, TTypeUtilities::TypeToString(p1)})) {}

EExpressionIntegral::EExpressionIntegral(const String& expr) : EIntegral(Fill(32, {expr})) {}

EExpressionTypeIntegral::EExpressionTypeIntegral(const String& atype, const String& expr)
    : EIntegral(Fill(33, {atype, expr})) {}

EFunctionIntegralParameter EFunctionIntegralParameter::Build(const String& func) {
  return EFunctionIntegralParameter(Fill(35, {func}));
}

EFunctionIntegral EFunctionIntegral::Build(const String& func, int pcount, int acount) {
  return EFunctionIntegral(Fill(34, {FunctionHead(func, pcount, acount)}));
}

void CheckIndexRange(std::int64_t index, std::size_t count, std::int64_t first) {
  const auto extent = static_cast<std::int64_t>(count);
  if (index >= first && index - first < extent) return;
  const String range =
      count == 0 ? String(u"none")
                 : Rtl::IntToStr(first) + u".." + Rtl::IntToStr(first + extent - 1);
  throw EWrongArgument(u"Index out of range", TValue::FromString(range),
                       TValue::From(static_cast<std::int64_t>(index)));
}

}  // namespace Zuvevoru
