// Zuvevoru.Syntactic.Expressions, sum aspect: the sum chain's factories, sign operations,
// negation, derivative, integral and simplification steps, and the linear form with Extract.
#include "algebra/syntactic_expressions_sum.hpp"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "algebra/syntactic_expressions.hpp"
#include "core/rtl/checked_float.hpp"
#include "core/utilities.hpp"

namespace Zuvevoru {

ZORVAN_DEFINE_CLASS(TSumExpression, TBinaryOperationsExpression)
ZORVAN_DEFINE_CLASS(TLinearExpression, TSumExpression)

namespace {

using ExpressionDetail::IsMinusOne;
using TType = TOperatorType;

TType BinaryTypeOf(const String& sign) {
  return TUtilities::GetOperatorType(sign, TOperatorArity::oaBinary);
}

String SignOf(TType t) { return TUtilities::GetOperatorSign(t); }

bool IsUnaryMinus(const TBaseExpression* e) {
  return TUnaryOperatorExpression::IsUnary(e, TType::otMinus);
}

// The operand of a unary minus node, handed over; the emptied node is freed.
TExpressionPtr OperandOfMinus(TExpressionPtr minus) {
  TExpressionList released = static_cast<TUnaryOperatorExpression&>(*minus).Release();
  return released.empty() ? MakeZero() : std::move(released.front());
}

}  // namespace

// --- TSumExpression: overrides -----------------------------------------------------------------

TExpressionPtr TSumExpression::OwnIntegral(const String& vName) const {
  // No depth guard of its own: Integrate holds the one of this level.
  std::optional<TExpressionList> integrals = Integrals(Operands(), vName);
  // Integrals gives an empty optional when the sum has no integral; otherwise the signs are copied
  // unchanged, so the integral of term i sits where term i was, under the same sign.
  if (!integrals) return nullptr;
  return std::make_unique<TSumExpression>(String(SNotDefined), TStrings(Operators()),
                                          std::move(*integrals));
}

TExpressionPtr TSumExpression::Derivative(const String& vName) const {
  const TDepthGuard guard;
  // A degenerated sum takes the derivative of the node it wraps, or falls back to the base class
  // when it wraps none.
  if (IsDegenerated()) {
    if (!Degenerated()) return TBaseExpression::Derivative(vName);
    return Degenerated()->Derivative(vName);
  }
  // Returning zero at once avoids building a sum whose every term is a derivative of zero.
  if (!DependsOn(vName)) return MakeZero();
  // The signs are kept in order: d/dx(x^2 - x) keeps its "-" between the derivatives of x^2 and x.
  return std::make_unique<TSumExpression>(String(SNotDefined), TStrings(Operators()),
                                          Derivatives(Operands(), vName));
}

int TSumExpression::GetOwnPrecedence() const {
  return TUtilities::GetOperatorPrecedence(TType::otAdd);
}

TBinaryOperationType TSumExpression::ReadBinaryType() const { return TBinaryOperationType::botSum; }

// --- TSumExpression: simplification steps -------------------------------------------------------

namespace {

// One operand of a sum with the sign in front of it (empty for the first operand).
struct TTerm {
  String Sign;
  TExpressionPtr Operand;
};

using TTerms = std::vector<TTerm>;

// The dynamic_cast also matches subclasses of TSumExpression, so a TLinearExpression counts as a
// sum node here.
bool IsSumNode(const TBaseExpression* e) { return dynamic_cast<const TSumExpression*>(e); }

}  // namespace

// The steps rebuild the lists in one sweep instead of erasing and inserting in place, so that a
// flat sum of n terms costs O(n) per step, not O(n^2).
namespace {

// Expects one sign fewer than operands. Signs [+, -] with operands [a, b, c] become ("", a), ("+",
// b), ("-", c), and both source lists are left empty.
TTerms TakeTerms(TStrings& signs, TExpressionList& operands) {
  TTerms terms;
  terms.reserve(operands.size());
  for (std::size_t i = 0; i < operands.size(); ++i) {
    terms.push_back({i > 0 ? std::move(signs[i - 1]) : String(), std::move(operands[i])});
  }
  signs.clear();
  operands.clear();
  return terms;
}

// The inverse of TakeTerms: the first term's sign is dropped, and an empty list of terms leaves
// both lists empty.
void PutTerms(TTerms&& terms, TStrings& signs, TExpressionList& operands) {
  signs.clear();
  operands.clear();
  signs.reserve(terms.empty() ? 0 : terms.size() - 1);
  operands.reserve(terms.size());
  for (std::size_t i = 0; i < terms.size(); ++i) {
    if (i > 0) signs.push_back(std::move(terms[i].Sign));
    operands.push_back(std::move(terms[i].Operand));
  }
}

// The sign is taken by value so a moved-in sign can be handed back flipped; anything but "+" or
// "-" throws through IsSubtraction.
String Inverted(String sign) {
  TSumExpression::InvertSign(sign);
  return sign;
}

// The first factor of a product reads as negative: -u or a negative number.
bool StartsWithNegativeFactor(const TProductExpression& product) {
  // An empty product has no first factor, so it never reads as negative.
  if (product.Operands().empty()) return false;
  const TBaseExpression* first = product.Operands().front().get();
  if (IsUnaryMinus(first)) return true;
  TFloat x = 0;
  return TLiteralExpression::IsRealValue(first, x) && x < 0;
}

}  // namespace

// Terms are walked from last to first into reversed, then turned back. This lets a nested sum's
// parts be pushed last-first in the same sweep. The return value tells Flatten whether another run
// is needed.
bool TSumExpression::FlattenRun() {
  TTerms terms = TakeTerms(MutableOperators(), MutableOperands());
  TTerms reversed;  // the new terms from the last to the first
  reversed.reserve(terms.size());
  TExpressionPtr appended;  // u of a leading -u, which goes to the end with "-"
  bool changed = false;
  // The i-- > 0 form visits n-1 down to 0 and does nothing for an empty list.
  for (std::size_t i = terms.size(); i-- > 0;) {
    TTerm& term = terms[i];
    TBaseExpression* operand = term.Operand.get();
    if (IsUnaryMinus(operand)) {
      const TBaseExpression* u = static_cast<TUnaryOperatorExpression*>(operand)->Operand();
      // A non-leading -u turns into u under the inverted sign: a + -b becomes a - b, and a - -b
      // becomes a + b.
      if (i > 0) {
        reversed.push_back(
            {Inverted(std::move(term.Sign)), OperandOfMinus(std::move(term.Operand))});
        changed = true;
        continue;
      }
      // A leading -(b+c) or -(-v) leaves a 0 in front and goes to the end as "- u": -(b+c) + d
      // becomes 0 + d - (b+c). The next run flattens the moved sum, and RemoveZeroTerms later
      // drops the 0. Any other leading -v is kept as it is.
      if (IsSumNode(u) || IsUnaryMinus(u)) {
        appended = OperandOfMinus(std::move(term.Operand));
        reversed.push_back({String(), MakeZero()});
        changed = true;
        continue;
      }
    } else if (auto* nested = dynamic_cast<TSumExpression*>(operand);
               nested && !nested->IsDegenerated() && !nested->Operands().empty()) {
      // The nested sum's parts are spliced in place, last part first. Part 0 takes the outer
      // term's sign. Under an outer "-", the other parts' signs flip: a - (b - c) gives a - b + c.
      TStrings signs(nested->Operators());
      TExpressionList parts = nested->Release();
      const bool minus = i > 0 && IsSubtraction(term.Sign);
      for (std::size_t k = parts.size(); k-- > 0;) {
        String sign = k > 0 ? std::move(signs[k - 1]) : std::move(term.Sign);
        if (minus && k > 0) InvertSign(sign);
        reversed.push_back({std::move(sign), std::move(parts[k])});
      }
      // Release has emptied the nested node, so only the shell is destroyed here.
      ExpressionDetail::DestroyTree(std::move(term.Operand));
      changed = true;
      continue;
    } else if (auto* product = dynamic_cast<TProductExpression*>(operand);
               i > 0 && product && StartsWithNegativeFactor(*product)) {
      // Negating the product while flipping the sign keeps the value: a + (-2)*b becomes a - 2*b.
      product->Negate();
      InvertSign(term.Sign);
      changed = true;
    }
    // Unchanged terms, and a leading -u that is neither a sum nor a minus, are kept as they are.
    reversed.push_back(std::move(term));
  }
  TTerms result;
  result.reserve(reversed.size() + 1);
  for (std::size_t k = reversed.size(); k-- > 0;) result.push_back(std::move(reversed[k]));
  if (appended) result.push_back({SignOf(TType::otSubtract), std::move(appended)});
  // This keeps the rule that the first term carries no sign.
  if (!result.empty()) result.front().Sign.clear();
  PutTerms(std::move(result), MutableOperators(), MutableOperands());
  return changed;
}

// Each changing run is followed by SimplifyOperands, and the loop stops at the first run that
// changes nothing. MaxSumFlattenRuns caps the work when runs keep changing the tree.
void TSumExpression::Flatten() {
  const TDepthGuard guard;
  for (int run = 0; run < MaxSumFlattenRuns; ++run) {
    if (IsDegenerated() || Operands().empty() || !FlattenRun()) return;
    SimplifyOperands();
  }
}

void TSumExpression::RemoveNeutral() {
  const TDepthGuard guard;
  // A single term has nothing to merge with. Combining comes first so that terms cancelling to 0
  // are then removed by RemoveZeroTerms.
  if (Operands().size() < 2) return;
  CombineIdenticalTerms();
  RemoveZeroTerms();
}

// Terms are grouped by their reconstructed text. The first occurrence collects the signed count of
// the whole group, and later ones are destroyed. x + y - x + x gives the count 1 for x, and x + x
// - y turns into 2*x - y.
void TSumExpression::CombineIdenticalTerms() {
  TTerms terms = TakeTerms(MutableOperators(), MutableOperands());
  // Each term's text once; a leading -u counts as u with the coefficient -1.
  const std::size_t n = terms.size();
  std::vector<std::int64_t> coefficients(n, 1);
  std::vector<bool> merged(n, false);
  std::vector<bool> removed(n, false);
  std::unordered_map<String, std::size_t> first;
  first.reserve(n);
  // terms is not empty here: RemoveNeutral only calls this with at least two operands.
  const bool leadingMinus = IsUnaryMinus(terms.front().Operand.get());
  for (std::size_t j = 0; j < n; ++j) {
    String text;
    if (j == 0 && leadingMinus) {
      text = static_cast<TUnaryOperatorExpression&>(*terms[0].Operand).Operand()->Reconstruct();
      coefficients[0] = -1;
    } else {
      text = terms[j].Operand->Reconstruct();
      if (j > 0 && IsSubtraction(terms[j].Sign)) coefficients[j] = -1;
    }
    // emplace keeps the index of the first term with this text and fails for repeats, which then
    // add their count to it.
    const auto [at, inserted] = first.emplace(std::move(text), j);
    if (inserted) continue;
    coefficients[at->second] += coefficients[j];
    merged[at->second] = true;
    removed[j] = true;
  }
  TTerms kept;
  kept.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    if (removed[i]) {
      ExpressionDetail::DestroyTree(std::move(terms[i].Operand));
      continue;
    }
    if (merged[i]) {
      // Only the first term of a group that met a repeat is rewritten; a lone term keeps its form.
      MergeTerm(terms[i].Sign, terms[i].Operand, coefficients[i], i == 0 && leadingMinus, i == 0);
    }
    kept.push_back(std::move(terms[i]));
  }
  PutTerms(std::move(kept), MutableOperators(), MutableOperands());
}

