// Zuvevoru.Syntactic.Parser: TParser, the class functions that classify equation text and cut it
// into pieces outside brackets and outfix bars (binary levels, unary forms, function calls,
// indexing, arrays, literals, derivatives, integrals, ranges, assignments, sequences and
// statements), and the character rules that veto a sign as a separator.
//
// Conventions of every function here: the text examined is never changed; positions count from
// 1; out results are cleared first; an empty list stands for "no list" (nothing to return).
// Nothing here raises for malformed text, and no scan recurses or goes back over the text, so
// any text is answered in time linear in its length.
#pragma once

#include <array>
#include <concepts>
#include <functional>
#include <map>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "core/complex.hpp"
#include "core/rtl/exceptions.hpp"
#include "core/rtl/format.hpp"
#include "core/rtl/value.hpp"
#include "core/syntactic_elements.hpp"
#include "parsing/literals.hpp"

namespace Zuvevoru {

using Rtl::PTypeInfo;
using Rtl::String;
using Rtl::TFloat;
using Rtl::TValue;
using Zovazadidu::TComplex;

/// The platform's failure of a keyed list: a second entry under one key.
class EListError : public Rtl::Exception {
 public:
  using Rtl::Exception::Exception;
};

inline constexpr std::u16string_view SDuplicateItem = u"Duplicates not allowed";

/// A veto on a separator: true when the character at the 1-based index of the text may cut it.
using TCharacterRule = std::function<bool(std::u16string_view value, int index)>;

/// The vetoes of each character, in the order they were added.
class TCharacterRuleSet {
 public:
  /// Enters a list holding only the rule; a character that has rules already raises EListError
  /// "Duplicates not allowed". An empty rule adds nothing.
  void AddRule(Rtl::Char character, TCharacterRule rule);
  /// Appends the rule to the character's list (AddRule when it has none). An empty rule adds
  /// nothing.
  void SetRule(Rtl::Char character, TCharacterRule rule);
  /// True when the character has no rules or all of them answer true for (value, index); the
  /// rules are asked in order and the first false answer ends the questions.
  bool CheckRules(Rtl::Char symbol, std::u16string_view value, int index) const;

 private:
  std::map<Rtl::Char, std::vector<TCharacterRule>> FRules;
};

/// Pieces of text, in text order.
using TStrings = std::vector<String>;
/// Pieces of one text as views into it, in text order; valid while that text lives.
using TStringViews = std::vector<std::u16string_view>;
/// What a parse function hands out pieces as: copies (TStrings) or views into the text
/// (TStringViews), whichever the caller passes.
template <class T>
concept CPieces = std::same_as<T, TStrings> || std::same_as<T, TStringViews>;
/// One piece likewise: a copy (String) or a view into the text.
template <class T>
concept CPiece = std::same_as<T, String> || std::same_as<T, std::u16string_view>;

/// The statements of the one-command interpreter, a row each of StatementForms.
enum class TStatementKind { skIf, skFor, skDerivative, skIntegral, skEvaluate, skPrint };

/// A statement of the one-command interpreter, NAME{parameters}(arguments): its name and how
/// many parameters and arguments it takes (-1 for any count).
struct TStatementForm {
  TStatementKind Kind;
  std::u16string_view Name;
  int ParameterCount;
  int ArgumentCount;
};

/// The statements, a row each in the order of their kinds: the one place of a statement's name
/// and counts. Its recogniser (TParser::IsIFStatement, ...) and the interpreter's table of
/// handlers read the row.
inline constexpr std::array<TStatementForm, 6> StatementForms = {{
    {TStatementKind::skIf, u"IF", 1, 2},
    {TStatementKind::skFor, u"FOR", 1, 1},
    {TStatementKind::skDerivative, u"DERIVATIVE", 1, 1},
    {TStatementKind::skIntegral, u"INTEGRAL", 1, 1},
    {TStatementKind::skEvaluate, u"EVALUATE", -1, 1},
    {TStatementKind::skPrint, u"PRINT", 1, -1},
}};

/// The row of a kind of statement.
constexpr const TStatementForm& StatementForm(TStatementKind kind) {
  return StatementForms[static_cast<std::size_t>(kind)];
}

static_assert(
    [] {
      for (std::size_t i = 0; i < StatementForms.size(); ++i) {
        if (static_cast<std::size_t>(StatementForms[i].Kind) != i) return false;
      }
      return true;
    }(),
    "the rows of StatementForms stand in the order of their kinds");

/// The parser: class functions only, over class-level state built on first use (the script
/// digits, the character rules of "+" and "-", the literal evaluators Boolean, real, complex).
/// Number text follows the process-wide format settings (Rtl::FormatSettings()).
class TParser {
 public:
  TParser() = delete;

