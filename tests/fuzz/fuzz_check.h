#pragma once
// What the fuzz targets check with: a broken promise aborts, which libFuzzer reports as a crash
// and keeps the input that led to it.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <source_location>
#include <string_view>

inline void Require(bool condition, std::source_location where = std::source_location::current()) {
  if (condition) return;
  std::fprintf(stderr, "broken promise: %s:%u\n", where.file_name(),
               static_cast<unsigned>(where.line()));
  std::abort();
}

// Whether `text` is well-formed UTF-8: no stray continuation bytes, no overlong forms, no
// surrogates, nothing past U+10FFFF, no sequence cut short.
inline bool WellFormedUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<std::uint8_t>(text[at]);
    std::size_t length = 1;
    std::uint32_t low = 0;  // the least code point of a sequence of this length
    if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, low = 0x10000;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, low = 0x800;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, low = 0x80;
    } else if (lead >= 0x80) {
      return false;
    }
    if (length > text.size() - at) return false;
    std::uint32_t point = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
      const auto next = static_cast<std::uint8_t>(text[at + i]);
      if ((next & 0xC0) != 0x80) return false;
      point = point << 6 | (next & 0x3F);
    }
    if (point < low || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
    at += length;
  }
  return true;
}
