// zorvan_bench: the engine measured side by side with muparser, one process, one run.
//
// For ten reference equations over seven variables, from a+b to one of 200 characters:
//   Go/<engine>/<n>      the main window's road: Zorvan makes a new translator, adds the seven
//                        variables, checks the syntax, calculates and takes the result's text;
//                        muparser makes a new parser, defines the variables, sets the expression
//                        and evaluates it once;
//   Eval/<engine>/<n>    a formula (a parsed expression) calculated again and again;
//   Construct/Zorvan     a translator made and freed, nothing else;
//   Scale/<engine>/<k>   the Go road over a flat equation of k terms (10 to 10000);
//   Form/Zorvan/<name>   the Go road over a calculus or array form that muparser does not read
//                        (derivatives, integrals, sums and products over an index, array
//                        literals, indexing): no peer, our own figures to hold them where they are.
// At the end it prints the ratios Zorvan/muparser per equation, the scaling series as time per
// term beside muparser's, and the forms (the medians when --benchmark_repetitions asks for
// several runs). Google Benchmark's own flags apply (--benchmark_filter, --benchmark_min_time,
// --benchmark_repetitions, ...).
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_equations.hpp"
#include "core/rtl/exceptions.hpp"
#include "core/rtl/format.hpp"
#include "core/utilities.hpp"
#include "translator/translator.hpp"

namespace {

using Bench::Equations;
using Bench::Forms;
using Bench::ScaledEquation;
using Bench::ScaleTerms;
using Bench::TVariable;
using Bench::Variables;
using Zuvevoru::TTranslator;

Rtl::String U(const std::string& s) { return Rtl::FromUtf8(s); }

/// The seven variables, and for the forms also the index i, the array v and the matrix m.
void AddVariables(TTranslator& t, bool forms) {
  for (const TVariable& v : Variables) t.Add(U(v.Name), v.Value);
  if (forms) {
    t.Add(u"i", 0.0);
    t.Add(u"v", Rtl::TArray<Rtl::TFloat>{1.5, 2, 3});
    t.Add(u"m", Rtl::TArray<Rtl::TArray<Rtl::TFloat>>{{1, 2, 3}, {4, 5, 6}});
  }
}

std::unique_ptr<TTranslator> NewTranslator(bool forms = false) {
  auto t = TTranslator::Create();
  AddVariables(*t, forms);
  return t;
}

/// The Go road once: the text of the answer.
Rtl::String Go(const Rtl::String& text, bool forms) {
  auto t = TTranslator::Create();
  AddVariables(*t, forms);
  t->CheckSyntax(text);
  return Zuvevoru::TUtilities::SafeToString(t->Calculate(text));
}

/// A muparser parser over its own copies of the variables.
struct TMuParser {
  explicit TMuParser(const std::string& equation) {
    for (std::size_t i = 0; i < std::size(Variables); ++i) {
      Values[i] = Variables[i].Value;
      Parser.DefineVar(Variables[i].Name, &Values[i]);
    }
    Parser.SetExpr(equation);
  }
  double Values[std::size(Variables)];
  mu::Parser Parser;
};

// --- the measured operations ---------------------------------------------------------------

void GoZorvan(benchmark::State& state, const std::string& equation, bool forms) {
  const Rtl::String text = U(equation);
  for (auto _ : state) {
    Rtl::String result = Go(text, forms);
    benchmark::DoNotOptimize(result);
  }
}

void GoMuParser(benchmark::State& state, const std::string& equation) {
  for (auto _ : state) {
    TMuParser p(equation);
    double result = p.Parser.Eval();
    benchmark::DoNotOptimize(result);
  }
}

void EvalZorvan(benchmark::State& state, const std::string& equation) {
  const auto t = NewTranslator();
  const Zuvevoru::TFormulaPtr formula = t->BuildFormula(U(equation));
  for (auto _ : state) {
    Rtl::TValue value = formula->Calculate();
    benchmark::DoNotOptimize(value);
  }
}

void EvalMuParser(benchmark::State& state, const std::string& equation) {
  TMuParser p(equation);
  for (auto _ : state) {
    double result = p.Parser.Eval();
    benchmark::DoNotOptimize(result);
  }
}

void ConstructZorvan(benchmark::State& state) {
  for (auto _ : state) {
    auto t = TTranslator::Create();
    benchmark::DoNotOptimize(t.get());
  }
}

// --- checks and the ratio report ----------------------------------------------------------

/// Zorvan's value of a text, and muparser's; false (with a message) when either fails.
bool BothValues(const std::string& text, const std::string& label, double& ours, double& theirs) {
  try {
    ours = NewTranslator()->Calculate(U(text)).AsFloat();
    TMuParser p(text);
    theirs = p.Parser.Eval();
    return true;
  } catch (const mu::Parser::exception_type& e) {
    std::fprintf(stderr, "%s: muparser: %s\n", label.c_str(), e.GetMsg().c_str());
  } catch (...) {
    std::fprintf(stderr, "%s: %s\n", label.c_str(),
                 Rtl::ToUtf8(Rtl::CurrentExceptionMessage()).c_str());
  }
  return false;
}

/// Both engines must give the same value, else the comparison means nothing; and every form
/// must give its answer, else its figure measures a failure.
bool SameValues() {
  bool same = true;
  const auto compare = [&](const std::string& text, const std::string& label) {
    double ours = NAN, theirs = NAN;
    if (BothValues(text, label, ours, theirs) &&
        std::fabs(ours - theirs) <= 1e-12 * std::fmax(1.0, std::fabs(theirs))) {
      return;
    }
    std::fprintf(stderr, "%s: Zorvan %.17g, muparser %.17g\n", label.c_str(), ours, theirs);
    same = false;
  };
  for (std::size_t n = 0; n < Equations.size(); ++n) {
    compare(Equations[n], "equation " + std::to_string(n + 1));
  }
  for (const int terms : ScaleTerms) {
    compare(ScaledEquation(terms), std::to_string(terms) + " terms");
  }
  for (const Bench::TForm& form : Forms) {
    std::string answer;
    try {
      answer = Rtl::ToUtf8(Go(U(form.Text), true));
    } catch (...) {
      answer = "ERROR: " + Rtl::ToUtf8(Rtl::CurrentExceptionMessage());
    }
    if (answer != form.Answer) {
      std::fprintf(stderr, "form %s: %s, expected %s\n", form.Name, answer.c_str(), form.Answer);
      same = false;
    }
  }
  return same;
}

/// The console report, and the time per iteration (ns) of every run by name.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration) {
        FTimes[run.benchmark_name()] = run.GetAdjustedRealTime();
      } else if (run.aggregate_name == "median") {
        FMedians[run.run_name.str()] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  /// The median over the repetitions when there were any, else the one run's time.
  double Time(const std::string& name) const {
    if (const auto it = FMedians.find(name); it != FMedians.end()) return it->second;
    const auto it = FTimes.find(name);
    return it == FTimes.end() ? NAN : it->second;
  }

 private:
  std::map<std::string, double> FTimes;
  std::map<std::string, double> FMedians;
};

