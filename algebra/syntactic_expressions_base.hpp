// Zuvevoru.Syntactic.Expressions, base aspect: the abstract expression node TBaseExpression with
// Build and the class functions on lists of nodes, the structured-node base with degenerated
// wrappers, the literal and variable leaves, the literal makers and the nesting-depth guard.
//
// Conventions of the whole expression tree:
// - A node owns its children (TExpressionPtr); the caller of Build, Copy and of every operation
//   that returns a new tree owns the result. A node never owns its context.
// - A list of nodes is a TExpressionList whose items may be nil. There is no separate nil list:
//   an empty vector stands for "no list" (counts are 0, a chain without operands has
//   OperationCount -1). Only Integrals tells "no integral" apart from an empty list, with
//   std::optional.
// - Factories (the Make functions, the literal makers and the factories of the other aspects)
//   take their node arguments by TExpressionPtr value and return a TExpressionPtr.
// - A constructor or class function that may refuse lists takes them by rvalue reference and
//   moves from them only once its checks pass, so a refused caller still holds them.
// - Every operation that recurses through a tree holds a TDepthGuard for its own level, so a
//   tree or text nested deeper than MaxExpressionDepth raises an engine exception instead of
//   overflowing the stack. A flat chain of any length is fine: only nesting counts.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/complex.hpp"
#include "core/exceptions.hpp"
#include "core/limits.hpp"
#include "core/rtl/types.hpp"
#include "core/utilities_operators.hpp"

namespace Zuvevoru {

using Rtl::String;
using Rtl::TFloat;
using Zovazadidu::TComplex;

class TBaseExpression;
class TExpressionContext;

using TExpressionPtr = std::unique_ptr<TBaseExpression>;
/// Owned nodes in order; an item may be nil; empty means no list.
using TExpressionList = std::vector<TExpressionPtr>;
/// Texts in order (operand texts, operator signs, names).
using TStrings = std::vector<String>;

/// What a walk over one node's parts hears, in the order the node's text names them: every
/// child (a list item may be nil) and every variable name the node names in its own right (a
/// variable's name, an indexed array's name, the variables a calculus node runs over).
/// TBaseExpression::VisitParts tells it; a walk that wants only the children ignores Name.
class TExpressionVisitor {
 public:
  virtual void Child(const TBaseExpression* child) = 0;
  virtual void Name(const String& name);

 protected:
  TExpressionVisitor() = default;
  TExpressionVisitor(const TExpressionVisitor&) = default;
  TExpressionVisitor& operator=(const TExpressionVisitor&) = default;
  ~TExpressionVisitor() = default;
};

/// The primary text of a node that an operation made rather than Build.
inline constexpr std::u16string_view SNotDefined = u"NOT_DEFINED";

// --- nesting depth ------------------------------------------------------------------------------

/// The message of the engine exception (EZuvevoru) raised beyond that depth.
inline constexpr std::u16string_view SExpressionTooDeep = u"Expression nesting too deep";

/// Counts one level of a recursive tree operation on this thread for its lifetime: a node is a
/// level, so a tree nested MaxExpressionDepth deep (brackets, calls, bars, signs) takes one
/// level more, its innermost operand's. Constructing the guard beyond MaxLevels levels raises
/// EZuvevoru "Expression nesting too deep"; the count is restored on every path. Hold one per
/// level and operation, not per helper call.
class TDepthGuard {
 public:
  static constexpr int MaxLevels = MaxExpressionDepth + 1;

  TDepthGuard();
  ~TDepthGuard();
  TDepthGuard(const TDepthGuard&) = delete;
  TDepthGuard& operator=(const TDepthGuard&) = delete;

  /// The levels held on this thread now.
  static int Depth();
  /// No further level fits: a guard made now would raise.
  static bool Full();
  /// Raises the guard's exception now unless levels more levels fit below the current depth.
  static void Require(int levels);
};

// --- the root node ------------------------------------------------------------------------------

/// The abstract node of the symbolic expression tree.
///
/// The primary text: Build gives a literal or variable node the text without its enclosing
/// parentheses and every other node the full text it was given; nodes that operations make hold
/// "NOT_DEFINED". PrimaryValue is never parsed again: Reconstruct composes the text from the
/// node's parts, and Build reads that text back into an equal tree (Copy relies on it).
class TBaseExpression : public Rtl::TObject {
  ZORVAN_CLASS(TBaseExpression)

