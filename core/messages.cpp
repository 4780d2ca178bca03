// Zuvevoru.Messages: the engine's message table.
#include "core/messages.hpp"

#include "core/rtl/exceptions.hpp"

namespace Zuvevoru {

namespace {

// The texts never change; a carriage return inside a text belongs to it.
constexpr std::array<std::u16string_view, MessageCount> Table = {
    u"NULL argument not allowed.",
    u"Method - %s, argument - %s.",
    u"Invalid name - %s.",
    u"Expected %s got %s.",
    u"Operation %s not applicable for %s.",
    u"Error of variable value type.",
    u"Error of index count.",
    u"Error of index type.",
    u"Index value is not Integer.",
    u"Argument value must be integer for %s.",
    u"Argument value must be nonnegative for %s.",
    u"Error of parameter count.",
    u"Error of parameter type.",
    u"Error of argument count.",
    u"Error of argument type.",
    u"Error of operand count.",
    u"Empty formula.",
    u"Unknown literal",
    u"Unknown expression %s.",
    u"Unsupported expression type",
    u"Variable NOT found",
    u"Unknown operator",
    u"Unary operator %s not found for operand type %s.",
    u"Binary operator %s not found for operand types %s and %s.",
    u"Function not found",
    u"Slicing not implemented for %s.",
    u"Derivative not defined for %s operator.\rDerivative can be calculated for the operand(s) not "
    u"depending on the variable.",
    u"Derivative not defined for %s operations.\rDerivative can be calculated for the operations "
    u"not depending on the variable.",
    u"Derivative not defined for function %s.\rDerivative can be calculated for the argument(s) "
    u"not depending on the variable.",
    u"Function %s parameter(s) must not depend on variable for derivation.",
    u"Operation %s FORBIDDEN for %s type.",
    u"Operation %s FORBIDDEN for %s and %s types.",
    u"Integral cannot be evaluated for \"%s\" expression.",
    u"Integral not defined for %s expression type (%s).",
    u"Integral not defined for function %s.\rIntegral can be calculated for the argument(s) not "
    u"depending on the variable.",
    u"Function %s parameter(s) must not depend on variable for integration.",
    u"Function %s not supported for integration.\rOnly 1-argument functions allowed",
    u"Syntax error.",
    u"Unexpected paranthesis %s. It must be preceeded by %s.",
    u"Paranthesis %s expected but %s found.",
    u"Paranthesis %s expected.",
    u"Paranthesis %s must be closed before %s symbol.",
    u"Error of symbol %s parity.",
    u"Invalid construction %s.",
    u"Symbol %s not allowed in an expression.",
    u"Symbol %s cannot be the first symbol in an expression.",
    u"Symbol %s cannot be the last symbol in an expression.",
    u"Unknown command.",
    u"Unknown statement.",
    u"Unknown item.",
    u"Parameters not allowed.",
    u"Function variables must match.",
    u"Function removed.",
    u"Function created.",
    u"NULL cannot be assigned to indexing expression.",
    u"Variable removed.",
    u"Variable already exists.",
    u"Variable type mismatch: expected %s, got %s.",
    u"Variable created.",
    u"Variable %s assigned: %s",
    u"Indexed variable expexted.",
    u"Cannot build formula: %s.",
    u"Cannot create variable for type: %s.",
    u"Unknown assignment.",
    u"IF condition %s must return Boolean type but got %s.",
    u"IF: %s=%s, running %s.",
    u"Range value %s must be of Real type but got %s.",
    u"Range values must be in ascending order but got %s and %s.",
    u"Definite integral not defined: \"%s\" has no value at %s=%s.",
    Rtl::SOutOfMemory,  // what the standard library raises, as Rtl::ExceptionMessage names it
    Rtl::SInternalFault,
    u"Too many rounds: one calculation runs at most %s rounds of sums, products and FOR loops "
    u"together (a costly term or loop round counts as several).",
    u"Definite integral not calculated: \"%s\" from %s to %s cancels into rounding, fewer than "
    u"9 digits would be right.",
};

}  // namespace

// Turns the name into its number and lets TableText pick the entry, so the order of Table must
// match the numbers in TMessage one for one: msgSyntaxError is 37 and gives Table[37], "Syntax
// error." A value cast from a number outside 0..72, such as static_cast<TMessage>(73) or -1, fails
// TableText's range check and gives the empty text instead of reading past the array. A new text
// therefore needs its enumerator at the same place and a raised MessageCount. Any text missing
// from the initializer list would leave an empty view at the end of the array.
std::u16string_view Message(TMessage m) { return TableText(Table, static_cast<int>(m)); }

}  // namespace Zuvevoru