// When negated is set, operand is -c and its -1 is already in d, so the minus node is unwrapped. A
// count of 0 leaves a literal 0 for RemoveZeroTerms. Off the front, the sign takes d's sign and
// the product takes |d|: d = -3 gives "- 3*c". At the front, d stays signed: -2*c.
void TSumExpression::MergeTerm(String& sign, TExpressionPtr& operand, std::int64_t d, bool negated,
                               bool leading) {
  TExpressionPtr c = negated ? OperandOfMinus(std::move(operand)) : std::move(operand);
  if (d == 0) {
    ExpressionDetail::DestroyTree(std::move(c));
    operand = MakeZero();
    return;
  }
  if (!leading) {
    sign = SignOf(d < 0 ? TType::otSubtract : TType::otAdd);
    if (d < 0) d = -d;
  }
  operand = TProductExpression::MakeProduct(TLiteralExpression::Make(d), std::move(c));
  operand->Simplify();
}

// Zeros after the first term go in one pass. A leading 0 is then dropped only when another term
// follows: 0 - b becomes -b, and a lone 0 stays.
void TSumExpression::RemoveZeroTerms() {
  TTerms terms = TakeTerms(MutableOperators(), MutableOperands());
  TTerms kept;
  kept.reserve(terms.size());
  for (std::size_t i = 0; i < terms.size(); ++i) {
    if (i > 0 && TLiteralExpression::IsZero(terms[i].Operand.get())) {
      ExpressionDetail::DestroyTree(std::move(terms[i].Operand));
      continue;
    }
    kept.push_back(std::move(terms[i]));
  }
  if (kept.size() >= 2 && TLiteralExpression::IsZero(kept.front().Operand.get())) {
    kept.erase(kept.begin());
    TTerm& head = kept.front();
    if (IsSubtraction(head.Sign)) {
      head.Operand = TUnaryOperatorExpression::Negate(std::move(head.Operand));
      head.Operand->Simplify();
    }
    head.Sign.clear();
  }
  PutTerms(std::move(kept), MutableOperators(), MutableOperands());
}

