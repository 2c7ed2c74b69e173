// Typing in a list: which row the letters typed lead to.

#include "runtime/display/row_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using rt::display::FindRowStartingWith;
using rt::display::HeldRows;

const std::vector<std::string> kTitles = {
    "Anna Karenina\tTolstoy", "dune\tHerbert",       "Dune Messiah\tHerbert", "Emma\tAusten",
    "Čudo\tnobody",           "Đavo\tnobody",        "Ωmega\tnobody",         "Жизнь\tnobody",
    "Ulysses\tJoyce",         "\xff broken\tnobody",
};

TEST(RowSearch, TypedLettersFindTheNextRowWhoseFirstColumnStartsWithThem) {
  struct Case {
    const char* name;
    std::int32_t from;
    std::string typed;
    std::int32_t row;
  };
  const Case cases[] = {
      {"a capital finds a small letter", 1, "D", 2},
      {"from the row after the selection", 3, "d", 3},
      {"past the last row it wraps round", 9, "a", 1},
      {"more letters narrow it", 1, "dune m", 3},
      {"a small accented letter finds its capital", 1, "č", 5},
      {"and a capital its small letter", 1, "đ", 6},
      {"an accent is a letter of its own", 1, "c", 0},
      {"Greek", 1, "ω", 7},
      {"Cyrillic", 1, "ж", 8},
      {"only the first column counts", 1, "h", 0},
      {"bytes that are not UTF-8 match as themselves", 1, "\xff", 10},
      {"nothing typed finds nothing", 1, "", 0},
      {"a start outside the rows starts at the first", 99, "u", 9},
  };
  const auto text = HeldRows(kTitles);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindRowStartingWith(static_cast<std::int32_t>(kTitles.size()), text, c.from, c.typed),
              c.row);
  }
}

TEST(RowSearch, ReadsNoFurtherThanTheRowItFinds) {
  std::vector<std::int32_t> read;
  const auto text = [&read](std::int32_t row) {
    read.push_back(row);
    return row == 5 ? std::string("Match") : std::string("Other");
  };
  EXPECT_EQ(FindRowStartingWith(1000, text, 3, "m"), 5);
  EXPECT_EQ(read, (std::vector<std::int32_t>{3, 4, 5}));
}

}  // namespace
