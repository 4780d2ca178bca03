// Zuvevoru.Formulae: the formula tree, the executable form of an equation whose types are
// settled. Every node checks at construction that its children's types fit, fixes its result type
// there, and computes a fresh value on every Calculate.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/budget.hpp"
#include "core/functions.hpp"
#include "core/limits.hpp"
#include "core/operators.hpp"
#include "core/quadrature.hpp"
#include "core/variables.hpp"

namespace Zuvevoru {

class TFormula;

/// The owner of a formula.
using TFormulaPtr = std::unique_ptr<TFormula>;
/// Owned child formulas, in order; an entry may be absent (nullptr) where a node allows it.
using TFormulaList = std::vector<TFormulaPtr>;

// Ownership of children. A node owns exactly its child formulas and destroys them with itself;
// operators, functions and variables belong to the translator's sets and are only referred to.
// Every constructor takes its children by rvalue reference and moves them in only after every
// check has passed: a constructor that raises leaves each child with its caller, who still owns
// and frees it.
//
// Depth. Calculate recurses once per level of the tree. The builder of trees (the translator)
// bounds the nesting depth of what it reads, so no node guards the depth here.
//
// Speed. Calculate is the path of repeated evaluation: it allocates nothing beyond the values
// themselves, looks nothing up, and makes one virtual call per node besides those of the
// operators, functions and variables it reaches. Value buffers are sized at construction and
// reused by every Calculate (the one- and two-operand cases keep theirs on the stack), so a tree
// is calculated by one caller at a time. Subtrees that compute reals only take the real road
// (TRealRoad below) from their second Calculate on: one flat program, no values passed.

/// A node of the evaluation tree.
class TFormula : public Rtl::TObject {
  ZORVAN_CLASS(TFormula)

 public:
  /// The type of the values Calculate gives, fixed at construction; none is possible (a literal
  /// made without a type).
  PTypeInfo ResultType() const { return FResultType; }

  /// A fresh value: every child is calculated anew, nothing is cached between calls. A failed
  /// call leaves the tree intact and reusable.
  virtual TValue Calculate() = 0;

  /// The work of one Calculate in rounds of the budget (MaxCalculationRounds, about a
  /// nanosecond each): a read ReadRounds, each operator, sign and call what its kind was
  /// measured to cost on the real road (ArithmeticRounds, DivisionRounds, the powers,
  /// CallRounds), GeneralRoadRounds more for each where its subtree does not take the real road,
  /// GeneralValueRounds for each node that calculates neither reals nor Booleans. A sequence or
  /// definite integral below counts only what it calculates besides its terms and its points,
  /// which take their rounds themselves as they run. Counted anew at each call; every kind of
  /// node states its own.
  virtual std::int64_t Steps() const = 0;

  /// The class name and the result type: "TLiteralFormula (Result Type = TFloat)". A formula
  /// without a result type shows "NULL" there, the engine's text for the absence of a value.
  String ToString() const override;

  /// The result type of each formula in order; none for an absent entry. No formulas give an
  /// empty array.
  static TTypeArray GetResultTypes(std::span<const TFormulaPtr> values);
  /// values[i] := a[i]->Calculate() for every i in order, the empty value for an absent a[i].
  /// values must be exactly as long as a, else EWrongArgument("Formula values count", ...).
  static void CalculateArray(std::span<const TFormulaPtr> a, std::span<TValue> values);

 protected:
  explicit TFormula(PTypeInfo resultType = nullptr) : FResultType(resultType) {}
  void SetResultType(PTypeInfo resultType) { FResultType = resultType; }
  /// CalculateArray without the length check, for buffers sized at construction.
  static void CalculateInto(std::span<const TFormulaPtr> a, std::span<TValue> values);
  /// The rounds of reading this node's value: ReadRounds where its result type is a real, a
  /// Boolean or none, GeneralValueRounds otherwise.
  std::int64_t OwnSteps() const;
  /// The rounds of the children a and b and of this node's operations over them: operations
  /// (that many of them, what they cost on the real road) as they are where this node's subtree
  /// takes the real road, GeneralRoadRounds more each where it does not, GeneralValueRounds
  /// each where this node or a child calculates neither reals nor Booleans.
  std::int64_t OperationSteps(std::span<const TFormulaPtr> a, std::span<const TFormulaPtr> b = {},
                              std::int64_t operations = ArithmeticRounds,
                              std::int64_t count = 1) const;