 public:
  explicit TBaseExpression(String aValue);
  ~TBaseExpression() override;

  // --- properties ---
  /// The context (ReadContext): the stored one, or when none is stored, the one FindContext
  /// finds now, which is kept from then on. Nil when none is found.
  TExpressionContext* Context() const;
  /// Stores ctx and hands it to the whole subtree.
  void WriteContext(TExpressionContext* ctx);
  /// The node itself, or the child a degenerated node stands for (one level).
  const TBaseExpression* This() const { return ReadThis(); }
  TBaseExpression* This() { return const_cast<TBaseExpression*>(ReadThis()); }
  const String& PrimaryValue() const { return FValue; }
  /// A larger precedence binds tighter (the operator table's values).
  int Precedence() const { return ReadPrecedence(); }

  // --- virtual operations (what a node kind may override) ---
  /// Leaves answer nil; structured nodes search their children.
  virtual TExpressionContext* FindContext() const = 0;
  /// Leaves do nothing; structured nodes call WriteContext (ctx) on every child.
  virtual void PropagateContext(TExpressionContext* ctx) = 0;
  /// PrimaryValue, or Reconstruct when it is "NOT_DEFINED".
  virtual String GetText() const;
  virtual int ReadPrecedence() const = 0;
  virtual const TBaseExpression* ReadThis() const { return this; }
  /// The node's own integration rule, nil when it has none (Integrate asks it only for a node
  /// that depends on vName).
  virtual TExpressionPtr OwnIntegral(const String& vName) const;
  /// The text of the node composed from its parts.
  virtual String Reconstruct() const = 0;
  virtual bool IsConstant() const = 0;
  virtual bool DependsOn(const String& vName) const = 0;
  /// Raises EDerivative "Derivative not defined for <text>".
  virtual TExpressionPtr Derivative(const String& vName) const;
  /// A new tree of the integral by vName, or nil when none is found: c·vName for a node free
  /// of vName, else the node's own rule, else the context's integrators in three passes.
  /// Raises EIntegral when a rule is needed and there is no context.
  virtual TExpressionPtr Integrate(const String& vName) const;
  /// Integrate; nil raises EExpressionIntegral (Reconstruct).
  virtual TExpressionPtr Integral(const String& vName) const;
  /// Simplifies the node in place; nothing here.
  virtual void Simplify();
  /// Build (Context, Reconstruct), simplified on request. A text that does not read back into
  /// the same variables (a not-a-number literal would read as a variable NaN) raises EZuvevoru
  /// instead of returning a different tree.
  virtual TExpressionPtr Copy(bool simplified) const;
  /// A multi-line description of the subtree for reports.
  virtual String Print(int level) const = 0;
  /// Tells visitor the node's parts, in the order of its text: the one place where a node kind
  /// lists its children, so that every generic walk (GetVariableNames among them) reaches a new
  /// kind without a case of its own. Nothing here.
  virtual void VisitParts(TExpressionVisitor& visitor) const;

  /// Calls child (const TBaseExpression*) on every child that VisitParts tells, nil included.
  template <typename F>
  void ForEachChild(F&& child) const;

