// Zuvevoru.Syntactic.Expressions, implicit aspect: the nodes that keep an operation unevaluated
// over an operand and make an equivalent ordinary tree on demand (the explicit form): the
// derivative ∂ⁿf/∂x…∂y, the call of a user function, the integral ∫f∂x{a b}, and the sum ∑ and
// product ∏ of an operand over the integers of an index from one limit to the other.
//
// The explicit form is a cache: built on first request (ReadExplicit, also on a const node),
// kept until the node changes (every replacement that replaced something, every Simplify, which
// builds and simplifies it again at its end) and freed with the node.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "algebra/syntactic_expressions_base.hpp"
#include "core/budget.hpp"
#include "core/limits.hpp"

namespace Zuvevoru {

/// An operation kept over an operand, with its explicit form. The node keeps the context it is
/// made with (nil included) and searches none; its operand may be nil (∫∂x) or gone after
/// Release.
class TImplicitOperatorExpression : public TStructuredExpression {
  ZORVAN_CLASS(TImplicitOperatorExpression)

 public:
  /// Keeps ctxt as the node's context, aValue as its primary text, and takes the operand.
  TImplicitOperatorExpression(TExpressionContext* ctxt, String aValue, TExpressionPtr&& anOperand);
  ~TImplicitOperatorExpression() override;

  const TBaseExpression* Operand() const { return FOperand.get(); }
  /// The explicit form (ReadExplicit): built when first asked for; nil when the node has none.
  const TBaseExpression* Explicit() const { return ReadExplicit(); }

  // --- virtual operations added here, in slot order ---
  /// The operand has a real value (TLiteralExpression::GetRealValue).
  virtual bool GetOperandRealValue(TFloat& x) const;
  /// Makes the explicit form (SetExplicit), or leaves none.
  virtual void BuildExplicit() const = 0;
  /// Frees the explicit form.
  virtual void ClearExplicit() const;
  /// The cached explicit form, built first when none is cached; may be nil.
  virtual const TBaseExpression* ReadExplicit() const;
  /// Replaces vName in the operand; the count.
  virtual int ReplaceInOperand(const String& vName, const TBaseExpression& expr);
  virtual void SimplifyOperand();
  /// A degenerated structured operand that has a child is replaced by that child.
  virtual void MergeDegeneratedOperand();
  /// Folds an operand of a kind this node absorbs (a derivative of a derivative, ...).
  virtual void MergeNested() = 0;
  /// Reduces the node when its operand makes it a constant.
  virtual void ReduceConstant() = 0;
  /// Simplifies the explicit form (built first when needed); a degenerated result is replaced
  /// by its child.
  virtual void SimplifyExplicit();
  /// A new node of this kind and with these parts over opnd (taken), with copies of every other
  /// part, the node's context and the text "NOT_DEFINED".
  virtual TExpressionPtr BuildSame(TExpressionPtr opnd) const = 0;

  // --- overrides ---
  /// The operand's context; nil without operand.
  TExpressionContext* FindContext() const override;
  void PropagateContext(TExpressionContext* ctx) override;
  bool IsConstant() const override;
  bool DependsOn(const String& vName) const override;
  /// SimplifyOperand, MergeDegeneratedOperand, MergeNested, ReduceConstant, ClearExplicit,
  /// SimplifyExplicit.
  void Simplify() override;
  /// The operand.
  void VisitParts(TExpressionVisitor& visitor) const override;
  /// ReplaceInOperand; a replacement drops the explicit form.
  int ReplaceInChildren(const String& vName, const TBaseExpression& expr) override;
  /// A copy of the explicit form; a copy of the node itself when it has none.
  TExpressionPtr CreateExplicit(bool simplified) const override;
  /// The operand.
  TBaseExpression* Degenerated() const override { return FOperand.get(); }
  /// Hands over the operand, then the explicit form.
  TExpressionList Release() override;

