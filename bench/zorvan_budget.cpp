// zorvan_budget: the budget of rounds against the clock, on the optimised build.
//   zorvan_budget steps [scale]   each kind of step alone: the time a term or a loop round
//                                 takes (ns) beside the rounds it is charged, with an unbounded
//                                 count; scale (default 1) multiplies the terms and rounds run
//   zorvan_budget inputs          the inputs that must answer within the budget and the long
//                                 runs it must refuse, each with its time and its answer
// A round is meant to be about a nanosecond of optimised work: in the steps table the ratio
// charged / measured should be near 1 (above it where a kind is charged with room to spare),
// and every input of the second table should end within about a second.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "algebra/syntactic_expressions_implicit.hpp"
#include "core/formulae.hpp"
#include "core/rtl/exceptions.hpp"
#include "core/rtl/format.hpp"
#include "core/utilities.hpp"
#include "translator/translator.hpp"

namespace {

using Zuvevoru::TRoundsScope;
using Zuvevoru::TTranslator;

Rtl::String U(const std::string& s) { return Rtl::FromUtf8(s); }
std::string S(const Rtl::String& s) { return Rtl::ToUtf8(s); }

/// A translator whose commands may run as long as they like, to time what a round costs.
class TUnboundedTranslator : public TTranslator {
 public:
  explicit TUnboundedTranslator(TCreateKey key) : TTranslator(key) {
    FMaxRunRounds = std::int64_t{1} << 60;
    FMaxExpansionNodes = std::int64_t{1} << 60;
  }
};

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// One line of the session: an equation (calculated) or, with a leading '!', a command (run).
std::string Answer(TTranslator& t, const std::string& line) {
  try {
    if (line.starts_with("!")) {
      Rtl::String msg;
      const bool ok = t.Run(U(line.substr(1)), msg);
      std::string text = S(msg);
      // The last line says how a loop ended.
      const std::size_t cut = text.rfind('\r');
      if (cut != std::string::npos) text = text.substr(cut + 1);
      return (ok ? "" : "FAILED: ") + text;
    }
    return S(Zuvevoru::TUtilities::SafeToString(t.Calculate(U(line))));
  } catch (...) {
    return "ERROR: " + S(Rtl::CurrentExceptionMessage());
  }
}

/// The lines before the measured one, then the measured one: its time and the rounds taken.
struct TProbe {
  std::string Kind;
  std::vector<std::string> Setup;
  std::string Line;
  long Count;  // terms or rounds the line runs, to give the time per term
};

std::string Scaled(const std::string& line, long count) {
  std::string text = line;
  const std::string mark = "N";
  for (std::size_t at = text.find("{N}"); at != std::string::npos; at = text.find("{N}")) {
    text.replace(at, 3, std::to_string(count));
  }
  for (std::size_t at = text.find(":N}"); at != std::string::npos; at = text.find(":N}")) {
    text.replace(at + 1, mark.size(), std::to_string(count));
  }
  return text;
}

/// ∑( and a hundred sines (before, k, after for k = 1 to 100) joined by +.
std::string Sines(const std::string& before, const std::string& after) {
  std::string s = "∑(";
  for (int k = 1; k <= 100; ++k) {
    if (k > 1) s += '+';
    s += before;
    s += std::to_string(k);
    s += after;
  }
  return s;
}

void Steps(long scale) {
  const long terms = 2000000 * scale;
  const long loops = 20000 * scale;
  const std::string items = [] {
    std::string s = "v=[";
    for (int k = 0; k < 800; ++k) {
      if (k > 0) s += ' ';
      s += std::to_string(k * 1.1).substr(0, 5);
    }
    return s + "]";
  }();
  const std::vector<TProbe> probes = {
      {"a term: i", {}, "∑(i){i=1:N}", terms},
      {"a term: a constant", {}, "∑(2){i=1:N}", terms},
      {"+ a read and an addition", {}, "∑(i+i+i+i+i+i+i+i+i+i+i){i=1:N}", terms},
      {"+ a read and a product", {}, "∑(i*i*i*i*i*i*i*i*i*i*i){i=1:N}", terms},
      {"+ a read and a division", {}, "∑(i/i/i/i/i/i/i/i/i/i/i){i=1:N}", terms},
      {"a power by 2", {}, "∑(i^2){i=1:N}", terms},
      {"a power by 3", {}, "∑(i^3){i=1:N}", terms},
      {"a power by 7", {}, "∑(i^7){i=1:N}", terms},
      {"a power by 2.5", {}, "∑(i^2.5){i=1:N}", terms},
      {"a power by a variable", {"p=2.5"}, "∑(i^p){i=1:N}", terms},
      {"a call: sin", {}, "∑(sin(i)){i=1:N}", terms},
      {"a call: exp", {}, "∑(exp(1/i)){i=1:N}", terms},
      {"a call: sqrt", {}, "∑(sqrt(i)){i=1:N}", terms},
      {"a call: ln", {}, "∑(ln(i)){i=1:N}", terms},
      {"a call: arctan", {}, "∑(arctan(i)){i=1:N}", terms},
      {"a call: root", {}, "∑(root{3}(i)){i=1:N}", terms},
      {"a call: cosh", {}, "∑(cosh(1/i)){i=1:N}", terms},
      {"a call: if", {}, "∑(if{i>5}(i 1)){i=1:N}", terms},
      {"1/i^2+1/i^3", {}, "∑(1/i^2+1/i^3){i=1:N}", terms},
      {"1+1/i^2 (product)", {}, "∏(1+1/i^2){i=1:N}", terms},
      {"sin(i)+cos(i)", {}, "∑(sin(i)+cos(i)){i=1:N}", terms},
      {"a constant term", {}, "∑(((0.5+0.5)-(6+7))){i=1:N}", terms},
      {"an index-free part", {"x=1.1"}, "∑(sin(x)*cos(x)*i){i=1:N}", terms},
      {"complex: i+I", {}, "∑(i+I){i=1:N}", terms / 4},
      {"complex: (i+I)*(i-I)", {}, "∑((i+I)*(i-I)){i=1:N}", terms / 4},
      {"complex: (i*I)^2", {}, "∑((i*I)^2){i=1:N}", terms / 4},
      {"array item", {"w=[1 2 3]"}, "∑(w[1]*i){i=1:N}", terms / 4},
      {"general road: 10 additions",
       {"w=[1 2 3]"},
       "∑(w[1]+i+i+i+i+i+i+i+i+i+i){i=1:N}",
       terms / 4},
      {"general road: 10 divisions",
       {"w=[1 2 3]"},
       "∑(w[1]/i/i/i/i/i/i/i/i/i/i){i=1:N}",
       terms / 4},
      {"general road: 10 sines",
       {"w=[1 2 3]"},
       "∑(w[1]+sin(i)+sin(i)+sin(i)+sin(i)+sin(i)+sin(i)+sin(i)+sin(i)+sin(i)+sin(i)){i=1:N}",
       terms / 4},
      {"array items: 11",
       {"w=[1 2 3]"},
       "∑(w[0]+w[1]+w[2]+w[0]+w[1]+w[2]+w[0]+w[1]+w[2]+w[0]+w[1]){i=1:N}",
       terms / 4},
      {"a hundred sines", {}, Sines("sin(i+", ")") + "){i=1:N}", terms / 100},
      {"a user function", {"!u(x)=x^2+1"}, "∑(u(i)){i=1:N}", terms / 4},
      {"an integral a term", {}, "∑(∫(sqrt(t+i)+ln(t+i))∂t{0 i}){i=1:N}", terms / 1000},
      {"an integral, fixed form", {}, "∑(∫(sin(t)+cos(t))∂t{i (i+1)}){i=1:N}", terms / 100},
      {"FOR: NULL", {}, "!FOR{k=1:N}(NULL)", loops * 4},
      {"FOR: y=k", {}, "!FOR{k=1:N}(y=k)", loops * 4},
      {"FOR: s=s+1", {"!s=0"}, "!FOR{k=1:N}(s=s+1)", loops * 4},
      {"FOR: s=s+1/k^2", {"!s=0"}, "!FOR{k=1:N}(s=s+1/k^2)", loops * 4},
      {"FOR: long statement",
       {"!s=0"},
       "!FOR{k=1:N}(s=s+1/k^2+1/k^3+1/k^4+1/k^5+1/k^6+1/k^7+1/k^8+1/k^9+1/k^10+1/k^11+1/k^12)",
       loops},
      {"FOR: simplify",
       {"!x=2"},
       "!FOR{k=1:N}(EVALUATE{SIMPLIFY}(x*x+x*x+sin(x)*cos(x)-sin(x)*cos(x)))",
       loops / 10},
      {"FOR: derivative", {}, "!FOR{k=1:N}(DERIVATIVE{x}(x^2*k))", loops / 4},
      {"FOR: an array written out", {"!" + items}, "!FOR{k=1:N}(v)", loops / 20},
      {"FOR: a user function", {"!u(x)=x^2+1"}, "!FOR{k=1:N}(y=u(k))", loops},
  };
  std::printf("| kind | ns a term or round | rounds charged | charged / measured | nodes made |\n");
  std::printf("|:--|--:|--:|--:|--:|\n");
  for (const TProbe& probe : probes) {
    const std::string line = Scaled(probe.Line, probe.Count);
    std::string answer;
    std::int64_t charged = 0;
    std::int64_t made = 0;
    double best = 0;
    // The least of three runs: the machine's other work only ever adds time.
    for (int run = 0; run < 3; ++run) {
      auto t = TTranslator::Create<TUnboundedTranslator>();
      t->Add(u"i", 0.0);
      t->Add(u"x", 0.0);
      for (const std::string& setup : probe.Setup) {
        Rtl::String msg;
        t->Run(U(setup.starts_with("!") ? setup.substr(1) : setup), msg);
      }
      const double seconds = Seconds([&] {
        const TRoundsScope scope(std::int64_t{1} << 60);
        const std::int64_t before = TRoundsScope::Left();
        const std::int64_t madeBefore = Zuvevoru::ExpressionDetail::TExpansionScope::Made();
        answer = Answer(*t, line);
        charged = before - TRoundsScope::Left();
        made = Zuvevoru::ExpressionDetail::TExpansionScope::Made() - madeBefore;
      });
      if (run == 0 || seconds < best) best = seconds;
    }
    const auto count = static_cast<double>(probe.Count);
    const double ns = best * 1e9 / count;
    const double rounds = static_cast<double>(charged) / count;
    const std::string failed =
        answer.starts_with("ERROR") || answer.starts_with("FAILED") ? " " + answer : "";
    std::printf(
        "| %s | %.1f | %.1f | %.2f | %.1f |%s\n", probe.Kind.c_str(), ns, rounds, rounds / ns,
        static_cast<double>(made) / count / static_cast<double>(Zuvevoru::ExpansionTextPerNode),
        failed.c_str());
    std::fflush(stdout);
  }
}

/// The inputs that answer within the budget and the long runs it refuses.
void Inputs() {
  struct TInput {
    std::vector<std::string> Setup;
    std::string Line;
  };
  const std::string sines = Sines("sin(i+", ")");
  const std::string tsines = "∑(∫(" + Sines("sin(t*", ")").substr(std::string("∑(").size());
  std::string v = "v=[";
  for (int k = 0; k < 20000; ++k) {
    if (k > 0) v += ' ';
    v += std::to_string(k * 7 % 100000);
  }
  v += "]";
  std::string copies = "EVALUATE{v}(v";
  for (int k = 1; k < 100; ++k) copies += "+v";
  copies += ")";
  const std::vector<TInput> inputs = {
      {{}, "∑(1/i^2+1/i^3){i=1:10000000}"},
      {{}, "∑(1/i^2.5){i=1:10000000}"},
      {{}, "∏(1+1/i^2){i=1:10000000}"},
      {{}, "∑(sin(i)+cos(i)){i=1:10000000}"},
      {{}, "∑(((0.5+0.5)-(6+7))){i=1:10000000}"},
      {{"s=0"}, "!FOR{i=1:156250}(s=s+1)"},
      {{"s=0"}, "!FOR{i=1:100000}(s=s+1/i^2)"},
      {{"s=0"}, "!FOR{j=1:3}(FOR{i=1:30000}(s=s+i*j))"},
      {{}, "!FOR{i=1:5000}(DERIVATIVE{x}(x^2*i))"},
      {{}, "∑(∂⁷(sin(x+i)*cos(x-i)*sin(2*x+i)*cos(3*x))/∂x⁷){i=1:10000000}"},
      {{}, "∑(∫(sqrt(t+i)+ln(t+i))∂t{0 i}){i=1:10000000}"},
      {{}, sines + "){i=1:10000000}"},
      {{}, sines + "){i=1:1000000}"},
      {{}, "∑(∂⁹(sin(x*i)^9)/∂x⁹){i=1:1000000}"},
      {{}, tsines + ")∂t{0 i}){i=1:100000}"},
      {{"x=2"}, "!FOR{k=1:2000000000}(EVALUATE{SIMPLIFY}(x*x+x*x+sin(x)*cos(x)-sin(x)*cos(x)))"},
      {{v}, "!" + copies},
  };
  std::printf("| input | time | answer |\n|:--|--:|:--|\n");
  for (const TInput& input : inputs) {
    auto t = TTranslator::Create();
    t->Add(u"i", 0.0);
    t->Add(u"x", 1.1);
    for (const std::string& line : input.Setup) {
      Rtl::String msg;
      t->Run(U(line), msg);
    }
    std::string answer;
    const double seconds = Seconds([&] { answer = Answer(*t, input.Line); });
    std::string shown = input.Line.size() > 90 ? input.Line.substr(0, 60) + "…" : input.Line;
    if (answer.size() > 120) answer = answer.substr(0, 117) + "...";
    std::printf("| `%s` | %.2f s | %s |\n", shown.c_str(), seconds, answer.c_str());
    std::fflush(stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Rtl::FormatSettings() = Rtl::TFormatSettings{u'.', u','};
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "steps") {
    Steps(argc > 2 ? std::atol(argv[2]) : 1);
  } else if (mode == "inputs") {
    Inputs();
  } else {
    std::fprintf(stderr, "usage: zorvan_budget steps [scale] | inputs\n");
    return 2;
  }
  return 0;
}