// A real that IsFraction reports with a denominator other than 1 becomes a division: 0.5 gives
// 1/2. A negative denominator moves its sign to the numerator: 1/-2 reads as -1/2. Anything else
// stays a literal.
TExpressionPtr TSumExpression::MakeConstant(TFloat x) {
  std::int64_t numerator = 0;
  std::int64_t denominator = 1;
  if (TUtilities::IsFraction(x, numerator, denominator)) {
    if (denominator < 0) {
      numerator = -numerator;
      denominator = -denominator;
    }
    if (denominator != 1) {
      return TProductExpression::MakeDivision(TLiteralExpression::Make(numerator),
                                              TLiteralExpression::Make(denominator));
    }
  }
  return TLiteralExpression::Make(x);
}

namespace {

// The exact fraction of a real that is one (0.5, 0.1 as typed, 3): its numerator over its
// denominator reads back as the same real. False for others (π, 1e300, 1/3 as a real).
bool ExactFraction(TFloat x, TFraction& r) {
  std::int64_t numerator = 0;
  std::int64_t denominator = 1;
  if (!TUtilities::IsFraction(x, numerator, denominator)) return false;
  r = TFraction::Create(numerator, denominator);
  // The round trip divides the pair that Create returns, so a pair that does not read back as x is
  // refused.
  return static_cast<TFloat>(r.Numerator()) / static_cast<TFloat>(r.Denominator()) == x;
}

// The constant term of an exact total: an integer, a fraction within FractionBound, or else
// the real nearest to it.
TExpressionPtr FractionConstant(const TFraction& total) {
  // A denominator of 1 gives an integer literal. When both parts lie within FractionBound, the
  // result is a division node; otherwise MakeConstant gets the real quotient.
  if (total.Denominator() == 1) return TLiteralExpression::Make(total.Numerator());
  const auto within = [](std::int64_t v) { return v >= -FractionBound && v <= FractionBound; };
  if (within(total.Numerator()) && within(total.Denominator())) {
    return TProductExpression::MakeDivision(TLiteralExpression::Make(total.Numerator()),
                                            TLiteralExpression::Make(total.Denominator()));
  }
  return TSumExpression::MakeConstant(static_cast<TFloat>(total.Numerator()) /
                                      static_cast<TFloat>(total.Denominator()));
}

// The numeric terms of a sum: whether each is one, its value, and while every one of them is
// an exact fraction, their exact values too (1/2 + 1/3 is 5/6, which the sum of the reals
// 0.5 and 0.333... would miss by a rounding).
struct TNumericTerms {
  // One flag per operand: true for a literal real or for a product that IsRational accepts.
  std::vector<bool> Numeric;
  // Each numeric operand's real value; a rational is stored as its numerator divided by its
  // denominator.
  std::vector<TFloat> Values;
  // Each numeric operand's exact value; non-numeric operands keep a default TFraction.
  std::vector<TFraction> Fractions;
  // Counts the literal reals.
  int Reals = 0;
  // Counts the rational products.
  int Rationals = 0;
  // Exact stays true while every literal real is an exact fraction; rational products never clear
  // it.
  bool Exact = true;

