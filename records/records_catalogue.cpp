#include "records/records_catalogue.h"

#include <string_view>
#include <vector>

#include "errors/error_reporter.h"
#include "errors/verdict.h"

namespace {

struct Message {
  std::uint16_t id;
  std::string_view title;
  std::string_view text;
};

constexpr Message kMessages[] = {
    {kBadDate, "Date Finished",
     "\"%Message\" is not a date. Write the day the book was finished as YYYY-MM-DD, for example "
     "2026-03-14, or leave it empty."},
    {kNoTitle, "Title Missing",
     "Every book needs a title. Write the book's title in the Title field, or press Cancel to "
     "leave the form without saving."},
};

std::vector<std::uint8_t> Packed() {
  std::vector<std::uint8_t> bytes = {std::size(kMessages), 0};
  for (const Message& message : kMessages) {
    bytes.insert(bytes.end(), {static_cast<std::uint8_t>(message.id & 0xFF),
                               static_cast<std::uint8_t>(message.id >> 8), VerdictStop});
    for (std::string_view text : {message.title, message.text}) {
      bytes.push_back(static_cast<std::uint8_t>(text.size()));
      bytes.insert(bytes.end(), text.begin(), text.end());
    }
  }
  return bytes;
}

// The reporter's entries point into the table, which therefore lives for the whole run.
const std::vector<std::uint8_t> kTable = Packed();

}  // namespace

void LoadRecordsCatalogue(ErrorReporter& reporter) {
  reporter.LoadCatalogue(kTable.data(), static_cast<std::uint16_t>(kTable.size()));
}
