// Definite integrals whose antiderivative's difference F(b) - F(a) cancels: products and powers
// of linear factors over their roots, far from 0 and over narrow intervals, each against its
// true value worked out apart from the engine (exact rational arithmetic, the beta integral,
// closed forms that do not cancel, in long double); the values that do not cancel kept bit for
// bit; an integral that no road gives to nine digits refused; the rounds the rules take; and
// the bound of rounding that decides it.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expect_raises.hpp"
#include "translator/translator.hpp"

using namespace Zuvevoru;
using Rtl::String;
using TestSupport::ExpectRaises;

namespace {

using TWide = long double;
/// The integers of the exact fractions: 128 bits, an extension of g++ and clang++.
__extension__ typedef __int128 TBig;

String U(const std::string& s) { return Rtl::FromUtf8(s); }

// --- true values, apart from the engine ----------------------------------------------------------

/// An exact fraction of 128-bit integers (TBig), kept in lowest terms.
struct TFraction {
  TBig N = 0;
  TBig D = 1;
};

TBig Gcd(TBig a, TBig b) {
  if (a < 0) a = -a;
  if (b < 0) b = -b;
  while (b != 0) a = std::exchange(b, a % b);
  return a == 0 ? 1 : a;
}

TFraction Reduced(TBig n, TBig d) {
  const TBig g = Gcd(n, d);
  return d < 0 ? TFraction{-n / g, -d / g} : TFraction{n / g, d / g};
}

TFraction operator+(TFraction x, TFraction y) {
  const TBig g = Gcd(x.D, y.D);
  return Reduced(x.N * (y.D / g) + y.N * (x.D / g), x.D / g * y.D);
}

/// ∫ from p to q of the product of (x - r)^m over the (root, power) pairs, exactly: the product
/// multiplied out with integer coefficients, integrated term by term.
TWide ExactPolynomialIntegral(const std::vector<std::pair<std::int64_t, int>>& factors,
                              std::int64_t p, std::int64_t q) {
  std::vector<TBig> c{1};  // c[k] is the coefficient of x^k
  for (const auto& [root, power] : factors) {
    for (int i = 0; i < power; ++i) {
      std::vector<TBig> next(c.size() + 1, 0);
      for (std::size_t k = 0; k < c.size(); ++k) {
        next[k + 1] += c[k];
        next[k] -= c[k] * root;
      }
      c = std::move(next);
    }
  }
  TFraction sum;
  TBig pk = p;
  TBig qk = q;
  for (std::size_t k = 0; k < c.size(); ++k) {
    sum = sum + Reduced(c[k] * (qk - pk), static_cast<TBig>(k + 1));
    pk *= p;
    qk *= q;
  }
  return static_cast<TWide>(sum.N) / static_cast<TWide>(sum.D);
}

/// ∫ from p to q of (x - p)^m (x - q)^n: (-1)^n (q - p)^(m+n+1) m! n! / (m+n+1)!.
TWide Beta(TWide p, TWide q, int m, int n) {
  TWide ratio = 1;  // m! n! / (m+n+1)!
  for (int k = 1; k <= n; ++k) ratio *= static_cast<TWide>(k) / static_cast<TWide>(m + k);
  ratio /= m + n + 1;
  return (n % 2 == 0 ? 1 : -1) * std::pow(q - p, m + n + 1) * ratio;
}

class IntegralDigitsTest : public ::testing::Test {
 protected:
  IntegralDigitsTest() {
    for (const char16_t* name : {u"y", u"w", u"k"}) FTranslator->Add(name, 0.0);
  }

  double Value(const std::string& text) { return FTranslator->Calculate(U(text)).AsFloat(); }

  /// The rounds that calculating the text takes.
  std::int64_t Rounds(const std::string& text) {
    constexpr std::int64_t limit = std::int64_t{1} << 40;
    const TRoundsScope scope(limit);
    Value(text);
    return limit - TRoundsScope::Left();
  }

