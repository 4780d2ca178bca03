// The text of a fuzzer's input, shared by the fuzz targets: bytes that begin with 0 are the rest
// read as UTF-16 code units (little-endian, a lone last byte dropped), so unpaired surrogates and
// every other code unit are reached; any other input is UTF-8 text, so the seeds are plain text.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/rtl/string.hpp"

namespace FuzzSupport {

inline Rtl::String Text(const std::uint8_t* data, std::size_t size) {
  if (size > 0 && data[0] == 0) {
    Rtl::String s;
    s.reserve((size - 1) / 2);
    for (std::size_t i = 1; i + 1 < size; i += 2) {
      s.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    }
    return s;
  }
  return Rtl::FromUtf8({reinterpret_cast<const char*>(data), size});
}

}  // namespace FuzzSupport