  // --- class-level state ---------------------------------------------------------------------

  /// The subscript digits 0 to 9, then the superscript digits 0 to 9.
  static std::span<const Rtl::Char> ScriptDigits();
  /// "+" with IsNotExponentSign; "-" with IsNotExponentSign, then IsNotPrefixSign.
  static const TCharacterRuleSet& CharacterRules();
  static const std::vector<TLiteralEvaluator>& LiteralEvaluators();

  // --- character tests -----------------------------------------------------------------------

  /// One of the twenty script digits.
  static bool IsScriptSymbol(Rtl::Char value);
  /// A letter first (Unicode Lu, Ll, Lt, Lm, Lo), then letters, decimal digits (Nd), "_" and
  /// script digits: α, x₁ and v_2 are names; 2x, _a and x' are not.
  static bool IsValidName(std::u16string_view value);
  /// Equation text reads the character as something of its own: a part of a name or number
  /// (a letter, a decimal digit, "_", a script digit), a sign of an operator, a bracket, a sign
  /// of the calculus and statement forms (FormSigns), a literal's sign (∞), or a blank or a
  /// control character. A decimal separator must be none of them.
  static bool IsFormulaCharacter(Rtl::Char c);
  /// The sign at index stands between "e" or "E" after a digit and a digit: 1e-5, 2.5E+3.
  static bool IsExponentSign(std::u16string_view value, int index);
  static bool IsNotExponentSign(std::u16string_view value, int index);
  /// The sign at index is first, or follows an opening bracket or "^".
  static bool IsPrefixSign(std::u16string_view value, int index);
  static bool IsNotPrefixSign(std::u16string_view value, int index);

  // --- bracket scans -------------------------------------------------------------------------

  /// Index (from 0) of the first pair whose opening (closing) character is c; -1 when none.
  static int IsOpening(Rtl::Char c, std::span<const TSymbolPair> pairs);
  static int IsClosing(Rtl::Char c, std::span<const TSymbolPair> pairs);
  /// Counts c into the depth of the first pair it belongs to. total becomes that depth when it
  /// goes negative (a closing character without its opening one), else changes by the count.
  static void UpdateLevel(Rtl::Char c, std::span<const TSymbolPair> pairs, std::span<int> levels,
                          int& total);
  /// The text from FIndex1 to FIndex2, both included (clamped to the text).
  static String GetSubstring(std::u16string_view value, TPairIndexes indexes);
  /// The text strictly between FIndex1 and FIndex2 (clamped to the text).
  static String GetSubstringInside(std::u16string_view value, TPairIndexes indexes);
  /// The first occurrence of pair from position first on that stands outside every pair of
  /// levels: [(a)](b) gives (6, 8). On false, indexes keep what was recorded: the opening of an
  /// unclosed pair, the position of a premature closing, or (0, 0).
  static bool FindPairMultilevel(std::u16string_view value, int first, TSymbolPair pair,
                                 std::span<const TSymbolPair> levels, TPairIndexes& indexes);

  // --- splitting -----------------------------------------------------------------------------
  // The text is cut at every separator that stands outside all pairs of levels and outside the
  // outfix bars, unless a character rule vetoes it; splitters receives the separator between
  // each two consecutive pieces. These forms give no list when a piece would be empty, when
  // (checkpairs) a closing character comes without its opening one, or (checkpairs) a bracket
  // or bar is still open at the end of the text.

  static TStrings SplitMultilevel(std::u16string_view value, TCharList separators,
                                  std::span<const TSymbolPair> levels, Rtl::Char ssep,
                                  bool checkpairs, const TCharacterRuleSet* rules,
                                  String& splitters);
  static TStrings SplitMultilevel(std::u16string_view value, TCharList separators,
                                  std::span<const TSymbolPair> levels, TCharList ssep,
                                  bool checkpairs, const TCharacterRuleSet* rules,
                                  String& splitters);
  static TStrings SplitMultilevel(std::u16string_view value, TCharList separators,
                                  std::span<const TSymbolPair> levels, bool checkpairs,
                                  const TCharacterRuleSet* rules, String& splitters);
  static TStrings SplitMultilevel(std::u16string_view value, TCharList separators,
                                  std::span<const TSymbolPair> levels, bool checkpairs,
                                  String& splitters);
  /// Cuts at one separator character and skips empty pieces: runs of separators and separators
  /// at the ends give no piece and no failure. No list when there is no piece or (checkpairs) a
  /// bracket is unbalanced.
  static TStrings SplitMultilevel(std::u16string_view value, Rtl::Char separator,
                                  std::span<const TSymbolPair> levels, bool checkpairs);

