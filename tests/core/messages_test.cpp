// The message table and the message every exception class composes.
#include <gtest/gtest.h>

#include <functional>

#include "core/exceptions.hpp"
#include "core/messages.hpp"
#include "message_table.hpp"

using namespace Zuvevoru;

namespace {

TEST(MessageTable, TextsAreFixed) {
  // A sample across the table, with the texts' own spelling and line breaks.
  // Each name keeps its number: the number is the text's place in the table.
  using enum TMessage;
  // The lookup and the count are passed together with the sampled names. Each listed name must
  // keep both its index and its exact text, \r breaks included.
  TestSupport::ExpectTexts<TMessage>(
      Message, MessageCount,
      {
          {msgNullArgument, 0, u"NULL argument not allowed."},
          {msgArgumentNotInteger, 9, u"Argument value must be integer for %s."},
          {msgUnknownLiteral, 17, u"Unknown literal"},
          {msgOperatorDerivative, 26,
           u"Derivative not defined for %s operator.\rDerivative can be calculated for the "
           u"operand(s) not depending on the variable."},
          {msgExpressionIntegral, 32, u"Integral cannot be evaluated for \"%s\" expression."},
          {msgIntegrationNotSupported, 36,
           u"Function %s not supported for integration.\rOnly 1-argument functions allowed"},
          {msgUnexpectedParenthesis, 38, u"Unexpected paranthesis %s. It must be preceeded by %s."},
          {msgIndexedVariableExpected, 60, u"Indexed variable expexted."},
          {msgRangeOrder, 67, u"Range values must be in ascending order but got %s and %s."},
          {msgDefiniteIntegral, 68,
           u"Definite integral not defined: \"%s\" has no value at %s=%s."},
          {msgOutOfMemory, 69, u"Out of memory."},
          {msgInternalFault, 70, u"Internal fault (%s)."},
          {msgTooManyRounds, 71,
           u"Too many rounds: one calculation runs at most %s rounds of sums, products and FOR "
           u"loops together (a costly term or loop round counts as several)."},
      });
}

// Covers the whole table through the same lookup and count, not just the sample above.
TEST(MessageTable, NoGapNoDuplicate) { TestSupport::ExpectNoGapNoDuplicate(Message, MessageCount); }

// One row of the composed-message table. Name labels a failure, Make builds the exception and
// returns its message, and Expected is the exact text.
struct TMessageCase {
  const char* Name;
  // Deferred, so each exception is constructed only when its row is checked in the loop.
  std::function<String()> Make;
  const char16_t* Expected;
};

// Lets a row name the exception class and its constructor arguments in one expression while
// postponing construction.
template <class E, class... A>
std::function<String()> Compose(A... args) {
  // [=] copies the arguments into the closure. Each call constructs a fresh E, reads its message
  // and discards the object.
  return [=] { return E(args...).Message(); };
}

TEST(ExceptionFamily, ComposedMessages) {
  using Rtl::IntegerType;
  // The rows show how each class composes its text. EWrongArgument appends " Expected 6 got 5." to
  // the given text. A null PTypeInfo prints as NULL. EOperationForbidden says "type" with one type
  // and "types" with two. otFactorial prints as "!". EZuvevoru, EDerivative and EIntegral keep
  // their text unchanged.
  const TMessageCase cases[] = {
      {"EZuvevoru", Compose<EZuvevoru>(String(u"plain")), u"plain"},
      {"EWrongArgument",
       Compose<EWrongArgument>(String(u"Array Formula items count"), TValue::FromInteger(6),
                               TValue::FromInteger(5)),
       u"Array Formula items count Expected 6 got 5."},
      {"EWrongArgument with reals and texts",
       Compose<EWrongArgument>(String(u"Range"), TValue::From(2.5), TValue::FromString(u"x")),
       u"Range Expected 2.5 got x."},
      {"ENULLArgument", Compose<ENULLArgument>(String(u"Variable Formula"), String(u"Variable")),
       u"NULL argument not allowed. Method - Variable Formula, argument - Variable."},
      {"EOperationNotApplicable",
       Compose<EOperationNotApplicable>(TValue::FromString(u"Simplify"), TValue::From(true)),
       u"Operation Simplify not applicable for True."},
      {"EIntegerValue", Compose<EIntegerValue>(String(u"!")),
       u"Argument value must be integer for !."},
      {"ENonnegativeValue", Compose<ENonnegativeValue>(String(u"!")),
       u"Argument value must be nonnegative for !."},
      {"EInvalidName", Compose<EInvalidName>(String(u"2x")), u"Invalid name - 2x."},
      {"EIndexCount", Compose<EIndexCount>(2, 1), u"Error of index count. Expected 2 got 1."},
      {"EIndexType", Compose<EIndexType>(FloatInfo(), BooleanInfo()),
       u"Error of index type. Expected TFloat got Boolean."},
      {"EIndexValue", Compose<EIndexValue>(), u"Index value is not Integer."},
      {"EParameterCount", Compose<EParameterCount>(1, 0),
       u"Error of parameter count. Expected 1 got 0."},
      {"EParameterType", Compose<EParameterType>(FloatInfo(), BooleanInfo()),
       u"Error of argument type. Expected TFloat got Boolean."},
      {"EArgumentCount", Compose<EArgumentCount>(2, 1),
       u"Error of argument count. Expected 2 got 1."},
      {"EArgumentType", Compose<EArgumentType>(FloatInfo(), BooleanInfo()),
       u"Error of argument type. Expected TFloat got Boolean."},
      {"EArgumentType without a type", Compose<EArgumentType>(FloatInfo(), PTypeInfo{}),
       u"Error of argument type. Expected TFloat got NULL."},
      {"EOperandCount", Compose<EOperandCount>(4, 3), u"Error of operand count. Expected 4 got 3."},
      {"EUnknownLiteral", Compose<EUnknownLiteral>(String(u"1x")), u"Unknown literal \"1x\"."},
      {"EUnknownExpression", Compose<EUnknownExpression>(String(u"a$b")),
       u"Unknown expression a$b."},
      {"EUnsupportedExpressionType", Compose<EUnsupportedExpressionType>(PTypeInfo{}),
       u"Unsupported expression type \"NULL\"."},
      {"EUnsupportedExpressionType of a value",
       Compose<EUnsupportedExpressionType>(TValue::From(1.5)),
       u"Unsupported expression type \"1.5\"."},
      {"EVariableNotFound", Compose<EVariableNotFound>(String(u"x")), u"Variable NOT found \"x\"."},
      {"EUnknownOperator", Compose<EUnknownOperator>(String(u"$")), u"Unknown operator \"$\"."},
      {"EUnaryOperatorNotFound", Compose<EUnaryOperatorNotFound>(String(u"!"), BooleanInfo()),
       u"Unary operator ! not found for operand type Boolean."},
      {"EBinaryOperatorNotFound",
       Compose<EBinaryOperatorNotFound>(String(u"+"), BooleanInfo(), FloatInfo()),
       u"Binary operator + not found for operand types Boolean and TFloat."},
      {"EFunctionNotFound", Compose<EFunctionNotFound>(String(u"f(TFloat)")),
       u"Function not found \"f(TFloat)\"."},
      {"ESlicingNotImplemented", Compose<ESlicingNotImplemented>(String(u"m")),
       u"Slicing not implemented for m."},
      {"EDerivative", Compose<EDerivative>(String(u"d")), u"d"},
      {"EOperatorDerivative", Compose<EOperatorDerivative>(TOperatorType::otFactorial),
       u"Derivative not defined for ! operator.\rDerivative can be calculated for the operand(s) "
       u"not depending on the variable."},
      {"EOperationsDerivative", Compose<EOperationsDerivative>(TBinaryOperationType::botLogical),
       u"Derivative not defined for botLogical operations.\rDerivative can be calculated for the "
       u"operations not depending on the variable."},
      {"EOperationForbidden with one type",
       Compose<EOperationForbidden>(String(u"Sort"), FloatInfo(), PTypeInfo{}),
       u"Operation Sort FORBIDDEN for TFloat type."},
      {"EOperationForbidden with two types",
       Compose<EOperationForbidden>(String(u"Sort"), FloatInfo(), IntegerType()),
       u"Operation Sort FORBIDDEN for TFloat and Integer types."},
      {"EIntegral", Compose<EIntegral>(String(u"i")), u"i"},
      {"EExpressionIntegral", Compose<EExpressionIntegral>(String(u"x!")),
       u"Integral cannot be evaluated for \"x!\" expression."},
      {"EExpressionTypeIntegral",
       Compose<EExpressionTypeIntegral>(String(u"TFactorial"), String(u"x!")),
       u"Integral not defined for TFactorial expression type (x!)."},
      {"EDefiniteIntegral",
       Compose<EDefiniteIntegral>(String(u"1/x"), String(u"x"), TValue::From(TFloat(-0.5))),
       u"Definite integral not defined: \"1/x\" has no value at x=-0.5."},
  };
  // Name is streamed into the failure output, so a mismatch identifies its row.
  for (const auto& c : cases) EXPECT_EQ(Rtl::ToUtf8(c.Make()), Rtl::ToUtf8(c.Expected)) << c.Name;
}

// EXPECT_THROW passes only when the thrown object is caught as the named class, so each line
// checks one link of the hierarchy, from EIndexCount up to Rtl::Exception.
TEST(ExceptionFamily, EveryClassIsAnEngineException) {
  EXPECT_THROW(throw EIndexCount(1, 2), EWrongArgument);
  EXPECT_THROW(throw EExpressionIntegral(u"x"), EIntegral);
  // A default TValue serves as the point, since only the class is checked here and not the text.
  EXPECT_THROW(throw EDefiniteIntegral(u"x", u"x", TValue()), EIntegral);
  EXPECT_THROW(throw EVariableNotFound(u"x"), EZuvevoru);
  EXPECT_THROW(throw EZuvevoru(u"x"), Rtl::Exception);
}

}  // namespace
