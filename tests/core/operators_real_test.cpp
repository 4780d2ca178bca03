// The real and logical operators: their classes as the registry sees them, every operator over
// its edge values (results with the sign of zero, or the exact exception), the two ways of
// reading operands, and lookups over a set holding all of them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/exceptions.hpp"
#include "core/operators.hpp"
#include "core/operators_logical.hpp"
#include "core/operators_real.hpp"
#include "tests/real_vocabulary.hpp"

using namespace Zuvevoru;
using Rtl::ToUtf8;
using TOT = TOperatorType;
using TP = TOperatorPosition;

namespace {

// Infinities and a quiet NaN feed the edge cases below; an expected NaN is matched only with
// std::isnan in ExpectSameValue, because NaN compares unequal even to itself.
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// --- the classes --------------------------------------------------------------------------------

struct TClassRow {
  // The registry's class name, matched by RowOf against the UTF-8 form of the class's Name.
  const char* Name;
  TOT Type;
  // The expected sign as UTF-16; the test converts both it and the operator's Sign() to UTF-8
  // before comparing.
  const char16_t* Sign;
  TP Position;
  // One entry marks a unary operator and two a binary one; the class test picks its cast from this
  // count.
  std::vector<PTypeInfo> Operands;
  PTypeInfo Result;
};

/// What each operator class of the registry is, by its name.
const std::vector<TClassRow>& ClassRows() {
  // F and B are fetched on every call, but only the first call uses them, since the static table
  // below is built once.
  const PTypeInfo F = FloatInfo();
  const PTypeInfo B = BooleanInfo();
  static const std::vector<TClassRow> rows = {
      {"TRealAdd", TOT::otAdd, u"+", TP::opInfix, {F, F}, F},
      {"TRealSubtract", TOT::otSubtract, u"-", TP::opInfix, {F, F}, F},
      {"TRealMultiply", TOT::otMultiply, u"*", TP::opInfix, {F, F}, F},
      {"TRealDivide", TOT::otDivide, u"/", TP::opInfix, {F, F}, F},
      {"TRealPower", TOT::otPower, u"^", TP::opInfix, {F, F}, F},
      {"TRealMinus", TOT::otMinus, u"-", TP::opPrefix, {F}, F},
      {"TRealFactorial", TOT::otFactorial, u"!", TP::opPostfix, {F}, F},
      {"TRealSquareRoot", TOT::otSquareRoot, u"\u221A", TP::opPrefix, {F}, F},
      {"TRealAbsolute", TOT::otAbsolute, u"||", TP::opOutfix, {F}, F},
      {"TRealIdentically", TOT::otIdentically, u"\u2261", TP::opInfix, {F, F}, B},
      {"TRealApproximately", TOT::otApproximately, u"\u2248", TP::opInfix, {F, F}, B},
      {"TRealNotequal", TOT::otNotequal, u"\u2260", TP::opInfix, {F, F}, B},
      {"TRealGreater", TOT::otGreater, u">", TP::opInfix, {F, F}, B},
      {"TRealLess", TOT::otLess, u"<", TP::opInfix, {F, F}, B},
      {"TRealGreaterorequal", TOT::otGreaterorequal, u"\u2265", TP::opInfix, {F, F}, B},
      {"TRealLessorequal", TOT::otLessorequal, u"\u2264", TP::opInfix, {F, F}, B},
      {"TBooleanNotOperator", TOT::otNot, u"\u00AC", TP::opPrefix, {B}, B},
      {"TBooleanAndOperator", TOT::otAnd, u"&", TP::opInfix, {B, B}, B},
      {"TBooleanOrOperator", TOT::otOr, u"\\", TP::opInfix, {B, B}, B},
      {"TRealQuestionOperator", TOT::otQuestion, u"?", TP::opPrefix, {F}, B},
      {"TBooleanNumberOperator", TOT::otNumber, u"#", TP::opPrefix, {B}, F},
  };
  return rows;
}

/// The row of the class of that name; none when there is none.
const TClassRow* RowOf(const std::string& name) {
  // A linear search over the 21 rows; the first row with the name wins, so a repeated name would
  // hide the later row.
  for (const TClassRow& row : ClassRows()) {
    if (row.Name == name) return &row;
  }
  // Null lets the class test fail with the name of a registered class the table does not describe.
  return nullptr;
}

// Every operator the registry holds must have exactly one row, and each row's type, sign, position
// and operand and result types must match an instance made by that class's own factory.
TEST(RealOperatorClasses, TypesSignsAndRegistrationAsTheRegistryFindsThem) {
  // Every operator class of the registry has its row, and every row is a class of the
  // registry.
  const TAutoOperations registry;
  std::set<std::string> met;
  // met records each name so that a class registered twice fails its insert, and its final size
  // shows whether every row was met.
  for (const TOperator* registered : TestSupport::AllOperators(registry)) {
    const Rtl::TClass c = registered->ClassType();
    const std::string name = ToUtf8(c->Name);
    SCOPED_TRACE(name);
    const TClassRow* found = RowOf(name);
    ASSERT_NE(found, nullptr) << "no row for " << name;
    const TClassRow& row = *found;
    EXPECT_TRUE(met.insert(name).second) << "registered twice";
    EXPECT_TRUE(c->InheritsFrom(TOperator::ClassInfo()));
    // IsRealized is found by name as a class function and must answer true for each class the
    // registry kept.
    const Rtl::TClassFunction realized = c->FindClassFunction(u"IsRealized");
    ASSERT_NE(realized, nullptr);
    EXPECT_TRUE(realized());
    // Made by the registry's factory, as the operation registry does.
    ASSERT_NE(c->Create, nullptr);
    // The factory hands back a plain object; the dynamic_cast below shows that it really is an
    // operator.
    std::unique_ptr<Rtl::TObject> object = c->Create();
    const auto* op = dynamic_cast<const TOperator*>(object.get());
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->ClassType(), c);
    EXPECT_EQ(op->AType(), row.Type);
    EXPECT_EQ(ToUtf8(op->Sign()), ToUtf8(row.Sign));
    EXPECT_EQ(op->Position(), row.Position);
    EXPECT_EQ(op->ReturnType(), row.Result);
    // One operand in the row demands a TUnaryOperator; otherwise a TBinaryOperator is required,
    // with both operand types checked in order.
    if (row.Operands.size() == 1) {
      const auto* unary = dynamic_cast<const TUnaryOperator*>(op);
      ASSERT_NE(unary, nullptr);
      EXPECT_EQ(unary->OperandType(), row.Operands[0]);
    } else {
      const auto* binary = dynamic_cast<const TBinaryOperator*>(op);
      ASSERT_NE(binary, nullptr);
      EXPECT_EQ(binary->Operand1Type(), row.Operands[0]);
      EXPECT_EQ(binary->Operand2Type(), row.Operands[1]);
    }
  }
  // With no duplicates and every registered name found, equal sizes mean the table and the
  // registry name the same classes.
  EXPECT_EQ(met.size(), ClassRows().size()) << "a row names no operator of the registry";
}

