// Zuvevoru.Syntactic.Expressions, contexts: the registries that symbolic operations consult -
// derivative rules, function integrals and integrators, user functions - the expression context
// that bundles them, the automatic registries that fill themselves from the class order, and
// the rule bases that outside rule families derive from.
//
// Ownership: a registry owns the rules, integrators and records it holds; TExpressionContext
// owns none of the registries; a rule owns nothing and keeps no state.
#pragma once

#include <concepts>
#include <memory>
#include <span>
#include <vector>

#include "algebra/syntactic_expressions_base.hpp"
#include "core/limits.hpp"
#include "core/rtl/types.hpp"
#include "core/utilities_operators.hpp"

namespace Zuvevoru {

class TFunctionExpression;

// --- derivative rule bases ---------------------------------------------------------------------
//
// A rule class answers its key (FunctionName, ParameterCount, ArgumentCount; the same answers
// every time) and a static IsRealized; the automatic context instantiates it without arguments.
// The bases here declare no IsRealized, so only a class that declares one (or inherits one from
// a class of its own family) is ever instantiated.

/// The derivative rule of one function key.
class TFunctionalDerivative : public Rtl::TObject {
  ZORVAN_CLASS(TFunctionalDerivative)

 public:
  virtual String FunctionName() const = 0;
  virtual int ParameterCount() const = 0;
  virtual int ArgumentCount() const = 0;
  /// A new tree, owned by the caller: the derivative by vName of the call, whose counts are the
  /// rule's.
  virtual TExpressionPtr Derivative(const TFunctionExpression& afunction,
                                    const String& vName) const = 0;
};

/// The chain rule on the first argument: 0 when it is free of vName, else the outer derivative
/// times the argument's derivative.
class TCompositeFunctionalDerivative : public TFunctionalDerivative {
  ZORVAN_CLASS(TCompositeFunctionalDerivative)

 public:
  TExpressionPtr Derivative(const TFunctionExpression& afunction,
                            const String& vName) const override;
  /// The derivative of the function at its first argument, as a new tree.
  virtual TExpressionPtr OuterDerivative(const TFunctionExpression& f) const = 0;
};

/// The chain rule after checking that no parameter depends on the variable
/// (EFunctionDerivativeParameter with the function's name otherwise).
class TCompositeParametricDerivative : public TCompositeFunctionalDerivative {
  ZORVAN_CLASS(TCompositeParametricDerivative)

 public:
  TExpressionPtr Derivative(const TFunctionExpression& afunction,
                            const String& vName) const override;
};

/// A function of one argument and no parameters, f(u): the rule gives f' at u.
class TSimpleFunctionalDerivative : public TCompositeFunctionalDerivative {
  ZORVAN_CLASS(TSimpleFunctionalDerivative)

 public:
  int ParameterCount() const override { return 0; }
  int ArgumentCount() const override { return 1; }
  /// DerivativeOf a simplified copy of the first argument.
  TExpressionPtr OuterDerivative(const TFunctionExpression& f) const override;
  /// f' at u, taking u.
  virtual TExpressionPtr DerivativeOf(TExpressionPtr u) const = 0;
};

/// f{p}(u): the rule gives the derivative by u at (p, u).
class TParametricFunctionalDerivative : public TCompositeParametricDerivative {
  ZORVAN_CLASS(TParametricFunctionalDerivative)

 public:
  int ParameterCount() const override { return 1; }
  int ArgumentCount() const override { return 1; }
  /// DerivativeOf simplified copies of the parameter and the argument.
  TExpressionPtr OuterDerivative(const TFunctionExpression& f) const override;
  virtual TExpressionPtr DerivativeOf(TExpressionPtr p, TExpressionPtr u) const = 0;
};

/// f{p1 p2}(u).
class TBiparametricFunctionalDerivative : public TCompositeParametricDerivative {
  ZORVAN_CLASS(TBiparametricFunctionalDerivative)