  /// The whole text is one occurrence of pair (outside levels); inside is the text between.
  static bool IsSurrounded(std::u16string_view value, TSymbolPair pair,
                           std::span<const TSymbolPair> levels, String& inside);
  /// The text without every enclosing occurrence of pair: ((a+b)) gives a+b, (a)+(b) stays,
  /// () gives the empty text.
  static String RemoveSurrounders(std::u16string_view value, TSymbolPair pair,
                                  std::span<const TSymbolPair> levels);
  /// RemoveSurrounders as a view into value.
  static std::u16string_view InsideSurrounders(std::u16string_view value, TSymbolPair pair,
                                               std::span<const TSymbolPair> levels);

  // --- binary levels -------------------------------------------------------------------------

  // The operands come as copies or as views into value (CPieces).

  /// The text cut at every sign of the list at depth 0 (outside brackets and bars, under the
  /// character rules) into at least two operands; operators holds each sign as a text.
  /// operand sign operand {sign operand}, each sign one of signs.
  template <CPieces TPieces>
  static bool IsBinaryExpression(std::u16string_view value, TCharList signs, TPieces& operands,
                                 TStrings& operators);
  /// operand ("&" | "\") operand {("&" | "\") operand}
  template <CPieces TPieces>
  static bool IsLogicalExpression(std::u16string_view value, TPieces& operands,
                                  TStrings& operators) {
    return IsBinaryExpression(value, LogicalSigns, operands, operators);
  }
  /// operand ("≡" | "≈" | "≠" | ">" | "<" | "≥" | "≤") operand {sign operand}
  template <CPieces TPieces>
  static bool IsRelationalExpression(std::u16string_view value, TPieces& operands,
                                     TStrings& operators) {
    return IsBinaryExpression(value, RelationalSigns, operands, operators);
  }
  /// operand ("+" | "-") operand {("+" | "-") operand}: a prefix sign or the sign of an
  /// exponent (1e-5) does not cut.
  template <CPieces TPieces>
  static bool IsSummExpression(std::u16string_view value, TPieces& operands, TStrings& operators) {
    return IsBinaryExpression(value, SumSigns, operands, operators);
  }
  /// operand ("*" | "/" | "•" | "×") operand {sign operand}
  template <CPieces TPieces>
  static bool IsProductExpression(std::u16string_view value, TPieces& operands,
                                  TStrings& operators) {
    return IsBinaryExpression(value, ProductSigns, operands, operators);
  }
  /// operand "^" operand {"^" operand}
  template <CPieces TPieces>
  static bool IsPowerExpression(std::u16string_view value, TPieces& operands, TStrings& operators) {
    return IsBinaryExpression(value, PowerSigns, operands, operators);
  }
  /// operand ("←" | "→" | "↑" | "↓" | "↔" | "↕") operand {sign operand}
  template <CPieces TPieces>
  static bool IsArrowExpression(std::u16string_view value, TPieces& operands, TStrings& operators) {
    return IsBinaryExpression(value, ArrowSigns, operands, operators);
  }

  // --- unary forms, calls, indexing, arrays --------------------------------------------------
  // The operand, parameters, arguments and indexes come as copies or as views into value
  // (CPiece, CPieces).

  /// ("¬" | "-" | "√" | "~" | "?" | "#" | "∆" | "∑" | "∏") operand: a prefix sign first and at
  /// least one more character.
  template <CPiece TPiece>
  static bool IsPrefixExpression(std::u16string_view value, TPiece& operand, String& operat);
  /// operand ("!" | "'" | "`"): a postfix sign last and at least one character before it.
  template <CPiece TPiece>
  static bool IsPostfixExpression(std::u16string_view value, TPiece& operand, String& operat);
  /// "|" operand "|" or "‖" operand "‖": the same outfix sign first and last around at least
  /// one character; operat holds both.
  template <CPiece TPiece>
  static bool IsOutfixExpression(std::u16string_view value, TPiece& operand, String& operat);
  /// name ["{" parameter {" " parameter} "}"] "(" [argument {" " argument}] ")": the name is not
  /// checked as a name.
  template <CPieces TPieces>
  static bool IsFunction(std::u16string_view value, String& name, TPieces& parameters,
                         TPieces& arguments);
  /// name "[" [index] "]" {"[" [index] "]"}: one bracket pair per index, each following the last.
  template <CPieces TPieces>
  static bool IsArrayItem(std::u16string_view value, String& name, TPieces& indexes);
  /// "[" item {" " item} "]": at least one item.
  static bool IsVectorExpression(std::u16string_view value, TStrings& items);
  /// "[" vector {" " vector} "]": a vector whose items are vectors; items[i] holds row i. Row
  /// lengths are not compared.
  static bool IsMatrixExpression(std::u16string_view value, std::vector<TStrings>& items);
  /// "[" matrix {" " matrix} "]": a vector whose items are matrices.
  static bool IsBlockExpression(std::u16string_view value,
                                std::vector<std::vector<TStrings>>& items);