// --- every operator over its edge values ------------------------------------------------------

const TRealAdd Add;
// One instance of each operator, shared by every case; they are defined before Cases, so within
// this file they are built before the table that refers to them.
const TRealSubtract Subtract;
const TRealMultiply Multiply;
const TRealDivide Divide;
const TRealPower Power;
const TRealMinus Minus;
const TRealFactorial Factorial;
const TRealSquareRoot SquareRoot;
const TRealAbsolute Absolute;
const TRealIdentically Identically;
const TRealApproximately Approximately;
const TRealNotequal Notequal;
const TRealGreater Greater;
const TRealLess Less;
const TRealGreaterorequal Greaterorequal;
const TRealLessorequal Lessorequal;
const TBooleanNotOperator Not;
const TBooleanAndOperator And;
const TBooleanOrOperator Or;
const TRealQuestionOperator Question;
const TBooleanNumberOperator Number;

/// A value, or the exact exception class and message.
struct TOutcome {
  // Read only when Error is null.
  TValue Value;
  // When set, the call must raise exactly this dynamic type; typeid equality means a class derived
  // from it would fail.
  const std::type_info* Error = nullptr;
  // Compared as a whole string with what() of the caught exception.
  const char* Message = nullptr;
};

TOutcome Real(double x) { return {TValue::From(x)}; }
TOutcome Truth(bool x) { return {TValue::From(x)}; }
template <class E>
TOutcome Raises(const char* message) {
  return {TValue(), &typeid(E), message};
}