  void Set(const char16_t* name, double value) {
    FTranslator->Get(name)->SetValue(TValue::From(TFloat(value)));
  }

  Rtl::TScopedFormatSettings FSettings{Rtl::TFormatSettings{u'.', u','}};
  std::unique_ptr<TTranslator> FTranslator = TTranslator::Create();
};

TEST_F(IntegralDigitsTest, CancellingDifferencesAreGivenToNineDigits) {
  // Regression: F(b) - F(a) was answered however many of its digits cancelled: a negative
  // integral of an integrand that is never negative, 0 for -1/6, the integrals of narrow
  // intervals wrong from the fourth digit on.
  const auto d = [](TWide a, TWide b) { return b - a; };  // exact for the doubles here
  const struct {
    const char* Text;
    TWide Exact;
  } rows[] = {
      // Products and powers of linear factors over their roots, multiplied out by the
      // antiderivative.
      {"∫((x-2)^10*(x-3)^10)∂x{2 3}", ExactPolynomialIntegral({{2, 10}, {3, 10}}, 2, 3)},
      {"∫((x-1e6)*(x-1e6-1))∂x{1e6 1e6+1}",
       ExactPolynomialIntegral({{1000000, 1}, {1000001, 1}}, 1000000, 1000001)},
      {"∫((x-1000)*(x-1001))∂x{1000 1001}",
       ExactPolynomialIntegral({{1000, 1}, {1001, 1}}, 1000, 1001)},
      {"∫((x*(1-x))^12)∂x{0 1}", ExactPolynomialIntegral({{0, 12}, {1, 12}}, 0, 1)},
      {"∫(x^2-2001*x+1001000)∂x{1000 1001}",
       ExactPolynomialIntegral({{1000, 1}, {1001, 1}}, 1000, 1001)},
      {"∫((x-1e6)^3*(x-1e6-1)^2)∂x{1e6 1e6+1}", Beta(1e6L, 1e6L + 1, 3, 2)},
      {"∫((x-1e8)*(x-1e8-0.5))∂x{1e8 1e8+0.5}", Beta(1e8L, 1e8L + 0.5L, 1, 1)},
      {"∫((x-0.125)^5*(x-0.375)^5)∂x{0.125 0.375}", Beta(0.125L, 0.375L, 5, 5)},
      {"∫((x-3)^4*(x+1)^3*(x-7))∂x{3 7}", ExactPolynomialIntegral({{3, 4}, {-1, 3}, {7, 1}}, 3, 7)},
      {"∫((x+5)*(x-5)*(x-20)^2)∂x{-5 5}",
       ExactPolynomialIntegral({{-5, 1}, {5, 1}, {20, 2}}, -5, 5)},
      {"∫((x-1e4)^2*(x-1e4-2))∂x{1e4 1e4+2}", Beta(1e4L, 1e4L + 2, 2, 1)},
      {"∫((x-2)^200)∂x{2 3}", TWide{1} / 201},
      {"∫(x^7)∂x{-1 1.0000001}", std::expm1(8 * std::log1p(TWide{1.0000001} - 1)) / 8},
      // Narrow intervals: closed forms of the difference that do not cancel.
      {"∫(sin(x))∂x{0 1e-8}", 2 * std::sin(TWide{1e-8} / 2) * std::sin(TWide{1e-8} / 2)},
      {"∫(sin(x))∂x{0 1e-6}", 2 * std::sin(TWide{1e-6} / 2) * std::sin(TWide{1e-6} / 2)},
      {"∫(exp(x))∂x{10 10.0000000001}",
       std::exp(TWide{10}) * std::expm1(d(10, TWide{10.0000000001}))},
      {"∫(ln(x))∂x{3 3.0000000001}",
       3 * std::log1p(d(3, TWide{3.0000000001}) / 3) +
           d(3, TWide{3.0000000001}) * (std::log(TWide{3.0000000001}) - 1)},
      {"∫(1/x)∂x{5 5.00000001}", std::log1p(d(5, TWide{5.00000001}) / 5)},
      {"∫(1/x^2)∂x{1000 1000.0001}", d(1000, TWide{1000.0001}) / (1000 * TWide{1000.0001})},
      {"∫(cos(x))∂x{1e6 1e6+1e-6}",
       2 * std::cos((2e6L + d(1e6L, 1e6 + 1e-6)) / 2) * std::sin(d(1e6L, 1e6 + 1e-6) / 2)},
      {"∫(sin(2.5*x+0.5))∂x{1e6 1e6+1e-6}",
       2 * std::sin(2.5L * (2e6L + d(1e6L, 1e6 + 1e-6)) / 2 + 0.5L) *
           std::sin(2.5L * d(1e6L, 1e6 + 1e-6) / 2) / 2.5L},
      {"∫(cosh(x))∂x{0 1e-7}", std::sinh(TWide{1e-7})},
      {"∫(x^2)∂x{1e5 1e5+1e-5}",
       d(1e5L, 1e5 + 1e-5) * (1e10L + 1e5L * (1e5 + 1e-5) + TWide{1e5 + 1e-5} * (1e5 + 1e-5)) / 3},
      {"∫(√x)∂x{1e4 1e4+1e-7}", 2 * d(1e4L, 1e4 + 1e-7) *
                                    (1e4L + std::sqrt(1e4L * (1e4 + 1e-7)) + (1e4 + 1e-7)) /
                                    (3 * (100 + std::sqrt(TWide{1e4 + 1e-7})))},
  };
  for (const auto& row : rows) {
    const double value = Value(row.Text);
    EXPECT_NEAR(value, static_cast<double>(row.Exact), 1e-9 * std::fabs(row.Exact)) << row.Text;
  }
}

TEST_F(IntegralDigitsTest, AParametersValueThatMakesTheDifferenceCancel) {
  // (k*x+1)^3/(3*k) from 0 to 1 loses the digits that k near 0 takes away.
  for (const double k : {1e-9, 1e-5, -3e-7}) {
    Set(u"k", k);
    const TWide exact = 1 + TWide{k} + TWide{k} * k / 3;
    EXPECT_NEAR(Value("∫((k*x+1)^2)∂x{0 1}"), static_cast<double>(exact), 1e-9) << k;
  }
}

TEST_F(IntegralDigitsTest, ValuesThatDoNotCancelStayAsTheyWere) {
  // The value is the explicit form's, bit for bit, wherever its digits stand; and an exact 0 of
  // a symmetric interval stays 0.
  const char* const texts[] = {
      "∫(x^2)∂x{0 3}",
      "∫(exp(x))∂x{0 1}",
      "∫(sin(x))∂x{0 3.14159265358979}",
      "∫((x+1)^2*(x-2))∂x{-1 2}",
      "∫(1/x)∂x{1 1000}",
      "∫(ln(x))∂x{1 2}",
      "∫(x)∂x{-1 1}",
      "∫(sin(x))∂x{-1 1}",
      "∫(x^3-x)∂x{-2 2}",
      "∫(x^7)∂x{-1 1.5}",
      "∫(cos(y*x))∂x{0 w}",
  };
  Set(u"y", 0.75);
  Set(u"w", 2.5);
  for (const char* text : texts) {
    const TExpressionPtr tree = TBaseExpression::Build(FTranslator->Context(), U(text));
    const auto& integral = dynamic_cast<const TIntegralExpression&>(*tree);
    const double explicitValue = FTranslator->Calculate(integral.Explicit()).AsFloat();
    const double value = Value(text);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(explicitValue))
        << text << ": " << value << " against " << explicitValue;
  }
  EXPECT_EQ(Value("∫(x)∂x{-1 1}"), 0.0);
  EXPECT_EQ(Value("∫(x^3-x)∂x{-2 2}"), 0.0);
}

