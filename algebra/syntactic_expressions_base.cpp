// Zuvevoru.Syntactic.Expressions, base aspect: the depth guard, the root node's operations and
// list class functions, the structured base, the literal and variable leaves and the makers.
// Build, CreateBinaryExpression and the class functions that tell node classes apart
// (GetVariableNames, GetRealValue) are in syntactic_expressions_build.cpp.
#include "algebra/syntactic_expressions_base.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <unordered_map>
#include <utility>

#include "algebra/syntactic_contexts.hpp"
#include "algebra/syntactic_expressions_implicit.hpp"
#include "algebra/syntactic_expressions_power.hpp"
#include "algebra/syntactic_expressions_product.hpp"
#include "algebra/syntactic_expressions_sum.hpp"
#include "algebra/syntactic_expressions_unary.hpp"
#include "core/number_base.hpp"
#include "core/syntactic_builder.hpp"
#include "core/utilities.hpp"
#include "parsing/syntactic_parser.hpp"

namespace Zuvevoru {

namespace {

// Matches only the three spellings of positive infinity. A leading minus is not accepted here;
// ReadLiteralReal strips it before calling this.
bool IsInfinityText(std::u16string_view text) {
  return text == u"\u221E" || text == u"Inf" || text == u"Infinity";
}

}  // namespace

// Tries the parser's own real reading first. Failing that, a minus followed by an infinity
// spelling gives negative infinity, so "-Inf" and "-∞" read as -∞. On false, x is left as the
// caller set it.
bool ExpressionDetail::ReadLiteralReal(std::u16string_view text, TFloat& x) {
  TFloat value = 0;
  if (TParser::IsReal(text, value)) {
    x = value;
    return true;
  }
  // The size check keeps front() off an empty text and needs at least one character after the
  // minus.
  if (text.size() > 1 && text.front() == u'-' && IsInfinityText(text.substr(1))) {
    x = -std::numeric_limits<TFloat>::infinity();
    return true;
  }
  return false;
}

namespace {

// Counts the live TDepthGuard objects on this thread, so deep recursion on one thread never limits
// another.
thread_local int GDepth = 0;

// Takes ownership of both factors and returns the product node that MakeProduct builds from them.
TExpressionPtr ProductOf(TExpressionPtr a, TExpressionPtr b) {
  return TProductExpression::MakeProduct(std::move(a), std::move(b));
}

// 1/2*x^2, the integral of x by x.
TExpressionPtr HalfSquareOf(const String& vName) {
  return ProductOf(MakeOneHalf(),
                   TPowerExpression::MakePower(std::make_unique<TVariableExpression>(vName),
                                               TLiteralExpression::Make(2)));
}

// Removes the marked items, each with the sign in front of it (the first sign for item 0):
// the items left keep the signs in front of them, and the first of them loses its own.
void RemoveMarked(TExpressionList& items, TStrings& signs, const std::vector<bool>& gone) {
  TExpressionList keptItems;
  TStrings keptSigns;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (gone[i]) continue;
    // The first item kept gets no sign, and each later kept item takes the sign just before it.
    // With items a, b, c, signs s1, s2 and a marked as gone: b is kept without a sign, then c
    // keeps s2, giving b, c with s2. The index check allows a sign list shorter than items.size()
    // - 1.
    if (!keptItems.empty() && i > 0 && i - 1 < signs.size()) {
      keptSigns.push_back(std::move(signs[i - 1]));
    }
    keptItems.push_back(std::move(items[i]));
  }
  items = std::move(keptItems);  // the removed items are freed here
  signs = std::move(keptSigns);
}

// Also accepts subclasses of TLiteralExpression; a null input or any other node gives null.
const TLiteralExpression* AsLiteral(const TBaseExpression* value) {
  return dynamic_cast<const TLiteralExpression*>(value);
}

// The real value of a literal node itself; false for anything else.
bool LiteralReal(const TBaseExpression* value, TFloat& x) {
  // Reads only a literal's own text. A wrapper around a literal is not unwrapped here.
  const TLiteralExpression* literal = AsLiteral(value);
  return literal && ExpressionDetail::ReadLiteralReal(literal->Value(), x);
}

// The test is strict: a difference equal to ConstantTolerance is not within it.
bool Within(TFloat x, TFloat target) { return std::fabs(x - target) < ConstantTolerance; }

// x is the integer n up to rounding: a factor or exponent 1.00000000001 is no 1.
bool IsRoundingOf(TFloat x, std::int64_t n) {
  // Both conditions must hold: x rounds to a whole number and that number is n. So 2.0000000001
  // counts for n = 2 and not for n = 3.
  std::int64_t whole = 0;
  return TUtilities::IsIntegerUpToRounding(x, whole) && whole == n;
}

// e is a polynomial in vName: built from what does not depend on vName and vName itself by
// sums, signs, products ("*" and "/" by what does not depend on vName) and whole powers.
bool IsPolynomialIn(const TBaseExpression* e, const String& vName) {
  // Each level of recursion holds a guard, so a very deep tree raises the too-deep error instead
  // of overflowing the stack. Degenerated wrappers are unwrapped before testing, and a null gives
  // false.
  const TDepthGuard guard;
  e = ExpressionDetail::Innermost(e);
  if (!e) return false;
  // A constant or the variable itself ends the recursion as true.
  if (!e->DependsOn(vName) || TVariableExpression::IsVariable(e, vName)) return true;
  // Of the unary operators, only negation keeps a polynomial a polynomial.
  if (const auto* unary = dynamic_cast<const TUnaryOperatorExpression*>(e)) {
    return unary->OperatorType() == TOperatorType::otMinus &&
           IsPolynomialIn(unary->Operand(), vName);
  }
  const auto* chain = dynamic_cast<const TBinaryOperationsExpression*>(e);
  // Any other node class, or a chain without operands, is not taken as a polynomial.
  if (!chain || chain->Operands().empty()) return false;
  const TExpressionList& operands = chain->Operands();
  switch (chain->BinaryType()) {
    case TBinaryOperationType::botSum:
      return std::all_of(operands.begin(), operands.end(), [&](const TExpressionPtr& operand) {
        return IsPolynomialIn(operand.get(), vName);
      });
    case TBinaryOperationType::botProduct:
      // Operand 0 has no operator in front of it and counts as multiplied. Operator i-1 stands
      // before operand i. A divisor must be free of vName, so x*y/2 passes and x/x fails. Any
      // operator other than "*" or "/" fails.
      for (std::size_t i = 0; i < operands.size(); ++i) {
        const TOperatorType sign = i == 0 ? TOperatorType::otMultiply
                                          : TUtilities::GetOperatorType(chain->Operators()[i - 1],
                                                                        TOperatorArity::oaBinary);
        if (sign == TOperatorType::otDivide
                ? operands[i]->DependsOn(vName)
                : sign != TOperatorType::otMultiply || !IsPolynomialIn(operands[i].get(), vName)) {
          return false;
        }
      }
      return true;
    case TBinaryOperationType::botPower: {
      // The power must be a single operation with an exponent free of vName and whole, up to
      // rounding, and not negative. x^2 passes; x^-1 and x^y fail, and so does a chain of two
      // powers.
      std::int64_t n = 0;
      return chain->OperationCount() == 1 && !operands[1]->DependsOn(vName) &&
             TLiteralExpression::IsIntegerUpToRounding(operands[1].get(), n) && n >= 0 &&
             IsPolynomialIn(operands[0].get(), vName);
    }
    default:
      // Other binary types, such as comparisons, are never polynomials here.
      return false;
  }
}

// A copy of the polynomial e (IsPolynomialIn) in which a power of a negation with a whole
// exponent n is the power of what is negated, negated for an odd n: x^2*(-x)^3 is x^2*(-(x^3)),
// whose powers of x the product merges (simplifying keeps (-x)^3 as it stands).
TExpressionPtr SignsOutOfPowers(const TBaseExpression* e, const String& vName) {
  // Requires e to satisfy IsPolynomialIn. That is why e is used without a null check and why a
  // non-chain leaf that depends on vName can only be the variable.
  const TDepthGuard guard;
  e = ExpressionDetail::Innermost(e);
  if (!e->DependsOn(vName)) return e->Copy(false);
  if (const auto* unary = dynamic_cast<const TUnaryOperatorExpression*>(e)) {
    return TUnaryOperatorExpression::Negate(SignsOutOfPowers(unary->Operand(), vName));
  }
  const auto* chain = dynamic_cast<const TBinaryOperationsExpression*>(e);
  if (!chain) return e->Copy(false);  // the variable
  const TExpressionList& operands = chain->Operands();
  // IsPolynomialIn has already made this a single power with a whole exponent n of at least 0, so
  // n is always set. (-x)^3 becomes -(x^3), (-x)^2 becomes x^2 and y^2 is rebuilt as it is.
  if (chain->BinaryType() == TBinaryOperationType::botPower) {
    const TBaseExpression* base = ExpressionDetail::Innermost(operands[0].get());
    std::int64_t n = 0;
    TLiteralExpression::IsIntegerUpToRounding(operands[1].get(), n);
    const auto* negation = dynamic_cast<const TUnaryOperatorExpression*>(base);
    TExpressionPtr power = TPowerExpression::MakePower(
        SignsOutOfPowers(negation ? negation->Operand() : base, vName), operands[1]->Copy(false));
    return negation && n % 2 != 0 ? TUnaryOperatorExpression::Negate(std::move(power))
                                  : std::move(power);
  }
  // Sums and products are rebuilt operand by operand, keeping their operators. Because the node is
  // given SNotDefined as its value, GetText falls back to its Reconstruct.
  TExpressionList parts;
  for (const TExpressionPtr& operand : operands)
    parts.push_back(SignsOutOfPowers(operand.get(), vName));
  return TBaseExpression::CreateBinaryExpression(String(SNotDefined), chain->BinaryType(),
                                                 TStrings(chain->Operators()), std::move(parts));
}

// The integral of a polynomial in vName that no rule takes as written (x*(x+1), (x^2+1)^2,
// x^2*(-x)^3): multiplied out within the bounds of Expand, with the signs of negated bases out
// of their powers, simplified into a sum of terms the rules take, and integrated term by term.
// None for anything else, past the bounds, where there is nothing to multiply out or take out
// (x*x as written is the context's integrators' to take), or where that gives the integrand
// back as it was (so that the integral of the result does not come here again).
TExpressionPtr ExpandedIntegral(const TBaseExpression& t, const String& vName,
                                TExpressionContext* ctx) {
  const auto* chain = dynamic_cast<const TBinaryOperationsExpression*>(&t);
  // Only binary chains that are polynomials in vName take this route; anything else gives null,
  // and the caller moves on to the integrators.
  if (!chain || !IsPolynomialIn(chain, vName)) return nullptr;
  TExpressionPtr normal = SignsOutOfPowers(chain, vName);
  // Expand is tried only on a chain that allows it. A null Expand result, which comes when the
  // bounds are passed, ends this route.
  if (const auto* product = dynamic_cast<const TBinaryOperationsExpression*>(normal->This());
      product && product->CanExpand()) {
    TExpressionPtr expanded = product->Expand();
    if (!expanded) return nullptr;
    // A power of a product splits into powers of its factors, (x*(-x))^3 into x^3*(-x)^3.
    normal = SignsOutOfPowers(expanded.get(), vName);
  } else if (normal->Reconstruct() == t.Reconstruct()) {
    return nullptr;  // nothing to multiply out and no sign to take out (x*x)
  }
  // The normalised tree is newly built, so it is given the caller's context before Simplify. The
  // Integrate at the end then finds the same integrators through Context().
  if (ctx) normal->WriteContext(ctx);
  normal->Simplify();
  if (normal->Reconstruct() == t.Reconstruct()) return nullptr;
  return normal->Integrate(vName);
}

}  // namespace