 private:
  PTypeInfo FResultType = nullptr;
};

/// The base of the leaves.
class TSimpleFormula : public TFormula {
  ZORVAN_CLASS(TSimpleFormula)

 protected:
  using TFormula::TFormula;
};

// --- the real road -----------------------------------------------------------------------------

namespace Detail {
class TRealProgram;
class TRealCompiler;
}  // namespace Detail

/// The real road of a chain, unary operation or function call: where the node and everything
/// below it computes reals only (real literals and real variables, the operators and functions
/// whose exact class declares a real call, core/real_calls.hpp: the engine's real ones and the
/// real if with a condition that compares reals), the node compiles its subtree once into a
/// flat program of real operations over an array of doubles and runs that on every Calculate
/// instead of passing values between the nodes.
///
/// The program keeps the general road's order of work (every operand before the operator,
/// parameters before arguments, no short-circuit) and calls the very arithmetic, operators and
/// functions that road calls, so its results are the same bits and its errors the same
/// exceptions, raised by the same operation. Variables are read live: a variable whose value is
/// not a TFloat value when the program starts hands that Calculate to the general road.
///
/// A node compiles on its second Calculate (a formula calculated once never pays for it); a
/// node that cannot, or whose subtree cannot, remembers so and is not asked again. Once compiled,
/// the nodes below the root of the program are no longer calculated one by one.
class TRealRoad {
 public:
  /// What Run did.
  enum class TResult : std::uint8_t { rrGeneral, rrReal, rrBoolean };
  /// A run's value (a Boolean as 1 or 0) and what it is; small enough to come back in
  /// registers.
  struct TRun {
    TFloat Value = 0;
    TResult Result = TResult::rrGeneral;
  };

  TRealRoad();
  ~TRealRoad();
  TRealRoad(const TRealRoad&) = delete;
  TRealRoad& operator=(const TRealRoad&) = delete;

  /// Calculates owner's subtree when the road is taken; rrGeneral when owner must calculate
  /// on the general road this time.
  TRun Run(TFormula& owner) {
    if (FProgram != nullptr) [[likely]]
      return RunProgram(FProgram.get());
    if (FState == TState::rsCalledOnce) return SecondCall(owner);
    if (FState == TState::rsFresh) FState = TState::rsCalledOnce;
    return {};
  }
  /// owner's value on the real road, else general().
  template <class TGeneral>
  TValue Calculate(TFormula& owner, TGeneral general) {
    const TRun run = Run(owner);
    switch (run.Result) {
      case TResult::rrReal:
        return TValue::From(run.Value);
      case TResult::rrBoolean:
        return TValue::FromBoolean(run.Value != 0);
      case TResult::rrGeneral:
        break;
    }
    return general();
  }
  /// Compiles the road of f now, without waiting for the second Calculate; whether f's
  /// Calculate takes it from now on. False for a formula without a road (a leaf, an array, ...)
  /// and for one whose subtree is not real-only.
  static bool Open(TFormula& f);

  /// A real value and a bound of the error that the rounding of its calculation made.
  struct TBounded {
    TFloat Value = 0;
    TFloat Bound = 0;
  };
  /// f's value on its real road (compiled now where it is not yet) with a bound of its
  /// rounding error: the constants and variables count as exact, each operation adds what it
  /// makes of its operands' errors (found by calculating it again at the ends of their ranges,
  /// a range without a value making the bound infinite) and half a unit of the last place of
  /// its result (a few for a power or a function). The value and what raises are those of
  /// Calculate; none, calculating nothing, where f has no road or gives no real.
  static std::optional<TBounded> CalculateBounded(TFormula& f);

  /// Puts a TIndexFreeFormula in place of each largest part of f that the real road takes,
  /// computes a real and does not read index, where the part is calculated whenever f is: f
  /// itself, the operands of a chain, the operand of a sign or call, the parameters of a call
  /// and the argument of one of a single argument (not the arguments if chooses among). The
  /// parts put in are added to parts.
  static void HoldIndexFree(TFormulaPtr& f, const TVariable* index,
                            std::vector<class TIndexFreeFormula*>& parts);

