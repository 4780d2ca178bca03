// Zuvevoru.Syntactic.Expressions, power aspect: the power chain's factories, derivative,
// integrals, expansion and simplification steps, and the arrow chain's refusals.
#include "parsing/syntactic_expressions_power.hpp"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "core/rtl/checked_float.hpp"
#include "core/utilities.hpp"
#include "core/zovazadidu_base.hpp"
#include "parsing/syntactic_expressions.hpp"
#include "parsing/syntactic_parser.hpp"

namespace Zuvevoru {

ZORVAN_DEFINE_CLASS(TPowerExpression, TBinaryOperationsExpression)
ZORVAN_DEFINE_CLASS(TArrowExpression, TBinaryOperationsExpression)

namespace {

using TType = TOperatorType;

String SignOf(TType t) { return TUtilities::GetOperatorSign(t); }

// Builds the two-operand chain directly, with none of the shortcuts of MakePower, so x^1 or 1^y
// stay as written.
TExpressionPtr NewPower(TExpressionPtr x, TExpressionPtr y) {
  TExpressionList operands;
  operands.push_back(std::move(x));
  operands.push_back(std::move(y));
  return std::make_unique<TPowerExpression>(String(SNotDefined), TStrings{SignOf(TType::otPower)},
                                            std::move(operands));
}

// A new literal for the fixed points 0, 1, ∞ and NaN of squaring and square roots; nil else.
TExpressionPtr FixedLiteral(const TBaseExpression* value) {
  // Each of these values is its own square and its own square root, so the caller can drop the
  // argument tree and return a fresh literal.
  if (TLiteralExpression::IsZero(value)) return MakeZero();
  if (TLiteralExpression::IsUnit(value)) return MakeUnit();
  if (TLiteralExpression::IsInfinity(value)) return MakeInfinity();
  if (TLiteralExpression::IsNaN(value)) return MakeNaN();
  return nullptr;
}

}  // namespace

TExpressionPtr ExpressionDetail::PowerStandIn(TExpressionPtr a, TExpressionPtr b) {
  // Unlike MakePower, this never collapses an exponent of 0 or 1 or a base of 1; the result is
  // always a two-operand power.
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

bool IsMinusOne(const TBaseExpression* e) {
  return TLiteralExpression::IsNegation(e) || TUnaryOperatorExpression::IsNegation(e);
}

TExpressionPtr WithContext(TExpressionPtr e, TExpressionContext* ctx) {
  // The context is attached only when both the tree and ctx exist; a nil tree passes through, so
  // callers need no test of their own.
  if (e && ctx) e->WriteContext(ctx);
  return e;
}

}  // namespace

TExpressionPtr TPowerExpression::OwnIntegral(const String& vName) const {
  // No depth guard of its own: Integrate holds the one of this level.
  const TExpressionList& operands = Operands();
  // A chain x^a^b... means (x^a)^b..., so it is rewritten as x^(a*b*...) and that new tree is
  // integrated instead.
  if (operands.size() > 2) {
    const TExpressionPtr combined = WithContext(CombineExponents(), Context());
    return combined->Integrate(vName);
  }
  if (operands.size() != 2) return nullptr;
  const TBaseExpression* x = operands[0].get();
  const TBaseExpression* y = operands[1].get();
  // An exponent that contains the variable takes the exponential rule; otherwise the exponent is
  // constant and the power rule applies.
  if (y->DependsOn(vName)) return ExponentialIntegral(x, y, vName);
  return PowerIntegral(x, y, vName);
}

TExpressionPtr TPowerExpression::ExponentialIntegral(const TBaseExpression* x,
                                                     const TBaseExpression* y,
                                                     const String& vName) const {
  // Only a constant base is handled here; when both base and exponent depend on the variable, the
  // answer is nil.
  if (x->DependsOn(vName)) return nullptr;
  TLinearPtr linear;
  // The exponent must be the variable itself or a linear form a*v+b; anything else, such as v^2,
  // gives nil.
  if (!TVariableExpression::IsVariable(y, vName)) {
    linear = TLinearExpression::Extract(y, vName);
    if (!linear) return nullptr;
  }
  // x^y / (ln(x)·a): no logarithm for the base e, no a for the variable itself.
  TExpressionPtr p = WithContext(MakePower(x->Copy(false), y->Copy(false)), Context());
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
  // The base must be the variable or a linear form of it; the exponent is constant here, because
  // OwnIntegral sends dependent exponents to ExponentialIntegral.
  if (!variable) {
    linear = TLinearExpression::Extract(x, vName);
    if (!linear) return nullptr;
  }
  // For an exponent that IsMinusOne accepts, the logarithm branch replaces x^(y+1)/(y+1), whose
  // divisor would be zero at -1; example: (2v+3)^-1 gives ln|2v+3|/2.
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
  // raised() is called twice so that the exponent and the divisor are separate trees. Example:
  // (2v+3)^3 gives (2v+3)^(3+1)/(2*(3+1)), left unsimplified, and v^2 gives v^(2+1)/(2+1).
  TExpressionPtr p = MakePower(variable ? NewVariable(vName) : x->Copy(false), raised());
  p = WithContext(std::move(p), Context());
  TExpressionPtr divisor = raised();
  if (linear) divisor = TP::MakeProduct(linear->A()->Copy(false), std::move(divisor));
  return TP::MakeDivision(std::move(p), std::move(divisor));
}

TExpressionPtr TPowerExpression::Derivative(const String& vName) const {
  const TDepthGuard guard;
  const TExpressionList& operands = Operands();
  // An empty chain has no derivative, a single operand is differentiated as itself, and two
  // operands go to the power rule on copies.
  if (operands.empty()) return nullptr;
  if (operands.size() == 1) return operands.front()->Derivative(vName);
  if (operands.size() == 2) {
    return PowerDerivative(operands[0]->Copy(false), operands[1]->Copy(false), vName);
  }
  // Longer chains become nested binary powers, (x^a)^b for x^a^b, so each level needs only the
  // two-operand rule.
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
  // A literal is tried first, then an exact fraction, which yields its quotient; for example 1/2
  // gives 0.5.
  if (TLiteralExpression::IsRealValue(e, x)) return true;
  TFraction r;
  if (!TP::IsRational(e, r)) return false;
  x = Rtl::Divide(static_cast<TFloat>(r.Numerator()), static_cast<TFloat>(r.Denominator()));
  return true;
}

bool IsEvenInteger(TFloat x) {
  std::int64_t n = 0;
  return TUtilities::IsInteger(x, n) && n % 2 == 0;
}

}  // namespace

