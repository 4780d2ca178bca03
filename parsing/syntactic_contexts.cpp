// Zuvevoru.Syntactic.Expressions, contexts: the rule bases' class descriptors and the lookups of
// the derivative, integral and user-function registries.
#include "parsing/syntactic_contexts.hpp"

#include <algorithm>

namespace Zuvevoru {

namespace {

// A rule matches only when the name compares equal and both counts agree, so f with one parameter
// and f with none are different keys.
template <class TRule>
bool HasKey(const TRule& rule, const String& func, int pcount, int acount) {
  return rule.FunctionName() == func && rule.ParameterCount() == pcount &&
         rule.ArgumentCount() == acount;
}

// The first rule of the key, in list order; nil items are skipped.
template <class TRule>
TRule* FindRule(const std::vector<std::unique_ptr<TRule>>& rules, const String& func,
                int pcount, int acount) {
  // A linear scan in list order that calls the three virtual key getters of each rule it passes;
  // an earlier rule of a key would hide any later one.
  for (const std::unique_ptr<TRule>& rule : rules) {
    if (rule && HasKey(*rule, func, pcount, acount)) return rule.get();
  }
  return nullptr;
}

// The rule comes by rvalue reference, not by value, so a refused rule is never moved from and
// still belongs to the caller when the answer is false.
template <class TRule>
bool AddRule(std::vector<std::unique_ptr<TRule>>& rules, std::unique_ptr<TRule>&& rule) {
  if (!rule) return false;
  // The key test runs before the push, which keeps each key at most once in the list.
  if (FindRule(rules, rule->FunctionName(), rule->ParameterCount(), rule->ArgumentCount())) {
    return false;
  }
  rules.push_back(std::move(rule));
  return true;
}

}  // namespace

ZORVAN_DEFINE_CLASS(TFunctionalDerivative, Rtl::TObject)
ZORVAN_DEFINE_CLASS(TFunctionalIntegral, Rtl::TObject)
ZORVAN_DEFINE_CLASS(TIntegrator, Rtl::TObject)
ZORVAN_DEFINE_CLASS(TTemplateIntegrator, TIntegrator)
ZORVAN_DEFINE_CLASS(TSimplifyIntegrator, TIntegrator)
ZORVAN_DEFINE_CLASS(TAlgorithmIntegrator, TIntegrator)

bool TDerivativeContext::Add(std::unique_ptr<TFunctionalDerivative>&& d) {
  return AddRule(FFunctions, std::move(d));
}

TFunctionalDerivative* TDerivativeContext::GetValues(const String& func, int pcount,
                                                     int acount) const {
  return FindRule(FFunctions, func, pcount, acount);
}

bool TIntegralContext::Add(std::unique_ptr<TFunctionalIntegral>&& i) {
  return AddRule(FFunctions, std::move(i));
}

bool TIntegralContext::Add(std::unique_ptr<TIntegrator>&& i) {
  if (!i) return false;
  // The exact class descriptors are compared, so an integrator of a subclass of a held
  // integrator's class is still added; trial order is the order of successful adds.
  const Rtl::TClass cls = i->ClassType();
  const bool present = std::any_of(FIntegrators.begin(), FIntegrators.end(),
                                   [cls](const auto& held) { return held->ClassType() == cls; });
  if (present) return false;
  FIntegrators.push_back(std::move(i));
  return true;
}

TFunctionalIntegral* TIntegralContext::GetValues(const String& func, int pcount,
                                                 int acount) const {
  return FindRule(FFunctions, func, pcount, acount);
}

TIntegrator* TIntegralContext::GetIntegrators(int index) const {
  // Negative and too large indexes both give nil rather than reaching the vector.
  if (index < 0 || index >= IntegratorCount()) return nullptr;
  return FIntegrators[static_cast<std::size_t>(index)].get();
}

TFunctionalData::TFunctionalData(String aName, TStrings vars, String f)
    : FName(std::move(aName)), FVariables(std::move(vars)), FFormula(std::move(f)) {}

bool TFunctionalContext::Add(std::unique_ptr<TFunctionalData>&& f) {
  // Names compare exactly; a refused record stays with the caller, as for the rule lists.
  if (!f || GetData(f->Name())) return false;
  FData.push_back(std::move(f));
  return true;
}

TFunctionalData* TFunctionalContext::GetData(const String& name) const {
  // No nil test is needed here: Add never stores a nil record.
  for (const std::unique_ptr<TFunctionalData>& data : FData) {
    if (data->Name() == name) return data.get();
  }
  return nullptr;
}

}  // namespace Zuvevoru
