// Zuvevoru budget: the counts that bound the work of one outermost operation, beside the limits
// they start from (core/limits.hpp). Every layer takes from them: the formula tree its rounds
// (sequences, the points of definite integrals), the algebra its nodes (expansions, bodies of
// user functions, derivatives, text written and read), the translator the scope of each
// operation and what a FOR round or EVALUATE is charged. Each count lives on its thread; the
// outermost scope of a kind starts it and the scopes within share it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/base_utilities.hpp"
#include "core/exceptions.hpp"
#include "core/limits.hpp"

namespace Zuvevoru {

/// One level of a nesting for its lifetime: the counter is one more while the level lives and
/// as it was afterwards, on every way out. The scopes of the budget, the levels of Run and of
/// the integrators count with it.
class TScopeDepth {
 public:
  explicit TScopeDepth(int& counter) : FCounter(counter), FOutermost(counter++ == 0) {}
  ~TScopeDepth() { --FCounter; }
  TScopeDepth(const TScopeDepth&) = delete;
  TScopeDepth& operator=(const TScopeDepth&) = delete;

  /// Whether the counter was 0 before this level: no level of its kind is open around it.
  bool Outermost() const { return FOutermost; }

 private:
  int& FCounter;
  bool FOutermost;
};

// --- rounds ---------------------------------------------------------------------------------

/// The rounds one outermost calculation may run on this thread (MaxCalculationRounds): every
/// term of every sequence formula under it, every point a definite integral tries and every FOR
/// round of the interpreter take theirs from one count, each what its work costs. The outermost
/// scope starts the count with its limit; the scopes within it, a sequence nested in another, a
/// Calculate inside a command, share it.
class TRoundsScope {
 public:
  /// limit: the rounds the count starts with when this scope is the outermost.
  explicit TRoundsScope(std::int64_t limit = MaxCalculationRounds);
  TRoundsScope(const TRoundsScope&) = delete;
  TRoundsScope& operator=(const TRoundsScope&) = delete;

  /// Takes n rounds from the count of the scope open; false, taking none, when fewer are left
  /// (or no scope is open).
  static bool TryTake(std::int64_t n);
  /// TryTake, raising EZuvevoru (Refusal) when it fails.
  static void Take(std::int64_t n);
  /// count times each, or the largest 64-bit number where the product passes it: more than any
  /// count holds, refused all the same.
  static std::int64_t Times(std::int64_t count, std::int64_t each);
  /// a + b, or the largest 64-bit number where the sum passes it.
  static std::int64_t Plus(std::int64_t a, std::int64_t b);
  /// Takes n rounds, or all that are left when fewer are, so that the next take fails; false
  /// then (or when no scope is open). For work that has run already.
  static bool TakeSpent(std::int64_t n);
  /// The rounds left to the count of the scope open; 0 without one.
  static std::int64_t Left();
  /// The rounds a calculation of that many steps counts, at least one.
  static std::int64_t OfSteps(std::int64_t steps);
  /// The message of a refused round (msgTooManyRounds) with the limit of the count.
  static String Refusal();

 private:
  TScopeDepth FDepth;
};

// --- nodes ----------------------------------------------------------------------------------

/// The nodes one outermost operation may make while it expands (MaxExpansionNodes): the bodies
/// of user functions read for calls and the calls' explicit forms, the sums and products
/// expanded, the steps of derivatives, the integrals and the simplifications of implicit nodes.
/// Every node made while a counting scope is open on this thread counts; the node past the
/// budget raises EZuvevoru from its construction, naming the outermost subject
/// (TExpansionSubject) that is open. The outermost scope of either kind starts the budget and
/// the scopes within it share it, so one Calculate or one command of the interpreter (which
/// hold a scope that does not count) has one budget for all the expansions in it.
class TExpansionScope {
 public:
  /// counting: whether the nodes made while the scope lasts count; limit: the nodes the budget
  /// starts with when this scope is the outermost.
  explicit TExpansionScope(bool counting = true, std::int64_t limit = MaxExpansionNodes);
  TExpansionScope(const TExpansionScope&) = delete;
  TExpansionScope& operator=(const TExpansionScope&) = delete;

  /// The nodes the budget still holds (below 0 once it is spent).
  static std::int64_t Left();
  /// Counts one node made: raises the budget's EZuvevoru when the budget is spent and a counting
  /// scope is open. Every node's construction calls it.
  static void CountNode();
  /// Counts text written or read, one node per ExpansionTextPerNode characters: the texts a
  /// node writes of its parts (TBaseExpression::GetReconstructed) and the text each level of
  /// Build reads. Simplifying compares subexpressions by their text and a copy reads its text
  /// back, so a deep tree costs its text once per level.
  static void CountText(std::size_t characters);
  /// Counts work worth that many nodes, as CountNode counts one.
  static void Count(std::int64_t nodes);
  /// The work counted on this thread so far, whether a counting scope was open or not, in
  /// characters of text: ExpansionTextPerNode for a node, the characters CountText counts. The
  /// measure of symbolic work that repeats round after round, which takes its rounds by the
  /// difference (ExpressionNodeRounds a node).
  static std::int64_t Made();
  /// Counts work worth that many nodes in Made alone, not in the budget: work that makes no
  /// node (the walks of a simplification) but repeats round after round all the same.
  static void CountWork(std::int64_t nodes);