// --- TDepthGuard --------------------------------------------------------------------------------

TDepthGuard::TDepthGuard() {
  // Throws before incrementing. A failed construction runs no destructor, so the count stays
  // balanced.
  if (Full()) throw EZuvevoru(String(SExpressionTooDeep));
  ++GDepth;
}

TDepthGuard::~TDepthGuard() { --GDepth; }

int TDepthGuard::Depth() { return GDepth; }

// Full when the count has reached MaxLevels, so at most MaxLevels guards can be alive on one
// thread.
bool TDepthGuard::Full() { return GDepth >= MaxLevels; }

void TDepthGuard::Require(int levels) {
  // Checks that levels more guards would fit, without taking any. Comparing against MaxLevels -
  // GDepth keeps a large levels from overflowing a sum. At depth d, the call fails once levels >
  // MaxLevels - d.
  if (levels > MaxLevels - GDepth) throw EZuvevoru(String(SExpressionTooDeep));
}

// --- TBaseExpression ----------------------------------------------------------------------------

ZORVAN_DEFINE_CLASS(TBaseExpression, Rtl::TObject)

TBaseExpression::TBaseExpression(String aValue) : FValue(std::move(aValue)) {
  // Every node constructed, of any class, is counted by the expansion scope.
  ExpressionDetail::TExpansionScope::CountNode();
}

