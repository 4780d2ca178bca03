// Zuvevoru limits: every bound the engine sets on the work one input may ask for, in one place.
// Every depth, size and count that one input can drive has a limit here, and the engine raises a
// clear engine exception (or leaves a result unexpanded) when it is reached. Each figure
// is far beyond what a person types and far below what the stack, the memory or a second of time
// holds, also under the sanitizers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Zuvevoru {

// --- numbers -------------------------------------------------------------------------------------

/// The largest numerator and denominator of an exact fraction that constants fold into (a named
/// tolerance of the value model): 1/3 stays exact, 1/12345 becomes a real.
inline constexpr std::int64_t FractionBound = 10000;

// --- reading -------------------------------------------------------------------------------------

/// The deepest nesting Build reads and any tree operation walks (brackets, calls, bars, signs):
/// far beyond a typed equation, far below the stack under the sanitizers. A flat chain of any
/// length is fine; only nesting counts.
inline constexpr int MaxExpressionDepth = 256;
/// How deep calls of user functions may nest while Build reads their bodies, and how many bodies
/// one Build reads in all (above a flat sum of ten thousand calls, below definitions that double
/// at each level); past either Build raises EZuvevoru naming the function.
inline constexpr int MaxUserCallNesting = 64;
inline constexpr std::int64_t MaxUserCallBodies = 100000;

// --- algebra of the expression tree --------------------------------------------------------------

/// The most runs of the sum's Flatten per simplification: each run splices one level of nested
/// sums, so a sum nested n levels deep needs about n runs; past the bound the sum stays as the
/// last run left it (still equal in value).
inline constexpr int MaxSumFlattenRuns = 100000;
/// The most terms Expand builds for one product (the product of its sums' item counts): (a+b)^12
/// expands, (a+b)^100000 stays; the test is made before anything is built.
inline constexpr std::size_t MaxExpansionTerms = 4096;
/// The most runs of the product's Flatten per simplification: each run merges one group of equal
/// bases, so a product of n factors needs at most about n runs; past the bound the product stays
/// as the last run left it (still equal in value).
inline constexpr int MaxFlattenRuns = 100000;
/// The most runs of the power's Flatten and FoldConstants per simplification; each run splices
/// one nested power or multiplies one pair of exponents, so a chain of n exponents needs about n
/// runs. Past the bound the chain stays as the last run left it (still equal in value).
inline constexpr int MaxPowerFlattenRuns = 100000;
/// The deepest nesting of integrators that integrate again (a rewrite or a substitution whose
/// integral is sought through the integrators once more). Beyond it such an integrator gives
/// nil: a rewrite that never terminates ends in "no integral", not in a stack overflow.
inline constexpr int MaxIntegratorNesting = 16;

// --- calculus nodes ------------------------------------------------------------------------------

/// The most terms one sum or product over an index expands into; a wider range has no explicit
/// form, as a range with symbolic limits has none (the translator evaluates it from its parts).
inline constexpr std::int64_t MaxSequenceTerms = 1000;
/// The most nodes the expansions of one outermost operation (a Calculate, a symbolic operation,
/// a command of the interpreter; else the outermost explicit form built or Simplify) make in
/// all: the bodies of user functions read for calls and the calls' explicit forms, which copy
/// an argument once per use of its variable (nested calls double at every level), the sums and
/// products expanded, every step of a derivative (the n-th derivative of x^x grows about
/// fourfold per order) and its simplification, the integrals, whose limits copy the
/// antiderivative (nested definite integrals double at every level). Every node made counts,
/// also those freed again, so the bound is on the work, not only on the result. A formula of
/// tens of thousands of nodes still differentiates (sin(x)+...+sin(x)^6000, 48 000 nodes, takes
/// some 140 000), the sixth derivative of x^x too (some 140 000); the whole budget is spent in
/// a few tenths of a second and some tens of MB. Past it the node's construction raises
/// EZuvevoru naming what was expanding, and a sequence whose expansion would not fit has no
/// explicit form.
inline constexpr std::int64_t MaxExpansionNodes = 250000;
/// The characters of text that count as one node made in MaxExpansionNodes: the text a node
/// writes of its parts (to compare subexpressions, or to copy a tree, which reads its text
/// back) and the text each level of reading reads. Writing or reading a character costs about
/// an eighth of making a node; simplifying or copying a tree writes and reads the text of every
/// subexpression, so a deep tree costs far more than its nodes.
inline constexpr std::size_t ExpansionTextPerNode = 8;
/// The nodes of MaxExpansionNodes that each step of a derivative counts besides the nodes and
/// the text it makes: a step simplifies its result, which walks even a small tree many times
/// over, so a derivative whose steps never give 0 (of sin(x), of an order near 2^31) ends within
/// a few thousand steps.
inline constexpr std::int64_t DerivativeStepNodes = 64;
/// The most nodes a product over an index may expand into for its derivative, which the product
/// rule makes about as many times over as the product has factors; past it the derivative raises
/// EDerivative as for a product without explicit form.
inline constexpr std::int64_t MaxProductDerivativeNodes = 200;

// --- evaluation ----------------------------------------------------------------------------------