 public:
  int ParameterCount() const override { return 2; }
  int ArgumentCount() const override { return 1; }
  /// DerivativeOf simplified copies of both parameters and the argument.
  TExpressionPtr OuterDerivative(const TFunctionExpression& f) const override;
  virtual TExpressionPtr DerivativeOf(TExpressionPtr p1, TExpressionPtr p2,
                                      TExpressionPtr u) const = 0;
};

/// The chain rule on the first two arguments: the sum of both chain terms.
class TBicompositeFunctionalDerivative : public TFunctionalDerivative {
  ZORVAN_CLASS(TBicompositeFunctionalDerivative)

 public:
  TExpressionPtr Derivative(const TFunctionExpression& afunction,
                            const String& vName) const override;
  virtual TExpressionPtr FirstOuterDerivative(const TFunctionExpression& f) const = 0;
  virtual TExpressionPtr SecondOuterDerivative(const TFunctionExpression& f) const = 0;
};

/// f(u, v): the rule gives both partial derivatives at (u, v).
class TBinaryFunctionalDerivative : public TBicompositeFunctionalDerivative {
  ZORVAN_CLASS(TBinaryFunctionalDerivative)

 public:
  int ParameterCount() const override { return 0; }
  int ArgumentCount() const override { return 2; }
  /// FirstPartial of simplified copies of both arguments.
  TExpressionPtr FirstOuterDerivative(const TFunctionExpression& f) const override;
  /// SecondPartial of new simplified copies of both arguments.
  TExpressionPtr SecondOuterDerivative(const TFunctionExpression& f) const override;
  virtual TExpressionPtr FirstPartial(TExpressionPtr u, TExpressionPtr v) const = 0;
  virtual TExpressionPtr SecondPartial(TExpressionPtr u, TExpressionPtr v) const = 0;
};

// --- function-integral rule bases ------------------------------------------------------------

/// The integral rule of one function key.
class TFunctionalIntegral : public Rtl::TObject {
  ZORVAN_CLASS(TFunctionalIntegral)

 public:
  virtual String FunctionName() const = 0;
  virtual int ParameterCount() const = 0;
  virtual int ArgumentCount() const = 0;
  /// A new tree, owned by the caller: the integral by vName of the call.
  virtual TExpressionPtr Integral(const TFunctionExpression& afunction,
                                  const String& vName) const = 0;
  /// The rule applies to a call of one argument whatever that argument is; otherwise only to
  /// the variable itself or a linear form a·x + b of it. False unless a rule says otherwise.
  virtual bool Overrides() const { return false; }
};

/// f(u): the rule gives the antiderivative at u.
class TSimpleFunctionalIntegral : public TFunctionalIntegral {
  ZORVAN_CLASS(TSimpleFunctionalIntegral)

 public:
  int ParameterCount() const override { return 0; }
  int ArgumentCount() const override { return 1; }
  /// IntegralOf a plain copy of the first argument.
  TExpressionPtr Integral(const TFunctionExpression& afunction, const String& vName) const override;
  virtual TExpressionPtr IntegralOf(TExpressionPtr u) const = 0;
};

/// The parameter check of parametric integrals.
class TBaseParametricFunctionalIntegral : public TFunctionalIntegral {
  ZORVAN_CLASS(TBaseParametricFunctionalIntegral)

 public:
  /// Raises EFunctionIntegralParameter with the function's name when a parameter of f depends
  /// on vName.
  virtual void CheckParameters(const TFunctionExpression& f, const String& vName) const;
};

/// f{p}(u).
class TParametricFunctionalIntegral : public TBaseParametricFunctionalIntegral {
  ZORVAN_CLASS(TParametricFunctionalIntegral)

