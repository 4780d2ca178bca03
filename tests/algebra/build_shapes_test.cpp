// Build, node for node: the trees of some thousand generated texts (every binary level and its
// signs, unary forms, calls, indexing, arrays, literals, the calculus forms, brackets, and texts
// damaged by a cut, a doubled or an inserted character) against the shapes recorded from the
// parser before its levels were read in one scan; the failures by exception class and message.
// DISABLED_RecordShapes writes the recording anew (run it with --gtest_also_run_disabled_tests
// and ZORVAN_SHAPES_FILE set to the path of recorded_shapes.inc). The one scan of the binary
// levels against the parser's level tests, on the texts of every node of those trees, pieces of
// them, and the edge cases of the splitting rules.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "algebra/syntactic_contexts.hpp"
#include "algebra/syntactic_expressions.hpp"
#include "expressions_test_util.hpp"
#include "parsing/syntactic_parser.hpp"

using namespace Zuvevoru;
using namespace ExpressionTest;

namespace {

// --- the texts ------------------------------------------------------------------------------

/// Equation texts from a fixed seed. Only the engine's raw output is used (its sequence is the
/// same on every platform), never a distribution.
class TTextGenerator {
 public:
  explicit TTextGenerator(std::uint32_t seed) : FRandom(seed) {}

  std::string Next() {
    std::string text = Expression(0);
    switch (Pick(8)) {
      case 0:
        return Damaged(text);
      case 1:
        return Damaged(Damaged(text));
      default:
        return text;
    }
  }

 private:
  std::size_t Pick(std::size_t n) { return FRandom() % n; }
  template <std::size_t N>
  const char* Of(const char* const (&items)[N]) {
    return items[Pick(N)];
  }

  std::string Atom() {
    static const char* const atoms[] = {"a", "b",    "x",   "y",   "z",    "y₁",   "v_2",    "α",
                                        "n", "i",    "2",   "3.5", "0",    "1e-5", "2.5E+3", "7e2",
                                        "e", "π",    "Pi",  "Inf", "∞",    "True", "False",  "2I",
                                        "I", "1+2I", "3-I", "-2",  "0.25", "10",   "a1",     "xy"};
    return Of(atoms);
  }

  std::string List(int depth, std::size_t count) {
    std::string out;
    for (std::size_t k = 0; k < count; ++k) {
      if (k > 0) out += ' ';
      out += Expression(depth + 1);
    }
    return out;
  }

