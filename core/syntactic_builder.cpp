// Zuvevoru.Syntactic.Builder: composing formula text.
#include "core/syntactic_builder.hpp"

#include <algorithm>
#include <cstdint>

#include "core/exceptions.hpp"

namespace Zuvevoru {

using Rtl::String;

namespace {

// Written after the operand's derivative sign, before each derivative variable and before the
// variable of an integral.
constexpr Rtl::Char PartialSign = u'\u2202';   // ∂
constexpr Rtl::Char IntegralSign = u'\u222B';  // ∫
// Caps each derivative order and their sum, so that OrderText always indexes a single entry of
// SuperscriptDigits.
constexpr int LargestOrder = 9;                // one superscript digit

TValue Count(std::size_t n) { return TValue::From(static_cast<std::int64_t>(n)); }

/// Refuses an array whose length is not the one its companion arguments promise.
void CheckCount(const char16_t* what, std::size_t expected, std::size_t got) {
  // Reports the expected length first, then the one received.
  if (expected != got) throw EWrongArgument(what, Count(expected), Count(got));
}

/// Refuses items whose count is not the product of the sizes. A negative size is refused
/// itself; a product beyond 64 bits can never match and is reported as a real.
void CheckItems(const char16_t* what, std::initializer_list<int> sizes, std::size_t got) {
  // Kept exact until a multiplication overflows; later sizes are then skipped by the
  // short-circuit, and only the double goes on multiplying. Sizes {3, 4} need exactly 12 items; a
  // zero size needs none.
  std::int64_t product = 1;
  double approximate = 1;
  bool overflow = false;
  for (const int size : sizes) {
    if (size < 0) {
      throw EWrongArgument(what, TValue::FromString(u"0 or more"), TValue::FromInteger(size));
    }
    approximate *= size;
    overflow = overflow || __builtin_mul_overflow(product, size, &product);
  }
  // The exact product is unusable here, so the double approximation is reported as the expected
  // count.
  if (overflow) throw EWrongArgument(what, TValue::From(approximate), Count(got));
  CheckCount(what, static_cast<std::size_t>(product), got);
}

/// The superscript digit of an order, none for the order 1.
String OrderText(int order) {
  // Precondition: order is 0 to 9, as checked by CheckOrder. Order 0 still writes the zero digit.
  if (order == 1) return String();
  return String(1, SuperscriptDigits[static_cast<std::size_t>(order)]);
}

void CheckOrder(const char16_t* what, int order) {
  // A negative order reports 0 as the bound; an order above 9 reports LargestOrder.
  if (order < 0) throw EWrongArgument(what, TValue::FromInteger(0), TValue::FromInteger(order));
  if (order > LargestOrder) {
    throw EWrongArgument(what, TValue::FromInteger(LargestOrder), TValue::FromInteger(order));
  }
}

String Enclosed(std::u16string_view operand, bool enclose) {
  // With enclose, even an empty operand becomes "()".
  if (!enclose) return String(operand);
  return String(1, Parentheses.FOpening) + String(operand) + Parentheses.FClosing;
}

/// The rows of items, each run of size items becoming one text made by row.
template <class TRow>
TStrings Rows(const TStrings& items, std::size_t rows, std::size_t size, TRow row) {
  // Precondition: items holds at least rows * size entries; callers run CheckItems first. Items 1
  // 2 3 4 with rows 2 and size 2 give row(1 2) and row(3 4).
  TStrings texts;
  texts.reserve(rows);
  for (std::size_t r = 0; r < rows; ++r) {
    const auto first = items.begin() + static_cast<std::ptrdiff_t>(r * size);
    texts.push_back(row(TStrings(first, first + static_cast<std::ptrdiff_t>(size))));
  }
  return texts;
}

}  // namespace

String TBuilder::Surround(std::u16string_view value, TSymbolPair bounds, bool empty) {
  // An empty value with empty false gives no text at all, not the bare pair. This is how a call
  // without parameters loses its braces.
  if (value.empty() && !empty) return String();
  String text(1, bounds.FOpening);
  text += value;
  text += bounds.FClosing;
  return text;
}

String TBuilder::MakeList(const TStrings& values, std::u16string_view separator) {
  String text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += separator;
    text += values[i];
  }
  return text;
}

