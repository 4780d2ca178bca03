// Zuvevoru.Messages: the engine's message table of 73 fixed texts ("%s" marks a place), each
// named; the number of a text is its name's value.
#pragma once

#include <array>
#include <string_view>

namespace Zuvevoru {

/// The texts of the table, in table order; the comment gives each text's start.
enum class TMessage : int {
  msgNullArgument = 0,                  // NULL argument not allowed.
  msgMethodArgument = 1,                // Method - %s, argument - %s.
  msgInvalidName = 2,                   // Invalid name - %s.
  msgExpectedGot = 3,                   // Expected %s got %s.
  msgOperationNotApplicable = 4,        // Operation %s not applicable for %s.
  msgVariableValueType = 5,             // Error of variable value type.
  msgIndexCount = 6,                    // Error of index count.
  msgIndexType = 7,                     // Error of index type.
  msgIndexNotInteger = 8,               // Index value is not Integer.
  msgArgumentNotInteger = 9,            // Argument value must be integer for %s.
  msgArgumentNegative = 10,             // Argument value must be nonnegative for %s.
  msgParameterCount = 11,               // Error of parameter count.
  msgParameterType = 12,                // Error of parameter type.
  msgArgumentCount = 13,                // Error of argument count.
  msgArgumentType = 14,                 // Error of argument type.
  msgOperandCount = 15,                 // Error of operand count.
  msgEmptyFormula = 16,                 // Empty formula.
  msgUnknownLiteral = 17,               // Unknown literal
  msgUnknownExpression = 18,            // Unknown expression %s.
  msgUnsupportedExpressionType = 19,    // Unsupported expression type
  msgVariableNotFound = 20,             // Variable NOT found
  msgUnknownOperator = 21,              // Unknown operator
  msgUnaryOperatorNotFound = 22,        // Unary operator %s not found for operand type %s.
  msgBinaryOperatorNotFound = 23,       // Binary operator %s not found for operand types %s and %s.
  msgFunctionNotFound = 24,             // Function not found
  msgSlicingNotImplemented = 25,        // Slicing not implemented for %s.
  msgOperatorDerivative = 26,           // Derivative not defined for %s operator.
  msgOperationsDerivative = 27,         // Derivative not defined for %s operations.
  msgFunctionDerivative = 28,           // Derivative not defined for function %s.
  msgParameterDerivative = 29,          // Function %s parameter(s) must not depend on ...
  msgForbiddenOperation = 30,           // Operation %s FORBIDDEN for %s type.
  msgForbiddenBinaryOperation = 31,     // Operation %s FORBIDDEN for %s and %s types.
  msgExpressionIntegral = 32,           // Integral cannot be evaluated for \"%s\" expression.
  msgExpressionTypeIntegral = 33,       // Integral not defined for %s expression type (%s).
  msgFunctionIntegral = 34,             // Integral not defined for function %s.
  msgParameterIntegral = 35,            // Function %s parameter(s) must not depend on ...
  msgIntegrationNotSupported = 36,      // Function %s not supported for integration.
  msgSyntaxError = 37,                  // Syntax error.
  msgUnexpectedParenthesis = 38,        // Unexpected paranthesis %s. It must be preceeded by %s.
  msgParenthesisExpectedButFound = 39,  // Paranthesis %s expected but %s found.
  msgParenthesisExpected = 40,          // Paranthesis %s expected.
  msgParenthesisMustBeClosed = 41,      // Paranthesis %s must be closed before %s symbol.
  msgSymbolParity = 42,                 // Error of symbol %s parity.
  msgInvalidConstruction = 43,          // Invalid construction %s.
  msgSymbolNotAllowed = 44,             // Symbol %s not allowed in an expression.
  msgInvalidFirstSymbol = 45,           // Symbol %s cannot be the first symbol in an expression.
  msgInvalidLastSymbol = 46,            // Symbol %s cannot be the last symbol in an expression.
  msgUnknownCommand = 47,               // Unknown command.
  msgUnknownStatement = 48,             // Unknown statement.
  msgUnknownItem = 49,                  // Unknown item.
  msgParametersNotAllowed = 50,         // Parameters not allowed.
  msgFunctionVariablesMustMatch = 51,   // Function variables must match.
  msgFunctionRemoved = 52,              // Function removed.
  msgFunctionCreated = 53,              // Function created.
  msgNullToIndexing = 54,               // NULL cannot be assigned to indexing expression.
  msgVariableRemoved = 55,              // Variable removed.
  msgVariableExists = 56,               // Variable already exists.
  msgVariableTypeMismatch = 57,         // Variable type mismatch: expected %s, got %s.
  msgVariableCreated = 58,              // Variable created.
  msgVariableAssigned = 59,             // Variable %s assigned: %s
  msgIndexedVariableExpected = 60,      // Indexed variable expexted.
  msgCannotBuildFormula = 61,           // Cannot build formula: %s.
  msgCannotCreateVariable = 62,         // Cannot create variable for type: %s.
  msgUnknownAssignment = 63,            // Unknown assignment.
  msgIfConditionType = 64,              // IF condition %s must return Boolean type but got %s.
  msgIfRunning = 65,                    // IF: %s=%s, running %s.
  msgRangeValueType = 66,               // Range value %s must be of Real type but got %s.
  msgRangeOrder = 67,        // Range values must be in ascending order but got %s and %s.
  msgDefiniteIntegral = 68,  // Definite integral not defined: \"%s\" has no value at %s=%s.
  msgOutOfMemory = 69,       // Out of memory.
  msgInternalFault = 70,     // Internal fault (%s).
  msgTooManyRounds = 71,     // Too many rounds: one calculation runs at most %s rounds ...
  msgIntegralDigits = 72,    // Definite integral not calculated: "%s" from %s to %s ...
};

inline constexpr int MessageCount = 73;
static_assert(static_cast<int>(TMessage::msgIntegralDigits) + 1 == MessageCount);

/// The text of the table named m; the empty text for a value outside the table.
std::u16string_view Message(TMessage m);

/// The text numbered number of a fixed table of texts (this one, the interpreter's); the empty
/// text for a number outside the table.
template <std::size_t N>
constexpr std::u16string_view TableText(const std::array<std::u16string_view, N>& table,
                                        int number) {
  if (number < 0 || static_cast<std::size_t>(number) >= N) return {};
  return table[static_cast<std::size_t>(number)];
}

}  // namespace Zuvevoru
