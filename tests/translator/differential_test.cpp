// The differential test of the symbolic roads. Formulas over x and y are generated from a fixed
// seed, with the calculus forms (derivatives of orders up to five, indefinite and definite
// integrals, sums and products over an index, a user function) nested up to three deep over the
// real functions and operators. Wherever the equation has a value at a point (x and y, negative
// ones among them, the indexes i and j at 0), these must agree with it:
//   simplify, explicit, evaluate  the value of the text of Simplify, of Explicit, and of Evaluate
//                                 with x and y put in (relative 1e-9);
//   d/dx, d/dy                    the value of Derivative's text and a Richardson-extrapolated
//                                 central difference of the equation's value (see Slope);
//   reads back                    each of those texts passes the syntax check, builds again and
//                                 prints as itself.
// A check that cannot tell is left out: a slope where the equation is not smooth within the
// steps (a kink, a jump, a step function's argument passing a jump), a value that the 15 digits
// of printed numbers cannot hold to 1e-9 (see IllConditioned, WithinNoise and Slope), a
// derivative's text without a value where a part of the formula stands at a singular point of
// a derivative rule or where the formula is flat (AtSingularPart, FFlat), a road's text without
// a value where the formula's own value hangs on rounding (HangsOnRounding), and a refusal by
// one of the engine's bounds on the work of one input. Each left-out check is counted.
// A mismatch is shrunk to a smallest formula that still fails the same way at the same point and
// printed once, with the road's text and both values.
//
// The run is set by the environment:
//   ZORVAN_DIFF_FORMULAS  the number of formulas of each of the four shards (750 by default);
//   ZORVAN_DIFF_SEED      the seed of the generator (1 by default; shard k takes 4 seed + k);
//   ZORVAN_DIFF_SHRINK    how many checks the shrinking of all mismatches may take together
//                         (5000 a shard by default; 0 prints the formulas as generated);
//   ZORVAN_DIFF_SHOW      how many reproducers of each kind of mismatch are printed, the
//                         shortest first (3 by default, all when strict);
//   ZORVAN_DIFF_STRICT    0: the mismatches are printed and the test is skipped (a crash or a
//                         sanitizer finding fails it either way), for runs over other seeds
//                         or longer runs; by default they fail it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/formulae.hpp"
#include "core/rtl/format.hpp"
#include "translator/translator.hpp"

namespace {

using Rtl::String;
using namespace Zuvevoru;

long long Setting(const char* name, long long otherwise) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::atoll(text) : otherwise;
}

// --- formulas ------------------------------------------------------------------------------------

/// A formula as a small tree: its form with a "@" for each part in order. A part written "«@»"
/// is put in brackets unless it is a name or a number.
struct TNode {
  std::string Form;
  std::vector<TNode> Parts;
};

constexpr std::string_view Bracketed = "«@»";

bool IsAtom(const TNode& n) {
  return n.Parts.empty() && std::all_of(n.Form.begin(), n.Form.end(), [](char c) {
           return std::isalnum(static_cast<unsigned char>(c)) || c == '.';
         });
}

std::string Text(const TNode& n) {
  std::string s;
  std::size_t part = 0;
  for (std::size_t k = 0; k < n.Form.size(); ++k) {
    if (n.Form.compare(k, Bracketed.size(), Bracketed) == 0) {
      const std::string inner = Text(n.Parts[part]);
      s += IsAtom(n.Parts[part++]) ? inner : "(" + inner + ")";
      k += Bracketed.size() - 1;
    } else if (n.Form[k] == '@') {
      s += Text(n.Parts[part++]);
    } else {
      s += n.Form[k];
    }
  }
  return s;
}

/// The generator: each formula is a few levels of operators and functions over x, y, numbers
/// and the indexes of the sequences around it, with calculus forms among them.
class TGenerator {
 public:
  explicit TGenerator(std::uint64_t seed) : FRandom(seed) {}

  TNode Formula() { return Expression(4, 3, ""); }

 private:
  // std::mt19937_64 gives the same numbers everywhere; the standard's distributions do not.
  int Pick(int n) { return static_cast<int>(FRandom() % static_cast<std::uint64_t>(n)); }
  template <std::size_t N>
  std::string OneOf(const char* const (&list)[N]) {
    return list[Pick(N)];
  }