// The exact messages the cases demand, compared in full, not as prefixes.
const char* const SInvalid = "Invalid floating point operation";
const char* const SZero = "Floating point division by zero";
const char* const SOverflow = "Floating point overflow";
const char* const SCast = "Invalid class typecast";
const char* const SNonnegative = "Argument value must be nonnegative for !.";
const char* const SInteger = "Argument value must be integer for !.";

TValue R(double x) { return TValue::From(x); }
TValue B(bool x) { return TValue::From(x); }
// A default TValue with no type, the empty operand that the converting read takes as 0 and the raw
// read refuses.
const TValue None;

struct TCase {
  // Shown by SCOPED_TRACE, so a failing case names itself.
  const char* Text;
  // A reference to one of the shared operators above; Calculate is called on it as const.
  const TOperator& Op;
  std::vector<TValue> Operands;
  TOutcome Expected;
};

// Worked expectations: 0.1+0.2 gives exactly 0.30000000000000004; 1e-200*1e-200 underflows to 0
// with no error; in the relations NaN sits above -inf and below every finite value (NaN>-inf and
// NaN<-1e300 are both true), and -0 equals 0; 1≈1+5e-15 holds but 1≈1+2e-14 does not; 3.000000001!
// gives 6 while 2.99999! raises; 1e18! overflows but 1e19! is refused as not an integer. Add,
// Minus, Factorial and Absolute use the converting read, the others the raw one.
const TCase Cases[] = {
    // arithmetic
    {"0.1+0.2", Add, {R(0.1), R(0.2)}, Real(0.30000000000000004)},
    {"inf+1", Add, {R(Inf), R(1)}, Real(Inf)},
    {"NaN+1", Add, {R(NaN), R(1)}, Real(NaN)},
    {"1e308+1e308", Add, {R(1e308), R(1e308)}, Raises<Rtl::EOverflow>(SOverflow)},
    {"inf+(-inf)", Add, {R(Inf), R(-Inf)}, Raises<Rtl::EInvalidOp>(SInvalid)},
    {"inf-inf", Subtract, {R(Inf), R(Inf)}, Raises<Rtl::EInvalidOp>(SInvalid)},
    {"-inf-(-inf)", Subtract, {R(-Inf), R(-Inf)}, Raises<Rtl::EInvalidOp>(SInvalid)},
    {"3-5", Subtract, {R(3), R(5)}, Real(-2)},
    {"1e308*10", Multiply, {R(1e308), R(10)}, Raises<Rtl::EOverflow>(SOverflow)},
    {"0*inf", Multiply, {R(0), R(Inf)}, Raises<Rtl::EInvalidOp>(SInvalid)},
    {"1e-200*1e-200", Multiply, {R(1e-200), R(1e-200)}, Real(0)},
    {"1/0", Divide, {R(1), R(0)}, Raises<Rtl::EZeroDivide>(SZero)},
    {"-1/-0", Divide, {R(-1), R(-0.0)}, Raises<Rtl::EZeroDivide>(SZero)},
    {"0/0", Divide, {R(0), R(0)}, Raises<Rtl::EInvalidOp>(SInvalid)},
    {"inf/inf", Divide, {R(Inf), R(-Inf)}, Raises<Rtl::EInvalidOp>(SInvalid)},
    {"inf/0", Divide, {R(Inf), R(0)}, Real(Inf)},
    {"1e308/1e-308", Divide, {R(1e308), R(1e-308)}, Raises<Rtl::EOverflow>(SOverflow)},
    {"1e-308/1e10", Divide, {R(1e-308), R(1e10)}, Real(1e-308 / 1e10)},
    {"7/2", Divide, {R(7), R(2)}, Real(3.5)},
    {"(-8)^(1/3)", Power, {R(-8), R(1.0 / 3)}, Raises<Rtl::EInvalidOp>(SInvalid)},
    {"(-2)^3", Power, {R(-2), R(3)}, Real(-8)},
    {"2^-1", Power, {R(2), R(-1)}, Real(0.5)},
    {"0^0", Power, {R(0), R(0)}, Real(1)},
    {"0^-1", Power, {R(0), R(-1)}, Raises<Rtl::EZeroDivide>(SZero)},
    {"10^309", Power, {R(10), R(309)}, Raises<Rtl::EOverflow>(SOverflow)},
    // prefix minus and absolute value
    {"-0", Minus, {R(0)}, Real(-0.0)},
    {"-(-inf)", Minus, {R(-Inf)}, Real(Inf)},
    {"-NaN", Minus, {R(NaN)}, Real(NaN)},
    {"|-0|", Absolute, {R(-0.0)}, Real(0)},
    {"|-inf|", Absolute, {R(-Inf)}, Real(Inf)},
    {"|-2.5|", Absolute, {R(-2.5)}, Real(2.5)},
    // factorial
    {"0!", Factorial, {R(0)}, Real(1)},
    {"-0!", Factorial, {R(-0.0)}, Real(1)},
    {"5!", Factorial, {R(5)}, Real(120)},
    {"3.000000001!", Factorial, {R(3.000000001)}, Real(6)},
    {"171!", Factorial, {R(171)}, Raises<Rtl::EOverflow>(SOverflow)},
    {"1e18!", Factorial, {R(1e18)}, Raises<Rtl::EOverflow>(SOverflow)},
    {"(-1)!", Factorial, {R(-1)}, Raises<ENonnegativeValue>(SNonnegative)},
    {"(-2.5)!", Factorial, {R(-2.5)}, Raises<ENonnegativeValue>(SNonnegative)},
    {"(-inf)!", Factorial, {R(-Inf)}, Raises<ENonnegativeValue>(SNonnegative)},
    {"2.5!", Factorial, {R(2.5)}, Raises<EIntegerValue>(SInteger)},
    {"2.99999!", Factorial, {R(2.99999)}, Raises<EIntegerValue>(SInteger)},
    {"NaN!", Factorial, {R(NaN)}, Raises<EIntegerValue>(SInteger)},
    {"inf!", Factorial, {R(Inf)}, Raises<EIntegerValue>(SInteger)},
    {"1e19!", Factorial, {R(1e19)}, Raises<EIntegerValue>(SInteger)},
    // square root
    {"√4", SquareRoot, {R(4)}, Real(2)},
    {"√(-1)", SquareRoot, {R(-1)}, Raises<Rtl::EInvalidOp>(SInvalid)},
    {"√(-inf)", SquareRoot, {R(-Inf)}, Raises<Rtl::EInvalidOp>(SInvalid)},
    {"√-0", SquareRoot, {R(-0.0)}, Real(-0.0)},
    {"√inf", SquareRoot, {R(Inf)}, Real(Inf)},
    {"√NaN", SquareRoot, {R(NaN)}, Real(NaN)},
    // relations in the total order
    {"0.1+0.2≡0.3", Identically, {R(0.1 + 0.2), R(0.3)}, Truth(false)},
    {"-0≡0", Identically, {R(-0.0), R(0)}, Truth(true)},
    {"NaN≡NaN", Identically, {R(NaN), R(NaN)}, Truth(true)},
    {"NaN≡1", Identically, {R(NaN), R(1)}, Truth(false)},
    {"inf≡inf", Identically, {R(Inf), R(Inf)}, Truth(true)},
    {"NaN≠NaN", Notequal, {R(NaN), R(NaN)}, Truth(false)},
    {"NaN≠1", Notequal, {R(NaN), R(1)}, Truth(true)},
    {"-0≠0", Notequal, {R(-0.0), R(0)}, Truth(false)},
    {"5>NaN", Greater, {R(5), R(NaN)}, Truth(true)},
    {"NaN>5", Greater, {R(NaN), R(5)}, Truth(false)},
    {"NaN>-inf", Greater, {R(NaN), R(-Inf)}, Truth(true)},
    {"inf>NaN", Greater, {R(Inf), R(NaN)}, Truth(true)},
    {"-0<0", Less, {R(-0.0), R(0)}, Truth(false)},
    {"-inf<NaN", Less, {R(-Inf), R(NaN)}, Truth(true)},
    {"NaN<-1e300", Less, {R(NaN), R(-1e300)}, Truth(true)},
    {"1<2", Less, {R(1), R(2)}, Truth(true)},
    {"NaN≥NaN", Greaterorequal, {R(NaN), R(NaN)}, Truth(true)},
    {"NaN≥0", Greaterorequal, {R(NaN), R(0)}, Truth(false)},
    {"1≥1", Greaterorequal, {R(1), R(1)}, Truth(true)},
    {"inf≤NaN", Lessorequal, {R(Inf), R(NaN)}, Truth(false)},
    {"NaN≤inf", Lessorequal, {R(NaN), R(Inf)}, Truth(true)},
    {"-inf≤-inf", Lessorequal, {R(-Inf), R(-Inf)}, Truth(true)},
    // approximately equal
    {"0.1+0.2≈0.3", Approximately, {R(0.1 + 0.2), R(0.3)}, Truth(true)},
    {"1≈1+2e-14", Approximately, {R(1), R(1 + 2e-14)}, Truth(false)},
    {"1≈1+5e-15", Approximately, {R(1), R(1 + 5e-15)}, Truth(true)},
    {"NaN≈NaN", Approximately, {R(NaN), R(NaN)}, Truth(false)},
    {"1≈NaN", Approximately, {R(1), R(NaN)}, Truth(false)},
    {"inf≈1", Approximately, {R(Inf), R(1)}, Truth(false)},
    {"inf≈-inf", Approximately, {R(Inf), R(-Inf)}, Truth(false)},
    {"inf≈inf", Approximately, {R(Inf), R(Inf)}, Raises<Rtl::EInvalidOp>(SInvalid)},
    {"-inf≈-inf", Approximately, {R(-Inf), R(-Inf)}, Raises<Rtl::EInvalidOp>(SInvalid)},
    // logical operators
    {"¬true", Not, {B(true)}, Truth(false)},
    {"¬false", Not, {B(false)}, Truth(true)},
    {"true&true", And, {B(true), B(true)}, Truth(true)},
    {"true&false", And, {B(true), B(false)}, Truth(false)},
    {"false&true", And, {B(false), B(true)}, Truth(false)},
    {"false\\false", Or, {B(false), B(false)}, Truth(false)},
    {"false\\true", Or, {B(false), B(true)}, Truth(true)},
    {"true\\false", Or, {B(true), B(false)}, Truth(true)},
    // conversions
    {"?0", Question, {R(0)}, Truth(false)},
    {"?-0", Question, {R(-0.0)}, Truth(false)},
    {"?0.5", Question, {R(0.5)}, Truth(true)},
    {"?NaN", Question, {R(NaN)}, Truth(true)},
    {"?-inf", Question, {R(-Inf)}, Truth(true)},
    {"#true", Number, {B(true)}, Real(1)},
    {"#false", Number, {B(false)}, Real(0)},
    // the converting read: empty is 0, an integer converts, a Boolean does not
    {"empty+2", Add, {None, R(2)}, Real(2)},
    {"3(integer)+1.5", Add, {TValue::FromInteger(3), R(1.5)}, Real(4.5)},
    {"empty!", Factorial, {None}, Real(1)},
    {"-empty", Minus, {None}, Real(-0.0)},
    {"true+1", Add, {B(true), R(1)}, Raises<Rtl::EInvalidCast>(SCast)},
    {"|true|", Absolute, {B(true)}, Raises<Rtl::EInvalidCast>(SCast)},
    // the raw read: a value with no type is refused, and so is another type
    {"√empty", SquareRoot, {None}, Raises<Rtl::EInvalidCast>(SCast)},
    {"empty≡0", Identically, {None, R(0)}, Raises<Rtl::EInvalidCast>(SCast)},
    {"0<empty", Less, {R(0), None}, Raises<Rtl::EInvalidCast>(SCast)},
    {"¬empty", Not, {None}, Raises<Rtl::EInvalidCast>(SCast)},
    {"true&empty", And, {B(true), None}, Raises<Rtl::EInvalidCast>(SCast)},
    {"?empty", Question, {None}, Raises<Rtl::EInvalidCast>(SCast)},
    {"#empty", Number, {None}, Raises<Rtl::EInvalidCast>(SCast)},
    {"#1", Number, {R(1)}, Raises<Rtl::EInvalidCast>(SCast)},
    {"?true", Question, {B(true)}, Raises<Rtl::EInvalidCast>(SCast)},
};

