// Which texts the book form takes as the date a book was finished.

#include <gtest/gtest.h>

#include "records/book_date.h"

namespace {

// Runs IsCalendarDate over a table of texts, each paired with whether it must count as a date; the
// table feeds a parameterized test, so every row passes or fails as a test of its own, named after
// the row.
struct DateCase {
  const char* name;
  const char* text;
  bool valid;
};

const DateCase kCases[] = {
    {"plain day", "2026-03-14", true},
    {"leap day", "2024-02-29", true},
    {"leap day of a 400th year", "2000-02-29", true},
    {"no leap day in a 100th year", "1900-02-29", false},
    {"no leap day in an odd year", "2026-02-29", false},
    {"day past the month's end", "2026-04-31", false},
    {"month 13", "2026-13-01", false},
    {"day 0", "2026-01-00", false},
    {"year 0", "0000-01-01", false},
    {"day first", "14-03-2026", false},
    {"slashes", "2026/03/14", false},
    {"one-digit month", "2026-3-14", false},
    {"letters", "2026-0a-14", false},
    {"signed month", "2026-+3-14", false},
};

class BookDateTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(BookDateTest, OnlyDaysOfTheCalendarWrittenYearMonthDayAreDates) {
  EXPECT_EQ(IsCalendarDate(GetParam().text), GetParam().valid) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Dates, BookDateTest, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name = info.param.name;
  for (char& c : name) {
    // GoogleTest takes only letters, digits and underscores here, so "month 13" becomes
    // "month_13"; names must stay unique after this. The cast keeps negative char values out of
    // isalnum.
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
});

}  // namespace
