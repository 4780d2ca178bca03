// Zuvevoru.Syntactic.Parser: the derivative, integral, range, assignment and sequence forms.
#include "parsing/syntactic_parser.hpp"

#include <algorithm>

namespace Zuvevoru {

namespace {

// Opens the numerator and each variable of a derivative; in an integral it stands between the
// integrand and the variable.
constexpr Rtl::Char PartialSign = u'\u2202';   // ∂
constexpr Rtl::Char IntegralSign = u'\u222B';  // ∫

// The digit 0 to 9 a superscript digit stands for; -1 for any other character.
int SuperscriptValue(Rtl::Char c) {
  // The value is the index at which c sits in SuperscriptDigits, so the order of that table
  // decides each digit.
  const auto it = std::find(SuperscriptDigits.begin(), SuperscriptDigits.end(), c);
  return it == SuperscriptDigits.end() ? -1 : static_cast<int>(it - SuperscriptDigits.begin());
}

// Cuts at one character outside all brackets, skips empty pieces and refuses unbalanced
// brackets.
TStrings SplitAt(std::u16string_view value, Rtl::Char separator) {
  return TParser::SplitMultilevel(value, separator, BracketPairs, true);
}

// Cuts at one character outside all brackets and refuses an empty piece and unbalanced
// brackets: a doubled separator, or one at either end, is no form of one separator (i==1:3 and
// i=1::3 are no range assignment).
TStrings SplitOnceAt(std::u16string_view value, Rtl::Char separator) {
  String splitters;
  return TParser::SplitMultilevel(value, TCharList(&separator, 1), BracketPairs, true, splitters);
}

// Cuts at every occurrence of c, keeping empty parts.
TStrings SplitEvery(std::u16string_view value, Rtl::Char c) {
  TStrings parts;
  std::size_t start = 0;
  // Each search starts one past the previous hit, so adjacent separators give an empty part:
  // "a∂∂b" splits into "a", "" and "b". A text without c comes back as one part.
  for (std::size_t at = value.find(c); at != std::u16string_view::npos; at = value.find(c, start)) {
    parts.emplace_back(value.substr(start, at - start));
    start = at + 1;
  }
  parts.emplace_back(value.substr(start));
  return parts;
}

}  // namespace

// --- derivatives and integrals ------------------------------------------------------------------

int TParser::GetDerivativeOrder(std::u16string_view d, bool num, String& operand) {
  operand.clear();
  // Only an empty d gives -1, and the operand stays empty.
  if (d.empty()) return -1;
  // d is either the numerator after its ∂, where a superscript comes first as in ²f (num true), or
  // one denominator part, where it comes last as in x². With a superscript, its digit is the order
  // and the rest is the operand, so "²f" gives 2 and f. Without one, the order is 1 and the whole
  // text is the operand.
  const int digit = SuperscriptValue(num ? d.front() : d.back());
  if (digit < 0) {
    operand.assign(d);
    return 1;
  }
  operand.assign(num ? d.substr(1) : d.substr(0, d.size() - 1));
  return digit;
}

// Recognises ∂ⁿf/∂x∂y: "∂²f/∂x∂y" gives operand f, order 2, and vars x and y with orders 1 and 1.
// All outputs are cleared first and are written only after every part has passed.
bool TParser::IsDerivativeExpression(std::u16string_view value, String& operand, int& order,
                                     TStrings& vars, std::vector<int>& orders) {
  operand.clear();
  order = 0;
  vars.clear();
  orders.clear();
  // ∂f/∂x, the shortest form, has five characters, so four or fewer cannot be one.
  if (value.size() <= 4 || value.front() != PartialSign) return false;
  const TStrings pieces = SplitAt(value, u'/');
  // There must be exactly one slash outside brackets, and the denominator must itself start with
  // ∂.
  if (pieces.size() != 2 || pieces[1].empty() || pieces[1].front() != PartialSign) return false;

  const std::u16string_view numerator = std::u16string_view(pieces[0]).substr(1);
  // A numerator of ∂ alone has no operand.
  if (numerator.empty()) return false;
  String top;
  const int total = GetDerivativeOrder(numerator, true, top);

  // The denominator loses its leading ∂ and is cut at every further ∂. Empty parts are kept, so
  // "∂x∂∂y" yields an empty name, which the check below refuses.
  const TStrings parts = SplitEvery(std::u16string_view(pieces[1]).substr(1), PartialSign);
  TStrings names;
  std::vector<int> nameOrders;
  for (const String& part : parts) {
    String name;
    const int partOrder = GetDerivativeOrder(part, false, name);
    if (name.empty() || !IsValidName(name)) return false;
    names.push_back(std::move(name));
    nameOrders.push_back(partOrder);
  }
  operand = std::move(top);
  order = total;
  vars = std::move(names);
  orders = std::move(nameOrders);
  return true;
}

// Accepts either a bare variable name such as x, or a name followed by two limits in braces: x{0
// 1} gives ivar x, lim1 0 and lim2 1.
bool TParser::IsIntegralLimits(std::u16string_view value, String& ivar, String& lim1,
                               String& lim2) {
  ivar.clear();
  lim1.clear();
  lim2.clear();
  if (value.empty()) return false;
  // Without a closing brace at the end, the whole text must be a valid name and there are no
  // limits.
  if (value.back() != u'}') {
    if (!IsValidName(value)) return false;
    ivar.assign(value);
    return true;
  }
  const std::size_t brace = value.find(u'{');
  // A brace at the start leaves no variable name.
  if (brace == std::u16string_view::npos || brace == 0) return false;
  const std::u16string_view name = value.substr(0, brace);
  // The limits lie between the first { and the final }: for x{0 1}, brace is 1 and the length is
  // 6, so limits is the 3 characters "0 1".
  const std::u16string_view limits = value.substr(brace + 1, value.size() - brace - 2);
  if (!IsValidName(name) || limits.size() <= 2) return false;
  // The text is cut at spaces outside brackets with empty pieces skipped, so exactly two nonblank
  // limits are needed.
  TStrings ends = SplitAt(limits, u' ');
  if (ends.size() != 2) return false;
  ivar.assign(name);
  lim1 = std::move(ends[0]);
  lim2 = std::move(ends[1]);
  return true;
}

// Reads ∫f∂x or ∫f∂x{a b}; the part after ∂ goes through IsIntegralLimits.
bool TParser::IsIntegralExpression(std::u16string_view value, String& operand, String& ivar,
                                   String& lim1, String& lim2) {
  operand.clear();
  ivar.clear();
  lim1.clear();
  lim2.clear();
  if (value.size() <= 2 || value.front() != IntegralSign) return false;
  const std::u16string_view rest = value.substr(1);
  // A text that starts ∫∂ has no integrand, so operand stays empty and only the variable and its
  // limits are read.
  if (rest.front() == PartialSign) return IsIntegralLimits(rest.substr(1), ivar, lim1, lim2);
  // Exactly one ∂ outside brackets must separate a nonempty integrand from the variable part.
  TStrings pieces = SplitAt(rest, PartialSign);
  if (pieces.size() != 2 || !IsIntegralLimits(pieces[1], ivar, lim1, lim2)) return false;
  operand = std::move(pieces[0]);
  return true;
}

// --- ranges, assignments, sequences -------------------------------------------------------------

bool TParser::IsRange(std::u16string_view value, String& min_expr, String& max_expr) {
  min_expr.clear();
  max_expr.clear();
  // The form is min:max with exactly one colon outside brackets and both ends nonempty: "1:3"
  // gives 1 and 3, while "1::3" and ":3" are refused.
  TStrings ends = SplitOnceAt(value, u':');
  if (ends.size() != 2) return false;
  min_expr = std::move(ends[0]);
  max_expr = std::move(ends[1]);
  return true;
}

bool TParser::IsAssignment(std::u16string_view value, String& leftexpr, String& rightexpr) {
  leftexpr.clear();
  rightexpr.clear();
  // Likewise, there must be exactly one = outside brackets: "a=b=c" and "a==b" are no assignment.
  TStrings sides = SplitOnceAt(value, u'=');
  if (sides.size() != 2) return false;
  leftexpr = std::move(sides[0]);
  rightexpr = std::move(sides[1]);
  return true;
}

bool TParser::IsRangeAssignment(std::u16string_view value, String& r_var, String& min_expr,
                                String& max_expr) {
  r_var.clear();
  min_expr.clear();
  max_expr.clear();
  String left;
  String right;
  // i=1:3 gives r_var i, min 1 and max 3; the left side must be a valid name.
  if (!IsAssignment(value, left, right) || !IsValidName(left)) return false;
  if (!IsRange(right, min_expr, max_expr)) return false;
  r_var = std::move(left);
  return true;
}

// Reads SIGN operand {v=min:max}. SIGN is the first entry of names that begins value, so when one
// name is a prefix of another, the order of names decides between them.
bool TParser::IsSequenceExpression(std::u16string_view value, std::span<const String> names,
                                   String& sname, String& soperand, String& svar, String& min_expr,
                                   String& max_expr) {
  sname.clear();
  soperand.clear();
  svar.clear();
  min_expr.clear();
  max_expr.clear();
  // A one-character sign, a one-character operand and {i=1:3} make nine characters, the shortest
  // text that passes. The text must also end in }.
  if (value.size() <= 8 || value.back() != u'}') return false;
  const auto sign = std::find_if(names.begin(), names.end(), [&](const String& name) {
    return !name.empty() && value.starts_with(name);
  });
  if (sign == names.end()) return false;
  const int signLength = static_cast<int>(sign->size());

  TPairIndexes braces;
  // Brace positions are 1-based, and the search starts right after the sign. The opening brace
  // must leave at least one character of operand, and the closing brace must be the last
  // character.
  if (!FindPairMultilevel(value, signLength + 1, Braces, BracketPairs, braces)) return false;
  if (braces.FIndex1 <= signLength + 1 || braces.FIndex2 != static_cast<int>(value.size())) {
    return false;
  }
  if (!IsRangeAssignment(GetSubstringInside(value, braces), svar, min_expr, max_expr)) {
    return false;
  }
  sname = *sign;
  // For "Σk{k=1:3}" with sign Σ, the opening brace is at position 3, so the operand is the 3-1-1 =
  // 1 character after the sign: k.
  soperand.assign(
      value.substr(sign->size(), static_cast<std::size_t>(braces.FIndex1 - 1 - signLength)));
  return true;
}

}  // namespace Zuvevoru
