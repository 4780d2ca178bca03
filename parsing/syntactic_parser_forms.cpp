// Zuvevoru.Syntactic.Parser: the unary forms, function calls, indexed names, vectors, matrices
// and blocks.
#include "parsing/syntactic_parser.hpp"

#include <algorithm>

namespace Zuvevoru {

namespace {

bool Contains(TCharList list, Rtl::Char c) { return list.find(c) != TCharList::npos; }

// A name that is nothing but blanks and control characters counts as none.
bool IsBlank(std::u16string_view text) {
  // Codes up to 32 cover the space and the control characters; an empty text also counts as blank.
  return std::all_of(text.begin(), text.end(), [](Rtl::Char c) { return c <= 32; });
}

// The text before the 1-based position, or false when it is empty or blank.
bool NameBefore(std::u16string_view value, int position, String& name) {
  // position is the 1-based place of the opening bracket, so the first position-1 characters form
  // the name: in "f(x)" the parenthesis is at 2 and the name is f.
  const std::u16string_view before = value.substr(0, static_cast<std::size_t>(position - 1));
  if (IsBlank(before)) return false;
  name.assign(before);
  return true;
}

// The text strictly between the pair's positions, as GetSubstringInside, as a view.
std::u16string_view Inside(std::u16string_view value, TPairIndexes indexes) {
  // FIndex1 below 1 means no pair was found. FIndex1 is the 1-based place of the opening bracket,
  // so used as a 0-based index it points at the character after it.
  if (indexes.FIndex1 < 1 || indexes.Inner() <= 0) return {};
  return value.substr(static_cast<std::size_t>(indexes.FIndex1),
                      static_cast<std::size_t>(indexes.Inner()));
}

}  // namespace

// The first character, if it is one of PrefixSigns, becomes the operator and the rest becomes the
// operand. When TPiece is a string view, the operand points into value, so value must outlive it.
template <CPiece TPiece>
bool TParser::IsPrefixExpression(std::u16string_view value, TPiece& operand, String& operat) {
  operand = TPiece();
  operat.clear();
  // A sign alone has no operand.
  if (value.size() <= 1 || !Contains(PrefixSigns, value.front())) return false;
  operat.assign(1, value.front());
  operand = TPiece(value.substr(1));
  return true;
}

template <CPiece TPiece>
bool TParser::IsPostfixExpression(std::u16string_view value, TPiece& operand, String& operat) {
  operand = TPiece();
  operat.clear();
  // Works like the prefix form, with the last character as the sign.
  if (value.size() <= 1 || !Contains(PostfixSigns, value.back())) return false;
  operat.assign(1, value.back());
  operand = TPiece(value.substr(0, value.size() - 1));
  return true;
}

template <CPiece TPiece>
bool TParser::IsOutfixExpression(std::u16string_view value, TPiece& operand, String& operat) {
  operand = TPiece();
  operat.clear();
  // The first and last characters must be equal and in OutfixSigns. Both become the two-character
  // operator, and the text between them, at least one character, becomes the operand.
  if (value.size() <= 2 || value.front() != value.back() || !Contains(OutfixSigns, value.front()))
    return false;
  operat = String{value.front(), value.back()};
  operand = TPiece(value.substr(1, value.size() - 2));
  return true;
}

// Reads NAME(arguments) or NAME{parameters}(arguments): "F{a}(x y)" gives name F, parameter a, and
// arguments x and y.
template <CPieces TPieces>
bool TParser::IsFunction(std::u16string_view value, String& name, TPieces& parameters,
                         TPieces& arguments) {
  name.clear();
  parameters.clear();
  arguments.clear();
  TPairIndexes parens;
  if (!FindPairMultilevel(value, 1, Parentheses, BracketPairs, parens)) return false;
  // The parenthesis pair that is found must close at the last character of the text.
  if (parens.FIndex2 != static_cast<int>(value.size())) return false;

  TPairIndexes braces;
  const bool hasBraces = FindPairMultilevel(value, 1, Braces, BracketPairs, braces);
  if (hasBraces) {
    // The brace pair must sit right before the opening parenthesis.
    if (braces.FIndex2 != parens.FIndex1 - 1) return false;
  } else if (braces.FIndex1 != 0 || braces.FIndex2 != 0) {
    return false;  // an unclosed or premature brace at depth 0
  }
  // The name is the nonblank text before the brace pair, or before the parenthesis when there are
  // no braces.
  if (!NameBefore(value, hasBraces ? braces.FIndex1 : parens.FIndex1, name)) return false;

  // Arguments and parameters are each cut at spaces outside brackets.
  ParserDetail::HandOut(ParserDetail::SplitViews(Inside(value, parens), u' ', BracketPairs, false),
                        arguments);
  if (hasBraces) {
    ParserDetail::HandOut(
        ParserDetail::SplitViews(Inside(value, braces), u' ', BracketPairs, false), parameters);
  }
  return true;
}

// Reads a name followed by one or more adjacent bracket pairs: "a[1][2]" gives a and the indexes 1
// and 2.
template <CPieces TPieces>
bool TParser::IsArrayItem(std::u16string_view value, String& name, TPieces& indexes) {
  name.clear();
  indexes.clear();
  TPairIndexes pair;
  if (!FindPairMultilevel(value, 1, Brackets, BracketPairs, pair)) return false;
  if (!NameBefore(value, pair.FIndex1, name)) return false;
  indexes.emplace_back(Inside(value, pair));
  const int length = static_cast<int>(value.size());
  // Each next pair must open right after the previous one closes, and the last pair must end the
  // text. "a[1]x" or "a[1] [2]" fails and clears both outputs.
  while (pair.FIndex2 != length) {
    const int next = pair.FIndex2 + 1;
    if (!FindPairMultilevel(value, next, Brackets, BracketPairs, pair) || pair.FIndex1 != next) {
      name.clear();
      indexes.clear();
      return false;
    }
    indexes.emplace_back(Inside(value, pair));
  }
  return true;
}

// Each form for both kinds of pieces.
template bool TParser::IsPrefixExpression(std::u16string_view, String&, String&);
template bool TParser::IsPrefixExpression(std::u16string_view, std::u16string_view&, String&);
template bool TParser::IsPostfixExpression(std::u16string_view, String&, String&);
template bool TParser::IsPostfixExpression(std::u16string_view, std::u16string_view&, String&);
template bool TParser::IsOutfixExpression(std::u16string_view, String&, String&);
template bool TParser::IsOutfixExpression(std::u16string_view, std::u16string_view&, String&);
template bool TParser::IsFunction(std::u16string_view, String&, TStrings&, TStrings&);
template bool TParser::IsFunction(std::u16string_view, String&, TStringViews&, TStringViews&);
template bool TParser::IsArrayItem(std::u16string_view, String&, TStrings&);
template bool TParser::IsArrayItem(std::u16string_view, String&, TStringViews&);

// A text enclosed in VectorBrackets whose inside, cut at spaces outside brackets, yields at least
// one item.
bool TParser::IsVectorExpression(std::u16string_view value, TStrings& items) {
  items.clear();
  String inside;
  if (value.size() <= 2 || !IsSurrounded(value, VectorBrackets, BracketPairs, inside)) {
    return false;
  }
  items = SplitMultilevel(inside, u' ', BracketPairs, false);
  return !items.empty();
}

bool TParser::IsMatrixExpression(std::u16string_view value, std::vector<TStrings>& items) {
  items.clear();
  TStrings rows;
  // Each row of the outer vector must itself be a vector. The minimum lengths of 3, 5 and 7 for
  // vector, matrix and block each add one pair of brackets to the previous level.
  if (value.size() <= 4 || !IsVectorExpression(value, rows)) return false;
  std::vector<TStrings> matrix(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!IsVectorExpression(rows[i], matrix[i])) return false;
  }
  items = std::move(matrix);
  return true;
}

bool TParser::IsBlockExpression(std::u16string_view value,
                                std::vector<std::vector<TStrings>>& items) {
  items.clear();
  TStrings layers;
  // A block is a vector of matrices; items stays cleared unless every layer parses.
  if (value.size() <= 6 || !IsVectorExpression(value, layers)) return false;
  std::vector<std::vector<TStrings>> block(layers.size());
  for (std::size_t i = 0; i < layers.size(); ++i) {
    if (!IsMatrixExpression(layers[i], block[i])) return false;
  }
  items = std::move(block);
  return true;
}

}  // namespace Zuvevoru
