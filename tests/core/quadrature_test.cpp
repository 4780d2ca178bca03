// The Gauss–Legendre rules and the panels that refine them: each rule exact for the
// polynomials of its degree, the rule a polynomial's degree asks for, smooth and sharply
// varying integrands to their true values within the error the panels report, and the bound of
// the panels.
#include "core/quadrature.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

using namespace Zuvevoru;

namespace {

/// The sampler of f, counting its points; every sample exact (bound 0).
Quadrature::TSampler Sampler(std::function<double(double)> f, int* points = nullptr) {
  return [f = std::move(f), points](std::span<const TFloat> xs, std::span<Quadrature::TSample> ys) {
    for (std::size_t k = 0; k < xs.size(); ++k) ys[k] = {f(xs[k]), 0};
    if (points) *points += static_cast<int>(xs.size());
  };
}

/// The rule of n points applied on [-1, 1] to x^k.
double RuleOfMonomial(const Quadrature::TRule& rule, int k) {
  double sum = 0;
  for (std::size_t i = 0; i < rule.Nodes.size(); ++i) {
    const double x = rule.Nodes[i];
    const double term = std::pow(x, k) + (x != 0 ? std::pow(-x, k) : 0);
    sum += rule.Weights[i] * term;
  }
  return sum;
}

TEST(GaussLegendre, EachRuleIsExactUpToItsDegree) {
  for (const int n : {1, 2, 5, 20, 21, 64, 201, Quadrature::MaxRulePoints}) {
    const Quadrature::TRule& rule = Quadrature::GaussLegendre(n);
    ASSERT_EQ(rule.Nodes.size(), static_cast<std::size_t>((n + 1) / 2)) << n;
    for (int k = 0; k <= 2 * n - 1 && k <= 60; ++k) {
      // ∫ x^k over [-1, 1]: 2/(k+1) for even k, 0 for odd.
      const double exact = k % 2 == 0 ? 2.0 / (k + 1) : 0.0;
      EXPECT_NEAR(RuleOfMonomial(rule, k), exact, 1e-14) << "n " << n << ", x^" << k;
    }
    // Beyond its degree a rule is no longer exact: x^(2n) is missed by a visible amount.
    if (n <= 5) {
      EXPECT_GT(std::fabs(RuleOfMonomial(rule, 2 * n) - 2.0 / (2 * n + 1)), 1e-6);
    }
  }
  EXPECT_EQ(&Quadrature::GaussLegendre(20), &Quadrature::GaussLegendre(20));  // made once
}

TEST(GaussLegendre, APolynomialsDegreeChoosesTheRule) {
  const struct {
    int Degree;
    int Points;
  } rows[] = {{-1, 20}, {0, 20}, {39, 20}, {40, 21}, {200, 101}, {511, 256}, {512, 20}};
  for (const auto& row : rows) {
    EXPECT_EQ(Quadrature::RulePoints(row.Degree), row.Points) << row.Degree;
    // What is chosen integrates that degree exactly.
    if (row.Degree >= 0 && row.Degree < 2 * Quadrature::MaxRulePoints) {
      EXPECT_GE(2 * row.Points - 1, row.Degree);
    }
  }
}

TEST(Quadrature, IntegralsWithinTheErrorTheyReport) {
  const double pi = std::numbers::pi;
  const long double width = (1e6 + 1e-6) - 1e6;  // exact: the doubles' own interval
  const struct {
    const char* Name;
    std::function<double(double)> F;
    double A, B;
    double Exact;
    int MaxPoints;  // a smooth integrand needs the first three panels only
  } rows[] = {
      {"exp", [](double x) { return std::exp(x); }, 0, 1, std::expm1(1.0), 60},
      {"exp backwards", [](double x) { return std::exp(x); }, 1, 0, -std::expm1(1.0), 60},
      {"x^39 over its degree's rule", [](double x) { return std::pow(x - 2, 39); }, 2, 3, 1.0 / 40,
       60},
      {"a narrow interval far from 0", [](double x) { return std::sin(x); }, 1e6, 1e6 + 1e-6,
       static_cast<double>(2 * std::sin(1e6L + width / 2) * std::sin(width / 2)), 60},
      {"a peak: 1/(1+10^6 x^2)", [](double x) { return 1 / (1 + 1e6 * x * x); }, -1, 1,
       2e-3 * std::atan(1e3), 20000},
      {"a kink: |x - 1/3|", [](double x) { return std::fabs(x - 1.0 / 3); }, 0, 1,
       (1.0 / 9 + 4.0 / 9) / 2, 20000},
      {"sin over a period", [](double x) { return std::sin(x) * std::sin(x); }, 0, 2 * pi, pi, 60},
  };
  for (const auto& row : rows) {
    int points = 0;
    const Quadrature::TResult r =
        Quadrature::Integrate(Sampler(row.F, &points), row.A, row.B, 20, 64, 1e-11);
    const double error = std::fabs(r.Value - row.Exact);
    EXPECT_LE(error, 1e-9 * std::fabs(row.Exact)) << row.Name;
    EXPECT_LE(error, r.Error + 1e-15 * std::fabs(row.Exact))
        << row.Name << ": error reported " << r.Error;
    EXPECT_LE(points, row.MaxPoints) << row.Name;
  }
}

TEST(Quadrature, APointWhereTheDoublesPutItIsTakenBack) {
  // Narrow intervals far from 0: a point lies on the doubles near its place, apart by a
  // fraction of the interval that the slope turns into error. Each integrand is calculated
  // exactly at the doubles (x - c is exact there), so what is left is the rule's own.
  const long double w3 = (1e6 + 1e-3) - 1e6;  // exact: the doubles' own interval
  const long double w9 = (1e9 + 1e-4) - 1e9;
  const double half9 = ((1e9 + 1e-4) - 1e9) / 2;
  const struct {
    const char* Name;
    std::function<double(double)> F;
    double A, B;
    long double Exact;
  } rows[] = {
      {"(x - 1e8)(x - 1e8 - 0.5)", [](double x) { return (x - 1e8) * (x - 1e8 - 0.5); }, 1e8,
       1e8 + 0.5, -1.0L / 48},
      {"(x - 1e6)^3", [](double x) { return std::pow(x - 1e6, 3); }, 1e6, 1e6 + 1e-3,
       w3 * w3 * w3 * w3 / 4},
      {"exp(x - 1e9)", [](double x) { return std::exp(x - 1e9); }, 1e9, 1e9 + 1e-4, std::expm1(w9)},
      {"x - 1e9 less half the width", [half9](double x) { return x - 1e9 - half9; }, 1e9,
       1e9 + 1e-4, 0.0L},
  };
  for (const auto& row : rows) {
    const Quadrature::TResult r =
        Quadrature::Integrate(Sampler(row.F), row.A, row.B, 20, 64, 1e-11);
    const long double error = std::fabs(r.Value - row.Exact);
    const long double scale = row.Exact != 0 ? std::fabs(row.Exact) : 1e-12L;
    EXPECT_LE(error, 1e-12L * scale) << row.Name << ": " << r.Value;
  }
}

TEST(Quadrature, ThePanelsAreBoundedAndTheErrorSaysWhatIsLeft) {
  // sin(1/x) near 0 never settles: the panels stop at their bound, with an error that says so.
  int points = 0;
  const auto f = [](double x) { return std::sin(1 / x); };
  const Quadrature::TResult r = Quadrature::Integrate(Sampler(f, &points), 1e-4, 1, 20, 8, 1e-11);
  EXPECT_EQ(points, 20 + (8 - 1) * 4 * 20 + 2 * 20);  // the whole, its halves, 7 halvings
  EXPECT_GT(r.Error, 1e-6 * std::fabs(r.Value));
  // The samples' own bounds and the rounding of their sums count in the error.
  const auto rough = [](std::span<const TFloat> xs, std::span<Quadrature::TSample> ys) {
    for (std::size_t k = 0; k < xs.size(); ++k) ys[k] = {1, 1e-3};
  };
  const Quadrature::TResult one = Quadrature::Integrate(rough, 0, 2, 20, 64, 1e-11);
  EXPECT_NEAR(one.Value, 2, 1e-15);
  EXPECT_NEAR(one.Error, 2e-3, 1e-14);
  // What the sampler raises passes on.
  const auto raising = [](std::span<const TFloat>, std::span<Quadrature::TSample>) {
    throw std::string("no value");
  };
  EXPECT_THROW(Quadrature::Integrate(raising, 0, 1, 20, 64, 1e-11), std::string);
}

}  // namespace