 protected:
  /// The context the node was made with or was given since: no search.
  TExpressionContext* OwnContext() const { return StoredContext(); }
  /// Keeps e as the explicit form (BuildExplicit's result; nil for none).
  void SetExplicit(TExpressionPtr e) const;
  /// The explicit form as cached now, never built here (Print shows only that).
  const TBaseExpression* CachedExplicit() const { return FExplicit.get(); }
  /// "Explicit: ", then the cached explicit form's Print or "NULL" after prefix, for Print.
  String PrintExplicit(int level, const String& prefix) const;
  TExpressionPtr& MutableOperand() { return FOperand; }
  /// A value put in for a variable that the node differentiates or integrates by (the node is a
  /// function of it): a copy of the explicit form with expr put in for vName becomes the operand
  /// and the node stands for it (Degenerate). The replacements plus one for the node. Without
  /// an explicit form nothing changes and EWrongArgument (refusal, "TVariableExpression", the
  /// class of expr) is raised.
  int PutIntoExplicit(const String& vName, const TBaseExpression& expr,
                      std::u16string_view refusal);
  /// Putting expr in for vName would capture a name of expr: expr depends on one of the names
  /// bound here (the variables the node binds or differentiates by) and the node names vName.
  bool Captures(const String& vName, const TBaseExpression& expr,
                std::span<const String> bound) const;

 private:
  TExpressionPtr FOperand;
  // The explicit form and whether BuildExplicit ran since the last change (a node without a
  // form does not try again until it changes): a cache, built on const nodes too.
  mutable TExpressionPtr FExplicit;
  mutable bool FExplicitBuilt = false;
};

/// ∂ⁿf/∂x…∂y: the derivative of the operand by its variables, each with its order. Degenerated
/// exactly when it has no variables: then it stands for its operand.
class TDerivativeExpression : public TImplicitOperatorExpression {
  ZORVAN_CLASS(TDerivativeExpression)

 public:
  /// vars and orders run in step (one order per variable, in the order written); another count
  /// raises EArgumentException "Derivative variables and orders count" before anything is taken.
  TDerivativeExpression(TExpressionContext* ctxt, String aValue, TExpressionPtr&& anOperand,
                        TStrings vars, std::vector<int> orders);

  const TStrings& Variables() const { return FVariables; }
  const std::vector<int>& Orders() const { return FOrders; }
  /// The sum of the orders.
  int Order() const;

  // --- virtual operations added here ---
  /// The node one order higher in vName (appended with order 1 when absent), over a copy of
  /// the operand.
  virtual TExpressionPtr ImplicitDerivative(const String& vName) const;

  // --- overrides ---
  /// The precedence of otDivide.
  int GetOwnPrecedence() const override;
  /// Empties the variables and orders: the node stands for its operand.
  void Degenerate() override;
  bool IsDegenerated() const override { return FVariables.empty(); }
  /// The operand's derivatives, step by step and each simplified; none when a step gives none
  /// or when every order is 0 (ExpressionDetail::DerivativeSteps). ENULLArgument without
  /// context.
  void BuildExplicit() const override;
  TExpressionPtr OwnIntegral(const String& vName) const override;
  /// ∂(∂f/∂x)/∂y becomes ∂²f/∂y∂x; ∂(∫f∂x)/∂x becomes f.
  void MergeNested() override;
  /// By a variable of which the operand is free: the node becomes 0.
  void ReduceConstant() override;
  /// A derivative variable is renamed by a variable the node does not name yet; any other
  /// expression put in for it, and an expression that depends on a derivative variable put in
  /// for another name of the node (Captures), makes the node its explicit form with that
  /// expression put in (PutIntoExplicit; EWrongArgument when there is no explicit form).
  int ReplaceInChildren(const String& vName, const TBaseExpression& expr) override;
  String Reconstruct() const override;
  TExpressionPtr Derivative(const String& vName) const override;
  TExpressionPtr BuildSame(TExpressionPtr opnd) const override;
  String Print(int level) const override;
  /// The operand, then the variables.
  void VisitParts(TExpressionVisitor& visitor) const override;
  String ToString() const override;