  /// indexes: the sequence indexes bound around the place (one letter each).
  TNode Expression(int depth, int calculus, const std::string& indexes) {
    if (depth == 0 || Pick(5) == 0) return Leaf(indexes);
    // A form with a part of one level less for each of its "@".
    const auto fill = [&](std::string form) {
      TNode n{std::move(form), {}};
      for (const char c : n.Form) {
        if (c == '@') n.Parts.push_back(Expression(depth - 1, calculus, indexes));
      }
      return n;
    };
    static const char* const operations[] = {
        "«@»+«@»",  "«@»-«@»", "«@»*«@»",     "«@»/«@»",       "«@»^2", "«@»^3", "«@»^0.5",
        "«@»^(-1)", "«@»^«@»", "(«@»^2)^«@»", "(«@»^«@»)^«@»", "-«@»",  "|@|",   "√«@»"};
    static const char* const functions[] = {
        "sin(@)",    "cos(@)",    "tan(@)",  "exp(@)",    "ln(@)",      "sqrt(@)",   "arctan(@)",
        "sinh(@)",   "cosh(@)",   "tanh(@)", "abs(@)",    "sgn(@)",     "cotan(@)",  "sec(@)",
        "arcsin(@)", "arsinh(@)", "lg(@)",   "log{2}(@)", "root{3}(@)", "pow{2}(@)", "floor(@)",
        "H(@)",      "frac(@)",   "e^«@»",   "f(@ @)"};
    switch (Pick(calculus > 0 ? 7 : 5)) {
      case 0:
      case 1:
      case 2:
        return fill(OneOf(operations));
      case 3:
      case 4:
        return fill(OneOf(functions));
      default:
        return Calculus(depth - 1, calculus - 1, indexes);
    }
  }

  TNode Calculus(int depth, int calculus, const std::string& indexes) {
    switch (Pick(6)) {
      case 0:
      case 1: {
        static const char* const derivatives[] = {"∂«@»/∂x",    "∂«@»/∂y",     "∂²«@»/∂x²",
                                                  "∂²«@»/∂x∂y", "∂³«@»/∂x²∂y", "∂⁵«@»/∂y⁵"};
        return {OneOf(derivatives), {Expression(depth, calculus, indexes)}};
      }
      case 2:
      case 3: {
        const std::string v = Pick(3) == 0 ? "y" : "x";
        TNode integrand = Integrand(v, depth, calculus, indexes);
        if (Pick(2) == 0) return {"∫«@»∂" + v, {std::move(integrand)}};
        static const char* const limits[] = {"0 1", "-1 2", "0.5 3", "-2 -1", "1 ", "0 "};
        std::string range = OneOf(limits);
        if (range.back() == ' ') range += v == "x" ? "y" : "x";  // a limit over the other variable
        return {"∫«@»∂" + v + "{" + range + "}", {std::move(integrand)}};
      }
      default: {
        // The index is new, or now and then the one of the sequence around (which it hides).
        const std::string index = indexes.empty() || Pick(4) == 0
                                      ? std::string(1, indexes.empty() ? 'i' : indexes.back())
                                      : (indexes.find('i') == std::string::npos ? "i" : "j");
        static const char* const ranges[] = {"=1:3}", "=0:2}", "=-1:2}", "=2:4}"};
        const std::string sign = Pick(2) == 0 ? "∑" : "∏";
        return {sign + "«@»{" + index + OneOf(ranges),
                {Expression(depth, calculus, indexes + index)}};
      }
    }
  }

  /// What the engine integrates by v: polynomials, powers and table functions of a linear
  /// argument, sums and multiples of these by factors free of v, and derivatives by v.
  TNode Integrand(const std::string& v, int depth, int calculus, const std::string& indexes) {
    const std::string other = v == "x" ? "y" : "x";
    static const char* const linear[] = {"2*@", "@+1", "3*@-2", "0.5*@+0.25", "1-@", "@"};
    std::string arg = OneOf(linear);
    arg.replace(arg.find('@'), 1, v);
    switch (depth <= 0 ? Pick(3) : Pick(8)) {
      case 0: {
        static const char* const powers[] = {"", "^2", "^3", "^(-2)", "^0.5"};
        return {"(" + arg + ")" + OneOf(powers), {}};
      }
      case 1: {
        static const char* const table[] = {"sin", "cos", "exp", "sinh", "cosh", "tan"};
        return {OneOf(table) + "(" + arg + ")", {}};
      }
      case 2:
        return {"1/(" + arg + ")", {}};
      case 3:
        return {"«@»+«@»",
                {Integrand(v, depth - 1, calculus, indexes),
                 Integrand(v, depth - 1, calculus, indexes)}};
      case 4:
      case 5: {
        // A factor free of v: an expression over the other variable and the indexes.
        TNode factor = Leaf(indexes);
        if (factor.Form == v) factor.Form = other;
        if (Pick(2) == 0) factor = {Pick(2) == 0 ? "sin(@)" : "«@»^2", {std::move(factor)}};
        return {"«@»*«@»", {std::move(factor), Integrand(v, depth - 1, calculus, indexes)}};
      }
      case 6:
        if (!indexes.empty()) return {"(" + arg + ")^" + indexes.substr(indexes.size() - 1), {}};
        return {v + "^4", {}};
      default:
        if (calculus <= 0) return {v + "^2", {}};
        return {"∂«@»/∂" + v, {Expression(depth - 1, calculus - 1, indexes)}};
    }
  }

  TNode Leaf(const std::string& indexes) {
    if (!indexes.empty() && Pick(3) == 0)
      return {std::string(1, indexes[Pick(indexes.size())]), {}};
    static const char* const leaves[] = {"x",   "y",   "x", "y",    "2",           "3",
                                         "0.5", "1.5", "x", "y",    "7",           "0.25",
                                         "x",   "y",   "π", "3e-9", "2.000000001", "y"};
    return {OneOf(leaves), {}};
  }

