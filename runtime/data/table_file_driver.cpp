#include "runtime/data/table_file_driver.h"

#include <charconv>

namespace rt {

std::optional<std::int64_t> CommandNumber(std::string_view text) {
  std::int64_t number = 0;
  const auto* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  if (error != std::errc{} || stop != end || text.empty()) return std::nullopt;
  return number;
}

}  // namespace rt
