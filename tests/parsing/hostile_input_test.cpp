// Hostile text for every parser test: unbalanced brackets, lone surrogates, deep nesting and very
// long flat text get an answer, without a crash, and in time linear in the length.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "parser_text.hpp"
#include "parsing/syntactic_parser.hpp"

using namespace Zuvevoru;
using ParserTest::U;

namespace {

// Appends count copies of part after reserving the whole length, so Repeat(u"a+", 3) is "a+a+a+"
// and a count of zero gives an empty text.
String Repeat(std::u16string_view part, std::size_t count) {
  String out;
  out.reserve(part.size() * count);
  for (std::size_t i = 0; i < count; ++i) out += part;
  return out;
}

// Puts depth copies of open before inner and depth copies of close after it, so Nest(u"(", u"x",
// u")", 2) is "((x))". Close is repeated as written, not mirrored, so a multi-character close such
// as "}])" must already be in the reverse order of open.
String Nest(std::u16string_view open, std::u16string_view inner, std::u16string_view close,
            std::size_t depth) {
  return Repeat(open, depth) + String(inner) + Repeat(close, depth);
}

// Every text-taking operation of the parser, each called once; the answers are folded into a
// number so that none of the calls can be dropped.
std::size_t AskEverything(std::u16string_view t) {
  std::size_t answers = 0;
  // Adds one for each true answer, so every Boolean result feeds the total.
  const auto count = [&](bool b) { answers += b ? 1 : 0; };
  // These outputs are shared by all the calls below and never reset between them, so each
  // operation gets whatever the previous one left in them.
  String s1, s2, s3, s4, s5;
  TStrings l1, l2;
  std::vector<TStrings> matrix;
  std::vector<std::vector<TStrings>> block;
  TPairIndexes pair;
  int order = 0;
  std::vector<int> orders;
  TValue value;
  PTypeInfo type = nullptr;
  bool b = false;
  TFloat x = 0;
  TComplex z;
  // The two sign texts IsSequenceExpression is asked to look for.
  const std::vector<String> signs = {u"\u2211", u"\u220F"};

  count(TParser::IsValidName(t));
  // Positions 0 to 3, the size and one past it probe both ends. For the empty text all six are at
  // or past the end, so the sign tests must accept out-of-range indexes.
  for (int i : {0, 1, 2, 3, static_cast<int>(t.size()), static_cast<int>(t.size()) + 1}) {
    count(TParser::IsExponentSign(t, i));
    count(TParser::IsPrefixSign(t, i));
  }
  // Each bracket pair is searched at levels 1 and 2 and tested as a surrounder, with every other
  // pair given as nesting context.
  for (const TSymbolPair p : BracketPairs) {
    count(TParser::FindPairMultilevel(t, 1, p, BracketPairs, pair));
    count(TParser::FindPairMultilevel(t, 2, p, BracketPairs, pair));
    count(TParser::IsSurrounded(t, p, BracketPairs, s1));
    answers += TParser::RemoveSurrounders(t, p, BracketPairs).size();
  }
  String splitters;
  // Each of the four split overloads runs with the check off and then on. The splitters text is
  // reused across them.
  for (const bool check : {false, true}) {
    answers += TParser::SplitMultilevel(t, SumSigns, BracketPairs, u'|', check,
                                        &TParser::CharacterRules(), splitters)
                   .size();
    answers += TParser::SplitMultilevel(t, BinarySigns, BracketPairs, OutfixSigns, check, nullptr,
                                        splitters)
                   .size();
    answers += TParser::SplitMultilevel(t, ProductSigns, BracketPairs, check, splitters).size();
    answers += TParser::SplitMultilevel(t, u' ', BracketPairs, check).size();
  }
  count(TParser::IsLogicalExpression(t, l1, l2));
  count(TParser::IsRelationalExpression(t, l1, l2));
  count(TParser::IsSummExpression(t, l1, l2));
  count(TParser::IsProductExpression(t, l1, l2));
  count(TParser::IsPowerExpression(t, l1, l2));
  count(TParser::IsArrowExpression(t, l1, l2));
  count(TParser::IsPrefixExpression(t, s1, s2));
  count(TParser::IsPostfixExpression(t, s1, s2));
  count(TParser::IsOutfixExpression(t, s1, s2));
  count(TParser::IsFunction(t, s1, l1, l2));
  count(TParser::IsArrayItem(t, s1, l1));
  count(TParser::IsVectorExpression(t, l1));
  count(TParser::IsMatrixExpression(t, matrix));
  count(TParser::IsBlockExpression(t, block));
  count(TParser::EvaluateLiteral(t, value, type));
  count(TParser::IsBoolean(t, b));
  count(TParser::IsReal(t, x));
  count(TParser::IsComplex(t, z));
  // The order is shifted by one before the cast, so a returned -1 adds zero instead of the largest
  // size_t.
  answers += static_cast<std::size_t>(TParser::GetDerivativeOrder(t, true, s1) + 1);
  answers += static_cast<std::size_t>(TParser::GetDerivativeOrder(t, false, s1) + 1);
  count(TParser::IsDerivativeExpression(t, s1, order, l1, orders));
  count(TParser::IsIntegralLimits(t, s1, s2, s3));
  count(TParser::IsIntegralExpression(t, s1, s2, s3, s4));
  count(TParser::IsRange(t, s1, s2));
  count(TParser::IsAssignment(t, s1, s2));
  count(TParser::IsRangeAssignment(t, s1, s2, s3));
  count(TParser::IsSequenceExpression(t, signs, s1, s2, s3, s4, s5));
  count(TParser::IsStatement(t, s1, l1, l2));
  return answers;
}

TEST(HostileInput, SmallMalformedTexts) {
  // The texts include the empty text, unbalanced and crossed brackets, lone signs, cut-off
  // derivative, integral and sum forms, control characters, lone surrogates alone or inside other
  // text, and two NUL characters.
  const String texts[] = {
      u"",
      u"(",
      u")",
      u"((((",
      u"))))",
      u")(",
      u"]]][[[",
      u"{(})",
      u"([)]",
      u"|||",
      u"‖",
      u"a+(b",
      u"a)+(b",
      u"+",
      u"-",
      u"--",
      u"+-+-",
      u"e-",
      u"1e-",
      u"I",
      u"-I",
      u"+I",
      u"1+I+",
      u"∂",
      u"∂/",
      u"∂/∂",
      u"∂∂∂∂∂",
      u"∫",
      u"∫∂",
      u"∫∂{",
      u"∫∂x{",
      u"∫∂x{}",
      u"x{}",
      u"{}",
      u"∑{",
      u"∑}",
      u"∑{}{}{}{}",
      u":",
      u"::::",
      u"====",
      u"IF{",
      u"IF{}()",
      u"[[[]]]",
      u"[ [ ] ]",
      u"f{(}(x)",
      u"m[[]]",
      u"\x01\x02\x1F",
      u"\xFEFF",
      u"\xFFFF",
      String(1, char16_t(0xD800)),
      String(1, char16_t(0xDFFF)),
      u"x" + String(1, char16_t(0xDC00)) + u"+1",
      String(1, char16_t(0xDBFF)) + u"(" + String(1, char16_t(0xD800)) + u")",
      u"I" + String(1, char16_t(0xD800)) + u"I",
      String(2, u'\0'),
  };
  // The answers are ignored. This part fails only through a crash, a sanitizer report or an
  // escaping exception.
  for (const String& t : texts) AskEverything(t);
  EXPECT_FALSE(TParser::IsValidName(String(1, char16_t(0xD800))));
  EXPECT_FALSE(TParser::IsLiteral(String(1, char16_t(0xDC00)) + u"I"));
}

TEST(HostileInput, DeepNestingAndLongFlatTextAnswerInLinearTime) {
  constexpr std::size_t Depth = 10000;
  constexpr std::size_t Terms = 25000;
  // The checks after the timing use these texts by position (texts[9], [10], [11], [14], [15],
  // [17], [18], [19], [26]), so inserting or reordering entries changes what they test.
  const String texts[] = {
      Nest(u"(", u"x", u")", Depth),
      Nest(u"[", u"1", u"]", Depth),
      Nest(u"{", u"", u"}", Depth),
      Nest(u"([{", u"a+b", u"}])", Depth),
      Nest(u"|", u"x", u"|", Depth),
      Repeat(u"(", 2 * Depth),
      Repeat(u")", 2 * Depth),
      Repeat(u")(", Depth),
      u"f" + Nest(u"(", u"x y", u")", Depth),
      u"f{" + Repeat(u"p ", Terms) + u"}(" + Repeat(u"a ", Terms) + u")",
      Repeat(u"a+", Terms) + u"a",
      Repeat(u"1e-5-", Terms) + u"1",
      Repeat(u"-", 2 * Terms),
      Repeat(u"|a|+", Terms) + u"b",
      u"[" + Repeat(u"1 ", Terms) + u"]",
      u"[" + Repeat(u"[1 2] ", Terms / 4) + u"]",
      u"[" + Repeat(u"[[1] [2]] ", Terms / 8) + u"]",
      u"m" + Repeat(u"[1]", Terms),
      u"m" + Repeat(u"[1]", Terms) + u"x",
      u"∂f/" + Repeat(u"∂x", Terms),
      Repeat(u"∂", 2 * Terms),
      u"∫" + Repeat(u"x", 2 * Terms) + u"∂x{0 1}",
      u"∑" + Repeat(u"k", Terms) + u"{k=1:" + Repeat(u"9", Terms) + u"}",
      Repeat(u"=", Terms) + Repeat(u":", Terms),
      Repeat(u"1", 2 * Terms) + u"+" + Repeat(u"2", Terms) + u"I",
      Repeat(String(1, char16_t(0xD800)), 2 * Terms),
      Repeat(u"α", 2 * Terms),
  };
  // Only the questioning is timed. Building the texts happens before the clock starts.
  const auto start = std::chrono::steady_clock::now();
  for (const String& t : texts) AskEverything(t);
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
  // About a million characters, each asked some sixty questions: a few seconds at most with
  // the sanitizers. A scan that went back over the text would take far longer.
  // Time is the point, so a generous clock.
  EXPECT_LT(seconds.count(), 60.0);

  // The answers themselves.
  EXPECT_EQ(TParser::RemoveSurrounders(texts[0], Parentheses, BracketPairs), u"x");
  TStrings operands;
  TStrings operators;
  // texts[10] is 25000 "a+" followed by "a", so it splits into 25001 operands and 25000 operators.
  ASSERT_TRUE(TParser::IsSummExpression(texts[10], operands, operators));
  EXPECT_EQ(operands.size(), Terms + 1);
  EXPECT_EQ(operators.size(), Terms);
  // texts[11] has 50000 minus signs, half of them inside exponents. Only the 25000 between terms
  // cut, which gives 25001 operands. The size check holds only if the call replaces the lists left
  // by the call before it.
  ASSERT_TRUE(TParser::IsSummExpression(texts[11], operands, operators));
  EXPECT_EQ(operands.size(), Terms + 1);  // the exponent signs never cut
  TStrings items;
  // The 25000 "1 " items end in a space before "]", and that space must not yield an extra empty
  // item.
  ASSERT_TRUE(TParser::IsVectorExpression(texts[14], items));
  EXPECT_EQ(items.size(), Terms);
  std::vector<TStrings> rows;
  // 25000 / 4 gives 6250 rows of "[1 2]".
  ASSERT_TRUE(TParser::IsMatrixExpression(texts[15], rows));
  EXPECT_EQ(rows.size(), Terms / 4);
  String name;
  TStrings indexes;
  // "m" followed by 25000 "[1]" is an array item with 25000 indexes. The same text with a trailing
  // "x" is refused.
  ASSERT_TRUE(TParser::IsArrayItem(texts[17], name, indexes));
  EXPECT_EQ(indexes.size(), Terms);
  EXPECT_FALSE(TParser::IsArrayItem(texts[18], name, indexes));
  String operand;
  int order = 0;
  TStrings vars;
  std::vector<int> orders;
  // "∂f/" followed by 25000 "∂x" gives 25000 variables.
  ASSERT_TRUE(TParser::IsDerivativeExpression(texts[19], operand, order, vars, orders));
  EXPECT_EQ(vars.size(), Terms);
  TStrings parameters;
  TStrings arguments;
  // The braces hold 25000 space-separated parameters and the parentheses hold 25000 arguments,
  // each with a trailing space.
  ASSERT_TRUE(TParser::IsFunction(texts[9], name, parameters, arguments));
  EXPECT_EQ(parameters.size(), Terms);
  EXPECT_EQ(arguments.size(), Terms);
  // A name of 50000 Greek letters is valid.
  EXPECT_TRUE(TParser::IsValidName(texts[26]));
}

}  // namespace