  std::mt19937_64 FRandom;
};

// --- the roads -----------------------------------------------------------------------------------

struct TPoint {
  double X, Y;
};
// Every sign of x and y, and values that stay off the usual poles and integer jumps.
// With y = 2 a negative x has integral powers x^y, whose merges with other exponents are not
// always identities.
constexpr TPoint Points[] = {{0.7, 1.3}, {-1.3, 0.4}, {-0.6, -1.7}, {1.9, -0.45}, {-1.5, 2}};

std::string Number(double v) {
  std::ostringstream s;
  s.precision(17);
  s << v;
  return s.str();
}

/// A value, or the message of why there is none.
struct TOutcome {
  std::optional<double> Value;
  std::string Error;
};

struct TMismatch {
  std::string Road;  // simplify, explicit, evaluate, d/dx or d/dy
  std::string How;   // raises, reads back, has no value, differs
  TPoint Point;
  std::string Expected, Answer;
  std::string Error;  // the message of what raised or has no value

  /// The road and how it failed, with the start of the message (names and values cut off), so
  /// that shrinking keeps to one fault.
  std::string Kind() const {
    return Road + " " + How +
           (Error.empty() ? ""
                          : ": " + Error.substr(0, std::min(Error.find('"'), std::size_t{40})));
  }
};

/// One translator with x, y, the indexes i and j and the user function f(u v) = u^2-v*u; the
/// checks of one formula at given points.
class TChecker {
 public:
  TChecker() {
    for (const char16_t* name : {u"x", u"y", u"i", u"j"}) FTranslator->Add(name, 0.0);
    FTranslator->AddFunction(u"f", u"u^2-v*u", std::vector<String>{u"u", u"v"});
  }

  /// The first mismatch of each road at the points (of the road named, or of every road when road
  /// is empty); none when every road agrees wherever the equation has a value.
  std::vector<TMismatch> Check(const TNode& formula, std::span<const TPoint> points,
                               const std::string& road) {
    const String text = Rtl::FromUtf8(Text(formula));
    std::vector<TMismatch> found;
    if (!ReadBack(text, false).empty()) return found;  // the equation is refused as it is typed
    const std::shared_ptr<TFormula> original = Build(text);
    if (!original) return found;
    FSteps.clear();
    FSingular.clear();
    StepArguments(formula);
    SingularParts(formula, {});
    std::map<std::string, TRoadText> texts;  // the texts of the roads that do not hang on the point
    for (const TPoint& p : points) {
      Put(p);
      const TOutcome expected = Value(*original);
      if (!expected.Value) continue;
      ++Counts["points with a value"];
      for (const char* name : {"simplify", "explicit", "evaluate", "d/dx", "d/dy"}) {
        if ((!road.empty() && road != name) ||
            std::any_of(found.begin(), found.end(),
                        [&](const TMismatch& m) { return m.Road == name; })) {
          continue;
        }
        const bool slope = name[0] == 'd';
        std::optional<double> want = *expected.Value;
        std::string wanted = Number(*want);
        if (slope) {
          want = Slope(*original, p, name[3] == 'x');
          if (!want) {  // not smooth there, or too ill-conditioned to tell
            ++Counts["left out: no slope"];
            continue;
          }
          wanted = Number(*want) + " (central differences)";
        }
        const bool once = std::string(name) != "evaluate";
        TRoadText fresh;
        TRoadText& r = once ? texts[name] : fresh;
        if (!r.Done) Answer(r, name, text, p);
        ++Counts[name];
        TMismatch m{name, "", p, wanted, "\"" + Rtl::ToUtf8(r.Text) + "\"", r.Error};
        if (!r.Error.empty()) {
          if (IsWorkBound(r.Error)) continue;
          if (slope && r.Raised && IsFloatingPointFault(r.Error) && AtSingularPart(p)) {
            ++Counts["left out: a rule's singular part"];
            continue;
          }
          m.How = r.Raised ? "raises" : "reads back";
          if (!r.Raised) m.Expected = "a text that passes the syntax check and prints as itself";
          if (r.Raised) m.Answer = "no text";
          found.push_back(m);
          continue;
        }
        Put(p);
        const TOutcome got = r.Formula ? Value(*r.Formula) : TOutcome{{}, r.BuildError};
        if (!got.Value) {
          if (IsWorkBound(got.Error)) continue;
          if (slope && IsFloatingPointFault(got.Error) && (FFlat || AtSingularPart(p))) {
            ++Counts[FFlat ? "left out: flat" : "left out: a rule's singular part"];
            continue;
          }
          if (!slope && HangsOnRounding(Text(formula), p)) {
            ++Counts["left out: hangs on rounding"];
            continue;
          }
          if (IsFloatingPointFault(got.Error) &&
              (AtSingularPart(p, true) || IllConditioned(Text(formula), p, *expected.Value))) {
            ++Counts["left out: ill-conditioned"];
            continue;
          }
          m.How = "has no value";
          m.Error = got.Error;
          found.push_back(m);
          continue;
        }
        if (!Agree(*want, *got.Value, slope ? FSlopeTolerance : 0)) {
          // Neither the formula nor the road's text can be held to 1e-9 where rounding moves
          // them more (a folded 3^(3e-9) printed with 15 digits, less 0.7^(6e-9)).
          if (IllConditioned(Text(formula), p, *expected.Value) ||
              IllConditioned(Rtl::ToUtf8(r.Text), p, *got.Value)) {
            ++Counts["left out: ill-conditioned"];
            continue;
          }
          if (AtSingularPart(p, true)) {
            ++Counts["left out: a rule's singular part"];
            continue;
          }
          if (slope && WithinNoise(*original, *r.Formula, p, name[3] == 'x', *want, *got.Value)) {
            ++Counts["left out: within noise"];
            continue;
          }
          m.How = "differs";
          m.Answer += " = " + Number(*got.Value);
          found.push_back(m);
        }
      }
    }
    return found;
  }

