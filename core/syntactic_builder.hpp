// Zuvevoru.Syntactic.Builder: TBuilder, the composer of formula text from its pieces - function
// calls, index lists, unary and binary operations, vectors, matrices and blocks, derivatives,
// integrals, range assignments and sums or products over an index. What it writes, the parser
// reads back into the same pieces.
#pragma once

#include <string_view>
#include <vector>

#include "core/rtl/string.hpp"
#include "core/syntactic_elements.hpp"
#include "core/utilities_operators.hpp"

namespace Zuvevoru {

/// A list of text pieces.
using TStrings = std::vector<Rtl::String>;

/// Class functions only, without state. Items inside one bracket pair are separated by one
/// blank. Sizes that do not fit the arrays given (matrix and block item counts, derivative
/// orders, operator and enclose counts) raise EWrongArgument; nothing reads outside an array.
class TBuilder {
 public:
  TBuilder() = delete;

  /// The opening character, value and closing character; an empty value stays empty unless
  /// empty is true.
  static Rtl::String Surround(std::u16string_view value, TSymbolPair bounds, bool empty);

  /// The values joined by the separator; empty for no values.
  static Rtl::String MakeList(const TStrings& values, std::u16string_view separator);
  /// count copies of value joined by the separator, each followed by its number 0, 1, ... when
  /// addNumber is true; empty when count <= 0.
  static Rtl::String MakeList(std::u16string_view value, std::u16string_view separator, int count,
                              bool addNumber);
  /// count texts: value, followed by its number from 0 when addNumber is true; none when
  /// count <= 0.
  static TStrings MakeList(std::u16string_view value, int count, bool addNumber);
  /// Surround(MakeList(values, separator), bounds, empty).
  static Rtl::String MakeList(const TStrings& values, std::u16string_view separator,
                              TSymbolPair bounds, bool empty);
  /// Every value surrounded by the pair (empty values too), concatenated: [i][j].
  static Rtl::String MakeMultilist(const TStrings& values, TSymbolPair bounds);

  /// [i][j]; empty for no indexes.
  static Rtl::String BuildArrayIndexes(const TStrings& indexes);
  /// {p q}; empty when there are no parameters or they join to nothing.
  static Rtl::String BuildFunctionParameters(const TStrings& parameters);
  /// (a b); () when there are no arguments.
  static Rtl::String BuildFunctionArguments(const TStrings& arguments);
  /// m[i][j].
  static Rtl::String BuildArrayItem(std::u16string_view name, const TStrings& indexes);
  /// root{3}(x); f() for a call without parameters or arguments.
  static Rtl::String BuildFunction(std::u16string_view name, const TStrings& parameters,
                                   const TStrings& arguments);

  /// A prefix, postfix or outfix operation; the operand in parentheses when enclose is true
  /// (also an empty one). An outfix sign is its two characters, opening and closing. Any other
  /// position raises ENotImplemented "Build unary operator: position = <value name>".
  static Rtl::String BuildUnaryOperation(std::u16string_view op, std::u16string_view operand,
                                         TOperatorPosition position, bool enclose);
  /// n operands with n - 1 signs between them; enclose is empty (nothing enclosed) or holds one
  /// flag per operand. No operands give the empty text.
  static Rtl::String BuildBinaryOperations(const TStrings& operands, const TStrings& operators,
                                           const std::vector<bool>& enclose);

  /// [1 2 3]; [] for no items.
  static Rtl::String BuildVector(const TStrings& items);
  /// m * n items row by row: [[1 2] [3 4]].
  static Rtl::String BuildMatrix(const TStrings& items, int m, int n);
  /// m * n * k items, m matrices of n rows and k columns: [[[1 2] [3 4]] [[5 6] [7 8]]].
  static Rtl::String BuildBlock(const TStrings& items, int m, int n, int k);

  /// ∂²f/∂x∂y: one order per variable, each order and their sum 0 to 9 (one superscript digit,
  /// written only when the order is not 1).
  static Rtl::String BuildDerivative(std::u16string_view operand, bool enclose,
                                     const TStrings& vars, const std::vector<int>& orders);
  /// ∫f∂t{0 1}: the variable only when given, the limits only when one of them is given.
  static Rtl::String BuildIntegral(std::u16string_view operand, std::u16string_view ivar,
                                   std::u16string_view lim1, std::u16string_view lim2,
                                   bool enclose);
  /// k=1:10.
  static Rtl::String BuildRangeAssignment(std::u16string_view rvar, std::u16string_view lim1,
                                          std::u16string_view lim2);
  /// ∑k^2{k=1:10}; an empty operand is never enclosed.
  static Rtl::String BuildSequence(std::u16string_view sname, std::u16string_view operand,
                                   std::u16string_view svar, std::u16string_view lim1,
                                   std::u16string_view lim2, bool enclose);
};

}  // namespace Zuvevoru