  // --- class functions ---
  /// Whether the operand's text goes between ( and ) under the derivative or integral sign of
  /// that precedence.
  static bool MustEnclose(const TBaseExpression* opnd, int precedence);
  /// Lowers orders[vn] by one; when it is no longer above 0 the entry leaves both arrays and
  /// the answer is true.
  static bool DecreaseOrder(int vn, TStrings& vars, std::vector<int>& orders);

 private:
  int IndexOf(const String& vName) const;

  TStrings FVariables;
  std::vector<int> FOrders;
};

/// A call f(a b) of a user function of the context: the operand is the function's formula as a
/// tree, the explicit form that formula with the arguments put in place of the formal variables
/// at once. Never degenerated.
///
/// While the explicit form of a call is made, the calls read for it that are alike (the same
/// function of the same context, its formula as read then, the same arguments) share one
/// explicit form: the first one makes it and each takes a copy, so the two calls f9(0) in the
/// form of f10(0), whose formula is f9(x)*f9(x), are expanded once, and so on at every level.
class TImplicitFunctionExpression : public TImplicitOperatorExpression {
  ZORVAN_CLASS(TImplicitFunctionExpression)

 public:
  /// One argument per formal variable, else EArgumentException "Variable-Argument count" and
  /// the caller keeps the operand and the arguments.
  TImplicitFunctionExpression(TExpressionContext* ctxt, String aValue, String aName,
                              TStrings variables, TExpressionPtr&& anOperand,
                              TExpressionList&& arguments);
  ~TImplicitFunctionExpression() override;

  const String& Name() const { return FName; }
  const TStrings& Variables() const { return FVariables; }
  const TExpressionList& Arguments() const { return FArguments; }

  // --- overrides ---
  /// The operand's context, else the first argument's that has one.
  TExpressionContext* FindContext() const override;
  void PropagateContext(TExpressionContext* ctx) override;
  int GetOwnPrecedence() const override;
  /// The arguments are simplified; the formula is not.
  void SimplifyOperand() override;
  void MergeDegeneratedOperand() override;
  void MergeNested() override {}
  void ReduceConstant() override {}
  void BuildExplicit() const override;
  /// A copy of the explicit form; one that is shared with calls alike (SharedFormKey) is
  /// copied from the shared one, and the node keeps none of its own.
  TExpressionPtr CreateExplicit(bool simplified) const override;
  bool IsConstant() const override;
  bool DependsOn(const String& vName) const override;
  /// In the arguments; in the formula only for a name that is no formal variable, and there a
  /// formal variable that expr depends on is renamed to a fresh name first (Captures).
  int ReplaceInChildren(const String& vName, const TBaseExpression& expr) override;
  TExpressionPtr BuildSame(TExpressionPtr opnd) const override;
  /// The explicit form's; nil without one.
  TExpressionPtr Derivative(const String& vName) const override;
  TExpressionPtr OwnIntegral(const String& vName) const override;
  /// f(2 y).
  String Reconstruct() const override;
  String Print(int level) const override;
  /// The arguments (the formula is the function's, not the call's).
  void VisitParts(TExpressionVisitor& visitor) const override;
  /// Hands over the operand, the explicit form, then the arguments.
  TExpressionList Release() override;
  String ToString() const override;

 private:
  /// The key under which the explicit form is shared with calls alike while the explicit form
  /// around is made (the function, its formal variables and the arguments' texts); none where
  /// the formula was not read within that one (it may be an older definition's) or has changed
  /// since (a name put in), or an argument holds such a call.
  std::optional<String> SharedFormKey() const;
  /// The formula with the arguments put in, made anew: the explicit form.
  TExpressionPtr MakeExplicit() const;
  /// The form shared under key, made and kept first when there is none.
  const TBaseExpression* SharedOrMade(const String& key) const;