  // --- class functions ---
  /// The tree of the text; nil for an empty text. Raises for text that is no expression; never
  /// returns a partial tree. It makes the nodes of the other aspects with their constructors:
  /// TUnaryOperatorExpression (value, sign, position, operand), TFunctionExpression (value,
  /// name, parameters, arguments), TIndexingExpression (value, name, indexes) and the chains
  /// through CreateBinaryExpression.
  static TExpressionPtr Build(TExpressionContext* context, std::u16string_view value);
  /// The chain node of kind bt with primary text x, taking both lists (moved from only when the
  /// chain is made: the chain constructors take (String, TStrings&&, TExpressionList&&) and
  /// move only once their count check passes). botUnknown raises EUnsupportedExpressionType; a
  /// wrong count raises the chain constructor's EArgumentException "Operator-Operand count".
  static TExpressionPtr CreateBinaryExpression(String x, TBinaryOperationType bt,
                                               TStrings&& operators, TExpressionList&& operands);
  /// One Build per text, in order; an empty text leaves a nil item.
  static TExpressionList BuildList(TExpressionContext* context, std::span<const String> values);
  static TExpressionList BuildArray(TExpressionContext* context, std::span<const String> values);
  /// Nil for nil; Copy for a leaf; CopyExplicit for a structured node.
  static TExpressionPtr ExplicitExpression(const TBaseExpression* expr, bool simplified);
  /// Simplify on every non-nil item, then MergeDegenerated on request.
  static void SimplifyList(TExpressionList& expressions, bool mergeDegenerated);
  /// PrimaryValue of every item (empty text for a nil item).
  static TStrings GetPrimaries(const TExpressionList& expressions);
  /// Reconstruct of every item (empty text for a nil item).
  static TStrings GetReconstructed(const TExpressionList& expressions);
  /// Adds the variable names of the tree to names in order of first appearance, each once.
  static void GetVariableNames(const TBaseExpression* expr, TStrings& names);
  /// Some non-nil item depends on vName.
  static bool IsDependant(const TExpressionList& expressions, const String& vName);
  /// Every non-nil item is constant; true for no list.
  static bool AreConstant(const TExpressionList& expressions);
  /// The items' derivatives in order (nil items stay nil); a failure frees what was made.
  static TExpressionList Derivatives(const TExpressionList& expressions, const String& vName);
  /// The items' integrals in order; nullopt as soon as one item has none.
  static std::optional<TExpressionList> Integrals(const TExpressionList& expressions,
                                                  const String& vName);
  /// Cancels items equal by text between e1 and e2: each item of e2, from the last, with the
  /// last uncancelled item of e1 of its text. o1 and o2 are the signs between the items (one
  /// fewer than items); an item goes with the sign in front of it, the first with the sign
  /// after it. An item whose text is 0 never cancels (0/0 is no 1). The number of pairs.
  static int RemoveSame(TExpressionList& e1, TExpressionList& e2, TStrings& o1, TStrings& o2);
  /// Items of es whose Reconstruct equals item's; 0 when item is nil.
  static int FindCount(const TExpressionList& es, const TBaseExpression* item);
  /// Frees the items from the last to the first and empties the list; the number of items.
  static int DestroyList(TExpressionList& el);
  /// The Context of the first non-nil node that has one; nil when none.
  static TExpressionContext* GetDataContext(std::span<const TExpressionPtr> x);
  /// WriteContext (ctx) on every non-nil node.
  static void SetDataContext(std::span<const TExpressionPtr> x, TExpressionContext* ctx);

 protected:
  /// Rewrites the primary text (Replace, and a literal's Simplify).
  void SetPrimaryValue(String aValue) { FValue = std::move(aValue); }
  /// Sets the stored context to what FindContext finds: the constructors of structured nodes
  /// (other than the implicit operator nodes) call it once their children are in place.
  void InitializeContext() { FContext = FindContext(); }
  /// The stored context alone, without a search.
  TExpressionContext* StoredContext() const { return FContext; }
  /// Stores ctx without handing it on: the implicit operator nodes keep the context they are
  /// made with.
  void StoreContext(TExpressionContext* ctx) { FContext = ctx; }

 private:
  // Found lazily by the const Context() and kept: a cache, not part of the node's value.
  mutable TExpressionContext* FContext = nullptr;
  String FValue;
};

template <typename F>
void TBaseExpression::ForEachChild(F&& child) const {
  struct TChildren final : TExpressionVisitor {
    explicit TChildren(F& f) : FChild(f) {}
    void Child(const TBaseExpression* node) override { FChild(node); }
    F& FChild;
  } visitor(child);
  VisitParts(visitor);
}

// --- intermediate bases -------------------------------------------------------------------------

/// The base of the leaves: no children, so no context to find or hand on.
class TSimpleExpression : public TBaseExpression {
  ZORVAN_CLASS(TSimpleExpression)

 public:
  using TBaseExpression::TBaseExpression;

  TExpressionContext* FindContext() const override { return nullptr; }
  void PropagateContext(TExpressionContext*) override {}
};

/// The base of every node with children. A degenerated node (IsDegenerated) still exists in the
/// tree but stands for its single child: This, Precedence and Reconstruct answer for it.
class TStructuredExpression : public TBaseExpression {
  ZORVAN_CLASS(TStructuredExpression)

 public:
  using TBaseExpression::TBaseExpression;

  /// The Precedence of Degenerated when degenerated, else GetOwnPrecedence.
  int ReadPrecedence() const override;
  /// Degenerated when degenerated, else the node.
  const TBaseExpression* ReadThis() const override;

