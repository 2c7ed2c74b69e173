// Typing in a list: which row the letters typed lead to.

#include "runtime/display/row_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using rt::display::FindRowStartingWith;
using rt::display::HeldRows;
using rt::display::TypedSearch;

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

// Each letter typed, when, and the row it leads to; the list selects that row, as a list does.
TEST(RowSearch, LettersTypedInQuickSuccessionAreOneSearch) {
  const std::vector<std::string> rows = {"Anna", "Book 1",       "Book 12", "Book 2",
                                         "Dune", "dune messiah", "Emma"};
  struct Step {
    const char* name;
    const char* letter;
    int atMs;
    std::int32_t row;  // 0: none, the selection stays
  };
  const Step steps[] = {
      {"a first letter", "b", 0, 2},
      {"a second one narrows from there", "o", 200, 2},
      {"...", "o", 400, 2},
      {"...", "k", 600, 2},
      {"...", " ", 800, 2},
      {"...", "1", 1000, 2},
      {"...", "2", 1200, 3},
      {"after a pause, a new search after the selection", "b", 2500, 4},
      {"the same letter again goes on to the next row", "b", 2700, 2},
      {"and again, wrapping round", "b", 2900, 3},
      {"a letter no row starts with", "x", 4500, 0},
      {"narrowing to a row no more", "d", 4700, 0},
      {"a new search", "D", 6000, 5},
      {"more letters", "u", 6100, 5},
      {"...", "n", 6200, 5},
      {"...", "e", 6300, 5},
      {"...", " ", 6400, 6},
  };
  TypedSearch search;
  const auto start = TypedSearch::Clock::now();
  const auto text = HeldRows(rows);
  std::int32_t selected = 1;
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.name) + " '" + s.letter + "'");
    const std::int32_t row = search.Typed(s.letter, start + std::chrono::milliseconds(s.atMs),
                                          static_cast<std::int32_t>(rows.size()), text, selected);
    EXPECT_EQ(row, s.row);
    if (row != 0) selected = row;
  }
}

}  // namespace