 private:
  /// Takes nodes from the budget of a counting scope.
  static void Spend(std::int64_t nodes);

  TScopeDepth FDepth;
  std::optional<TScopeDepth> FCounting;
};

/// The innermost allowance of TExpansionAllowance is spent: the allowance's owner catches it,
/// nothing else does.
class EAllowanceSpent : public EZuvevoru {
 public:
  EAllowanceSpent() : EZuvevoru(u"Expansion allowance spent") {}
};

/// A part of the budget of nodes for its lifetime: while it lives, the node that would leave
/// fewer than floor nodes raises EAllowanceSpent instead of the budget's message, and the budget
/// keeps floor nodes for the work around. Allowances nest, an inner one above the outer one's
/// floor.
class TExpansionAllowance {
 public:
  explicit TExpansionAllowance(std::int64_t floor);

  /// Where the innermost allowance ends; 0 without one.
  static std::int64_t Floor();

 private:
  Base::TScopedValue<std::int64_t> FFloor;
};

/// What an expansion makes while it lasts, for the message of a spent budget: the outermost
/// subject open names it ("User function \"f\" expands into", "Derivative of order 3 too
/// large:"), and the message goes on " more than 250000 nodes in all" (the budget's limit).
class TExpansionSubject {
 public:
  explicit TExpansionSubject(String lead);
  ~TExpansionSubject();
  TExpansionSubject(const TExpansionSubject&) = delete;
  TExpansionSubject& operator=(const TExpansionSubject&) = delete;

  /// Names the budget's message anew when this subject is the one that names it.
  void Rename(String lead);

 private:
  bool FNames;
};

/// One round of a loop for its lifetime: the expansions within it start from the whole budget
/// of the outermost operation, and what is left of it afterwards is what was left before. The
/// budget bounds what one round expands, not what the rounds of a loop expand together; each
/// round's work still counts in the rounds of the command (ExpressionNodeRounds).
class TExpansionRound {
 public:
  TExpansionRound();
  ~TExpansionRound();
  TExpansionRound(const TExpansionRound&) = delete;
  TExpansionRound& operator=(const TExpansionRound&) = delete;

 private:
  std::int64_t FLeft;
  std::size_t FText;
};

// --- operations -----------------------------------------------------------------------------

/// One outermost operation (a Calculate, a symbolic operation, a command of Run) for its
/// lifetime: the rounds of its sequences and loops (TRoundsScope) and the nodes of its
/// expansions (TExpansionScope) come from one budget each; an operation within another shares
/// the outer one's.
class TWorkScope {
 public:
  /// The limits of the two budgets when this is the outermost operation.
  explicit TWorkScope(std::int64_t rounds = MaxCalculationRounds,
                      std::int64_t nodes = MaxExpansionNodes);

 private:
  TRoundsScope FRounds;
  TExpansionScope FNodes;
};

/// Symbolic work that repeats round after round (a FOR round's statement, the search of a
/// definite integral's form with values put in), charged to the rounds of the operation by the
/// nodes it made and the text it wrote and read (TExpansionScope::Made, ExpressionNodeRounds a
/// node, ExpansionTextPerNode characters a node), and by the characters of its report
/// (ReportCharacterRounds), which writes out the values it gives. A charge within another takes
/// its own rounds, and the outer one takes only the rest of its work, so nested loops count
/// each node once.
class TNodeCharge {
 public:
  /// The work is measured from here.
  TNodeCharge();
  TNodeCharge(const TNodeCharge&) = delete;
  TNodeCharge& operator=(const TNodeCharge&) = delete;

  /// Counts prepaid, rounds the work took before it ran, and takes the rounds of the nodes made
  /// since the start and of the report's characters that neither prepaid nor the charges
  /// within took; false when fewer were left (TRoundsScope::TakeSpent: the count is then
  /// spent).
  bool Settle(std::int64_t prepaid = 0, std::size_t report = 0);
  /// The rounds that work worth made characters of TExpansionScope::Made and a report of that
  /// many characters count.
  static std::int64_t Rounds(std::int64_t made, std::int64_t report);

 private:
  std::int64_t FMade;
  std::int64_t FTaken;
};

}  // namespace Zuvevoru