  /// How many points had a value, and how many checks each road had.
  std::map<std::string, long long> Counts;

 private:
  /// A road's text, whether it reads back, and its formula.
  struct TRoadText {
    bool Done = false, Raised = false;
    String Text;
    std::string Error;  // what the road raised, or how its text fails to read back
    std::shared_ptr<TFormula> Formula;
    std::string BuildError;
  };

  /// A refusal by one of the engine's bounds on the work of one input: not a wrong answer.
  static bool IsWorkBound(const std::string& message) {
    for (const char* bound : {"too large: more than", "Derivative order above", "nesting too deep",
                              "Cannot evaluate derivative for"}) {
      if (message.find(bound) != std::string::npos) return true;
    }
    return false;
  }

  /// A floating-point fault of a value: a logarithm or a quotient of 0, an invalid operation, an
  /// overflow.
  static bool IsFloatingPointFault(const std::string& message) {
    return message.find("Floating point") != std::string::npos ||
           message.find("Invalid floating point operation") != std::string::npos ||
           message.find("Zero denominator") != std::string::npos || message == "inf" ||
           message == "-inf" || message == "nan";
  }

  /// The parts of the formula where a derivative rule is singular, with the indexes of the
  /// sequences around each and their ranges: bases of powers and roots (the rule of u^v holds
  /// ln u, that of √u 1/√u), the argument of arcsin (1/√(1 - u²)), of arctan and arsinh where
  /// u² overflows, and of cotan at 0 (cotan 0 is ∞).
  struct TSingular {
    char Kind;  // 'b': at most 0; 'a': |u| at least 1; 'o': |u| beyond 1e150; '0': u = 0;
                // 'u': the power Whole is 0 while u is not (it underflowed, so that
                // (y^2)^(1/3e-9) is 0 and its merges are not)
    std::shared_ptr<TFormula> Part, Whole;
    std::vector<std::pair<String, std::pair<int, int>>> Indexes;
  };

  void SingularParts(const TNode& n, std::vector<std::pair<String, std::pair<int, int>>> indexes) {
    // ∑«@»{i=1:3}: the index and its range hold for the part.
    if (const std::size_t brace = n.Form.find("{");
        brace != std::string::npos && (n.Form.starts_with("∑") || n.Form.starts_with("∏"))) {
      int a = 0, b = 0;
      char index = 0;
      if (std::sscanf(n.Form.c_str() + brace, "{%c=%d:%d}", &index, &a, &b) == 3) {
        indexes.push_back({String(1, static_cast<char16_t>(index)), {a, b}});
      }
    }
    for (const TNode& part : n.Parts) SingularParts(part, indexes);
    const auto add = [&](char kind, const std::string& text) {
      if (std::shared_ptr<TFormula> f = Build(Rtl::FromUtf8(text))) {
        FSingular.push_back({kind, std::move(f), nullptr, indexes});
      }
    };
    if (n.Form.find('^') != std::string::npos && !n.Parts.empty()) {
      std::shared_ptr<TFormula> whole = Build(Rtl::FromUtf8(Text(n)));
      std::shared_ptr<TFormula> base = Build(Rtl::FromUtf8(Text(n.Parts[0])));
      if (whole && base) FSingular.push_back({'u', std::move(base), std::move(whole), indexes});
    }
    static const std::set<std::string> bases = {
        "«@»^«@»", "(«@»^2)^«@»", "(«@»^«@»)^«@»", "«@»^0.5", "«@»^(-1)", "√«@»",
        "sqrt(@)", "root{3}(@)",  "ln(@)",         "lg(@)",   "log{2}(@)"};
    if (bases.contains(n.Form)) add('b', Text(n.Parts[0]));
    if (n.Form == "(«@»^«@»)^«@»") {
      add('b', "(" + Text(n.Parts[0]) + ")^(" + Text(n.Parts[1]) + ")");
    }
    if (n.Form == "arcsin(@)") add('a', Text(n.Parts[0]));
    if (n.Form == "arctan(@)" || n.Form == "arsinh(@)") add('o', Text(n.Parts[0]));
    if (n.Form == "cotan(@)") add('0', Text(n.Parts[0]));
  }

