// Zuvevoru.Translator: TTranslator, the engine's facade. It owns the variables, the operations
// and the rule contexts of one user of the engine, checks equation text, reads it into an
// expression tree and turns the tree into the type-checked formula tree that calculates it.
#pragma once

#include <concepts>
#include <memory>
#include <span>
#include <string_view>

#include "core/formulae.hpp"
#include "core/operations.hpp"
#include "core/syntax_errors.hpp"
#include "core/variable_set.hpp"
#include "parsing/syntactic_expressions.hpp"

namespace Zuvevoru {

/// An owned list of formulas where a missing list differs from an empty one.
using TFormulaListPtr = std::unique_ptr<TFormulaList>;

/// The facade. Construction goes through Create, never through a bare constructor:
///
///   auto t = TTranslator::Create();           // or Create<TMyTranslator>(arguments...)
///
/// Create makes the object and then calls the virtual Initialize, which calls the six virtual
/// creators in slot order (variables, operations, derivatives, integrals, user functions,
/// expression context). A C++ constructor cannot reach a descendant's overrides, so this second
/// step is what lets a descendant override a creator to install another class, or set a field in
/// its own constructor before the inherited creator sees it nil. The constructor takes a key
/// that only Create can make, so no translator exists with its fields unset.
///
/// Ownership: the translator owns its sets and contexts; trees and formulas that it builds for
/// a caller are the caller's (unique_ptr). A formula refers to the translator's variables,
/// operators and functions, so it must not outlive the translator.
class TTranslator : public Rtl::TObject {
  ZORVAN_CLASS(TTranslator)

 protected:
  /// The permission to construct: only Create makes one; descendants pass it on.
  class TCreateKey {
    friend class TTranslator;
    TCreateKey() = default;
  };

 public:
  /// Makes nothing; Create calls Initialize afterwards.
  explicit TTranslator(TCreateKey) {}
  /// Frees the operations, the derivative, integral and user-function contexts, the expression
  /// context and last the variables, in this order.
  ~TTranslator() override;
  TTranslator(const TTranslator&) = delete;
  TTranslator& operator=(const TTranslator&) = delete;

  /// A new translator of class T, initialised: every field is set.
  template <std::derived_from<TTranslator> T = TTranslator, class... TArgs>
  static std::unique_ptr<T> Create(TArgs&&... args) {
    auto translator = std::make_unique<T>(TCreateKey{}, std::forward<TArgs>(args)...);
    translator->Initialize();
    return translator;
  }

  // --- properties ---
  TVariableSet* Variables() const { return FVariables.get(); }
  TOperationSet* Operations() const { return FOperations.get(); }
  /// 0 when there is no variable set.
  int VariableCount() const { return FVariables ? FVariables->VariableCount() : 0; }
  TExpressionContext* Context() const { return FEContext.get(); }
  TDerivativeContext* Derivatives() const { return FDerivatives.get(); }
  TIntegralContext* Integrals() const { return FIntegrals.get(); }
  TFunctionalContext* Functions() const { return FFunctions.get(); }

  /// The class-level outer scope, shared by all translators: plain names that a translator's
  /// own set lacks are looked up here. Nothing in the engine adds to it.
  static TVariableSet& GlobalVariables();

  // --- variables (names compared exactly, never validated) ---
  /// The set holds the name; false without a set.
  bool VariableExists(std::u16string_view name) const;
  /// Takes v over and owns it; false, with v left to the caller, when v is none or its name is
  /// already held.
  template <std::derived_from<TVariable> V>
  bool Add(std::unique_ptr<V>&& v) {
    if (v == nullptr || VariableExists(v->Name())) return false;
    CreateVariables();
    return FVariables->Add(std::move(v));
  }
  /// A real variable of that name and value; false, creating nothing, when the name is held.
  bool Add(const String& name, TFloat value);
  /// The same with a real array, matrix or block variable, which keeps the very array given.
  bool Add(const String& name, const TArray<TFloat>& value);
  bool Add(const String& name, const TArray<TArray<TFloat>>& value);
  bool Add(const String& name, const TArray<TArray<TArray<TFloat>>>& value);
  /// The variable of that name or at that position (from 0, in order of addition); none when
  /// absent, out of range or without a set.
  TVariable* Get(std::u16string_view name) const;
  TVariable* Get(int index) const;
  /// Takes the variable out of the set and hands it back alive; none when absent, out of range
  /// or without a set.
  std::unique_ptr<TVariable> Delete(std::u16string_view name);
  std::unique_ptr<TVariable> Delete(int index);
  /// Frees the set with every variable, then makes a new empty one through CreateVariables.
  void DeleteAll();