/// The same type and payload; reals also with the same sign of zero, NaN equal to NaN.
void ExpectSameValue(const TValue& actual, const TValue& expected) {
  // ASSERT returns from this helper, so a result of the wrong type is never read through a raw
  // accessor.
  ASSERT_EQ(actual.TypeInfo(), expected.TypeInfo());
  if (expected.TypeInfo() == FloatInfo()) {
    const double a = actual.RawFloat();
    const double e = expected.RawFloat();
    // Only NaN-ness is checked here; the sign of a NaN is not compared.
    if (std::isnan(e)) {
      EXPECT_TRUE(std::isnan(a)) << a;
    } else {
      // EXPECT_EQ counts -0 equal to 0, so the sign bit is checked apart; for example √-0 must
      // give -0, not 0.
      EXPECT_EQ(a, e);
      EXPECT_EQ(std::signbit(a), std::signbit(e)) << "sign of " << a;
    }
  } else {
    // Any result that is not a real is read as a Boolean, the only other result type in the cases.
    EXPECT_EQ(actual.RawBoolean(), expected.RawBoolean());
  }
}

TEST(RealOperators, EveryCaseGivesItsValueOrItsError) {
  for (const TCase& c : Cases) {
    SCOPED_TRACE(c.Text);
    try {
      // The operands go in as given, with no lookup, so each case tests its chosen class directly.
      const TValue r = c.Op.Calculate(c.Operands);
      // Reaching here with an expected error means the call returned where it should have raised.
      if (c.Expected.Error != nullptr) {
        ADD_FAILURE() << "nothing raised, expected: " << c.Expected.Message;
      } else {
        ExpectSameValue(r, c.Expected.Value);
      }
    } catch (const Rtl::Exception& e) {
      if (c.Expected.Error == nullptr) {
        ADD_FAILURE() << "raised: " << e.what();
      } else {
        // typeid of a reference to a polymorphic exception gives its dynamic type, so a base-class
        // match is not enough.
        EXPECT_EQ(typeid(e), *c.Expected.Error) << e.what();
        EXPECT_EQ(std::string(e.what()), c.Expected.Message);
      }
    }
  }
}

