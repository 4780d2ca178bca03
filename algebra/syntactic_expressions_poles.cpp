// Zuvevoru.Syntactic.Expressions, implicit aspect: the points at which an integrand has no value
// that can be found exactly, so that a definite integral F(b) - F(a) is given only where the
// integrand has a value on the whole of [a, b].
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "algebra/syntactic_expressions.hpp"
#include "core/functions_algebraic.hpp"
#include "core/operations.hpp"
#include "core/utilities.hpp"

namespace Zuvevoru {

namespace {

using TType = TOperatorType;

// c[0] + c[1]·x + c[2]·x², numeric coefficients.
using TPolynomial = std::array<TFloat, 3>;
using TMaybePolynomial = std::optional<TPolynomial>;

int Degree(const TPolynomial& p) { return p[2] != 0 ? 2 : p[1] != 0 ? 1 : 0; }

TMaybePolynomial Finite(const TPolynomial& p) {
  for (const TFloat c : p) {
    if (!std::isfinite(c)) return std::nullopt;
  }
  return p;
}

TMaybePolynomial Times(const TPolynomial& a, const TPolynomial& b) {
  if (Degree(a) + Degree(b) > 2) return std::nullopt;
  TPolynomial r{};
  for (int i = 0; i <= 2; ++i) {
    for (int j = 0; i + j <= 2; ++j) r[i + j] += a[i] * b[j];
  }
  return Finite(r);
}

TMaybePolynomial PolynomialOf(const TBaseExpression* e, const String& vName);

TMaybePolynomial SumOf(const TBinaryOperationsExpression& sum, const String& vName) {
  TPolynomial r{};
  for (std::size_t i = 0; i < sum.Operands().size(); ++i) {
    const TMaybePolynomial term = PolynomialOf(sum.Operands()[i].get(), vName);
    if (!term) return std::nullopt;
    const bool minus =
        i > 0 && sum.Operators()[i - 1] == TUtilities::GetOperatorSign(TType::otSubtract);
    for (int k = 0; k <= 2; ++k) r[k] += minus ? -(*term)[k] : (*term)[k];
  }
  return Finite(r);
}

TMaybePolynomial ProductOf(const TBinaryOperationsExpression& product, const String& vName) {
  TPolynomial r{1, 0, 0};
  for (std::size_t i = 0; i < product.Operands().size(); ++i) {
    const TMaybePolynomial factor = PolynomialOf(product.Operands()[i].get(), vName);
    if (!factor) return std::nullopt;
    const bool divide =
        i > 0 && product.Operators()[i - 1] == TUtilities::GetOperatorSign(TType::otDivide);
    if (!divide) {
      const TMaybePolynomial next = Times(r, *factor);
      if (!next) return std::nullopt;
      r = *next;
      continue;
    }
    // Only a number divides a polynomial into one.
    if (Degree(*factor) > 0 || (*factor)[0] == 0) return std::nullopt;
    for (TFloat& c : r) c /= (*factor)[0];
  }
  return Finite(r);
}

TMaybePolynomial PowerOf(const TBinaryOperationsExpression& power, const String& vName) {
  if (power.OperationCount() != 1) return std::nullopt;
  const TMaybePolynomial base = PolynomialOf(power.Operands()[0].get(), vName);
  const TMaybePolynomial exponent = PolynomialOf(power.Operands()[1].get(), vName);
  if (!base || !exponent || Degree(*exponent) > 0) return std::nullopt;
  const TFloat n = (*exponent)[0];
  if (Degree(*base) == 0) {
    const TFloat value = std::pow((*base)[0], n);
    if (!std::isfinite(value)) return std::nullopt;
    return TPolynomial{value, 0, 0};
  }
  if (n != 0 && n != 1 && n != 2) return std::nullopt;
  TPolynomial r{1, 0, 0};
  for (int i = 0; i < static_cast<int>(n); ++i) {
    const TMaybePolynomial next = Times(r, *base);
    if (!next) return std::nullopt;
    r = *next;
  }
  return r;
}

// e as a polynomial of degree at most 2 in vName with numeric coefficients; none for anything
// else (another name, a call, a higher degree). An empty vName reads numbers only.
TMaybePolynomial PolynomialOf(const TBaseExpression* e, const String& vName) {
  const TDepthGuard guard;
  e = ExpressionDetail::Innermost(e);
  if (!e) return std::nullopt;
  TFloat x = 0;
  if (TLiteralExpression::GetRealValue(e, x)) {
    if (!std::isfinite(x)) return std::nullopt;
    return TPolynomial{x, 0, 0};
  }
  if (!vName.empty() && TVariableExpression::IsVariable(e, vName)) return TPolynomial{0, 1, 0};
  if (const auto* unary = dynamic_cast<const TUnaryOperatorExpression*>(e)) {
    const TMaybePolynomial u = PolynomialOf(unary->Operand(), vName);
    if (!u) return std::nullopt;
    switch (unary->OperatorType()) {
      case TType::otMinus:
        return TPolynomial{-(*u)[0], -(*u)[1], -(*u)[2]};
      case TType::otAbsolute:
        if (Degree(*u) > 0) return std::nullopt;
        return TPolynomial{std::fabs((*u)[0]), 0, 0};
      case TType::otSquareRoot:
        if (Degree(*u) > 0 || !((*u)[0] >= 0)) return std::nullopt;
        return TPolynomial{std::sqrt((*u)[0]), 0, 0};
      default:
        return std::nullopt;
    }
  }
  const auto* chain = dynamic_cast<const TBinaryOperationsExpression*>(e);
  if (!chain || chain->Operands().empty()) return std::nullopt;
  switch (chain->BinaryType()) {
    case TBinaryOperationType::botSum:
      return SumOf(*chain, vName);
    case TBinaryOperationType::botProduct:
      return ProductOf(*chain, vName);
    case TBinaryOperationType::botPower:
      return PowerOf(*chain, vName);
    default:
      return std::nullopt;
  }
}

TFloat ValueAt(const TPolynomial& p, TFloat x) { return p[0] + x * (p[1] + x * p[2]); }

// A point of [lo, hi] (finite, lo <= hi) where p equals v; none when there is none. p is
// continuous, so v is reached exactly when it lies between the least and the largest value of p
// there, which for a degree of at most 2 are at the ends and at the vertex.
std::optional<TFloat> Reaches(const TPolynomial& p, TFloat v, TFloat lo, TFloat hi) {
  const TFloat atLo = ValueAt(p, lo) - v;
  const TFloat atHi = ValueAt(p, hi) - v;
  if (atLo == 0) return lo;
  if (atHi == 0) return hi;
  const int degree = Degree(p);
  if (degree == 0) return std::nullopt;
  bool crosses = (atLo < 0) != (atHi < 0);
  if (degree == 1) {
    if (!crosses) return std::nullopt;
    return std::clamp((v - p[0]) / p[1], lo, hi);
  }
  const TFloat vertex = -p[1] / (2 * p[2]);
  if (!crosses && vertex > lo && vertex < hi) {
    const TFloat atVertex = ValueAt(p, vertex) - v;
    crosses = atVertex == 0 || (atVertex < 0) != (atLo < 0);
  }
  if (!crosses) return std::nullopt;
  const TFloat d = std::sqrt(std::max<TFloat>(0, p[1] * p[1] - 4 * p[2] * (p[0] - v)));
  for (const TFloat root : {(-p[1] - d) / (2 * p[2]), (-p[1] + d) / (2 * p[2])}) {
    if (root >= lo && root <= hi) return root;
  }
  return std::clamp(vertex, lo, hi);  // a root that rounding put just outside
}

// A point of [lo, hi] where p is zero; the ends may be infinite.
std::optional<TFloat> ZeroOf(const TPolynomial& p, TFloat lo, TFloat hi) {
  if (Degree(p) == 0) {
    if (p[0] != 0) return std::nullopt;
    return std::isfinite(lo) ? lo : std::isfinite(hi) ? hi : 0;
  }
  if (std::isfinite(lo) && std::isfinite(hi)) return Reaches(p, 0, lo, hi);
  const auto inRange = [&](TFloat x) -> std::optional<TFloat> {
    if (std::isfinite(x) && x >= lo && x <= hi) return x;
    return std::nullopt;
  };
  if (Degree(p) == 1) return inRange(-p[0] / p[1]);
  const TFloat discriminant = p[1] * p[1] - 4 * p[2] * p[0];
  if (discriminant < 0) return std::nullopt;
  const TFloat d = std::sqrt(discriminant);
  if (auto root = inRange((-p[1] - d) / (2 * p[2]))) return root;
  return inRange((-p[1] + d) / (2 * p[2]));
}

// A point of [lo, hi] (finite) where p is offset + k·π for an integer k: a pole of tan and sec
// (offset π/2) or of cotan and cosec (offset 0).
std::optional<TFloat> PeriodicPoleOf(const TPolynomial& p, TFloat offset, TFloat lo, TFloat hi) {
  if (!std::isfinite(lo) || !std::isfinite(hi)) return std::nullopt;
  TFloat least = std::min(ValueAt(p, lo), ValueAt(p, hi));
  TFloat largest = std::max(ValueAt(p, lo), ValueAt(p, hi));
  if (Degree(p) == 2) {
    const TFloat vertex = -p[1] / (2 * p[2]);
    if (vertex > lo && vertex < hi) {
      least = std::min(least, ValueAt(p, vertex));
      largest = std::max(largest, ValueAt(p, vertex));
    }
  }
  constexpr TFloat pi = std::numbers::pi_v<TFloat>;
  const TFloat k = std::ceil((least - offset) / pi);
  const TFloat pole = offset + k * pi;
  if (!std::isfinite(pole) || pole > largest) return std::nullopt;
  return Reaches(p, pole, lo, hi);
}

// The least value of p over [lo, hi] (finite) and a point where it is taken.
std::pair<TFloat, TFloat> Least(const TPolynomial& p, TFloat lo, TFloat hi) {
  std::pair<TFloat, TFloat> least{ValueAt(p, lo), lo};
  const auto take = [&](TFloat x) {
    const TFloat y = ValueAt(p, x);
    if (y < least.first) least = {y, x};
  };
  take(hi);
  if (Degree(p) == 2) {
    const TFloat vertex = -p[1] / (2 * p[2]);
    if (vertex > lo && vertex < hi) take(vertex);
  }
  return least;
}

// The value of a condition that depends on no name: True, False, a relation of two numbers
// (≈ aside, whose tolerance is the operator's own), and ¬, & and \ of such; none otherwise.
std::optional<bool> ConstantCondition(const TBaseExpression* e) {
  const TDepthGuard guard;
  e = ExpressionDetail::Innermost(e);
  if (!e) return std::nullopt;
  if (TLiteralExpression::IsTrue(e)) return true;
  if (TLiteralExpression::IsFalse(e)) return false;
  if (const auto* unary = dynamic_cast<const TUnaryOperatorExpression*>(e)) {
    if (unary->OperatorType() != TType::otNot) return std::nullopt;
    const std::optional<bool> operand = ConstantCondition(unary->Operand());
    if (!operand) return std::nullopt;
    return !*operand;
  }
  const auto* chain = dynamic_cast<const TBinaryOperationsExpression*>(e);
  if (!chain) return std::nullopt;
  const TExpressionList& operands = chain->Operands();
  const TStrings& signs = chain->Operators();
  const auto is = [](const String& sign, TType type) {
    return sign == TUtilities::GetOperatorSign(type);
  };
  if (chain->BinaryType() == TBinaryOperationType::botLogical) {
    std::optional<bool> value = ConstantCondition(operands.front().get());
    for (std::size_t i = 1; value && i < operands.size(); ++i) {
      const std::optional<bool> next = ConstantCondition(operands[i].get());
      if (!next) return std::nullopt;
      if (is(signs[i - 1], TType::otAnd)) {
        value = *value && *next;
      } else if (is(signs[i - 1], TType::otOr)) {
        value = *value || *next;
      } else {
        return std::nullopt;
      }
    }
    return value;
  }
  if (chain->BinaryType() != TBinaryOperationType::botRelational || chain->OperationCount() != 1) {
    return std::nullopt;
  }
  const std::optional<TFloat> a = ExpressionDetail::ConstantValue(operands[0].get());
  const std::optional<TFloat> b = ExpressionDetail::ConstantValue(operands[1].get());
  if (!a || !b) return std::nullopt;
  const String& sign = signs.front();
  if (is(sign, TType::otIdentically)) return *a == *b;
  if (is(sign, TType::otNotequal)) return *a != *b;
  if (is(sign, TType::otGreater)) return *a > *b;
  if (is(sign, TType::otLess)) return *a < *b;
  if (is(sign, TType::otGreaterorequal)) return *a >= *b;
  if (is(sign, TType::otLessorequal)) return *a <= *b;
  return std::nullopt;
}

// The first point found where e has no value: the walk of FindPole. Complete stays true while
// every node met is one whose points without a value the walk finds: literals and names, sums,
// products and quotients, powers with a numeric exponent or a base 0 or a positive number, signs,
// bars and roots, and the calls of real functions (numbers for parameters) that state their
// places without a value in kinds it finds (TFunction::NoValueOf), over arguments that are
// polynomials of degree at most 2 wherever the function has such places.
class TPoleSearch {
 public:
  TPoleSearch(const String& vName, TFloat lo, TFloat hi) : FName(vName), FLo(lo), FHi(hi) {}