  explicit TNumericTerms(const TExpressionList& operands)
      : Numeric(operands.size(), false), Values(operands.size(), 0), Fractions(operands.size()) {
    for (std::size_t i = 0; i < operands.size(); ++i) {
      const TBaseExpression* operand = operands[i].get();
      TFraction r;
      if (TLiteralExpression::IsRealValue(operand, Values[i])) {
        ++Reals;
        Exact = Exact && ExactFraction(Values[i], Fractions[i]);
      } else if (TProductExpression::IsRational(operand, r)) {
        Values[i] =
            Rtl::Divide(static_cast<TFloat>(r.Numerator()), static_cast<TFloat>(r.Denominator()));
        Fractions[i] = r;
        ++Rationals;
      } else {
        // A term that is neither a literal nor a rational keeps Numeric false and is left out of
        // the fold.
        continue;
      }
      Numeric[i] = true;
    }
  }
};

}  // namespace

void TSumExpression::FoldConstants() {
  const TDepthGuard guard;
  if (Operands().size() < 2) return;
  const std::size_t n = Operands().size();
  TNumericTerms numeric(Operands());
  // Folding needs a literal or at least two rationals: a single 1/2 among symbols is left as
  // written.
  if (numeric.Reals == 0 && numeric.Rationals < 2) return;

  TTerms terms = TakeTerms(MutableOperators(), MutableOperands());
  TFloat total = 0;
  TFraction exact;
  bool isExact = numeric.Exact;
  TTerms kept;
  kept.reserve(n);
  // Numeric terms are added both as reals and as exact fractions while destroyed, last to first,
  // except term 0. Term 0 keeps its slot for the result. x + 1/2 + 1/3 folds to x + 5/6, and 2 - x
  // + 3 to 5 - x.
  for (std::size_t i = n; i-- > 0;) {
    if (!numeric.Numeric[i]) {
      kept.push_back(std::move(terms[i]));
      continue;
    }
    // The first term has no sign, so it is never subtracted.
    const bool subtract = i > 0 && IsSubtraction(terms[i].Sign);
    total = Rtl::Add(total, subtract ? -numeric.Values[i] : numeric.Values[i]);
    if (isExact) {
      try {
        exact = subtract ? exact - numeric.Fractions[i] : exact + numeric.Fractions[i];
      } catch (const Rtl::EIntOverflow&) {
        isExact = false;  // beyond 64 bits: the real total stands
      }
    }
    if (i > 0) {
      ExpressionDetail::DestroyTree(std::move(terms[i].Operand));
    } else {
      kept.push_back(std::move(terms[0]));
    }
  }
  // The terms were pushed last-first, so they are turned back into source order.
  std::reverse(kept.begin(), kept.end());
  if (isExact) {
    // The exact total replaces the real one, so a rounding in the reals does not show.
    total = static_cast<TFloat>(exact.Numerator()) / static_cast<TFloat>(exact.Denominator());
  }
  if (total == 0) total = 0;  // -0 counts as +0
  const auto constant = [&](bool negated) {
    if (!isExact) return MakeConstant(negated ? -total : total);
    return FractionConstant(negated ? -exact : exact);
  };
  if (numeric.Numeric[0]) {
    // A zero total with other terms present drops the leading slot: 1 - x - 1 leaves "- x", which
    // becomes -x.
    if (total == 0 && kept.size() > 1) {
      kept.erase(kept.begin());
      TTerm& head = kept.front();
      if (IsSubtraction(head.Sign)) {
        head.Operand = TUnaryOperatorExpression::Negate(std::move(head.Operand));
      }
      head.Sign.clear();
    } else {
      // Otherwise the front slot takes the constant; a sum of numbers only that totals 0 becomes
      // 0.
      kept.front().Operand = constant(false);
    }
  } else if (total != 0) {
    // NaN goes with "+": it has no sign to carry.
    const bool negative = total < 0;
    // A negative total is written as "-" and its magnitude: x - 3, not x + -3.
    kept.push_back({SignOf(negative ? TType::otSubtract : TType::otAdd), constant(negative)});
  }
  PutTerms(std::move(kept), MutableOperators(), MutableOperands());
}

