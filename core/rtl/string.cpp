// Runtime layer: UTF-16 text routines.
#include "core/rtl/string.hpp"

namespace Rtl {

// Each code unit is read as a code point, except that a high surrogate followed by a low one
// combines into one, e.g. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Any other
// surrogate becomes U+FFFD. Each code point is then written as 1 to 4 bytes.
std::string ToUtf8(std::u16string_view text) {
  std::string out;
  // A lower bound only: ASCII-only text needs exactly this many bytes.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      // Skips the low surrogate that was just combined.
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

// The lead byte gives the sequence length. A bad lead byte (a continuation byte or 0xF8 and above)
// keeps U+FFFD with length 1.
String FromUtf8(std::string_view text) {
  String out;
  out.reserve(text.size());
  std::size_t i = 0;
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  while (i < text.size()) {
    const unsigned char b0 = byte(i);
    std::uint32_t cp = 0xFFFD;
    std::size_t len = 1;
    if (b0 < 0x80) {
      cp = b0;
    } else if ((b0 & 0xE0) == 0xC0) {
      len = 2;
    } else if ((b0 & 0xF0) == 0xE0) {
      len = 3;
    } else if ((b0 & 0xF8) == 0xF0) {
      len = 4;
    }
    if (len > 1) {
      bool ok = i + len <= text.size();
      // 0x7F >> len is the lead byte's payload mask: 0x1F for 2 bytes, 0x0F for 3, 0x07 for 4.
      std::uint32_t v = b0 & (0x7F >> len);
      for (std::size_t k = 1; ok && k < len; ++k) {
        // The loop stops at the first byte that is not a continuation byte. The partial v is then
        // discarded because ok is false.
        ok = (byte(i + k) & 0xC0) == 0x80;
        v = (v << 6) | (byte(i + k) & 0x3F);
      }
      // Rejects overlong forms: C0 80 decodes to 0, which is below 0x80, so it becomes U+FFFD.
      const std::uint32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
      if (ok && v >= minimum[len] && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
        cp = v;
      } else {
        // Only the lead byte is consumed, so the bytes after it are read again as fresh lead
        // bytes.
        len = 1;
      }
    }
    // Code points above the BMP are written back as a surrogate pair.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<Char>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<Char>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<Char>(cp));
    }
    i += len;
  }
  return out;
}

String IntToStr(std::int64_t value) {
  // std::to_string gives ASCII only, so widening each char is exact.
  const std::string s = std::to_string(value);
  return String(s.begin(), s.end());
}

// Both %s and %d take the next argument as text, without checks. Arguments left over are ignored.
// A % that is last, or followed by another character, is copied as is. Example: "%d%%" with {"5"}
// gives "5%".
String Format(std::u16string_view fmt, std::initializer_list<std::u16string_view> args) {
  String out;
  out.reserve(fmt.size() + 16);
  auto next = args.begin();
  for (std::size_t i = 0; i < fmt.size(); ++i) {
    if (fmt[i] == u'%' && i + 1 < fmt.size()) {
      const Char c = fmt[i + 1];
      if (c == u's' || c == u'd') {
        if (next != args.end()) {
          out.append(*next);
          ++next;
        }
        ++i;
        continue;
      }
      if (c == u'%') {
        out.push_back(u'%');
        ++i;
        continue;
      }
    }
    out.push_back(fmt[i]);
  }
  return out;
}

String UpperCase(std::u16string_view text) {
  String out(text);
  for (Char& c : out) {
    if (c >= u'a' && c <= u'z') c = static_cast<Char>(c - u'a' + u'A');
  }
  return out;
}

String LowerCase(std::u16string_view text) {
  String out(text);
  for (Char& c : out) {
    if (c >= u'A' && c <= u'Z') c = static_cast<Char>(c - u'A' + u'a');
  }
  return out;
}

bool SameText(std::u16string_view a, std::u16string_view b) {
  // The size test is a shortcut: ASCII-only case mapping never changes the length.
  return a.size() == b.size() && LowerCase(a) == LowerCase(b);
}

}  // namespace Rtl