TEST_F(IntegralDigitsTest, AValueTheRulesConfirmStaysAsItWas) {
  // The bound of F(b) - F(a) adds every rounding at its worst, past KeptError here; the rules
  // find it right to KeptError, and it stands bit for bit.
  const auto d = [](TWide a, TWide b) { return b - a; };  // exact for the doubles here
  const TWide w = d(1, 1.0000001);
  const struct {
    const char* Text;
    TWide Exact;
  } rows[] = {
      {"∫(x^7)∂x{1 1.0000001}", std::expm1(8 * std::log1p(w)) / 8},
      {"∫(sin(x))∂x{1 1.0000001}", 2 * std::sin(1 + w / 2) * std::sin(w / 2)},
      {"∫(x^2)∂x{1e3 1e3+1e-4}",
       d(1e3L, 1e3 + 1e-4) * (1e6L + 1e3L * (1e3 + 1e-4) + TWide{1e3 + 1e-4} * (1e3 + 1e-4)) / 3},
  };
  for (const auto& row : rows) {
    const TExpressionPtr tree = TBaseExpression::Build(FTranslator->Context(), U(row.Text));
    const auto& integral = dynamic_cast<const TIntegralExpression&>(*tree);
    const TFormulaPtr explicitForm = FTranslator->BuildExpressionFormula(integral.Explicit());
    const std::optional<TRealRoad::TBounded> bounded = TRealRoad::CalculateBounded(*explicitForm);
    ASSERT_TRUE(bounded.has_value()) << row.Text;
    EXPECT_GT(bounded->Bound, TDefiniteIntegralFormula::KeptError * std::fabs(bounded->Value))
        << row.Text;
    const double value = Value(row.Text);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(bounded->Value))
        << row.Text;
    EXPECT_NEAR(value, static_cast<double>(row.Exact), 1e-9 * std::fabs(row.Exact)) << row.Text;
  }
}