  // --- virtual operations added here, in slot order ---
  /// The precedence of the node's own operation.
  virtual int GetOwnPrecedence() const = 0;
  /// Reduces the node to a wrapper of one remaining child; nothing here.
  virtual void Degenerate();
  /// Substitutes copies of expr for the variable vName among the children; the count.
  virtual int ReplaceInChildren(const String& vName, const TBaseExpression& expr) = 0;
  /// A new node of the same kind over ExplicitExpression (child, simplified) of every child,
  /// with PrimaryValue "NOT_DEFINED".
  virtual TExpressionPtr CreateExplicit(bool simplified) const = 0;
  virtual bool IsDegenerated() const { return false; }
  /// The child a degenerated node stands for; nil here.
  virtual TBaseExpression* Degenerated() const { return nullptr; }
  /// Detaches every child and hands them over, in the class's own order (the degenerated child
  /// among them), so that the node can be freed while its children live on. Afterwards the
  /// node holds no children and must only be freed.
  virtual TExpressionList Release() = 0;
  /// ExplicitExpression (Degenerated) when degenerated; else CreateExplicit, simplified on
  /// request.
  virtual TExpressionPtr CopyExplicit(bool simplified) const;
  /// ReplaceInChildren; when something was replaced, the primary text becomes
  /// Replace{vName->expr's primary text}(former text). expr is never consumed.
  virtual int Replace(const String& vName, const TBaseExpression& expr);

  /// Releases the node and returns the child it stands for (nil when there is none); any other
  /// released child is freed. The node must only be freed afterwards.
  TExpressionPtr ReleaseDegenerated();

  // --- class functions ---
  /// Moves the items out (the list ends empty) without freeing any of them.
  static TExpressionList ReleaseList(TExpressionList& l);
  /// Replaces every degenerated structured item that has a child by that child (one level per
  /// pass) and frees the wrapper; the count.
  static int MergeDegenerated(TExpressionList& expressions);
  /// Replace (vName, expr) in a structured tree; a variable tree named vName is replaced by a
  /// copy of expr, which tree then holds (the former root is freed). The count of
  /// substitutions; nothing for no tree. tree holds its root on every path: when the
  /// replacement raises it is the root as far as the replacement came.
  static int ReplaceInTree(TExpressionPtr& tree, const String& vName, const TBaseExpression& expr);
  /// ReplaceInTree on every item, in order. The count of substitutions.
  static int ReplaceInList(TExpressionList& expressions, const String& vName,
                           const TBaseExpression& expr);
};

// --- leaves -------------------------------------------------------------------------------------

/// A literal: a number, a named constant, a complex number or a Boolean, kept as its text.
class TLiteralExpression : public TSimpleExpression {
  ZORVAN_CLASS(TLiteralExpression)

 public:
  explicit TLiteralExpression(String aValue);

  /// The literal text as written (2.5, π, e, ∞, NaN, True, 3+2I).
  const String& Value() const { return PrimaryValue(); }

  int ReadPrecedence() const override;
  /// c·vName.
  TExpressionPtr OwnIntegral(const String& vName) const override;
  String Reconstruct() const override { return Value(); }
  bool IsConstant() const override { return true; }
  bool DependsOn(const String&) const override { return false; }
  /// The literal 0.
  TExpressionPtr Derivative(const String& vName) const override;
  /// A real value within the tolerance of π or e becomes that symbol; a complex value takes its
  /// canonical text; any other text stays exactly as written.
  void Simplify() override;
  String Print(int level) const override;
  /// "Literal: " + Value.
  String ToString() const override;

  // --- class-level tests: true only for a node that is itself a literal (no look-through); the
  // real value is what TParser::IsReal reads from Value; IsUnit and IsNegation take 1 and -1 up
  // to rounding (TUtilities::IsIntegerUpToRounding), IsEuler and IsPi compare strictly within
  // ConstantTolerance.
  static bool IsZero(const TBaseExpression* value);
  static bool IsUnit(const TBaseExpression* value);
  static bool IsNegation(const TBaseExpression* value);
  static bool IsEuler(const TBaseExpression* value);
  static bool IsPi(const TBaseExpression* value);
  static bool IsNaN(const TBaseExpression* value);
  static bool IsInfinity(const TBaseExpression* value);
  static bool IsFalse(const TBaseExpression* value);
  static bool IsTrue(const TBaseExpression* value);

