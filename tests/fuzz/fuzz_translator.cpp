// The libFuzzer target over the translator's road and the algebra: CheckSyntax and Calculate of
// arbitrary text with a few variables and user functions, and the result's text; the formula
// on the real road against the general road where it has one; then the tree of the text
// simplified, differentiated by each of its variables and integrated, each result printed and
// calculated. Every input must end in a value or in an exception of the root class with a
// message, and both roads alike; anything else stops the run.
//
// Input: bytes that begin with 0 are the rest read as UTF-16 code units (little-endian, a lone
// last byte dropped), so unpaired surrogates and every other code unit are reached; any other
// input is UTF-8 text, so the seed corpus is plain equations.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/rtl/exceptions.hpp"
#include "core/rtl/format.hpp"
#include "core/utilities.hpp"
#include "core/variables_standard.hpp"
#include "tests/fuzz/fuzz_text.hpp"
#include "translator/translator.hpp"

namespace {

using Rtl::String;

/// One translator for the whole run: building a formula never changes it beyond the operator
/// type caches, and a calculation restores every variable it sets (no equation writes items).
Zuvevoru::TTranslator& Translator() {
  static const auto translator = [] {
    auto t = Zuvevoru::TTranslator::Create();
    t->Add(u"x", 2.0);
    t->Add(u"y", -0.5);
    t->Add(u"z", 0.0);
    t->Add(u"i", 1.0);
    t->Add(u"j", 2.0);
    t->Add(std::make_unique<Zuvevoru::TBooleanVariable>(u"b", true));
    t->Add(std::make_unique<Zuvevoru::TComplexVariable>(u"c", Zovazadidu::TComplex::Create(1, 2)));
    // Arrays of every rank, a ragged matrix among them, and arrays of the other item types.
    using TVector = Rtl::TArray<Rtl::TFloat>;
    using TMatrix = Rtl::TArray<TVector>;
    t->Add(u"v", TVector{1.5, 2, 3});
    t->Add(u"m", TMatrix({TVector{1, 2, 3}, TVector{4, 5, 6}}));
    t->Add(u"r", TMatrix({TVector{1, 2, 3}, TVector{4}}));
    t->Add(u"k", Rtl::TArray<TMatrix>({TMatrix({TVector{1, 2}, TVector{3, 4}}),
                                       TMatrix({TVector{5}, TVector{7, 8}})}));
    t->Add(std::make_unique<Zuvevoru::TBooleanMatrixVariable>(
        u"p", Rtl::TArray<Rtl::TArray<bool>>({Rtl::TArray<bool>{true, false}})));
    t->Add(std::make_unique<Zuvevoru::TComplexArrayVariable>(
        u"w", Rtl::TArray<Zovazadidu::TComplex>{Zovazadidu::TComplex::Create(0, 1)}));
    // User functions: plain ones, one over another, and one that calls itself.
    using Zuvevoru::TFunctionalData;
    using Zuvevoru::TStrings;
    t->Functions()->Add(std::make_unique<TFunctionalData>(u"f", TStrings{u"x", u"y"}, u"x+2*y"));
    t->Functions()->Add(std::make_unique<TFunctionalData>(u"g", TStrings{u"t"}, u"t^2-f(t 1)"));
    t->Functions()->Add(std::make_unique<TFunctionalData>(u"h", TStrings{u"x"}, u"h(x)+1"));
    return t;
  }();
  return *translator;
}

/// The budgets of one input, all its steps together: a hundredth of the rounds (some 12 ms of
/// optimised work) and a fifth of the expansion nodes that one calculation may take, since the
/// sanitizers and the coverage make the work some ten times slower and an input takes a dozen
/// steps.
constexpr std::int64_t FuzzRounds = Zuvevoru::MaxCalculationRounds / 100;
constexpr std::int64_t FuzzExpansionNodes = Zuvevoru::MaxExpansionNodes / 5;

/// The longest text whose tree the target also simplifies, differentiates and integrates: the
/// first run's -max_len.
constexpr std::size_t MaxAlgebraText = 512;

[[noreturn]] void Finding(const char* what) {
  std::fprintf(stderr, "finding: %s\n", what);
  std::abort();
}

/// Runs one step; an engine or platform exception must carry a message.
template <class F>
void Step(F&& f) {
  try {
    f();
  } catch (const Rtl::Exception& e) {
    if (e.Message().empty()) Finding("an exception without a message");
  } catch (const std::exception&) {
    std::fprintf(stderr, "%s\n", Rtl::ToUtf8(Rtl::CurrentExceptionMessage()).c_str());
    Finding("an exception outside the root class");
  } catch (...) {
    Finding("an exception of no class");
  }
}

/// The dump of a tree (Print) puts each node on a line of its own, indented by its depth, and
/// copies each subtree's text once for every level above it, so it costs about its nodes times
/// the tree's depth squared: an unsimplified derivative of a tall power chain (4,000 nodes 66
/// levels deep, from 400 characters) dumps 0.7 MB for about a second under the sanitizers, and a
/// dozen of them pass the time limit of one input. The target dumps a result only while the sum
/// of its nodes' depths stays within this bound; every result is calculated.
constexpr std::int64_t MaxDumpedDepths = 50000;

bool Dumped(const Zuvevoru::TBaseExpression* tree) {
  std::int64_t depths = 0;
  std::vector<std::pair<const Zuvevoru::TBaseExpression*, std::int64_t>> pending{{tree, 0}};
  while (!pending.empty()) {
    const Zuvevoru::TBaseExpression* node = pending.back().first;
    const std::int64_t depth = pending.back().second;
    pending.pop_back();
    depths += depth;
    if (depths > MaxDumpedDepths) return false;
    node->ForEachChild([&pending, depth](const Zuvevoru::TBaseExpression* child) {
      if (child) pending.emplace_back(child, depth + 1);
    });
  }
  return true;
}

/// A result of the algebra printed and calculated, as a caller would use it.
void Use(Zuvevoru::TTranslator& t, const Zuvevoru::TBaseExpression* result) {
  if (result == nullptr) return;
  if (Dumped(result)) Step([&] { result->Print(0); });
  Step([&] { Zuvevoru::TUtilities::SafeToString(t.Calculate(result)); });
}

/// The tree of the text simplified, differentiated by each of its variables and integrated by
/// its first (or by x).
void Algebra(Zuvevoru::TTranslator& t, const String& text) {
  using Zuvevoru::TBaseExpression;
  const Zuvevoru::TExpressionPtr tree = TBaseExpression::Build(t.Context(), text);
  if (tree == nullptr) return;
  Zuvevoru::TStrings names;
  TBaseExpression::GetVariableNames(tree.get(), names);
  Step([&] {
    const Zuvevoru::TExpressionPtr simplified = TBaseExpression::Build(t.Context(), text);
    simplified->Simplify();
    Use(t, simplified.get());
  });
  for (const String& name : names) {
    Step([&] { Use(t, tree->Derivative(name).get()); });
  }
  Step([&] { Use(t, tree->Integrate(names.empty() ? u"x" : names.front()).get()); });
}

/// The outcome of one Calculate as text: the value's type, bits and text, or the exception's
/// class and message.
std::string Outcome(Zuvevoru::TFormula& formula) {
  try {
    const Rtl::TValue value = formula.Calculate();
    std::string out = value.TypeInfo() == nullptr ? "NULL" : Rtl::ToUtf8(value.TypeInfo()->Name);
    if (value.TypeInfo() == Zuvevoru::FloatInfo()) {
      out += " " + std::to_string(std::bit_cast<std::uint64_t>(value.RawFloat()));
    }
    return out + " " + Rtl::ToUtf8(Zuvevoru::TUtilities::SafeToString(value));
  } catch (const Rtl::Exception& e) {
    return std::string(typeid(e).name()) + " " + Rtl::ToUtf8(e.Message());
  }
}

/// The formula of the text on the general road and, where it has one, on the real road: both
/// must end alike.
void RoadsAgree(Zuvevoru::TTranslator& t, const String& text) {
  const Zuvevoru::TFormulaPtr formula = t.BuildFormula(text);
  if (formula == nullptr || !Zuvevoru::TRealRoad::Open(*formula)) return;
  std::string general;
  {
    const Zuvevoru::TRealRoad::TGeneralRoadScope scope;
    general = Outcome(*formula);
  }
  if (Outcome(*formula) != general) Finding("the real road differs from the general road");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Rtl::TScopedFormatSettings settings{Rtl::TFormatSettings{u'.', u','}};
  const String text = FuzzSupport::Text(data, size);
  Zuvevoru::TTranslator& t = Translator();
  // Every step below shares one budget of rounds and of expansion nodes, lowered so that an
  // input that spends them ends within the time limit (the bounds are the same code).
  const Zuvevoru::TWorkScope work(FuzzRounds, FuzzExpansionNodes);
  Step([&] { t.CheckSyntax(text); });
  // Calculate runs whatever the syntax check said: reading must be safe for any text.
  Step([&] {
    const Rtl::TValue value = t.Calculate(text);
    if (Zuvevoru::TUtilities::SafeToString(value).empty()) Finding("a value without a text");
  });
  Step([&] { RoadsAgree(t, text); });
  // The algebra of a long text is bounded but not cheap: the derivative of a chain of 200 calls
  // has twenty thousand nodes. Long inputs (the second run's) test reading; the algebra runs on
  // the texts of the first run's length.
  if (text.size() <= MaxAlgebraText) Step([&] { Algebra(t, text); });
  return 0;
}