  String FName;
  TStrings FVariables;
  TStrings FSubNames;
  TExpressionList FArguments;
  // The number of the making of an explicit form (TCallForms in the implementation) that the
  // formula was read within, unchanged since; 0 for none.
  std::uint64_t FFormulaRead = 0;
};

/// An operation that binds a variable, with two limits (both or none). Degenerated exactly when
/// the variable is empty: then it stands for its operand.
class TImplicitLimitExpression : public TImplicitOperatorExpression {
  ZORVAN_CLASS(TImplicitLimitExpression)

 public:
  /// A limit that depends on ivar raises EWrongArgument ("Implicit Limit MUST NOT depend on the
  /// variable" for limit 1, "Implicit limit ..." for limit 2, "const", the limit's text), and
  /// the caller keeps every part. Otherwise the operand and the limits (nil for none) are taken.
  TImplicitLimitExpression(TExpressionContext* ctxt, String aValue, TExpressionPtr&& anOperand,
                           TExpressionPtr&& L1, TExpressionPtr&& L2, String ivar);
  ~TImplicitLimitExpression() override;

  const String& Variable() const { return FVariable; }
  const TBaseExpression* Limit1() const { return FLimit1.get(); }
  const TBaseExpression* Limit2() const { return FLimit2.get(); }
  bool HasLimits() const { return FLimit1 && FLimit2; }

  // --- virtual operations added here, in slot order ---
  /// Both limits have a plain real value (no named constant).
  virtual bool GetRealLimits(TFloat& x1, TFloat& x2) const;
  virtual void SimplifyLimits();
  /// Replaces vName in both limits; the count (0 without limits).
  virtual int ReplaceInLimits(const String& vName, const TBaseExpression& expr);
  /// The variable has no free occurrence in the node (a sum, a product, a definite integral):
  /// nothing in the operand is replaced for it.
  virtual bool BindsVariable() const { return true; }

  // --- overrides ---
  /// The operand's context, else limit 1's, else limit 2's.
  TExpressionContext* FindContext() const override;
  void PropagateContext(TExpressionContext* ctx) override;
  /// Empties the variable and frees the limits.
  void Degenerate() override;
  bool IsDegenerated() const override { return FVariable.empty(); }
  /// SimplifyLimits, then the steps of every implicit node.
  void Simplify() override;
  /// A bound variable (BindsVariable) is replaced in the limits only, whatever replaces it;
  /// when expr, put in for another name of the node, depends on it (Captures), it takes a
  /// fresh name first. The variable of an indefinite integral is renamed by a variable the node
  /// does not name yet; any other expression put in for it, and an expression that depends on
  /// it put in for another name of the node, makes the node its explicit form with that
  /// expression put in (PutIntoExplicit; EWrongArgument when there is no explicit form).
  int ReplaceInChildren(const String& vName, const TBaseExpression& expr) override;
  /// A node of the same class with the same variable and plain copies of the limits.
  TExpressionPtr BuildSame(TExpressionPtr opnd) const override;
  /// The operand, then (not degenerated) the variable and the limits.
  void VisitParts(TExpressionVisitor& visitor) const override;
  /// Hands over the operand, the explicit form, then the limits.
  TExpressionList Release() override;

 protected:
  /// A new node of the same class from these parts (the virtual constructor).
  virtual TExpressionPtr Create(TExpressionContext* ctxt, String aValue, TExpressionPtr&& anOperand,
                                TExpressionPtr&& L1, TExpressionPtr&& L2, String ivar) const = 0;
  /// The limit texts, empty without limits.
  String Limit1Text() const;
  String Limit2Text() const;
  /// The variable, limit and explicit lines of Print.
  String PrintBinding(int level) const;