TEST_F(IntegralDigitsTest, WhatNoRoadGivesToNineDigitsIsRefused) {
  // The integrand itself cancels: x - x^4 near 1 is -3(x-1) with the rounding of 1.
  const struct {
    const char* Text;
    const char* Message;
  } rows[] = {
      {"∫(x-x*x^3)∂x{1 1.00000001}",
       "Definite integral not calculated: \"x-x*x^3\" from 1 to 1.00000001 cancels into "
       "rounding, fewer than 9 digits would be right."},
      {"∫(x^3-x)∂x{1 1.00000001}",
       "Definite integral not calculated: \"x^3-x\" from 1 to 1.00000001 cancels into "
       "rounding, fewer than 9 digits would be right."},
  };
  for (const auto& row : rows) {
    ExpectRaises<EIntegralDigits>([&] { Value(row.Text); }, row.Message);
  }
  // Inside a sum the refusal is the sum's answer.
  FTranslator->Add(u"i", 0.0);
  ExpectRaises<EIntegralDigits>(
      [&] { Value("∑(∫(x^3-x)∂x{1 1+i*1e-8}){i=1:3}"); },
      "Definite integral not calculated: \"x^3-x\" from 1 to 1.00000001 cancels into rounding, "
      "fewer than 9 digits would be right.");
}