  // --- makers: new literals the caller owns
  /// The general text of value, simplified (π and e snap to their symbols); plus infinity gives
  /// ∞, minus infinity -∞ and not-a-number NaN, the texts that read back as those values.
  static TExpressionPtr Make(TFloat value);
  /// The complex text of value, not simplified.
  static TExpressionPtr Make(const TComplex& value);
  /// The decimal text of value.
  static TExpressionPtr Make(std::int64_t value);
  static TExpressionPtr Make(int value) { return Make(static_cast<std::int64_t>(value)); }
  /// "True" or "False".
  static TExpressionPtr Make(bool value);
  /// A text pointer would silently become a Boolean.
  static TExpressionPtr Make(const Rtl::Char*) = delete;

  /// The real value of expr, looking through degenerated wrappers and unary minus: -2, (2) and
  /// -(-2) have one, 2+0 has none. x is NaN first and holds the value on success.
  static bool GetRealValue(const TBaseExpression* expr, TFloat& x);
  /// GetRealValue succeeds and x is no named constant (π, e): a plain number.
  static bool IsRealValue(const TBaseExpression* expr, TFloat& x);
  /// IsRealValue and within IntegerTolerance of an integer, put in x (0 otherwise).
  static bool IsInteger(const TBaseExpression* expr, std::int64_t& x);
  /// IsRealValue and an integer up to rounding (TUtilities::IsIntegerUpToRounding), put in x (0
  /// otherwise): the test of the folds that turn a literal into an integer.
  static bool IsIntegerUpToRounding(const TBaseExpression* expr, std::int64_t& x);
};

/// A variable, kept as its name.
class TVariableExpression : public TSimpleExpression {
  ZORVAN_CLASS(TVariableExpression)

 public:
  explicit TVariableExpression(String aValue);

  const String& Name() const { return PrimaryValue(); }

  int ReadPrecedence() const override;
  /// Name·vName for another variable, 1/2·vName^2 for the variable itself.
  TExpressionPtr OwnIntegral(const String& vName) const override;
  String Reconstruct() const override { return Name(); }
  /// Its name.
  void VisitParts(TExpressionVisitor& visitor) const override { visitor.Name(Name()); }
  bool IsConstant() const override { return false; }
  /// Name equals vName exactly.
  bool DependsOn(const String& vName) const override { return Name() == vName; }
  /// The literal 1 by its own name, else 0.
  TExpressionPtr Derivative(const String& vName) const override;
  String Print(int level) const override;
  /// "Variable: " + Name.
  String ToString() const override;

  /// This of expr is a variable and, when vName is not empty, its name is vName. Looks through
  /// degenerated wrappers. False for nil.
  static bool IsVariable(const TBaseExpression* expr, const String& vName = {});
};

namespace ExpressionDetail {
/// A lower bound of the levels Build needs to read text, found in one pass over it without
/// reading anything; 0 for an empty text. For a text that Build reads into a tree the bound is
/// never more than the levels it takes (the brackets, bars and unary signs it must consume one
/// level at a time), so Build refuses a text beyond the limit before it reads any of it.
int NestingLevels(std::u16string_view text);
/// The real value of a literal text: what TParser::IsReal reads, and minus infinity for a minus
/// sign before an infinity text (-∞, the text Make writes for it). x is unchanged on failure.
bool ReadLiteralReal(std::u16string_view text, TFloat& x);
/// The node that stands for e, through any number of degenerated wrappers.
const TBaseExpression* Innermost(const TBaseExpression* e);
/// The blanks that start a line of Print at level: two a level, none below level 0.
String Indent(int level);
/// node->Print (level), or "NULL" on a line of that level for no node.
String PrintOf(const TBaseExpression* node, int level);
}  // namespace ExpressionDetail

// --- literal makers -----------------------------------------------------------------------------

TExpressionPtr MakeZero();          // 0
TExpressionPtr MakeUnit();          // 1
TExpressionPtr MakeNegativeUnit();  // -1
TExpressionPtr MakeEuler();         // e
TExpressionPtr MakePi();            // π
TExpressionPtr MakeInfinity();      // ∞
TExpressionPtr MakeNaN();           // NaN
TExpressionPtr MakeTrue();          // True
TExpressionPtr MakeFalse();         // False

}  // namespace Zuvevoru
