// Zuvevoru.Syntactic.Expressions, power aspect: the power chain's factories, derivative,
// integrals, expansion and simplification steps, and the arrow chain's refusals.
#include "algebra/syntactic_expressions_power.hpp"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "algebra/syntactic_expressions.hpp"
#include "core/number_base.hpp"
#include "core/rtl/checked_float.hpp"
#include "core/utilities.hpp"
#include "parsing/syntactic_parser.hpp"

namespace Zuvevoru {

ZORVAN_DEFINE_CLASS(TPowerExpression, TBinaryOperationsExpression)
ZORVAN_DEFINE_CLASS(TArrowExpression, TBinaryOperationsExpression)

namespace {

using ExpressionDetail::IsMinusOne;
using TType = TOperatorType;

String SignOf(TType t) { return TUtilities::GetOperatorSign(t); }

TExpressionPtr NewPower(TExpressionPtr x, TExpressionPtr y) {
  TExpressionList operands;
  operands.push_back(std::move(x));
  operands.push_back(std::move(y));
  return std::make_unique<TPowerExpression>(String(SNotDefined), TStrings{SignOf(TType::otPower)},
                                            std::move(operands));
}

// A new literal for the fixed points 0, 1, ∞ and NaN of squaring and square roots; nil else.
TExpressionPtr FixedLiteral(const TBaseExpression* value) {
  if (TLiteralExpression::IsZero(value)) return MakeZero();
  if (TLiteralExpression::IsUnit(value)) return MakeUnit();
  if (TLiteralExpression::IsInfinity(value)) return MakeInfinity();
  if (TLiteralExpression::IsNaN(value)) return MakeNaN();
  return nullptr;
}

}  // namespace

TExpressionPtr ExpressionDetail::PowerStandIn(TExpressionPtr a, TExpressionPtr b) {
  return NewPower(std::move(a), std::move(b));
}

// --- TPowerExpression: overrides -----------------------------------------------------------------

namespace {

using TLinearPtr = std::unique_ptr<TLinearExpression>;
using TP = TProductExpression;

TExpressionPtr NewVariable(const String& vName) {
  return std::make_unique<TVariableExpression>(vName);
}

TExpressionPtr Ln(TExpressionPtr x) {
  return TFunctionExpression::CreateSimple(u"ln", std::move(x));
}

TExpressionPtr WithContext(TExpressionPtr e, TExpressionContext* ctx) {
  if (e && ctx) e->WriteContext(ctx);
  return e;
}

}  // namespace

TExpressionPtr TPowerExpression::OwnIntegral(const String& vName) const {
  // No depth guard of its own: Integrate holds the one of this level.
  const TExpressionList& operands = Operands();
  if (operands.size() > 2) {
    // Through the exponents merged as simplifying merges them, where that keeps the value for
    // a negative base too; a chain that stays one (x^a^b) has no rule.
    const TExpressionPtr merged = WithContext(Copy(false), Context());
    merged->Simplify();
    const auto* chain = dynamic_cast<const TPowerExpression*>(merged->This());
    if (chain && chain->OperationCount() > 1) return nullptr;
    return merged->Integrate(vName);
  }
  if (operands.size() != 2) return nullptr;
  const TBaseExpression* x = operands[0].get();
  const TBaseExpression* y = operands[1].get();
  if (y->DependsOn(vName)) return ExponentialIntegral(x, y, vName);
  return PowerIntegral(x, y, vName);
}

TExpressionPtr TPowerExpression::ExponentialIntegral(const TBaseExpression* x,
                                                     const TBaseExpression* y,
                                                     const String& vName) const {
  if (x->DependsOn(vName)) return nullptr;
  TLinearPtr linear;
  if (!TVariableExpression::IsVariable(y, vName)) {
    linear = TLinearExpression::Extract(y, vName);
    if (!linear) return nullptr;
  }
  TExpressionPtr p = WithContext(MakePower(x->Copy(false), y->Copy(false)), Context());
  if (TLiteralExpression::IsZero(x->This())) {
    // 0^y is 0 where y > 0, 1 at the one point where y = 0 and has no value where y < 0: y·0^y
    // is 0 wherever 0^y has a value, and has none where 0^y has none.
    return WithContext(TP::MakeProduct(y->Copy(false), std::move(p)), Context());
  }
  // x^y / (ln(x)·a): no logarithm for the base e, no a for the variable itself.
  TExpressionPtr divisor;
  if (!TLiteralExpression::IsEuler(x)) divisor = Ln(x->Copy(false));
  if (linear) {
    TExpressionPtr a = linear->A()->Copy(false);
    divisor = divisor ? TP::MakeProduct(std::move(divisor), std::move(a)) : std::move(a);
  }
  if (!divisor) return p;
  return TP::MakeDivision(std::move(p), std::move(divisor));
}

TExpressionPtr TPowerExpression::PowerIntegral(const TBaseExpression* x, const TBaseExpression* y,
                                               const String& vName) const {
  const bool variable = TVariableExpression::IsVariable(x, vName);
  TLinearPtr linear;
  if (!variable) {
    linear = TLinearExpression::Extract(x, vName);
    if (!linear) return nullptr;
  }
  if (IsMinusOne(y)) {
    // ln|w|, over a for a linear form; w is the variable where the form has no free term.
    // The bars keep the antiderivative defined on both sides of the pole.
    TExpressionPtr w = variable || !linear->B() ? NewVariable(vName) : x->Copy(false);
    TExpressionPtr result = Ln(TUnaryOperatorExpression::Abs(std::move(w)));
    if (linear) result = TP::MakeDivision(std::move(result), linear->A()->Copy(false));
    return WithContext(std::move(result), Context());
  }
  // x^(y+1)/(y+1), over a as well for a linear form.
  const auto raised = [&] { return TSumExpression::MakeSum(y->Copy(false), MakeUnit()); };
  TExpressionPtr p = MakePower(variable ? NewVariable(vName) : x->Copy(false), raised());
  p = WithContext(std::move(p), Context());
  TExpressionPtr divisor = raised();
  if (linear) divisor = TP::MakeProduct(linear->A()->Copy(false), std::move(divisor));
  return TP::MakeDivision(std::move(p), std::move(divisor));
}

TExpressionPtr TPowerExpression::Derivative(const String& vName) const {
  const TDepthGuard guard;
  const TExpressionList& operands = Operands();
  if (operands.empty()) return nullptr;
  if (operands.size() == 1) return operands.front()->Derivative(vName);
  if (operands.size() == 2) {
    return PowerDerivative(operands[0]->Copy(false), operands[1]->Copy(false), vName);
  }
  const TExpressionPtr nested = MakeNested();
  return nested->Derivative(vName);
}

int TPowerExpression::GetOwnPrecedence() const {
  return TUtilities::GetOperatorPrecedence(TType::otPower);
}

TBinaryOperationType TPowerExpression::ReadBinaryType() const {
  return TBinaryOperationType::botPower;
}

// --- TPowerExpression: simplification steps -----------------------------------------------------

namespace {

bool IsPowerNode(const TBaseExpression* e) {
  const auto* power = dynamic_cast<const TPowerExpression*>(e);
  return power && !power->IsDegenerated() && !power->Operands().empty();
}

// A real literal or an exact fraction such as 1/2.
bool IsNumericValue(const TBaseExpression* e, TFloat& x) {
  if (TLiteralExpression::IsRealValue(e, x)) return true;
  TFraction r;
  if (!TP::IsRational(e, r)) return false;
  x = Rtl::Divide(static_cast<TFloat>(r.Numerator()), static_cast<TFloat>(r.Denominator()));
  return true;
}

// A whole number, tested exactly: merging exponents and splitting powers must keep the value
// of RealPower, which takes a negative base only to an exact integer.
bool IsWhole(TFloat x) { return std::isfinite(x) && x == std::trunc(x); }

bool IsEven(TFloat x) { return IsWhole(x) && std::fmod(x, 2) == 0; }

// A finite numeric exponent, put in x.
bool IsFiniteValue(const TBaseExpression* e, TFloat& x) {
  return e && IsNumericValue(e->This(), x) && std::isfinite(x);
}

// (W^p)^q is W^(p*q) for every W that has a value, q being e: an integer q, or a p (put in
// value, present) that is no integer, is odd, or is even with an even product. The cases in
// which W itself is known to be non-negative are the caller's.
bool MergesForEveryBase(const std::optional<TFloat>& p, const TBaseExpression* q) {
  TFloat y = 0;
  const bool numeric = IsFiniteValue(q, y);
  if (numeric && IsWhole(y)) return true;
  if (!p) return false;
  if (!IsEven(*p)) return true;  // W^p has the sign of W, or is defined for W >= 0 only
  return numeric && IsEven(*p * y);
}

std::optional<TFloat> FiniteValueOf(const TBaseExpression* e) {
  TFloat x = 0;
  if (IsFiniteValue(e, x)) return x;
  return std::nullopt;
}

std::optional<TFloat> TimesValue(const std::optional<TFloat>& p, const TBaseExpression* q) {
  const std::optional<TFloat> y = FiniteValueOf(q);
  if (!p || !y) return std::nullopt;
  const TFloat product = *p * *y;
  if (!std::isfinite(product)) return std::nullopt;
  return product;
}

}  // namespace

bool TPowerExpression::FlattenRun() {
  TExpressionList& operands = MutableOperands();
  TStrings& signs = MutableOperators();
  if (IsPowerNode(operands.front().get())) {
    // ((x^a)^b) is the chain x^a^b.
    TExpressionPtr inner = std::move(operands.front());
    TStrings innerSigns(static_cast<TPowerExpression&>(*inner).Operators());
    TExpressionList innerOperands = static_cast<TPowerExpression&>(*inner).Release();
    ExpressionDetail::DestroyTree(std::move(inner));
    operands.front() = std::move(innerOperands.front());
    operands.insert(operands.begin() + 1, std::make_move_iterator(innerOperands.begin() + 1),
                    std::make_move_iterator(innerOperands.end()));
    signs.insert(signs.begin(), innerSigns.begin(), innerSigns.end());
    return true;
  }
  if (signs.size() == 1 &&
      TUnaryOperatorExpression::IsUnary(operands.front().get(), TType::otSquareRoot)) {
    // (√u)^y is u^(1/2*y).
    TExpressionList root = static_cast<TUnaryOperatorExpression&>(*operands.front()).Release();
    operands.front() = std::move(root.front());
    operands[1] = TP::MakeProduct(MakeOneHalf(), std::move(operands[1]));
    operands[1]->Simplify();
    return true;
  }
  return false;
}

void TPowerExpression::Flatten() {
  const TDepthGuard guard;
  if (IsDegenerated() || Operands().empty()) return;
  for (int run = 0; run < MaxPowerFlattenRuns && FlattenRun(); ++run) {
    MergeDegeneratedOperands();
  }
}

void TPowerExpression::ClearTo(TExpressionPtr value) {
  DestroyOperations();
  MutableOperands().push_back(std::move(value));
}

bool TPowerExpression::MergeExponents() {
  // Runs of exponents become one product where that holds for every value of the base:
  // x^2^3 is x^6 and x^(1/2)^y is x^(1/2*y) for any x; x^2^(1/2) is |x|, x^2^y is |x|^(2*y);
  // x^a^b stays, for (x^a)^b is no x^(a*b) when x < 0 and a is even.
  TExpressionList& operands = MutableOperands();
  TExpressionList exponents(std::make_move_iterator(operands.begin() + 1),
                            std::make_move_iterator(operands.end()));
  operands.resize(1);
  bool nonNegative = IsNonNegative(operands.front().get());  // the chain so far
  std::vector<TExpressionList> runs;
  for (std::size_t i = 0; i < exponents.size();) {
    const bool first = runs.empty();
    TExpressionList run;
    std::optional<TFloat> p = FiniteValueOf(exponents[i].get());
    run.push_back(std::move(exponents[i++]));
    for (; i < exponents.size(); ++i) {
      if (!nonNegative && !MergesForEveryBase(p, exponents[i].get())) {
        // An even power of the base itself is its absolute value's: (x^2)^y is |x|^(2*y).
        if (!first || !p || !IsEven(*p)) break;
        TExpressionPtr& base = operands.front();
        base = TUnaryOperatorExpression::Abs(std::move(base));
        base->Simplify();
        nonNegative = true;
      }
      p = TimesValue(p, exponents[i].get());
      run.push_back(std::move(exponents[i]));
    }
    // An even or fractional power is non-negative wherever it has a value.
    if (p && (!IsWhole(*p) || IsEven(*p))) nonNegative = true;
    runs.push_back(std::move(run));
  }
  for (TExpressionList& run : runs) {
    const bool merged = run.size() > 1;
    TExpressionPtr exponent = MakeBinary(std::move(run), SignOf(TType::otMultiply));
    if (merged) {
      exponent->Simplify();
      // The product may have come to 0 or 1: x^2^(1/2) is |x|^1.
      if (TLiteralExpression::IsZero(exponent->This())) return false;
      if (TLiteralExpression::IsUnit(exponent->This())) continue;
    }
    operands.push_back(std::move(exponent));
  }
  MutableOperators().assign(operands.size() - 1, SignOf(TType::otPower));
  return true;
}

void TPowerExpression::RemoveNeutral() {
  const TDepthGuard guard;
  TExpressionList& operands = MutableOperands();
  TStrings& signs = MutableOperators();
  if (signs.empty()) return;
  if (TLiteralExpression::IsUnit(operands.front().get())) return ClearTo(MakeUnit());
  for (std::size_t i = operands.size(); i-- > 1;) {
    if (TLiteralExpression::IsZero(operands[i].get())) return ClearTo(MakeUnit());
  }
  for (std::size_t i = operands.size(); i-- > 1;) {
    if (TLiteralExpression::IsUnit(operands[i].get())) DeleteNextOperand(static_cast<int>(i) - 1);
  }
  if (signs.size() > 1 && !MergeExponents()) return ClearTo(MakeUnit());
  TFloat y = 0;
  if (signs.size() == 1 && TUnaryOperatorExpression::IsUnary(operands[0].get(), TType::otMinus) &&
      TLiteralExpression::IsRealValue(operands[1].get(), y)) {
    // (-u)^n is u^n for an even n.
    std::int64_t n = 0;
    if (TUtilities::IsIntegerUpToRounding(y, n) && n % 2 == 0 && (n >= 2 || n <= -2)) {
      TExpressionList minus = static_cast<TUnaryOperatorExpression&>(*operands[0]).Release();
      operands[0] = std::move(minus.front());
      operands[1] = TLiteralExpression::Make(n);
    }
  }
}

void TPowerExpression::FoldConstants() {
  const TDepthGuard guard;
  for (int run = 0; run < MaxPowerFlattenRuns; ++run) {
    std::vector<bool> flags;
    std::vector<TFloat> values;
    if (GetRealValues(flags, values) < 2) return;
    if (Operands().size() == 2) {
      return ClearTo(TLiteralExpression::Make(Zovazadidu::RealPower(values[0], values[1])));
    }
    // Adjacent numeric exponents multiply; the base stays apart while several exponents remain.
    bool multiplied = false;
    for (std::size_t i = 1; i + 1 < Operands().size(); ++i) {
      if (!flags[i] || !flags[i + 1]) continue;
      // Only where (W^a)^b is W^(a*b) whatever W is: (W^2)^(1/2) is |W|, not W.
      const std::optional<TFloat> a =
          std::isfinite(values[i]) ? std::optional<TFloat>(values[i]) : std::nullopt;
      if (!MergesForEveryBase(a, Operands()[i + 1].get())) continue;
      const TFloat product = Rtl::Multiply(values[i], values[i + 1]);
      MutableOperands()[i + 1] = TLiteralExpression::Make(product);
      DeleteOperand(static_cast<int>(i));
      flags.erase(flags.begin() + static_cast<std::ptrdiff_t>(i));
      values.erase(values.begin() + static_cast<std::ptrdiff_t>(i));
      values[i] = product;
      --i;
      multiplied = true;
    }
    if (!multiplied) return;
  }
}

// --- TPowerExpression: expansion -----------------------------------------------------------------

namespace {

// The sum and the exponent n of (a+b+...)^n whose multiplied-out form stays within the term
// bound: terms^n products. Nil when the power is not of that form.
const TSumExpression* ExpandableSum(const TBaseExpression* base, const TBaseExpression* exponent,
                                    std::int64_t& n) {
  const auto* sum = dynamic_cast<const TSumExpression*>(base->This());
  if (!sum || sum->OperationCount() < 1) return nullptr;
  if (!TLiteralExpression::IsIntegerUpToRounding(exponent->This(), n) || n < 2) return nullptr;
  const std::size_t terms = sum->Operands().size();
  std::size_t count = 1;
  for (std::int64_t i = 0; i < n; ++i) {
    if (count > MaxExpansionTerms / terms) return nullptr;
    count *= terms;
  }
  return sum;
}

// The product (ab...)^n splits into a^n b^n ... for every value of the factors: n an integer,
// or every factor non-negative ((-1*-1)^(1/2) is 1, (-1)^(1/2) has no value). Nil otherwise.
const TProductExpression* ExpandableProduct(const TBaseExpression* base,
                                            const TBaseExpression* exponent) {
  const auto* product = dynamic_cast<const TProductExpression*>(base->This());
  if (!product || product->OperationCount() < 1) return nullptr;
  TFloat n = 0;
  if (IsFiniteValue(exponent, n) && IsWhole(n)) return product;
  for (const TExpressionPtr& factor : product->Operands()) {
    if (!TPowerExpression::IsNonNegative(factor.get())) return nullptr;
  }
  return product;
}

}  // namespace

bool TPowerExpression::CanExpand() const {
  const TDepthGuard guard;
  if (CanExpandOperands()) return true;
  if (OperationCount() != 1) return false;
  const TBaseExpression* base = Operands()[0].get();
  std::int64_t n = 0;
  const TBaseExpression* exponent = Operands()[1].get();
  return ExpandableProduct(base, exponent) || ExpandableSum(base, exponent, n);
}

TExpressionPtr TPowerExpression::Expand() const {
  const TDepthGuard guard;
  TExpressionPtr result = ExpandOperands();
  if (!result && OperationCount() == 1) {
    const TBaseExpression* base = Operands()[0].get();
    const TBaseExpression* exponent = Operands()[1].get();
    std::int64_t n = 0;
    if (const TProductExpression* product = ExpandableProduct(base, exponent)) {
      // (a*b/c)^n is a^n*b^n/c^n.
      TExpressionList factors;
      for (const TExpressionPtr& factor : product->Operands()) {
        factors.push_back(MakePower(factor->Copy(false), exponent->Copy(false)));
      }
      result = std::make_unique<TProductExpression>(
          String(SNotDefined), TStrings(product->Operators()), std::move(factors));
    } else if (const TSumExpression* sum = ExpandableSum(base, exponent, n)) {
      // (a+b)^n is n factors (a+b)*(a+b)*..., which the product multiplies out.
      TExpressionList factors;
      for (std::int64_t i = 0; i < n; ++i) factors.push_back(sum->Copy(false));
      result = MakeBinary(std::move(factors), SignOf(TType::otMultiply));
    }
  }
  if (!result) return nullptr;
  if (const auto* chain = dynamic_cast<const TBinaryOperationsExpression*>(result->This());
      chain && chain->CanExpand()) {
    if (TExpressionPtr expanded = chain->Expand()) result = std::move(expanded);
  }
  return result;
}

// --- TPowerExpression: further operations --------------------------------------------------------

TExpressionPtr TPowerExpression::MakeNested() const {
  const TExpressionList& operands = Operands();
  if (operands.size() < 2) return Copy(false);
  TExpressionPtr nested = operands.front()->Copy(false);
  for (std::size_t i = 1; i < operands.size(); ++i) {
    nested = MakePower(std::move(nested), operands[i]->Copy(false));
  }
  return nested;
}

TExpressionPtr TPowerExpression::CombineExponents() const {
  const TExpressionList& operands = Operands();
  if (operands.size() < 2) return Copy(false);
  TExpressionList exponents;
  for (std::size_t i = 1; i < operands.size(); ++i) exponents.push_back(operands[i]->Copy(false));
  return MakePower(operands.front()->Copy(false),
                   MakeBinary(std::move(exponents), SignOf(TType::otMultiply)));
}

TExpressionPtr TPowerExpression::MakePower(TExpressionPtr x, TExpressionPtr y) {
  if (TLiteralExpression::IsUnit(y.get())) return x;
  if (TLiteralExpression::IsZero(y.get())) return MakeUnit();
  if (TLiteralExpression::IsUnit(x.get())) return MakeUnit();
  return NewPower(std::move(x), std::move(y));
}

TExpressionPtr TPowerExpression::MakeSquare(TExpressionPtr value) {
  if (TExpressionPtr fixed = FixedLiteral(value.get())) return fixed;
  return MakePower(std::move(value), TLiteralExpression::Make(2));
}

TExpressionPtr TPowerExpression::MakeSquareRoot(TExpressionPtr value) {
  if (TExpressionPtr fixed = FixedLiteral(value.get())) return fixed;
  return MakePower(std::move(value), MakeOneHalf());
}

bool TPowerExpression::IsNonNegative(const TBaseExpression* value) {
  if (!value) return false;
  const TDepthGuard guard;
  const TBaseExpression* e = value->This();
  TFloat x = 0;
  if (TLiteralExpression::GetRealValue(e, x)) return x >= 0;
  if (TUnaryOperatorExpression::IsUnary(e, TType::otAbsolute) ||
      TUnaryOperatorExpression::IsUnary(e, TType::otSquareRoot)) {
    return true;
  }
  if (const auto* call = dynamic_cast<const TFunctionExpression*>(e)) {
    const String& name = call->Name();
    return call->ParameterCount() == 0 && call->ArgumentCount() == 1 &&
           (name == u"abs" || name == u"sqrt" || name == u"exp");
  }
  const auto* power = dynamic_cast<const TPowerExpression*>(e);
  if (!power || power->OperationCount() < 1) return false;
  // An even or fractional power has no negative value; a power of what has none neither.
  const std::optional<TFloat> p = FiniteValueOf(power->Operands().back().get());
  if (p && (!IsWhole(*p) || IsEven(*p))) return true;
  return IsNonNegative(power->Operands().front().get());
}

bool TPowerExpression::MergesExponents(const TBaseExpression* base, const TBaseExpression* a,
                                       const TBaseExpression* b, bool& absoluteBase) {
  absoluteBase = false;
  const std::optional<TFloat> p = FiniteValueOf(a);
  if (IsNonNegative(base) || MergesForEveryBase(p, b)) return true;
  absoluteBase = p && IsEven(*p);
  return absoluteBase;
}

namespace {

// f simplifies to 0: an operation chain or a sign that cancels (y-y, 0*y, -(y-y)) is tested on
// a simplified copy, so that the derivative is still built from f as it is written; anything
// else as it stands.
bool IsIdenticallyZero(const TBaseExpression& f) {
  const TBaseExpression* t = ExpressionDetail::Innermost(&f);
  if (!dynamic_cast<const TBinaryOperationsExpression*>(t) &&
      !dynamic_cast<const TUnaryOperatorExpression*>(t)) {
    return TLiteralExpression::IsZero(t);
  }
  const TExpressionPtr simplified = f.Copy(true);
  return simplified && TLiteralExpression::IsZero(ExpressionDetail::Innermost(simplified.get()));
}

// The chain a*b*c of three factors, as the derivative of a power writes its terms.
TExpressionPtr ThreeFactors(TExpressionPtr a, TExpressionPtr b, TExpressionPtr c) {
  TExpressionList factors;
  factors.push_back(std::move(a));
  factors.push_back(std::move(b));
  factors.push_back(std::move(c));
  return TBinaryOperationsExpression::MakeBinary(std::move(factors), SignOf(TType::otMultiply));
}

// ln(f)·f^g·g', the term of a dependent exponent; consumes g'.
TExpressionPtr ExponentTerm(const TBaseExpression& f, const TBaseExpression& g,
                            TExpressionPtr gDerivative) {
  return ThreeFactors(Ln(f.Copy(false)), TPowerExpression::MakePower(f.Copy(false), g.Copy(false)),
                      std::move(gDerivative));
}

// g - 1: a literal for a plain number g, else the difference.
TExpressionPtr ExponentLessOne(const TBaseExpression& g) {
  TFloat value = 0;
  String symbol;
  if (const auto* literal = dynamic_cast<const TLiteralExpression*>(&g);
      literal && TParser::IsReal(literal->Value(), value) &&
      !TParser::IsRealConstant(value, symbol)) {
    const TFloat lessOne = Rtl::Subtract(value, 1);
    // The parser's text of a finite value; ∞ and NaN by the texts that read back as them.
    if (!std::isfinite(lessOne)) return TLiteralExpression::Make(lessOne);
    return std::make_unique<TLiteralExpression>(TParser::RealToString(lessOne));
  }
  return TSumExpression::MakeDifference(g.Copy(false), MakeUnit());
}

// g·f^(g-1)·f', the term of a dependent base; consumes f'.
TExpressionPtr BaseTerm(const TBaseExpression& f, const TBaseExpression& g,
                        TExpressionPtr fDerivative, bool literalExponent) {
  TExpressionPtr lessOne = literalExponent
                               ? ExponentLessOne(g)
                               : TSumExpression::MakeDifference(g.Copy(false), MakeUnit());
  return ThreeFactors(g.Copy(false), TPowerExpression::MakePower(f.Copy(false), std::move(lessOne)),
                      std::move(fDerivative));
}

}  // namespace

TExpressionPtr TPowerExpression::PowerDerivative(TExpressionPtr f, TExpressionPtr g,
                                                 const String& vName) {
  const TDepthGuard guard;
  const bool fDepends = f->DependsOn(vName);
  const bool gDepends = g->DependsOn(vName);
  if (!fDepends && !gDepends) return MakeZero();
  // A base that is 0 whatever the variables are ((y-y)^x) makes 0^g, whose derivative is 0
  // wherever it has a value; its ln(0) and 0^(g-1) would have none.
  if (IsIdenticallyZero(*f)) return MakeZero();
  if (!fDepends) {
    if (TLiteralExpression::IsUnit(f.get())) return MakeZero();
    TExpressionPtr gDerivative = g->Derivative(vName);
    if (TLiteralExpression::IsEuler(f.get())) {
      return TP::MakeProduct(MakePower(std::move(f), std::move(g)), std::move(gDerivative));
    }
    return ExponentTerm(*f, *g, std::move(gDerivative));
  }
  if (!gDepends) {
    if (TLiteralExpression::IsZero(g.get())) return MakeZero();
    if (TLiteralExpression::IsUnit(g.get())) return f->Derivative(vName);
    return BaseTerm(*f, *g, f->Derivative(vName), true);
  }
  TExpressionPtr gDerivative = g->Derivative(vName);
  TExpressionPtr fDerivative = f->Derivative(vName);
  return TSumExpression::MakeSum(ExponentTerm(*f, *g, std::move(gDerivative)),
                                 BaseTerm(*f, *g, std::move(fDerivative), false));
}

// --- TArrowExpression ----------------------------------------------------------------------------

TExpressionPtr TArrowExpression::OwnIntegral(const String&) const {
  throw EExpressionTypeIntegral(u"Arrow", Reconstruct());
}

TExpressionPtr TArrowExpression::Derivative(const String& vName) const {
  if (DependsOn(vName)) throw EOperationsDerivative(TBinaryOperationType::botArrow);
  return MakeZero();
}

void TArrowExpression::Simplify() { TBinaryOperationsExpression::Simplify(); }

int TArrowExpression::GetOwnPrecedence() const {
  return TUtilities::GetOperatorPrecedence(TType::otLeftarrow);
}

TBinaryOperationType TArrowExpression::ReadBinaryType() const {
  return TBinaryOperationType::botArrow;
}

}  // namespace Zuvevoru
