// Zuvevoru.Syntactic.Expressions, calls aspect: the indexed item and the function call, the call
// factories, the chain rule and the call recognisers.
#include "algebra/syntactic_expressions_calls.hpp"

#include <utility>

#include "algebra/syntactic_expressions.hpp"
#include "core/syntactic_builder.hpp"
#include "core/utilities.hpp"

namespace Zuvevoru {

namespace {

// Explicit copies of every item, in order (nil items stay nil).
TExpressionList ExplicitList(const TExpressionList& items, bool simplified) {
  // Each item is copied through ExplicitExpression with the same simplified flag. The copy keeps
  // the length and order of items, so slot n of the copy matches slot n of items.
  TExpressionList copies;
  copies.reserve(items.size());
  for (const TExpressionPtr& item : items) {
    copies.push_back(TBaseExpression::ExplicitExpression(item.get(), simplified));
  }
  return copies;
}

// The derivative d by vName is 0 exactly: a polynomial in vName whose coefficients are all 0
// (0, 1-1+0), or another form that simplifies to 0 ((x-x)/x^2, the derivative of x/x). Only such
// another form is copied and simplified; d itself stays as it was made.
bool IsExactlyZero(const TBaseExpression& d, const String& vName) {
  // The polynomial test decides whenever it gives a verdict. An empty optional means d is not read
  // as a polynomial in vName, and the simplified copy below decides instead.
  if (const std::optional<bool> zero = ExpressionDetail::IsZeroPolynomial(&d, vName)) return *zero;
  // Simplify works in place, so it runs on a copy. That leaves d unchanged for ChainRule, which
  // still multiplies it when the answer is false.
  TExpressionPtr copy = d.Copy(false);
  copy->Simplify();
  return TLiteralExpression::IsZero(copy->This());
}

// One line per item under a caption, "NULL" for a missing item.
String PrintItems(const TExpressionList& items, int level) {
  // An empty list gives empty text, so the caption stands alone on its line.
  String text;
  for (const TExpressionPtr& item : items) {
    text += u'\r';
    // A present item prints one level deeper than the caption. A null slot prints at the caption's
    // own indent plus two spaces.
    text += item ? item->Print(level + 1) : ExpressionDetail::Indent(level) + u"  NULL";
  }
  return text;
}

// Filled with push_back because an initializer list holds const elements, and a move-only unique
// pointer cannot be moved out of one.
TExpressionList ListOf(TExpressionPtr a) {
  TExpressionList list;
  list.push_back(std::move(a));
  return list;
}

TExpressionList ListOf(TExpressionPtr a, TExpressionPtr b) {
  TExpressionList list;
  list.push_back(std::move(a));
  list.push_back(std::move(b));
  return list;
}

// A call made by a factory has no source text, so its value is SNotDefined, the same as an
// explicit copy.
TExpressionPtr NewCall(const String& func, TExpressionList parameters, TExpressionList arguments) {
  return std::make_unique<TFunctionExpression>(String(SNotDefined), func, std::move(parameters),
                                               std::move(arguments));
}

}  // namespace

// --- TIndexingExpression ---------------------------------------------------------------------

ZORVAN_DEFINE_CLASS(TIndexingExpression, TStructuredExpression)

TIndexingExpression::TIndexingExpression(String aValue, String aName, TExpressionList theIndexes)
    : TStructuredExpression(std::move(aValue)),
      FName(std::move(aName)),
      FIndexes(std::move(theIndexes)) {
  // Runs in the body, after FName and FIndexes are initialised, so any index node it reaches is
  // already in place.
  InitializeContext();
}

TIndexingExpression::~TIndexingExpression() { ExpressionDetail::DestroyTree(std::move(FIndexes)); }

TExpressionContext* TIndexingExpression::FindContext() const {
  // When the depth guard is already full, the search gives up with no context instead of walking
  // deeper. Otherwise the context comes from the index nodes.
  if (TDepthGuard::Full()) return nullptr;
  const TDepthGuard guard;
  return GetDataContext(FIndexes);
}

void TIndexingExpression::PropagateContext(TExpressionContext* ctx) {
  const TDepthGuard guard;
  SetDataContext(FIndexes, ctx);
}

// An indexed item has no integral by any variable. The error carries the reconstructed text of the
// item.
TExpressionPtr TIndexingExpression::OwnIntegral(const String&) const {
  throw EExpressionTypeIntegral(u"Indexing", Reconstruct());
}

String TIndexingExpression::Reconstruct() const {
  const TDepthGuard guard;
  return TBuilder::BuildArrayItem(FName, GetReconstructed(FIndexes));
}

bool TIndexingExpression::DependsOn(const String& vName) const {
  // True when vName is the item's own text or the array name, so a[i] depends on a as well as on
  // anything in i.
  if (PrimaryValue() == vName || FName == vName) return true;
  const TDepthGuard guard;
  // The printed text as well: an item that an operation made holds "NOT_DEFINED", and a built
  // one may hold its text in brackets, yet each is the item Derivative recognises.
  return IsDependant(FIndexes, vName) || Reconstruct() == vName;
}

TExpressionPtr TIndexingExpression::Derivative(const String& vName) const {
  // Reconstruct and DependsOn hold the depth guards of the walk.
  if (vName == Reconstruct()) return MakeUnit();
  // After the exact match, any other dependence raises. For a[i], the derivative by a[i] is 1, by
  // i it raises, and by x it is 0.
  if (DependsOn(vName)) {
    throw EDerivative(u"Indexing expression Derivative is defined by indexed variable only.");
  }
  return MakeZero();
}

void TIndexingExpression::Simplify() {
  const TDepthGuard guard;
  SimplifyList(FIndexes, true);
}

String TIndexingExpression::Print(int level) const {
  const TDepthGuard guard;
  const String indent = ExpressionDetail::Indent(level);
  // Prints the name and index count, then the indexes on their own lines, one level deeper.
  return indent + u"Array Item: " + FName + u" Index Count: " + Rtl::IntToStr(IndexCount()) +
         u"\r" + indent + u" Indexes: " + PrintItems(FIndexes, level);
}

int TIndexingExpression::GetOwnPrecedence() const { return TUtilities::GetArrayPrecedence(); }

int TIndexingExpression::ReplaceInChildren(const String& vName, const TBaseExpression& expr) {
  // Only the index nodes take part in replacement; FName is left as it is. The result is the count
  // of replacements made in the indexes.
  return ReplaceInList(FIndexes, vName, expr);
}

TExpressionPtr TIndexingExpression::CreateExplicit(bool simplified) const {
  // The copy's text is SNotDefined, which is why DependsOn also compares Reconstruct with vName.
  return std::make_unique<TIndexingExpression>(String(SNotDefined), FName,
                                               ExplicitList(FIndexes, simplified));
}

void TIndexingExpression::VisitParts(TExpressionVisitor& visitor) const {
  // The array name is reported before the indexes, so GetVariableNames lists a ahead of i for
  // a[i].
  visitor.Name(FName);
  for (const TExpressionPtr& index : FIndexes) visitor.Child(index.get());
}

TExpressionList TIndexingExpression::Release() { return ReleaseList(FIndexes); }

String TIndexingExpression::ToString() const {
  return u"Array Item: " + FName + u" Index Count: " + Rtl::IntToStr(IndexCount()) + u" Indexes: " +
         TBuilder::BuildArrayIndexes(GetReconstructed(FIndexes));
}

// --- TFunctionExpression ---------------------------------------------------------------------

ZORVAN_DEFINE_CLASS(TFunctionExpression, TStructuredExpression)

TFunctionExpression::TFunctionExpression(String aValue, String aName, TExpressionList theParameters,
                                         TExpressionList theArguments)
    : TStructuredExpression(std::move(aValue)),
      FName(std::move(aName)),
      FParameters(std::move(theParameters)),
      FArguments(std::move(theArguments)) {
  // As for the item, runs after both lists are initialised, so the argument and parameter nodes
  // are present.
  InitializeContext();
}

TFunctionExpression::~TFunctionExpression() {
  // Parameters are handed to DestroyTree first, then arguments.
  ExpressionDetail::DestroyTree(std::move(FParameters));
  ExpressionDetail::DestroyTree(std::move(FArguments));
}

void TFunctionExpression::CheckParametersDependency(const String& vName, int op) const {
  // Nothing is raised when no parameter involves vName. Otherwise op 2 selects the integral error,
  // and any other value selects the derivative error.
  if (!IsDependant(FParameters, vName)) return;
  if (op == 2) throw EFunctionIntegralParameter::Build(FName);
  throw EFunctionDerivativeParameter::Build(FName);
}

TExpressionContext* TFunctionExpression::FindContext() const {
  if (TDepthGuard::Full()) return nullptr;
  const TDepthGuard guard;
  // Arguments are searched before parameters, and the first context found is returned.
  if (TExpressionContext* ctx = GetDataContext(FArguments)) return ctx;
  return GetDataContext(FParameters);
}

void TFunctionExpression::PropagateContext(TExpressionContext* ctx) {
  const TDepthGuard guard;
  SetDataContext(FArguments, ctx);
  SetDataContext(FParameters, ctx);
}

TExpressionPtr TFunctionExpression::OwnIntegral(const String& vName) const {
  // No depth guard of its own: Integrate holds the one of this level.
  const TExpressionContext* ctx = Context();
  const TIntegralContext* integrals = ctx ? ctx->Integrals() : nullptr;
  // A missing context or a missing integral table leaves rule null, which raises below.
  const TFunctionalIntegral* rule =
      integrals ? integrals->GetValues(FName, ParameterCount(), ArgumentCount()) : nullptr;
  if (!rule) throw EFunctionIntegral::Build(FName, ParameterCount(), ArgumentCount());
  // A rule that overrides, or a call whose argument count is not 1, is integrated by the rule as
  // it stands.
  if (ArgumentCount() != 1 || rule->Overrides()) return rule->Integral(*this, vName);
  // The call f(x) by x itself: the rule's integral applies with no substitution.
  if (TVariableExpression::IsVariable(FArguments.front().get(), vName)) {
    return rule->Integral(*this, vName);
  }
  // F(a·x+b)/a for a linear argument; any other argument has no integral of the call's own.
  const std::unique_ptr<TLinearExpression> linear =
      TLinearExpression::Extract(FArguments.front().get(), vName);
  // An argument that is not linear in vName yields nullptr, not an error. The caller gets no
  // integral from the call itself.
  if (!linear) return nullptr;
  TExpressionPtr integral = rule->Integral(*this, vName);
  if (!integral) return nullptr;
  // Divides by the coefficient A, copied so that linear can be freed. Example: for f(3·x+1), the
  // rule's integral is divided by 3.
  return TProductExpression::MakeDivision(std::move(integral), linear->A()->Copy(false));
}

String TFunctionExpression::Reconstruct() const {
  const TDepthGuard guard;
  return TBuilder::BuildFunction(FName, GetReconstructed(FParameters),
                                 GetReconstructed(FArguments));
}

bool TFunctionExpression::IsConstant() const {
  const TDepthGuard guard;
  return AreConstant(FArguments) && AreConstant(FParameters);
}

bool TFunctionExpression::DependsOn(const String& vName) const {
  const TDepthGuard guard;
  return IsDependant(FArguments, vName) || IsDependant(FParameters, vName);
}

TExpressionPtr TFunctionExpression::Derivative(const String& vName) const {
  const TDepthGuard guard;
  // Checked before the rule lookup, so a call free of vName gives 0 even when the context has no
  // derivative rule for it.
  if (!DependsOn(vName)) return MakeZero();
  const TExpressionContext* ctx = Context();
  const TDerivativeContext* derivatives = ctx ? ctx->Derivatives() : nullptr;
  const TFunctionalDerivative* rule =
      derivatives ? derivatives->GetValues(FName, ParameterCount(), ArgumentCount()) : nullptr;
  if (!rule) throw EFunctionDerivative::Build(FName, ParameterCount(), ArgumentCount());
  // The rule builds the whole derivative; for one argument it may do so through ChainRule.
  return rule->Derivative(*this, vName);
}

void TFunctionExpression::Simplify() {
  const TDepthGuard guard;
  // Parameters are simplified before arguments, each list in place.
  SimplifyList(FParameters, true);
  SimplifyList(FArguments, true);
}

String TFunctionExpression::Print(int level) const {
  const TDepthGuard guard;
  const String indent = ExpressionDetail::Indent(level);
  return indent + u"Function: " + FName + u"\r" + indent + u"Parameter Count: " +
         Rtl::IntToStr(ParameterCount()) + u"\r" + indent + u"Parameters: " +
         PrintItems(FParameters, level) + u"\r" + indent + u"Argument count: " +
         Rtl::IntToStr(ArgumentCount()) + u"\r" + indent + u"Arguments: " +
         PrintItems(FArguments, level);
}

int TFunctionExpression::GetOwnPrecedence() const { return TUtilities::GetFunctionPrecedence(); }

int TFunctionExpression::ReplaceInChildren(const String& vName, const TBaseExpression& expr) {
  const int count = ReplaceInList(FParameters, vName, expr);
  // The two counts are added, so the result is every replacement made in both lists.
  return count + ReplaceInList(FArguments, vName, expr);
}

TExpressionPtr TFunctionExpression::CreateExplicit(bool simplified) const {
  // Copied into a local first so parameters are copied before arguments. Within one call
  // expression, C++ leaves the order of argument evaluation unspecified.
  TExpressionList parameters = ExplicitList(FParameters, simplified);
  return std::make_unique<TFunctionExpression>(String(SNotDefined), FName, std::move(parameters),
                                               ExplicitList(FArguments, simplified));
}

void TFunctionExpression::VisitParts(TExpressionVisitor& visitor) const {
  // Parameters are visited before arguments, the same order that Release and Print use.
  for (const TExpressionPtr& parameter : FParameters) visitor.Child(parameter.get());
  for (const TExpressionPtr& argument : FArguments) visitor.Child(argument.get());
}

TExpressionList TFunctionExpression::Release() {
  TExpressionList children = ReleaseList(FParameters);
  // Children come back with parameters first, then arguments. The name is cleared too, leaving an
  // empty call behind.
  for (TExpressionPtr& argument : ReleaseList(FArguments)) children.push_back(std::move(argument));
  FName.clear();
  return children;
}

String TFunctionExpression::ToString() const {
  return u"Function: " + FName + u" Parameters: " + Rtl::IntToStr(ParameterCount()) + u" " +
         TBuilder::BuildFunctionParameters(GetReconstructed(FParameters)) + u" Arguments: " +
         Rtl::IntToStr(ArgumentCount()) + u" " +
         TBuilder::BuildFunctionArguments(GetReconstructed(FArguments));
}

// --- call factories ----------------------------------------------------------------------------

TExpressionPtr TFunctionExpression::CreateSimple(const String& func, TExpressionPtr argument) {
  // The shape f(u): no parameters and one argument.
  return NewCall(func, {}, ListOf(std::move(argument)));
}

TExpressionPtr TFunctionExpression::CreateBinary(const String& func, TExpressionPtr a1,
                                                 TExpressionPtr a2) {
  return NewCall(func, {}, ListOf(std::move(a1), std::move(a2)));
}

TExpressionPtr TFunctionExpression::CreateParametric(const String& func, TExpressionPtr parameter,
                                                     TExpressionPtr argument) {
  // One parameter and one argument; CreateBiparametric takes two parameters and
  // CreateBinaryparametric two arguments.
  return NewCall(func, ListOf(std::move(parameter)), ListOf(std::move(argument)));
}

TExpressionPtr TFunctionExpression::CreateBiparametric(const String& func, TExpressionPtr p1,
                                                       TExpressionPtr p2, TExpressionPtr argument) {
  return NewCall(func, ListOf(std::move(p1), std::move(p2)), ListOf(std::move(argument)));
}

TExpressionPtr TFunctionExpression::CreateBinaryparametric(const String& func, TExpressionPtr p,
                                                           TExpressionPtr argument1,
                                                           TExpressionPtr argument2) {
  return NewCall(func, ListOf(std::move(p)), ListOf(std::move(argument1), std::move(argument2)));
}

TExpressionPtr TFunctionExpression::ChainRule(const TFunctionExpression* f, int argument,
                                              const TFuncDiff& diff, const String& vName) {
  // A null call yields nullptr rather than an error.
  if (!f) return nullptr;
  // A call with two arguments accepts argument 0 or 1. An index of 2 or -1, or a null slot,
  // raises.
  if (argument < 0 || argument >= f->ArgumentCount() || !f->Arguments()[argument]) {
    throw Rtl::EArgumentOutOfRangeException(u"Chain rule argument " + Rtl::IntToStr(argument) +
                                            u" of " + f->Reconstruct());
  }
  const TBaseExpression& u = *f->Arguments()[static_cast<std::size_t>(argument)];
  // A constant argument, or one free of vName, gives 0 before diff is ever called.
  if (u.IsConstant() || !u.DependsOn(vName)) return MakeZero();
  // diff gives the outer derivative for f; multiplied by inner below, it forms g′(u)·u′.
  TExpressionPtr outer = diff(*f);
  TExpressionPtr inner = u.Derivative(vName);  // a failure frees outer
  // An argument whose derivative is exactly 0 (x/x, floor(x)) makes the call constant wherever
  // the argument has a value (which the operand's own value demands): its derivative is 0 there
  // too, also where the outer derivative has none (arcsin'(1) = 1/0), so the product of the
  // two, whose 0·∞ would fail, is not made.
  if (inner && IsExactlyZero(*inner, vName)) return MakeZero();
  // Reached only when inner is null or not exactly zero.
  return TProductExpression::MakeProduct(std::move(outer), std::move(inner));
}

bool TFunctionExpression::IsFunction(const TBaseExpression* expr, const String& fName,
                                     const String& vName, int pcount) {
  const auto* call = dynamic_cast<const TFunctionExpression*>(expr);
  // An empty fName matches a call of any name.
  if (!call || (!fName.empty() && fName != call->Name())) return false;
  // The call must have exactly pcount parameters and exactly one argument.
  if (call->ParameterCount() != pcount || call->ArgumentCount() != 1) return false;
  const TBaseExpression* argument = call->Arguments().front().get();
  // An empty vName accepts any single argument. A named one requires the argument to be exactly
  // that variable.
  return vName.empty() || (argument && TVariableExpression::IsVariable(argument, vName));
}

bool TFunctionExpression::IsFunction(const TBaseExpression* expr, const String& fName,
                                     const String& vName1, const String& vName2, int pcount) {
  const auto* call = dynamic_cast<const TFunctionExpression*>(expr);
  if (!call || (!fName.empty() && fName != call->Name())) return false;
  // Same as the one-argument form but requires exactly two arguments. Each of vName1 and vName2 is
  // a wildcard when empty.
  if (call->ParameterCount() != pcount || call->ArgumentCount() != 2) return false;
  const TBaseExpression* first = call->Arguments()[0].get();
  const TBaseExpression* second = call->Arguments()[1].get();
  return (vName1.empty() || (first && TVariableExpression::IsVariable(first, vName1))) &&
         (vName2.empty() || (second && TVariableExpression::IsVariable(second, vName2)));
}

bool TFunctionExpression::IsFunction(const TBaseExpression* expr, const String& fName,
                                     const String& vName) {
  // The form without parameters: IsFunction(e, u"", u"") is true for any one-argument call with no
  // parameters.
  return IsFunction(expr, fName, vName, 0);
}

}  // namespace Zuvevoru