  /// Whether a part where a derivative rule is singular is there at p (for some values of the
  /// indexes around it): the rule's text has no value there, though the formula may have one
  /// and a slope (0^x and ∑(i^x){i=0:2} are flat in the term of 0; (-1.3)^(∂x/∂x) is
  /// -1.3); computer algebra gives none there either.
  /// any: only the parts that make any check of the formula fail (a power that underflowed),
  /// not those where only a derivative's text has no value.
  bool AtSingularPart(TPoint p, bool any = false) {
    for (const TSingular& s : FSingular) {
      std::vector<int> at(s.Indexes.size());
      for (std::size_t k = 0; k < at.size(); ++k) at[k] = s.Indexes[k].second.first;
      while (true) {
        Put(p);
        for (std::size_t k = 0; k < at.size(); ++k) {
          FTranslator->Get(s.Indexes[k].first)->SetValue(TValue::From(double(at[k])));
        }
        if (const std::optional<double> u = Value(*s.Part).Value; u && (!any || s.Kind == 'u')) {
          const double m = std::fabs(*u);
          if ((s.Kind == 'b' && *u <= 0) || (s.Kind == 'a' && m >= 1) ||
              (s.Kind == 'o' && m > 1e150) || (s.Kind == '0' && *u == 0) ||
              (s.Kind == 'u' && *u != 0 && Value(*s.Whole).Value == 0.0)) {
            return true;
          }
        }
        std::size_t k = 0;
        while (k < at.size() && ++at[k] > s.Indexes[k].second.second) {
          at[k] = s.Indexes[k].second.first;
          ++k;
        }
        if (k == at.size()) break;
      }
    }
    return false;
  }

  /// Whether the formula's value at p hangs on the rounding of its numbers: nudged by a relative
  /// 1e-14 (the integers left as they are), it has none (0^cos(1.3e19) is 0 or no value by the
  /// last bits of 1.3e19).
  bool HangsOnRounding(const std::string& formula, TPoint p) {
    for (const double nudge : {1e-14, -1e-14}) {
      const std::shared_ptr<TFormula> nudged = Build(Rtl::FromUtf8(Nudged(formula, nudge, false)));
      if (!nudged) continue;
      Put(p);
      if (!Value(*nudged).Value) return true;
    }
    return false;
  }

  /// The arguments of the step functions of the formula (floor, frac, sgn, H), each with the
  /// kind of its jumps: at every integer ('i') or at 0 ('0').
  void StepArguments(const TNode& n) {
    for (const TNode& part : n.Parts) StepArguments(part);
    const char jumps = n.Form == "floor(@)" || n.Form == "frac(@)" ? 'i'
                       : n.Form == "sgn(@)" || n.Form == "H(@)"    ? '0'
                                                                   : ' ';
    if (jumps == ' ') return;
    if (std::shared_ptr<TFormula> argument = Build(Rtl::FromUtf8(Text(n.Parts[0])))) {
      FSteps.emplace_back(jumps, std::move(argument));
    }
  }

  /// Whether a step function's argument passes one of its jumps between the points of the
  /// steps: floor(2.6e8 - 2e8 y) has a slope of 0, but its differences see the steps it takes.
  bool JumpsWithin(const std::vector<TPoint>& points) {
    for (const auto& [jumps, argument] : FSteps) {
      std::optional<double> seen;
      for (const TPoint& q : points) {
        Put(q);
        const std::optional<double> a = Value(*argument).Value;
        if (!a) continue;
        const double side = jumps == 'i' ? std::floor(*a) : (*a > 0) - (*a < 0);
        if (seen && *seen != side) return true;
        seen = side;
      }
    }
    return false;
  }

  /// The text with every number (and π) moved by a relative nudge, or every number but the
  /// integers; 1e-14 is twice the rounding of the 15 digits that texts print numbers with.
  static std::string Nudged(const std::string& text, double nudge, bool integers) {
    std::string s;
    for (std::size_t k = 0; k < text.size();) {
      if (text.compare(k, 2, "π") == 0) {
        s += "(" + Number(3.141592653589793 * (1 + nudge)) + ")";
        k += 2;
      } else if (std::isdigit(static_cast<unsigned char>(text[k]))) {
        char* end = nullptr;
        const double v = std::strtod(text.c_str() + k, &end);
        const std::size_t next = static_cast<std::size_t>(end - text.c_str());
        s += integers || v != std::floor(v) ? Number(v * (1 + nudge)) : text.substr(k, next - k);
        k = next;
      } else {
        s += text[k++];
      }
    }
    return s;
  }

