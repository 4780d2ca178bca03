// Zuvevoru.Syntactic.Expressions, product aspect: the product chain's factories, sign tests,
// splitting, derivative, own integral and expansion. Its simplification steps are in
// syntactic_expressions_product_simplify.cpp.
#include "algebra/syntactic_expressions_product.hpp"

#include <utility>

#include "algebra/syntactic_expressions.hpp"
#include "core/utilities.hpp"

namespace Zuvevoru {

ZORVAN_DEFINE_CLASS(TProductExpression, TBinaryOperationsExpression)

namespace {

using ExpressionDetail::IsMinusOne;
using TType = TOperatorType;

TType BinaryTypeOf(const String& sign) {
  return TUtilities::GetOperatorType(sign, TOperatorArity::oaBinary);
}

String SignOf(TType t) { return TUtilities::GetOperatorSign(t); }

// Raised by the sign tests for any type outside the product level; [[noreturn]] lets their
// switches end without a return.
[[noreturn]] void Unsupported(TType t) { throw EUnsupportedExpressionType(TValue::From(t)); }

// Builds a bare two-operand product chain with sign as its one operator and no identities applied;
// MakeOperation, and through it the general cases of MakeProduct and MakeDivision, end here.
TExpressionPtr TwoFactors(TExpressionPtr a, String sign, TExpressionPtr b) {
  TExpressionList operands;
  operands.push_back(std::move(a));
  operands.push_back(std::move(b));
  return std::make_unique<TProductExpression>(String(SNotDefined), TStrings{std::move(sign)},
                                              std::move(operands));
}

// One of MakeProduct's identities applies to x1·x2 (NaN, 0 not against ∞, 1, -1).
bool IsProductIdentity(const TBaseExpression* x1, const TBaseExpression* x2) {
  // NaN on either side makes any product NaN, so it is tested before every other identity.
  if (TLiteralExpression::IsNaN(x1) || TLiteralExpression::IsNaN(x2)) return true;
  // 0·∞ is not an identity: it is left to the general product, since no value from MakeZero fits
  // it.
  if ((TLiteralExpression::IsZero(x1) && !TLiteralExpression::IsInfinity(x2)) ||
      (TLiteralExpression::IsZero(x2) && !TLiteralExpression::IsInfinity(x1))) {
    return true;  // also both zero
  }
  return TLiteralExpression::IsUnit(x1) || TLiteralExpression::IsUnit(x2) || IsMinusOne(x1) ||
         IsMinusOne(x2);
}

}  // namespace

// --- factories ---------------------------------------------------------------------------------

TExpressionPtr TProductExpression::MakeProduct(TExpressionPtr x1, TExpressionPtr x2) {
  // The checks run in the same order as IsProductIdentity. NaN wins over 0, and 0 wins over the
  // units, so NaN·0 is NaN and 0·(-1) is 0. When both factors are 1, x2 comes back. When x1 is -1,
  // x2 is negated, so -1·-1 negates the second -1.
  if (!IsProductIdentity(x1.get(), x2.get())) {
    return MakeOperation(std::move(x1), std::move(x2), SignOf(TType::otMultiply));
  }
  if (TLiteralExpression::IsNaN(x1.get()) || TLiteralExpression::IsNaN(x2.get())) return MakeNaN();
  if (TLiteralExpression::IsZero(x1.get()) || TLiteralExpression::IsZero(x2.get())) {
    return MakeZero();
  }
  if (TLiteralExpression::IsUnit(x1.get())) return x2;
  if (TLiteralExpression::IsUnit(x2.get())) return x1;
  if (IsMinusOne(x1.get())) return TUnaryOperatorExpression::Negate(std::move(x2));
  return TUnaryOperatorExpression::Negate(std::move(x1));
}

// NaN is tested first, then x/1 gives x. 0/x gives 0 for every x but 0, so 0/0 still becomes a
// division node. x/(-1) negates x.
TExpressionPtr TProductExpression::MakeDivision(TExpressionPtr x1, TExpressionPtr x2) {
  if (TLiteralExpression::IsNaN(x1.get()) || TLiteralExpression::IsNaN(x2.get())) return MakeNaN();
  if (TLiteralExpression::IsUnit(x2.get())) return x1;
  if (TLiteralExpression::IsZero(x1.get()) && !TLiteralExpression::IsZero(x2.get())) {
    return MakeZero();
  }
  if (IsMinusOne(x2.get())) return TUnaryOperatorExpression::Negate(std::move(x1));
  return MakeOperation(std::move(x1), std::move(x2), SignOf(TType::otDivide));
}

TExpressionPtr TProductExpression::MakeOperation(TExpressionPtr operand1, TExpressionPtr operand2,
                                                 const String& sign) {
  return TwoFactors(std::move(operand1), sign, std::move(operand2));
}

TExpressionPtr TProductExpression::SimplifyProduct(TExpressionList multipliers) {
  // MakeProduct from the left, except that a product this loop made takes the next plain
  // factor as one more operand instead of nesting one level per factor: the same value, and a
  // bounded depth however many multipliers there are.
  TExpressionPtr result;
  // own is true only while result is a chain this loop built through MakeProduct's general case.
  // So the static_cast only ever sees a product made by TwoFactors. An identity result (x, -x, 0,
  // NaN) sets it back to false.
  bool own = false;
  for (TExpressionPtr& m : multipliers) {
    // Null entries are skipped; a list of only nulls gives nil.
    if (!m) continue;
    if (!result) {
      result = std::move(m);
      continue;
    }
    // For [a, b, c], a·b is built and c then joins it as a·b·c. For [a, -1, b], a·(-1) gives -a
    // and own turns false, so -a·b starts a new chain.
    const bool plain = !IsProductIdentity(result.get(), m.get());
    if (plain && own) {
      auto* chain = static_cast<TProductExpression*>(result.get());
      // The factor is appended after the last operation with ·, so the chain keeps its
      // left-to-right order.
      chain->InsertNextOperand(chain->OperationCount(), SignOf(TType::otMultiply), std::move(m));
    } else {
      result = MakeProduct(std::move(result), std::move(m));
      own = plain;
    }
  }
  return result;
}

// 1/2 stays a division node: the divisor 2 is neither 1 nor -1, and the dividend 1 is not 0.
TExpressionPtr MakeOneHalf() {
  return TProductExpression::MakeDivision(MakeUnit(), TLiteralExpression::Make(2));
}

// --- signs -------------------------------------------------------------------------------------

bool TProductExpression::IsInvertibleSign(const String& sign) {
  // Only · and / can be swapped for each other. Dot and cross are product signs without an
  // inverse, and any other sign raises EUnsupportedExpressionType.
  switch (const TType t = BinaryTypeOf(sign)) {
    case TType::otMultiply:
    case TType::otDivide:
      return true;
    case TType::otDot:
    case TType::otCross:
      return false;
    default:
      Unsupported(t);
  }
}

// Dot and cross count as non-division, so SplitFraction keeps them with the numerator.
bool TProductExpression::IsDivision(const String& sign) {
  switch (const TType t = BinaryTypeOf(sign)) {
    case TType::otDivide:
      return true;
    case TType::otMultiply:
    case TType::otDot:
    case TType::otCross:
      return false;
    default:
      Unsupported(t);
  }
}

// · and / swap; dot, cross and any other sign raise.
void TProductExpression::InvertSign(String& sign) {
  switch (const TType t = BinaryTypeOf(sign)) {
    case TType::otMultiply:
      sign = SignOf(TType::otDivide);
      break;
    case TType::otDivide:
      sign = SignOf(TType::otMultiply);
      break;
    default:
      Unsupported(t);
  }
}

// --- the node ----------------------------------------------------------------------------------

int TProductExpression::GetOwnPrecedence() const {
  return TUtilities::GetOperatorPrecedence(TType::otMultiply);
}

TBinaryOperationType TProductExpression::ReadBinaryType() const {
  return TBinaryOperationType::botProduct;
}

// A one-operand chain is invertible whatever its sign list holds. Otherwise every sign must be ·
// or /; a sign outside the product level raises instead of giving false.
bool TProductExpression::IsInvertible() const {
  if (IsDegenerated()) return true;
  for (const String& sign : Operators()) {
    if (!IsInvertibleSign(sign)) return false;
  }
  return true;
}

// Negating the first factor negates the whole product, through / as well: -(a/b) is (-a)/b.
void TProductExpression::Negate() {
  TExpressionList& operands = MutableOperands();
  if (operands.empty()) return;
  operands.front() = TUnaryOperatorExpression::Negate(std::move(operands.front()));
}

void TProductExpression::SplitFraction(TExpressionList& numerator, TExpressionList& denominator,
                                       TStrings& numeratorSigns, TStrings& denominatorSigns) const {
  // The results are built in locals and assigned only at the end, so a sign that IsDivision
  // rejects leaves all four outputs as they were. Every operand behind / goes to the denominator,
  // joined there by ·, and the rest keep their own signs. a·b/c/d gives numerator [a, b] with [·]
  // and denominator [c, d] with [·].
  TExpressionList num;
  TExpressionList den;
  TStrings numSigns;
  TStrings denSigns;
  const TExpressionList& operands = Operands();
  const TStrings& signs = Operators();
  for (std::size_t i = 0; i < operands.size(); ++i) {
    if (i == 0) {
      num.push_back(operands[i]->Copy(false));
      continue;
    }
    if (IsDivision(signs[i - 1])) {
      if (!den.empty()) denSigns.push_back(SignOf(TType::otMultiply));
      den.push_back(operands[i]->Copy(false));
    } else {
      numSigns.push_back(signs[i - 1]);
      num.push_back(operands[i]->Copy(false));
    }
  }
  numerator = std::move(num);
  denominator = std::move(den);
  numeratorSigns = std::move(numSigns);
  denominatorSigns = std::move(denSigns);
}

// a·b/c/d becomes (a·b)/(c·d); with no divisor, only the numerator product built by MakeBinary
// comes back.
TExpressionPtr TProductExpression::ToFraction() const {
  TExpressionList num;
  TExpressionList den;
  TStrings numSigns;
  TStrings denSigns;
  SplitFraction(num, den, numSigns, denSigns);
  const auto kind = TBinaryOperationType::botProduct;
  TExpressionPtr top = MakeBinary(kind, std::move(num), std::move(numSigns));
  if (den.empty()) return top;
  return MakeDivision(std::move(top), MakeBinary(kind, std::move(den), std::move(denSigns)));
}

void TProductExpression::SplitByVariable(const String& vName,
                                         std::unique_ptr<TProductExpression>& constant,
                                         std::unique_ptr<TProductExpression>& variable) const {
  // Factors free of vName and factors depending on it are sorted into two lists, each keeping its
  // sign. A minus on a dependent factor is stripped and counted, and an odd count adds one -1 to
  // the constants: -x·c gives the constant c·(-1) and the variable x.
  TExpressionList constants;
  TExpressionList variables;
  TStrings constantSigns;
  TStrings variableSigns;
  int minuses = 0;
  const TExpressionList& operands = Operands();
  const TStrings& signs = Operators();
  for (std::size_t i = 0; i < operands.size(); ++i) {
    const TBaseExpression* factor = operands[i].get();
    const bool dependent = factor->DependsOn(vName);
    TExpressionPtr item;
    if (dependent && TUnaryOperatorExpression::IsUnary(factor->This(), TType::otMinus)) {
      const auto* minus = static_cast<const TUnaryOperatorExpression*>(factor->This());
      item = minus->Operand()->Copy(false);
      ++minuses;
    } else {
      item = factor->Copy(false);
    }
    TExpressionList& list = dependent ? variables : constants;
    TStrings& listSigns = dependent ? variableSigns : constantSigns;
    const bool divide = i > 0 && IsDivision(signs[i - 1]);
    if (list.empty()) {
      // A divided factor that opens a list gets a leading 1, so 2/x gives the variable part 1/x.
      if (divide) {
        list.push_back(MakeUnit());
        listSigns.push_back(signs[i - 1]);
      }
    } else if (!divide && TLiteralExpression::IsUnit(list.front()->This())) {
      list.front() = std::move(item);
      continue;
    } else {
      // Each later factor keeps the sign that stood before it in the chain, so a constant behind /
      // stays a divisor.
      listSigns.push_back(i > 0 ? signs[i - 1] : SignOf(TType::otMultiply));
    }
    list.push_back(std::move(item));
  }
  if (minuses % 2 != 0) {
    if (!constants.empty()) constantSigns.push_back(SignOf(TType::otMultiply));
    constants.push_back(MakeNegativeUnit());
  }
  // Each non-empty part becomes its own chain in this node's context; an empty part stays nil.
  auto makePart = [this](TExpressionList items, TStrings partSigns) {
    std::unique_ptr<TProductExpression> part;
    if (items.empty()) return part;
    part = std::make_unique<TProductExpression>(String(SNotDefined), std::move(partSigns),
                                                std::move(items));
    part->WriteContext(Context());
    return part;
  };
  constant = makePart(std::move(constants), std::move(constantSigns));
  variable = makePart(std::move(variables), std::move(variableSigns));
}

// --- rational values ---------------------------------------------------------------------------

bool TProductExpression::IsRational(const TBaseExpression* expr, TFraction& r) {
  // r is set to 1 first, so a false result leaves it 1. Every operand must be an integer up to
  // rounding, and dot and cross count as multiplication.
  r = TFraction::Unity;
  const auto* product = expr ? dynamic_cast<const TProductExpression*>(expr->This()) : nullptr;
  if (!product || product->Operands().empty()) return false;
  const TExpressionList& operands = product->Operands();
  const TStrings& signs = product->Operators();
  std::vector<std::int64_t> values;
  values.reserve(operands.size());
  for (const TExpressionPtr& operand : operands) {
    std::int64_t n = 0;
    if (!TLiteralExpression::IsIntegerUpToRounding(operand.get(), n)) return false;
    values.push_back(n);
  }
  // Exact products of 64-bit integers through fractions, which detect overflow.
  TFraction numerator = TFraction::Create(values.front());
  TFraction denominator = TFraction::Unity;
  for (std::size_t i = 1; i < values.size(); ++i) {
    if (IsDivision(signs[i - 1])) {
      denominator = denominator * TFraction::Create(values[i]);
    } else {
      numerator = numerator * TFraction::Create(values[i]);
    }
  }
  // Both running products are whole numbers, so their numerators form the result: 6/4·3 gives 18
  // over 4.
  r = TFraction::Create(numerator.Numerator(), denominator.Numerator());
  return true;
}

// --- calculus ----------------------------------------------------------------------------------

TExpressionPtr TProductExpression::Derivative(const String& vName) const {
  // A one-operand chain hands the derivative to its operand. Otherwise a chain with divisors takes
  // the quotient rule on numerator over denominator, and a chain without them takes the product
  // rule.
  const TDepthGuard guard;
  if (IsDegenerated()) return Degenerated()->Derivative(vName);
  TExpressionList num;
  TExpressionList den;
  TStrings numSigns;
  TStrings denSigns;
  SplitFraction(num, den, numSigns, denSigns);
  if (den.empty()) return ProductDerivative(std::move(num), std::move(numSigns), vName);
  const auto kind = TBinaryOperationType::botProduct;
  return DivisionDerivative(MakeBinary(kind, std::move(num), std::move(numSigns)),
                            MakeBinary(kind, std::move(den), std::move(denSigns)), vName);
}

// Product rule: there is one term per factor, in which that factor is replaced by its derivative,
// the others are copied and the operators stay. For x·y·z by x with only x dependent, just x'·y·z
// is kept. An empty list gives nil, and no terms left gives 0.
TExpressionPtr TProductExpression::ProductDerivative(TExpressionList multipliers,
                                                     TStrings operators, const String& vName) {
  if (multipliers.empty()) return nullptr;
  if (multipliers.size() == 1) return multipliers.front()->Derivative(vName);
  TExpressionList terms;
  for (std::size_t i = 0; i < multipliers.size(); ++i) {
    TExpressionPtr d = multipliers[i]->Derivative(vName);
    if (TLiteralExpression::IsZero(d.get())) continue;
    TExpressionList factors;
    factors.reserve(multipliers.size());
    for (std::size_t j = 0; j < multipliers.size(); ++j) {
      // d is moved only at j == i, once per term.
      factors.push_back(j == i ? std::move(d) : multipliers[j]->Copy(false));
    }
    terms.push_back(MakeBinary(TBinaryOperationType::botProduct, std::move(factors), operators));
  }
  if (terms.empty()) return MakeZero();
  return MakeBinary(std::move(terms), SignOf(TType::otAdd));
}

// Quotient rule (n'd - nd')/d². If d' is 0 the result is n'/d, and if both derivatives are 0 it is
// 0. If only n' is 0, the full form is still built, and MakeProduct turns n'·d into 0.
TExpressionPtr TProductExpression::DivisionDerivative(TExpressionPtr n, TExpressionPtr d,
                                                      const String& vName) {
  TExpressionPtr dn = n->Derivative(vName);
  TExpressionPtr dd = d->Derivative(vName);
  const bool zeroN = TLiteralExpression::IsZero(dn.get());
  const bool zeroD = TLiteralExpression::IsZero(dd.get());
  if (zeroN && zeroD) return MakeZero();
  if (zeroD) return MakeDivision(std::move(dn), std::move(d));
  // d is needed twice, in the numerator and squared, so one copy is taken before it is consumed.
  TExpressionPtr copyD = d->Copy(false);
  TExpressionPtr numerator = TSumExpression::MakeDifference(
      MakeProduct(std::move(dn), std::move(copyD)), MakeProduct(std::move(n), std::move(dd)));
  return MakeDivision(std::move(numerator), TPowerExpression::MakeSquare(std::move(d)));
}

namespace {

// ln|argument| in the given context: the antiderivative of 1/u on both sides of its pole.
TExpressionPtr LogarithmOf(TExpressionPtr argument, TExpressionContext* ctx) {
  TExpressionPtr ln =
      TFunctionExpression::CreateSimple(u"ln", TUnaryOperatorExpression::Abs(std::move(argument)));
  if (ctx) ln->WriteContext(ctx);
  return ln;
}

}  // namespace

// The antiderivative of 1/u is ln|x| for the variable itself and ln|u|/a for a linear form a·x+b.
// Any other u becomes u^(-1), which is simplified and passed to the power rules through Integrate.
TExpressionPtr TProductExpression::ReciprocalIntegral(const TBaseExpression& u,
                                                      const String& vName) const {
  TExpressionContext* ctx = Context();
  if (TVariableExpression::IsVariable(&u, vName)) {
    return LogarithmOf(std::make_unique<TVariableExpression>(vName), ctx);
  }
  if (const std::unique_ptr<TLinearExpression> linear = TLinearExpression::Extract(&u, vName)) {
    // ln|a·x+b|/a; without b, ln|x|/a (ln|a·x| differs from it by a constant only).
    TExpressionPtr w = linear->B() ? u.Copy(false) : std::make_unique<TVariableExpression>(vName);
    TExpressionPtr result = MakeDivision(LogarithmOf(std::move(w), ctx), linear->A()->Copy(false));
    if (ctx) result->WriteContext(ctx);
    return result;
  }
  TExpressionPtr p = TPowerExpression::MakePower(u.Copy(false), MakeNegativeUnit());
  if (ctx) p->WriteContext(ctx);
  p->Simplify();
  return p->Integrate(vName);
}

TExpressionPtr TProductExpression::OwnIntegral(const String& vName) const {
  const TDepthGuard guard;
  const TExpressionList& operands = Operands();
  // 1/u is the only form with its own rule; other products integrate by pulling out the factors
  // free of vName.
  if (operands.size() == 2 && IsDivision(Operators().front()) &&
      TLiteralExpression::IsUnit(operands.front().get())) {
    return ReciprocalIntegral(*operands[1], vName);
  }
  // constantFactor notes any factor that is free of vName and is not a literal 1. The -1 that
  // SplitByVariable gathers from minuses can still supply a constant part when no such factor
  // exists.
  bool constantFactor = false;
  for (const TExpressionPtr& operand : operands) {
    if (!operand->DependsOn(vName) && !TLiteralExpression::IsUnit(operand->This())) {
      constantFactor = true;
    }
  }
  std::unique_ptr<TProductExpression> constant;
  std::unique_ptr<TProductExpression> variable;
  SplitByVariable(vName, constant, variable);
  if (constant) {
    constant->Simplify();
    // A constant part that simplifies to 1 adds nothing and is dropped.
    if (TLiteralExpression::IsUnit(constant->This())) constant.reset();
  }
  // With no constant to pull out, the variable part would be essentially this product again, so
  // the rule gives nil. A product free of vName has no variable part and also gives nil.
  if (!constantFactor && !constant) return nullptr;
  if (!variable) return nullptr;
  TExpressionContext* ctx = Context();
  variable->Simplify();
  if (ctx) variable->WriteContext(ctx);
  // A nil integral of the variable part is returned as nil.
  TExpressionPtr integral = variable->Integrate(vName);
  if (!integral || !constant) return integral;
  if (ctx) constant->WriteContext(ctx);
  // A constant part that simplified to one operand is released from its chain, so the result is c
  // times the integral, not a one-operand chain times it.
  TExpressionPtr factor = constant->IsDegenerated() ? constant->ReleaseDegenerated()
                                                    : TExpressionPtr(std::move(constant));
  return MakeProduct(std::move(factor), std::move(integral));
}

// --- expansion ---------------------------------------------------------------------------------

namespace {

// Only a sum with at least one sign counts as a sum to distribute.
const TSumExpression* AsSumChain(const TBaseExpression* e) {
  const auto* sum = dynamic_cast<const TSumExpression*>(e);
  return sum && sum->OperationCount() >= 1 ? sum : nullptr;
}

// The sign's type within the product level; another level raises
// EOperationNotApplicable ("Expand", sign).
TType ExpandSignType(const String& sign) {
  const TType t = BinaryTypeOf(sign);
  if (t != TType::otMultiply && t != TType::otDivide && t != TType::otDot && t != TType::otCross) {
    throw EOperationNotApplicable(TValue::FromString(u"Expand"), TValue::FromString(sign));
  }
  return t;
}

// Copies of the sum's items, each negated when a "-" stands before it.
TExpressionList SignedItems(const TSumExpression& sum) {
  // a - b + c gives [a, -b, c]; the minus moves onto the item so the expanded terms can all be
  // joined with +.
  TExpressionList items;
  items.reserve(sum.Operands().size());
  for (std::size_t j = 0; j < sum.Operands().size(); ++j) {
    TExpressionPtr item = sum.Operands()[j]->Copy(false);
    if (j > 0 && TSumExpression::IsSubtraction(sum.Operators()[j - 1])) {
      item = TUnaryOperatorExpression::Negate(std::move(item));
    }
    items.push_back(std::move(item));
  }
  return items;
}

// Simplifies e in place and returns it, so it can be used inside push_back.
TExpressionPtr Simplified(TExpressionPtr e) {
  e->Simplify();
  return e;
}

}  // namespace

bool TProductExpression::CanExpand() const {
  // A sum factor makes the product expandable unless it stands behind /. So (a+b)/c expands, while
  // c/(a+b) alone does not. A sign outside the product level raises from ExpandSignType.
  if (CanExpandOperands()) return true;
  const TExpressionList& operands = Operands();
  for (std::size_t i = 0; i < operands.size(); ++i) {
    if (!AsSumChain(operands[i]->This())) continue;
    if (i == 0 || ExpandSignType(Operators()[i - 1]) != TType::otDivide) return true;
  }
  return false;
}

TExpressionPtr TProductExpression::Expand() const {
  const TDepthGuard guard;
  // Operands are expanded first, and the product is distributed only when that gives nothing. A
  // result that can still expand gets one more Expand through its own chain; nil from that keeps
  // the first result.
  TExpressionPtr result = ExpandOperands();
  if (!result) result = Distribute();
  if (!result) return nullptr;
  if (const auto* chain = dynamic_cast<const TBinaryOperationsExpression*>(result->This());
      chain && chain->CanExpand()) {
    if (TExpressionPtr again = chain->Expand()) return again;
  }
  return result;
}

TExpressionPtr TProductExpression::Distribute() const {
  if (!CanExpand()) return nullptr;
  const TExpressionList& operands = Operands();
  // The number of terms is the product of the sums' item counts: past the bound the product
  // stays unexpanded before anything is built.
  std::size_t count = 1;
  // (a+b)·(c+d+e) counts 2·3 = 6 terms. The bound is checked after each sum, so the count stops
  // growing once it is passed.
  for (std::size_t i = 0; i < operands.size(); ++i) {
    const bool below = i > 0 && ExpandSignType(Operators()[i - 1]) == TType::otDivide;
    const TSumExpression* sum = below ? nullptr : AsSumChain(operands[i]->This());
    if (!sum) continue;
    count *= sum->Operands().size();
    if (count > MaxExpansionTerms) return nullptr;
  }
  TExpressionList terms;
  // Terms grow from left to right, with the first operand treated as standing behind ·.
  for (std::size_t i = 0; i < operands.size(); ++i) {
    const String sign = i == 0 ? SignOf(TType::otMultiply) : Operators()[i - 1];
    const TType t = ExpandSignType(sign);
    const TBaseExpression* x = operands[i]->This();
    const TSumExpression* sum = t != TType::otDivide ? AsSumChain(x) : nullptr;
    // Each term meets each item under the sum's own sign: terms [a] and items [b, -c] give a·b and
    // a·(-c).
    if (sum) {
      TExpressionList items = SignedItems(*sum);
      if (terms.empty()) {
        for (TExpressionPtr& item : items) terms.push_back(Simplified(std::move(item)));
        continue;
      }
      TExpressionList products;
      products.reserve(terms.size() * items.size());
      for (TExpressionPtr& term : terms) {
        for (std::size_t j = 0; j < items.size(); ++j) {
          // The term is copied for every item but the last, which takes it over.
          TExpressionPtr left = j + 1 < items.size() ? term->Copy(false) : std::move(term);
          products.push_back(
              Simplified(MakeOperation(std::move(left), items[j]->Copy(false), sign)));
        }
      }
      terms = std::move(products);
    } else if (terms.empty()) {
      terms.push_back(x->Copy(true));
    } else {
      for (TExpressionPtr& term : terms) {
        term = Simplified(MakeOperation(std::move(term), x->Copy(true), sign));
      }
    }
  }
  // Only a chain with no operands leaves no term.
  if (terms.empty()) return nullptr;
  return MakeBinary(std::move(terms), SignOf(TType::otAdd));
}

}  // namespace Zuvevoru