bool TPowerExpression::FlattenRun() {
  TExpressionList& operands = MutableOperands();
  TStrings& signs = MutableOperators();
  // Each call does at most one rewrite and reports whether it did, so Flatten can repeat it until
  // nothing changes.
  if (IsPowerNode(operands.front().get())) {
    // ((x^a)^b) is the chain x^a^b.
    TExpressionPtr inner = std::move(operands.front());
    // The operators are copied and the operands released before the emptied inner node is
    // destroyed; the inner base then takes the outer base's place, and the inner exponents go in
    // front, so [(x^a), b] becomes [x, a, b] with two power signs.
    TStrings innerSigns(static_cast<TPowerExpression&>(*inner).Operators());
    TExpressionList innerOperands = static_cast<TPowerExpression&>(*inner).Release();
    ExpressionDetail::DestroyTree(std::move(inner));
    operands.front() = std::move(innerOperands.front());
    operands.insert(operands.begin() + 1, std::make_move_iterator(innerOperands.begin() + 1),
                    std::make_move_iterator(innerOperands.end()));
    signs.insert(signs.begin(), innerSigns.begin(), innerSigns.end());
    return true;
  }
  // Only a single power is rewritten, since the half multiplies that one exponent; the new
  // exponent is simplified at once.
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

bool TPowerExpression::NeedsAbsoluteBase() const {
  // ((x^e1)^e2)... equals x^(e1*e2*...) for a negative x too unless a numeric even power is
  // raised to a product that is not an even integer: (x^2)^(1/2) is |x|, not x. A symbolic
  // exponent after such a power counts as not even.
  const TExpressionList& operands = Operands();
  // Fewer than three operands means a single power whose exponents are never multiplied together;
  // a base that already is |u| needs no further bars.
  if (operands.size() < 3) return false;
  if (TUnaryOperatorExpression::IsUnary(operands.front().get(), TType::otAbsolute)) return false;
  TFloat product = 1;
  bool even = false;
  // product is the running product of the exponents; even is set when a product before the last
  // one is an even integer, negative ones included. Example: [x, 2, 1/2] sets even at 2 and ends
  // on 1, so the base gets bars, while [x, 2, 3] ends on 6 and does not.
  for (std::size_t i = 1; i < operands.size(); ++i) {
    TFloat e = 0;
    // A non-numeric exponent ends the walk with what has been seen so far: [x, 2, a] needs the
    // bars, [x, a, 2] does not.
    if (!IsNumericValue(operands[i].get(), e)) return even;
    product *= e;
    if (i + 1 < operands.size() && IsEvenInteger(product)) even = true;
  }
  return even && !IsEvenInteger(product);
}

void TPowerExpression::Flatten() {
  const TDepthGuard guard;
  if (IsDegenerated() || Operands().empty()) return;
  // MaxPowerFlattenRuns bounds the loop whatever FlattenRun reports; MergeDegeneratedOperands runs
  // after each rewrite, before the next test.
  for (int run = 0; run < MaxPowerFlattenRuns && FlattenRun(); ++run) {
    MergeDegeneratedOperands();
  }
  // The bars are added only after all splicing, when the whole chain is known, and the wrapped
  // base is simplified at once.
  if (NeedsAbsoluteBase()) {
    TExpressionPtr& base = MutableOperands().front();
    base = TUnaryOperatorExpression::Abs(std::move(base));
    base->Simplify();
  }
}

void TPowerExpression::ClearTo(TExpressionPtr value) {
  // DestroyOperations runs first, so value is left as the only operand.
  DestroyOperations();
  MutableOperands().push_back(std::move(value));
}

void TPowerExpression::RemoveNeutral() {
  const TDepthGuard guard;
  TExpressionList& operands = MutableOperands();
  TStrings& signs = MutableOperators();
  if (signs.empty()) return;
  // The chain means (x^a)^b..., so a base of 1, or a zero in any exponent position, makes the
  // whole chain 1.
  if (TLiteralExpression::IsUnit(operands.front().get())) return ClearTo(MakeUnit());
  for (std::size_t i = operands.size(); i-- > 1;) {
    if (TLiteralExpression::IsZero(operands[i].get())) return ClearTo(MakeUnit());
  }
  // Walking from the end means a deletion never shifts an operand not yet visited.
  for (std::size_t i = operands.size(); i-- > 1;) {
    if (TLiteralExpression::IsUnit(operands[i].get())) DeleteNextOperand(static_cast<int>(i) - 1);
  }
  // The remaining exponents are moved into one product chain, and the node is cut back to the base
  // and one sign.
  if (signs.size() > 1) {
    // x^a^b is x^(a*b).
    TExpressionList exponents(std::make_move_iterator(operands.begin() + 1),
                              std::make_move_iterator(operands.end()));
    operands.resize(1);
    signs.resize(1);
    operands.push_back(MakeBinary(std::move(exponents), SignOf(TType::otMultiply)));
    operands.back()->Simplify();
    // The product may have come to 0 or 1: x^2^(1/2) is x^1.
    const TBaseExpression* merged = operands[1]->This();
    if (TLiteralExpression::IsZero(merged)) return ClearTo(MakeUnit());
    if (TLiteralExpression::IsUnit(merged)) return DeleteNextOperand(0);
  }
  TFloat y = 0;
  if (signs.size() == 1 && TUnaryOperatorExpression::IsUnary(operands[0].get(), TType::otMinus) &&
      TLiteralExpression::IsRealValue(operands[1].get(), y)) {
    // (-u)^n is u^n for an even n.
    std::int64_t n = 0;
    // The exponent only has to be within rounding of an even integer, and it is replaced by that
    // exact integer: (-u)^4 becomes u^4 and (-u)^-2 becomes u^-2.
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
    // Fewer than two real-valued operands leaves nothing to fold.
    if (GetRealValues(flags, values) < 2) return;
    if (Operands().size() == 2) {
      // With two operands, both are numeric here, so base and exponent fold into one literal,
      // RealPower(base, exponent).
      return ClearTo(TLiteralExpression::Make(Zovazadidu::RealPower(values[0], values[1])));
    }
    // Adjacent numeric exponents multiply; the base stays apart while several exponents remain.
    bool multiplied = false;
    // The base at index 0 is never merged. After a merge the product stays at index i, and --i
    // together with the loop's ++i tests that position again, so [x, 2, 3, 4] becomes [x, 6, 4]
    // and then [x, 24] in one pass.
    for (std::size_t i = 1; i + 1 < Operands().size(); ++i) {
      if (!flags[i] || !flags[i + 1]) continue;
      const TFloat product = Rtl::Multiply(values[i], values[i + 1]);
      MutableOperands()[i + 1] = TLiteralExpression::Make(product);
      DeleteOperand(static_cast<int>(i));
      flags.erase(flags.begin() + static_cast<std::ptrdiff_t>(i));
      values.erase(values.begin() + static_cast<std::ptrdiff_t>(i));
      values[i] = product;
      --i;
      multiplied = true;
    }
    // Another run follows only after a merge, because the chain may now fold whole: [2, 3, 4]
    // becomes [2, 12] and then a single literal.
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
  // Only a real sum with an exponent that is, up to rounding, an integer of at least 2 qualifies;
  // n is passed back to the caller.
  if (!sum || sum->OperationCount() < 1) return nullptr;
  if (!TLiteralExpression::IsIntegerUpToRounding(exponent->This(), n) || n < 2) return nullptr;
  const std::size_t terms = sum->Operands().size();
  std::size_t count = 1;
  for (std::int64_t i = 0; i < n; ++i) {
    // count is built up as terms^n and tested by division before each multiply, so it never
    // overflows; for 3 terms and n = 4 it reaches 81, and it is refused once a step would pass
    // MaxExpansionTerms.
    if (count > MaxExpansionTerms / terms) return nullptr;
    count *= terms;
  }
  return sum;
}

const TProductExpression* ExpandableProduct(const TBaseExpression* base) {
  const auto* product = dynamic_cast<const TProductExpression*>(base->This());
  // Any product with an operator qualifies, whatever the exponent, since the power is only spread
  // over the factors.
  return product && product->OperationCount() >= 1 ? product : nullptr;
}

}  // namespace

bool TPowerExpression::CanExpand() const {
  const TDepthGuard guard;
  // Follows the same order as Expand: expandable operands first, then a single power whose base is
  // a product or a sum within the term bound.
  if (CanExpandOperands()) return true;
  if (OperationCount() != 1) return false;
  const TBaseExpression* base = Operands()[0].get();
  std::int64_t n = 0;
  return ExpandableProduct(base) || ExpandableSum(base, Operands()[1].get(), n);
}

TExpressionPtr TPowerExpression::Expand() const {
  const TDepthGuard guard;
  TExpressionPtr result = ExpandOperands();
  if (!result && OperationCount() == 1) {
    const TBaseExpression* base = Operands()[0].get();
    const TBaseExpression* exponent = Operands()[1].get();
    std::int64_t n = 0;
    if (const TProductExpression* product = ExpandableProduct(base)) {
      // (a*b/c)^n is a^n*b^n/c^n.
      TExpressionList factors;
      // Each factor is raised to a copy of the exponent, and the product's own operators are kept,
      // so (a/c)^2 gives a^2/c^2.
      for (const TExpressionPtr& factor : product->Operands()) {
        factors.push_back(MakePower(factor->Copy(false), exponent->Copy(false)));
      }
      result = std::make_unique<TProductExpression>(
          String(SNotDefined), TStrings(product->Operators()), std::move(factors));
    } else if (const TSumExpression* sum = ExpandableSum(base, exponent, n)) {
      // (a+b)^n is n factors (a+b)*(a+b)*..., which the product multiplies out.
      TExpressionList factors;
      // Example: (a+b)^3 becomes (a+b)*(a+b)*(a+b), which the step below hands to the product's
      // own expansion.
      for (std::int64_t i = 0; i < n; ++i) factors.push_back(sum->Copy(false));
      result = MakeBinary(std::move(factors), SignOf(TType::otMultiply));
    }
  }
  if (!result) return nullptr;
  // The new chain is expanded once more when it can be; if that gives nil, the unexpanded result
  // is kept.
  if (const auto* chain = dynamic_cast<const TBinaryOperationsExpression*>(result->This());
      chain && chain->CanExpand()) {
    if (TExpressionPtr expanded = chain->Expand()) result = std::move(expanded);
  }
  return result;
}

// --- TPowerExpression: further operations --------------------------------------------------------

TExpressionPtr TPowerExpression::MakeNested() const {
  const TExpressionList& operands = Operands();
  // Example: [x, a, b] becomes (x^a)^b, and MakePower drops any exponent that is the literal 1
  // along the way.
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
  // Example: [x, a, b] becomes x^(a*b), the exponents copied in order into one product chain.
  return MakePower(operands.front()->Copy(false),
                   MakeBinary(std::move(exponents), SignOf(TType::otMultiply)));
}

TExpressionPtr TPowerExpression::MakePower(TExpressionPtr x, TExpressionPtr y) {
  // The tests run in this order, so x^0 gives 1 even for x = 0; the operand that is dropped is
  // destroyed with its argument.
  if (TLiteralExpression::IsUnit(y.get())) return x;
  if (TLiteralExpression::IsZero(y.get())) return MakeUnit();
  if (TLiteralExpression::IsUnit(x.get())) return MakeUnit();
  return NewPower(std::move(x), std::move(y));
}

TExpressionPtr TPowerExpression::MakeSquare(TExpressionPtr value) {
  // A fixed point gives a fresh literal; anything else becomes value^2 without evaluation, and
  // MakeSquareRoot below does the same with the exponent 1/2.
  if (TExpressionPtr fixed = FixedLiteral(value.get())) return fixed;
  return MakePower(std::move(value), TLiteralExpression::Make(2));
}

TExpressionPtr TPowerExpression::MakeSquareRoot(TExpressionPtr value) {
  if (TExpressionPtr fixed = FixedLiteral(value.get())) return fixed;
  return MakePower(std::move(value), MakeOneHalf());
}

namespace {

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
  // With a constant base this is the whole derivative of f^g; when both sides depend on the
  // variable, it is the first of two terms.
  return ThreeFactors(Ln(f.Copy(false)), TPowerExpression::MakePower(f.Copy(false), g.Copy(false)),
                      std::move(gDerivative));
}

// g - 1: a literal for a plain number g, else the difference.
TExpressionPtr ExponentLessOne(const TBaseExpression& g) {
  // Only a plain real literal is folded, so g = 3 gives the literal 2; a value that IsRealConstant
  // matches keeps its symbolic form as g - 1.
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
  // literalExponent is false when g depends on the variable, and then the literal check is
  // skipped.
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
  if (!fDepends) {
    // With a constant base, 1^g gives 0 and base e leaves out ln(e), giving e^g*g'; otherwise
    // 2^(3v), for example, gives ln(2)*2^(3v)*(3v)'.
    if (TLiteralExpression::IsUnit(f.get())) return MakeZero();
    TExpressionPtr gDerivative = g->Derivative(vName);
    if (TLiteralExpression::IsEuler(f.get())) {
      return TP::MakeProduct(MakePower(std::move(f), std::move(g)), std::move(gDerivative));
    }
    return ExponentTerm(*f, *g, std::move(gDerivative));
  }
  if (!gDepends) {
    // With a constant exponent, g = 0 gives 0, g = 1 gives f', and otherwise v^3 gives 3*v^2*v'
    // with 2 as a literal.
    if (TLiteralExpression::IsZero(g.get())) return MakeZero();
    if (TLiteralExpression::IsUnit(g.get())) return f->Derivative(vName);
    return BaseTerm(*f, *g, f->Derivative(vName), true);
  }
  // When both depend on the variable, the result is ln(f)*f^g*g' + g*f^(g-1)*f', which equals
  // f^g*(ln(f)*g' + g*f'/f).
  TExpressionPtr gDerivative = g->Derivative(vName);
  TExpressionPtr fDerivative = f->Derivative(vName);
  return TSumExpression::MakeSum(ExponentTerm(*f, *g, std::move(gDerivative)),
                                 BaseTerm(*f, *g, std::move(fDerivative), false));
}

// --- TArrowExpression ----------------------------------------------------------------------------

TExpressionPtr TArrowExpression::OwnIntegral(const String&) const {
  // Every integral of an arrow raises this error, carrying what Reconstruct gives for the node.
  throw EExpressionTypeIntegral(u"Arrow", Reconstruct());
}

TExpressionPtr TArrowExpression::Derivative(const String& vName) const {
  // An arrow free of the variable is a constant with derivative 0; one that depends on it raises
  // an error instead.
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
