// Temporary stand-in for the number base, replaced when it lands.
#include "core/zovazadidu_base.hpp"
#include <cmath>
namespace Zovazadidu { void FloatToFraction(double x, std::int64_t& num, std::int64_t& den) {
  for (den = 1; den <= 20000; ++den) { double n = std::round(x*den); if (std::fabs(n/den - x) < 1e-15) { num = (std::int64_t)n; return; } }
  num = 1000000; den = 1000000; } }
