// Runtime layer: number format settings and real <-> text conversions (locale-independent).
#include "core/rtl/format.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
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

namespace {

/// The exact digits of the largest double, an integer of 309 digits.
const std::string& LargestDoubleDigits() {
  static const std::string digits = [] {
    char buffer[400];
    const auto res = std::to_chars(buffer, buffer + sizeof buffer,
                                   std::numeric_limits<double>::max(), std::chars_format::fixed, 0);
    return std::string(buffer, res.ptr);
  }();
  return digits;
}

/// Whether W * 10^unit, W the written digits from the first significant one (no point, no
/// leading zero), passes the largest double by less than half a unit of its last digit: whether
/// (10W - 5) * 10^(unit-1) is below the largest double, compared digit by digit.
bool WithinHalfDigitOfLargest(std::string digits, long long unit) {
  // 10W - 5 is W - 1 followed by the digit 5.
  std::size_t k = digits.size();
  while (k-- > 0 && digits[k] == '0') digits[k] = '9';
  --digits[k];  // W >= 1, so a non-zero digit is found
  if (digits.front() == '0') digits.erase(0, 1);
  digits.push_back('5');
  const std::string& largest = LargestDoubleDigits();
  const long long integerDigits = static_cast<long long>(digits.size()) + unit - 1;
  const auto size = static_cast<long long>(largest.size());
  if (integerDigits != size) return integerDigits < size;
  const std::size_t common = std::min(digits.size(), largest.size());
  if (const int c = digits.compare(0, common, largest, 0, common); c != 0) return c < 0;
  // Equal so far: the rest of the digits decides. Digits of 10W - 5 past the largest's last
  // one end in 5, so they pass it; a shorter 10W - 5 is below it when what is left of it is
  // not all zeros.
  if (digits.size() > largest.size()) return false;
  return largest.find_first_not_of('0', common) != std::string::npos;
}

}  // namespace

bool TryStrToFloat(std::u16string_view text, double& x, const TFormatSettings& settings) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == u' ') ++i;
  std::string number;
  const bool negative = i < n && text[i] == u'-';
  if (i < n && (text[i] == u'+' || text[i] == u'-')) {
    if (negative) number.push_back('-');
    ++i;
  }
  const auto isDigit = [](Char c) { return c >= u'0' && c <= u'9'; };
  long long digitCount = 0;
  long long fractionDigits = 0;
  // The written digits from the first significant one, and the power of ten just above that
  // digit before the exponent (0.05 gives -1, 5 gives 1, 500 gives 3): the value is below
  // 10^(magnitude + exponent) and at least a tenth of it.
  std::string significant;
  long long magnitude = 0;
  bool afterPoint = false;
  while (i < n && (isDigit(text[i]) || (!afterPoint && text[i] == settings.DecimalSeparator))) {
    if (text[i] == settings.DecimalSeparator) {
      afterPoint = true;
      number.push_back('.');
    } else {
      const char digit = static_cast<char>(text[i]);
      number.push_back(digit);
      ++digitCount;
      if (afterPoint) ++fractionDigits;
      if (!significant.empty() || digit != '0') {
        significant.push_back(digit);
        if (!afterPoint) ++magnitude;
      } else if (afterPoint) {
        --magnitude;
      }
    }
    ++i;
  }
  if (digitCount == 0) return false;
  // The exponent as written; a figure beyond any text's digit count (saturated) decides alone.
  constexpr long long SaturatedExponent = 1'000'000'000'000'000'000;
  long long exponent = 0;
  if (i < n && (text[i] == u'e' || text[i] == u'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
      negativeExponent = text[i] == u'-';
      ++i;
    }
    if (i >= n || !isDigit(text[i])) return false;
    while (i < n && isDigit(text[i])) {
      if (exponent < SaturatedExponent / 10) exponent = exponent * 10 + (text[i] - u'0');
      ++i;
    }
    if (negativeExponent) exponent = -exponent;
  }
  while (i < n && text[i] == u' ') ++i;
  if (i != n) return false;

  if (significant.empty()) {
    // No significant digit: zero, whatever the exponent says (but its syntax must hold).
    x = negative ? -0.0 : 0.0;
    return true;
  }
  // from_chars gives the correctly rounded double of the whole text, whatever its length, and
  // reads ".5" and "5." as strtod does.
  number.push_back('e');
  number.append(std::to_string(exponent));
  double value = 0;
  const auto res = std::from_chars(number.data(), number.data() + number.size(), value);
  if (res.ec == std::errc::result_out_of_range) {
    if (magnitude + exponent <= 0) {
      x = negative ? -0.0 : 0.0;  // below 1 and out of range: underflows to zero
      return true;
    }
    // The printed text of a value near the largest double may pass it by its rounding.
    if (!WithinHalfDigitOfLargest(significant, exponent - fractionDigits)) return false;
    const double largest = std::numeric_limits<double>::max();
    x = negative ? -largest : largest;
    return true;
  }
  if (res.ec != std::errc() || res.ptr != number.data() + number.size()) return false;
  if (std::isinf(value)) return false;
  x = value;
  return true;
}

}  // namespace Rtl
