// The real vocabulary as a translator meets it: every operator and function looked up by type
// or by name in a new TAutoOperations, so each computes through an instance the registry made,
// over the edge values of its domain.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/exceptions.hpp"
#include "core/operations.hpp"

using namespace Zuvevoru;
using TOT = TOperatorType;

namespace {

// Infinity and NaN feed the edge cases below, and Pi gives the expected values of arccot, for
// example -Pi/4 for arccot(-1).
constexpr TFloat Inf = std::numeric_limits<TFloat>::infinity();
// A quiet NaN compares unequal even to itself, so ExpectSame checks results of this kind with
// std::isnan rather than by equality.
constexpr TFloat NaN = std::numeric_limits<TFloat>::quiet_NaN();
constexpr TFloat Pi = std::numbers::pi;

// Shorthands that build a real or Boolean TValue, so each case in the table fits on one line.
TValue R(TFloat x) { return TValue::From(x); }
TValue B(bool x) { return TValue::FromBoolean(x); }

/// An operator by its type and operand values, or a function by name, parameters and arguments.
struct TCall {
  // The default otUnknown is what sends Compute down the function branch, so every operator call
  // must set a real operator type.
  TOT Type = TOT::otUnknown;  // otUnknown: a function
  // Operators leave this empty; functions are looked up by this name together with the types of
  // both lists.
  const char16_t* Name = u"";
  // The values in braces of a formula, for example the 2 in log{2}(8); empty for operators and
  // plain functions.
  std::vector<TValue> Parameters;
  // The values in parentheses, or an operator's operands. A unary operator gets one, a binary
  // operator two; Compute chooses unary or binary by this count.
  std::vector<TValue> Operands;
};

// An operator carries no name and no parameters, only its type and operands.
TCall Op(TOT type, std::vector<TValue> operands) { return {type, u"", {}, std::move(operands)}; }
TCall Fn(const char16_t* name, std::vector<TValue> parameters, std::vector<TValue> arguments) {
  // The function form always has type otUnknown, which is what Compute tests to choose the
  // function lookup.
  return {TOT::otUnknown, name, std::move(parameters), std::move(arguments)};
}

/// A value, or the exact class and text of an exception.
struct TOutcome {
  // When an exception is expected, this stays a default TValue and is never read.
  TValue Value;
  // A null pointer means a value is expected. Otherwise it points to the exact class the call must
  // raise.
  const std::type_info* Class = nullptr;
  // Compared with the exception's message once that message is converted to UTF-8.
  const char* Text = "";
};

// Leaves Class null, which the loop reads as "expect this value and no exception".
TOutcome Gives(TValue v) { return {std::move(v)}; }
template <class E>
TOutcome Raises(const char* text) {
  // typeid yields a type_info object that lives as long as the program, so keeping its address in
  // the case table is sound.
  return {TValue(), &typeid(E), text};
}

// One text per kind of floating point fault, shared by every operation that raises it; for example
// both 1/0 and ln(0) give ZeroDivide.
const char* const Invalid = "Invalid floating point operation";
const char* const ZeroDivide = "Floating point division by zero";
const char* const Overflow = "Floating point overflow";

struct TCase {
  // Only labels failure output; nothing is parsed from it.
  const char* Formula;
  TCall Call;
  TOutcome Expected;
};

TTypeArray TypesOf(const std::vector<TValue>& values) {
  TTypeArray types;
  // Types are collected in the order of the values, because lookup matches the whole type
  // signature position by position.
  for (const TValue& v : values) types.push_back(v.TypeInfo());
  return types;
}

/// The result of the call through the registry's instance, as the formula tree would compute it.
TValue Compute(TOperationSet& ops, const TCall& call) {
  // Functions read both lists, while operators read only the operands.
  const std::vector<TValue>& operands = call.Operands;
  if (call.Type == TOT::otUnknown) {
    // A function is found by its name plus the type signatures of its parameters and its
    // arguments.
    const TFunction* f =
        ops.Functions()->FindFunction(call.Name, TypesOf(call.Parameters), TypesOf(operands));
    // A std::logic_error rather than an engine exception, so a missing entry lands in the last
    // catch of the test and reads as a lookup failure, never as an expected raise.
    if (f == nullptr) throw std::logic_error("no such function");
    return f->Calculate(call.Parameters, operands);
  }
  // Operators live in a separate set from functions and are found by operator type and operand
  // types, not by name.
  TOperatorSet& set = *ops.Operators();
  // The static_cast gives both branches of the conditional one pointer type. One operand selects
  // the unary lookup; anything else reads operands[0] and operands[1] as a binary operator.
  const TOperator* op =
      operands.size() == 1
          ? static_cast<const TOperator*>(set.FindUnary(call.Type, operands[0].TypeInfo()))
          : set.FindBinary(call.Type, operands[0].TypeInfo(), operands[1].TypeInfo());
  if (op == nullptr) throw std::logic_error("no such operator");
  // The instance the registry found does the computing, so this tests the registered object and
  // not a direct call to the function.
  return op->Calculate(operands);
}

/// Reals equal to the last two digits, zeros with their sign, NaN as NaN; Booleans exactly.
void ExpectSame(const char* formula, const TValue& expected, const TValue& actual) {
  // Types are checked first, and ASSERT stops only this helper. A Boolean result is therefore
  // never read as a float, and a mismatch is reported once.
  ASSERT_EQ(actual.TypeInfo(), expected.TypeInfo()) << formula;
  if (expected.TypeInfo() == BooleanInfo()) {
    EXPECT_EQ(actual.RawBoolean(), expected.RawBoolean()) << formula;
    return;
  }
  const TFloat want = expected.RawFloat();
  const TFloat got = actual.RawFloat();
  // NaN must be matched with isnan, since NaN == NaN is false.
  if (std::isnan(want)) {
    EXPECT_TRUE(std::isnan(got)) << formula << " = " << got;
  } else if (want == 0 || std::isinf(want)) {
    EXPECT_EQ(got, want) << formula;
    EXPECT_EQ(std::signbit(got), std::signbit(want)) << formula << " = " << got;
  } else {
    // The bound is relative: about two units in the last place. For want = 2 the allowed error is
    // 8e-16, while one unit there is 4.4e-16.
    EXPECT_NEAR(got, want, std::fabs(want) * 4e-16) << formula;
  }
}

TEST(RegistryVocabulary, EdgeValuesOfEveryOperatorAndFunction) {
  // Each case gives either a value or the exact exception class and message, so a change of
  // result, class or text fails the case.
  const TCase cases[] = {
      // arithmetic
      {"1/0", Op(TOT::otDivide, {R(1), R(0)}), Raises<Rtl::EZeroDivide>(ZeroDivide)},
      {"0/0", Op(TOT::otDivide, {R(0), R(0)}), Raises<Rtl::EInvalidOp>(Invalid)},
      {"1e308*10", Op(TOT::otMultiply, {R(1e308), R(10)}), Raises<Rtl::EOverflow>(Overflow)},
      {"1e-308/1e10", Op(TOT::otDivide, {R(1e-308), R(1e10)}), Gives(R(1e-308 / 1e10))},
      {"1e308+1e308", Op(TOT::otAdd, {R(1e308), R(1e308)}), Raises<Rtl::EOverflow>(Overflow)},
      {"inf-inf", Op(TOT::otSubtract, {R(Inf), R(Inf)}), Raises<Rtl::EInvalidOp>(Invalid)},
      {"0*inf", Op(TOT::otMultiply, {R(0), R(Inf)}), Raises<Rtl::EInvalidOp>(Invalid)},
      {"(-8)^(1/3)", Op(TOT::otPower, {R(-8), R(1.0 / 3)}), Raises<Rtl::EInvalidOp>(Invalid)},
      {"(-2)^3", Op(TOT::otPower, {R(-2), R(3)}), Gives(R(-8))},
      {"2^-1", Op(TOT::otPower, {R(2), R(-1)}), Gives(R(0.5))},
      {"0^0", Op(TOT::otPower, {R(0), R(0)}), Gives(R(1))},
      {"0^-1", Op(TOT::otPower, {R(0), R(-1)}), Raises<Rtl::EZeroDivide>(ZeroDivide)},
      {"-0", Op(TOT::otMinus, {R(0)}), Gives(R(-0.0))},
      {"|-inf|", Op(TOT::otAbsolute, {R(-Inf)}), Gives(R(Inf))},
      {"|-0|", Op(TOT::otAbsolute, {R(-0.0)}), Gives(R(0))},
      {"√4", Op(TOT::otSquareRoot, {R(4)}), Gives(R(2))},
      {"√-1", Op(TOT::otSquareRoot, {R(-1)}), Raises<Rtl::EInvalidOp>(Invalid)},
      {"√-0", Op(TOT::otSquareRoot, {R(-0.0)}), Gives(R(-0.0))},
      // factorial
      {"0!", Op(TOT::otFactorial, {R(0)}), Gives(R(1))},
      {"3.000000001!", Op(TOT::otFactorial, {R(3.000000001)}), Gives(R(6))},
      {"170!", Op(TOT::otFactorial, {R(170)}), Gives(R(7.257415615307994e306))},
      {"171!", Op(TOT::otFactorial, {R(171)}), Raises<Rtl::EOverflow>(Overflow)},
      {"(-1)!", Op(TOT::otFactorial, {R(-1)}),
       Raises<ENonnegativeValue>("Argument value must be nonnegative for !.")},
      {"2.5!", Op(TOT::otFactorial, {R(2.5)}),
       Raises<EIntegerValue>("Argument value must be integer for !.")},
      {"inf!", Op(TOT::otFactorial, {R(Inf)}),
       Raises<EIntegerValue>("Argument value must be integer for !.")},
      // relations in the total order
      {"0.1+0.2≈0.3", Op(TOT::otApproximately, {R(0.1 + 0.2), R(0.3)}), Gives(B(true))},
      {"0.1+0.2≡0.3", Op(TOT::otIdentically, {R(0.1 + 0.2), R(0.3)}), Gives(B(false))},
      {"1≈1+2e-14", Op(TOT::otApproximately, {R(1), R(1 + 2e-14)}), Gives(B(false))},
      {"NaN≈NaN", Op(TOT::otApproximately, {R(NaN), R(NaN)}), Gives(B(false))},
      {"-0≡0", Op(TOT::otIdentically, {R(-0.0), R(0)}), Gives(B(true))},
      {"-0<0", Op(TOT::otLess, {R(-0.0), R(0)}), Gives(B(false))},
      {"NaN≡NaN", Op(TOT::otIdentically, {R(NaN), R(NaN)}), Gives(B(true))},
      {"5>NaN", Op(TOT::otGreater, {R(5), R(NaN)}), Gives(B(true))},
      {"-inf<NaN", Op(TOT::otLess, {R(-Inf), R(NaN)}), Gives(B(true))},
      {"1≠1", Op(TOT::otNotequal, {R(1), R(1)}), Gives(B(false))},
      {"2≥2", Op(TOT::otGreaterorequal, {R(2), R(2)}), Gives(B(true))},
      {"inf≤NaN", Op(TOT::otLessorequal, {R(Inf), R(NaN)}), Gives(B(false))},
      // conversions and logic
      {"?0", Op(TOT::otQuestion, {R(0)}), Gives(B(false))},
      {"?-0", Op(TOT::otQuestion, {R(-0.0)}), Gives(B(false))},
      {"?0.5", Op(TOT::otQuestion, {R(0.5)}), Gives(B(true))},
      {"?NaN", Op(TOT::otQuestion, {R(NaN)}), Gives(B(true))},
      {"#(1>0)", Op(TOT::otNumber, {B(true)}), Gives(R(1))},
      {"#(1<0)", Op(TOT::otNumber, {B(false)}), Gives(R(0))},
      {"¬(1>2)", Op(TOT::otNot, {B(false)}), Gives(B(true))},
      {"(1>2)&(2>1)", Op(TOT::otAnd, {B(false), B(true)}), Gives(B(false))},
      {"(1>2)\\(2>1)", Op(TOT::otOr, {B(false), B(true)}), Gives(B(true))},
      // trigonometric and their inverses
      {"cotan(0)", Fn(u"cotan", {}, {R(0)}), Gives(R(Inf))},
      {"cosec(0)", Fn(u"cosec", {}, {R(0)}), Raises<Rtl::EZeroDivide>(ZeroDivide)},
      {"sin(inf)", Fn(u"sin", {}, {R(Inf)}), Raises<Rtl::EInvalidOp>(Invalid)},
      {"arcsin(1.5)", Fn(u"arcsin", {}, {R(1.5)}), Raises<Rtl::EInvalidOp>(Invalid)},
      {"arccot(0)", Fn(u"arccot", {}, {R(0)}), Gives(R(Pi / 2))},
      {"arccot(-1)", Fn(u"arccot", {}, {R(-1)}), Gives(R(-Pi / 4))},
      {"arcsec(0)", Fn(u"arcsec", {}, {R(0)}), Gives(R(Inf))},
      {"arccsc(0)", Fn(u"arccsc", {}, {R(0)}), Gives(R(Inf))},
      {"arcsec(0.5)", Fn(u"arcsec", {}, {R(0.5)}), Raises<Rtl::EInvalidOp>(Invalid)},
      // hyperbolic and their inverses
      {"sinh(1e-13)", Fn(u"sinh", {}, {R(1e-13)}), Gives(R(1e-13))},
      {"cosh(1e-13)", Fn(u"cosh", {}, {R(1e-13)}), Gives(R(1))},
      {"cosech(1e-13)", Fn(u"cosech", {}, {R(1e-13)}), Gives(R(1e13))},
      {"cosech(0)", Fn(u"cosech", {}, {R(0)}), Raises<Rtl::EZeroDivide>(ZeroDivide)},
      {"coth(0)", Fn(u"coth", {}, {R(0)}), Raises<Rtl::EZeroDivide>(ZeroDivide)},
      {"sinh(710)", Fn(u"sinh", {}, {R(710)}), Gives(R(1.1169973830808555e308))},
      {"sinh(711)", Fn(u"sinh", {}, {R(711)}), Raises<Rtl::EOverflow>(Overflow)},
      {"tanh(24)", Fn(u"tanh", {}, {R(24)}), Gives(R(1))},
      {"artanh(1)", Fn(u"artanh", {}, {R(1)}), Gives(R(Inf))},
      {"artanh(2)", Fn(u"artanh", {}, {R(2)}), Raises<Rtl::EInvalidOp>(Invalid)},
      {"arcosh(-1)", Fn(u"arcosh", {}, {R(-1)}), Raises<Rtl::EZeroDivide>(ZeroDivide)},
      {"arsech(1)", Fn(u"arsech", {}, {R(1)}), Gives(R(0))},
      // logarithms and the exponential
      {"ln(0)", Fn(u"ln", {}, {R(0)}), Raises<Rtl::EZeroDivide>(ZeroDivide)},
      {"ln(-1)", Fn(u"ln", {}, {R(-1)}), Raises<Rtl::EInvalidOp>(Invalid)},
      {"log{2}(8)", Fn(u"log", {R(2)}, {R(8)}), Gives(R(3))},
      {"log{1}(5)", Fn(u"log", {R(1)}, {R(5)}), Raises<Rtl::EZeroDivide>(ZeroDivide)},
      {"log{1}(1)", Fn(u"log", {R(1)}, {R(1)}), Raises<Rtl::EInvalidOp>(Invalid)},
      {"lg(1000)", Fn(u"lg", {}, {R(1000)}), Gives(R(3))},
      {"lb(-8)", Fn(u"lb", {}, {R(-8)}), Raises<Rtl::EInvalidOp>(Invalid)},
      {"exp(710)", Fn(u"exp", {}, {R(710)}), Raises<Rtl::EOverflow>(Overflow)},
      {"exp(-1000)", Fn(u"exp", {}, {R(-1000)}), Gives(R(0))},
      // special
      {"sgn(-0)", Fn(u"sgn", {}, {R(-0.0)}), Gives(R(0))},
      {"sgn(-3)", Fn(u"sgn", {}, {R(-3)}), Gives(R(-1))},
      {"H(0)", Fn(u"H", {}, {R(0)}), Gives(R(1))},
      {"delta(-0)", Fn(u"delta", {}, {R(-0.0)}), Gives(R(1))},
      {"ceil(-0.5)", Fn(u"ceil", {}, {R(-0.5)}), Gives(R(0))},
      {"floor(-0.5)", Fn(u"floor", {}, {R(-0.5)}), Gives(R(-1))},
      {"ceil(NaN)", Fn(u"ceil", {}, {R(NaN)}), Raises<Rtl::EInvalidOp>(Invalid)},
      {"frac(-2.5)", Fn(u"frac", {}, {R(-2.5)}), Gives(R(-0.5))},
      {"frac(1e300)", Fn(u"frac", {}, {R(1e300)}), Gives(R(0))},
      {"if{1<2}(10 20)", Fn(u"if", {B(true)}, {R(10), R(20)}), Gives(R(10))},
      {"if{1>2}(10 20)", Fn(u"if", {B(false)}, {R(10), R(20)}), Gives(R(20))},
      // algebraic
      {"sqrt(-1)", Fn(u"sqrt", {}, {R(-1)}), Raises<Rtl::EInvalidOp>(Invalid)},
      {"root{3}(-8)", Fn(u"root", {R(3)}, {R(-8)}), Gives(R(-2))},
      {"root{2}(-4)", Fn(u"root", {R(2)}, {R(-4)}), Raises<Rtl::EInvalidOp>(Invalid)},
      {"root{2.5}(4)", Fn(u"root", {R(2.5)}, {R(4)}),
       Raises<EIntegerValue>("Argument value must be integer for root.")},
      {"root{0}(5)", Fn(u"root", {R(0)}, {R(5)}), Raises<Rtl::EZeroDivide>(ZeroDivide)},
      {"pow{2}(-3)", Fn(u"pow", {R(2)}, {R(-3)}), Gives(R(9))},
      {"pow{0.5}(-4)", Fn(u"pow", {R(0.5)}, {R(-4)}), Raises<Rtl::EInvalidOp>(Invalid)},
  };
  // One registry serves every case. A case that leaves state behind in it could therefore affect
  // the cases after it.
  TAutoOperations ops;
  for (const TCase& c : cases) {
    try {
      const TValue result = Compute(ops, c.Call);
      // If a raise was expected but a value came back, this fails and the value check below is
      // skipped.
      EXPECT_EQ(c.Expected.Class, nullptr) << c.Formula << " raised nothing";
      if (c.Expected.Class == nullptr) ExpectSame(c.Formula, c.Expected.Value, result);
    } catch (const Rtl::Exception& e) {
      // An unexpected raise is reported and followed by continue. Without it, the checks below
      // would dereference the null Class.
      if (c.Expected.Class == nullptr) {
        ADD_FAILURE() << c.Formula << " raised " << e.what();
        continue;
      }
      // Comparing type_info objects demands the exact class, so raising a base or a subclass of
      // the expected class also fails.
      EXPECT_EQ(typeid(e), *c.Expected.Class) << c.Formula << ": " << typeid(e).name();
      // Message() is in the engine's string type, so it is converted to UTF-8 to compare with the
      // narrow expected text.
      EXPECT_EQ(Rtl::ToUtf8(e.Message()), c.Expected.Text) << c.Formula;
    } catch (const std::logic_error& e) {
      // Reached only when Compute found no operator or function for the call's signature.
      ADD_FAILURE() << c.Formula << ": " << e.what();
    }
  }
}

}  // namespace
