#pragma once
// The coordinates the region calls accept. Within +-2^27 every product the calls form fits in 64
// bits; a call given a coordinate outside fails rather than answer an overflowed region.

#include <cstdint>

namespace winapi {

inline constexpr std::int64_t kCoordinateLimit = std::int64_t{1} << 27;

constexpr bool InCoordinateRange(std::int64_t value) {
  return value >= -kCoordinateLimit && value <= kCoordinateLimit;
}

}  // namespace winapi