  std::string Expression(int depth) {
    if (depth >= 3) return Atom();
    switch (Pick(depth == 0 ? 14 : 20)) {
      case 0:
      case 1:
      case 2: {  // a chain of one level
        static const char* const signs[] = {"&", "\\", "≡", "≈", "≠", ">", "<", "≥", "≤",
                                            "+", "-",  "+", "-", "*", "/", "•", "×", "^",
                                            "←", "→",  "↑", "↓", "↔", "↕", "*", "/"};
        const std::size_t operands = 2 + Pick(2);
        std::string out = Expression(depth + 1);
        const bool oneSign = Pick(2) == 0;
        const char* sign = Of(signs);
        for (std::size_t k = 1; k < operands; ++k) {
          out += oneSign ? sign : Of(signs);
          out += Expression(depth + 1);
        }
        return out;
      }
      case 3: {  // prefix
        static const char* const signs[] = {"¬", "-", "√", "~", "?", "#", "∆", "-", "√"};
        return std::string(Of(signs)) + Expression(depth + 1);
      }
      case 4: {  // postfix
        static const char* const signs[] = {"!", "'", "`"};
        return Expression(depth + 1) + Of(signs);
      }
      case 5: {  // outfix
        static const char* const bars[] = {"|", "‖"};
        const char* bar = Of(bars);
        return std::string(bar) + Expression(depth + 1) + bar;
      }
      case 6: {  // a call
        static const char* const names[] = {"sin", "f",    "g", "root", "log",
                                            "if",  "sqrt", "g", "cos",  "2f"};
        std::string out = Of(names);
        if (Pick(3) == 0) out += "{" + List(depth, Pick(3)) + "}";
        return out + "(" + List(depth, Pick(3)) + ")";
      }
      case 7: {  // indexing
        static const char* const names[] = {"m", "v", "k", "m", "v", "k", "2m"};
        std::string out = Of(names);
        for (std::size_t k = 0, n = 1 + Pick(3); k < n; ++k) {
          out += "[" + (Pick(8) == 0 ? std::string() : Expression(depth + 1)) + "]";
        }
        return out;
      }
      case 8: {  // arrays
        switch (Pick(8)) {
          case 0:
          case 1:
          case 2:
            return "[" + List(depth, 1 + Pick(3)) + "]";
          case 3:
          case 4:
            return "[[" + List(depth, 2) + "] [" + List(depth, 2) + "]]";
          case 5:
            return "[[[" + Atom() + " " + Atom() + "] [" + Atom() + " " + Atom() + "]]]";
          case 6:
            return "[[" + Atom() + " " + Atom() + "] [" + Atom() + "]]";  // ragged
          default:
            return "[]";
        }
      }
      case 9: {  // derivatives
        static const char* const forms[] = {"∂(%)/∂x",     "∂²(%)/∂x∂y", "∂(%)/∂x²", "∂%/∂x",
                                            "∂³(%)/∂x²∂y", "∂(%)/∂x",    "∂(%)/∂y",  "∂(%)/∂2"};
        return Filled(Of(forms), Expression(depth + 1));
      }
      case 10: {  // integrals
        static const char* const forms[] = {"∫(%)∂x", "∫(%)∂x{0 1}", "∫%∂t{a b}",   "∫∂x{0 2}",
                                            "∫(%)∂x", "∫(%)∂y{1 2}", "∫(%)∂x{x 1}", "∫(%)∂x{0}"};
        return Filled(Of(forms), Expression(depth + 1));
      }
      case 11: {  // sums and products over an index
        static const char* const forms[] = {"∑(%){i=1:3}", "∏(%){i=1:n}", "∑%{i=a:b}",
                                            "∑(%){i=1:3}", "∏(%){i=2:4}", "∑(%){i=1:i}",
                                            "∏(%){2=1:3}"};
        return Filled(Of(forms), Expression(depth + 1));
      }
      case 12:
      case 13:
        return "(" + Expression(depth + 1) + ")";
      default:
        return Atom();
    }
  }

  static std::string Filled(std::string form, const std::string& operand) {
    const std::size_t at = form.find('%');
    if (at != std::string::npos) form.replace(at, 1, operand);
    return form;
  }

  /// The text with one character (a whole UTF-8 sequence) cut, doubled, or one sign or bracket
  /// inserted before it.
  std::string Damaged(const std::string& text) {
    std::vector<std::size_t> starts;
    for (std::size_t k = 0; k < text.size(); ++k) {
      if ((static_cast<unsigned char>(text[k]) & 0xC0) != 0x80) starts.push_back(k);
    }
    if (starts.empty()) return text;
    const std::size_t which = Pick(starts.size());
    const std::size_t begin = starts[which];
    const std::size_t end = which + 1 < starts.size() ? starts[which + 1] : text.size();
    static const char* const inserted[] = {"(", ")", "[", "]", "{", "}", "|", "+", "-",
                                           "*", "^", " ", "&", "≤", "!", "e", "∂", ","};
    switch (Pick(3)) {
      case 0:
        return text.substr(0, begin) + text.substr(end);
      case 1:
        return text.substr(0, end) + text.substr(begin);
      default:
        return text.substr(0, begin) + Of(inserted) + text.substr(begin);
    }
  }

  std::mt19937 FRandom;
};

// --- the shapes -----------------------------------------------------------------------------

std::string Shape(const TBaseExpression* node);

/// The parts of a node in their order: its children's shapes and the names it names.
class TPartsPrinter final : public TExpressionVisitor {
 public:
  void Child(const TBaseExpression* child) override { FOut += " " + Shape(child); }
  void Name(const String& name) override { FOut += " @" + Utf8(name); }
  const std::string& Out() const { return FOut; }

