// The formula text composer: every composing function, its empty-text rules, and the refusal of
// sizes that do not fit the arrays given.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/exceptions.hpp"
#include "core/syntactic_builder.hpp"

using namespace Zuvevoru;
using Rtl::String;

namespace {

// Converts the composed UTF-16 text to UTF-8, so gtest can print both sides of a failed comparison
// readably.
std::string Utf8(std::u16string_view s) { return Rtl::ToUtf8(s); }

// The composition is held as a function so that it runs inside ExpectTexts. A case that throws
// leaves the loop, and the remaining cases of that test do not run.
struct TTextCase {
  const char* Name;
  std::function<String()> Compose;
  const char* Expected;
};

// Compares each composed text with its expected UTF-8 string and names the case on a mismatch.
void ExpectTexts(std::initializer_list<TTextCase> cases) {
  for (const TTextCase& c : cases) EXPECT_EQ(Utf8(c.Compose()), c.Expected) << c.Name;
}

/// The composition raises exactly E with exactly that message.
template <class E>
void ExpectFailure(const std::function<String()>& compose, const char* message) {
  // Any exception of another type escapes this helper, and gtest reports it as a failure of the
  // whole test. A normal return is recorded as a missing exception.
  try {
    compose();
    ADD_FAILURE() << "no exception, expected: " << message;
  } catch (const E& e) {
    EXPECT_EQ(Utf8(e.Message()), message);
  }
}

using TB = TBuilder;
using TP = TOperatorPosition;

TEST(Builder, ListsAndSurroundings) {
  // Surround writes nothing for an empty text unless its last flag keeps the pair, so "surround
  // empty" gives "" and "surround empty kept" gives "()". Numbered copies take the suffixes 0 to
  // n-1, and a count of zero or below gives no text.
  ExpectTexts({
      {"surround", [] { return TB::Surround(u"x", Parentheses, false); }, "(x)"},
      {"surround empty", [] { return TB::Surround(u"", Parentheses, false); }, ""},
      {"surround empty kept", [] { return TB::Surround(u"", Parentheses, true); }, "()"},
      {"join",
       [] {
         // The separator goes only between items, so three items give two separators and no
         // trailing one.
         return TB::MakeList({u"a", u"b", u"c"}, u", ");
       },
       "a, b, c"},
      {"join none", [] { return TB::MakeList(TStrings{}, u", "); }, ""},
      {"copies numbered", [] { return TB::MakeList(u"x", u",", 3, true); }, "x0,x1,x2"},
      {"copies plain", [] { return TB::MakeList(u"x", u" ", 2, false); }, "x x"},
      {"no copies", [] { return TB::MakeList(u"x", u",", 0, true); }, ""},
      {"negative copies", [] { return TB::MakeList(u"x", u",", -2, true); }, ""},
      {"bounded",
       [] {
         // The bounded form is the join wrapped in the pair, and an empty list yields no brackets
         // at all.
         return TB::MakeList({u"a", u"b"}, u" ", Braces, false);
       },
       "{a b}"},
      {"bounded empty", [] { return TB::MakeList(TStrings{}, u" ", Braces, false); }, ""},
      {"multilist",
       [] {
         // Each item is wrapped on its own and the results are set side by side with no separator,
         // so two items give "[i][j]".
         return TB::MakeMultilist({u"i", u"j"}, Brackets);
       },
       "[i][j]"},
      {"multilist none", [] { return TB::MakeMultilist({}, Brackets); }, ""},
      {"indexes",
       [] {
         // Indexes keep their brackets even for one empty index, so {""} gives "[]", while an
         // empty list gives nothing.
         return TB::BuildArrayIndexes({u"i", u"j"});
       },
       "[i][j]"},
      {"one empty index", [] { return TB::BuildArrayIndexes({u""}); }, "[]"},
      {"no indexes", [] { return TB::BuildArrayIndexes({}); }, ""},
      {"parameters",
       [] {
         // Parameters go in braces joined by a blank, and the braces vanish when the joined text
         // is empty; this is why a single empty parameter in BuildFunction leaves "f(x)".
         return TB::BuildFunctionParameters({u"p", u"q"});
       },
       "{p q}"},
      {"no parameters", [] { return TB::BuildFunctionParameters({}); }, ""},
      {"arguments",
       [] {
         // Arguments keep their parentheses even for an empty list, which is why a bare call reads
         // "f()".
         return TB::BuildFunctionArguments({u"a", u"b"});
       },
       "(a b)"},
      {"no arguments", [] { return TB::BuildFunctionArguments({}); }, "()"},
      {"array item",
       [] {
         // The array name is followed directly by its indexes in the BuildArrayIndexes form.
         return TB::BuildArrayItem(u"m", {u"i", u"j"});
       },
       "m[i][j]"},
      {"function", [] { return TB::BuildFunction(u"root", {u"3"}, {u"x"}); }, "root{3}(x)"},
      {"bare call", [] { return TB::BuildFunction(u"f", {}, {}); }, "f()"},
      {"empty parameter", [] { return TB::BuildFunction(u"f", {u""}, {u"x"}); }, "f(x)"},
      {"range", [] { return TB::BuildRangeAssignment(u"k", u"1", u"10"); }, "k=1:10"},
  });
  // The overload without a separator returns the copies as a list rather than as joined text.
  const TStrings numbered = TB::MakeList(u"a", 3, true);
  EXPECT_EQ(numbered, (TStrings{u"a0", u"a1", u"a2"}));
  EXPECT_EQ(TB::MakeList(u"a", 2, false), (TStrings{u"a", u"a"}));
  // A negative count gives an empty list instead of raising.
  EXPECT_TRUE(TB::MakeList(u"a", -1, true).empty());
}

TEST(Builder, UnaryOperations) {
  // An outfix sign of two characters splits into an opening first and a closing second, so "||"
  // around x gives "|x|". The enclosed flag wraps the operand in parentheses even when it is
  // empty, giving "-()".
  ExpectTexts({
      {"prefix enclosed", [] { return TB::BuildUnaryOperation(u"-", u"x+1", TP::opPrefix, true); },
       "-(x+1)"},
      {"postfix", [] { return TB::BuildUnaryOperation(u"!", u"n", TP::opPostfix, false); }, "n!"},
      {"root sign", [] { return TB::BuildUnaryOperation(u"√", u"x", TP::opPrefix, false); }, "√x"},
      {"bars", [] { return TB::BuildUnaryOperation(u"||", u"x", TP::opOutfix, false); }, "|x|"},
      {"double bars", [] { return TB::BuildUnaryOperation(u"‖‖", u"v", TP::opOutfix, false); },
       "‖v‖"},
      {"empty enclosed", [] { return TB::BuildUnaryOperation(u"-", u"", TP::opPrefix, true); },
       "-()"},
  });
  // Infix and unknown positions are not written by this function and raise ENotImplemented naming
  // the position.
  ExpectFailure<Rtl::ENotImplemented>(
      [] { return TB::BuildUnaryOperation(u"+", u"x", TP::opInfix, false); },
      "Build unary operator: position = opInfix");
  ExpectFailure<Rtl::ENotImplemented>(
      [] { return TB::BuildUnaryOperation(u"+", u"x", TP::opUnknown, false); },
      "Build unary operator: position = opUnknown");
  // A one-character outfix sign has no closing character to write.
  ExpectFailure<EWrongArgument>(
      [] { return TB::BuildUnaryOperation(u"|", u"x", TP::opOutfix, false); },
      "Outfix operator sign length Expected 2 got 1.");
}

TEST(Builder, BinaryOperations) {
  // Operators go between consecutive operands in order, and no precedence is applied, so with no
  // flags "a+b" stays bare in "a+b*c/d". An empty flag list encloses no operand.
  ExpectTexts({
      {"second enclosed",
       [] {
         return TB::BuildBinaryOperations({u"a", u"b+c"}, {u"*"}, {false, true});
       },
       "a*(b+c)"},
      {"no flags",
       [] {
         return TB::BuildBinaryOperations({u"a+b", u"c", u"d"}, {u"*", u"/"}, {});
       },
       "a+b*c/d"},
      {"first enclosed",
       [] {
         return TB::BuildBinaryOperations({u"a-b", u"c"}, {u"^"}, {true, false});
       },
       "(a-b)^c"},
      {"single", [] { return TB::BuildBinaryOperations({u"a"}, {}, {}); }, "a"},
      {"none", [] { return TB::BuildBinaryOperations({}, {}, {}); }, ""},
  });
  // The operator count must be one less than the operand count: three operands with one operator
  // report the expected 2.
  ExpectFailure<EWrongArgument>(
      [] {
        return TB::BuildBinaryOperations({u"a", u"b", u"c"}, {u"+"}, {});
      },
      "Binary operators count Expected 2 got 1.");
  // A non-empty flag list must hold one flag per operand, so one flag for two operands is refused.
  ExpectFailure<EWrongArgument>(
      [] {
        return TB::BuildBinaryOperations({u"a", u"b"}, {u"+"}, {true});
      },
      "Binary enclose count Expected 2 got 1.");
}

TEST(Builder, VectorsMatricesAndBlocks) {
  // Each row is bracketed, and rows are joined by a blank inside an outer pair. The empty vector
  // keeps its brackets.
  ExpectTexts({
      {"vector",
       [] {
         return TB::BuildVector({u"1", u"2", u"3"});
       },
       "[1 2 3]"},
      {"empty vector", [] { return TB::BuildVector({}); }, "[]"},
      {"matrix",
       [] {
         // Items fill the rows in reading order: 1 and 2 make the first row, 3 and 4 the second.
         return TB::BuildMatrix({u"1", u"2", u"3", u"4"}, 2, 2);
       },
       "[[1 2] [3 4]]"},
      {"one row",
       [] {
         return TB::BuildMatrix({u"1", u"2", u"3"}, 1, 3);
       },
       "[[1 2 3]]"},
      {"empty rows", [] { return TB::BuildMatrix({}, 3, 0); }, "[[] [] []]"},
      {"block",
       [] {
         // The first size counts the outermost groups. 2 by 2 by 2 gives two groups of two rows of
         // two, and 1 by 2 by 3 gives one group of two rows of three.
         return TB::BuildBlock({u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8"}, 2, 2, 2);
       },
       "[[[1 2] [3 4]] [[5 6] [7 8]]]"},
      {"block 1x2x3",
       [] {
         return TB::BuildBlock({u"a", u"b", u"c", u"d", u"e", u"f"}, 1, 2, 3);
       },
       "[[[a b c] [d e f]]]"},
  });
  // The item count must equal rows times columns, so three items for 2 by 2 report the expected 4.
  ExpectFailure<EWrongArgument>(
      [] {
        return TB::BuildMatrix({u"1", u"2", u"3"}, 2, 2);
      },
      "Matrix items count Expected 4 got 3.");
  // Negative sizes are refused before any product is compared, even though -2 times -2 would match
  // the four items given.
  ExpectFailure<EWrongArgument>(
      [] {
        return TB::BuildMatrix({u"1", u"2", u"3", u"4"}, -2, -2);
      },
      "Matrix items count Expected 0 or more got -2.");
  ExpectFailure<EWrongArgument>(
      [] {
        return TB::BuildBlock({u"1", u"2"}, 1, 1, 3);
      },
      "Block items count Expected 3 got 2.");
  // Three sizes of 2^30 multiply to 2^90. The message reports this full product in the 15-digit
  // general form, 1.23794003928538E27.
  ExpectFailure<EWrongArgument>([] { return TB::BuildBlock({u"1"}, 1 << 30, 1 << 30, 1 << 30); },
                                "Block items count Expected 1.23794003928538E27 got 1.");
}

TEST(Builder, Derivatives) {
  // The total order is written on ∂ as one superscript digit and left off when it is 1. Each
  // variable carries its own order in the same way, order zero included as ⁰. The enclosed flag
  // wraps the operand in parentheses.
  ExpectTexts({
      {"first order", [] { return TB::BuildDerivative(u"f", false, {u"x"}, {1}); }, "∂f/∂x"},
      {"second order", [] { return TB::BuildDerivative(u"x^3", true, {u"x"}, {2}); },
       "∂²(x^3)/∂x²"},
      {"mixed",
       [] {
         return TB::BuildDerivative(u"f", false, {u"x", u"y"}, {1, 1});
       },
       "∂²f/∂x∂y"},
      {"third",
       [] {
         return TB::BuildDerivative(u"f", false, {u"x", u"y"}, {1, 2});
       },
       "∂³f/∂x∂y²"},
      {"ninth",
       [] {
         return TB::BuildDerivative(u"g", false, {u"t", u"s"}, {4, 5});
       },
       "∂⁹g/∂t⁴∂s⁵"},
      {"order zero", [] { return TB::BuildDerivative(u"f", false, {u"x"}, {0}); }, "∂⁰f/∂x⁰"},
      {"a name ending in a superscript digit",
       [] {
         // When a variable name ends in a superscript digit, an order of 1 is written anyway. So
         // x² of order 1 gives x²¹, where a plain x of order 1 gives x.
         return TB::BuildDerivative(u"f", false, {u"x²", u"y²"}, {1, 2});
       },
       "∂³f/∂x²¹∂y²²"},
  });
  // Each order must fit one superscript digit, so 10 is refused with the upper bound 9.
  ExpectFailure<EWrongArgument>([] { return TB::BuildDerivative(u"f", false, {u"x"}, {10}); },
                                "Derivative order Expected 9 got 10.");
  // The orders must also add up to 9 or less, and 5 plus 5 makes 10.
  ExpectFailure<EWrongArgument>(
      [] {
        return TB::BuildDerivative(u"f", false, {u"x", u"y"}, {5, 5});
      },
      "Derivative total order Expected 9 got 10.");
  // A negative order is refused with the lower bound 0 in the message.
  ExpectFailure<EWrongArgument>([] { return TB::BuildDerivative(u"f", false, {u"x"}, {-1}); },
                                "Derivative order Expected 0 got -1.");
  // One order is needed per variable, so two variables with one order report the expected 2.
  ExpectFailure<EWrongArgument>(
      [] {
        return TB::BuildDerivative(u"f", false, {u"x", u"y"}, {1});
      },
      "Derivative orders count Expected 2 got 1.");
}

TEST(Builder, IntegralsAndSequences) {
  // The integral writes ∂ and the variable only when a variable is given. The limits are written
  // only when at least one is given, joined by a blank, so an empty lower limit leaves "{ 1}". A
  // sequence puts its range in braces as "k=1:10". An empty operand there is dropped whole even
  // when enclosing is asked for, unlike BuildUnaryOperation, which gives "-()".
  ExpectTexts({
      {"indefinite", [] { return TB::BuildIntegral(u"x^2", u"x", u"", u"", false); }, "∫x^2∂x"},
      {"definite", [] { return TB::BuildIntegral(u"f", u"t", u"0", u"1", false); }, "∫f∂t{0 1}"},
      {"operand alone", [] { return TB::BuildIntegral(u"f", u"", u"", u"", false); }, "∫f"},
      {"one limit", [] { return TB::BuildIntegral(u"x+1", u"x", u"", u"1", true); },
       "∫(x+1)∂x{ 1}"},
      {"sum", [] { return TB::BuildSequence(u"∑", u"k^2", u"k", u"1", u"10", false); },
       "∑k^2{k=1:10}"},
      {"product enclosed", [] { return TB::BuildSequence(u"∏", u"k+1", u"k", u"1", u"n", true); },
       "∏(k+1){k=1:n}"},
      {"empty operand", [] { return TB::BuildSequence(u"∑", u"", u"k", u"1", u"10", true); },
       "∑{k=1:10}"},
  });
}

}  // namespace