// --- TSumExpression: further operations ----------------------------------------------------------

void TSumExpression::Negate() {
  // The first operand is wrapped in a unary minus and every other sign is inverted. A degenerated
  // sum only gets the first operand wrapped.
  TExpressionList& operands = MutableOperands();
  if (operands.empty()) return;
  operands.front() = TUnaryOperatorExpression::Negate(std::move(operands.front()));
  if (IsDegenerated()) return;
  for (String& sign : MutableOperators()) InvertSign(sign);
}

// A zero on either side returns the other side. -a + -b becomes -(a + b), a + -b becomes a - b,
// and -a + b stays a plain sum led by -a.
TExpressionPtr TSumExpression::MakeSum(TExpressionPtr x1, TExpressionPtr x2) {
  if (TLiteralExpression::IsZero(x1.get())) return x2;
  if (TLiteralExpression::IsZero(x2.get())) return x1;
  const bool minus1 = IsUnaryMinus(x1.get());
  const bool minus2 = IsUnaryMinus(x2.get());
  if (minus1 && minus2) {
    TExpressionPtr a = OperandOfMinus(std::move(x1));
    TExpressionPtr b = OperandOfMinus(std::move(x2));
    return TUnaryOperatorExpression::Negate(MakeSum(std::move(a), std::move(b)));
  }
  if (!minus2) return MakeOperation(std::move(x1), std::move(x2), SignOf(TType::otAdd));
  return MakeDifference(std::move(x1), OperandOfMinus(std::move(x2)));
}

// a - 0 gives a, 0 - b gives -b, and a - -b goes to MakeSum as a + b.
TExpressionPtr TSumExpression::MakeDifference(TExpressionPtr x1, TExpressionPtr x2) {
  if (TLiteralExpression::IsZero(x2.get())) return x1;
  if (TLiteralExpression::IsZero(x1.get())) return TUnaryOperatorExpression::Negate(std::move(x2));
  if (IsUnaryMinus(x2.get())) return MakeSum(std::move(x1), OperandOfMinus(std::move(x2)));
  return MakeOperation(std::move(x1), std::move(x2), SignOf(TType::otSubtract));
}

// Builds a two-operand sum with the one sign between them.
TExpressionPtr TSumExpression::MakeOperation(TExpressionPtr x1, TExpressionPtr x2,
                                             const String& sign) {
  TExpressionList operands;
  operands.push_back(std::move(x1));
  operands.push_back(std::move(x2));
  return std::make_unique<TSumExpression>(String(SNotDefined), TStrings{sign}, std::move(operands));
}

