// Zuvevoru.Quadrature: Gauss–Legendre rules and the panels that refine them.
#include "core/quadrature.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <numbers>
#include <utility>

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
  std::vector<TWide> wideNodes;
  std::vector<TWide> wideWeights;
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
    const TWide weight = 2 / ((1 - x * x) * derivative * derivative);
    rule.Nodes.push_back(static_cast<TFloat>(x));
    rule.Weights.push_back(static_cast<TFloat>(weight));
    wideNodes.push_back(x);
    wideWeights.push_back(weight);
  }
  std::vector<TWide> points;
  std::vector<TWide> weights;
  for (int i = 0; i < half; ++i) {
    points.push_back(-wideNodes[static_cast<std::size_t>(i)]);
    weights.push_back(wideWeights[static_cast<std::size_t>(i)]);
  }
  if (n % 2 != 0) {
    TWide derivative = 0;
    legendre(0, derivative);
    const TWide weight = 2 / (derivative * derivative);
    rule.Nodes.push_back(0);
    rule.Weights.push_back(static_cast<TFloat>(weight));
    points.push_back(0);
    weights.push_back(weight);
  }
  for (int i = half - 1; i >= 0; --i) {
    points.push_back(wideNodes[static_cast<std::size_t>(i)]);
    weights.push_back(wideWeights[static_cast<std::size_t>(i)]);
  }
  // The barycentric weights of the Gauss–Legendre points, from the least up, alternate in sign:
  // (-1)^j sqrt((1 - x_j^2) w_j), up to a common factor.
  const auto count = static_cast<std::size_t>(n);
  rule.Inverses.assign(count * count, 0);
  for (std::size_t j = 0; j < count; ++j) {
    const TWide l = std::sqrt((1 - points[j] * points[j]) * weights[j]);
    rule.Barycentric.push_back(static_cast<TFloat>(j % 2 == 0 ? l : -l));
    for (std::size_t k = 0; k < count; ++k) {
      if (k == j) continue;
      const auto inverse = static_cast<TFloat>(1 / (points[j] - points[k]));
      rule.Inverses[j * count + k] = inverse;
      rule.NearestInverse = std::max(rule.NearestInverse, std::fabs(inverse));
    }
  }
  for (std::size_t j = 0; j < count; ++j) {
    rule.Points.push_back(static_cast<TFloat>(points[j]));
    rule.PointWeights.push_back(static_cast<TFloat>(weights[j]));
  }
  return rule;
}

/// a + b as s + e exactly (Knuth's two-sum).
void TwoSum(TFloat a, TFloat b, TFloat& s, TFloat& e) {
  s = a + b;
  const TFloat bv = s - a;
  e = (a - (s - bv)) + (b - bv);
}

