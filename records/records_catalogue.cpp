/*
 * Packs the program's one message into a byte table as the program starts, and hands that table to
 * the reporter on request.
 */
#include "records/records_catalogue.h"

#include <string_view>
#include <vector>

#include "errors/error_reporter.h"
#include "errors/verdict.h"

namespace {

constexpr std::string_view kBadDateTitle = "Date Finished";
constexpr std::string_view kBadDateText =
    "\"%Message\" is not a date. Write the day the book was finished as YYYY-MM-DD, for example "
    "2026-03-14, or leave it empty.";

std::vector<std::uint8_t> Packed() {
  // The id goes low byte first: 101 becomes the bytes 101, 0.
  std::vector<std::uint8_t> bytes = {1, 0, kBadDate & 0xFF, kBadDate >> 8, VerdictStop};
  for (std::string_view text : {kBadDateTitle, kBadDateText}) {
    // The length has one byte, so a text may hold at most 255 bytes.
    bytes.push_back(static_cast<std::uint8_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
  }
  return bytes;
}

// The reporter's entries point into the table, which therefore lives for the whole run.
const std::vector<std::uint8_t> kTable = Packed();

}  // namespace

void LoadRecordsCatalogue(ErrorReporter& reporter) {
  reporter.LoadCatalogue(kTable.data(), static_cast<std::uint16_t>(kTable.size()));
}