/// The rounds one outermost Calculate or command of the interpreter may run in all, a round
/// being about a nanosecond of work on the optimised build: a term of a sum or product counts
/// what its steps cost (TFormula::Steps, the charges below) and TermRounds, a definite
/// integral's check the rounds of its points, a FOR round the rounds of its statement, of the
/// nodes it makes (ExpressionNodeRounds) and of its report; nested sequences and loops, and the
/// sequences the rounds of a loop calculate, count together. Each charge is the time its kind
/// of step was measured to take (docs/PERFORMANCE.md, bench/zorvan_budget.cpp), rounded up, so
/// that the whole count is about a second of work of any kind; a range of the whole 32-bit span
/// is refused before its first term, a loop round before it runs.
inline constexpr std::int64_t MaxCalculationRounds = 1'200'000'000;
/// What a term of a sum or product costs besides its steps: the index set, the term's
/// Calculate entered and its value combined with the terms before (a definite integral's point
/// likewise). Some 7 ns in most runs, but up to 12 ns in some layouts of the heap (seen in
/// whole processes, for the inner sum of a nested one whose outer range was a million or
/// more): the charge covers the latter.
inline constexpr std::int64_t TermRounds = 12;
/// The charges of the steps of a calculation (TFormula::Steps), in rounds, where the node and
/// its children compute reals or Booleans on the real road: a literal or variable read; an
/// addition, subtraction, product, comparison, logical operator, sign or absolute value; a
/// division; a square; a power by another whole number written out; a power by any other
/// exponent; a call of a function of the mathematical library (a sine, an exponential, a
/// root), twice that for one with a parameter in braces (root{3}, log{2}).
inline constexpr std::int64_t ReadRounds = 1;
inline constexpr std::int64_t ArithmeticRounds = 2;
inline constexpr std::int64_t DivisionRounds = 4;
inline constexpr std::int64_t SquareRounds = 6;
inline constexpr std::int64_t WholePowerRounds = 12;
inline constexpr std::int64_t PowerRounds = 24;
inline constexpr std::int64_t CallRounds = 16;
/// What each operation costs more where it runs on the general road (its subtree does not
/// compile into a real program: an array item, a sequence or a user function among its
/// operands): its operands are passed as values and its operator chosen at the call.
inline constexpr std::int64_t GeneralRoadRounds = 8;
/// What a node costs where its value, or that of a child it operates on, is neither a real nor
/// a Boolean (complex numbers, arrays): such values live on the heap and their operators are
/// chosen at every call (some 30 to 47 ns a node, up to a quarter more in slower runs); and
/// what reading an item of an array variable costs.
inline constexpr std::int64_t GeneralValueRounds = 48;
inline constexpr std::int64_t IndexRounds = 24;
/// The equal parts into which a definite integral cuts its interval to try its integrand at
/// every end of them (257 points), where the form of the integrand does not settle that it has
/// a value on the whole interval: a few hundred calculations of the integrand, which take the
/// rounds of their steps as the terms of a sum do, so that integrals inside sequences stay
/// within them; the check is made again only when the limits or the values the integrand reads
/// change.
inline constexpr int IntegrandCheckIntervals = 256;
/// The most panels into which a definite integral whose F(b) - F(a) cancels cuts its interval
/// for the rules that integrate the integrand itself: a smooth integrand is settled by the first
/// three (60 points), one that varies sharply within the interval takes some thousands of
/// points; what is not settled within these is refused.
inline constexpr int MaxQuadraturePanels = 64;
/// What each step of a calculation costs, times its charge, where it also bounds its rounding
/// (a definite integral's explicit form, the integrand at the points of the rules): the bound
/// costs about as much again as the value, a function's twice over.
inline constexpr std::int64_t BoundedStepWeight = 3;
/// The points of IntegrandCheckIntervals that the search of the integrand's form for its poles
/// counts: it walks the integrand's tree and asks each node what it is, which costs about as
/// much as calculating the integrand this many times.
inline constexpr std::int64_t FormSearchPoints = 16;
/// The rounds that one node of an expression tree made (or ExpansionTextPerNode characters of
/// text written or read, as in MaxExpansionNodes) counts where symbolic work repeats round
/// after round: the statement of a FOR round (reading it, simplifying, differentiating, the
/// formulas it builds, the bodies of the user functions it calls) and a definite integral's
/// search of its form with the values of the other variables put in. Making a node, with the
/// text read and written around it, was measured at 160 to 320 ns (the most where a round
/// reads the body of a user function).
inline constexpr std::int64_t ExpressionNodeRounds = 350;
/// The nodes of ExpressionNodeRounds that simplifying a tree counts for each of its nodes
/// besides those it makes: it walks and compares the tree many times over without making
/// anything (a simplification of 17 nodes took some 37 us for 52 nodes made).
inline constexpr std::int64_t SimplifyWalkNodes = 6;
/// The rounds that each character of a FOR round's report counts besides: the report writes
/// out the values the statement gives (an array of a thousand reals some 5 000 characters), and
/// writing a character of a value was measured at some 50 ns.
inline constexpr std::int64_t ReportCharacterRounds = 50;

// --- the statement interpreter -------------------------------------------------------------------

/// How deep IF and FOR statements nest: each level runs the next through Run again, reads its
/// text again and each IF report repeats it, so fewer levels than the tree's. The 64th statement
/// inside 63 others runs (with the command inside it); the 65th is refused.
inline constexpr int MaxStatementDepth = 64;
/// The rounds of MaxCalculationRounds that one FOR round counts before it runs: it reads and
/// checks its statement anew, ForRoundCharacterRounds per character of the statement, and at
/// least MinForRoundRounds (a round of y=k was measured at some 700 ns). Where the nodes the
/// round made (ExpressionNodeRounds) and its report (ReportCharacterRounds) count more, it
/// counts those: s=s+1 about 3 500, s=s+1/k^2 about 6 500.
inline constexpr std::int64_t ForRoundCharacterRounds = 64;
inline constexpr std::int64_t MinForRoundRounds = 1000;
/// The most characters of the report of one command (the lines of FOR rounds, the lines of IF):
/// nested loops repeat every enclosing line's prefix in every line below it, so a report may
/// grow with the rounds times the command's length. Past it the rest is left out and a last
/// line says so; a report of a few MB at most.
inline constexpr std::size_t MaxReportLength = 1'000'000;

}  // namespace Zuvevoru