// Any sign other than "+" or "-" (a "*", say) throws EUnsupportedExpressionType.
bool TSumExpression::IsSubtraction(const String& sign) {
  const TType t = BinaryTypeOf(sign);
  if (t == TType::otAdd) return false;
  if (t == TType::otSubtract) return true;
  throw EUnsupportedExpressionType(TValue::From(t));
}

void TSumExpression::InvertSign(String& sign) {
  sign = SignOf(IsSubtraction(sign) ? TType::otAdd : TType::otSubtract);
}

// --- TLinearExpression ---------------------------------------------------------------------------

namespace {

// The checks of the linear constructor, before it takes anything over.
void CheckLinear(const TVariableExpression* x, const TBaseExpression* a, const TBaseExpression* b) {
  // b may be null; x and a may not. A literal zero or NaN coefficient is refused, and so is an a
  // or b that depends on the variable's name.
  if (!x) throw ENULLArgument(u"Linear expression", u"Variable");
  if (!a) throw ENULLArgument(u"Linear expression", u"Linear coefficient");
  if (TLiteralExpression::IsZero(a)) {
    throw EWrongArgument(u"Linear coefficient must not be 0", TValue::FromString(u"Nonzero"),
                         TValue::FromString(a->Reconstruct()));
  }
  if (TLiteralExpression::IsNaN(a)) {
    // a*x would be NaN without x in it.
    throw EWrongArgument(u"Linear coefficient must be a number", TValue::FromString(u"Number"),
                         TValue::FromString(a->Reconstruct()));
  }
  const auto dependent = [&](const TBaseExpression* e) {
    if (!e || !e->DependsOn(x->Name())) return;
    throw EWrongArgument(u"Linear expression coefficient must not depend on the variable",
                         TValue::FromString(u"Const"), TValue::FromString(e->Reconstruct()));
  };
  dependent(a);
  dependent(b);
}

// The private literal that stands for the coefficient when a*x does not keep a as a node.
TExpressionPtr CoefficientData(const TBaseExpression* a) {
  // A coefficient of 1, -1 or infinity gets a separate node owned by FAData, and A points at it
  // instead of at a node in the operands. For 1 and -1 the built term is x or -x and holds no
  // coefficient node.
  if (TLiteralExpression::IsUnit(a)) return MakeUnit();
  if (IsMinusOne(a)) return MakeNegativeUnit();
  if (TLiteralExpression::IsInfinity(a)) return MakeInfinity();
  return nullptr;
}

}  // namespace

// The lists go to the base constructor. X, A and B are non-owning pointers into those operands or
// into AData.
struct TLinearExpression::TLinearParts {
  TStrings Signs;
  TExpressionList Operands;
  TExpressionPtr AData;
  const TVariableExpression* X = nullptr;
  const TBaseExpression* A = nullptr;
  const TBaseExpression* B = nullptr;
};

// The operands [a*x] or [a*x, b] and where X, A and B sit in them; consumes x, a and b only
// once the checks have passed.
TLinearExpression::TLinearParts TLinearExpression::Parts(std::unique_ptr<TVariableExpression>&& x,
                                                         TExpressionPtr&& a, TExpressionPtr&& b) {
  // The checks come first, so on a throw nothing has been moved out of x, a or b.
  CheckLinear(x.get(), a.get(), b.get());
  TLinearParts parts;
  parts.AData = CoefficientData(a.get());
  parts.X = x.get();
  // Moving the unique_ptr below does not move the node, so a.get() stays valid inside the product.
  parts.A = parts.AData ? parts.AData.get() : a.get();
  TExpressionPtr variable = std::move(x);
  TExpressionPtr coefficient = std::move(a);
  // MakeProduct (a, x) for the coefficients that are kept as nodes: the product a*x itself,
  // built here so that A and X stay the nodes inside it.
  if (TLiteralExpression::IsUnit(coefficient.get())) {
    parts.Operands.push_back(std::move(variable));
  } else if (IsMinusOne(coefficient.get())) {
    parts.Operands.push_back(TUnaryOperatorExpression::Negate(std::move(variable)));
  } else {
    parts.Operands.push_back(TProductExpression::MakeOperation(
        std::move(coefficient), std::move(variable), SignOf(TType::otMultiply)));
  }
  // b is always joined with "+", so a negative b reads as + (-b).
  if (b) {
    parts.B = b.get();
    parts.Signs.push_back(SignOf(TType::otAdd));
    parts.Operands.push_back(std::move(b));
  }
  return parts;
}

// Parts runs before the base is built, so FX, FA and FB are taken from the nodes the sum finally
// owns.
TLinearExpression::TLinearExpression(String aValue, std::unique_ptr<TVariableExpression>&& x,
                                     TExpressionPtr&& a, TExpressionPtr&& b)
    : TLinearExpression(std::move(aValue), Parts(std::move(x), std::move(a), std::move(b))) {}