  /// Whether the value at p moves by more than half the tolerance of Agree when the numbers of
  /// the formula and the point move by 1e-14 up or down: then a text that prints its numbers with
  /// 15 digits cannot be held to it, nor can a text that only computes in another order
  /// (tan(1/3e-9) prints as tan(333333333.333333), floor(pow{2}(7^0.5)) as
  /// floor(pow{2}(2.64575131106459)), which is 6; cotan(3^(18*√3)) has no digit left). A nudged
  /// formula without a value tells nothing.
  bool IllConditioned(const std::string& formula, TPoint p, double value) {
    // Every number, then every number but the integers (whose nudge leaves x^2 without a value
    // at a negative x), each with the point; then the point alone (tan(y/3e-9) keeps its value
    // when y and 3e-9 move together).
    for (const int numbers : {2, 1, 0}) {
      for (const double nudge : {1e-14, -1e-14}) {
        const std::shared_ptr<TFormula> nudged =
            Build(Rtl::FromUtf8(numbers > 0 ? Nudged(formula, nudge, numbers == 2) : formula));
        if (!nudged) continue;
        Put({p.X * (1 + nudge), p.Y * (1 + nudge)});
        const TOutcome moved = Value(*nudged);
        if (moved.Value && std::fabs(*moved.Value - value) > 5e-10 * std::fabs(value) + 5e-13) {
          return true;
        }
      }
    }
    return false;
  }

  /// Whether a slope and the value of the derivative's text differ by no more than ten times
  /// what they move when the point moves by a relative 1e-14 up or down, beyond the tolerance
  /// of the differences: the noise of rounding in formulas whose terms cancel, which the bound
  /// of Slope does not see (a fifth derivative of 1.5e-6 made of terms a thousand times larger).
  bool WithinNoise(TFormula& original, TFormula& derivative, TPoint p, bool byX, double slope,
                   double value) {
    const double tolerance = FSlopeTolerance;
    double noise = 0;
    for (const double nudge : {1e-14, -1e-14}) {
      const TPoint q{p.X * (1 + nudge), p.Y * (1 + nudge)};
      if (const std::optional<double> moved = Slope(original, q, byX)) {
        noise = std::max(noise, std::fabs(*moved - slope));
      }
      Put(q);
      if (const TOutcome o = Value(derivative); o.Value) {
        noise = std::max(noise, std::fabs(*o.Value - value));
      }
    }
    FSlopeTolerance = tolerance;
    return std::fabs(slope - value) <= tolerance + 10 * noise;
  }

  void Answer(TRoadText& r, const std::string& name, const String& text, TPoint p) {
    r.Done = true;
    Put(p);
    try {
      if (name == "simplify") r.Text = FTranslator->Simplify(text);
      if (name == "explicit") r.Text = FTranslator->Explicit(text);
      if (name == "d/dx") r.Text = FTranslator->Derivative(text, u"x");
      if (name == "d/dy") r.Text = FTranslator->Derivative(text, u"y");
      if (name == "evaluate") {
        TVariable* values[] = {FTranslator->Get(u"x"), FTranslator->Get(u"y")};
        r.Text = TTranslator::Evaluate(values, FTranslator->Context(), text);
      }
    } catch (const Rtl::Exception& e) {
      r.Raised = true;
      r.Error = e.what();
      return;
    }
    // Evaluate hands back the very text given when nothing was put in: not a text it printed.
    if (r.Text != text) r.Error = ReadBack(r.Text);
    if (!r.Error.empty()) return;
    r.Formula = Build(r.Text);
    r.BuildError = FBuildError;
  }

  std::shared_ptr<TFormula> Build(const String& text) {
    try {
      return FTranslator->BuildFormula(text);
    } catch (const Rtl::Exception& e) {
      FBuildError = e.what();
      return nullptr;
    }
  }

  void Put(TPoint p) {
    FTranslator->Get(u"x")->SetValue(TValue::From(p.X));
    FTranslator->Get(u"y")->SetValue(TValue::From(p.Y));
    FTranslator->Get(u"i")->SetValue(TValue::From(0.0));
    FTranslator->Get(u"j")->SetValue(TValue::From(0.0));
  }

  static TOutcome Value(TFormula& f) {
    try {
      const TValue v = f.Calculate();
      if (v.Kind() != Rtl::TTypeKind::tkFloat) return {{}, "not a real"};
      if (!std::isfinite(v.AsFloat())) return {{}, Number(v.AsFloat())};
      return {v.AsFloat(), ""};
    } catch (const Rtl::Exception& e) {
      return {{}, e.what()};
    }
  }

  /// Empty when text passes the syntax check, builds again and prints as itself (or only passes
  /// the check, when not itself), else what went wrong.
  std::string ReadBack(const String& text, bool itself = true) {
    try {
      TTranslator::CheckSyntax(text);  // as the main window and the interpreter read it
      if (!itself) return "";
      const TExpressionPtr tree = TBaseExpression::Build(FTranslator->Context(), text);
      const String again = tree ? tree->Reconstruct() : String();
      return again == text ? "" : "prints as \"" + Rtl::ToUtf8(again) + "\"";
    } catch (const Rtl::Exception& e) {
      return std::string("raises ") + e.what();
    }
  }

  /// Values agree within a relative 1e-9 (with a floor of 1e-12 for cancellations to 0), or
  /// within the tolerance given.
  static bool Agree(double want, double got, double tolerance) {
    const double bound =
        tolerance > 0 ? tolerance : 1e-9 * std::max(std::fabs(want), std::fabs(got)) + 1e-12;
    return std::fabs(want - got) <= bound;
  }

