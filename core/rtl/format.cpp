// Runtime layer: number format settings and real <-> text conversions (locale-independent).
#include "core/rtl/format.hpp"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace Rtl {

TFormatSettings& FormatSettings() {
  static TFormatSettings settings;
  return settings;
}

TScopedFormatSettings::TScopedFormatSettings(TFormatSettings settings) : FSaved(FormatSettings()) {
  FormatSettings() = settings;
}

TScopedFormatSettings::~TScopedFormatSettings() { FormatSettings() = FSaved; }

String FloatToStrGeneral(double x, const TFormatSettings& settings, int precision) {
  if (std::isnan(x)) return u"NAN";
  if (std::isinf(x)) return x > 0 ? u"INF" : u"-INF";
  if (x == 0) return u"0";
  if (precision < 1) precision = 1;
  if (precision > 17) precision = 17;

  // d.ddddde±X, rounded to `precision` significant digits.
  char buffer[64];
  const auto res = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x),
                                 std::chars_format::scientific, precision - 1);
  const std::string text(buffer, res.ptr);
  const std::size_t ePos = text.find('e');
  std::string digits;
  for (std::size_t i = 0; i < ePos; ++i) {
    if (text[i] != '.') digits.push_back(text[i]);
  }
  const int exponent10 = std::stoi(text.substr(ePos + 1));  // x = d.ddd × 10^exponent10
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int e = exponent10 + 1;  // x = 0.dddd × 10^e

  String out;
  if (x < 0) out.push_back(u'-');
  const auto append = [&out](const std::string& s) { out.append(s.begin(), s.end()); };
  if (e >= -3 && e <= precision) {
    const int count = static_cast<int>(digits.size());
    if (e <= 0) {
      out.push_back(u'0');
      out.push_back(settings.DecimalSeparator);
      out.append(static_cast<std::size_t>(-e), u'0');
      append(digits);
    } else {
      if (count <= e) {
        append(digits);
        out.append(static_cast<std::size_t>(e - count), u'0');
      } else {
        append(digits.substr(0, static_cast<std::size_t>(e)));
        out.push_back(settings.DecimalSeparator);
        append(digits.substr(static_cast<std::size_t>(e)));
      }
    }
  } else {
    out.push_back(static_cast<Char>(digits[0]));
    if (digits.size() > 1) {
      out.push_back(settings.DecimalSeparator);
      append(digits.substr(1));
    }
    out.push_back(u'E');
    if (exponent10 < 0) out.push_back(u'-');
    append(std::to_string(std::abs(exponent10)));
  }
  return out;
}

String FloatToStr(double x) { return FloatToStrGeneral(x, FormatSettings(), 15); }

bool TryStrToFloat(std::u16string_view text, double& x, const TFormatSettings& settings) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == u' ') ++i;
  std::string number;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) {
    if (text[i] == u'-') number.push_back('-');
    ++i;
  }
  const auto isDigit = [](Char c) { return c >= u'0' && c <= u'9'; };
  int digitCount = 0;
  // Decimal position of the first significant digit, for telling underflow from overflow.
  long long magnitude = 0;
  bool seenSignificant = false;
  bool afterPoint = false;
  long long integerDigits = 0;
  while (i < n && (isDigit(text[i]) || (!afterPoint && text[i] == settings.DecimalSeparator))) {
    if (text[i] == settings.DecimalSeparator) {
      afterPoint = true;
      number.push_back('.');
    } else {
      number.push_back(static_cast<char>(text[i]));
      ++digitCount;
      if (!afterPoint) ++integerDigits;
      if (!seenSignificant && text[i] != u'0') {
        seenSignificant = true;
        magnitude = afterPoint ? -(digitCount - integerDigits) : integerDigits;
      }
    }
    ++i;
  }
  if (digitCount == 0) return false;
  if (!seenSignificant) {
    // No significant digit: zero, whatever the exponent says (but its syntax must hold).
    magnitude = 0;
  }
  long long exponent = 0;
  if (i < n && (text[i] == u'e' || text[i] == u'E')) {
    ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
      negative = text[i] == u'-';
      ++i;
    }
    if (i >= n || !isDigit(text[i])) return false;
    while (i < n && isDigit(text[i])) {
      if (exponent < 100000) exponent = exponent * 10 + (text[i] - u'0');
      ++i;
    }
    if (exponent > 1024) exponent = 1024;
    if (negative) exponent = -exponent;
  }
  while (i < n && text[i] == u' ') ++i;
  if (i != n) return false;

  if (!seenSignificant) {
    x = number.starts_with('-') ? -0.0 : 0.0;
    return true;
  }
  // from_chars reads ".5" and "5." as strtod does.
  number.push_back('e');
  number.append(std::to_string(exponent));
  double value = 0;
  const auto res = std::from_chars(number.data(), number.data() + number.size(), value);
  if (res.ec == std::errc::result_out_of_range) {
    if (magnitude + exponent < 0) {
      x = number.starts_with('-') ? -0.0 : 0.0;  // too small: underflows to zero
      return true;
    }
    return false;
  }
  if (res.ec != std::errc() || res.ptr != number.data() + number.size()) return false;
  if (std::isinf(value)) return false;
  x = value;
  return true;
}

}  // namespace Rtl