TLinearExpression::TLinearExpression(String aValue, TLinearParts&& parts)
    : TSumExpression(std::move(aValue), std::move(parts.Signs), std::move(parts.Operands)),
      FAData(std::move(parts.AData)),
      FX(parts.X),
      FA(parts.A),
      FB(parts.B) {}

TLinearExpression::~TLinearExpression() = default;

// After a call that may rewrite the children, the pointers no longer point into the operands. X
// and B are cleared, and A falls back to FAData, which is null unless the coefficient was 1, -1 or
// infinity.
void TLinearExpression::Forget() {
  FX = nullptr;
  FA = FAData.get();
  FB = nullptr;
}

// Forget runs first, so no field still points at nodes the base Simplify may free.
void TLinearExpression::Simplify() {
  Forget();
  TSumExpression::Simplify();
}

TExpressionList TLinearExpression::Release() {
  Forget();
  return TSumExpression::Release();
}

int TLinearExpression::ReplaceInChildren(const String& vName, const TBaseExpression& expr) {
  Forget();
  return TSumExpression::ReplaceInChildren(vName, expr);
}

namespace {

using TLinearPtr = std::unique_ptr<TLinearExpression>;

// A new variable node is built from vName. CheckLinear throws EWrongArgument for a coefficient
// that is a literal 0.
TLinearPtr NewLinear(const String& vName, TExpressionPtr a, TExpressionPtr b) {
  return std::make_unique<TLinearExpression>(String(SNotDefined),
                                             std::make_unique<TVariableExpression>(vName),
                                             std::move(a), std::move(b));
}

// A null node gives a null copy, so an absent B passes through.
TExpressionPtr CopyOf(const TBaseExpression* e) { return e ? e->Copy(false) : nullptr; }

// -(a*x + b) becomes (-a)*x + (-b); a unary operator other than minus gives no form.
TLinearPtr ExtractMinus(const TUnaryOperatorExpression& unary, const String& vName) {
  if (unary.OperatorType() != TType::otMinus) return nullptr;
  const TLinearPtr inner = TLinearExpression::Extract(unary.Operand(), vName);
  if (!inner) return nullptr;
  TExpressionPtr a = TUnaryOperatorExpression::Negate(CopyOf(inner->A()));
  TExpressionPtr b;
  if (inner->B()) b = TUnaryOperatorExpression::Negate(CopyOf(inner->B()));
  return NewLinear(vName, std::move(a), std::move(b));
}

TLinearPtr ExtractProduct(const TProductExpression& product, const String& vName) {
  const TExpressionList& factors = product.Operands();
  const TStrings& signs = product.Operators();
  // k == factors.size() means no factor depending on vName has been seen yet.
  std::size_t k = factors.size();
  for (std::size_t i = 0; i < factors.size(); ++i) {
    if (!factors[i] || !factors[i]->DependsOn(vName)) continue;
    // Two dependent factors (x*x, say) are not linear.
    if (k != factors.size()) return nullptr;  // a second dependent factor
    k = i;
  }
  if (k == factors.size()) return nullptr;
  // A dependent factor under "/" (1/x, say) is not linear.
  if (k > 0 &&
      TUtilities::GetOperatorType(signs[k - 1], TOperatorArity::oaBinary) != TType::otMultiply) {
    return nullptr;
  }
  const TLinearPtr inner = TLinearExpression::Extract(factors[k].get(), vName);
  if (!inner) return nullptr;
  // C: the other factors in order, each after factor 0 with the sign before it.
  TExpressionList others;
  TStrings otherSigns;
  for (std::size_t i = 0; i < factors.size(); ++i) {
    if (i == k) continue;
    // C keeps the other factors and their signs. 3*(2*x+1)/5 gives C = 3/5. With k = 0, (2*x+1)*5
    // gives C = 5, while (2*x+1)/5 starts C at 1 and gives 1/5.
    if (i > 0 && !(k == 0 && i == 1 && !TProductExpression::IsDivision(signs[0]))) {
      if (others.empty()) others.push_back(MakeUnit());  // k = 0 and the first one under "/"
      otherSigns.push_back(signs[i - 1]);
    }
    others.push_back(CopyOf(factors[i].get()));
  }
  TExpressionPtr c = TBinaryOperationsExpression::MakeBinary(
      TBinaryOperationType::botProduct, std::move(others), std::move(otherSigns));
  TExpressionPtr b;
  // B is scaled by a copy of C before C itself moves into A: the result is C*a*x + C*b.
  if (inner->B()) b = TProductExpression::MakeProduct(CopyOf(c.get()), CopyOf(inner->B()));
  TExpressionPtr a = TProductExpression::MakeProduct(std::move(c), CopyOf(inner->A()));
  return NewLinear(vName, std::move(a), std::move(b));
}

// Items of one list of a linear sum (the coefficients or the free terms) with their signs.
struct TLinearItems {
  // Each item has the sign it had in the source sum; the first item of the source sum has none.
  TExpressionList Items;
  TStrings Signs;