 public:
  int ParameterCount() const override { return 1; }
  int ArgumentCount() const override { return 1; }
  /// CheckParameters, then IntegralOf plain copies of the parameter and the argument.
  TExpressionPtr Integral(const TFunctionExpression& afunction, const String& vName) const override;
  virtual TExpressionPtr IntegralOf(TExpressionPtr p, TExpressionPtr u) const = 0;
};

// --- integrators --------------------------------------------------------------------------------

/// Integrates a whole expression. TBaseExpression::Integrate asks the three families below in
/// three passes; an integrator of none of them is never asked.
class TIntegrator : public Rtl::TObject {
  ZORVAN_CLASS(TIntegrator)

 public:
  /// A new tree owned by the caller, or nil when the integrator does not apply. It neither
  /// changes nor keeps expr.
  virtual TExpressionPtr Integral(const TBaseExpression& expr, const String& vName) const = 0;

  /// The integrator nesting on this thread now.
  static int Nesting();

 protected:
  /// expr.Integrate (vName) one integrator level deeper; nil beyond MaxIntegratorNesting. Every
  /// integrator that integrates again goes through it.
  static TExpressionPtr IntegrateNested(const TBaseExpression& expr, const String& vName);
};

/// The class of an integrator (TIntegrator or a descendant).
using TIntegratorClass = Rtl::TClass;

/// The base of every match result of an integrator.
class TMatchData : public Rtl::TObject {
  ZORVAN_CLASS(TMatchData)
};

/// Matches a template, then integrates the match.
class TTemplateIntegrator : public TIntegrator {
  ZORVAN_CLASS(TTemplateIntegrator)

 public:
  /// IntegrateMatch when MatchTemplate matches, else nil; the match is freed in every case.
  TExpressionPtr Integral(const TBaseExpression& expr, const String& vName) const override;
  /// Nil when expr does not fit the template.
  virtual std::unique_ptr<TMatchData> MatchTemplate(const TBaseExpression& expr,
                                                    const String& vName) const = 0;
  virtual TExpressionPtr IntegrateMatch(const TBaseExpression& expr, const TMatchData& match,
                                        const String& vName) const = 0;
};

/// A template over one named function.
class TFunctionTemplateIntegrator : public TTemplateIntegrator {
  ZORVAN_CLASS(TFunctionTemplateIntegrator)

 public:
  /// Asked by the concrete integrator only.
  virtual String TemplateFunction() const = 0;
};

/// A template over two named functions.
class TFunction2TemplateIntegrator : public TFunctionTemplateIntegrator {
  ZORVAN_CLASS(TFunction2TemplateIntegrator)

 public:
  virtual String SecondTemplateFunction() const = 0;
};

/// Rewrites the expression into one that integrates more easily, then integrates that.
class TSimplifyIntegrator : public TIntegrator {
  ZORVAN_CLASS(TSimplifyIntegrator)

 public:
  /// Nil when Rewrite gives nil; else the rewrite (given expr's context when it has none)
  /// integrated one nesting level deeper; the rewrite is freed in every case.
  TExpressionPtr Integral(const TBaseExpression& expr, const String& vName) const override;
  /// A new tree equal to expr, or nil when the integrator does not apply.
  virtual TExpressionPtr Rewrite(const TBaseExpression& expr, const String& vName) const = 0;
};

/// A rewrite of calls of one named function.
class TFunctionSimplifyIntegrator : public TSimplifyIntegrator {
  ZORVAN_CLASS(TFunctionSimplifyIntegrator)

 public:
  virtual String RewrittenFunction() const = 0;
};

/// A rewrite of one operation.
class TOperationSimplifyIntegrator : public TSimplifyIntegrator {
  ZORVAN_CLASS(TOperationSimplifyIntegrator)

 public:
  virtual TOperatorType Op() const = 0;
};

/// Integrators that follow an algorithm of their own.
class TAlgorithmIntegrator : public TIntegrator {
  ZORVAN_CLASS(TAlgorithmIntegrator)
};

/// A substitution x -> u: the integrand f in x, the new variable u, g (u written in x) and h (x
/// written in u).
class TSubstituteData : public Rtl::TObject {
  ZORVAN_CLASS(TSubstituteData)

