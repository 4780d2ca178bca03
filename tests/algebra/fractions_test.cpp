// Exact fractions: reduction and sign, the zero denominator, exact arithmetic up to the 64-bit
// bounds and overflow beyond them, comparisons, the text form, the conversions to and from reals
// and the declared operator overloads reached through the operator lookup.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "algebra/fractions.hpp"
#include "core/exceptions.hpp"
#include "core/utilities.hpp"
#include "core/value_model.hpp"

using Rtl::TValue;
using Zovazadidu::TFloat;
using Zovazadidu::TFraction;

namespace {

using F = TFraction;
using Int = std::int64_t;

// The 64-bit bounds; Min has no positive counterpart, so -Min does not fit in 64 bits.
constexpr Int Max = std::numeric_limits<Int>::max();
constexpr Int Min = std::numeric_limits<Int>::min();
const double Inf = std::numeric_limits<double>::infinity();

// Fraction texts and exception messages are UTF-16 and are converted to UTF-8 for the comparisons.
std::string Utf8(std::u16string_view s) { return Rtl::ToUtf8(s); }
// Prints a fraction as numerator/denominator, with the sign on the numerator.
std::string Show(const F& f) { return Utf8(f.ToString()); }

template <class E>
void ExpectFailure(const std::function<void()>& call, const char* message,
                   const std::string& what) {
  // Only E is caught: an exception of another class leaves the test and fails it, and a call that
  // returns normally is reported together with what.
  try {
    call();
    ADD_FAILURE() << what << ": no exception, expected " << message;
  } catch (const E& e) {
    EXPECT_EQ(Utf8(e.Message()), message) << what;
  }
}

// The fraction's own zero-denominator error, not the floating-point division error that real
// operands raise.
void ExpectZeroDenominator(const std::function<void()>& call, const std::string& what) {
  ExpectFailure<Rtl::EDivByZero>(call, "Zero denominator not allowed", what);
}

void ExpectOverflow(const std::function<void()>& call, const std::string& what) {
  ExpectFailure<Rtl::EIntOverflow>(call, "Integer overflow", what);
}

TEST(Fraction, CreateReducesWithTheSignOnTheNumerator) {
  // Create divides both parts by their greatest common divisor and moves the sign to the
  // numerator: 6/-8 becomes 3/-4 and then -3/4. 2/Min becomes -1 over -(Min/2), because dividing
  // by 2 brings the denominator inside the 64-bit range. Min/Max stays as it is, since the two
  // share no factor.
  struct {
    Int N, D;
    Int Num, Den;
  } cases[] = {
      {6, -8, -3, 4},   {0, -5, 0, 1},    {-4, -2, 2, 1},       {3, 4, 3, 4},
      {-1, 1, -1, 1},   {12, 18, 2, 3},   {Min, 2, Min / 2, 1}, {2, Min, -1, -(Min / 2)},
      {Min, Min, 1, 1}, {Max, Max, 1, 1}, {Min, Max, Min, Max}, {-Max, -1, Max, 1},
  };
  for (const auto& c : cases) {
    const F f = F::Create(c.N, c.D);
    EXPECT_EQ(f.Numerator(), c.Num) << c.N << "/" << c.D;
    EXPECT_EQ(f.Denominator(), c.Den) << c.N << "/" << c.D;
  }
  // Creating from an integer gives a denominator of 1.
  EXPECT_EQ(Show(F::Create(5)), "5/1");
  EXPECT_EQ(Show(F()), "0/1") << "a default fraction is zero";
}

TEST(Fraction, CreateRefusesAZeroDenominatorAndResultsBeyond64Bits) {
  // Both a zero and a non-zero numerator over 0 are refused, so 0/0 does not become zero.
  ExpectZeroDenominator([] { (void)F::Create(1, 0); }, "1/0");
  ExpectZeroDenominator([] { (void)F::Create(0, 0); }, "0/0");
  // -2^63 / -1 and 1 / -2^63 have no 64-bit numerator or denominator after the sign moves.
  ExpectOverflow([] { (void)F::Create(Min, -1); }, "Min/-1");
  ExpectOverflow([] { (void)F::Create(1, Min); }, "1/Min");
}

// Results are reduced and exact; half minus half gives 0/1 with denominator 1, not 0/4.
TEST(Fraction, ArithmeticIsExact) {
  const F half = F::Create(1, 2);
  struct {
    F Value;
    const char* Text;
  } cases[] = {
      {half + F::Create(1, 3), "5/6"},
      {half - half, "0/1"},
      {F::Create(2, 3) * F::Create(3, 2), "1/1"},
      {half / F::Create(-1, 4), "-2/1"},
      {F::Create(1, 3) + F::Create(1, 6), "1/2"},
      {-F::Create(3, 4), "-3/4"},
      {F::Create(-3, 4).Reverse(), "-4/3"},
      {F::Create(7).Reverse(), "1/7"},
      {half / F::PositiveInfinity, "0/1"},  // the reciprocal of 1/0 is 0/1
      // The intermediate products leave 64 bits; the reduced results do not.
      {F::Create(Max, 2) * F::Create(2, Max), "1/1"},
      {F::Create(1, Max - 1) - F::Create(1, Max - 1), "0/1"},
      {F::Create(Max - 1, Max) + F::Create(1, Max), "1/1"},
      {F::Create(Min) + F::Create(Max), "-1/1"},
      {F::Create(Min + 1).Negate(), "9223372036854775807/1"},
  };
  for (const auto& c : cases) EXPECT_EQ(Show(c.Value), c.Text);
}

TEST(Fraction, ZeroDenominatorsAndOverflowRaise) {
  // The infinity and NaN constants have denominator 0, so adding to them, multiplying them or
  // negating them raises the zero-denominator error. Dividing by 1/0 works because its reciprocal
  // is 0/1.
  const F half = F::Create(1, 2);
  ExpectZeroDenominator([&] { (void)(half / F::Zero); }, "1/2 divided by 0/1");
  ExpectZeroDenominator([] { (void)F::Zero.Reverse(); }, "the reciprocal of 0");
  ExpectZeroDenominator([] { (void)(F::PositiveInfinity + F::Unity); }, "infinity + 1");
  ExpectZeroDenominator([] { (void)(F::NaN * F::Unity); }, "NaN * 1");
  ExpectZeroDenominator([] { (void)F::NegativeInfinity.Negate(); }, "-(-1/0)");
  ExpectOverflow([] { (void)(F::Create(Max) + F::Unity); }, "Max + 1");
  ExpectOverflow([] { (void)(F::Create(Min) - F::Unity); }, "Min - 1");
  ExpectOverflow([] { (void)(F::Create(Max) * F::Create(2)); }, "Max * 2");
  ExpectOverflow([] { (void)F::Create(Min).Negate(); }, "-Min");
  ExpectOverflow([] { (void)F::Create(Min).Reverse(); }, "1/Min");
  // 1/Max + 1/(Max-1) needs the denominator Max*(Max-1); the two are consecutive and share no
  // factor, so nothing reduces it back into 64 bits.
  ExpectOverflow([] { (void)(F::Create(1, Max) + F::Create(1, Max - 1)); },
                 "a denominator beyond 64 bits");
  // Dividing 1/3 by Max gives 1/(3*Max), a denominator beyond 64 bits.
  ExpectOverflow([] { (void)(F::Create(1, 3) / F::Create(Max)); }, "1/3 / Max");
}

TEST(Fraction, CompareToAndTheComparisonOperators) {
  // CompareTo returns -1, 0 or 1, and each of the six operators must agree with it for every pair.
  struct {
    F A, B;
    int Expected;
  } cases[] = {
      {F::Create(1, 3), F::Create(1, 2), -1},
      {F::Create(1, 2), F::Create(1, 3), 1},
      {F::Create(2, 4), F::Create(1, 2), 0},
      {F::Create(-1, 2), F::Create(1, 3), -1},
      {F::Create(-1, 3), F::Create(-1, 2), 1},
      // Cross products beyond 64 bits: (n-1)/n is greater than (n-2)/(n-1).
      {F::Create(Max - 1, Max), F::Create(Max - 2, Max - 1), 1},
      {F::Create(Min), F::Create(Max), -1},
  };
  for (const auto& c : cases) {
    const std::string what = Show(c.A) + " vs " + Show(c.B);
    EXPECT_EQ(c.A.CompareTo(c.B), c.Expected) << what;
    EXPECT_EQ(c.A == c.B, c.Expected == 0) << what;
    EXPECT_EQ(c.A != c.B, c.Expected != 0) << what;
    EXPECT_EQ(c.A < c.B, c.Expected < 0) << what;
    EXPECT_EQ(c.A > c.B, c.Expected > 0) << what;
    EXPECT_EQ(c.A <= c.B, c.Expected <= 0) << what;
    EXPECT_EQ(c.A >= c.B, c.Expected >= 0) << what;
  }
}

// NaN prints as 0/1, the same as zero, so the text alone cannot separate the two.
TEST(Fraction, TextForm) {
  struct {
    F Value;
    const char* Text;
  } cases[] = {
      {F::Create(3, 4), "3/4"},
      {F::Create(-6, 8), "-3/4"},
      {F::Create(5), "5/1"},
      {F::Create(-1), "-1/1"},
      {F::Create(Min), "-9223372036854775808/1"},
      {F::PositiveInfinity, "1/0"},
      {F::NegativeInfinity, "-1/0"},
      {F::NaN, "0/1"},
  };
  for (const auto& c : cases) EXPECT_EQ(Show(c.Value), c.Text);
}

TEST(Fraction, FromAndToReals) {
  struct {
    TFloat X;
    const char* Text;
  } cases[] = {
      {0.75, "3/4"}, {-2.5, "-5/2"},     {0, "0/1"},   {-0.0, "0/1"},  {3, "3/1"},
      {0.1, "1/10"}, {-1.0 / 3, "-1/3"}, {Inf, "1/0"}, {-Inf, "-1/0"},
  };
  // Exact binary reals give their fraction, 0.1 gives 1/10, -0.0 gives 0/1, and the infinities map
  // to ±1/0.
  for (const auto& c : cases) EXPECT_EQ(Show(F::Create(c.X)), c.Text) << c.X;
  // Equals is used because the text of NaN matches the text of zero.
  EXPECT_TRUE(F::Create(std::nan("")).Equals(F::NaN));
  // A finite real beyond the 64-bit range has no fraction; it does not become an infinity.
  ExpectOverflow([] { (void)F::Create(1e19); }, "1e19");
  ExpectOverflow([] { (void)F::Create(-1e300); }, "-1e300");

  // ToFloat divides the numerator by the denominator; 0.75 and -1/3 come back exactly.
  EXPECT_EQ(F::Create(3, 4).ToFloat(), 0.75);
  EXPECT_EQ(F::Create(-1, 3).ToFloat(), -1.0 / 3);
  // The constants give back the reals they stand for.
  EXPECT_EQ(F::PositiveInfinity.ToFloat(), Inf);
  EXPECT_EQ(F::NegativeInfinity.ToFloat(), -Inf);
  EXPECT_TRUE(std::isnan(F::NaN.ToFloat()));
}

TEST(Fraction, RealsOnEitherSideGiveReals) {
  // With a real on either side the result is a real, not a fraction.
  const F half = F::Create(1, 2);
  EXPECT_EQ(half + 0.25, 0.75);
  EXPECT_EQ(0.25 + half, 0.75);
  EXPECT_EQ(half - 0.25, 0.25);
  EXPECT_EQ(0.25 - half, -0.25);
  EXPECT_EQ(half * 3.0, 1.5);
  EXPECT_EQ(3.0 / F::Create(3, 4), 4.0);
  EXPECT_EQ(F::Create(3, 4) / 3.0, 0.25);
  // Division by a real zero raises the floating-point error class, not the fraction's
  // zero-denominator error.
  ExpectFailure<Rtl::EZeroDivide>([&] { (void)(half / 0.0); }, "Floating point division by zero",
                                  "1/2 / 0.0");
  ExpectFailure<Rtl::EZeroDivide>([] { (void)(1.0 / F::Zero); }, "Floating point division by zero",
                                  "1.0 / 0/1");
  EXPECT_TRUE(half == 0.5);
  EXPECT_TRUE(0.5 == half);
  // The comparison works in reals, so 1/3 equals the double nearest to one third.
  EXPECT_TRUE(F::Create(1, 3) == 1.0 / 3);
  EXPECT_FALSE(half != 0.5);
  EXPECT_TRUE(half < 0.75);
  EXPECT_FALSE(0.75 < half);
  EXPECT_TRUE(0.75 > half);
  EXPECT_TRUE(half <= 0.5);
  EXPECT_TRUE(0.5 >= half);
  EXPECT_FALSE(half >= 0.75);
}

// --- the declared overloads ------------------------------------------------------------------

TValue Call(const Rtl::TOperatorOverload& op, std::initializer_list<TValue> arguments) {
  // The span points into the initializer list, which lasts until the end of the full expression
  // that contains the Invoke call.
  return op.Invoke(std::span<const TValue>(arguments.begin(), arguments.size()));
}

Rtl::PTypeInfo FractionType() { return Rtl::TypeInfoOf<F>(); }

// Each of the ten groups declares three overloads: fraction with fraction, fraction with real, and
// real with fraction. The unary negation comes just before the equality group, which gives 31
// overloads with the negation at index 12.
TEST(FractionOverloads, DeclaredInOrder) {
  const Rtl::PTypeInfo q = FractionType();
  const Rtl::PTypeInfo r = Zuvevoru::FloatInfo();
  const Rtl::PTypeInfo b = Zuvevoru::BooleanInfo();
  EXPECT_EQ(Utf8(q->Name), "TFraction");
  EXPECT_EQ(q->Kind, Rtl::TTypeKind::tkRecord);
  struct {
    const char16_t* Name;
    Rtl::PTypeInfo Result;
    Rtl::PTypeInfo MixedResult;
  } groups[] = {
      {u"&op_Addition", q, r},        {u"&op_Subtraction", q, r}, {u"&op_Multiply", q, r},
      {u"&op_Division", q, r},        {u"&op_Equality", b, b},    {u"&op_Inequality", b, b},
      {u"&op_GreaterThan", b, b},     {u"&op_LessThan", b, b},    {u"&op_GreaterThanOrEqual", b, b},
      {u"&op_LessThanOrEqual", b, b},
  };
  struct TExpected {
    std::u16string Name;
    std::vector<Rtl::PTypeInfo> Parameters;
    Rtl::PTypeInfo Result;
  };
  std::vector<TExpected> expected;
  for (const auto& g : groups) {
    // The negation is placed before the first comparison group, which matches the order of the
    // declarations.
    if (std::u16string_view(g.Name) == u"&op_Equality") {
      expected.push_back({u"&op_UnaryNegation", {q}, q});
    }
    expected.push_back({g.Name, {q, q}, g.Result});
    expected.push_back({g.Name, {q, r}, g.MixedResult});
    expected.push_back({g.Name, {r, q}, g.MixedResult});
  }
  const auto& overloads = q->Overloads();
  // ASSERT stops the test here, so the loop never indexes past the end of a shorter list.
  ASSERT_EQ(overloads.size(), expected.size());
  for (std::size_t i = 0; i < overloads.size(); ++i) {
    EXPECT_EQ(Utf8(overloads[i].Name), Utf8(expected[i].Name)) << i;
    EXPECT_EQ(overloads[i].Parameters, expected[i].Parameters) << i;
    EXPECT_EQ(overloads[i].ReturnType, expected[i].Result) << i;
    // Every declared overload must carry a callable Invoke.
    EXPECT_NE(overloads[i].Invoke, nullptr) << i;
  }
}

/// The overload the operator fallback finds for t and the two operand types; it must exist.
const Rtl::TOperatorOverload& Lookup(Zuvevoru::TOperatorType t, Rtl::PTypeInfo a, Rtl::PTypeInfo b,
                                     Rtl::PTypeInfo expectedResult) {
  using Zuvevoru::TUtilities;
  // The lookup works in two steps. GetExplicitBinaryOperator returns the overload name and fills
  // in the declaring type and the result type, and GetBinaryOperatorMethodFrom then fetches the
  // overload from that type.
  Rtl::PTypeInfo overloader = nullptr;
  Rtl::PTypeInfo res = nullptr;
  const Rtl::String name = TUtilities::GetExplicitBinaryOperator(t, a, b, overloader, res);
  EXPECT_FALSE(name.empty());
  EXPECT_EQ(overloader, FractionType());
  EXPECT_EQ(res, expectedResult);
  const Rtl::TOperatorOverload* op =
      TUtilities::GetBinaryOperatorMethodFrom(overloader, name, a, b, res);
  // A missing overload throws, so the returned reference is never null and the calling test ends
  // with the exception.
  if (op == nullptr) throw std::logic_error("no overload");
  return *op;
}

TEST(FractionOverloads, InvokedThroughTheOperatorFallback) {
  using Zuvevoru::TOperatorType;
  const Rtl::PTypeInfo q = FractionType();
  const Rtl::PTypeInfo r = Zuvevoru::FloatInfo();
  const Rtl::PTypeInfo b = Zuvevoru::BooleanInfo();
  const TValue half = TValue::From(F::Create(1, 2));
  const TValue third = TValue::From(F::Create(1, 3));
  const TValue quarter = TValue::From(0.25);

  // With two fractions the overload returns a fraction: 1/2 + 1/3 gives 5/6.
  EXPECT_EQ(Show(Call(Lookup(TOperatorType::otAdd, q, q, q), {half, third}).AsType<F>()), "5/6");
  EXPECT_EQ(Call(Lookup(TOperatorType::otSubtract, r, q, r), {quarter, half}).AsType<TFloat>(),
            -0.25)
      << "a real first: the fraction's type declares it";
  // A real operand makes the result a real: (1/2)/0.25 gives 2.
  EXPECT_EQ(Call(Lookup(TOperatorType::otDivide, q, r, r), {half, quarter}).AsType<TFloat>(), 2);
  EXPECT_TRUE(Call(Lookup(TOperatorType::otGreater, q, q, b), {half, third}).AsType<bool>());
  EXPECT_TRUE(Call(Lookup(TOperatorType::otLess, r, q, b), {quarter, third}).AsType<bool>());
  EXPECT_FALSE(Call(Lookup(TOperatorType::otLess, q, r, b), {third, quarter}).AsType<bool>());
  EXPECT_TRUE(Call(Lookup(TOperatorType::otIdentically, q, r, b), {half, TValue::From(0.5)})
                  .AsType<bool>());
  // The empty value reads as 0/1 for a fraction and 0 for a real.
  EXPECT_EQ(Show(Call(Lookup(TOperatorType::otMultiply, q, q, q), {half, TValue()}).AsType<F>()),
            "0/1");

  // The unary path mirrors the binary one: the name first, then the overload fetched from the
  // fraction type.
  Rtl::PTypeInfo res = nullptr;
  const Rtl::String negation =
      Zuvevoru::TUtilities::GetExplicitUnaryOperator(TOperatorType::otMinus, q, res);
  ASSERT_EQ(Utf8(negation), "&op_UnaryNegation");
  EXPECT_EQ(res, q);
  const Rtl::TOperatorOverload* minus =
      Zuvevoru::TUtilities::GetUnaryOperatorMethodFrom(q, negation, q, res);
  ASSERT_NE(minus, nullptr);
  EXPECT_EQ(Show(Call(*minus, {third}).AsType<F>()), "-1/3");
}

TEST(FractionOverloads, FailuresPassThrough) {
  using Zuvevoru::TOperatorType;
  const Rtl::PTypeInfo q = FractionType();
  const TValue half = TValue::From(F::Create(1, 2));
  const TValue zero = TValue::From(F::Zero);
  const TValue max = TValue::From(F::Create(Max));
  // Errors raised inside an overload reach the caller with their own class and message.
  const auto& divide = Lookup(TOperatorType::otDivide, q, q, q);
  ExpectZeroDenominator([&] { (void)Call(divide, {half, zero}); }, "1/2 / 0 by overload");
  const auto& add = Lookup(TOperatorType::otAdd, q, q, q);
  ExpectOverflow([&] { (void)Call(add, {max, max}); }, "Max + Max by overload");
  // Invoke checks the number of operands against the declaration before it reads them.
  ExpectFailure<Zuvevoru::EOperandCount>([&] { (void)Call(add, {half}); },
                                         "Error of operand count. Expected 2 got 1.",
                                         "a binary overload with one operand");
  // Index 12 is the negation, following the declared order checked in DeclaredInOrder.
  const auto& negation = q->Overloads()[12];
  ASSERT_EQ(Utf8(negation.Name), "&op_UnaryNegation");
  ExpectFailure<Zuvevoru::EOperandCount>(
      [&] {
        (void)Call(negation, {half, half});
      },
      "Error of operand count. Expected 1 got 2.", "the negation with two operands");
  // A real passed where the overload declares a fraction fails when the value is read as a
  // fraction.
  ExpectFailure<Rtl::EInvalidCast>(
      [&] {
        (void)Call(add, {half, TValue::From(0.5)});
      },
      "Invalid class typecast", "a real where a fraction is read");
  // No overload for a pair that the fraction does not declare.
  Rtl::PTypeInfo overloader = nullptr;
  Rtl::PTypeInfo res = nullptr;
  // The fraction declares no power and no pairing with a Boolean, so the name lookup returns an
  // empty name for both.
  EXPECT_TRUE(
      Zuvevoru::TUtilities::GetExplicitBinaryOperator(TOperatorType::otPower, q, q, overloader, res)
          .empty());
  EXPECT_TRUE(Zuvevoru::TUtilities::GetExplicitBinaryOperator(
                  TOperatorType::otAdd, q, Zuvevoru::BooleanInfo(), overloader, res)
                  .empty());
}

}  // namespace
