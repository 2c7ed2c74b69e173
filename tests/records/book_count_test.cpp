// The count beside the find field.

#include <gtest/gtest.h>

#include "records/book_count.h"

namespace {

// Runs BookCount over a table of shown and total counts, with and without a search, and compares
// the whole line of text.
TEST(BookCountTest, CountsAreGroupedByThousandsAndSayOfHowMany) {
  const struct {
    const char* name;
    std::int64_t shown;
    std::int64_t total;
    // Chooses the form of the line even where both counts are equal: 1 and 1 give "1 book" without
    // it and "1 of 1 book" with it.
    bool finding;
    const char* line;
  } cases[] = {
      // name                       shown     total      finding  line
      {"none", 0, 0, false, "0 books"},
      {"one", 1, 1, false, "1 book"},
      {"three digits", 999, 999, false, "999 books"},
      {"four digits", 1000, 1000, false, "1,000 books"},
      {"twenty thousand", 20005, 20005, false, "20,005 books"},
      {"a million", 1000000, 1000000, false, "1,000,000 books"},
      {"found some", 37, 20005, true, "37 of 20,005 books"},
      {"found none", 0, 20005, true, "0 of 20,005 books"},
      {"found thousands", 12345, 123456, true, "12,345 of 123,456 books"},
      {"found the one", 1, 1, true, "1 of 1 book"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BookCount(c.shown, c.total, c.finding), c.line) << c.name;
  }
}

}  // namespace