// The default visitor ignores names; subclasses override what they need.
void TExpressionVisitor::Name(const String&) {}

TBaseExpression::~TBaseExpression() = default;

// Leaves have no parts. Structured nodes override this to visit their children.
void TBaseExpression::VisitParts(TExpressionVisitor&) const {}

TExpressionContext* TBaseExpression::Context() const {
  // Found lazily and cached. A null result is not cached, so a node without a context searches
  // again on each call.
  if (!FContext) FContext = FindContext();
  return FContext;
}

// Sets this node's context and then lets PropagateContext push it into the children.
void TBaseExpression::WriteContext(TExpressionContext* ctx) {
  FContext = ctx;
  PropagateContext(ctx);
}

// A node built with SNotDefined as its value shows its Reconstruct text instead.
String TBaseExpression::GetText() const { return FValue == SNotDefined ? Reconstruct() : FValue; }

// No own rule by default, so Integrate goes on to the polynomial and integrator routes.
TExpressionPtr TBaseExpression::OwnIntegral(const String&) const { return nullptr; }

TExpressionPtr TBaseExpression::Derivative(const String&) const {
  // Node classes without a rule raise EDerivative, naming the node's text.
  throw EDerivative(u"Derivative not defined for " + Reconstruct());
}

const TBaseExpression* ExpressionDetail::Innermost(const TBaseExpression* e) {
  while (e && e->This() != e) e = e->This();
  return e;
}