  std::optional<TFloat> Search(const TBaseExpression* e) {
    const TDepthGuard guard;
    e = ExpressionDetail::Innermost(e);
    if (!e) return std::nullopt;
    // if calculates only the argument its condition chooses: where the condition is known, the
    // other argument's places without a value are none of the integrand's.
    if (const auto* call = dynamic_cast<const TFunctionExpression*>(e);
        call && call->Name() == u"if" && call->ParameterCount() == 1 &&
        call->ArgumentCount() == 2) {
      if (const std::optional<bool> chosen = ConstantCondition(call->Parameters().front().get())) {
        return Search(call->Arguments()[*chosen ? 0 : 1].get());
      }
    }
    if (auto pole = Own(e)) return pole;
    std::optional<TFloat> found;
    e->ForEachChild([&](const TBaseExpression* child) {
      if (!found && child) found = Search(child);
    });
    return found;
  }

  bool Complete() const { return FComplete; }

 private:
  std::optional<TFloat> Unknown() {
    FComplete = false;
    return std::nullopt;
  }

  TMaybePolynomial Argument(const TBaseExpression* u) {
    TMaybePolynomial p = PolynomialOf(u, FName);
    if (!p) FComplete = false;
    return p;
  }

  // A point where u is at a place of that kind: nvZero, nvNegative or nvNotPositive.
  std::optional<TFloat> Outside(const TBaseExpression* u, TNoValueKind kind) {
    const TMaybePolynomial p = Argument(u);
    if (!p) return std::nullopt;
    if (kind == TNoValueKind::nvZero) return ZeroOf(*p, FLo, FHi);
    const bool negative = kind == TNoValueKind::nvNegative;
    if (!std::isfinite(FLo) || !std::isfinite(FHi)) {
      if (Degree(*p) > 0) return Unknown();
      if (negative ? (*p)[0] < 0 : (*p)[0] <= 0) return FLo;
      return std::nullopt;
    }
    const auto [least, at] = Least(*p, FLo, FHi);
    if (negative ? least < 0 : least <= 0) return at;
    return std::nullopt;
  }