 public:
  TSubstituteData() = default;
  /// Frees g, then h.
  ~TSubstituteData() override;

  const TBaseExpression* f = nullptr;  // the integrand; not owned
  String x;
  String u;
  TExpressionPtr g;
  TExpressionPtr h;
};

/// A substitution found by a match, which it owns.
class TMatchSubstituteData : public TSubstituteData {
  ZORVAN_CLASS(TMatchSubstituteData)

 public:
  TMatchSubstituteData() = default;
  /// Frees the match, then what the parent frees.
  ~TMatchSubstituteData() override;

  std::unique_ptr<TMatchData> match;
};

/// Integrates by substitution.
class TSubstituteIntegrator : public TAlgorithmIntegrator {
  ZORVAN_CLASS(TSubstituteIntegrator)

 public:
  /// Substitute; integrate the substituted integrand by the new variable one nesting level
  /// deeper; write the result back in the old variable (every u becomes a copy of g). Nil when
  /// there is no substitution or no integral.
  TExpressionPtr Integral(const TBaseExpression& expr, const String& vName) const override;
  /// Nil when no substitution applies.
  virtual std::unique_ptr<TSubstituteData> Substitute(const TBaseExpression& expr,
                                                      const String& vName) const = 0;
  /// The integrand in the new variable data.u, as a new tree with a context.
  virtual TExpressionPtr SubstitutedIntegrand(const TSubstituteData& data) const = 0;
};

/// A substitution found by matching.
class TMatchSubstituteIntegrator : public TSubstituteIntegrator {
  ZORVAN_CLASS(TMatchSubstituteIntegrator)

 public:
  /// MatchSubstitution; nil gives nil; else the data over the match, expr, vName and a new
  /// variable name (NewVariableName, with '_' appended while expr names it), completed by
  /// CompleteSubstitution.
  std::unique_ptr<TSubstituteData> Substitute(const TBaseExpression& expr,
                                              const String& vName) const override;
  virtual std::unique_ptr<TMatchData> MatchSubstitution(const TBaseExpression& expr,
                                                        const String& vName) const = 0;
  /// Sets g and h.
  virtual void CompleteSubstitution(TMatchSubstituteData& data) const = 0;
};

/// "subst___" + x + "_" + a process-wide count that starts at 0 and grows by one per call. An
/// equation may hold such a name too: a substitution makes it fresh against its integrand.
String NewVariableName(const String& x);

// --- registries ---------------------------------------------------------------------------------
//
// The rule lists hold no nil items; an empty list stands for the absent one (the count is 0
// either way). Add takes a rule only when it accepts it, so a refused rule stays with the
// caller. Every name comparison is exact and case-sensitive.

/// Derivative rules in registration order, one per key.
class TDerivativeContext : public Rtl::TObject {
  ZORVAN_CLASS(TDerivativeContext)

 public:
  using TRules = std::vector<std::unique_ptr<TFunctionalDerivative>>;

  TDerivativeContext() = default;
  /// Frees every rule, from the last to the first.
  ~TDerivativeContext() override;

  const TRules& FunctionDerivatives() const { return FFunctions; }
  int FunctionCount() const { return static_cast<int>(FFunctions.size()); }

  /// False when a rule of d's key is present or d is nil (d stays with the caller); else d is
  /// appended and owned.
  virtual bool Add(std::unique_ptr<TFunctionalDerivative>&& d);
  /// Add for a rule held by its own class; on refusal the caller still holds it.
  template <std::derived_from<TFunctionalDerivative> T>
  requires(!std::same_as<T, TFunctionalDerivative>) bool Add(std::unique_ptr<T>&& d);
  /// d takes the place of the rule of its key (which is freed), or is appended when there is
  /// none. A nil d changes nothing.
  virtual void SetDerivative(std::unique_ptr<TFunctionalDerivative> d);
  /// Removes and frees the first rule of the key; false when there is none.
  virtual bool Remove(const String& func, int pcount, int acount);
  /// Removes and frees the rule at index; false outside 0 .. FunctionCount - 1.
  virtual bool Remove(int index);
  /// Frees every rule, from the last to the first.
  virtual void Clear();
  /// Clear (the automatic context fills itself again).
  virtual void UpdateDefault();