  // --- syntax, formulas, calculation ---
  /// TSyntax::Check: true, or raises ESyntax with the first failing rule's fault.
  static bool CheckSyntax(const String& value);
  /// The value of a literal text with its type: "NULL" (exactly) is the empty value with no
  /// type; otherwise the first literal evaluator that reads it; otherwise the reals that the
  /// literal makers write and no evaluator reads ("NaN", "-∞"). EUnknownLiteral otherwise.
  static TValue LiteralValue(const String& value, PTypeInfo& atype);

  /// The formula tree of an expression tree, which is neither changed nor taken; none for
  /// none. Every name, function and operator is resolved here; a failure leaves no formula.
  TFormulaPtr BuildExpressionFormula(const TBaseExpression* exp);
  /// The formula of each item in order (none for a none item); a failure frees those built.
  TFormulaList BuildExpressionList(std::span<const TExpressionPtr> list);
  /// Build in this translator's context, then BuildExpressionFormula; the tree is freed on
  /// every path. None for an empty text.
  TFormulaPtr BuildFormula(const String& value);
  /// One formula per text, same positions; a failure frees those built, the last first.
  TFormulaList BuildFormulae(std::span<const String> values);
  /// The same for a list; none for none.
  TFormulaListPtr BuildFormulaList(const TStrings* values);
  /// BuildFormula, then the formula's value; ENULLArgument ("Calculate", "value") when there
  /// is no formula (an empty text). No syntax check: call CheckSyntax first for that.
  TValue Calculate(const String& value);
  /// The value of a tree that stays the caller's; ENULLArgument ("Calculate", "expr") for none.
  TValue Calculate(const TBaseExpression* expr);
  /// Frees every formula of the list, the last first, then the list; fl ends none. The number
  /// of formulas freed (absent entries do not count); 0 for no list.
  static int DestroyFormulaList(TFormulaListPtr& fl);

 protected:
  // --- steps of construction, in slot order; each creates only when its field is none ---
  virtual void CreateVariables();
  virtual void CreateOperations();
  virtual void CreateDerivatives();
  virtual void CreateIntegrals();
  virtual void CreateFunctions();
  /// Over the derivative, integral and user-function contexts, in that order.
  virtual void CreateExpressionContext();
  /// The six creators above, in that order.
  virtual void Initialize();

  std::unique_ptr<TVariableSet> FVariables;
  std::unique_ptr<TOperationSet> FOperations;
  std::unique_ptr<TDerivativeContext> FDerivatives;
  std::unique_ptr<TIntegralContext> FIntegrals;
  std::unique_ptr<TFunctionalContext> FFunctions;
  std::unique_ptr<TExpressionContext> FEContext;

 private:
  /// A plain name in the own set, then in the outer scope; none when in neither.
  TVariable* FindVariable(const String& name) const;

  TFormulaPtr BuildLiteral(const TLiteralExpression& e);
  TFormulaPtr BuildVariable(const TVariableExpression& e);
  TFormulaPtr BuildIndexing(const TIndexingExpression& e);
  TFormulaPtr BuildFunction(const TFunctionExpression& e);
  TFormulaPtr BuildUnary(const TUnaryOperatorExpression& e);
  TFormulaPtr BuildBinary(const TBinaryOperationsExpression& e);
  TFormulaPtr BuildArray(const TArrayExpression& e);
  /// A sum or product over an index from its parts; every other implicit node from its
  /// explicit form.
  TFormulaPtr BuildImplicit(const TImplicitOperatorExpression& e);
  TFormulaPtr BuildSequence(const TImplicitSequenceExpression& e);
};

}  // namespace Zuvevoru
