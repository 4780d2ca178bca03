// Zuvevoru limits: every bound the engine sets on the work one input may ask for, in one place.
// Where the system sets no limit on a depth, a size or a count, the engine sets one here and
// raises a clear engine exception (or leaves a result unexpanded) when it is reached. Each figure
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

/// The most single steps (the sum of the orders) a derivative's explicit form takes: merged
/// derivatives may ask for any order. Beyond it the explicit form raises EDerivative.
inline constexpr int MaxDerivativeSteps = 16;
/// The most nodes a step of a derivative's explicit form may leave once simplified (four times
/// as many before): each step may multiply the tree (the n-th derivative of x^x grows about
/// fourfold per order) and simplifying a large tree is slow. The bound is this or four times the
/// operand's nodes, whichever is larger; past it the explicit form raises EDerivative. The steps
/// also draw on the budget of MaxExpansionNodes below.
inline constexpr std::int64_t MaxDerivativeNodes = 1000;
/// The most terms one sum or product over an index expands into; a wider range has no explicit
/// form, as a range with symbolic limits has none (the translator evaluates it from its parts).
inline constexpr std::int64_t MaxSequenceTerms = 1000;
/// The most nodes the expansions and derivative steps below one outermost implicit operation
/// (an explicit form built, a Simplify) make in all, an expansion counting its terms times the
/// operand's nodes: the sequences in an operand expand once per term of the sequence around
/// them, and each step of a derivative simplifies them anew. Past it a sequence has no explicit
/// form and a derivative raises EDerivative.
inline constexpr std::int64_t MaxExpansionNodes = 5000;
/// The most nodes a product over an index may expand into for its derivative, which the product
/// rule makes about as many times over as the product has factors; past it the derivative raises
/// EDerivative as for a product without explicit form.
inline constexpr std::int64_t MaxProductDerivativeNodes = 200;

// --- evaluation ----------------------------------------------------------------------------------

/// The terms that one sequence formula, the sequences nested in its operand included, may combine
/// in one calculation: ten million rounds take about a second; a range of the whole 32-bit span
/// is refused before its first round.
inline constexpr std::int64_t MaxSequenceRounds = 10'000'000;
/// The equal parts into which a definite integral cuts its interval to try its integrand at
/// every end of them (257 points), where the form of the integrand does not settle that it has
/// a value on the whole interval: a few hundred cheap calculations, drawn from the rounds above,
/// so that integrals inside sequences stay within them; the check is made again only when the
/// limits or the values the integrand reads change.
inline constexpr int IntegrandCheckIntervals = 256;

// --- the statement interpreter -------------------------------------------------------------------

/// How deep Run nests through IF and FOR: each level reads the text of the next one again and
/// each IF report repeats it, so fewer levels than the tree's.
inline constexpr int MaxStatementDepth = 64;
/// The most FOR rounds one outermost command runs, nested loops counted together: a loop over
/// the whole 32-bit range, or a thousand loops of a thousand, stops within a second.
inline constexpr std::int64_t MaxRunRounds = 100000;

}  // namespace Zuvevoru
