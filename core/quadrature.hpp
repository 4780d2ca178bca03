// Zuvevoru.Quadrature: the integral of a function over an interval from its values at the
// points of Gauss–Legendre rules, for definite integrals whose antiderivative's difference
// F(b) - F(a) cancels into rounding.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "core/value_model.hpp"

namespace Zuvevoru::Quadrature {

/// The n-point Gauss–Legendre rule on [-1, 1], exact for every polynomial of degree 2n - 1 or
/// less: the nodes in (0, 1) from the largest down, each standing for itself and its negative,
/// then 0 where n is odd; Weights[k] is the weight of each of Nodes[k]'s points. Points are all
/// n points from the least up, PointWeights theirs, Barycentric their barycentric weights (up to
/// a common factor) and Inverses (n × n, a row a point) 1 / (Points[k] - Points[j]), 0 for
/// j = k; NearestInverse the largest of them.
struct TRule {
  std::vector<TFloat> Nodes;
  std::vector<TFloat> Weights;
  std::vector<TFloat> Points;
  std::vector<TFloat> PointWeights;
  std::vector<TFloat> Barycentric;
  std::vector<TFloat> Inverses;
  TFloat NearestInverse = 0;
};

/// The most points of one rule.
inline constexpr int MaxRulePoints = 256;

/// The rule of n points (1 to MaxRulePoints), worked out on first use and kept for the process.
const TRule& GaussLegendre(int n);

/// The points of the rule that integrates a polynomial of that degree exactly; -1, for an
/// integrand that is no polynomial, the rule of smooth integrands (20 points, exact up to
/// degree 39), and so for a degree beyond MaxRulePoints' reach.
int RulePoints(int degree);

/// A value of the integrand and a bound of its rounding error.
struct TSample {
  TFloat Value = 0;
  TFloat Bound = 0;
};

/// Fills samples[k] with the integrand's value at points[k] (both of one length); whatever it
/// raises passes on.
using TSampler = std::function<void(std::span<const TFloat> points, std::span<TSample> samples)>;

/// An integral and a bound of its error: what the rules of the last panels disagree by, plus
/// the rounding of the samples and of their sums.
struct TResult {
  TFloat Value = 0;
  TFloat Error = 0;
};

/// The integral of the sampled function from a to b (finite; b below a gives the negative) by
/// the n-point rule over panels: the whole interval and its two halves first, then always the
/// panel whose halves disagree most is halved again, until the disagreements together are
/// within tolerance of the value or within the rounding, or maxPanels panels are made. A point
/// of a panel lies where the doubles allow, not always at the rule's place (a narrow interval
/// far from 0): what that moves is taken back by the slope there, the derivative of the
/// polynomial through the samples where they lie.
TResult Integrate(const TSampler& sample, TFloat a, TFloat b, int n, int maxPanels,
                  TFloat tolerance);

}  // namespace Zuvevoru::Quadrature