  /// While one lives, every Calculate of its thread takes the general road (the reference the
  /// real road is compared with).
  class TGeneralRoadScope {
   public:
    TGeneralRoadScope();
    ~TGeneralRoadScope();
    TGeneralRoadScope(const TGeneralRoadScope&) = delete;
    TGeneralRoadScope& operator=(const TGeneralRoadScope&) = delete;

   private:
    bool FSaved;
  };

 private:
  friend class Detail::TRealCompiler;
  enum class TState : std::uint8_t { rsFresh, rsCalledOnce, rsCompiled, rsImpossible };

  /// Runs the program, unless the general road is forced now.
  static TRun RunProgram(Detail::TRealProgram* program);
  /// Compiles and runs, unless the general road is forced now.
  TRun SecondCall(TFormula& owner);
  /// Compiles owner's subtree unless that was done or found impossible; whether it is compiled.
  bool Prepare(TFormula& owner);

  std::unique_ptr<Detail::TRealProgram> FProgram;
  TState FState = TState::rsFresh;
};

/// The base of the nodes with children.
class TStructuredFormula : public TFormula {
  ZORVAN_CLASS(TStructuredFormula)

 protected:
  using TFormula::TFormula;
};

// --- leaves -------------------------------------------------------------------------------------

/// A constant. Its result type is the one given, not the value's own: the literal NULL is the
/// empty value with no type.
class TLiteralFormula : public TSimpleFormula {
  ZORVAN_CLASS(TLiteralFormula)

 public:
  TLiteralFormula(PTypeInfo t, const TValue& value);
  /// A copy of the literal.
  TValue Calculate() override { return FLiteral; }
  std::int64_t Steps() const override { return OwnSteps(); }
  const TValue& Literal() const { return FLiteral; }

 private:
  TValue FLiteral;
};

/// A variable read live: a change of its value between two calls changes the result. The result
/// type is the variable's value type at construction.
class TVariableFormula : public TSimpleFormula {
  ZORVAN_CLASS(TVariableFormula)

 public:
  /// Raises ENULLArgument("Variable Formula", "Variable") without a variable.
  explicit TVariableFormula(const TVariable* v);
  TValue Calculate() override { return FVariable->Value(); }
  std::int64_t Steps() const override { return OwnSteps(); }
  const TVariable* Variable() const { return FVariable; }

 private:
  const TVariable* FVariable;
};

// --- structured nodes -------------------------------------------------------------------------

/// An item or a slice of an indexed variable. An absent index leaves its dimension free (-1).
class TIndexingFormula : public TStructuredFormula {
  ZORVAN_CLASS(TIndexingFormula)

 public:
  /// Tests in this order: a present, else ENULLArgument("Array Item Formula", "Variable"); as
  /// many indexes as a's IndexCount, else EIndexCount(IndexCount, count); every present index of
  /// result type TFloat itself, else EIndexType(TFloat, that type); with an absent index, a's
  /// IsSlicingImplemented, else ESlicingNotImplemented(a's name). The list itself can never be
  /// absent here, so the Indexes presence test of a list reference has nothing to test.
  TIndexingFormula(const TIndexedVariable* a, TFormulaList&& aindexes);
  /// Each present index is read as a real (empty reads as 0) and must be a 32-bit integer
  /// within the integer tolerance, else EIndexValue; then the variable's item. The range is the
  /// variable's to check.
  TValue Calculate() override;
  /// The indexes and IndexRounds for the item read.
  std::int64_t Steps() const override;
  int IndexCount() const { return static_cast<int>(FIndexes.size()); }

 private:
  const TIndexedVariable* FSource;
  TFormulaList FIndexes;
  std::vector<int> FIndexValues;
};

/// A function call: parameters (in braces) and arguments (in parentheses).
class TFunctionFormula : public TStructuredFormula {
  ZORVAN_CLASS(TFunctionFormula)

 public:
  /// Tests in this order: f present, else ENULLArgument("Function Formula", "Function"); the
  /// parameter count, else EParameterCount(ParameterCount, count); the argument count, else
  /// EArgumentCount(ArgumentCount, count); the parameter types, else EParameterType with the
  /// first incompatible pair; the argument types, else EArgumentType likewise. An absent
  /// parameter or argument has no type and fits only where the function expects none.
  TFunctionFormula(const TFunction* f, TFormulaList&& prms, TFormulaList&& args);
  /// The parameters in order, then the arguments in order, then the function; where the
  /// function chooses one argument by its parameters (ChosenArgument), that argument alone.
  TValue Calculate() override;
  /// CallRounds for the call, twice that for one with parameters.
  std::int64_t Steps() const override;
  const TFunction* Function() const { return FFunction; }

