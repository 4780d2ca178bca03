// Zuvevoru budget: the counts of rounds and of nodes on each thread, and their scopes.
#include "core/budget.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/messages.hpp"
#include "core/rtl/format.hpp"

namespace Zuvevoru {

namespace {

/// The rounds left to the outermost calculation on this thread: its scopes open, the limit it
/// started with and the rounds left of it.
struct TRoundsBudget {
  int Scopes = 0;
  std::int64_t Limit = 0;
  std::int64_t Left = 0;
};
thread_local TRoundsBudget roundsBudget;

/// The nodes of the outermost operation on this thread: the scopes open (of both kinds), the
/// counting ones among them, the nodes left, and the lead of the message when a subject names
/// it.
struct TExpansionBudget {
  int Scopes = 0;
  int Counting = 0;
  std::int64_t Limit = 0;
  std::int64_t Left = 0;
  std::size_t Text = 0;    // characters written not yet counted as a node
  std::int64_t Floor = 0;  // where the innermost allowance ends; 0 without one
  bool Named = false;
  String Lead;
};
thread_local TExpansionBudget expansionBudget;

/// The work counted on this thread, in a counting scope or not, in characters of text.
thread_local std::int64_t made = 0;

/// The rounds the charges of this thread have taken or counted as prepaid so far.
thread_local std::int64_t nodeRoundsTaken = 0;

}  // namespace

// --- TRoundsScope ---------------------------------------------------------------------------

TRoundsScope::TRoundsScope(std::int64_t limit) : FDepth(roundsBudget.Scopes) {
  if (!FDepth.Outermost()) return;
  roundsBudget.Limit = limit;
  roundsBudget.Left = limit;
}

bool TRoundsScope::TryTake(std::int64_t n) {
  if (roundsBudget.Scopes == 0 || n > roundsBudget.Left) return false;
  roundsBudget.Left -= n;
  return true;
}

void TRoundsScope::Take(std::int64_t n) {
  if (!TryTake(n)) throw EZuvevoru(Refusal());
}

std::int64_t TRoundsScope::Times(std::int64_t count, std::int64_t each) {
  std::int64_t n = 0;
  if (__builtin_mul_overflow(count, each, &n)) return std::numeric_limits<std::int64_t>::max();
  return n;
}

std::int64_t TRoundsScope::Plus(std::int64_t a, std::int64_t b) {
  std::int64_t n = 0;
  if (__builtin_add_overflow(a, b, &n)) return std::numeric_limits<std::int64_t>::max();
  return n;
}

bool TRoundsScope::TakeSpent(std::int64_t n) {
  if (TryTake(n)) return true;
  if (roundsBudget.Scopes > 0) roundsBudget.Left = 0;
  return false;
}

std::int64_t TRoundsScope::Left() { return roundsBudget.Scopes > 0 ? roundsBudget.Left : 0; }

std::int64_t TRoundsScope::OfSteps(std::int64_t steps) { return std::max<std::int64_t>(1, steps); }

String TRoundsScope::Refusal() {
  return Rtl::Format(Message(TMessage::msgTooManyRounds), {Rtl::IntToStr(roundsBudget.Limit)});
}

// --- TExpansionScope ------------------------------------------------------------------------

TExpansionScope::TExpansionScope(bool counting, std::int64_t limit)
    : FDepth(expansionBudget.Scopes) {
  if (FDepth.Outermost()) {
    expansionBudget.Limit = limit;
    expansionBudget.Left = limit;
    expansionBudget.Text = 0;
    expansionBudget.Named = false;
  }
  if (counting) FCounting.emplace(expansionBudget.Counting);
}

std::int64_t TExpansionScope::Made() { return made; }

std::int64_t TExpansionScope::Left() {
  return expansionBudget.Scopes > 0 ? expansionBudget.Left : 0;
}

void TExpansionScope::CountNode() { Count(1); }

void TExpansionScope::CountText(std::size_t characters) {
  made += static_cast<std::int64_t>(characters);
  if (expansionBudget.Counting == 0) return;
  expansionBudget.Text += characters;
  const std::size_t nodes = expansionBudget.Text / ExpansionTextPerNode;
  expansionBudget.Text %= ExpansionTextPerNode;
  Spend(static_cast<std::int64_t>(nodes));
}

void TExpansionScope::Count(std::int64_t nodes) {
  made += nodes * static_cast<std::int64_t>(ExpansionTextPerNode);
  if (expansionBudget.Counting > 0) Spend(nodes);
}

void TExpansionScope::CountWork(std::int64_t nodes) {
  made += nodes * static_cast<std::int64_t>(ExpansionTextPerNode);
}

void TExpansionScope::Spend(std::int64_t nodes) {
  TExpansionBudget& b = expansionBudget;
  b.Left -= nodes;
  if (b.Left >= b.Floor) return;
  if (b.Floor > 0) {
    b.Left = b.Floor;
    throw EAllowanceSpent();
  }
  b.Left = -1;  // spent: every later node raises too
  const String lead = b.Named ? b.Lead : String(u"Expression too large:");
  throw EZuvevoru(lead + u" more than " + Rtl::IntToStr(b.Limit) + u" nodes in all");
}

TExpansionAllowance::TExpansionAllowance(std::int64_t floor)
    : FFloor(expansionBudget.Floor, floor) {}

std::int64_t TExpansionAllowance::Floor() { return expansionBudget.Floor; }

TExpansionSubject::TExpansionSubject(String lead) : FNames(!expansionBudget.Named) {
  if (!FNames) return;
  expansionBudget.Lead = std::move(lead);
  expansionBudget.Named = true;
}

TExpansionSubject::~TExpansionSubject() {
  if (FNames) expansionBudget.Named = false;
}

void TExpansionSubject::Rename(String lead) {
  if (FNames) expansionBudget.Lead = std::move(lead);
}

TExpansionRound::TExpansionRound() : FLeft(expansionBudget.Left), FText(expansionBudget.Text) {
  if (expansionBudget.Scopes == 0) return;
  expansionBudget.Left = expansionBudget.Limit;
  expansionBudget.Text = 0;
}

TExpansionRound::~TExpansionRound() {
  expansionBudget.Left = FLeft;
  expansionBudget.Text = FText;
}

// --- operations -----------------------------------------------------------------------------

TWorkScope::TWorkScope(std::int64_t rounds, std::int64_t nodes)
    : FRounds(rounds), FNodes(/*counting=*/false, nodes) {}

TNodeCharge::TNodeCharge() : FMade(TExpansionScope::Made()), FTaken(nodeRoundsTaken) {}

std::int64_t TNodeCharge::Rounds(std::int64_t work, std::int64_t report) {
  // Made counts characters, ExpansionTextPerNode a node.
  static_assert(ExpansionTextPerNode >= 2);
  return TRoundsScope::Plus(TRoundsScope::Times(work, ExpressionNodeRounds) /
                                static_cast<std::int64_t>(ExpansionTextPerNode),
                            TRoundsScope::Times(report, ReportCharacterRounds));
}

bool TNodeCharge::Settle(std::int64_t prepaid, std::size_t report) {
  const std::int64_t worked =
      Rounds(TExpansionScope::Made() - FMade, static_cast<std::int64_t>(report));
  const std::int64_t within = nodeRoundsTaken - FTaken;
  nodeRoundsTaken += prepaid;
  const std::int64_t rest = worked - within - prepaid;
  if (rest <= 0) return true;
  nodeRoundsTaken += rest;
  return TRoundsScope::TakeSpent(rest);
}

}  // namespace Zuvevoru
