/*
 * Turns a key and record number into position text and back, refusing text made for a different
 * key.
 */
#include "runtime/data/record_position.h"

#include <charconv>

namespace rt {

std::string PositionText(std::int32_t key, std::int64_t record) {
  const auto number = std::to_string(record);
  return key == 0 ? number : std::to_string(key) + ":" + number;
}

std::optional<std::int64_t> PositionRecord(std::int32_t key, std::string_view position) {
  if (key != 0) {
    const auto prefix = std::to_string(key) + ":";
    if (!position.starts_with(prefix)) return std::nullopt;
    position.remove_prefix(prefix.size());
  }
  std::int64_t record = 0;
  const auto* end = position.data() + position.size();
  const auto [stop, error] = std::from_chars(position.data(), end, record);
  // Parsing can succeed on a prefix: under key 0, "2:7" gives 2 but stops at the colon, so it is
  // refused; empty text sets the error.
  if (error != std::errc{} || stop != end || record < 1) return std::nullopt;
  return record;
}

}  // namespace rt
