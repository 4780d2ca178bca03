// zorvan_bench: the engine measured side by side with muparser, one process, one run.
//
// For ten reference equations over seven variables, from a+b to one of 200 characters:
//   Go/<engine>/<n>     the main window's road: Zorvan makes a new translator, adds the seven
//                       variables, checks the syntax, calculates and takes the result's text;
//                       muparser makes a new parser, defines the variables, sets the expression
//                       and evaluates it once;
//   Eval/<engine>/<n>   a formula (a parsed expression) calculated again and again;
//   Construct/Zorvan    a translator made and freed, nothing else;
//   Scale/Zorvan/<k>    the Go road over a flat equation of k terms (10 to 10000).
// At the end it prints the ratios Zorvan/muparser per equation and the scaling series as time
// per term (the medians when --benchmark_repetitions asks for several runs). Google Benchmark's
// own flags apply (--benchmark_filter, --benchmark_min_time, --benchmark_repetitions, ...).
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/rtl/format.hpp"
#include "core/utilities.hpp"
#include "translator/translator.hpp"

namespace {

using Zuvevoru::TTranslator;

// Every equation reads the same in both engines: one-argument functions of both vocabularies,
// no chained powers (Zorvan folds ^ from the left, muparser from the right), no prefix minus
// before a power (Zorvan binds it tighter, muparser looser), positive logarithms.
const std::vector<std::string> Equations = {
    "a+b",
    "a*b+c",
    "(a+b)*(c-d)/x",
    "a^2+b^2-2*a*b*cos(x)",
    "sqrt(a*a+b*b)+abs(c-d)*y",
    "sin(x)*cos(y)+tan(z/10)-exp(-a/10)",
    "((a+b)^2-(c-d)^2)/(x*y+z)+ln(a+b+c)",
    "(a*x^2+b*x+c)/(d*y^2+x*y+z)-sqrt(abs(a-b)+c)*exp(-z/10)+sin(a*x)*cos(b*y)-ln(1+x*x)",
    "((a+b+c)*(x-y+z)-(d*x-a*y)^2)/(1+abs(sin(a*x+b))+cos(c*y-d)^2)+sqrt(a*a+b*b+c*c)*"
    "tanh(x/y)-exp(-((x-z)^2)/(2*d*d))+ln(a*b+c)",
    "(a*sin(x)+b*cos(y)-c*tan(z/10))^2/(1+d*d)+sqrt((x-a)^2+(y-b)^2+(z-c)^2)*exp(-d/(x+y+z))"
    "-ln(1+abs(a*x-b*y))*cosh(z/10)+((a+b)*(c+d)-(x*y-z))/(sinh(1+a/10)+tanh(x*y))+abs(c-d)^3"
    "-c*sqrt(a*b*x)/(1+exp(-y*z))",
};

struct TVariable {
  const char* Name;
  double Value;
};
const TVariable Variables[] = {{"a", 1.5}, {"b", 2.25}, {"c", 0.75}, {"d", 3.0},
                               {"x", 0.5}, {"y", 1.25}, {"z", 2.0}};

Rtl::String U(const std::string& s) { return Rtl::FromUtf8(s); }

std::unique_ptr<TTranslator> NewTranslator() {
  auto t = TTranslator::Create();
  for (const TVariable& v : Variables) t->Add(U(v.Name), v.Value);
  return t;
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

void GoZorvan(benchmark::State& state, const std::string& equation) {
  const Rtl::String text = U(equation);
  for (auto _ : state) {
    auto t = TTranslator::Create();
    for (const TVariable& v : Variables) t->Add(U(v.Name), v.Value);
    t->CheckSyntax(text);
    Rtl::String result = Zuvevoru::TUtilities::SafeToString(t->Calculate(text));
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

/// A flat equation of k terms over the seven variables: a*1.5+b*2.5-c/3.5+...
std::string ScaledEquation(int terms) {
  std::string text;
  const char* signs[] = {"+", "-", "+", "+"};
  const char* ops[] = {"*", "/", "*", "*"};
  for (int k = 0; k < terms; ++k) {
    if (k > 0) text += signs[k % 4];
    text += Variables[k % std::size(Variables)].Name;
    text += ops[k % 4];
    text += std::to_string(k % 9 + 1) + ".5";
  }
  return text;
}

const int ScaleTerms[] = {10, 100, 1000, 10000};

// --- checks and the ratio report ----------------------------------------------------------

/// Both engines must give the same value, else the comparison means nothing.
bool SameValues() {
  bool same = true;
  for (std::size_t n = 0; n < Equations.size(); ++n) {
    double ours = NAN, theirs = NAN;
    try {
      ours = NewTranslator()->Calculate(U(Equations[n])).AsFloat();
      TMuParser p(Equations[n]);
      theirs = p.Parser.Eval();
    } catch (const Rtl::Exception& e) {
      std::fprintf(stderr, "equation %zu: %s\n", n + 1, Rtl::ToUtf8(e.Message()).c_str());
    } catch (const mu::Parser::exception_type& e) {
      std::fprintf(stderr, "equation %zu: muparser: %s\n", n + 1, e.GetMsg().c_str());
    }
    if (!(std::fabs(ours - theirs) <= 1e-12 * std::fmax(1.0, std::fabs(theirs)))) {
      std::fprintf(stderr, "equation %zu: Zorvan %.17g, muparser %.17g\n", n + 1, ours, theirs);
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
  std::printf("%4s %6s %12s %12s %7s %12s %12s %7s\n", "eq", "chars", "Go Zorvan", "Go mu",
              "ratio", "Eval Zorvan", "Eval mu", "ratio");
  for (std::size_t n = 0; n < Equations.size(); ++n) {
    const std::string k = std::to_string(n + 1);
    const double gz = r.Time("Go/Zorvan/" + k), gm = r.Time("Go/muparser/" + k);
    const double ez = r.Time("Eval/Zorvan/" + k), em = r.Time("Eval/muparser/" + k);
    std::printf("%4zu %6zu %10.0fns %10.0fns %7.2f %10.1fns %10.1fns %7.2f\n", n + 1,
                Equations[n].size(), gz, gm, gz / gm, ez, em, ez / em);
  }
  std::printf("Construct/Zorvan: %.0f ns\n", r.Time("Construct/Zorvan"));
  std::printf("\nScaling of the Go road (flat equations)\n%8s %14s %12s\n", "terms", "time",
              "per term");
  for (const int terms : ScaleTerms) {
    const double t = r.Time("Scale/Zorvan/" + std::to_string(terms));
    std::printf("%8d %12.0fns %10.0fns\n", terms, t, t / terms);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Rtl::FormatSettings() = Rtl::TFormatSettings{u'.', u','};
  if (!SameValues()) return 1;

  for (std::size_t n = 0; n < Equations.size(); ++n) {
    const std::string k = std::to_string(n + 1);
    const std::string& e = Equations[n];
    benchmark::RegisterBenchmark(("Go/Zorvan/" + k).c_str(), GoZorvan, e);
    benchmark::RegisterBenchmark(("Go/muparser/" + k).c_str(), GoMuParser, e);
    benchmark::RegisterBenchmark(("Eval/Zorvan/" + k).c_str(), EvalZorvan, e);
    benchmark::RegisterBenchmark(("Eval/muparser/" + k).c_str(), EvalMuParser, e);
  }
  benchmark::RegisterBenchmark("Construct/Zorvan", ConstructZorvan);
  for (const int terms : ScaleTerms) {
    benchmark::RegisterBenchmark(("Scale/Zorvan/" + std::to_string(terms)).c_str(), GoZorvan,
                                 ScaledEquation(terms));
  }

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatios(reporter);
  benchmark::Shutdown();
  return 0;
}
