// Temporary stand-in for the number base, replaced when it lands.
#pragma once
#include <cstdint>
namespace Zovazadidu { void FloatToFraction(double x, std::int64_t& num, std::int64_t& den); }