// 170! is the largest factorial a double holds: about 7.257e306, while 171! exceeds the double
// maximum near 1.797e308, the overflow case in the table.
TEST(RealOperators, TheLargestFactorialIsFinite) {
  const TValue operand[] = {R(170)};
  const double r = Factorial.Calculate(operand).RawFloat();
  EXPECT_TRUE(std::isfinite(r));
  // The ratio, rather than the value, is compared so the tolerance of 1e-14 is relative to a
  // number near 1e306.
  EXPECT_NEAR(r / 7.257415615307994e306, 1, 1e-14);
}

// --- lookups over the shipped vocabulary ------------------------------------------------------

class ShippedOperators : public ::testing::Test {
 protected:
  // Fills Set with fresh operators made by each registered class's factory, so the lookups run
  // over a set apart from the registry.
  void SetUp() override {
    // Every operator class of the registry, each made by its factory.
    const TAutoOperations registry;
    for (const TOperator* registered : TestSupport::AllOperators(registry)) {
      const Rtl::TClass c = registered->ClassType();
      std::unique_ptr<Rtl::TObject> object = c->Create();
      // Ownership moves from the factory's object to a TOperator pointer; the class came from the
      // registry's operators, so the object is taken to be one.
      std::unique_ptr<TOperator> op(static_cast<TOperator*>(object.release()));
      // A null from Add fails setup and names the class that was not accepted.
      ASSERT_NE(Set.Add(std::move(op)), nullptr) << ToUtf8(c->Name);
    }
  }