 private:
  friend class Detail::TRealCompiler;
  TValue CalculateGeneral();

  TRealRoad FRealRoad;
  const TFunction* FFunction;
  TFormulaList FParameters;
  TFormulaList FArguments;
  std::vector<TValue> FParameterValues;
  std::vector<TValue> FArgumentValues;
};

/// A prefix, postfix or outfix operator applied to one operand.
class TUnaryOperationFormula : public TStructuredFormula {
  ZORVAN_CLASS(TUnaryOperationFormula)

 public:
  /// Tests in this order: op present, else ENULLArgument("Unary Operation Formula", "Operator");
  /// opnd present, else the same with "Operand"; op's operand type accepts opnd's result type,
  /// else EArgumentType(OperandType, that type).
  TUnaryOperationFormula(const TUnaryOperator* op, TFormulaPtr&& opnd);
  TValue Calculate() override;
  std::int64_t Steps() const override;
  const TUnaryOperator* Operator() const { return FOperation; }

 private:
  friend class Detail::TRealCompiler;
  TValue CalculateGeneral();

  TRealRoad FRealRoad;
  const TUnaryOperator* FOperation;
  TFormulaPtr FOperand;
};

/// A chain of one binary level, n operands and n - 1 operators, folded from the left:
/// ((a op1 b) op2 c) ... Every operand is calculated before the first operator is applied, the
/// logical operators included (no short-circuit).
class TBinaryOperationsFormula : public TStructuredFormula {
  ZORVAN_CLASS(TBinaryOperationsFormula)

 public:
  /// Tests in this order: opnds not empty, else ENULLArgument("Binary Operations Formula",
  /// "Operands"); one operand more than operators, else EOperandCount(operators + 1, operands);
  /// then the chain typing from the left: the left type starts as the first operand's result
  /// type; operator i must accept the left type as its first operand and operand i+1's type as
  /// its second, else EArgumentType(expected, found); its return type becomes the left type. An
  /// absent operand or operator met on the way raises ENULLArgument with "Operands" or
  /// "Operators". The result type is the last operator's return type, or the single operand's.
  TBinaryOperationsFormula(const std::vector<const TBinaryOperator*>& ops, TFormulaList&& opnds);
  TValue Calculate() override;
  /// Each operator by its kind: a division DivisionRounds, a power SquareRounds,
  /// WholePowerRounds or PowerRounds as its exponent is 2, another whole number written out, or
  /// anything else; every other operator ArithmeticRounds.
  std::int64_t Steps() const override;
  int OperationCount() const { return static_cast<int>(FOperations.size()); }

 private:
  friend class Detail::TRealCompiler;
  TValue CalculateGeneral();

  TRealRoad FRealRoad;
  std::vector<const TBinaryOperator*> FOperations;
  TFormulaList FOperands;
  std::vector<TValue> FOperandValues;
};

/// The element type an array formula builds its array of.
enum class TArrayItemKind { akBoolean, akFloat, akComplex };

/// A vector, matrix or block literal: items in the order row by row, the last index running
/// fastest.
class TArrayFormula : public TStructuredFormula {
  ZORVAN_CLASS(TArrayFormula)

 public:
  /// Every item in order, then the array of the result type made of their values.
  TValue Calculate() override;
  /// The items and GeneralValueRounds for each, which the array copies.
  std::int64_t Steps() const override {
    return OperationSteps(FItems, {}, 0, static_cast<std::int64_t>(FItems.size()));
  }
  /// The array value built from the item values of the last CalculateItems.
  virtual TValue MakeValue() const = 0;

  PTypeInfo ItemType() const { return FItemType; }
  /// The extent of each dimension.
  const std::vector<int>& Size() const { return FSize; }
  int ItemCount() const { return static_cast<int>(FItems.size()); }

