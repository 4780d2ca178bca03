// The real road of repeated evaluation against the general road: generated equations over
// every operator level, the real functions inside and outside their domains, if, relations,
// powers, overflow, underflow and division by zero give the same value (type, bits and text)
// or the same exception class and message on both, over variables that change between calls
// and variables that hold values of other types.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/utilities.hpp"
#include "tests/real_vocabulary.hpp"
#include "translator/translator.hpp"

using namespace Zuvevoru;
using Rtl::String;

namespace {

String U(std::string_view s) { return Rtl::FromUtf8(s); }

/// What a Calculate gave: a value's type, payload bits and text, or an exception's class and
/// message.
struct TOutcome {
  std::string Text;
  std::string Class;
  PTypeInfo Type = nullptr;
  std::uint64_t Bits = 0;
  bool operator==(const TOutcome&) const = default;
  friend void PrintTo(const TOutcome& o, std::ostream* out) {
    *out << (o.Class.empty() ? std::string("value") : o.Class) << " " << o.Text;
    if (o.Class.empty()) *out << " (" << (o.Type ? Rtl::ToUtf8(o.Type->Name) : "no type") << ")";
  }
};

TOutcome Outcome(TFormula& f) {
  TOutcome o;
  try {
    const TValue v = f.Calculate();
    o.Type = v.TypeInfo();
    if (o.Type == FloatInfo()) o.Bits = std::bit_cast<std::uint64_t>(v.RawFloat());
    if (o.Type == BooleanInfo()) o.Bits = v.RawBoolean() ? 1 : 0;
    o.Text = Rtl::ToUtf8(TUtilities::SafeToString(v));
  } catch (const Rtl::Exception& e) {
    o.Class = typeid(e).name();
    o.Text = Rtl::ToUtf8(e.Message());
  }
  return o;
}

TOutcome GeneralOutcome(TFormula& f) {
  const TRealRoad::TGeneralRoadScope general;
  return Outcome(f);
}

/// The names and signs of an operation set's real functions and relations.
struct TVocabulary {
  std::vector<std::string> Functions;   // f(x)
  std::vector<std::string> Parametric;  // f{p}(x)
  std::vector<std::string> Relations;   // a<b
};

/// The vocabulary of the translator's own operation set, in its order.
TVocabulary VocabularyOf(const TOperationSet& ops) {
  TVocabulary vocabulary;
  for (const TFunction* f : TestSupport::RealFunctions(ops)) {
    const std::string name = Rtl::ToUtf8(f->Name());
    if (f->ArgumentCount() != 1) continue;
    if (f->ParameterCount() == 0) vocabulary.Functions.push_back(name);
    if (f->ParameterCount() == 1 && f->ParameterTypes()[0] == FloatInfo()) {
      vocabulary.Parametric.push_back(name);
    }
  }
  for (const TOperator* op : TestSupport::RealOperators(ops)) {
    if (op->Arity() == TOperatorArity::oaBinary && op->ReturnType() == BooleanInfo()) {
      vocabulary.Relations.push_back(Rtl::ToUtf8(op->Sign()));
    }
  }
  return vocabulary;
}

/// Equations of reals only, made from a fixed seed, with no blank (if separates its arguments
/// with one, so none may hold another).
class TEquationMaker {
 public:
  TEquationMaker(std::uint32_t seed, TVocabulary vocabulary)
      : FRandom(seed), FVocabulary(std::move(vocabulary)) {}

  std::string Equation() { return Pick(5) == 0 ? Condition(3) : Real(4); }

 private:
  std::size_t Pick(std::size_t n) { return FRandom() % n; }
  template <std::size_t N>
  const char* OneOf(const char* const (&items)[N]) {
    return items[Pick(N)];
  }
  const std::string& OneOf(const std::vector<std::string>& items) {
    return items[Pick(items.size())];
  }

  std::string Leaf() {
    static const char* const leaves[] = {
        "a",   "b",     "c",   "x",   "y",     "0",      "1",      "2",        "3",
        "5",   "0.5",   "2.5", "10",  "1e308", "1e-308", "1e-320", "0.999999", "170",
        "171", "1e-13", "709", "710", "π",     "a",      "b",      "x"};
    return OneOf(leaves);
  }