  // Looks up by the dynamic types of the operand values, as a translator would; a missed lookup
  // throws std::runtime_error, not an Rtl::Exception.
  TValue Binary(TOT t, const TValue& a, const TValue& b) {
    TBinaryOperator* op = Set.FindBinary(t, a.TypeInfo(), b.TypeInfo());
    if (op == nullptr) throw std::runtime_error("no binary operator");
    const TValue operands[] = {a, b};
    return op->Calculate(operands);
  }
  TValue Unary(TOT t, const TValue& x) {
    TUnaryOperator* op = Set.FindUnary(t, x.TypeInfo());
    if (op == nullptr) throw std::runtime_error("no unary operator");
    const TValue operand[] = {x};
    return op->Calculate(operand);
  }

  // Owned by the fixture, so each test starts from a newly filled set.
  TOperatorSet Set;
};

TEST_F(ShippedOperators, EachTypeAndOperandTypesFindsItsOneClass) {
  EXPECT_EQ(Set.Count(), static_cast<int>(ClassRows().size()));
  // Every operator type in this range has a list, and none holds more than one class, so each
  // lookup has at most one candidate.
  for (std::size_t i = 1; i <= 38; ++i) {
    const TOperatorList* list = Set.GetList(static_cast<TOT>(i));
    ASSERT_NE(list, nullptr);
    EXPECT_LE(list->size(), 1u) << ToUtf8(OperatorTypeName(static_cast<TOT>(i)));
  }
  EXPECT_NE(dynamic_cast<TRealLess*>(Set.FindBinary(TOT::otLess, FloatInfo(), FloatInfo())),
            nullptr);
  EXPECT_NE(dynamic_cast<TBooleanNumberOperator*>(Set.FindUnary(TOT::otNumber, BooleanInfo())),
            nullptr);
  // No promotion between Booleans and reals, and no overloads on either.
  EXPECT_EQ(Set.FindUnary(TOT::otFactorial, BooleanInfo()), nullptr);
  EXPECT_EQ(Set.FindBinary(TOT::otAnd, FloatInfo(), FloatInfo()), nullptr);
  EXPECT_EQ(Set.FindUnary(TOT::otNumber, FloatInfo()), nullptr);
  // The count is checked again to show the failed lookups added nothing to the set.
  EXPECT_EQ(Set.Count(), static_cast<int>(ClassRows().size()));
}

TEST_F(ShippedOperators, ChainsEvaluateEveryOperand) {
  // ¬(1>2)&(2>1): both sides of & are values before it applies.
  const TValue left = Unary(TOT::otNot, Binary(TOT::otGreater, R(1), R(2)));
  const TValue right = Binary(TOT::otGreater, R(2), R(1));
  ExpectSameValue(Binary(TOT::otAnd, left, right), B(true));
  // #(1>0) = 1 and ?(#false) is false.
  ExpectSameValue(Unary(TOT::otNumber, Binary(TOT::otGreater, R(1), R(0))), R(1));
  ExpectSameValue(Unary(TOT::otQuestion, Unary(TOT::otNumber, B(false))), B(false));
  // |-(3!)| = 6 over the prefix, postfix and outfix operators.
  ExpectSameValue(Unary(TOT::otAbsolute, Unary(TOT::otMinus, Unary(TOT::otFactorial, R(3)))), R(6));
}

}  // namespace
