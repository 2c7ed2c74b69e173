// Message expansion: every placeholder replaced in a message of any bytes, from context of any
// bytes, ends within the working buffer, and well-formed UTF-8 in gives well-formed UTF-8 out (no
// cut splits a character). ReplaceAll alone, with any limit, keeps to that limit and always ends.
//
// Input (read with FuzzedDataProvider): the context texts, the error code, an earlier and a
// current message and whether they share an id (for %Previous), then ReplaceAll's limit, buffer,
// replacement and placeholder.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "errors/error_reporter.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

constexpr std::size_t kWorkingBuffer = 2000;

// A packed text holds at most 255 bytes, as its length byte allows.
constexpr std::size_t kPackedText = 255;

// One packed catalogue row, with no title.
void PackRow(std::vector<std::uint8_t>& table, std::uint16_t id, const std::string& message) {
  table.insert(table.end(), {static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8), 0,
                             0, static_cast<std::uint8_t>(message.size())});
  table.insert(table.end(), message.begin(), message.end());
}

bool ContainsIgnoringCase(std::string_view text, std::string_view needle) {
  return std::search(text.begin(), text.end(), needle.begin(), needle.end(), [](char a, char b) {
           return std::toupper(static_cast<unsigned char>(a)) ==
                  std::toupper(static_cast<unsigned char>(b));
         }) != text.end();
}

void ExpandCatalogueMessage(FuzzedDataProvider& input) {
  ErrorReporter reporter;
  reporter.Start();
  std::vector<std::string> given;
  auto text = [&](std::size_t most = 300) {
    return given.emplace_back(input.ConsumeRandomLengthString(most));
  };
  reporter.FIELDNAME = text();
  reporter.SetFileName(text());
  reporter.MESSAGETEXT = text();
  reporter.SAVEERROR = text();
  reporter.SAVEFILEERROR = text();
  reporter.SAVEFILEERRORCODE = text();
  reporter.TrackProcedure(text(), 0);
  reporter.SAVEERRORCODE = input.ConsumeIntegral<std::int32_t>();
  const std::string earlier = text(kPackedText);
  const std::string current = text(kPackedText);
  const bool sameId = input.ConsumeBool();

  std::vector<std::uint8_t> table{2, 0};
  PackRow(table, sameId ? 1000 : 999, earlier);
  PackRow(table, 1000, current);
  reporter.LoadCatalogue(table.data(), static_cast<std::uint16_t>(table.size()));
  reporter.SelectEntry(1000);
  const std::string expanded = reporter.ExpandMessage();

  Require(expanded.size() < kWorkingBuffer);
  if (std::all_of(given.begin(), given.end(), WellFormedUtf8)) Require(WellFormedUtf8(expanded));
  reporter.Stop();
}

void ReplaceEverywhere(FuzzedDataProvider& input) {
  const auto limit = input.ConsumeIntegralInRange<std::int32_t>(-2, 3000);
  std::string buffer = input.ConsumeRandomLengthString(3000);
  const std::string replacement = input.ConsumeRandomLengthString(300);
  const std::string placeholder = input.ConsumeRandomLengthString(20);
  const std::string before = buffer;

  ReplaceAll(limit, buffer, replacement, placeholder);
  if (placeholder.empty() || !ContainsIgnoringCase(before, placeholder)) {
    Require(buffer == before);
  } else {
    Require(buffer.size() <= static_cast<std::size_t>(std::max(limit - 1, 0)));
  }
  // A well-formed placeholder can only be found at a character's start.
  if (WellFormedUtf8(before) && WellFormedUtf8(replacement) && WellFormedUtf8(placeholder)) {
    Require(WellFormedUtf8(buffer));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  ExpandCatalogueMessage(input);
  ReplaceEverywhere(input);
  return 0;
}
