// Zuvevoru.Quadrature: Gauss–Legendre rules and the panels that refine them.
#include "core/quadrature.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <numbers>

namespace Zuvevoru::Quadrature {

namespace {

constexpr TFloat RoundingUnit = 0x1p-53;

/// The rule of n points: the roots of the Legendre polynomial P_n by Newton's method from
/// their asymptotic places, in long double where the platform has more digits than a double.
TRule MakeRule(int n) {
  using TWide = long double;
  TRule rule;
  const int half = n / 2;
  rule.Nodes.reserve(static_cast<std::size_t>(half + 1));
  rule.Weights.reserve(static_cast<std::size_t>(half + 1));
  // P_n(x) and P_n'(x) by the three-term recurrence.
  const auto legendre = [n](TWide x, TWide& derivative) {
    TWide p0 = 1;
    TWide p1 = x;
    for (int k = 2; k <= n; ++k) {
      const TWide p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
      p0 = p1;
      p1 = p2;
    }
    derivative = n * (x * p1 - p0) / (x * x - 1);
    return p1;
  };
  for (int i = 0; i < half; ++i) {
    TWide x = std::cos(std::numbers::pi_v<TWide> * (i + TWide{0.75}) / (n + TWide{0.5}));
    TWide derivative = 0;
    for (int step = 0; step < 100; ++step) {
      const TWide dx = legendre(x, derivative) / derivative;
      x -= dx;
      if (std::fabs(dx) <= std::numeric_limits<TWide>::epsilon()) break;
    }
    legendre(x, derivative);
    rule.Nodes.push_back(static_cast<TFloat>(x));
    rule.Weights.push_back(static_cast<TFloat>(2 / ((1 - x * x) * derivative * derivative)));
  }
  if (n % 2 != 0) {
    TWide derivative = 0;
    legendre(0, derivative);
    rule.Nodes.push_back(0);
    rule.Weights.push_back(static_cast<TFloat>(2 / (derivative * derivative)));
  }
  return rule;
}

/// A sum whose rounding stays within about a unit of the sum of its terms' magnitudes, however
/// many terms it has (Neumaier's compensated summation).
class TCompensatedSum {
 public:
  void Add(TFloat x) {
    const TFloat t = FSum + x;
    FCompensation += std::fabs(FSum) >= std::fabs(x) ? (FSum - t) + x : (x - t) + FSum;
    FSum = t;
  }
  TFloat Value() const { return FSum + FCompensation; }

 private:
  TFloat FSum = 0;
  TFloat FCompensation = 0;
};

/// One rule over [l, r]: its value and the bound of its rounding (the samples' own and that of
/// the sum, at most one unit per term).
struct TPanelSum {
  TFloat Value = 0;
  TFloat Bound = 0;
};

class TPanels {
 public:
  TPanels(const TSampler& sample, const TRule& rule) : FSample(sample), FRule(rule) {
    const std::size_t points = 2 * rule.Nodes.size();
    FPoints.resize(points);
    FSamples.resize(points);
  }

  TPanelSum Apply(TFloat l, TFloat r) {
    const TFloat m = l + (r - l) / 2;
    const TFloat h = (r - l) / 2;
    const std::size_t count = FRule.Nodes.size();
    std::size_t used = 0;
    for (std::size_t k = 0; k < count; ++k) {
      FPoints[used++] = m - h * FRule.Nodes[k];
      if (FRule.Nodes[k] != 0) FPoints[used++] = m + h * FRule.Nodes[k];
    }
    FSample(std::span(FPoints.data(), used), std::span(FSamples.data(), used));
    TCompensatedSum sum;
    TFloat magnitude = 0;
    TFloat bound = 0;
    std::size_t j = 0;
    for (std::size_t k = 0; k < count; ++k) {
      const TFloat w = FRule.Weights[k];
      const int copies = FRule.Nodes[k] != 0 ? 2 : 1;
      for (int c = 0; c < copies; ++c, ++j) {
        sum.Add(w * FSamples[j].Value);
        magnitude += w * std::fabs(FSamples[j].Value);
        bound += w * FSamples[j].Bound;
      }
    }
    // The weight, the product, the compensated sum and the product by h: a unit each at most.
    const TFloat rounding = 4 * RoundingUnit * magnitude;
    return {h * sum.Value(), std::fabs(h) * (bound + rounding)};
  }

 private:
  const TSampler& FSample;
  const TRule& FRule;
  std::vector<TFloat> FPoints;
  std::vector<TSample> FSamples;
};

struct TPanel {
  TFloat L = 0;
  TFloat R = 0;
  TPanelSum Left;
  TPanelSum Right;
  TFloat Error = 0;
};

}  // namespace

const TRule& GaussLegendre(int n) {
  static std::mutex guard;
  static std::map<int, TRule> rules;
  n = std::clamp(n, 1, MaxRulePoints);
  const std::lock_guard lock(guard);
  auto it = rules.find(n);
  if (it == rules.end()) it = rules.emplace(n, MakeRule(n)).first;
  return it->second;
}

int RulePoints(int degree) {
  constexpr int smooth = 20;
  if (degree < 0 || degree >= 2 * MaxRulePoints) return smooth;
  return std::max(smooth, degree / 2 + 1);
}

TResult Integrate(const TSampler& sample, TFloat a, TFloat b, int n, int maxPanels,
                  TFloat tolerance) {
  TPanels panels(sample, GaussLegendre(n));
  // A panel knows the rule over its halves; halving it makes each half a panel of its own.
  const auto split = [&](TFloat l, TFloat r, TPanelSum whole) {
    const TFloat m = l + (r - l) / 2;
    TPanel p{l, r, panels.Apply(l, m), panels.Apply(m, r), 0};
    p.Error = std::fabs(p.Left.Value + p.Right.Value - whole.Value);
    return p;
  };
  std::vector<TPanel> made{split(a, b, panels.Apply(a, b))};
  TResult result;
  while (true) {
    TCompensatedSum sum;
    TFloat error = 0;
    TFloat rounding = 0;
    for (const TPanel& p : made) {
      sum.Add(p.Left.Value);
      sum.Add(p.Right.Value);
      error += p.Error;
      rounding += p.Left.Bound + p.Right.Bound;
    }
    const TFloat value = sum.Value();
    result = {value, error + rounding};
    if (error <= std::max(tolerance * std::fabs(value), rounding)) break;
    if (static_cast<int>(made.size()) >= maxPanels) break;
    const auto worst =
        std::max_element(made.begin(), made.end(),
                         [](const TPanel& x, const TPanel& y) { return x.Error < y.Error; });
    const TPanel p = *worst;
    const TFloat m = p.L + (p.R - p.L) / 2;
    // A panel too narrow for its halves to lie apart is as fine as the doubles allow.
    if (m == p.L || m == p.R || p.L + (m - p.L) / 2 == p.L) break;
    *worst = split(p.L, m, p.Left);
    made.push_back(split(m, p.R, p.Right));
  }
  return result;
}

}  // namespace Zuvevoru::Quadrature