TEST_F(IntegralDigitsTest, TheRulesTakeTheRoundsOfTheirPoints) {
  // A point of sin(x) costs a read, a call and TermRounds, BoundedStepWeight times over; a
  // cancelling difference takes the rule of 20 points over the whole interval and over its two
  // halves.
  constexpr std::int64_t rule = 20 * BoundedStepWeight * (ReadRounds + CallRounds + TermRounds);
  Set(u"y", 1);
  Set(u"w", 2);
  const std::int64_t ordinary = Rounds("∫(sin(x))∂x{y w}");
  Set(u"w", 1 + 1e-9);
  const std::int64_t cancelling = Rounds("∫(sin(x))∂x{y w}");

  EXPECT_EQ(cancelling - ordinary, 3 * rule);
  {
    // What was settled holds while the limits stay: the second calculation takes no rounds.
    const TFormulaPtr formula = FTranslator->BuildFormula(u"∫(sin(x))∂x{y w}");
    const TRoundsScope outer(std::int64_t{1} << 40);
    const double first = formula->Calculate().AsFloat();
    const std::int64_t left = TRoundsScope::Left();
    EXPECT_EQ(formula->Calculate().AsFloat(), first);
    EXPECT_EQ(TRoundsScope::Left(), left);
    const TWide dw = TWide{1 + 1e-9} - 1;
    const TWide exact = 2 * std::sin(1 + dw / 2) * std::sin(dw / 2);
    EXPECT_NEAR(first, static_cast<double>(exact), 1e-9 * exact);
  }
  // Rules past the budget end with its message.
  ExpectRaises<EZuvevoru>(
      [&] {
        const TRoundsScope scope(ordinary + rule);
        FTranslator->BuildFormula(u"∫(sin(x))∂x{y w}")->Calculate();
      },
      "Too many rounds: one calculation runs at most " + std::to_string(ordinary + rule) +
          " rounds of sums, products and FOR loops together (a costly term or loop round counts "
          "as several).");
}

TEST_F(IntegralDigitsTest, TheBoundOfRoundingHoldsTheErrorAndNoMore) {
  // The bound of a calculation's rounding holds its true error; exact steps add nothing, and a
  // rounding below the last place of a large argument still counts for what it moves.
  const struct {
    const char* Text;
    double X;
    TWide Exact;
    double MaxBound;  // relative to the value
  } rows[] = {
      {"(x+1e16)-1e16", 1, 1, 2},
      {"(x-2)^(7+1)/(7+1)", 1, 0.125L, 1e-15},
      {"x*x-2*x+1", 1 + 1e-8, (TWide{1 + 1e-8} - 1) * (TWide{1 + 1e-8} - 1), 10},
      {"cos(2.5*x+0.5)", 1e6 + 1e-6, std::cos(2.5L * (1e6 + 1e-6) + 0.5L), 1e-8},
      {"1/(x-1)", 1 + 1e-12, 1 / (TWide{1 + 1e-12} - 1), 1e-15},
  };
  FTranslator->Add(u"x", 0.0);
  for (const auto& row : rows) {
    Set(u"x", row.X);
    const TFormulaPtr formula = FTranslator->BuildFormula(U(row.Text));
    const std::optional<TRealRoad::TBounded> bounded = TRealRoad::CalculateBounded(*formula);
    ASSERT_TRUE(bounded.has_value()) << row.Text;
    EXPECT_EQ(bounded->Value, formula->Calculate().AsFloat()) << row.Text;
    // The true values hold the rounding of a long double.
    const TWide slack = 4 * std::numeric_limits<TWide>::epsilon() * std::fabs(row.Exact);
    EXPECT_LE(std::fabs(bounded->Value - row.Exact), bounded->Bound + slack) << row.Text;
    EXPECT_LE(bounded->Bound, row.MaxBound * std::fabs(row.Exact)) << row.Text;
  }
  // Exact steps add nothing: 7+1 is 8 itself, so (x-2)^(7+1) has a bound at x = 1.
  EXPECT_EQ(TRealRoad::CalculateBounded(*FTranslator->BuildFormula(u"7+1"))->Bound, 0);
  // A formula without a real road has no bound.
  EXPECT_FALSE(TRealRoad::CalculateBounded(*FTranslator->BuildFormula(u"2")).has_value());
  EXPECT_FALSE(TRealRoad::CalculateBounded(*FTranslator->BuildFormula(u"(1+2I)*x")).has_value());
}

}  // namespace