String ExpressionDetail::Indent(int level) {
  // Two spaces per level, with negative levels treated as 0: level 3 gives six spaces.
  return String(static_cast<std::size_t>(2 * std::max(level, 0)), u' ');
}

String ExpressionDetail::PrintOf(const TBaseExpression* node, int level) {
  // A null child prints as "NULL" at its indentation, so a printout of a partial tree still lines
  // up.
  return node ? node->Print(level) : Indent(level) + u"NULL";
}

// Tries in order: a constant, the node's own rule, the multiplied-out polynomial, then the
// context's integrators. It returns null when none of them gives a result, and throws only when a
// context is needed and missing.
TExpressionPtr TBaseExpression::Integrate(const String& vName) const {
  const TDepthGuard guard;
  // Every degenerated wrapper stands for its child: √(x^2) simplifies to |x| inside two.
  const TBaseExpression* t = ExpressionDetail::Innermost(this);
  // A constant c is integrated as c*v, so 5 by x gives 5*x. The copy is of the innermost node, not
  // of the wrapper.
  if (!t->DependsOn(vName)) {
    TExpressionPtr result = ProductOf(t->Copy(false), std::make_unique<TVariableExpression>(vName));
    if (TExpressionContext* ctx = Context()) result->WriteContext(ctx);
    return result;
  }
  if (TExpressionPtr own = t->OwnIntegral(vName)) return own;

  TExpressionContext* ctx = Context();
  if (TExpressionPtr expanded = ExpandedIntegral(*t, vName, ctx)) return expanded;
  // The context is required only here, so leaves and nodes with their own rules integrate without
  // one.
  if (!ctx) throw EIntegral(u"Expression context not assigned for integration: " + Reconstruct());
  const TIntegralContext* integrals = ctx->Integrals();
  // With no integrators there is no route left; this gives null rather than an error.
  if (!integrals || integrals->IntegratorCount() <= 0) return nullptr;
  // The families in their fixed order; an integrator of none of them is never asked.
  for (const Rtl::TClass family :
       {TTemplateIntegrator::ClassInfo(), TSimplifyIntegrator::ClassInfo(),
        TAlgorithmIntegrator::ClassInfo()}) {
    // Each family scans the whole list in list order, so list order decides within a family. The
    // first non-null result wins.
    for (int i = 0; i < integrals->IntegratorCount(); ++i) {
      const TIntegrator* integrator = integrals->GetIntegrators(i);
      if (!integrator || !integrator->InheritsFrom(family)) continue;
      if (TExpressionPtr result = integrator->Integral(*t, vName)) {
        // A result built without a context is given this expression's context; a result that
        // already has one keeps it.
        if (!result->Context()) result->WriteContext(ctx);
        return result;
      }
    }
  }
  return nullptr;
}

// Unlike Integrate, a failure to integrate raises EExpressionIntegral carrying the node's text.
TExpressionPtr TBaseExpression::Integral(const String& vName) const {
  TExpressionPtr result = Integrate(vName);
  if (!result) throw EExpressionIntegral(Reconstruct());
  return result;
}

// Leaves have nothing to simplify by default; literals override this.
void TBaseExpression::Simplify() {}

// Copies by writing the node out as text and building it again in this node's context, so a copy
// has no shared parts. A null Build result is passed on as is.
TExpressionPtr TBaseExpression::Copy(bool simplified) const {
  const String text = Reconstruct();
  TExpressionPtr result = Build(Context(), text);
  if (!result) return result;
  // A text that reads back as other variables would give a different tree (a NaN literal reads
  // as a variable): refuse rather than hand back something else.
  TStrings before;
  TStrings after;
  // TStrings are compared in order. The copy must produce the same variable names in the same
  // order, or it is refused.
  GetVariableNames(this, before);
  GetVariableNames(result.get(), after);
  if (before != after) throw EZuvevoru(u"Expression cannot be rebuilt from its text: " + text);
  // Simplify runs only after the check, so the comparison is always made against the unsimplified
  // rebuild.
  if (simplified) result->Simplify();
  return result;
}

// --- list class functions -----------------------------------------------------------------------

TExpressionList TBaseExpression::BuildList(TExpressionContext* context,
                                           std::span<const String> values) {
  // Builds one node per text, in order. Whatever Build returns, null included, stays at that
  // text's index.
  TExpressionList result;
  result.reserve(values.size());
  for (const String& value : values) result.push_back(Build(context, value));
  return result;
}

TExpressionList TBaseExpression::BuildArray(TExpressionContext* context,
                                            std::span<const String> values) {
  // Identical to BuildList.
  return BuildList(context, values);
}