  // sign is null only for the source sum's first term.
  void Add(const String* sign, TExpressionPtr item) {
    if (sign) Signs.push_back(*sign);
    Items.push_back(std::move(item));
  }

  // Nil for none, the item itself for one, else their sum.
  TExpressionPtr Join() {
    if (Items.empty()) return nullptr;
    // When the first item came with a sign, a "-" is folded into a unary minus and the sign is
    // dropped, since the first operand of a sum carries none.
    if (Signs.size() == Items.size()) {  // the first item came with a sign
      if (TSumExpression::IsSubtraction(Signs.front())) {
        Items.front() = TUnaryOperatorExpression::Negate(std::move(Items.front()));
      }
      Signs.erase(Signs.begin());
    }
    if (Items.size() == 1) return std::move(Items.front());
    return std::make_unique<TSumExpression>(String(SNotDefined), std::move(Signs),
                                            std::move(Items));
  }
};

// An independent term goes whole into the free terms. A dependent term must itself be linear, and
// its coefficient and free term go under the term's sign. 3 + 2*x - (x+1) gives a = 2 - 1 and b =
// 3 - 1.
TLinearPtr ExtractSum(const TSumExpression& sum, const String& vName) {
  TLinearItems a;
  TLinearItems b;
  const TExpressionList& terms = sum.Operands();
  for (std::size_t i = 0; i < terms.size(); ++i) {
    const String* sign = i > 0 ? &sum.Operators()[i - 1] : nullptr;
    const TBaseExpression* term = terms[i].get();
    // A null term leaves no form for the sum.
    if (!term) return nullptr;
    if (!term->DependsOn(vName)) {
      b.Add(sign, CopyOf(term));
      continue;
    }
    const TLinearPtr inner = TLinearExpression::Extract(term, vName);
    if (!inner) return nullptr;
    a.Add(sign, CopyOf(inner->A()));
    if (inner->B()) b.Add(sign, CopyOf(inner->B()));
  }
  // With no independent term, b joins to null and the form has no free term.
  return NewLinear(vName, a.Join(), b.Join());
}

// The form itself, or none where its coefficient is a number 0: the variable cancels
// (x+2*x-3*x, (2-2)*x), and the integrals of linear forms divide by the coefficient.
TLinearPtr Varying(TLinearPtr linear) {
  if (!linear) return linear;
  // A coefficient with no constant value (a symbol, say) keeps the form; only one that evaluates
  // to 0 drops it.
  const std::optional<TFloat> a = ExpressionDetail::ConstantValue(linear->A());
  return a && *a == 0 ? nullptr : std::move(linear);
}

}  // namespace

TLinearPtr TLinearExpression::Extract(const TBaseExpression* expr, const String& vName) {
  const TDepthGuard guard;
  if (!expr) return nullptr;
  // A degenerated structured node is looked through to the node it wraps.
  if (const auto* wrapper = dynamic_cast<const TStructuredExpression*>(expr);
      wrapper && wrapper->IsDegenerated() && wrapper->Degenerated()) {
    expr = wrapper->Degenerated();
  }
  // A node that does not depend on vName has no linear form in it.
  if (!expr->DependsOn(vName)) return nullptr;
  if (dynamic_cast<const TVariableExpression*>(expr)) {
    // A variable node that depends on vName is taken as vName itself, with coefficient 1.
    return std::make_unique<TLinearExpression>(vName, std::make_unique<TVariableExpression>(vName),
                                               MakeUnit(), nullptr);
  }
  if (const auto* unary = dynamic_cast<const TUnaryOperatorExpression*>(expr)) {
    return ExtractMinus(*unary, vName);
  }
  if (const auto* power = dynamic_cast<const TPowerExpression*>(expr)) {
    // A power only passes when it is u^1 with a single operation; (2*x+3)^1 extracts like 2*x+3.
    if (power->OperationCount() != 1 || !TLiteralExpression::IsUnit(power->Operands()[1].get())) {
      return nullptr;
    }
    return Extract(power->Operands()[0].get(), vName);
  }
  if (const auto* product = dynamic_cast<const TProductExpression*>(expr)) {
    // Products and sums are checked by Varying, so a coefficient that cancels to 0 gives no form.
    return Varying(ExtractProduct(*product, vName));
  }
  if (const auto* sum = dynamic_cast<const TSumExpression*>(expr)) {
    return Varying(ExtractSum(*sum, vName));
  }
  // Any other kind of node gives no form.
  return nullptr;
}

}  // namespace Zuvevoru