/// x less the point m + h t of [l, r], m and h the exact middle (l + r) / 2 and half-width
/// (r - l) / 2: how far the double x that stands for that point lies from it. 0 where it
/// cannot be told (a sum past the doubles' range).
TFloat Displacement(TFloat x, TFloat l, TFloat r, TFloat t) {
  TFloat s = 0;
  TFloat se = 0;
  TwoSum(l, r, s, se);
  TFloat d = 0;
  TFloat de = 0;
  TwoSum(r, -l, d, de);
  const TFloat p = d * t;
  const TFloat pe = std::fma(d, t, -p);
  TFloat q1 = 0;
  TFloat q1e = 0;
  TwoSum(x, -s / 2, q1, q1e);
  TFloat q2 = 0;
  TFloat q2e = 0;
  TwoSum(q1, -p / 2, q2, q2e);
  const TFloat delta = q2 + (q1e + q2e - (se + pe + de * t) / 2);
  return std::isfinite(delta) ? delta : 0;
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
  /// tolerance: what the value must be right to, relative; a displacement that moves less is
  /// only bounded, not taken back.
  TPanels(const TSampler& sample, const TRule& rule, TFloat tolerance)
      : FSample(sample), FRule(rule), FNegligible(tolerance) {
    const std::size_t points = rule.Points.size();
    FPoints.resize(points);
    FSamples.resize(points);
    FDisplacements.resize(points);
    FWeights.resize(points);
  }

  TPanelSum Apply(TFloat l, TFloat r) {
    const TFloat m = l + (r - l) / 2;
    const TFloat h = (r - l) / 2;
    const std::size_t count = FRule.Points.size();
    for (std::size_t k = 0; k < count; ++k) FPoints[k] = m + h * FRule.Points[k];
    FSample(std::span(FPoints.data(), count), std::span(FSamples.data(), count));
    TCompensatedSum sum;
    TFloat magnitude = 0;
    TFloat bound = 0;
    for (std::size_t k = 0; k < count; ++k) {
      const TFloat w = FRule.PointWeights[k];
      sum.Add(w * FSamples[k].Value);
      magnitude += w * std::fabs(FSamples[k].Value);
      bound += w * FSamples[k].Bound;
    }
    // The weight, the product, the compensated sum and the product by h: a unit each at most.
    const TFloat rounding = 4 * RoundingUnit * magnitude;
    const TFloat value = h * sum.Value();
    const auto [correction, uncertainty] = Displaced(l, r, h, value);
    return {value - correction, std::fabs(h) * (bound + rounding) + uncertainty};
  }

 private:
  /// What the points' displacements from their places add to value, h times the rule's sum,
  /// and a bound of what is left of it. A point at T + e instead of T (e a displacement over h)
  /// adds h w e p'(T), p the polynomial of degree below n through the samples where they lie;
  /// twice the steepest slope between neighbours bounds it. Where that bound is negligible, or
  /// two points fall on one double (no polynomial goes through them), it is what is left and
  /// nothing is taken back; else p' comes from the barycentric form of p, the weights of the
  /// rule's points taken to the displaced points (each over the product of the 1 + q, q being
  /// (e_k - e_j) / (T_k - T_j): T_k + e_k - T_j - e_j is (T_k - T_j)(1 + q)).
  std::pair<TFloat, TFloat> Displaced(TFloat l, TFloat r, TFloat h, TFloat value) {
    const std::size_t count = FRule.Points.size();
    if (h == 0) return {0, 0};
    TFloat farthest = 0;
    for (std::size_t k = 0; k < count; ++k) {
      FDisplacements[k] = Displacement(FPoints[k], l, r, FRule.Points[k]) / h;
      farthest = std::max(farthest, std::fabs(FDisplacements[k]));
    }
    if (farthest == 0) return {0, 0};
    const TFloat* e = FDisplacements.data();
    const auto q = [&](std::size_t k, std::size_t j) {
      return (e[k] - e[j]) * FRule.Inverses[k * count + j];
    };
    bool distinct = true;
    TFloat steepest = 0;
    TFloat moved = 0;
    for (std::size_t k = 0; k < count; ++k) {
      moved += FRule.PointWeights[k] * std::fabs(e[k]);
      if (k + 1 == count) break;
      if (FPoints[k] == FPoints[k + 1]) {
        distinct = false;
      } else {
        const TFloat slope = (FSamples[k + 1].Value - FSamples[k].Value) *
                             FRule.Inverses[(k + 1) * count + k] / (1 + q(k + 1, k));
        steepest = std::max(steepest, std::fabs(slope));
      }
    }
    const TFloat bounded = 2 * std::fabs(h) * moved * steepest;
    if (!distinct || bounded <= FNegligible * std::fabs(value)) return {0, bounded};
    // Where every q is below 2^-26, 1 - q is 1 / (1 + q) to the last place.
    const bool small = 2 * farthest * FRule.NearestInverse < 0x1p-26;
    const auto inverse = [small](TFloat x) { return small ? 1 - x : 1 / (1 + x); };
    for (std::size_t k = 0; k < count; ++k) {
      TFloat product = 1;
      for (std::size_t j = 0; j < count; ++j) {
        if (j != k) product *= 1 + q(k, j);
      }
      FWeights[k] = FRule.Barycentric[k] / product;
    }
    TFloat correction = 0;
    TFloat magnitude = 0;
    for (std::size_t k = 0; k < count; ++k) {
      if (e[k] == 0) continue;
      const TFloat v = FSamples[k].Value;
      TFloat slope = 0;
      TFloat slopeMagnitude = 0;
      for (std::size_t j = 0; j < count; ++j) {
        if (j == k) continue;
        const TFloat term = FWeights[j] * (FSamples[j].Value - v) * FRule.Inverses[k * count + j] *
                            inverse(q(k, j));
        slope += term;
        slopeMagnitude += std::fabs(term);
      }
      const TFloat w = FRule.PointWeights[k] * e[k] / FWeights[k];
      correction += w * slope;
      magnitude += std::fabs(w) * slopeMagnitude;
    }
    // A unit a step at most, the sums n terms deep; beside it the second order of the
    // displacements, below the doubles' reach.
    return {h * correction,
            std::fabs(h) * 8 * RoundingUnit * static_cast<TFloat>(count) * magnitude};
  }

  const TSampler& FSample;
  const TRule& FRule;
  std::vector<TFloat> FPoints;
  std::vector<TSample> FSamples;
  std::vector<TFloat> FDisplacements;
  std::vector<TFloat> FWeights;
  TFloat FNegligible = 0;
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
  TPanels panels(sample, GaussLegendre(n), tolerance);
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
