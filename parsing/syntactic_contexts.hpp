// Zuvevoru.Syntactic.Expressions, contexts: the expression context (the registries a tree
// consults) and the registries of derivative rules, function integrals, integrators and user
// functions, with the rule bases they hold.
//
// This is the part the expression tree needs now: lookups by key, the integrator list in trial
// order and the user-function records, each registry owning what it holds. The automatic
// filling from the class registry, removal, replacement and the intermediate rule bases are to
// be completed here together with the rule registries.
#pragma once

#include <memory>
#include <vector>

#include "core/rtl/types.hpp"
#include "parsing/syntactic_expressions_base.hpp"

namespace Zuvevoru {

class TFunctionExpression;

// --- rule bases ---------------------------------------------------------------------------------

/// The derivative rule of one function key (name, parameter count, argument count).
class TFunctionalDerivative : public Rtl::TObject {
  ZORVAN_CLASS(TFunctionalDerivative)

 public:
  virtual String FunctionName() const = 0;
  virtual int ParameterCount() const = 0;
  virtual int ArgumentCount() const = 0;
  /// A new tree: the derivative of the call (whose counts are the rule's) by vName.
  virtual TExpressionPtr Derivative(const TFunctionExpression& afunction,
                                    const String& vName) const = 0;
};

/// The integral rule of one function key.
class TFunctionalIntegral : public Rtl::TObject {
  ZORVAN_CLASS(TFunctionalIntegral)

 public:
  virtual String FunctionName() const = 0;
  virtual int ParameterCount() const = 0;
  virtual int ArgumentCount() const = 0;
  /// A new tree: the integral of the call by vName.
  virtual TExpressionPtr Integral(const TFunctionExpression& afunction,
                                  const String& vName) const = 0;
  /// The rule applies to any argument, not only to the variable or a linear form of it.
  virtual bool Overrides() const { return false; }
};

/// Integrates a whole expression: a new tree, or nil when it does not apply. It neither changes
/// nor keeps expr. Integrate tries the three families below, each in its own pass.
class TIntegrator : public Rtl::TObject {
  ZORVAN_CLASS(TIntegrator)

 public:
  virtual TExpressionPtr Integral(const TBaseExpression& expr, const String& vName) const = 0;
};

class TTemplateIntegrator : public TIntegrator {
  ZORVAN_CLASS(TTemplateIntegrator)
};

class TSimplifyIntegrator : public TIntegrator {
  ZORVAN_CLASS(TSimplifyIntegrator)
};

class TAlgorithmIntegrator : public TIntegrator {
  ZORVAN_CLASS(TAlgorithmIntegrator)
};

// --- registries ---------------------------------------------------------------------------------

/// Derivative rules in registration order, one per key.
class TDerivativeContext {
 public:
  TDerivativeContext() = default;
  TDerivativeContext(const TDerivativeContext&) = delete;
  TDerivativeContext& operator=(const TDerivativeContext&) = delete;

  /// Appends and owns d, unless a rule of d's key is present (then d stays with the caller and
  /// the answer is false). A nil d adds nothing.
  bool Add(std::unique_ptr<TFunctionalDerivative>&& d);
  int FunctionCount() const { return static_cast<int>(FFunctions.size()); }
  /// The first rule of the key; nil when none.
  TFunctionalDerivative* GetValues(const String& func, int pcount, int acount) const;

 private:
  std::vector<std::unique_ptr<TFunctionalDerivative>> FFunctions;
};

/// Function-integral rules by key, and the integrators in trial order.
class TIntegralContext {
 public:
  TIntegralContext() = default;
  TIntegralContext(const TIntegralContext&) = delete;
  TIntegralContext& operator=(const TIntegralContext&) = delete;

  /// As TDerivativeContext::Add.
  bool Add(std::unique_ptr<TFunctionalIntegral>&& i);
  /// Appends and owns i, unless an integrator of exactly its class is present.
  bool Add(std::unique_ptr<TIntegrator>&& i);
  int FunctionCount() const { return static_cast<int>(FFunctions.size()); }
  int IntegratorCount() const { return static_cast<int>(FIntegrators.size()); }
  TFunctionalIntegral* GetValues(const String& func, int pcount, int acount) const;
  /// The integrator at index (from 0, in trial order); nil outside the list.
  TIntegrator* GetIntegrators(int index) const;

 private:
  std::vector<std::unique_ptr<TFunctionalIntegral>> FFunctions;
  std::vector<std::unique_ptr<TIntegrator>> FIntegrators;
};

/// One user-defined function: its name, formal variables and body text.
class TFunctionalData {
 public:
  TFunctionalData(String aName, TStrings vars, String f);

  const String& Name() const { return FName; }
  const TStrings& Variables() const { return FVariables; }
  const String& Formula() const { return FFormula; }

 private:
  String FName;
  TStrings FVariables;
  String FFormula;
};

/// The user-defined functions, unique by exact name.
class TFunctionalContext {
 public:
  TFunctionalContext() = default;
  TFunctionalContext(const TFunctionalContext&) = delete;
  TFunctionalContext& operator=(const TFunctionalContext&) = delete;

  /// Appends and owns f, unless a record of that name exists (f stays with the caller).
  bool Add(std::unique_ptr<TFunctionalData>&& f);
  /// The record of that name; nil when none.
  TFunctionalData* GetData(const String& name) const;

 private:
  std::vector<std::unique_ptr<TFunctionalData>> FData;
};

/// The registries a tree consults; each may be nil, none is owned.
class TExpressionContext {
 public:
  TExpressionContext(TDerivativeContext* d, TIntegralContext* i, TFunctionalContext* f)
      : FDerivatives(d), FIntegrals(i), FFunctions(f) {}

  TDerivativeContext* Derivatives() const { return FDerivatives; }
  TIntegralContext* Integrals() const { return FIntegrals; }
  TFunctionalContext* Functions() const { return FFunctions; }

 private:
  TDerivativeContext* FDerivatives;
  TIntegralContext* FIntegrals;
  TFunctionalContext* FFunctions;
};

}  // namespace Zuvevoru