  /// The slope of f by x (or y) at p from central differences D(s) = (f(v+s) - f(v-s)) / 2s,
  /// extrapolated twice as R(s) = (4D(s/2) - D(s)) / 3, whose error falls as s^4: R1 = R(h) and
  /// R2 = R(h/2) with h = max(1, |v|)/64. The error of R2 is about |R1 - R2| / 15 from the
  /// truncation, and at most 6 rho fmax / h from the rounding of f's values (rho the relative
  /// error of a value, taken as 1e-13; fmax the largest |f| met). The tolerance is four times
  /// |R1 - R2| plus that rounding bound plus 1e-9 |R2| (and 1e-12, as for values).
  /// No slope where a value is missing or f is not smooth within the steps: where |R1 - R2|
  /// passes 1e-5 of the scale, or where the second differences f(v+s) - 2f(v) + f(v-s), which
  /// fall as s^2 on a smooth f, fall by less than 3 from s = h to h/2 or from h/2 to h/4 (they
  /// fall as s across a kink, not at all across a jump) while above the noise of rounding.
  std::optional<double> Slope(TFormula& f, TPoint p, bool byX) {
    const double v = byX ? p.X : p.Y;
    const double h = std::max(1.0, std::fabs(v)) / 64;
    const auto at = [&](double w) {
      Put(byX ? TPoint{w, p.Y} : TPoint{p.X, w});
      return Value(f).Value;
    };
    FFlat = false;
    const std::optional<double> middle = at(v);
    if (!middle) return std::nullopt;
    double fmax = std::fabs(*middle), d[3], second[3];
    bool flat = true;
    std::vector<TPoint> points{p};
    for (int k = 0; k < 3; ++k) {
      const double step = h / (1 << k);
      const std::optional<double> up = at(v + step), down = at(v - step);
      if (!up || !down) return std::nullopt;
      fmax = std::max({fmax, std::fabs(*up), std::fabs(*down)});
      d[k] = (*up - *down) / (2 * step);
      second[k] = *up - 2 * *middle + *down;
      flat = flat && *up == *middle && *down == *middle;
      for (const double w : {v + step, v - step})
        points.push_back(byX ? TPoint{w, p.Y} : TPoint{p.X, w});
    }
    if (JumpsWithin(points)) return std::nullopt;
    FFlat = flat;
    for (int k = 0; k < 2; ++k) {
      if (std::fabs(second[k]) > 1e-12 * fmax &&
          std::fabs(second[k]) < 3 * std::fabs(second[k + 1])) {
        return std::nullopt;
      }
    }
    const double r1 = (4 * d[1] - d[0]) / 3, r2 = (4 * d[2] - d[1]) / 3;
    const double spread = std::fabs(r1 - r2);
    if (spread > 1e-5 * std::max({std::fabs(r2), fmax, 1e-300})) return std::nullopt;
    FSlopeTolerance = 4 * spread + 6e-13 * fmax / h + 1e-9 * std::fabs(r2) + 1e-12;
    return r2;
  }

  std::unique_ptr<TTranslator> FTranslator = TTranslator::Create();
  std::string FBuildError;
  double FSlopeTolerance = 0;
  /// The last slope's formula took one value at every point of the steps.
  bool FFlat = false;
  /// The step functions' arguments of the formula checked (StepArguments).
  std::vector<std::pair<char, std::shared_ptr<TFormula>>> FSteps;
  /// Its parts where a derivative rule is singular (SingularParts).
  std::vector<TSingular> FSingular;
};

// --- shrinking -----------------------------------------------------------------------------------

/// Every node of n with the way to it (the part numbers from the root).
void Nodes(const TNode& n, std::vector<int>& path, std::vector<std::vector<int>>& out) {
  out.push_back(path);
  for (std::size_t k = 0; k < n.Parts.size(); ++k) {
    path.push_back(static_cast<int>(k));
    Nodes(n.Parts[k], path, out);
    path.pop_back();
  }
}

TNode& At(TNode& n, const std::vector<int>& path) {
  TNode* node = &n;
  for (const int k : path) node = &node->Parts[k];
  return *node;
}

/// The formula made smaller while it fails the same way at the same point: a node replaced by
/// one of its parts or by a name or number, as long as the budget of checks lasts.
TNode Shrink(TNode formula, const TMismatch& m, TChecker& checker, long long& budget) {
  const TPoint at[] = {m.Point};
  bool smaller = true;
  while (smaller && budget > 0) {
    smaller = false;
    std::vector<int> path;
    std::vector<std::vector<int>> nodes;
    Nodes(formula, path, nodes);
    for (const auto& way : nodes) {
      std::vector<TNode> candidates = At(formula, way).Parts;
      for (const char* leaf : {"x", "y", "2", "0.5"}) candidates.push_back({leaf, {}});
      for (const TNode& c : candidates) {
        TNode trial = formula;
        At(trial, way) = c;
        if (Text(trial).size() >= Text(formula).size() || budget <= 0) continue;
        --budget;
        const auto again = checker.Check(trial, at, m.Road);
        if (!again.empty() && again.front().Kind() == m.Kind()) {
          formula = std::move(trial);
          smaller = true;
          break;
        }
      }
      if (smaller) break;
    }
  }
  return formula;
}