  std::optional<TFloat> Periodic(const TBaseExpression* u, TFloat offset) {
    const TMaybePolynomial p = Argument(u);
    if (!p) return std::nullopt;
    if (Degree(*p) > 0 && (!std::isfinite(FLo) || !std::isfinite(FHi))) return Unknown();
    return PeriodicPoleOf(*p, offset, FLo, FHi);
  }

  // A point where u is at a place where a function of it has no value.
  std::optional<TFloat> Where(const TBaseExpression* u, const TNoValue& place) {
    switch (place.Kind) {
      case TNoValueKind::nvNowhere:
        return std::nullopt;
      case TNoValueKind::nvZero:
      case TNoValueKind::nvNegative:
      case TNoValueKind::nvNotPositive:
        return Outside(u, place.Kind);
      case TNoValueKind::nvPeriodic:
        return Periodic(u, place.Offset);
      case TNoValueKind::nvElsewhere:
        break;
    }
    return Unknown();
  }

  std::optional<TFloat> Chain(const TBinaryOperationsExpression& chain) {
    const TExpressionList& operands = chain.Operands();
    const TStrings& signs = chain.Operators();
    switch (chain.BinaryType()) {
      case TBinaryOperationType::botSum:
        return std::nullopt;
      case TBinaryOperationType::botProduct: {
        const String times = TUtilities::GetOperatorSign(TType::otMultiply);
        const String divide = TUtilities::GetOperatorSign(TType::otDivide);
        for (std::size_t i = 1; i < operands.size(); ++i) {
          if (signs[i - 1] == divide) {
            if (auto pole = Outside(operands[i].get(), TNoValueKind::nvZero)) return pole;
          } else if (signs[i - 1] != times) {
            FComplete = false;
          }
        }
        return std::nullopt;
      }
      case TBinaryOperationType::botPower: {
        if (chain.OperationCount() != 1) return Unknown();
        if (const std::optional<TFloat> n = ExpressionDetail::ConstantValue(operands[1].get())) {
          return Where(operands[0].get(), PowerNoValue(*n));
        }
        // c^g for a number c > 0 has a value wherever g has one; 0^g where g >= 0.
        const std::optional<TFloat> c = ExpressionDetail::ConstantValue(operands[0].get());
        if (c && *c == 0) return Outside(operands[1].get(), TNoValueKind::nvNegative);
        if (!c || !(*c > 0)) return Unknown();
        return std::nullopt;
      }
      default:
        return Unknown();
    }
  }

