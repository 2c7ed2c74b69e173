// The catalogue reader: a packed message table of any bytes loads only whole rows, whose texts lie
// inside the table, in the table's order, and hold no zero byte.
//
// Input: the table's bytes (at most 65,535, the most its 16-bit size can give).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "errors/error_reporter.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 0xFFFF) return 0;
  ErrorReporter reporter;
  reporter.Start();
  const std::int32_t builtIn = rt::QueueCount(*reporter.ERRORS);
  reporter.LoadCatalogue(data, static_cast<std::uint16_t>(size));

  const auto* begin = reinterpret_cast<const char*>(data);
  const auto* end = begin + size;
  const std::int32_t loaded = rt::QueueCount(*reporter.ERRORS) - builtIn;
  const std::size_t claimed = size >= 2 ? data[0] | data[1] << 8 : 0;
  // Each row takes at least its id, level and two length bytes.
  Require(loaded >= 0 && static_cast<std::size_t>(loaded) <= claimed &&
          (loaded == 0 || static_cast<std::size_t>(loaded) * 5 <= size - 2));
  const char* previous = begin;
  for (std::int32_t position = builtIn + 1; position <= builtIn + loaded; ++position) {
    rt::QueueGetAt(*reporter.ERRORS, position);
    const CatalogueRecord& entry = reporter.ERRORS->buffer;
    for (std::string_view text : {entry.TITLE, entry.MESSAGE}) {
      Require(text.data() > previous && text.data() + text.size() <= end);
      Require(text.find('\0') == std::string_view::npos);
      previous = text.data();
    }
  }
  reporter.Stop();
  return 0;
}