  /// The parts one after the other; a braced list makes its parts in order.
  static std::string Join(std::initializer_list<std::string> parts) {
    std::string text;
    for (const std::string& part : parts) text.append(part);
    return text;
  }

  /// An operand of an operator: a leaf as it is, anything else in parentheses.
  std::string Operand(int depth) {
    if (depth <= 0 || Pick(3) == 0) return Leaf();
    return Join({"(", Real(depth), ")"});
  }

  std::string Chain(int depth, const char* const (&signs)[2]) {
    std::string text = Operand(depth - 1);
    for (std::size_t i = 1 + Pick(3); i > 0; --i) {
      text.append(signs[Pick(2)]);
      text.append(Operand(depth - 1));
    }
    return text;
  }

  std::string Real(int depth) {
    static const char* const sums[] = {"+", "-"};
    static const char* const products[] = {"*", "/"};
    static const char* const exponents[] = {"2",     "3",       "(0-1)", "(0-2)", "0.5",
                                            "(1/3)", "(0-0.5)", "64",    "65",    "1e9"};
    if (depth <= 0) return Leaf();
    switch (Pick(10)) {
      case 0:
        return Leaf();
      case 1:
        return Chain(depth, sums);
      case 2:
        return Chain(depth, products);
      case 3:
        return Join({Operand(depth - 1), "^",
                     Pick(2) == 0 ? std::string(OneOf(exponents)) : Operand(depth - 1)});
      case 4: {
        const std::string operand = Join({"(", Real(depth - 1), ")"});
        switch (Pick(4)) {
          case 0:
            return Join({"-", operand});
          case 1:
            return Join({operand, "!"});
          case 2:
            return Join({"√", operand});
          default:
            return Join({"|", operand, "|"});
        }
      }
      case 5:
      case 6:
        return Join({OneOf(FVocabulary.Functions), "(", Real(depth - 1), ")"});
      case 7:
        return Join(
            {OneOf(FVocabulary.Parametric), "{", Real(depth - 1), "}(", Real(depth - 1), ")"});
      case 8:
        return Join(
            {"if{", Condition(depth - 1), "}(", Real(depth - 1), " ", Real(depth - 1), ")"});
      default:
        return Chain(depth, Pick(2) == 0 ? sums : products);
    }
  }

  std::string Condition(int depth) {
    switch (Pick(8)) {
      case 0:
        return Join({"?(", Real(depth), ")"});
      case 1:
        return Pick(2) == 0 ? "True" : "False";
      default:
        return Join({Operand(depth), OneOf(FVocabulary.Relations), Operand(depth)});
    }
  }

  std::mt19937 FRandom;
  TVocabulary FVocabulary;
};

constexpr TFloat Infinity = std::numeric_limits<TFloat>::infinity();

/// The values of a, b, c, x and y, one set per round.
const TFloat Rounds[][5] = {
    {1.5, -2.25, 0, 0.5, 3},
    {0, 1e308, -1e-308, -1, 2},
    {170, 171, 1e-13, 0.999999, -0.5},
    {Infinity, -Infinity, std::numeric_limits<TFloat>::quiet_NaN(), 1e-320, 709.8},
    {-0.0, 1, 2, -3, 0.25},
};
const char16_t* const Names[] = {u"a", u"b", u"c", u"x", u"y"};

class RealRoadTest : public ::testing::Test {
 protected:
  RealRoadTest() {
    for (const char16_t* name : Names) FTranslator->Add(name, 0);
  }

  void SetRound(const TFloat (&values)[5]) {
    for (std::size_t i = 0; i < std::size(Names); ++i) {
      FTranslator->Get(Names[i])->SetValue(TValue::From(values[i]));
    }
  }