  // --- literals ------------------------------------------------------------------------------

  /// Appends a kind of literal after those already known; one missing either function adds
  /// nothing.
  static void RegisterLiteralEvaluator(TLiteralIs li, TLiteralEvaluate le);
  /// boolean | real | complex, or a kind registered later: some evaluator accepts the text,
  /// tried in list order.
  static bool IsLiteral(std::u16string_view literal);
  /// The value and type descriptor of the first evaluator that accepts the text; false (the
  /// empty value, no descriptor) when none does.
  static bool EvaluateLiteral(std::u16string_view literal, TValue& res, PTypeInfo& atype);

  /// "True" | "False", in any letter case.
  static bool IsBoolean(std::u16string_view value, const Rtl::TFormatSettings& settings, bool& x);
  static bool IsBoolean(std::u16string_view value, bool& x);
  static bool IsBoolean(std::u16string_view value);
  static TValue EvaluateBoolean(std::u16string_view value, PTypeInfo& t);
  static String BooleanToString(bool x);

  /// "Inf" | "Infinity" | "∞" | "e" | "π" | "Pi" | number: the infinities are plus infinity, a
  /// number is decimal under the settings (Rtl::TryStrToFloat).
  static bool IsReal(std::u16string_view value, const Rtl::TFormatSettings& settings, TFloat& x);
  static bool IsReal(std::u16string_view value, TFloat& x);
  static bool IsReal(std::u16string_view value);
  static TValue EvaluateReal(std::u16string_view value, PTypeInfo& t);
  /// The general format with 15 significant digits.
  static String RealToString(TFloat x);
  /// "π" or "e" for a value within ConstantTolerance of one of them.
  static bool IsRealConstant(TFloat x, String& symbol);

  /// [real ("+" | "-")] [real] "I": I, 2I, -I, 3-I, 1+2I, 1-2e+3I, Pi+2I.
  static bool IsComplex(std::u16string_view value, const Rtl::TFormatSettings& settings,
                        TComplex& x);
  static bool IsComplex(std::u16string_view value, TComplex& x);
  static bool IsComplex(std::u16string_view value);
  static TValue EvaluateComplex(std::u16string_view value, PTypeInfo& t);
  /// 0I, I, -I, 2I, 3+0I, 3+I, 3-2.5I, NAN+I; "NaNI" when both parts are not-a-number.
  static String ComplexToString(const TComplex& x);
  /// Zero ("0I"), or within ConstantTolerance of purely real or purely imaginary: the text of
  /// the value without its negligible part.
  static bool IsComplexConstant(const TComplex& z, String& symbol);

  // --- calculus, range, assignment and sequence forms ----------------------------------------

  /// The superscript digit first (num) or last in d: its value and d without it; 1 and d when
  /// there is none; -1 for an empty d.
  static int GetDerivativeOrder(std::u16string_view d, bool num, String& operand);
  /// "∂" [order] operand "/" "∂" name [order] {"∂" name [order]}, order a superscript digit:
  /// the total order, the variables and their orders.
  static bool IsDerivativeExpression(std::u16string_view value, String& operand, int& order,
                                     TStrings& vars, std::vector<int>& orders);
  /// name ["{" lim1 " " lim2 "}"]
  static bool IsIntegralLimits(std::u16string_view value, String& ivar, String& lim1, String& lim2);
  /// "∫" [operand] "∂" name ["{" lim1 " " lim2 "}"]: the operand may be empty.
  static bool IsIntegralExpression(std::u16string_view value, String& operand, String& ivar,
                                   String& lim1, String& lim2);
  /// min ":" max, one colon outside brackets between two pieces (1::5 is none).
  static bool IsRange(std::u16string_view value, String& min_expr, String& max_expr);
  /// left "=" right, one "=" outside brackets between two pieces (a==b is none).
  static bool IsAssignment(std::u16string_view value, String& leftexpr, String& rightexpr);
  /// name "=" min ":" max
  static bool IsRangeAssignment(std::u16string_view value, String& r_var, String& min_expr,
                                String& max_expr);
  /// sign operand "{" name "=" min ":" max "}", the sign the first of names the text begins
  /// with.
  static bool IsSequenceExpression(std::u16string_view value, std::span<const String> names,
                                   String& sname, String& soperand, String& svar, String& min_expr,
                                   String& max_expr);