 private:
  String FVariable;
  TExpressionPtr FLimit1;
  TExpressionPtr FLimit2;
};

/// ∫f∂x, or with limits ∫f∂x{a b} = F(b) - F(a).
class TIntegralExpression : public TImplicitLimitExpression {
  ZORVAN_CLASS(TIntegralExpression)

 public:
  using TImplicitLimitExpression::TImplicitLimitExpression;

  /// The precedence of otMultiply.
  int GetOwnPrecedence() const override;
  bool IsConstant() const override;
  bool DependsOn(const String& vName) const override;
  /// The integral of the operand's explicit form by the variable (EExpressionIntegral when
  /// nothing integrates it), at limit 2 minus at limit 1 when there are limits.
  void BuildExplicit() const override;
  /// For an integral over limits that is not degenerated: F(b) - F(a) of the operand's explicit
  /// form, as BuildExplicit makes it, but without asking whether the integrand has a value on
  /// the whole interval. For a formula that makes that check when it is calculated (an integral
  /// across a pole in a branch of if that is never taken must not fail where it is built).
  TExpressionPtr UncheckedDifference() const;
  TExpressionPtr Derivative(const String& vName) const override;
  TExpressionPtr OwnIntegral(const String& vName) const override;
  /// Nothing: ∫(∂f/∂x)∂x is not undone into f, whose part free of x integrating the derivative
  /// does not give back (∫(∂(y+x)/∂x)∂x is x on the explicit road, as any integral is made), so
  /// the simplified form keeps the value of the explicit one.
  void MergeNested() override {}
  /// ∫0∂x becomes 0.
  void ReduceConstant() override;
  /// Only with limits: an indefinite integral is a function of its variable.
  bool BindsVariable() const override { return HasLimits(); }
  String Reconstruct() const override;
  String Print(int level) const override;
  String ToString() const override;

  /// TDerivativeExpression::MustEnclose.
  static bool MustEnclose(const TBaseExpression* opnd, int precedence);

 protected:
  TExpressionPtr Create(TExpressionContext* ctxt, String aValue, TExpressionPtr&& anOperand,
                        TExpressionPtr&& L1, TExpressionPtr&& L2, String ivar) const override;
};

/// The operand combined by one operator over the integers of the variable from limit 1 to
/// limit 2: the base of the sum and the product.
class TImplicitSequenceExpression : public TImplicitLimitExpression {
  ZORVAN_CLASS(TImplicitSequenceExpression)

 public:
  using TImplicitLimitExpression::TImplicitLimitExpression;

  /// The sign: "∑" or "∏".
  String Name() const { return ReadName(); }
  /// otAdd or otMultiply.
  TOperatorType OperatorType() const { return ReadOperatorType(); }

  // --- virtual operations added here, in slot order ---
  virtual String ReadName() const = 0;
  /// The chain operand(a) sign operand(a+1) ... operand(b); nil for more than MaxSequenceTerms
  /// terms, or for more nodes than its allowance of the budget of MaxExpansionNodes
  /// (ExpressionDetail::WithinAllowance).
  virtual TExpressionPtr ExpandRange(int a, int b) const;
  virtual TOperatorType ReadOperatorType() const = 0;
  /// The value of the range over the constant operand x.
  virtual TFloat RepeatValue(int a, int b, TFloat x) const = 0;
  /// The tree of the range over the named constant symbol (3*π, π^3).
  virtual TExpressionPtr RepeatConstant(int a, int b, const String& symbol) const = 0;
  /// A limit that depends on vName raises EDerivative.
  virtual void CheckLimits(const String& vName) const;
  /// The derivative of a node that is not degenerated and whose limits are free of vName.
  virtual TExpressionPtr SequenceDerivative(const String& vName) const = 0;

  // --- overrides ---
  /// The precedence of otIntegral (the prefix operators').
  int GetOwnPrecedence() const override;
  bool IsConstant() const override;
  bool DependsOn(const String& vName) const override;
  void MergeNested() override {}
  /// A constant operand over integral limits: the node becomes its value.
  void ReduceConstant() override;
  /// ExpandRange of integral limits in order; none otherwise.
  void BuildExplicit() const override;
  TExpressionPtr Derivative(const String& vName) const override;
  String Reconstruct() const override;
  String Print(int level) const override;
  String ToString() const override;

