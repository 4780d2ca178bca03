// zorvan_profile: one road of the benchmark run a given number of times, for counting tools
// (callgrind, perf) where a fixed amount of work is wanted rather than a timed loop.
//   zorvan_profile go <1..10> <count>        the Go road of a reference equation
//   zorvan_profile construct <count>         a translator made and freed
//   zorvan_profile scale <terms> <count>     the Go road of a flat equation of that many terms
//   zorvan_profile form <name> <count>       the Go road of a calculus or array form
//   zorvan_profile eval <1..10> <count>      a built formula calculated again and again
// Every road runs once before the counted runs, so first-use work (class lists, caches) is
// not in the count: callgrind's --toggle-collect='*RunCounted*' counts only the counted runs.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "bench/bench_equations.hpp"
#include "core/rtl/format.hpp"
#include "core/utilities.hpp"
#include "translator/translator.hpp"

namespace {

using Zuvevoru::TTranslator;

Rtl::String U(const std::string& s) { return Rtl::FromUtf8(s); }

std::unique_ptr<TTranslator> NewTranslator(bool arrays) {
  auto t = TTranslator::Create();
  for (const Bench::TVariable& v : Bench::Variables) t->Add(U(v.Name), v.Value);
  if (arrays) {
    t->Add(u"i", 0.0);
    t->Add(u"v", Rtl::TArray<Rtl::TFloat>{1.5, 2, 3});
    t->Add(u"m", Rtl::TArray<Rtl::TArray<Rtl::TFloat>>{{1, 2, 3}, {4, 5, 6}});
  }
  return t;
}

volatile std::size_t Sink = 0;

void Go(const Rtl::String& text, bool arrays) {
  auto t = NewTranslator(arrays);
  t->CheckSyntax(text);
  Sink = Sink + Zuvevoru::TUtilities::SafeToString(t->Calculate(text)).size();
}

struct TRoad {
  std::string Kind;
  Rtl::String Text;
  std::unique_ptr<TTranslator> Translator;
  Zuvevoru::TFormulaPtr Formula;
};

void RunOnce(TRoad& road) {
  if (road.Kind == "go" || road.Kind == "scale") {
    Go(road.Text, false);
  } else if (road.Kind == "form") {
    Go(road.Text, true);
  } else if (road.Kind == "construct") {
    auto t = TTranslator::Create();
    Sink = Sink + reinterpret_cast<std::size_t>(t.get());
  } else {
    Rtl::TValue value = road.Formula->Calculate();
    Sink = Sink + static_cast<std::size_t>(value.AsFloat());
  }
}

// Not inlined, so a counting tool can name it (--toggle-collect='*RunCounted*').
__attribute__((noinline)) void RunCounted(TRoad& road, long count) {
  for (long k = 0; k < count; ++k) RunOnce(road);
}

}  // namespace

int main(int argc, char** argv) {
  Rtl::FormatSettings() = Rtl::TFormatSettings{u'.', u','};
  const bool withArgument = argc == 4;
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr,
                 "usage: zorvan_profile go|scale|form|eval <which> <count>\n"
                 "       zorvan_profile construct <count>\n");
    return 2;
  }
  TRoad road;
  road.Kind = argv[1];
  const long count = std::atol(argv[withArgument ? 3 : 2]);
  const std::string which = withArgument ? argv[2] : "";
  if (road.Kind == "go" || road.Kind == "eval") {
    const long n = std::atol(which.c_str());
    if (n < 1 || n > static_cast<long>(Bench::Equations.size())) return 2;
    road.Text = U(Bench::Equations[static_cast<std::size_t>(n - 1)]);
    if (road.Kind == "eval") {
      road.Translator = NewTranslator(false);
      road.Formula = road.Translator->BuildFormula(road.Text);
    }
  } else if (road.Kind == "scale") {
    road.Text = U(Bench::ScaledEquation(std::atoi(which.c_str())));
  } else if (road.Kind == "form") {
    for (const Bench::TForm& f : Bench::Forms) {
      if (which == f.Name) road.Text = U(f.Text);
    }
    if (road.Text.empty()) return 2;
  } else if (road.Kind != "construct") {
    return 2;
  }
  RunOnce(road);
  RunCounted(road, count);
  std::printf("%zu\n", static_cast<std::size_t>(Sink));
  return 0;
}