// Structured nodes go through CopyExplicit, which unwraps degenerated wrappers and asks for
// CreateExplicit. Any other node is copied from its text.
TExpressionPtr TBaseExpression::ExplicitExpression(const TBaseExpression* expr, bool simplified) {
  if (!expr) return nullptr;
  if (const auto* structured = dynamic_cast<const TStructuredExpression*>(expr)) {
    return structured->CopyExplicit(simplified);
  }
  return expr->Copy(simplified);
}

// Null items are skipped. Merging runs only after every item is simplified, so wrappers that
// degenerate while simplifying are merged too.
void TBaseExpression::SimplifyList(TExpressionList& expressions, bool mergeDegenerated) {
  for (TExpressionPtr& item : expressions) {
    if (item) item->Simplify();
  }
  if (mergeDegenerated) TStructuredExpression::MergeDegenerated(expressions);
}

TStrings TBaseExpression::GetPrimaries(const TExpressionList& expressions) {
  TStrings result;
  result.reserve(expressions.size());
  for (const TExpressionPtr& item : expressions) {
    // A null item gives an empty text, so indices stay aligned with the list.
    result.push_back(item ? item->PrimaryValue() : String());
  }
  return result;
}

TStrings TBaseExpression::GetReconstructed(const TExpressionList& expressions) {
  TStrings result;
  result.reserve(expressions.size());
  for (const TExpressionPtr& item : expressions) {
    // Each text's length is counted by the expansion scope as it is made.
    result.push_back(item ? item->Reconstruct() : String());
    ExpressionDetail::TExpansionScope::CountText(result.back().size());
  }
  return result;
}

// Null items are ignored, and an empty list depends on nothing.
bool TBaseExpression::IsDependant(const TExpressionList& expressions, const String& vName) {
  for (const TExpressionPtr& item : expressions) {
    if (item && item->DependsOn(vName)) return true;
  }
  return false;
}

// An empty list, or one with only nulls, counts as constant.
bool TBaseExpression::AreConstant(const TExpressionList& expressions) {
  for (const TExpressionPtr& item : expressions) {
    if (item && !item->IsConstant()) return false;
  }
  return true;
}

TExpressionList TBaseExpression::Derivatives(const TExpressionList& expressions,
                                             const String& vName) {
  TExpressionList result;
  result.reserve(expressions.size());
  for (const TExpressionPtr& item : expressions) {
    // A null item gives a null derivative at its index. An exception from any item propagates, and
    // the derivatives already made are freed with the local list.
    result.push_back(item ? item->Derivative(vName) : nullptr);
  }
  return result;
}

std::optional<TExpressionList> TBaseExpression::Integrals(const TExpressionList& expressions,
                                                          const String& vName) {
  TExpressionList result;
  result.reserve(expressions.size());
  // All or nothing: a null item or one without an integral makes the whole result nullopt.
  for (const TExpressionPtr& item : expressions) {
    TExpressionPtr integral = item ? item->Integrate(vName) : nullptr;
    if (!integral) return std::nullopt;
    result.push_back(std::move(integral));
  }
  return result;
}

int TBaseExpression::RemoveSame(TExpressionList& e1, TExpressionList& e2, TStrings& o1,
                                TStrings& o2) {
  // With either list empty, nothing is compared or changed.
  if (e1.empty() || e2.empty()) return 0;
  const TStrings t1 = GetReconstructed(e1);
  const TStrings t2 = GetReconstructed(e2);
  // Each item of e2, from the last, cancels the last uncancelled item of e1 with its text;
  // items of e1 by text, in order, so that each search is one look-up. A 0 never cancels:
  // 0/0 is no 1.
  std::unordered_map<String, std::vector<std::size_t>> positions;
  for (std::size_t i = 0; i < t1.size(); ++i) {
    // Only the exact text "0" is held back; a zero written another way can still cancel.
    if (t1[i] != u"0") positions[t1[i]].push_back(i);
  }
  std::vector<bool> gone1(e1.size(), false);
  std::vector<bool> gone2(e2.size(), false);
  int count = 0;
  // Runs j from e2.size() - 1 down to 0. Example: e1 texts x, y, x and e2 texts x, z. z finds
  // nothing; x cancels e1's item 2, the last x. The lists become x, y and z, and the count is 1.
  for (std::size_t j = e2.size(); j-- > 0;) {
    const auto hit = positions.find(t2[j]);
    if (hit == positions.end() || hit->second.empty()) continue;
    gone1[hit->second.back()] = true;
    hit->second.pop_back();
    gone2[j] = true;
    ++count;
  }
  // The lists and their signs are rebuilt only when something cancelled.
  if (count > 0) {
    RemoveMarked(e1, o1, gone1);
    RemoveMarked(e2, o2, gone2);
  }
  return count;
}