  /// The first rule in list order with that key; nil when none.
  TFunctionalDerivative* GetValues(const String& func, int pcount, int acount) const;

 protected:
  /// Replaces the list, freeing the former rules from the last to the first.
  void ReplaceRules(TRules rules);

 private:
  TRules FFunctions;
};

/// A derivative context that holds one new instance of each realized derivative-rule class of
/// the class order, from construction on.
class TAutoDerivativeContext : public TDerivativeContext {
  ZORVAN_CLASS(TAutoDerivativeContext)

 public:
  /// Fills itself (UpdateDefault).
  TAutoDerivativeContext();

  /// Clear, then RegisterDerivatives.
  void UpdateDefault() override;
  /// A new list of one instance of every class strictly below TFunctionalDerivative, in the
  /// class order, that declares or inherits IsRealized, is not generic and answers true; a
  /// class whose IsRealized or construction raises an engine exception is left out without a
  /// message (what the standard library raises passes on). No key check: of two rules with one
  /// key, lookups find the one enumerated first.
  virtual void RegisterDerivatives();
};

/// Function-integral rules by key, and the integrators in trial order.
class TIntegralContext : public Rtl::TObject {
  ZORVAN_CLASS(TIntegralContext)

 public:
  using TRules = std::vector<std::unique_ptr<TFunctionalIntegral>>;
  using TIntegrators = std::vector<std::unique_ptr<TIntegrator>>;

  TIntegralContext() = default;
  /// Clear.
  ~TIntegralContext() override;

  const TRules& FunctionIntegrals() const { return FFunctions; }
  const TIntegrators& ExpressionIntegrators() const { return FIntegrators; }
  int FunctionCount() const { return static_cast<int>(FFunctions.size()); }
  int IntegratorCount() const { return static_cast<int>(FIntegrators.size()); }

  /// As TDerivativeContext::Add.
  virtual bool Add(std::unique_ptr<TFunctionalIntegral>&& i);
  template <std::derived_from<TFunctionalIntegral> T>
  requires(!std::same_as<T, TFunctionalIntegral>) bool Add(std::unique_ptr<T>&& i);
  /// False when an integrator of exactly i's class is present (a descendant class is another
  /// class) or i is nil; else appended and owned.
  virtual bool Add(std::unique_ptr<TIntegrator>&& i);
  template <std::derived_from<TIntegrator> T>
  requires(!std::same_as<T, TIntegrator>) bool Add(std::unique_ptr<T>&& i);
  /// As TDerivativeContext::SetDerivative.
  virtual void SetIntegral(std::unique_ptr<TFunctionalIntegral> i);
  /// As in the derivative context, on the function-integral rules.
  virtual bool Remove(const String& func, int pcount, int acount);
  virtual bool Remove(int index);
  /// Removes and frees the first integrator of exactly that class; false when there is none.
  virtual bool Remove(TIntegratorClass ic);
  /// Frees the function-integral rules from the last to the first, then the integrators.
  virtual void Clear();
  /// Clear (the automatic context fills itself again).
  virtual void UpdateDefault();

  /// The first function-integral rule with that key; nil when none.
  TFunctionalIntegral* GetValues(const String& func, int pcount, int acount) const;
  /// The integrator at index (from 0, in trial order); nil outside the list.
  TIntegrator* GetIntegrators(int index) const;

 protected:
  void ReplaceRules(TRules rules);
  void ReplaceIntegrators(TIntegrators integrators);