 protected:
  /// Tests in this order: aType present, else ENULLArgument("Array Formula", "Array Type");
  /// itemsf not empty, else ENULLArgument("Array Formula", "Items"); sizes not empty, else
  /// ENULLArgument("Array Formula", "Sizes"); every extent at least 1, else
  /// EWrongArgument("Array Formula size", "positive", the extent); the product of the extents
  /// equals the number of items, else EWrongArgument("Array Formula items count", product,
  /// count); every item present, else ENULLArgument("Array Formula", "Items"); every item after
  /// the first compatible with the first one's result type, else EArgumentType(first type, that
  /// type). The array is built with the items' raw values, so aType must then be an array nested
  /// once per extent over Boolean, TFloat or TComplex, else EUnsupportedExpressionType(aType),
  /// whose innermost element type accepts the items' type, else EArgumentType(element type,
  /// item type).
  TArrayFormula(PTypeInfo aType, TFormulaList&& itemsf, std::vector<int> sizes);
  /// The same with the one extent the number of items (a vector).
  TArrayFormula(PTypeInfo aType, TFormulaList&& itemsf);

  void CalculateItems();
  /// The value of item i of the last CalculateItems, read as the array's element type (Boolean,
  /// TFloat or TComplex).
  template <class T>
  T ItemPayload(std::size_t i) const;
  /// A value of the result type holding the array x.
  template <class T>
  TValue Wrap(const TArray<T>& x) const {
    return TValue::FromWithType(x, ResultType());
  }
  TArrayItemKind ItemKind() const { return FItemKind; }

 private:
  void Assign(PTypeInfo aType, TFormulaList&& itemsf, std::vector<int> sizes);

  PTypeInfo FItemType = nullptr;
  TArrayItemKind FItemKind = TArrayItemKind::akFloat;
  TFormulaList FItems;
  std::vector<int> FSize;
  std::vector<TValue> FItemValues;
};

template <>
bool TArrayFormula::ItemPayload<bool>(std::size_t i) const;
template <>
TFloat TArrayFormula::ItemPayload<TFloat>(std::size_t i) const;
template <>
TComplex TArrayFormula::ItemPayload<TComplex>(std::size_t i) const;

/// A one-dimensional array of the items in order.
class TVectorFormula : public TArrayFormula {
  ZORVAN_CLASS(TVectorFormula)

 public:
  /// As the array formula with the one extent the number of items.
  TVectorFormula(PTypeInfo aType, TFormulaList&& itemsf);
  TValue MakeValue() const override;
};

/// m rows of n elements: item r*n + c is element [r][c].
class TMatrixFormula : public TArrayFormula {
  ZORVAN_CLASS(TMatrixFormula)

 public:
  TMatrixFormula(PTypeInfo aType, TFormulaList&& itemsf, int m, int n);
  TValue MakeValue() const override;
};

/// m x n x k elements: item (r*n + c)*k + d is element [r][c][d].
class TBlockFormula : public TArrayFormula {
  ZORVAN_CLASS(TBlockFormula)

 public:
  TBlockFormula(PTypeInfo aType, TFormulaList&& itemsf, int m, int n, int k);
  TValue MakeValue() const override;
};

/// An implicit operation worked out anew with the values that the names it reads hold now put
/// in, for where its explicit form has no value with them although the operation has one (a
/// parameter's value that its general form cannot take: sin(k*x)/k at k = 0): that value, or
/// none where the operation has no such road. It raises what that calculation raises.
using TWithValues = std::function<std::optional<TValue>()>;

/// The same reals (bit for bit, of the same type) in the same places; anything else counts as
/// changed. The memo of a road or a check that holds while the values it read stay as they were.
bool SameReals(const std::vector<TValue>& x, const std::vector<TValue>& y);

/// A derivative, integral or user-function call, calculated through its explicit form.
class TImplicitOperatorFormula : public TStructuredFormula {
  ZORVAN_CLASS(TImplicitOperatorFormula)

 public:
  /// Raises ENULLArgument("Implicit Operator Formula", "Explicit") without an explicit form.
  /// dropped: parts of the operation's operand that must have a value for the operation to have
  /// one, whether or not the explicit form keeps them (a derivative's operand).
  explicit TImplicitOperatorFormula(TFormulaPtr&& explt, TFormulaList&& dropped = {});
  /// The dropped parts first, in order (their values are not used: a failure is the answer),
  /// then the explicit form; where that has no value (it raises an arithmetic failure,
  /// EIntegerValue or ENonnegativeValue), the road with the values put in (SetWithValues),
  /// within a count of rounds, unless it has none or no value either: then the explicit form's
  /// failure is the answer.
  TValue Calculate() override;
  std::int64_t Steps() const override;
  void SetWithValues(TWithValues withValues) { FWithValues = std::move(withValues); }