int TBaseExpression::FindCount(const TExpressionList& es, const TBaseExpression* item) {
  // Matches by Reconstruct text, not by identity. A null item gives 0, and null entries in es are
  // skipped.
  if (!item) return 0;
  const String text = item->Reconstruct();
  int count = 0;
  for (const TExpressionPtr& e : es) {
    if (e && e->Reconstruct() == text) ++count;
  }
  return count;
}

int TBaseExpression::DestroyList(TExpressionList& el) {
  // Returns the count before freeing.
  const int count = static_cast<int>(el.size());
  while (!el.empty()) el.pop_back();  // from the last to the first
  return count;
}

// Gives the first non-null context in list order, or null. Each node asked also caches what it
// finds.
TExpressionContext* TBaseExpression::GetDataContext(std::span<const TExpressionPtr> x) {
  for (const TExpressionPtr& node : x) {
    if (!node) continue;
    if (TExpressionContext* ctx = node->Context()) return ctx;
  }
  return nullptr;
}

// Every non-null node, and through PropagateContext its children, gets ctx, even when ctx is null.
void TBaseExpression::SetDataContext(std::span<const TExpressionPtr> x, TExpressionContext* ctx) {
  for (const TExpressionPtr& node : x) {
    if (node) node->WriteContext(ctx);
  }
}

// --- TSimpleExpression, TStructuredExpression ---------------------------------------------------

ZORVAN_DEFINE_CLASS(TSimpleExpression, TBaseExpression)
ZORVAN_DEFINE_CLASS(TStructuredExpression, TBaseExpression)

int TStructuredExpression::ReadPrecedence() const {
  // A degenerated node reports its child's precedence, so parentheses are decided as if the
  // wrapper were absent.
  const TBaseExpression* child = IsDegenerated() ? Degenerated() : nullptr;
  return child ? child->Precedence() : GetOwnPrecedence();
}

const TBaseExpression* TStructuredExpression::ReadThis() const {
  // This is the step that Innermost repeats: a degenerated wrapper points to its child.
  const TBaseExpression* child = IsDegenerated() ? Degenerated() : nullptr;
  return child ? child : this;
}

// By default a structured node never degenerates; subclasses override this.
void TStructuredExpression::Degenerate() {}

// A degenerated wrapper is skipped in favour of its child's explicit form. Otherwise
// CreateExplicit's result is simplified only when simplified is asked for.
TExpressionPtr TStructuredExpression::CopyExplicit(bool simplified) const {
  const TDepthGuard guard;
  if (IsDegenerated()) return ExplicitExpression(Degenerated(), simplified);
  TExpressionPtr result = CreateExplicit(simplified);
  if (simplified && result) result->Simplify();
  return result;
}

// The primary value changes only when at least one variable was replaced. It then records the
// replacement, built from vName, expr's primary value and this node's former primary value.
int TStructuredExpression::Replace(const String& vName, const TBaseExpression& expr) {
  const TDepthGuard guard;
  const int count = ReplaceInChildren(vName, expr);
  if (count > 0) {
    SetPrimaryValue(TBuilder::BuildFunction(u"Replace", {vName + u"->" + expr.PrimaryValue()},
                                            {PrimaryValue()}));
  }
  return count;
}

TExpressionPtr TStructuredExpression::ReleaseDegenerated() {
  // The child pointer is read before Release, because Release hands over the children. Children
  // other than the degenerated one are freed when the local list ends.
  const TBaseExpression* child = Degenerated();
  TExpressionList children = Release();
  for (TExpressionPtr& c : children) {
    if (child && c.get() == child) return std::move(c);
  }
  return nullptr;
}

TExpressionList TStructuredExpression::ReleaseList(TExpressionList& l) {
  // Hands over the whole list and leaves l empty.
  return std::exchange(l, TExpressionList());
}

// Each degenerated wrapper is replaced in place by its child, one level per call: a child that is
// itself a degenerated wrapper stays as it is until a later call. Returns the number replaced.
int TStructuredExpression::MergeDegenerated(TExpressionList& expressions) {
  int count = 0;
  for (TExpressionPtr& item : expressions) {
    auto* wrapper = dynamic_cast<TStructuredExpression*>(item.get());
    if (!wrapper || !wrapper->IsDegenerated() || !wrapper->Degenerated()) continue;
    TExpressionPtr child = wrapper->ReleaseDegenerated();
    item = std::move(child);  // the released wrapper is freed here
    ++count;
  }
  return count;
}

int TStructuredExpression::ReplaceInTree(TExpressionPtr& tree, const String& vName,
                                         const TBaseExpression& expr) {
  // Structured nodes replace within themselves. A matching variable root is swapped for a copy of
  // expr. Any other leaf gives 0.
  if (auto* structured = dynamic_cast<TStructuredExpression*>(tree.get())) {
    return structured->Replace(vName, expr);
  }
  if (const auto* variable = dynamic_cast<const TVariableExpression*>(tree.get());
      variable && variable->Name() == vName) {
    tree = expr.Copy(false);  // the former root is freed once the copy is made
    return 1;
  }
  return 0;
}