  std::optional<TFloat> Unary(const TUnaryOperatorExpression& unary) {
    switch (unary.OperatorType()) {
      case TType::otMinus:
      case TType::otAbsolute:
        return std::nullopt;
      case TType::otSquareRoot:
        return Outside(unary.Operand(), TNoValueKind::nvNegative);
      default:
        return Unknown();
    }
  }

  // A call of a real function asks the function where it has no value, its parameters being
  // numbers.
  std::optional<TFloat> Call(const TFunctionExpression& call) {
    if (call.ArgumentCount() != 1) return Unknown();
    std::vector<TFloat> parameters;
    for (const TExpressionPtr& p : call.Parameters()) {
      const std::optional<TFloat> value = ExpressionDetail::ConstantValue(p.get());
      if (!value) return Unknown();
      parameters.push_back(*value);
    }
    const std::optional<TNoValue> place = RealFunctionNoValue(call.Name(), parameters);
    if (!place) return Unknown();
    return Where(call.Arguments().front().get(), *place);
  }

  // The points where the node itself has no value, its children aside.
  std::optional<TFloat> Own(const TBaseExpression* e) {
    if (const auto* literal = dynamic_cast<const TLiteralExpression*>(e)) {
      TFloat x = 0;
      if (!TLiteralExpression::GetRealValue(literal, x)) FComplete = false;
      return std::nullopt;
    }
    if (dynamic_cast<const TVariableExpression*>(e)) return std::nullopt;
    if (const auto* chain = dynamic_cast<const TBinaryOperationsExpression*>(e)) {
      return Chain(*chain);
    }
    if (const auto* unary = dynamic_cast<const TUnaryOperatorExpression*>(e)) {
      return Unary(*unary);
    }
    if (const auto* call = dynamic_cast<const TFunctionExpression*>(e)) return Call(*call);
    return Unknown();
  }