 private:
  TFormulaPtr FExplicit;
  TFormulaList FDropped;
  TWithValues FWithValues;
};

/// A definite integral: the value of its explicit form F(b) - F(a), given only where the
/// integrand has a value on the whole of [a, b]. Before each calculation the limits are worked
/// out; where they are reals, the exact check (the poles that can be found by formula) runs,
/// then, unless it settled the question, the integrand is tried at both limits and at the
/// points that cut the interval into Intervals equal parts (at one point where it does not
/// depend on the variable). A point where
/// it raises or has no finite real value raises EDefiniteIntegral. The points take from the
/// rounds of the calculation (MaxCalculationRounds) what the integrand's steps cost, as the terms
/// of a sum do, and the search of the form counts FormSearchPoints points more. A check that passed
/// is not made again while the limits and the values of the watched variables stay as they were.
///
/// Where the limits are reals, the value F(b) - F(a) stands where the bound of its rounding
/// (TRealRoad::CalculateBounded) is within KeptError of it, as it does where it has no bound.
/// Where more of its digits cancel, the integrand itself is integrated from a to b by
/// Gauss–Legendre rules (Quadrature::Integrate, exact for a polynomial of the integrand's
/// Degree); F(b) - F(a) still stands where the rules' value, within GivenError, confirms it to
/// KeptError (its bound was only pessimistic); else, of the two values, the one of the smaller
/// bound is given where that bound is within GivenError of it, else the other where its bound is;
/// else 0 where F(b) - F(a) is 0 and the rules' value is within its bound of 0 (no road tells it
/// from 0); otherwise the integral raises EIntegralDigits. The bound of the explicit form and the
/// points of the rules take their rounds as the check's points do (BoundedStepWeight a step), and
/// what was settled holds while the limits and the watched values stay as they were.
class TDefiniteIntegralFormula : public TStructuredFormula {
  ZORVAN_CLASS(TDefiniteIntegralFormula)

 public:
  /// Raises where the integrand has no value between the two limits (either order); answers
  /// true where that settles that it has one everywhere else, so that no points are tried.
  using TExactCheck = std::function<bool(TFloat a, TFloat b)>;
  /// The parts of the integrand: its formula over the variable (nil: no points are tried),
  /// whether it depends on it, and the variables of the calculation it reads.
  struct TIntegrand {
    TFormulaPtr Formula;
    std::unique_ptr<TVariable> Variable;
    bool Varies = true;
    std::vector<const TVariable*> Watched;
    /// The integrand's degree as a polynomial in the variable; -1 for no polynomial.
    int Degree = -1;
  };
  static constexpr int Intervals = IntegrandCheckIntervals;
  /// The bound, relative to F(b) - F(a), within which it stands as it is: nine digits are its
  /// own.
  static constexpr TFloat KeptError = 1e-9;
  /// The bound, relative to the value, within which the better of the two roads is given: the
  /// bounds add every rounding at its worst, so what is given is right to about nine digits.
  static constexpr TFloat GivenError = 1e-8;
  /// How near the value the rules' panels must agree before they stop halving.
  static constexpr TFloat RulesTolerance = KeptError / 100;

  /// Raises ENULLArgument ("Definite Integral Formula", "Explicit", "Limit 1" or "Limit 2")
  /// for a missing part. text is the integrand's text for the messages.
  TDefiniteIntegralFormula(TFormulaPtr&& explt, TFormulaPtr&& lim1, TFormulaPtr&& lim2,
                           TIntegrand&& integrand, TExactCheck check, String text);
  TValue Calculate() override;
  /// The limits and the explicit form; the check takes its rounds as it runs.
  std::int64_t Steps() const override;
  /// The rounds of n calculations of the integrand, each its steps and TermRounds.
  std::int64_t CheckRounds(std::int64_t n) const;
  /// The road with the values put in where the explicit form has no value, as for
  /// TImplicitOperatorFormula; what it gives is the integral's value.
  void SetWithValues(TWithValues withValues) { FWithValues = std::move(withValues); }

 private:
  void Check(TFloat a, TFloat b);
  /// The values that decide the check, as they are now.
  std::vector<TValue> Watch(TFloat a, TFloat b) const;
  /// The integral from a to b whose explicit form gave value: value itself where its digits
  /// stand, else the integrand's integral by the rules.
  TValue Settle(TFloat a, TFloat b, const TValue& value);
  /// The integrand's integral from a to b by the rules.
  Quadrature::TResult Integrate(TFloat a, TFloat b);

