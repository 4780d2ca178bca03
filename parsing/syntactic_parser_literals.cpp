// Zuvevoru.Syntactic.Parser: the literal kinds (Boolean, real, complex, tried in this order),
// their readers and their texts.
#include "parsing/syntactic_parser.hpp"

#include <climits>
#include <cmath>
#include <limits>
#include <numbers>

#include "core/number_base.hpp"
#include "core/value_model.hpp"

namespace Zuvevoru {

namespace {

constexpr Rtl::Char ImaginaryUnit = u'I';

// Built once on first use and then shared. IsLiteral and EvaluateLiteral try the entries in order
// and stop at the first match, so Boolean comes before real and real before complex, and
// registered kinds come after all three.
std::vector<TLiteralEvaluator>& Evaluators() {
  static std::vector<TLiteralEvaluator> list = {
      TLiteralEvaluator::Create([](std::u16string_view v) { return TParser::IsBoolean(v); },
                                &TParser::EvaluateBoolean),
      TLiteralEvaluator::Create([](std::u16string_view v) { return TParser::IsReal(v); },
                                &TParser::EvaluateReal),
      TLiteralEvaluator::Create([](std::u16string_view v) { return TParser::IsComplex(v); },
                                &TParser::EvaluateComplex),
  };
  return list;
}

bool IsAsciiDigit(Rtl::Char c) { return c >= u'0' && c <= u'9'; }

// 1-based position of the last c before the 1-based position `before`; 0 when none.
int LastBefore(std::u16string_view value, Rtl::Char c, int before) {
  // Only the first before-1 characters are searched: for "1+2I" with before 5, all four are
  // searched and the + is found at 2.
  if (before <= 1) return 0;
  const std::size_t at = value.substr(0, static_cast<std::size_t>(before - 1)).rfind(c);
  return at == std::u16string_view::npos ? 0 : static_cast<int>(at) + 1;
}

// The last "+" before the position, else the last "-" before it; 0 when neither.
int LastSignBefore(std::u16string_view value, int before) {
  // A + anywhere wins over a later -: in "1+2-3I" the split falls at the +.
  const int plus = LastBefore(value, u'+', before);
  return plus != 0 ? plus : LastBefore(value, u'-', before);
}

// Uses 15 significant digits in the general format of the default settings.
String General(TFloat x) { return Rtl::FloatToStrGeneral(x, Rtl::FormatSettings(), 15); }

}  // namespace

// --- the evaluator list -------------------------------------------------------------------------

const std::vector<TLiteralEvaluator>& TParser::LiteralEvaluators() { return Evaluators(); }

void TParser::RegisterLiteralEvaluator(TLiteralIs li, TLiteralEvaluate le) {
  // New kinds are appended, so they never take a literal that a built-in kind already accepts.
  if (!li || !le) return;  // a kind that cannot recognise or evaluate adds nothing
  Evaluators().push_back(TLiteralEvaluator::Create(std::move(li), std::move(le)));
}

bool TParser::IsLiteral(std::u16string_view literal) {
  for (const TLiteralEvaluator& evaluator : Evaluators()) {
    if (evaluator.FIsFunction(literal)) return true;
  }
  return false;
}

bool TParser::EvaluateLiteral(std::u16string_view literal, TValue& res, PTypeInfo& atype) {
  res = TValue();
  atype = nullptr;
  for (const TLiteralEvaluator& evaluator : Evaluators()) {
    // The first kind that recognises the literal decides; its evaluation result is returned as is,
    // together with true.
    if (evaluator.FIsFunction(literal)) {
      res = evaluator.FEvaluationFunction(literal, atype);
      return true;
    }
  }
  return false;
}

// --- Boolean ------------------------------------------------------------------------------------

bool TParser::IsBoolean(std::u16string_view value, const Rtl::TFormatSettings&, bool& x) {
  x = false;
  if (Rtl::SameText(value, u"True")) {
    x = true;
    return true;
  }
  return Rtl::SameText(value, u"False");
}

bool TParser::IsBoolean(std::u16string_view value, bool& x) {
  return IsBoolean(value, Rtl::FormatSettings(), x);
}

bool TParser::IsBoolean(std::u16string_view value) {
  bool x = false;
  return IsBoolean(value, x);
}

TValue TParser::EvaluateBoolean(std::u16string_view value, PTypeInfo& t) {
  // t stays null and the value stays empty unless the text is a Boolean.
  t = nullptr;
  bool x = false;
  if (!IsBoolean(value, x)) return TValue();
  t = BooleanInfo();
  return TValue::FromBoolean(x);
}

String TParser::BooleanToString(bool x) { return x ? u"True" : u"False"; }

// --- real ---------------------------------------------------------------------------------------

bool TParser::IsReal(std::u16string_view value, const Rtl::TFormatSettings& settings, TFloat& x) {
  x = 0;
  // Exact, case-sensitive names come first: positive infinity, then e, then π. Anything else goes
  // to TryStrToFloat with the given settings.
  if (value == u"Inf" || value == u"Infinity" || value == u"\u221E") {
    x = std::numeric_limits<TFloat>::infinity();
    return true;
  }
  if (value == u"e") {
    x = Zovazadidu::EulerNumber;
    return true;
  }
  if (value == u"\u03C0" || value == u"Pi") {
    x = std::numbers::pi;
    return true;
  }
  return Rtl::TryStrToFloat(value, x, settings);
}

bool TParser::IsReal(std::u16string_view value, TFloat& x) {
  return IsReal(value, Rtl::FormatSettings(), x);
}

bool TParser::IsReal(std::u16string_view value) {
  TFloat x = 0;
  return IsReal(value, x);
}

TValue TParser::EvaluateReal(std::u16string_view value, PTypeInfo& t) {
  t = nullptr;
  TFloat x = 0;
  if (!IsReal(value, x)) return TValue();
  t = FloatInfo();
  return TValue::From<TFloat>(x);
}

String TParser::RealToString(TFloat x) { return General(x); }

bool TParser::IsRealConstant(TFloat x, String& symbol) {
  symbol.clear();
  // π is tried before e, and a match must lie within ConstantTolerance.
  if (std::fabs(x - std::numbers::pi) <= ConstantTolerance) {
    symbol = u"\u03C0";
  } else if (std::fabs(x - Zovazadidu::EulerNumber) <= ConstantTolerance) {
    symbol = u"e";
  }
  return !symbol.empty();
}

// --- complex ------------------------------------------------------------------------------------

bool TParser::IsComplex(std::u16string_view value, const Rtl::TFormatSettings& settings,
                        TComplex& x) {
  x = TComplex{};
  // Positions are ints; no literal comes near that length.
  if (value.empty() || value.size() >= static_cast<std::size_t>(INT_MAX)) return false;
  if (value.size() == 1) {
    if (value[0] != ImaginaryUnit) return false;
    x = TComplex::Create(0, 1);
    return true;
  }
  const Rtl::Char beforeUnit = value[value.size() - 2];
  if (value.back() != ImaginaryUnit ||
      !(IsAsciiDigit(beforeUnit) || beforeUnit == u'+' || beforeUnit == u'-')) {
    return false;
  }
  const int length = static_cast<int>(value.size());
  // Where the imaginary part begins: the last sign, unless it belongs to an exponent.
  int k = LastSignBefore(value, length + 1);
  // In "2-1e-5I" the last sign is at 5, inside the exponent, so the search moves back to the - at
  // 2. That gives a real part of 2 and an imaginary part of -1e-5.
  if (k > 1 && IsExponentSign(value, k)) k = LastSignBefore(value, k);

  std::u16string_view realText;
  String imaginaryText;
  const std::u16string_view body = value.substr(0, value.size() - 1);
  // No sign, or a sign only at position 1, means a pure imaginary: "-3I" reads as 0 and -3.
  // Otherwise the real part ends before the sign: "1+2I" gives 1 and +2.
  if (k < 2) {
    imaginaryText.assign(body);
  } else {
    realText = body.substr(0, static_cast<std::size_t>(k - 1));
    imaginaryText.assign(body.substr(static_cast<std::size_t>(k - 1)));
  }
  // A bare sign means a coefficient of one: "1-I" has an imaginary part of -1.
  if (imaginaryText == u"+" || imaginaryText == u"-") imaginaryText.push_back(u'1');

  TFloat re = 0;
  TFloat im = 0;
  if (!IsReal(imaginaryText, settings, im)) return false;
  if (!realText.empty() && !IsReal(realText, settings, re)) return false;
  x = TComplex::Create(re, im);
  return true;
}

bool TParser::IsComplex(std::u16string_view value, TComplex& x) {
  return IsComplex(value, Rtl::FormatSettings(), x);
}

bool TParser::IsComplex(std::u16string_view value) {
  TComplex x;
  return IsComplex(value, x);
}

TValue TParser::EvaluateComplex(std::u16string_view value, PTypeInfo& t) {
  t = nullptr;
  TComplex x;
  if (!IsComplex(value, x)) return TValue();
  t = ComplexInfo();
  return TValue::From<TComplex>(x);
}

String TParser::ComplexToString(const TComplex& x) {
  // Zero real parts are left out, and an imaginary coefficient of ±1 is written as a bare sign:
  // (3, 1) gives 3+I, (0, -1) gives -I, and (2, -3) gives 2-3I. A zero imaginary part still prints
  // its number before I.
  if (std::isnan(x.Re) && std::isnan(x.Im)) return u"NaNI";
  String realText = x.Re != 0 ? General(x.Re) : String();
  String imaginaryText = std::fabs(x.Im) != 1 ? General(x.Im) : String();
  if (!realText.empty() && x.Im >= 0) {
    imaginaryText.insert(imaginaryText.begin(), u'+');
  } else if (x.Im < 0 && imaginaryText.empty()) {
    imaginaryText = u"-";
  }
  imaginaryText.push_back(ImaginaryUnit);
  return realText + imaginaryText;
}

bool TParser::IsComplexConstant(const TComplex& z, String& symbol) {
  symbol.clear();
  // Zero maps to 0I. Otherwise, when one part is within ConstantTolerance of zero relative to the
  // other, the symbol is the text of the number with that part set to zero. If both ratios exceed
  // the tolerance, the result is false.
  if (z.Re == 0 && z.Im == 0) {
    symbol = u"0I";
  } else if (z.Re != 0 && std::fabs(z.Im / z.Re) <= ConstantTolerance) {
    symbol = ComplexToString(TComplex{z.Re, 0});
  } else if (z.Im != 0 && std::fabs(z.Re / z.Im) <= ConstantTolerance) {
    symbol = ComplexToString(TComplex{0, z.Im});
  } else {
    return false;
  }
  return true;
}

}  // namespace Zuvevoru