int TStructuredExpression::ReplaceInList(TExpressionList& expressions, const String& vName,
                                         const TBaseExpression& expr) {
  int count = 0;
  // Returns the total number of replacements over all items.
  for (TExpressionPtr& item : expressions) count += ReplaceInTree(item, vName, expr);
  return count;
}

// --- TLiteralExpression -------------------------------------------------------------------------

ZORVAN_DEFINE_CLASS(TLiteralExpression, TSimpleExpression)

TLiteralExpression::TLiteralExpression(String aValue) : TSimpleExpression(std::move(aValue)) {}

// A literal binds as tightly as a variable.
int TLiteralExpression::ReadPrecedence() const { return TUtilities::GetVariablePrecedence(); }

// A constant c integrates to c*v, with c rebuilt from its text.
TExpressionPtr TLiteralExpression::OwnIntegral(const String& vName) const {
  return ProductOf(Copy(false), std::make_unique<TVariableExpression>(vName));
}

TExpressionPtr TLiteralExpression::Derivative(const String&) const { return MakeZero(); }

// When the value reads as a real, or else a complex, that the parser knows as a constant, the
// primary value becomes that constant's symbol.
void TLiteralExpression::Simplify() {
  String symbol;
  TFloat x = 0;
  TComplex z;
  if (TParser::IsReal(Value(), x) && TParser::IsRealConstant(x, symbol)) {
    SetPrimaryValue(symbol);
  } else if (TParser::IsComplex(Value(), z) && TParser::IsComplexConstant(z, symbol)) {
    SetPrimaryValue(symbol);
  }
}

String TLiteralExpression::Print(int level) const {
  return ExpressionDetail::Indent(level) + ToString();
}

String TLiteralExpression::ToString() const { return u"Literal: " + Value(); }

// Zero either by the text "0" or by any text that reads as the real 0.
bool TLiteralExpression::IsZero(const TBaseExpression* value) {
  const TLiteralExpression* literal = AsLiteral(value);
  TFloat x = 0;
  return literal && (literal->Value() == u"0" || (LiteralReal(value, x) && x == 0));
}

// Unit by the text "1" or by a real that rounds to 1, such as 1.0.
bool TLiteralExpression::IsUnit(const TBaseExpression* value) {
  const TLiteralExpression* literal = AsLiteral(value);
  TFloat x = 0;
  return literal && (literal->Value() == u"1" || (LiteralReal(value, x) && IsRoundingOf(x, 1)));
}

// There is no text shortcut: only a real that rounds to -1 counts.
bool TLiteralExpression::IsNegation(const TBaseExpression* value) {
  TFloat x = 0;
  return LiteralReal(value, x) && IsRoundingOf(x, -1);
}

// Euler's number by the text "e" or by a real within ConstantTolerance of it.
bool TLiteralExpression::IsEuler(const TBaseExpression* value) {
  const TLiteralExpression* literal = AsLiteral(value);
  TFloat x = 0;
  return literal && (literal->Value() == u"e" ||
                     (LiteralReal(value, x) && Within(x, Zovazadidu::EulerNumber)));
}

// π by either symbol spelling or by a real within ConstantTolerance of it.
bool TLiteralExpression::IsPi(const TBaseExpression* value) {
  const TLiteralExpression* literal = AsLiteral(value);
  TFloat x = 0;
  return literal && (literal->Value() == u"\u03C0" || literal->Value() == u"Pi" ||
                     (LiteralReal(value, x) && Within(x, std::numbers::pi)));
}

bool TLiteralExpression::IsNaN(const TBaseExpression* value) {
  const TLiteralExpression* literal = AsLiteral(value);
  TFloat x = 0;
  return literal && (literal->Value() == u"NaN" || (LiteralReal(value, x) && std::isnan(x)));
}

// Only positive infinity; "-∞" reads as a real through ReadLiteralReal but is not counted here.
bool TLiteralExpression::IsInfinity(const TBaseExpression* value) {
  const TLiteralExpression* literal = AsLiteral(value);
  return literal && IsInfinityText(literal->Value());
}

// Both false for a non-literal or a text that the parser does not read as a boolean.
bool TLiteralExpression::IsFalse(const TBaseExpression* value) {
  const TLiteralExpression* literal = AsLiteral(value);
  bool x = false;
  return literal && TParser::IsBoolean(literal->Value(), x) && !x;
}

bool TLiteralExpression::IsTrue(const TBaseExpression* value) {
  const TLiteralExpression* literal = AsLiteral(value);
  bool x = false;
  return literal && TParser::IsBoolean(literal->Value(), x) && x;
}