  Rtl::TScopedFormatSettings FSettings{Rtl::TFormatSettings{u'.', u','}};
  std::unique_ptr<TTranslator> FTranslator = TTranslator::Create();
};

TEST_F(RealRoadTest, GeneratedEquationsGiveTheSameOutcomeOnBothRoads) {
  const TVocabulary vocabulary = VocabularyOf(*FTranslator->Operations());
  // The generator needs something of each kind to choose from.
  ASSERT_FALSE(vocabulary.Functions.empty());
  ASSERT_FALSE(vocabulary.Parametric.empty());
  ASSERT_FALSE(vocabulary.Relations.empty());
  TEquationMaker maker(20240517, vocabulary);
  constexpr int EquationCount = 3000;
  int built = 0, compiled = 0, values = 0, errors = 0;
  for (int n = 0; n < EquationCount; ++n) {
    const std::string equation = maker.Equation();
    TFormulaPtr formula;
    try {
      formula = FTranslator->BuildFormula(U(equation));
    } catch (const Rtl::Exception&) {
      continue;  // refused while reading: no formula to compare
    }
    // A leaf has no road: it passes its value on as it is.
    if (dynamic_cast<TSimpleFormula*>(formula.get()) != nullptr) continue;
    ++built;
    ASSERT_TRUE(TRealRoad::Open(*formula)) << equation;
    ++compiled;
    // One formula through every round: the program reads the changed variables.
    for (const auto& round : Rounds) {
      SetRound(round);
      const TOutcome general = GeneralOutcome(*formula);
      const TOutcome real = Outcome(*formula);
      ASSERT_EQ(real, general) << equation;
      ++(general.Class.empty() ? values : errors);
    }
  }
  // The generator must reach both sides of the domains, not one.
  EXPECT_GT(built, EquationCount * 8 / 10);
  EXPECT_EQ(compiled, built);
  EXPECT_GT(values, built);
  EXPECT_GT(errors, built);
}

TEST_F(RealRoadTest, VariablesHoldingOtherValuesGiveWhatTheGeneralRoadGives) {
  const char* const equations[] = {"a+b",          "a*2-b",        "√a", "sqrt(a)", "a<b",
                                   "if{a<1}(a b)", "if{1<2}(a b)", "-a", "|a|",     "a!",
                                   "pow{a}(2)",    "a^2",          "?a"};
  const TValue others[] = {TValue::FromInteger(2),
                           TValue(),
                           TValue::FromString(u"2"),
                           TValue::FromBoolean(true),
                           TValue::From(TComplex::Create(1)),
                           TValue::From(TFloat(3))};
  SetRound(Rounds[0]);
  for (const char* equation : equations) {
    const TFormulaPtr formula = FTranslator->BuildFormula(U(equation));
    ASSERT_TRUE(TRealRoad::Open(*formula)) << equation;
    for (const TValue& other : others) {
      FTranslator->Get(u"a")->SetValue(other);
      const TOutcome general = GeneralOutcome(*formula);
      EXPECT_EQ(Outcome(*formula), general)
          << equation << " with a = " << Rtl::ToUtf8(TUtilities::SafeToString(other));
    }
  }
}

TEST_F(RealRoadTest, IfCalculatesItsConditionAndOnlyTheArgumentItChooses) {
  // Fault: both arguments were calculated before if chose, so a branch not taken that has no
  // value there ended the equation. Each equation has, at x, the outcome of its reference (its
  // value, or the very error of the branch taken), on both roads, over several calls.
  FTranslator->Add(u"i", 0);
  ASSERT_TRUE(FTranslator->AddFunction(u"f", u"if{t>1}(1/(t-1) 0)", std::vector<String>{u"t"}));
  struct TCase {
    const char* Equation;
    TFloat X;
    const char* Reference;
  };
  const TCase cases[] = {
      {"if{x>1}(1/(x-1) 0)", 1, "0"},
      {"if{x>1}(1/(x-1) 0)", 3, "0.5"},
      {"if{x>0}(1/x 0)", 0, "0"},
      {"if{x<1}(ln(1-x) sqrt(1-x))", 1, "0"},
      {"if{x<1}(ln(1-x) sqrt(1-x))", 0.5, "ln(0.5)"},
      {"if{x>1}(1 1/(x-1))", 1, "1/(x-1)"},  // the branch taken fails as itself
      {"if{x<2}(√(x-2) 1)", 1, "√(x-2)"},
      {"if{x>1}(1/(x-1) 1/0)", 1, "1/0"},
      {"if{1>2}(1/0 5)", 0, "5"},
      {"if{x>0}(if{x>2}(1/(x-3) sqrt(x-1)) ln(x))", 1, "0"},  // nested: each chooses
      {"if{x>0}(if{x>2}(1/(x-3) sqrt(x-1)) ln(x))", 3, "1/(x-3)"},
      {"if{x>0}(if{x>2}(1/(x-3) sqrt(x-1)) ln(x))", -1, "ln(x)"},
      {"2*if{x<1}(ln(1-x) sqrt(1-x)+3)+if{x>0}(x*7 1/0)", 1, "13"},
      {"x*3-if{?(x-1)}(1/(x-1) arcsin(x))/2", 1, "3-arcsin(1)/2"},
      {"if{x<1}(1/(x-1) 0)^2+if{x>0.5}(ln(x) 1/0)", 1, "0"},
      {"∑(if{i>1}(1/(i-1) 0)){i=1:3}", 0, "1.5"},
      {"∏(if{i>1}(1/(i-1) 1)){i=1:3}", 0, "0.5"},
      {"∑(if{i<3}(sqrt(2-i) 2*if{i>2}(5 1/0))){i=1:3}", 0, "11"},
      {"∑(if{i<3}(sqrt(2-i) sqrt(-1))){i=1:3}", 0, "sqrt(-1)"},
      {"f(x)", 1, "0"},
      {"∑(f(i)){i=1:3}", 0, "1.5"},
      {"∫(if{x>1}(1/(x-1) 3)*t)∂t{0 1}", 1, "1.5"},  // nor its search for points
      {"∫(t)∂t{0 if{x>1}(1/(x-1) 2)}", 1, "2"},
      // A definite integral across a pole fails only where its branch is taken, with the
      // message it has on its own.
      {"if{x>1}(∫(1/(t-1))∂t{0 2} 0)", 0, "0"},
      {"if{x>1}(∫(1/(t-1))∂t{0 2} 0)", 2, "∫(1/(t-1))∂t{0 2}"},
      {"if{x<1}(2 3*∫(1/t)∂t{-1 1})", 0, "2"},
      {"∑(if{i>2}(∫(1/(t-1))∂t{0 2} i)){i=1:2}", 0, "3"},
  };
  SetRound(Rounds[0]);
  for (const TCase& c : cases) {
    FTranslator->Get(u"x")->SetValue(TValue::From(c.X));
    const TFormulaPtr reference = FTranslator->BuildFormula(U(c.Reference));
    const TOutcome expected = GeneralOutcome(*reference);
    const TFormulaPtr formula = FTranslator->BuildFormula(U(c.Equation));
    EXPECT_EQ(GeneralOutcome(*formula), expected) << c.Equation << " at x = " << c.X;
    // A sum runs its term on the real road from its second round on; the other equations
    // take it from their first call here.
    const std::string equation = c.Equation;
    const bool term = equation.starts_with("∑") || equation.starts_with("∏");
    const bool whole =
        !term && !equation.starts_with("f(") && equation.find("∫") == std::string::npos;
    EXPECT_EQ(TRealRoad::Open(*formula), whole) << equation;
    for (int call = 0; call < 3; ++call) {
      EXPECT_EQ(Outcome(*formula), expected) << c.Equation << " at x = " << c.X;
    }
  }
}

TEST_F(RealRoadTest, TheBoundedRoadFollowsTheArgumentIfChooses) {
  // Fault: the run that bounds a definite integral's rounding read the code of both arguments
  // of if in a row, so the branch not taken was calculated (and its copy overwrote the value).
  struct TCase {
    const char* Equation;
    TFloat X;
    TFloat Value;
  };
  const TCase cases[] = {
      {"if{x>1}(1/(x-1) 0)", 1, 0},
      {"if{x>1}(1/(x-1) 0)", 3, 0.5},
      {"2+if{x<1}(x 10*x)", 2, 22},
      {"if{x>0}(if{x>2}(x-3 x-1) x*x)", 1, 0},
      {"if{x>0}(if{x>2}(x-3 x-1) x*x)", -2, 4},
  };
  for (const TCase& c : cases) {
    FTranslator->Get(u"x")->SetValue(TValue::From(c.X));
    const TFormulaPtr formula = FTranslator->BuildFormula(U(c.Equation));
    const std::optional<TRealRoad::TBounded> bounded = TRealRoad::CalculateBounded(*formula);
    ASSERT_TRUE(bounded.has_value()) << c.Equation;
    EXPECT_EQ(bounded->Value, c.Value) << c.Equation << " at x = " << c.X;
    EXPECT_LE(bounded->Bound, 1e-15 * (std::fabs(c.Value) + 1)) << c.Equation;
  }
}

}  // namespace