 private:
  std::string FOut;
};

/// A node in one line: its class and text, what the class keeps besides its parts (the signs
/// of a chain, the sign and place of a unary operator, the name of a call or an indexing), then
/// its parts in brackets.
std::string Shape(const TBaseExpression* node) {
  if (node == nullptr) return "nil";
  std::string out = Utf8(node->ClassType()->Name) + "'" + Utf8(node->PrimaryValue()) + "'";
  if (const auto* chain = dynamic_cast<const TBinaryOperationsExpression*>(node)) {
    out += " " + Utf8(BinaryOperationTypeName(chain->BinaryType())) + "[";
    for (const String& sign : chain->Operators()) out += Utf8(sign) + ";";
    out += "]";
  }
  if (const auto* unary = dynamic_cast<const TUnaryOperatorExpression*>(node)) {
    out +=
        " sign[" + Utf8(unary->Sign()) + " " + Utf8(OperatorPositionName(unary->Position())) + "]";
  }
  if (const auto* call = dynamic_cast<const TFunctionExpression*>(node)) {
    out += " name[" + Utf8(call->Name()) + "]";
  }
  if (const auto* item = dynamic_cast<const TIndexingExpression*>(node)) {
    out += " name[" + Utf8(item->Name()) + "]";
  }
  TPartsPrinter parts;
  node->VisitParts(parts);
  return out + " (" + parts.Out() + " )";
}

/// The contexts of a translator, with one user function.
struct TContexts {
  TContexts() { Functions.Add(std::make_unique<TFunctionalData>(u"g", TStrings{u"t"}, u"t^2+1")); }
  TAutoDerivativeContext Derivatives;
  TAutoIntegralContext Integrals;
  TFunctionalContext Functions;
  TExpressionContext Context{&Derivatives, &Integrals, &Functions};
};

/// The shape of the tree Build makes of text, or the class and message of what it raises.
std::string BuildShape(const std::string& text, TExpressionContext* context) {
  try {
    return Shape(TBaseExpression::Build(context, U(text)).get());
  } catch (const Rtl::Exception& e) {
    return std::string("raises ") + typeid(e).name() + ": " + Utf8(e.Message());
  }
}

struct TRecorded {
  const char* Text;
  const char* Shape;
};

const TRecorded Recorded[] = {
#include "recorded_shapes.inc"
};

constexpr std::uint32_t Seed = 20240917;

using TBuildShapesTest = TPointSettings;

TEST_F(TBuildShapesTest, GeneratedTextsBuildTheRecordedTrees) {
  TContexts contexts;
  TTextGenerator generator(Seed);
  ASSERT_GE(std::size(Recorded), 1500u);
  int failures = 0;
  int raising = 0;
  for (const TRecorded& recorded : Recorded) {
    const std::string text = generator.Next();
    ASSERT_EQ(text, recorded.Text) << "the generator no longer gives the recorded texts";
    const std::string shape = BuildShape(text, &contexts.Context);
    if (shape.starts_with("raises ")) ++raising;
    EXPECT_EQ(shape, recorded.Shape) << text;
    if (shape != recorded.Shape && ++failures >= 10) break;
  }
  // Both roads are exercised: trees and failures.
  EXPECT_GT(raising, 200);
  EXPECT_LT(raising, 1300);
}

/// The texts of a tree's nodes, as Build read them.
class TNodeTexts final : public TExpressionVisitor {
 public:
  explicit TNodeTexts(std::vector<String>& texts) : FTexts(texts) {}
  void Child(const TBaseExpression* child) override {
    if (child == nullptr) return;
    FTexts.push_back(child->PrimaryValue());
    child->VisitParts(*this);
  }