// NaN and ±∞ get fixed texts, which ReadLiteralReal and the Is* tests read back.
TExpressionPtr TLiteralExpression::Make(TFloat value) {
  // The general format writes NAN, INF and -INF, which read back as names or not at all.
  if (std::isnan(value)) return MakeNaN();
  if (std::isinf(value)) {
    return value > 0 ? MakeInfinity() : std::make_unique<TLiteralExpression>(u"-\u221E");
  }
  auto literal = std::make_unique<TLiteralExpression>(TParser::RealToString(value));
  // A finite real close enough to a known constant takes that constant's symbol as its primary
  // value.
  literal->Simplify();
  return literal;
}

// Complex literals are not simplified, unlike real ones.
TExpressionPtr TLiteralExpression::Make(const TComplex& value) {
  return std::make_unique<TLiteralExpression>(TParser::ComplexToString(value));
}

TExpressionPtr TLiteralExpression::Make(std::int64_t value) {
  return std::make_unique<TLiteralExpression>(Rtl::IntToStr(value));
}

TExpressionPtr TLiteralExpression::Make(bool value) {
  return std::make_unique<TLiteralExpression>(TParser::BooleanToString(value));
}

// True for a real value that is not a named constant, so a π literal gives false.
bool TLiteralExpression::IsRealValue(const TBaseExpression* expr, TFloat& x) {
  String symbol;
  return GetRealValue(expr, x) && !TParser::IsRealConstant(x, symbol);
}

// x is reset to 0 on failure, so callers never see a partial value.
bool TLiteralExpression::IsInteger(const TBaseExpression* expr, std::int64_t& x) {
  x = 0;
  TFloat value = 0;
  if (IsRealValue(expr, value) && TUtilities::IsInteger(value, x)) return true;
  x = 0;
  return false;
}

// Same as IsInteger, except that the value may be off a whole number by rounding.
bool TLiteralExpression::IsIntegerUpToRounding(const TBaseExpression* expr, std::int64_t& x) {
  x = 0;
  TFloat value = 0;
  if (IsRealValue(expr, value) && TUtilities::IsIntegerUpToRounding(value, x)) return true;
  x = 0;
  return false;
}

// --- TVariableExpression ------------------------------------------------------------------------

ZORVAN_DEFINE_CLASS(TVariableExpression, TSimpleExpression)

TVariableExpression::TVariableExpression(String aValue) : TSimpleExpression(std::move(aValue)) {}

// Variables share the literal precedence.
int TVariableExpression::ReadPrecedence() const { return TUtilities::GetVariablePrecedence(); }

// The variable itself gives 1/2*v^2 and any other name gives name*v: y by x is y*x, and x by x is
// 1/2*x^2.
TExpressionPtr TVariableExpression::OwnIntegral(const String& vName) const {
  TExpressionPtr result = Name() == vName ? HalfSquareOf(vName)
                                          : ProductOf(std::make_unique<TVariableExpression>(Name()),
                                                      std::make_unique<TVariableExpression>(vName));
  if (TExpressionContext* ctx = Context()) result->WriteContext(ctx);
  return result;
}

TExpressionPtr TVariableExpression::Derivative(const String& vName) const {
  // The derivative is 1 by the variable itself and 0 by any other name.
  return Name() == vName ? MakeUnit() : MakeZero();
}

String TVariableExpression::Print(int level) const {
  return ExpressionDetail::Indent(level) + ToString();
}

String TVariableExpression::ToString() const { return u"Variable: " + Name(); }

// An empty vName accepts any variable. expr->This() is followed once, not to the innermost node.
bool TVariableExpression::IsVariable(const TBaseExpression* expr, const String& vName) {
  if (!expr) return false;
  const auto* variable = dynamic_cast<const TVariableExpression*>(expr->This());
  return variable && (vName.empty() || variable->Name() == vName);
}

// --- literal makers -----------------------------------------------------------------------------

namespace {
// Builds a fresh literal from the fixed text on each call, so no node is ever shared.
TExpressionPtr NewLiteral(const char16_t* text) {
  return std::make_unique<TLiteralExpression>(String(text));
}
}  // namespace

TExpressionPtr MakeZero() { return NewLiteral(u"0"); }
TExpressionPtr MakeUnit() { return NewLiteral(u"1"); }
// Goes through Make(std::int64_t), so its text is IntToStr's writing of -1.
TExpressionPtr MakeNegativeUnit() { return TLiteralExpression::Make(std::int64_t{-1}); }
TExpressionPtr MakeEuler() { return NewLiteral(u"e"); }
TExpressionPtr MakePi() { return NewLiteral(u"\u03C0"); }
// Its text is one of the spellings IsInfinityText matches, so IsInfinity accepts it.
TExpressionPtr MakeInfinity() { return NewLiteral(u"\u221E"); }
TExpressionPtr MakeNaN() { return NewLiteral(u"NaN"); }
TExpressionPtr MakeTrue() { return NewLiteral(u"True"); }
TExpressionPtr MakeFalse() { return NewLiteral(u"False"); }

}  // namespace Zuvevoru