/// Four shards of the run, each over its own seed, so that ctest can run them side by side.
class DifferentialTest : public ::testing::TestWithParam<int> {};

TEST_P(DifferentialTest, SymbolicRoadsAgreeWithTheEquation) {
  Rtl::TScopedFormatSettings settings{Rtl::TFormatSettings{u'.', u','}};
  const long long count = Setting("ZORVAN_DIFF_FORMULAS", 750);
  const bool strict = Setting("ZORVAN_DIFF_STRICT", 1) != 0;
  const long long shown = Setting("ZORVAN_DIFF_SHOW", strict ? 1000000 : 3);
  long long budget = Setting("ZORVAN_DIFF_SHRINK", 5000);
  TGenerator generator(static_cast<std::uint64_t>(Setting("ZORVAN_DIFF_SEED", 1) * 4 + GetParam()));
  TChecker checker;

  struct TFound {
    TMismatch First;
    std::string Small, Generated;
    int Times = 0;
  };
  // The reproducers of each kind of mismatch, by their shrunk formula.
  std::map<std::string, std::map<std::string, TFound>> found;
  long long mismatched = 0;
  for (long long n = 0; n < count; ++n) {
    const TNode formula = generator.Formula();
    const std::string text = Text(formula);
    const std::vector<TMismatch> ms = checker.Check(formula, Points, "");
    if (!ms.empty()) ++mismatched;
    const auto counted = checker.Counts;  // the checks of shrinking do not count
    for (const TMismatch& m : ms) {
      const TNode shrunk = budget > 0 ? Shrink(formula, m, checker, budget) : formula;
      const std::string small = Text(shrunk);
      const TPoint at[] = {m.Point};
      const std::vector<TMismatch> again =
          small == text ? std::vector<TMismatch>{m} : checker.Check(shrunk, at, m.Road);
      TFound& f = found[m.Kind()][small];
      if (f.Times++ == 0) f = {again.empty() ? m : again.front(), small, text, 1};
    }
    checker.Counts = counted;
  }
  std::ostringstream report;
  long long distinct = 0;
  for (const auto& [kind, reproducers] : found) {
    std::vector<const TFound*> list;
    int times = 0;
    for (const auto& entry : reproducers) {
      list.push_back(&entry.second);
      times += entry.second.Times;
    }
    distinct += static_cast<long long>(list.size());
    std::stable_sort(list.begin(), list.end(), [](const TFound* a, const TFound* b) {
      return a->Small.size() < b->Small.size();
    });
    report << "== " << kind << ": " << times << " formula(s), " << list.size()
           << " reproducer(s)\n";
    for (std::size_t k = 0; k < list.size() && static_cast<long long>(k) < shown; ++k) {
      const TMismatch& m = list[k]->First;
      report << "[" << kind << "] " << list[k]->Small << "   at x=" << Number(m.Point.X)
             << " y=" << Number(m.Point.Y) << "\n    expected " << m.Expected << "\n    got "
             << m.Answer << (m.Error.empty() ? "" : ": " + m.Error) << "\n    " << list[k]->Times
             << " time(s); first from " << list[k]->Generated << "\n";
    }
  }
  std::cout << count << " formulas, " << mismatched << " with mismatches, " << distinct
            << " distinct reproducers; checks:";
  for (const auto& [what, n] : checker.Counts) std::cout << " " << what << " " << n;
  std::cout << "\n" << report.str();
  if (found.empty()) return;
  if (strict) {
    ADD_FAILURE() << distinct << " distinct mismatches (above)";
  } else {
    GTEST_SKIP() << distinct << " distinct mismatches of the symbolic roads (above); "
                 << "without ZORVAN_DIFF_STRICT=0 they fail";
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, DifferentialTest, ::testing::Range(0, 4));

// The formulas of the file that ZORVAN_DIFF_REPLAY names, one a line, checked at every point as
// they are (not shrunk): a line per formula, "agrees" or its mismatches. The way to try
// reproducers again; skipped without the file.
TEST(DifferentialReplay, FormulasOfAFile) {
  const char* path = std::getenv("ZORVAN_DIFF_REPLAY");
  if (path == nullptr || *path == '\0') GTEST_SKIP() << "ZORVAN_DIFF_REPLAY names no file";
  Rtl::TScopedFormatSettings settings{Rtl::TFormatSettings{u'.', u','}};
  std::ifstream lines(path);
  ASSERT_TRUE(lines) << "cannot read " << path;
  TChecker checker;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) continue;
    const std::vector<TMismatch> ms = checker.Check(TNode{line, {}}, Points, "");
    std::cout << line << (ms.empty() ? "\tagrees" : "") << "\n";
    for (const TMismatch& m : ms) {
      std::cout << "  [" << m.Kind() << "] at x=" << Number(m.Point.X) << " y=" << Number(m.Point.Y)
                << ": expected " << m.Expected << ", got " << m.Answer
                << (m.Error.empty() ? "" : ": " + m.Error) << "\n";
    }
  }
}

}  // namespace