  const String& FName;
  TFloat FLo;
  TFloat FHi;
  bool FComplete = true;
};

}  // namespace

std::optional<bool> ExpressionDetail::IsZeroPolynomial(const TBaseExpression* e,
                                                       const String& vName) {
  const TMaybePolynomial p = PolynomialOf(e, vName);
  if (!p) return std::nullopt;
  return (*p)[0] == 0 && (*p)[1] == 0 && (*p)[2] == 0;
}

std::optional<TFloat> ExpressionDetail::ConstantValue(const TBaseExpression* e) {
  const TMaybePolynomial p = PolynomialOf(e, String());
  if (!p) return std::nullopt;
  return (*p)[0];
}

std::optional<TFloat> ExpressionDetail::FindPole(const TBaseExpression& f, const String& vName,
                                                 TFloat a, TFloat b, bool* complete) {
  if (complete) *complete = false;
  if (std::isnan(a) || std::isnan(b)) return std::nullopt;
  TPoleSearch search(vName, std::min(a, b), std::max(a, b));
  std::optional<TFloat> pole = search.Search(&f);
  if (complete) *complete = search.Complete();
  return pole;
}

bool ExpressionDetail::CheckPoles(const TBaseExpression& f, const String& vName, TFloat a, TFloat b,
                                  const String& text) {
  bool complete = false;
  if (const std::optional<TFloat> pole = FindPole(f, vName, a, b, &complete)) {
    throw EDefiniteIntegral(text, vName, TValue::From(*pole));
  }
  return complete;
}

}  // namespace Zuvevoru