String TBuilder::MakeList(std::u16string_view value, std::u16string_view separator, int count,
                          bool addNumber) {
  return MakeList(MakeList(value, count, addNumber), separator);
}

TStrings TBuilder::MakeList(std::u16string_view value, int count, bool addNumber) {
  TStrings texts;
  // Returning here keeps a negative count away from the size_t cast in reserve.
  if (count <= 0) return texts;
  texts.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    String text(value);
    // Value "x" with count 3 gives x0, x1, x2.
    if (addNumber) text += Rtl::IntToStr(i);
    texts.push_back(std::move(text));
  }
  return texts;
}

String TBuilder::MakeList(const TStrings& values, std::u16string_view separator, TSymbolPair bounds,
                          bool empty) {
  return Surround(MakeList(values, separator), bounds, empty);
}

String TBuilder::MakeMultilist(const TStrings& values, TSymbolPair bounds) {
  String text;
  // Empty values are surrounded too: {"i", ""} gives [i][].
  for (const String& value : values) text += Surround(value, bounds, true);
  return text;
}

String TBuilder::BuildArrayIndexes(const TStrings& indexes) {
  return MakeMultilist(indexes, Brackets);
}

String TBuilder::BuildFunctionParameters(const TStrings& parameters) {
  return MakeList(parameters, u" ", Braces, false);
}

String TBuilder::BuildFunctionArguments(const TStrings& arguments) {
  return MakeList(arguments, u" ", Parentheses, true);
}

String TBuilder::BuildArrayItem(std::u16string_view name, const TStrings& indexes) {
  return String(name) + BuildArrayIndexes(indexes);
}

String TBuilder::BuildFunction(std::u16string_view name, const TStrings& parameters,
                               const TStrings& arguments) {
  return String(name) + BuildFunctionParameters(parameters) + BuildFunctionArguments(arguments);
}

String TBuilder::BuildUnaryOperation(std::u16string_view op, std::u16string_view operand,
                                     TOperatorPosition position, bool enclose) {
  const String text = Enclosed(operand, enclose);
  switch (position) {
    case TOperatorPosition::opPrefix:
      return String(op) + text;
    case TOperatorPosition::opPostfix:
      return text + String(op);
    case TOperatorPosition::opOutfix:
      // The two characters of the sign go around the operand.
      if (op.size() < 2) {
        // Only the first two characters are used: op[0] opens and op[1] closes, so "||" around x
        // gives |x|. Extra characters are ignored.
        throw EWrongArgument(u"Outfix operator sign length", TValue::FromInteger(2),
                             Count(op.size()));
      }
      return op[0] + text + op[1];
    default:
      throw Rtl::ENotImplemented(u"Build unary operator: position = " +
                                 OperatorPositionName(position));
  }
}

String TBuilder::BuildBinaryOperations(const TStrings& operands, const TStrings& operators,
                                       const std::vector<bool>& enclose) {
  // Returning early keeps operands.size() - 1 from wrapping around below zero.
  if (operands.empty()) return String();
  // Operands {a, b, c} with operators {+, *} give a+b*c.
  CheckCount(u"Binary operators count", operands.size() - 1, operators.size());
  if (!enclose.empty()) CheckCount(u"Binary enclose count", operands.size(), enclose.size());
  // With an empty enclose, every operand is written bare.
  const auto flag = [&enclose](std::size_t i) { return !enclose.empty() && enclose[i]; };
  String text = Enclosed(operands[0], flag(0));
  for (std::size_t i = 1; i < operands.size(); ++i) {
    text += operators[i - 1];
    text += Enclosed(operands[i], flag(i));
  }
  return text;
}

String TBuilder::BuildVector(const TStrings& items) {
  return MakeList(items, u" ", VectorBrackets, true);
}