 private:
  TRules FFunctions;
  TIntegrators FIntegrators;
};

/// An integral context that holds one new instance of each realized function-integral class
/// and of each realized integrator class of the class order, from construction on.
class TAutoIntegralContext : public TIntegralContext {
  ZORVAN_CLASS(TAutoIntegralContext)

 public:
  TAutoIntegralContext();

  /// Clear, then RegisterIntegrals, then RegisterIntegrators.
  void UpdateDefault() override;
  /// As TAutoDerivativeContext::RegisterDerivatives, below TFunctionalIntegral.
  virtual void RegisterIntegrals();
  /// The same below TIntegrator; the class order is the trial order.
  virtual void RegisterIntegrators();
};

/// One user-defined function: its name, formal variables and body text.
class TFunctionalData : public Rtl::TObject {
  ZORVAN_CLASS(TFunctionalData)

 public:
  TFunctionalData(String aName, TStrings vars, String f);

  const String& Name() const { return FName; }
  const TStrings& Variables() const { return FVariables; }
  const String& Formula() const { return FFormula; }

  /// vars are exactly the formal variables, in order.
  bool CheckVariables(std::span<const String> vars) const;
  /// The call form over the variables, "->", the body: f(x y)->x+y.
  String ToString() const override;

 private:
  String FName;
  TStrings FVariables;
  String FFormula;
};

/// The user-defined functions, unique by exact name, in the order they were added.
class TFunctionalContext : public Rtl::TObject {
  ZORVAN_CLASS(TFunctionalContext)

 public:
  TFunctionalContext() = default;

  /// False when a record of that name exists or f is nil (f stays with the caller); else f is
  /// appended and owned.
  bool Add(std::unique_ptr<TFunctionalData>&& f);
  /// The record of that name; nil when none.
  TFunctionalData* GetData(const String& name) const;
  /// Removes and frees the record of that name; false when there is none.
  bool Remove(const String& aName);
  void Clear();
  /// Each record's ToString followed by a carriage return (code 13); empty for none.
  String Print() const;
  int Count() const { return static_cast<int>(FData.size()); }

 private:
  std::vector<std::unique_ptr<TFunctionalData>> FData;
};

/// The registries a tree consults; each may be nil, none is owned.
class TExpressionContext : public Rtl::TObject {
  ZORVAN_CLASS(TExpressionContext)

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

// --- template members ---------------------------------------------------------------------------

namespace Detail {
/// Offers a rule held by its own class to an Add that takes the base: the rule moves only when
/// Add accepts it.
template <class TBase, class T, class TAdd>
bool AddDerived(std::unique_ptr<T>& rule, TAdd add) {
  std::unique_ptr<TBase> held(rule.release());
  const bool added = add(std::move(held));
  if (!added) rule.reset(static_cast<T*>(held.release()));
  return added;
}
}  // namespace Detail

template <std::derived_from<TFunctionalDerivative> T>
requires(!std::same_as<T, TFunctionalDerivative>) bool TDerivativeContext::Add(
    std::unique_ptr<T>&& d) {
  return Detail::AddDerived<TFunctionalDerivative>(
      d, [this](std::unique_ptr<TFunctionalDerivative>&& b) { return Add(std::move(b)); });
}

template <std::derived_from<TFunctionalIntegral> T>
requires(!std::same_as<T, TFunctionalIntegral>) bool TIntegralContext::Add(std::unique_ptr<T>&& i) {
  return Detail::AddDerived<TFunctionalIntegral>(
      i, [this](std::unique_ptr<TFunctionalIntegral>&& b) { return Add(std::move(b)); });
}

template <std::derived_from<TIntegrator> T>
requires(!std::same_as<T, TIntegrator>) bool TIntegralContext::Add(std::unique_ptr<T>&& i) {
  return Detail::AddDerived<TIntegrator>(
      i, [this](std::unique_ptr<TIntegrator>&& b) { return Add(std::move(b)); });
}

}  // namespace Zuvevoru