  /// Whether the operand's text goes between ( and ) after the sign.
  static bool MustEnclose(const TBaseExpression* opnd, int precedence);

  /// The integer limits a and b with a <= b, when the limits are such: the node then has an
  /// explicit form unless it passes the bounds of ExpandRange.
  bool IntegerLimits(std::int32_t& a, std::int32_t& b) const;
};

/// ∑f{i=a:b}.
class TImplicitSumExpression : public TImplicitSequenceExpression {
  ZORVAN_CLASS(TImplicitSumExpression)

 public:
  using TImplicitSequenceExpression::TImplicitSequenceExpression;

  String ReadName() const override;
  TOperatorType ReadOperatorType() const override { return TOperatorType::otAdd; }
  /// x·n for the n = b - a + 1 terms.
  TFloat RepeatValue(int a, int b, TFloat x) const override;
  /// n*symbol.
  TExpressionPtr RepeatConstant(int a, int b, const String& symbol) const override;
  /// The sum of the operand's derivatives.
  TExpressionPtr SequenceDerivative(const String& vName) const override;
  /// The sum of the operand's integrals.
  TExpressionPtr OwnIntegral(const String& vName) const override;

 protected:
  TExpressionPtr Create(TExpressionContext* ctxt, String aValue, TExpressionPtr&& anOperand,
                        TExpressionPtr&& L1, TExpressionPtr&& L2, String ivar) const override;
};

/// ∏f{i=a:b}.
class TImplicitProductExpression : public TImplicitSequenceExpression {
  ZORVAN_CLASS(TImplicitProductExpression)

 public:
  using TImplicitSequenceExpression::TImplicitSequenceExpression;

  String ReadName() const override;
  TOperatorType ReadOperatorType() const override { return TOperatorType::otMultiply; }
  /// x^n for the n = b - a + 1 factors (0 for 0, 1 for 1).
  TFloat RepeatValue(int a, int b, TFloat x) const override;
  /// symbol^n.
  TExpressionPtr RepeatConstant(int a, int b, const String& symbol) const override;
  /// The derivative of the explicit form; EDerivative without one, or with one of more than
  /// MaxProductDerivativeNodes nodes.
  TExpressionPtr SequenceDerivative(const String& vName) const override;
  /// The integral of the explicit form.
  TExpressionPtr OwnIntegral(const String& vName) const override;

 protected:
  TExpressionPtr Create(TExpressionContext* ctxt, String aValue, TExpressionPtr&& anOperand,
                        TExpressionPtr&& L1, TExpressionPtr&& L2, String ivar) const override;
};

namespace ExpressionDetail {

/// The names trees name: their variables, the variables their nodes bind or differentiate by,
/// and those of the formulas of the user-function calls in them (a replacement reaches into a
/// call's formula too). A name made by Fresh meets none of them.
class TTakenNames final : public TExpressionVisitor {
 public:
  void Child(const TBaseExpression* child) override;
  void Name(const String& name) override { FNames.insert(name); }
  bool Has(const String& name) const { return FNames.contains(name); }
  /// name, with '_' appended as often as it takes to be none of the names; taken from then on.
  String Fresh(String name);