  /// What Settle found for the values of FSettled.
  enum class TSettled : std::uint8_t { stExplicit, stRules, stRefused };

  TFormulaPtr FExplicit;
  TFormulaPtr FLimit1;
  TFormulaPtr FLimit2;
  TIntegrand FIntegrand;
  TExactCheck FCheck;
  String FText;
  std::vector<TValue> FChecked;
  std::int64_t FPointSteps = 1;
  /// FExplicit's steps, counted once: the tree does not change.
  std::int64_t FExplicitSteps = 1;
  std::vector<TValue> FSettled;
  TSettled FSettledBy = TSettled::stExplicit;
  TFloat FSettledValue = 0;
  TWithValues FWithValues;
};

/// A part of a term of a sequence that does not depend on the index (TRealRoad::HoldIndexFree):
/// while the sequence runs it holds the part's value, worked out once before the first term,
/// and gives it at every term; otherwise it calculates the part. The part computes reals on the
/// real road, whose values are the same bits whenever they are calculated, so the terms are
/// the same.
class TIndexFreeFormula : public TStructuredFormula {
  ZORVAN_CLASS(TIndexFreeFormula)

 public:
  explicit TIndexFreeFormula(TFormulaPtr&& part);
  TValue Calculate() override { return FHeld ? FValue : FPart->Calculate(); }
  /// A read of the value held.
  std::int64_t Steps() const override { return ReadRounds; }
  /// What working out the part once costs.
  std::int64_t PartSteps() const { return FPart->Steps(); }
  /// Works the part out and holds its value; passes on what it raises, holding nothing.
  void Hold();
  void Release();

 private:
  friend class Detail::TRealCompiler;
  TFormulaPtr FPart;
  TValue FValue;
  bool FHeld = false;
};

/// A sum or product over an index variable running through the integers from one limit to the
/// other: operand(a) op operand(a+1) op ... op operand(b), with no neutral element.
class TSequenceFormula : public TStructuredFormula {
  ZORVAN_CLASS(TSequenceFormula)

 public:
  /// The rounds that one calculation may run, the terms of the sequences nested in one another
  /// and the FOR rounds around them together (MaxCalculationRounds, TRoundsScope); a term counts
  /// TermRounds of them.
  static constexpr std::int64_t TermLimit = MaxCalculationRounds;

  /// Tests in this order, with the method text "Implicit Sequence Formula": operand ("Operand"),
  /// lim1 ("Limit 1"), lim2 ("Limit 2"), op ("Operator") and v ("Variable") present, else
  /// ENULLArgument; v's value type, then lim1's and lim2's result types the TFloat descriptor
  /// itself, else EIndexType(TFloat, the type found). The result type is op's return type.
  TSequenceFormula(TFormulaPtr&& operand, TVariable* v, TFormulaPtr&& lim1, TFormulaPtr&& lim2,
                   const TBinaryOperator* op);
  /// The limits are read as reals and must be 32-bit integers, else EIndexValue; a > b raises
  /// EWrongArgument("Implicit sequence Limit1 > Limit2", b, a); terms that cost more rounds
  /// than are left (TRoundsScope, TermRounds) raise EZuvevoru before the first term. The index
  /// variable holds its earlier value again on every way out.
  TValue Calculate() override;
  /// The limits; the terms take their rounds as they run.
  std::int64_t Steps() const override;
  /// The rounds each term counts: its operand's steps (the parts that do not depend on the
  /// index read as values worked out once before the first term) and TermRounds, which
  /// includes the operator that combines it.
  std::int64_t TermRounds() const { return FTermRounds; }

 private:
  TValue Combine(std::int64_t a, std::int64_t b);

  TFormulaPtr FOperand;
  TFormulaPtr FLimit1;
  TFormulaPtr FLimit2;
  const TBinaryOperator* FOperator;
  TVariable* FVariable;
  std::int64_t FTermRounds = 1;
  /// The parts of the operand that do not depend on the index, and what working them out once
  /// costs.
  std::vector<TIndexFreeFormula*> FIndexFree;
  std::int64_t FIndexFreeRounds = 0;
};

}  // namespace Zuvevoru
