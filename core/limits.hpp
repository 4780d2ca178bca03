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

/// The rounds one outermost Calculate or command of the interpreter may run in all, each round
/// about the work of one cheap term of a sum (∑(1/i^2), some 20 ns): a term of a sum or product
/// counts the rounds of its steps (TermStepsPerRound), a definite integral's check the rounds of
/// its points, a FOR round the rounds of its statement, of the nodes it makes
/// (ExpressionNodeRounds) and of its report; nested sequences and loops, and the sequences the
/// rounds of a loop
/// calculate, count together. Ten million cheap terms take some 0.2 s, the whole count of any
/// kind of rounds about a second at most; a range of the whole 32-bit span is refused before
/// its first term, a loop round before it runs.
inline constexpr std::int64_t MaxCalculationRounds = 10'000'000;
/// The steps of a term that one round pays for. A Calculate's steps (TFormula::Steps) are the
/// reads of its literals and variables, every operator of its chains, its unary operators,
/// calls (CallSteps), indexes and arrays, and the operator that adds the term to the sum:
/// ∑(1/i^2) is six steps, one round a term, so ten million of them run (some 0.2 s); a term of
/// a hundred sines (600 steps) counts 100 rounds, so 100 000 of them run. The costliest steps
/// (powers, roots, complex operations) spend the whole count in about a second.
inline constexpr std::int64_t TermStepsPerRound = 6;
/// The steps that a call of a function counts, and a power whose exponent is not a whole number
/// written out: it runs a routine of the mathematical library (a sine, a root, an exponential,
/// x^y), which costs from a few to fifteen times an addition; ∑(sin(i)/i) is six steps, one
/// round a term, and so is ∑(1/i^2), whose square is one product.
inline constexpr std::int64_t CallSteps = 2;
/// The steps that one node counts where its value, or that of a child it operates on, is
/// neither a real nor a Boolean (complex numbers, arrays): such values live on the heap and
/// their operators are chosen at every call, which costs ten times a real step and more; with 8
/// a sum of complex products spends the whole count in some 0.3 s.
inline constexpr std::int64_t GeneralStepWeight = 8;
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
/// The steps that each step of a calculation counts where it also bounds its rounding (a
/// definite integral's explicit form, the integrand at the points of the rules): the bound
/// costs about as much again as the value, a function's twice over.
inline constexpr std::int64_t BoundedStepWeight = 3;
/// The points of IntegrandCheckIntervals that the search of the integrand's form for its poles
/// counts: it walks the integrand's tree and asks each node what it is, which costs about as
/// much as calculating the integrand this many times.
inline constexpr std::int64_t FormSearchPoints = 16;
/// The rounds that one node of an expression tree made (or ExpansionTextPerNode characters of
/// text written or read, as in MaxExpansionNodes) counts where symbolic work repeats round
/// after round: the statement of a FOR round (reading it, simplifying, differentiating, the
/// formulas it builds) and a definite integral's search of its form with the values of the
/// other variables put in. Making a node, with the text that simplifying it writes, costs about
/// a microsecond, some 16 to 40 cheap terms; 16 keeps the two or three nodes of a short
/// assignment's round within its length's MinForRoundRounds, while a loop that simplifies at
/// every round spends the whole count in some 0.7 s.
inline constexpr std::int64_t ExpressionNodeRounds = 16;
/// The rounds that each character of a FOR round's report counts besides: the report writes
/// out the values the statement gives (an array of a thousand reals some 5 000 characters), and
/// writing a character of a value costs two to four cheap terms; 1 keeps a short assignment's
/// report (some 25 characters) within its length's MinForRoundRounds, while a loop that writes
/// out an array of 800 reals at every round spends the whole count in under a second.
inline constexpr std::int64_t ReportCharacterRounds = 1;

// --- the statement interpreter -------------------------------------------------------------------

/// How deep IF and FOR statements nest: each level runs the next through Run again, reads its
/// text again and each IF report repeats it, so fewer levels than the tree's. The 64th statement
/// inside 63 others runs (with the command inside it); the 65th is refused.
inline constexpr int MaxStatementDepth = 64;
/// The rounds of MaxCalculationRounds that one FOR round counts before it runs: it reads and
/// checks its statement anew, which costs about as much as ForRoundCharacterRounds terms of a
/// sum per character of the statement, and at least MinForRoundRounds: a loop of a short
/// statement runs about 150 000 rounds, one of a statement of a thousand characters about
/// 1 200. Where the nodes the round made (ExpressionNodeRounds) count more, it counts those.
inline constexpr std::int64_t ForRoundCharacterRounds = 8;
inline constexpr std::int64_t MinForRoundRounds = 64;
/// The most characters of the report of one command (the lines of FOR rounds, the lines of IF):
/// nested loops repeat every enclosing line's prefix in every line below it, so a report may
/// grow with the rounds times the command's length. Past it the rest is left out and a last
/// line says so; a report of a few MB at most.
inline constexpr std::size_t MaxReportLength = 1'000'000;

}  // namespace Zuvevoru
