// Zuvevoru.Translator: TTranslator, the engine's facade. It owns the variables, the operations
// and the rule contexts of one user of the engine, checks equation text, reads it into an
// expression tree and turns the tree into the type-checked formula tree that calculates it; it
// also gives the symbolic operations on text, the user functions, and the one-command
// interpreter with its reports.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "algebra/syntactic_expressions.hpp"
#include "core/budget.hpp"
#include "core/formulae.hpp"
#include "core/limits.hpp"
#include "core/operations.hpp"
#include "core/syntax_errors.hpp"
#include "core/variable_set.hpp"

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
  /// Equations read the name as a literal, never as a variable: a literal evaluator takes it
  /// (e, π, Pi, I, True, False, Inf, ...), or it is "NULL", the empty value.
  static bool IsLiteralName(std::u16string_view name);
  /// The message that refuses a literal name (IsLiteralName) as the name of a variable, a FOR
  /// variable or a function parameter: "Invalid name - e. Equations read it as a literal.",
  /// "Invalid name - NULL. It stands for no value."
  static String LiteralNameMessage(std::u16string_view name);
  /// The operation set has a function of that name, or the operator table an operator of that
  /// sign: equations and the engine's own texts (a derivative's, an integral's) read it so.
  bool IsBuiltInName(std::u16string_view name) const;
  /// The message that refuses a built-in name (IsBuiltInName) as the name of a user function:
  /// "Invalid name - cos. It names a built-in function or operator."
  static String BuiltInNameMessage(std::u16string_view name);
  /// How an equation reads a text given as the name of a variable from outside (a command
  /// line, a grid of variables): as that variable only when it is a valid name (TParser::
  /// IsValidName) that no literal takes (IsLiteralName). "2q", "y " and "" are no names,
  /// "NULL" is the empty value, e, π, Pi, I, True, Inf, ... are literals.
  enum class TNameUse { nuVariable, nuInvalid, nuLiteral, nuNoValue };
  static TNameUse VariableNameUse(std::u16string_view name);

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

  // --- symbolic operations and user functions (translator_symbolic.cpp) ---
  // Texts are read with Build in this translator's context; trees built from text are freed on
  // every path, trees passed in stay the caller's and unchanged (but for Evaluate's).
  /// The simplified text; an empty text (no tree) comes back unchanged.
  String Simplify(const String& value) const;
  /// The text with every implicit operation in its explicit form; the text itself when there is
  /// none.
  String Explicit(const String& value) const;
  /// Puts the values of the variables in place of their names in the tree, in order, and
  /// answers whether anything was replaced; false for no variables or no tree. The root itself
  /// may be replaced: expr is then the new root and the former one is freed. A variable whose
  /// value type is none of the twelve raises EWrongArgument before anything changes; an empty
  /// array variable has no literal and replaces nothing.
  static bool Evaluate(std::span<TVariable* const> values, TExpressionPtr& expr);
  /// The text with the values put in; the text unchanged when nothing was replaced.
  static String Evaluate(std::span<TVariable* const> values, TExpressionContext* context,
                         const String& value);
  /// The text version within a command: an array's value is written out at every place it
  /// goes to, and the rounds of that (rounds, counted as a FOR round counts its nodes and its
  /// report) are taken from the command's before anything is written; EZuvevoru
  /// (TRoundsScope::Refusal) when fewer are left.
  String EvaluateCharged(std::span<TVariable* const> values, const String& value) const;
  /// The variable names of the tree in order of first appearance.
  static TStrings VariableNames(const TBaseExpression* expr);
  static TStrings VariableNames(TExpressionContext* context, const String& value);
  /// The simplified derivative as a new tree; none for none.
  TExpressionPtr Derivative(const TBaseExpression* expr, const String& vName) const;
  /// The text of the derivative of the simplified formula; empty for an empty formula.
  String Derivative(const String& formula, const String& vName) const;
  /// The order-th derivative (order 0: the simplified formula). A negative order raises
  /// ENonnegativeValue ("N-th derivative"); the steps are those of a derivative written with ∂
  /// (ExpressionDetail::DerivativeSteps: within the budget of MaxExpansionNodes, and no more
  /// once a step gives 0). Order 1 is the derivative above.
  String Derivative(const String& formula, const String& vName, int order) const;
  /// The derivative by each name in turn, bounded as above.
  String Derivative(const String& formula, std::span<const String> vNames) const;
  /// The simplified antiderivative as a new tree; none for none. EExpressionIntegral when no
  /// rule integrates it.
  TExpressionPtr Integral(const TBaseExpression* expr, const String& vName) const;
  String Integral(const String& formula, const String& vName) const;
  /// F(x2) - F(x1) simplified, for the antiderivative F; none when a tree is none.
  TExpressionPtr Integral(const TBaseExpression* expr, const TBaseExpression* x1,
                          const TBaseExpression* x2, const String& vName) const;
  /// The text of the definite integral; empty when a text builds no tree.
  String Integral(const String& formula, const String& vName, const String& x1,
                  const String& x2) const;
  /// The value of F(x2) - F(x1); ENULLArgument ("Integrate", "integral") when there is none.
  TValue Integrate(const TBaseExpression* expr, const TBaseExpression* x1,
                   const TBaseExpression* x2, const String& vName);
  /// The same from texts; a text that builds no tree raises ENULLArgument naming "expr", "x1"
  /// or "x2", in that order.
  TValue Integrate(const String& formula, const String& vName, const String& x1, const String& x2);
  /// Defines the user function aName(vars) -> f. Raises, in this order: EInvalidName for the
  /// name, EZuvevoru for a built-in name (IsBuiltInName), then for each variable EInvalidName,
  /// a literal name's or a duplicate's EZuvevoru, ESyntax for f, EZuvevoru for an empty f or
  /// when a function of that name exists, and last what the tree builder raises for f (read as
  /// every call reads it) or EVariableNotFound for a name in it that no variable takes (NULL).
  bool AddFunction(const String& aName, const String& f, std::span<const String> vars);
  /// Removes and frees the user function; false when there is none.
  bool RemoveFunction(const String& aName);
  void ClearFunctions();

  // --- the one-command interpreter (translator_run.cpp) and its reports
  // (translator_reports.cpp) ---
  /// Runs one command: a statement, an assignment or an equation. Never raises: a failure is a
  /// false result with the exception's message in msg, the engine's and the standard
  /// library's alike. IF and FOR run their statements through Run again, at most
  /// MaxStatementDepth statements deep; one outermost command runs at most FMaxRunRounds rounds
  /// of sums, products and FOR loops together, each counting what it costs (a FOR round by its
  /// statement's length before it runs, and by the nodes it made and its report where they
  /// count more, TNodeCharge), and the round past it fails unrun. A report keeps at most
  /// MaxReportLength characters: a longer one is cut to its first characters, a line saying
  /// that the rest is left out, and its last line (so a failed command's report ends in its
  /// failure), the same for every command.
  bool Run(const String& command, String& msg);
  /// The handlers below raise what the steps under them raise; Run turns it into its message.
  bool RunStatement(const String& command, const String& sName, std::span<const String> prms,
                    std::span<const String> args, String& msg);
  bool RunFunctionAssignment(const String& name, std::span<const String> vars, const String& right,
                             String& msg);
  bool RunAssignment(const String& name, std::span<const String> indexes, const String& left,
                     const String& right, String& msg);
  /// One index per text; an empty text is -1 (a free index). EIndexValue for a value that is
  /// no 32-bit integer.
  std::vector<int> EvaluateIndices(std::span<const String> indexes);
  bool RunIf(const String& condition, const String& first, const String& second, String& msg);
  bool EvaluateRangeValue(const String& text, int& value, String& msg);
  bool RunFor(const String& v, const String& a, const String& b, const String& statement,
              String& msg);
  bool RunDerivative(const String& v, const String& expr, String& msg);
  bool RunIntegral(const String& v, const String& expr, String& msg);
  bool RunEvaluate(std::span<const String> items, const String& expr, String& msg);
  bool RunPrint(const String& item, String& msg);

  /// "Translator: ", the operation set's print and the variable set's print.
  String Print() const;
  String PrintVariables() const;
  String PrintFunctions() const;
  String PrintOperators() const;
  /// "User Functions:", a carriage return, each definition followed by a carriage return.
  String PrintUserFunctions() const;
  /// The 38 operator types with their sign, arity, position and whether a derivative exists.
  static String PrintOperatorTypes();
  /// Each derivative rule's call over a, b, .. and x, y, .. with its derivative by x.
  String PrintDerivatives() const;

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
  /// The budgets of one outermost operation (a Calculate, a symbolic operation, a command of
  /// Run; TWorkScope): the rounds of its sums, products and FOR loops
  /// together (MaxCalculationRounds) and the nodes of its expansions (MaxExpansionNodes); a
  /// descendant may lower them.
  std::int64_t FMaxRunRounds = MaxCalculationRounds;
  std::int64_t FMaxExpansionNodes = MaxExpansionNodes;

 private:
  /// The body of a new user function read as its calls read it; raises what AddFunction
  /// raises for it last.
  void CheckBody(const String& f) const;
  /// Run of one command without the cut of its report.
  bool RunCommand(const String& command, String& msg);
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
  /// A definite integral: its explicit form, given where its integrand has a value between the
  /// limits (TDefiniteIntegralFormula).
  TFormulaPtr BuildDefiniteIntegral(const TIntegralExpression& e, TFormulaPtr explt);
  /// The road of a derivative, a definite integral or a call of a user function e with the
  /// values of the variables of names put in (TWithValues), leaving out the names that e or an
  /// operation within it binds: e read again from its text, the reals of those variables put
  /// in and simplified, built as the formula is built now and calculated; made again whenever
  /// those values change, the nodes it makes taking their rounds. None without a variable.
  TWithValues WithValuesRoad(const TImplicitOperatorExpression& e, const TStrings& names);

  /// A name that stands for a variable of its own while a formula is built (the variable of an
  /// integral, over which its integrand is tried); none when Variable is nil.
  struct TBoundName {
    String Name;
    TVariable* Variable = nullptr;
  };
  TBoundName FBound;
  /// What the explicit form whose formula is being built expands, for the message of a sum or
  /// product in it that the bounds of expansion left unexpanded ("Derivative of order 1 too
  /// large:"); empty outside such a form. The outermost form names it.
  String FExpanding;

  /// The levels of Run now running.
  int FRunDepth = 0;
};

}  // namespace Zuvevoru