String TBuilder::BuildMatrix(const TStrings& items, int m, int n) {
  // Checking before Rows keeps Rows from reading past items. With m = 2, n = 2 and items 1 2 3 4
  // the result is [[1 2] [3 4]].
  CheckItems(u"Matrix items count", {m, n}, items.size());
  return BuildVector(Rows(items, static_cast<std::size_t>(m), static_cast<std::size_t>(n),
                          [](const TStrings& row) { return BuildVector(row); }));
}

String TBuilder::BuildBlock(const TStrings& items, int m, int n, int k) {
  CheckItems(u"Block items count", {m, n, k}, items.size());
  // Each of the m layers takes n * k consecutive items and is written as an n by k matrix. With m
  // = n = k = 2, items 1 to 8 give [[[1 2] [3 4]] [[5 6] [7 8]]].
  const auto size = static_cast<std::size_t>(n) * static_cast<std::size_t>(k);
  return BuildVector(Rows(items, static_cast<std::size_t>(m), size,
                          [n, k](const TStrings& layer) { return BuildMatrix(layer, n, k); }));
}

String TBuilder::BuildDerivative(std::u16string_view operand, bool enclose, const TStrings& vars,
                                 const std::vector<int>& orders) {
  CheckCount(u"Derivative orders count", vars.size(), orders.size());
  String denominator;
  int total = 0;
  for (std::size_t i = 0; i < vars.size(); ++i) {
    // Each order is checked before OrderText uses it as an index.
    CheckOrder(u"Derivative order", orders[i]);
    denominator += PartialSign;
    denominator += vars[i];
    // A name that ends in a superscript digit (x²) keeps the order 1 written: the digit would
    // read as its order.
    const bool endsInDigit =
        !vars[i].empty() && std::find(SuperscriptDigits.begin(), SuperscriptDigits.end(),
                                      vars[i].back()) != SuperscriptDigits.end();
    // Vars {x, y} with orders {1, 1} give the denominator ∂x∂y. A variable x² with order 1 gives
    // ∂x²¹.
    denominator +=
        orders[i] == 1 && endsInDigit ? String(1, SuperscriptDigits[1]) : OrderText(orders[i]);
    total += orders[i];  // at most 9 per variable checked so far: no overflow before the test
    // The sum is checked after every addition. The call throws at the first variable that takes
    // the total above 9, so orders {5, 5} fail at y.
    CheckOrder(u"Derivative total order", total);
  }
  // Continuing the example, total 2 gives ∂²f/∂x∂y. With no variables the denominator is empty and
  // the total 0 writes the zero digit.
  return PartialSign + OrderText(total) + Enclosed(operand, enclose) + u"/" + denominator;
}

String TBuilder::BuildIntegral(std::u16string_view operand, std::u16string_view ivar,
                               std::u16string_view lim1, std::u16string_view lim2, bool enclose) {
  // The order is sign, operand, then ∂ and the variable, then the limits in braces.
  String text = IntegralSign + Enclosed(operand, enclose);
  if (!ivar.empty()) {
    text += PartialSign;
    text += ivar;
  }
  // Both limits and the blank between them are written once either limit is given: lim1 "0" alone
  // gives {0 }.
  if (!lim1.empty() || !lim2.empty()) {
    text += Braces.FOpening;
    text += lim1;
    text += u' ';
    text += lim2;
    text += Braces.FClosing;
  }
  return text;
}

String TBuilder::BuildRangeAssignment(std::u16string_view rvar, std::u16string_view lim1,
                                      std::u16string_view lim2) {
  // Plain concatenation with no checks: k, 1 and 10 give k=1:10, and empty parts leave only the =
  // and :.
  return String(rvar) + u"=" + String(lim1) + u":" + String(lim2);
}

String TBuilder::BuildSequence(std::u16string_view sname, std::u16string_view operand,
                               std::u16string_view svar, std::u16string_view lim1,
                               std::u16string_view lim2, bool enclose) {
  // The range is always braced, even when all three parts are empty. ∑, k^2, k, 1, 10 give
  // ∑k^2{k=1:10}.
  return String(sname) + Enclosed(operand, enclose && !operand.empty()) +
         Surround(BuildRangeAssignment(svar, lim1, lim2), Braces, true);
}

}  // namespace Zuvevoru
