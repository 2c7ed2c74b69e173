#include "records/records_catalogue.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

#include "errors/catalogue_ids.h"
#include "errors/error_reporter.h"
#include "errors/verdict.h"

namespace {

struct Entry {
  std::uint16_t id;
  Verdict verdict;
  std::string_view title;
  std::string_view text;
};

// The program's own messages, and the file messages in words about the books file: what it is,
// where it is and what to do, the driver's own words and code kept at the end.
constexpr Entry kEntries[] = {
    {kBadDate, VerdictStop, "Date Finished",
     "\"%Message\" is not a date. Write the day the book was finished as YYYY-MM-DD, for example "
     "2026-03-14, or leave it empty."},
    {kNoTitle, VerdictStop, "Title Missing",
     "Every book needs a title. Write the book's title in the Title field, or press Cancel to "
     "leave the form without saving."},
    {msg::kFileAccessError, VerdictFatal, "File Access Error",
     "The books file %File could not be opened. It holds your reading list; it may be damaged, "
     "not a books file, or in use by another program. Close other programs that use it, or move "
     "it away to start a new list. (%ErrorText)"},
    {msg::kInvalidKey, VerdictStop, "Invalid Key",
     "The books file %File is not in the order this program sorts its list by (it was made by an "
     "earlier version, in another language, or changed by another tool). Its indexes are built "
     "anew now; your books stay as they are."},
    {msg::kFileLoadError, VerdictStop, "File Load Error",
     "The books in %File could not be read: the file may be damaged. Keep a copy of it, then mend "
     "it with a database tool or move it away to start a new list. (%ErrorText)"},
};

constexpr bool FitsTable(const Entry& entry) {
  return entry.title.size() <= 255 && entry.text.size() <= 255;  // a length byte each
}
static_assert(std::all_of(std::begin(kEntries), std::end(kEntries), FitsTable));

std::vector<std::uint8_t> Packed() {
  constexpr auto kCount = static_cast<std::uint16_t>(std::size(kEntries));
  std::vector<std::uint8_t> bytes = {kCount & 0xFF, kCount >> 8};
  for (const Entry& entry : kEntries) {
    bytes.insert(bytes.end(), {static_cast<std::uint8_t>(entry.id & 0xFF),
                               static_cast<std::uint8_t>(entry.id >> 8),
                               static_cast<std::uint8_t>(entry.verdict)});
    for (std::string_view text : {entry.title, entry.text}) {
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