 private:
  std::unordered_set<String> FNames;
};

/// The nodes of the tree (each node once, nil children not counted), counted up to cap + 1: a
/// larger tree answers cap + 1.
std::int64_t NodeCount(const TBaseExpression* tree, std::int64_t cap);

/// The budget of nodes and its scopes (core/budget.hpp), by the names the algebra gives them.
using TExpansionScope = Zuvevoru::TExpansionScope;
using TExpansionSubject = Zuvevoru::TExpansionSubject;
using TExpansionRound = Zuvevoru::TExpansionRound;

/// Counts in TExpansionScope::Made the work a simplification of tree does besides the nodes it
/// makes, SimplifyWalkNodes for each of tree's nodes: it walks and compares the tree many times
/// over.
void CountSimplifyWork(const TBaseExpression* tree);

/// What make makes, within half of the nodes TExpansionScope has left (half of what the
/// allowance around it has left, within one): nil, and the operation around goes on, when
/// nodes (the expected count) is more than that half or when make spends it. A sum whose expansion
/// would not fit has no explicit form, as one with symbolic limits has none, instead of failing the
/// operation around it; the nodes made still count. Allowances nest, an inner one within the outer
/// one's.
TExpressionPtr WithinAllowance(std::int64_t nodes, const std::function<TExpressionPtr()>& make);

/// The lead of a spent budget's message for a call of the user function name (its body read,
/// its explicit form made).
String UserFunctionLead(const String& name);

/// The derivative of operand by each variable in turn, as often as its order says (an order of
/// 0 or below takes no step), each step simplified: none when a step gives none or no step is
/// taken. The steps make their nodes within the budget of TExpansionScope, past which they raise
/// EZuvevoru "Derivative of order n too large: ..."; once a step gives 0 the steps stop, as the
/// derivatives of 0 are 0.
TExpressionPtr DerivativeSteps(const TBaseExpression* operand, std::span<const String> vars,
                               std::span<const int> orders);

/// The value of a tree that is a number, as the limits of an integral often are (-1, π/2, 2*3):
/// literals, signs, sums, products, quotients and powers of numbers; none for anything else.
std::optional<TFloat> ConstantValue(const TBaseExpression* e);
/// Whether e, read as a polynomial of degree at most 2 in vName with numeric coefficients (as
/// FindPole reads the arguments it meets: 2*1, 1-1+0, 2*x*1), is 0 whatever vName is; none when
/// e is no such polynomial. Nothing is made.
std::optional<bool> IsZeroPolynomial(const TBaseExpression* e, const String& vName);
/// A point between a and b (either order; ends included, an end may be infinite) where f has no
/// value by vName, found exactly where the form shows it: a zero of a divisor or of the base of a
/// negative power, a point where the base of a fractional power or the operand of √ is negative,
/// and where the argument of a real function is at a place where the function states it has no
/// value (RealFunctionNoValue: a zero of that of coth, a point where that of ln is not positive,
/// where that of sqrt is negative, a pole of tan, ...); each where that operand or argument is a
/// polynomial of degree at most 2 in vName with numeric coefficients. None when no such point is
/// found; complete (when given) says whether every node of f was one whose points without a value
/// the search finds, so that f has a value wherever no point was found.
std::optional<TFloat> FindPole(const TBaseExpression& f, const String& vName, TFloat a, TFloat b,
                               bool* complete = nullptr);
/// Raises EDefiniteIntegral (text, vName, the point) where FindPole finds a point; else answers
/// whether the search was complete.
bool CheckPoles(const TBaseExpression& f, const String& vName, TFloat a, TFloat b,
                const String& text);

/// The degree of e as a polynomial in vName (its other names and calls free of vName count as
/// numbers): sums, products, quotients by what is free of vName, signs and powers by whole
/// numbers of at least 0; -1 for anything else, and for a degree beyond some thousands.
int PolynomialDegree(const TBaseExpression* e, const String& vName);

/// TDerivativeExpression::MustEnclose with the operand's text, already made, as its third
/// argument.
bool EnclosedUnderCalculus(const TBaseExpression* opnd, int precedence, std::u16string_view text);
/// A literal whose text needs brackets after a calculus sign: anything but a real, or a negative
/// real (-2, -∞, 3+2I, True).
bool EnclosedLiteral(const TLiteralExpression& literal);

}  // namespace ExpressionDetail

}  // namespace Zuvevoru