  // --- statements of the one-command interpreter ---------------------------------------------

  /// NAME "{" parameter {" " parameter} "}" "(" [argument {" " argument}] ")": an upper-case
  /// name and at least one parameter.
  static bool IsStatement(std::u16string_view value, String& sName, TStrings& prms, TStrings& args);
  /// The name is expected (case-sensitive) and the counts match (-1 for any count).
  static bool IsTheStatement(std::u16string_view sName, std::span<const String> prms,
                             std::span<const String> args, std::u16string_view expected, int pCount,
                             int aCount);
  /// The name and the counts are those of the kind's row of StatementForms.
  static bool IsTheStatement(std::u16string_view sName, std::span<const String> prms,
                             std::span<const String> args, TStatementKind kind);
  /// IF{condition}(true_statement false_statement).
  static bool IsIFStatement(std::u16string_view sName, std::span<const String> parameters,
                            std::span<const String> arguments, String& condition,
                            String& true_statement, String& false_statement);
  /// FOR{v=a:b}(loop_statement).
  static bool IsForStatement(std::u16string_view sName, std::span<const String> parameters,
                             std::span<const String> arguments, String& vname, String& min_expr,
                             String& max_expr, String& loop_statement);
  /// DERIVATIVE{v}(f).
  static bool IsDerivativeStatement(std::u16string_view sName, std::span<const String> parameters,
                                    std::span<const String> arguments, String& vname,
                                    String& f_expr);
  /// INTEGRAL{v}(f).
  static bool IsIntegralStatement(std::u16string_view sName, std::span<const String> parameters,
                                  std::span<const String> arguments, String& vname, String& f_expr);
  /// EVALUATE{items ..}(expr).
  static bool IsEvaluateStatement(std::u16string_view sName, std::span<const String> parameters,
                                  std::span<const String> arguments, TStrings& items, String& expr);
  /// PRINT{item}(args ..).
  static bool IsPrintStatement(std::u16string_view sName, std::span<const String> parameters,
                               std::span<const String> arguments, String& item, TStrings& args);
};

namespace ParserDetail {
/// The one-separator form of SplitMultilevel with the pieces as views into value.
TStringViews SplitViews(std::u16string_view value, Rtl::Char separator,
                        std::span<const TSymbolPair> levels, bool checkpairs);

/// Hands the views out as the caller keeps its pieces: the views themselves, or copies.
template <CPieces TPieces>
void HandOut(TStringViews&& views, TPieces& pieces) {
  if constexpr (std::same_as<TPieces, TStringViews>) {
    pieces = std::move(views);
  } else {
    pieces.assign(views.begin(), views.end());
  }
}

/// The six binary levels, loosest first, and their signs.
enum class TBinaryLevel { blLogical, blRelational, blSum, blProduct, blPower, blArrow };
inline constexpr std::array<TCharList, 6> BinaryLevelSigns = {
    LogicalSigns, RelationalSigns, SumSigns, ProductSigns, PowerSigns, ArrowSigns};

/// The binary levels of one text, read in one scan: for each level what
/// TParser::IsBinaryExpression with that level's signs answers, and its operands (views into
/// the text) and signs. The text must outlive the object.
class TBinaryLevels {
 public:
  explicit TBinaryLevels(std::u16string_view value);
  /// The text is a chain of at least two operands of the level.
  bool IsChain(TBinaryLevel level) const { return (FChains & Bit(level)) != 0; }
  /// IsBinaryExpression(value, BinaryLevelSigns[level], operands, operators).
  bool Chain(TBinaryLevel level, TStringViews& operands, TStrings& operators) const;

 private:
  static constexpr unsigned Bit(TBinaryLevel level) { return 1u << static_cast<unsigned>(level); }

  std::u16string_view FValue;
  unsigned FChains = 0;
  // The 1-based positions of the signs of every level that cut the text: outside brackets and
  // bars, and not vetoed by the character rules.
  std::vector<int> FCuts;
};

// Unicode classes of single UTF-16 code units (surrogates belong to none).
bool IsUnicodeLetter(Rtl::Char c);  // Lu, Ll, Lt, Lm, Lo
bool IsUnicodeUpper(Rtl::Char c);   // Lu
bool IsUnicodeDigit(Rtl::Char c);   // Nd
}  // namespace ParserDetail

}  // namespace Zuvevoru