void PrintRatios(const TRatioReporter& r) {
  std::printf("\nRatios Zorvan/muparser (time per operation; below 1 means Zorvan is faster)\n");
  std::printf("%4s %6s %12s %12s %7s %12s %12s %7s\n", "eq", "chars", "Go Zorvan", "Go mu", "ratio",
              "Eval Zorvan", "Eval mu", "ratio");
  for (std::size_t n = 0; n < Equations.size(); ++n) {
    const std::string k = std::to_string(n + 1);
    const double gz = r.Time("Go/Zorvan/" + k), gm = r.Time("Go/muparser/" + k);
    const double ez = r.Time("Eval/Zorvan/" + k), em = r.Time("Eval/muparser/" + k);
    std::printf("%4zu %6zu %10.0fns %10.0fns %7.2f %10.1fns %10.1fns %7.2f\n", n + 1,
                Equations[n].size(), gz, gm, gz / gm, ez, em, ez / em);
  }
  std::printf("Construct/Zorvan: %.0f ns\n", r.Time("Construct/Zorvan"));
  std::printf(
      "\nScaling of the Go road (flat equations), time per term\n%8s %14s %12s %14s %12s "
      "%7s\n",
      "terms", "Zorvan", "per term", "muparser", "per term", "ratio");
  for (const int terms : ScaleTerms) {
    const std::string k = std::to_string(terms);
    const double z = r.Time("Scale/Zorvan/" + k), m = r.Time("Scale/muparser/" + k);
    std::printf("%8d %12.0fns %10.0fns %12.0fns %10.0fns %7.2f\n", terms, z, z / terms, m,
                m / terms, z / m);
  }
  std::printf("\nGo road of the calculus and array forms (Zorvan only)\n");
  for (const Bench::TForm& form : Forms) {
    std::printf("%-20s %12.0fns  %s\n", form.Name, r.Time(std::string("Form/Zorvan/") + form.Name),
                form.Text);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Rtl::FormatSettings() = Rtl::TFormatSettings{u'.', u','};
  if (!SameValues()) return 1;

  for (std::size_t n = 0; n < Equations.size(); ++n) {
    const std::string k = std::to_string(n + 1);
    const std::string& e = Equations[n];
    benchmark::RegisterBenchmark(("Go/Zorvan/" + k).c_str(), GoZorvan, e, false);
    benchmark::RegisterBenchmark(("Go/muparser/" + k).c_str(), GoMuParser, e);
    benchmark::RegisterBenchmark(("Eval/Zorvan/" + k).c_str(), EvalZorvan, e);
    benchmark::RegisterBenchmark(("Eval/muparser/" + k).c_str(), EvalMuParser, e);
  }
  benchmark::RegisterBenchmark("Construct/Zorvan", ConstructZorvan);
  for (const int terms : ScaleTerms) {
    const std::string k = std::to_string(terms);
    benchmark::RegisterBenchmark(("Scale/Zorvan/" + k).c_str(), GoZorvan, ScaledEquation(terms),
                                 false);
    benchmark::RegisterBenchmark(("Scale/muparser/" + k).c_str(), GoMuParser,
                                 ScaledEquation(terms));
  }
  for (const Bench::TForm& form : Forms) {
    benchmark::RegisterBenchmark((std::string("Form/Zorvan/") + form.Name).c_str(), GoZorvan,
                                 std::string(form.Text), true);
  }

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatios(reporter);
  benchmark::Shutdown();
  return 0;
}
