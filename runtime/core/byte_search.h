#pragma once
// Finding a character in the short texts (names, fields) that every profile and list call looks
// through, where a library call costs more than the search.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace rt {

// Where `c` first stands in `text`, or text.size(). Eight characters at a time where the bytes
// of a word stand lowest first (a plain loop elsewhere, and for the last few): a byte equal to
// `c` turns 0 under the exclusive or, and the lowest byte that the borrow test marks is always a
// 0 (a mark above a 0 may be false).
inline std::size_t FindByte(std::string_view text, char c) {
  std::size_t at = 0;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    const std::uint64_t pattern = kOnes * static_cast<unsigned char>(c);
    for (std::uint64_t word = 0; at + 8 <= text.size(); at += 8) {
      std::memcpy(&word, text.data() + at, sizeof word);
      const std::uint64_t x = word ^ pattern;
      const std::uint64_t marked = (x - kOnes) & ~x & kHighBits;
      if (marked != 0) return at + static_cast<std::size_t>(std::countr_zero(marked)) / 8;
    }
  }
  while (at < text.size() && text[at] != c) ++at;
  return at;
}

}  // namespace rt