 private:
  std::vector<String>& FTexts;
};

/// Every level of the one scan says what IsBinaryExpression says of the text with its signs.
void ExpectLevelsAsTheParser(std::u16string_view text) {
  using ParserDetail::TBinaryLevel;
  const ParserDetail::TBinaryLevels levels(text);
  for (std::size_t k = 0; k < ParserDetail::BinaryLevelSigns.size(); ++k) {
    TStringViews expectedOperands, operands;
    TStrings expectedOperators, operators;
    const bool expected = TParser::IsBinaryExpression(text, ParserDetail::BinaryLevelSigns[k],
                                                      expectedOperands, expectedOperators);
    const auto level = static_cast<TBinaryLevel>(k);
    EXPECT_EQ(levels.IsChain(level), expected) << Utf8(text) << " level " << k;
    EXPECT_EQ(levels.Chain(level, operands, operators), expected) << Utf8(text) << " level " << k;
    EXPECT_EQ(operands, expectedOperands) << Utf8(text) << " level " << k;
    EXPECT_EQ(operators, expectedOperators) << Utf8(text) << " level " << k;
  }
}

TEST_F(TBuildShapesTest, OneScanOfTheLevelsAnswersAsTheLevelTests) {
  const char* const edges[] = {
      "",        "a",         "a+b",           "a+",      "+a",      "a++b",
      "a+-b",    "-a-b",      "a--b",          "(-a)",    "a^-b",    "a*-b",
      "1e-5",    "2E+3-1",    "1e-5e-5",       "e-5",     "2e-x",    "x-1e+2",
      "a)",      "(a",        "a+b)",          "(a+b",    ")a+b(",   "a+(b",
      "|a+b|+c", "|a",        "a|+|b",         "‖a‖-‖b‖", "|a‖+b|‖", "a&b≡c",
      "a≡b&c",   "a+b*c^d→e", "a→b^c*d+e≡f&g", "[a+b]*c", "{a}+{b}", "f(a,b)+c",
      "a^b^c",   "a•b×c",     "a←b↕c",         "&",       "a&",      "&&",
      "a\\b",    "a&&b",      "(a)(b)",        "a+b+",    "a + b",   "-",
      "a-",      "a+^-",      "a+b^-",         "a*(-",    "x≤-",     "a+1e-",
      "(a)+(-",  "a+b-(",
  };
  for (const char* edge : edges) ExpectLevelsAsTheParser(U(edge));

  TContexts contexts;
  TTextGenerator generator(Seed);
  std::mt19937 cuts(Seed + 1);
  for (std::size_t k = 0; k < std::size(Recorded); ++k) {
    const String text = U(generator.Next());
    std::vector<String> texts{text};
    try {
      const TExpressionPtr tree = TBaseExpression::Build(&contexts.Context, text);
      TNodeTexts(texts).Child(tree.get());
    } catch (const Rtl::Exception&) {
      // the pieces below still cover a text that fails to build
    }
    for (int n = 0; n < 8 && !text.empty(); ++n) {
      const std::size_t from = cuts() % text.size();
      texts.push_back(text.substr(from, cuts() % (text.size() - from + 1)));
    }
    for (const String& piece : texts) ExpectLevelsAsTheParser(piece);
    if (HasFailure()) break;
  }
}

TEST_F(TBuildShapesTest, DISABLED_RecordShapes) {
  const char* path = std::getenv("ZORVAN_SHAPES_FILE");
  ASSERT_NE(path, nullptr) << "set ZORVAN_SHAPES_FILE";
  std::ofstream file(path, std::ios::binary);
  TContexts contexts;
  TTextGenerator generator(Seed);
  const auto literal = [](const std::string& s) { return "R\"QQ(" + s + ")QQ\""; };
  for (int k = 0; k < 1500; ++k) {
    const std::string text = generator.Next();
    file << "{" << literal(text) << ",\n " << literal(BuildShape(text, &contexts.Context))
         << "},\n";
  }
  ASSERT_TRUE(file.good());
}

}  // namespace
