// Runtime layer: number format settings and the conversions between reals and text.
#pragma once

#include "core/rtl/string.hpp"

namespace Rtl {

/// What number text depends on. One process-wide object (FormatSettings) holds the user's
/// settings; the application sets it from the locale, tests set it explicitly. Nothing here reads
/// the C library's locale.
struct TFormatSettings {
  Char DecimalSeparator = u'.';
  Char ThousandSeparator = u',';
};

TFormatSettings& FormatSettings();

/// Sets the process-wide settings for the life of this object, then restores them.
class TScopedFormatSettings {
 public:
  explicit TScopedFormatSettings(TFormatSettings settings);
  ~TScopedFormatSettings();
  TScopedFormatSettings(const TScopedFormatSettings&) = delete;
  TScopedFormatSettings& operator=(const TScopedFormatSettings&) = delete;

 private:
  TFormatSettings FSaved;
};

/// The general number format with the given count of significant digits (15 for the engine):
/// plain notation for decimal exponents -3..precision (0.0001, 999999999999999), scientific
/// otherwise (1E-5, 1E15, 1.5E300); trailing zeros dropped; "NAN", "INF", "-INF"; zero is "0".
String FloatToStrGeneral(double x, const TFormatSettings& settings, int precision = 15);
/// FloatToStrGeneral with the process-wide settings and 15 digits.
String FloatToStr(double x);

/// A decimal number under the settings: optional leading blanks, an optional sign, digits with
/// at most one decimal separator (at least one digit in all), an optional exponent (e or E, an
/// optional sign, at least one digit), optional trailing blanks. The value is the correctly
/// rounded double of the whole text, however many digits it has. A value beyond the double
/// range is refused, except one that passes the largest double by less than half a unit of its
/// last written digit (the printed text of a value near it, 1.79769313486232E308), which reads
/// as the largest double; one too small becomes 0 or a subnormal. On failure x is left
/// unchanged.
bool TryStrToFloat(std::u16string_view text, double& x, const TFormatSettings& settings);

}  // namespace Rtl
