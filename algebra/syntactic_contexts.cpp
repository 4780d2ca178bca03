// Zuvevoru.Syntactic.Expressions, contexts: the registries of derivative rules, function
// integrals, integrators and user functions, their automatic filling from the class order, and
// the integrator bases.
#include "algebra/syntactic_contexts.hpp"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <utility>

#include "algebra/syntactic_expressions_calls.hpp"
#include "algebra/syntactic_expressions_implicit.hpp"
#include "algebra/syntactic_expressions_sum.hpp"
#include "core/base_assemblies.hpp"
#include "core/budget.hpp"
#include "core/syntactic_builder.hpp"

namespace Zuvevoru {

ZORVAN_DEFINE_CLASS(TFunctionalDerivative, Rtl::TObject)
ZORVAN_DEFINE_CLASS(TCompositeFunctionalDerivative, TFunctionalDerivative)
ZORVAN_DEFINE_CLASS(TCompositeParametricDerivative, TCompositeFunctionalDerivative)
ZORVAN_DEFINE_CLASS(TSimpleFunctionalDerivative, TCompositeFunctionalDerivative)
ZORVAN_DEFINE_CLASS(TParametricFunctionalDerivative, TCompositeParametricDerivative)
ZORVAN_DEFINE_CLASS(TBiparametricFunctionalDerivative, TCompositeParametricDerivative)
ZORVAN_DEFINE_CLASS(TBicompositeFunctionalDerivative, TFunctionalDerivative)
ZORVAN_DEFINE_CLASS(TBinaryFunctionalDerivative, TBicompositeFunctionalDerivative)
ZORVAN_DEFINE_CLASS(TFunctionalIntegral, Rtl::TObject)
ZORVAN_DEFINE_CLASS(TSimpleFunctionalIntegral, TFunctionalIntegral)
ZORVAN_DEFINE_CLASS(TBaseParametricFunctionalIntegral, TFunctionalIntegral)
ZORVAN_DEFINE_CLASS(TParametricFunctionalIntegral, TBaseParametricFunctionalIntegral)
ZORVAN_DEFINE_CLASS(TIntegrator, Rtl::TObject)
ZORVAN_DEFINE_CLASS(TMatchData, Rtl::TObject)
ZORVAN_DEFINE_CLASS(TTemplateIntegrator, TIntegrator)
ZORVAN_DEFINE_CLASS(TFunctionTemplateIntegrator, TTemplateIntegrator)
ZORVAN_DEFINE_CLASS(TFunction2TemplateIntegrator, TFunctionTemplateIntegrator)
ZORVAN_DEFINE_CLASS(TSimplifyIntegrator, TIntegrator)
ZORVAN_DEFINE_CLASS(TFunctionSimplifyIntegrator, TSimplifyIntegrator)
ZORVAN_DEFINE_CLASS(TOperationSimplifyIntegrator, TSimplifyIntegrator)
ZORVAN_DEFINE_CLASS(TAlgorithmIntegrator, TIntegrator)
ZORVAN_DEFINE_CLASS(TSubstituteData, Rtl::TObject)
ZORVAN_DEFINE_CLASS(TMatchSubstituteData, TSubstituteData)
ZORVAN_DEFINE_CLASS(TSubstituteIntegrator, TAlgorithmIntegrator)
ZORVAN_DEFINE_CLASS(TMatchSubstituteIntegrator, TSubstituteIntegrator)
ZORVAN_DEFINE_CLASS(TDerivativeContext, Rtl::TObject)
ZORVAN_DEFINE_CLASS(TAutoDerivativeContext, TDerivativeContext)
ZORVAN_DEFINE_CLASS(TIntegralContext, Rtl::TObject)
ZORVAN_DEFINE_CLASS(TAutoIntegralContext, TIntegralContext)
ZORVAN_DEFINE_CLASS(TFunctionalData, Rtl::TObject)
ZORVAN_DEFINE_CLASS(TFunctionalContext, Rtl::TObject)
ZORVAN_DEFINE_CLASS(TExpressionContext, Rtl::TObject)

namespace {

// --- rule lists ---------------------------------------------------------------------------------

template <class TRule>
using TRuleList = std::vector<std::unique_ptr<TRule>>;

template <class TRule>
bool HasKey(const TRule& rule, const String& func, int pcount, int acount) {
  return rule.FunctionName() == func && rule.ParameterCount() == pcount &&
         rule.ArgumentCount() == acount;
}

/// The index of the first rule of the key in list order; -1 when none.
template <class TRule>
int IndexOfKey(const TRuleList<TRule>& rules, const String& func, int pcount, int acount) {
  for (std::size_t i = 0; i < rules.size(); ++i) {
    if (rules[i] && HasKey(*rules[i], func, pcount, acount)) return static_cast<int>(i);
  }
  return -1;
}

template <class TRule>
int IndexOfKey(const TRuleList<TRule>& rules, const TRule& rule) {
  return IndexOfKey(rules, rule.FunctionName(), rule.ParameterCount(), rule.ArgumentCount());
}

template <class TRule>
TRule* FindRule(const TRuleList<TRule>& rules, const String& func, int pcount, int acount) {
  const int index = IndexOfKey(rules, func, pcount, acount);
  return index < 0 ? nullptr : rules[static_cast<std::size_t>(index)].get();
}

template <class TRule>
bool AddRule(TRuleList<TRule>& rules, std::unique_ptr<TRule>&& rule) {
  if (!rule || IndexOfKey(rules, *rule) >= 0) return false;
  rules.push_back(std::move(rule));
  return true;
}

template <class TRule>
void SetRule(TRuleList<TRule>& rules, std::unique_ptr<TRule> rule) {
  if (!rule) return;
  const int index = IndexOfKey(rules, *rule);
  if (index < 0) {
    rules.push_back(std::move(rule));
    return;
  }
  // The former rule is freed once the new one holds its place.
  std::unique_ptr<TRule> former =
      std::exchange(rules[static_cast<std::size_t>(index)], std::move(rule));
}

template <class TItem>
bool RemoveAt(TRuleList<TItem>& items, int index) {
  if (index < 0 || index >= static_cast<int>(items.size())) return false;
  // Taken out of the list first, so the list never holds a rule being freed.
  std::unique_ptr<TItem> removed = std::move(items[static_cast<std::size_t>(index)]);
  items.erase(items.begin() + index);
  return true;
}

/// Frees the items from the last to the first, leaving the list empty.
template <class TItem>
void FreeBackwards(TRuleList<TItem>& items) {
  while (!items.empty()) {
    std::unique_ptr<TItem> last = std::move(items.back());
    items.pop_back();
  }
}

template <class TItem>
void ReplaceList(TRuleList<TItem>& items, TRuleList<TItem> fresh) {
  TRuleList<TItem> former = std::exchange(items, std::move(fresh));
  FreeBackwards(former);
}

// --- automatic filling ------------------------------------------------------------------------

/// A rule class to instantiate; one whose IsRealized raised is asked again at every later
/// filling.
struct TRuleClass {
  Rtl::TClass Class;
  Rtl::TClassFunction AskAgain;
};

/// The rule classes strictly below TItem, in the class order: those that declare or inherit
/// IsRealized (the bases declare none), have a name that is not generic, an argument-free
/// constructor, and an IsRealized that answers true or raises an engine exception.
template <class TItem>
std::shared_ptr<const std::vector<TRuleClass>> SearchRules() {
  auto rules = std::make_shared<std::vector<TRuleClass>>();
  const std::shared_ptr<const Base::TClassArray> classes =
      Base::TClassFinder::NonGenericDescendants(TItem::ClassInfo());
  for (const Rtl::TClass c : *classes) {
    const Rtl::TClassFunction isRealized = c->FindClassFunction(u"IsRealized");
    if (isRealized == nullptr || c->Create == nullptr) continue;
    // An engine exception from IsRealized skips the class; the standard library's (out of
    // memory) pass on.
    try {
      if (isRealized()) rules->push_back(TRuleClass{c, nullptr});
    } catch (const Rtl::Exception&) {
      rules->push_back(TRuleClass{c, isRealized});
    }
  }
  return rules;
}

/// SearchRules, worked out once per version of the class order. made tells whether this
/// question worked them out, and so asked every class.
template <class TItem>
std::shared_ptr<const std::vector<TRuleClass>> RuleClasses(bool& made) {
  static Base::TClassOrderCache<std::vector<TRuleClass>> cache;
  return cache.Get(&SearchRules<TItem>, &made);
}

/// One new instance of every realized class strictly below TItem, in the class order (see
/// RuleClasses). An engine exception from IsRealized, the construction or the append leaves
/// that class out and the walk goes on; any other exception passes on.
template <class TItem>
TRuleList<TItem> RealizedInstances() {
  TRuleList<TItem> items;
  bool asked = false;  // this filling asked every class already
  const std::shared_ptr<const std::vector<TRuleClass>> classes = RuleClasses<TItem>(asked);
  items.reserve(classes->size());
  for (const TRuleClass& rule : *classes) {
    try {
      if (rule.AskAgain != nullptr && (asked || !rule.AskAgain())) continue;
      std::unique_ptr<Rtl::TObject> object = rule.Class->Create();
      if (object == nullptr) continue;
      // The class descends from TItem's own descriptor, a descriptor's factory makes the class
      // it describes, and its parent descriptors are those of its C++ bases (DescribeClass
      // checks that): the object is a TItem.
      assert(dynamic_cast<TItem*>(object.get()) != nullptr);
      std::unique_ptr<TItem> owned(static_cast<TItem*>(object.release()));
      items.push_back(std::move(owned));
    } catch (const Rtl::Exception&) {
      // A rule class that cannot answer or be made is simply not part of this context; what
      // the standard library raises (out of memory) is no answer of the class and passes on.
    }
  }
  return items;
}

// --- copies of a call's parts ----------------------------------------------------------------

/// A copy of item index of a call's parameter or argument list, simplified on request. The key
/// lookup guarantees the counts; a missing item (an empty text in the call) is refused.
TExpressionPtr CopyOf(const TExpressionList& items, std::size_t index, bool simplified,
                      const char16_t* what) {
  if (index >= items.size() || !items[index]) throw ENULLArgument(u"Function rule", what);
  return items[index]->Copy(simplified);
}

TExpressionPtr ArgumentCopy(const TFunctionExpression& f, std::size_t index, bool simplified) {
  return CopyOf(f.Arguments(), index, simplified, u"Argument");
}

TExpressionPtr ParameterCopy(const TFunctionExpression& f, std::size_t index, bool simplified) {
  return CopyOf(f.Parameters(), index, simplified, u"Parameter");
}

}  // namespace

// --- derivative rule bases ---------------------------------------------------------------------

TExpressionPtr TCompositeFunctionalDerivative::Derivative(const TFunctionExpression& afunction,
                                                          const String& vName) const {
  return TFunctionExpression::ChainRule(
      &afunction, 0, [this](const TFunctionExpression& f) { return OuterDerivative(f); }, vName);
}

TExpressionPtr TCompositeParametricDerivative::Derivative(const TFunctionExpression& afunction,
                                                          const String& vName) const {
  afunction.CheckParametersDependency(vName, 1);
  return TCompositeFunctionalDerivative::Derivative(afunction, vName);
}

TExpressionPtr TSimpleFunctionalDerivative::OuterDerivative(const TFunctionExpression& f) const {
  return DerivativeOf(ArgumentCopy(f, 0, true));
}

TExpressionPtr TParametricFunctionalDerivative::OuterDerivative(
    const TFunctionExpression& f) const {
  TExpressionPtr p = ParameterCopy(f, 0, true);
  return DerivativeOf(std::move(p), ArgumentCopy(f, 0, true));
}

TExpressionPtr TBiparametricFunctionalDerivative::OuterDerivative(
    const TFunctionExpression& f) const {
  TExpressionPtr p1 = ParameterCopy(f, 0, true);
  TExpressionPtr p2 = ParameterCopy(f, 1, true);
  return DerivativeOf(std::move(p1), std::move(p2), ArgumentCopy(f, 0, true));
}

TExpressionPtr TBicompositeFunctionalDerivative::Derivative(const TFunctionExpression& afunction,
                                                            const String& vName) const {
  TExpressionPtr first = TFunctionExpression::ChainRule(
      &afunction, 0, [this](const TFunctionExpression& f) { return FirstOuterDerivative(f); },
      vName);
  // A failure of the second term frees the first.
  TExpressionPtr second = TFunctionExpression::ChainRule(
      &afunction, 1, [this](const TFunctionExpression& f) { return SecondOuterDerivative(f); },
      vName);
  return TSumExpression::MakeSum(std::move(first), std::move(second));
}

TExpressionPtr TBinaryFunctionalDerivative::FirstOuterDerivative(
    const TFunctionExpression& f) const {
  TExpressionPtr u = ArgumentCopy(f, 0, true);
  return FirstPartial(std::move(u), ArgumentCopy(f, 1, true));
}

TExpressionPtr TBinaryFunctionalDerivative::SecondOuterDerivative(
    const TFunctionExpression& f) const {
  TExpressionPtr u = ArgumentCopy(f, 0, true);
  return SecondPartial(std::move(u), ArgumentCopy(f, 1, true));
}

// --- function-integral rule bases ------------------------------------------------------------

TExpressionPtr TSimpleFunctionalIntegral::Integral(const TFunctionExpression& afunction,
                                                   const String&) const {
  return IntegralOf(ArgumentCopy(afunction, 0, false));
}

void TBaseParametricFunctionalIntegral::CheckParameters(const TFunctionExpression& f,
                                                        const String& vName) const {
  f.CheckParametersDependency(vName, 2);
}

TExpressionPtr TParametricFunctionalIntegral::Integral(const TFunctionExpression& afunction,
                                                       const String& vName) const {
  CheckParameters(afunction, vName);
  TExpressionPtr p = ParameterCopy(afunction, 0, false);
  return IntegralOf(std::move(p), ArgumentCopy(afunction, 0, false));
}

namespace {

// --- integrator nesting ------------------------------------------------------------------------

thread_local int integratorNesting = 0;

}  // namespace

// --- integrators --------------------------------------------------------------------------------

int TIntegrator::Nesting() { return integratorNesting; }

TExpressionPtr TIntegrator::IntegrateNested(const TBaseExpression& expr, const String& vName) {
  if (integratorNesting >= MaxIntegratorNesting) return nullptr;
  const TScopeDepth level(integratorNesting);
  return expr.Integrate(vName);
}

TExpressionPtr TTemplateIntegrator::Integral(const TBaseExpression& expr,
                                             const String& vName) const {
  // The match is owned here and freed on every path, also when IntegrateMatch raises.
  const std::unique_ptr<TMatchData> match = MatchTemplate(expr, vName);
  if (!match) return nullptr;
  return IntegrateMatch(expr, *match, vName);
}

TExpressionPtr TSimplifyIntegrator::Integral(const TBaseExpression& expr,
                                             const String& vName) const {
  const TExpressionPtr rewritten = Rewrite(expr, vName);
  if (!rewritten) return nullptr;
  if (!rewritten->Context()) {
    if (TExpressionContext* ctx = expr.Context()) rewritten->WriteContext(ctx);
  }
  return IntegrateNested(*rewritten, vName);
}

TSubstituteData::~TSubstituteData() {
  g.reset();
  h.reset();
}

TMatchSubstituteData::~TMatchSubstituteData() { match.reset(); }

TExpressionPtr TSubstituteIntegrator::Integral(const TBaseExpression& expr,
                                               const String& vName) const {
  const std::unique_ptr<TSubstituteData> data = Substitute(expr, vName);
  if (!data) return nullptr;
  const TExpressionPtr integrand = SubstitutedIntegrand(*data);
  if (!integrand) return nullptr;
  TExpressionPtr result = IntegrateNested(*integrand, data->u);
  if (!result) return nullptr;
  if (!data->g) return result;  // nothing to write back
  TStructuredExpression::ReplaceInTree(result, data->u, *data->g);
  return result;
}

std::unique_ptr<TSubstituteData> TMatchSubstituteIntegrator::Substitute(const TBaseExpression& expr,
                                                                        const String& vName) const {
  std::unique_ptr<TMatchData> match = MatchSubstitution(expr, vName);
  if (!match) return nullptr;
  auto data = std::make_unique<TMatchSubstituteData>();
  data->match = std::move(match);
  data->f = &expr;
  data->x = vName;
  // The integrand's own names stay its own: the new variable is none of them.
  ExpressionDetail::TTakenNames taken;
  taken.Child(&expr);
  taken.Name(vName);
  data->u = taken.Fresh(NewVariableName(vName));
  CompleteSubstitution(*data);
  return data;
}

String NewVariableName(const String& x) {
  static std::uint64_t counter = 0;
  return u"subst___" + x + u"_" + Rtl::IntToStr(static_cast<std::int64_t>(counter++));
}

// --- derivative context -------------------------------------------------------------------------

TDerivativeContext::~TDerivativeContext() { FreeBackwards(FFunctions); }

bool TDerivativeContext::Add(std::unique_ptr<TFunctionalDerivative>&& d) {
  return AddRule(FFunctions, std::move(d));
}

void TDerivativeContext::SetDerivative(std::unique_ptr<TFunctionalDerivative> d) {
  SetRule(FFunctions, std::move(d));
}

bool TDerivativeContext::Remove(const String& func, int pcount, int acount) {
  return RemoveAt(FFunctions, IndexOfKey(FFunctions, func, pcount, acount));
}

bool TDerivativeContext::Remove(int index) { return RemoveAt(FFunctions, index); }

void TDerivativeContext::Clear() { FreeBackwards(FFunctions); }

void TDerivativeContext::UpdateDefault() { Clear(); }

TFunctionalDerivative* TDerivativeContext::GetValues(const String& func, int pcount,
                                                     int acount) const {
  return FindRule(FFunctions, func, pcount, acount);
}

void TDerivativeContext::ReplaceRules(TRules rules) { ReplaceList(FFunctions, std::move(rules)); }

TAutoDerivativeContext::TAutoDerivativeContext() { TAutoDerivativeContext::UpdateDefault(); }

void TAutoDerivativeContext::UpdateDefault() {
  Clear();
  RegisterDerivatives();
}

void TAutoDerivativeContext::RegisterDerivatives() {
  ReplaceRules(RealizedInstances<TFunctionalDerivative>());
}

// --- integral context ---------------------------------------------------------------------------

TIntegralContext::~TIntegralContext() {
  FreeBackwards(FFunctions);
  FreeBackwards(FIntegrators);
}

bool TIntegralContext::Add(std::unique_ptr<TFunctionalIntegral>&& i) {
  return AddRule(FFunctions, std::move(i));
}

bool TIntegralContext::Add(std::unique_ptr<TIntegrator>&& i) {
  if (!i) return false;
  const Rtl::TClass cls = i->ClassType();
  const bool present = std::any_of(FIntegrators.begin(), FIntegrators.end(),
                                   [cls](const auto& held) { return held->ClassType() == cls; });
  if (present) return false;
  FIntegrators.push_back(std::move(i));
  return true;
}

void TIntegralContext::SetIntegral(std::unique_ptr<TFunctionalIntegral> i) {
  SetRule(FFunctions, std::move(i));
}

bool TIntegralContext::Remove(const String& func, int pcount, int acount) {
  return RemoveAt(FFunctions, IndexOfKey(FFunctions, func, pcount, acount));
}

bool TIntegralContext::Remove(int index) { return RemoveAt(FFunctions, index); }

bool TIntegralContext::Remove(TIntegratorClass ic) {
  const auto it = std::find_if(FIntegrators.begin(), FIntegrators.end(),
                               [ic](const auto& held) { return held->ClassType() == ic; });
  if (it == FIntegrators.end()) return false;
  return RemoveAt(FIntegrators, static_cast<int>(it - FIntegrators.begin()));
}

void TIntegralContext::Clear() {
  FreeBackwards(FFunctions);
  FreeBackwards(FIntegrators);
}

void TIntegralContext::UpdateDefault() { Clear(); }

TFunctionalIntegral* TIntegralContext::GetValues(const String& func, int pcount, int acount) const {
  return FindRule(FFunctions, func, pcount, acount);
}

TIntegrator* TIntegralContext::GetIntegrators(int index) const {
  if (index < 0 || index >= IntegratorCount()) return nullptr;
  return FIntegrators[static_cast<std::size_t>(index)].get();
}

void TIntegralContext::ReplaceRules(TRules rules) { ReplaceList(FFunctions, std::move(rules)); }

void TIntegralContext::ReplaceIntegrators(TIntegrators integrators) {
  ReplaceList(FIntegrators, std::move(integrators));
}

TAutoIntegralContext::TAutoIntegralContext() { TAutoIntegralContext::UpdateDefault(); }

void TAutoIntegralContext::UpdateDefault() {
  Clear();
  RegisterIntegrals();
  RegisterIntegrators();
}

void TAutoIntegralContext::RegisterIntegrals() {
  ReplaceRules(RealizedInstances<TFunctionalIntegral>());
}

void TAutoIntegralContext::RegisterIntegrators() {
  ReplaceIntegrators(RealizedInstances<TIntegrator>());
}

// --- user functions -----------------------------------------------------------------------------

TFunctionalData::TFunctionalData(String aName, TStrings vars, String f)
    : FName(std::move(aName)), FVariables(std::move(vars)), FFormula(std::move(f)) {}

bool TFunctionalData::CheckVariables(std::span<const String> vars) const {
  return std::equal(vars.begin(), vars.end(), FVariables.begin(), FVariables.end());
}

String TFunctionalData::ToString() const {
  return TBuilder::BuildFunction(FName, {}, FVariables) + u"->" + FFormula;
}

bool TFunctionalContext::Add(std::unique_ptr<TFunctionalData>&& f) {
  if (!f || GetData(f->Name())) return false;
  FData.push_back(std::move(f));
  return true;
}

TFunctionalData* TFunctionalContext::GetData(const String& name) const {
  for (const std::unique_ptr<TFunctionalData>& data : FData) {
    if (data->Name() == name) return data.get();
  }
  return nullptr;
}

bool TFunctionalContext::Remove(const String& aName) {
  const auto it = std::find_if(FData.begin(), FData.end(),
                               [&aName](const auto& data) { return data->Name() == aName; });
  if (it == FData.end()) return false;
  return RemoveAt(FData, static_cast<int>(it - FData.begin()));
}

void TFunctionalContext::Clear() { FreeBackwards(FData); }

String TFunctionalContext::Print() const {
  String text;
  for (const std::unique_ptr<TFunctionalData>& data : FData) {
    text += data->ToString();
    text += u'\r';
  }
  return text;
}

}  // namespace Zuvevoru
