// Typing in a list: which row the letters typed lead to.

#include "runtime/display/row_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/core/collation.h"

namespace {

using rt::display::FindRowStartingWith;
using rt::display::HeldRows;
using rt::display::RowOrder;
using rt::display::TypedSearch;

// Rows in no order; each case names the title it should find.
const std::vector<std::string> kTitles = {
    "Cavtat\tnobody",  "čarobnjak\tnobody", "Ćilim\tnobody",  "dabar\tnobody",
    "Džungla\tnobody", "Đurđa\tnobody",     "Ljubav\tnobody", "lav\tnobody",
    "Émile\tRousseau", "dune\tHerbert",     "Dune Messiah",   "Ωmega\tnobody",
    "Жизнь\tnobody",   "Ulysses\tJoyce",    "三国演义\tLuo",  "\xff broken\tnobody",
};

// Rows count from 1 and 0 means no row, so row 4 is element 3, "dabar". A title without a tab,
// such as "Dune Messiah", comes back whole because substr accepts npos as a length.
std::string TitleOf(std::int32_t row) {
  if (row == 0) return "(none)";
  const std::string& text = kTitles[static_cast<std::size_t>(row - 1)];
  return text.substr(0, text.find('\t'));
}

TEST(RowSearch, TypedLettersFindTheNextTitleStartingWithThemAsTheLanguageHasItsLetters) {
  const auto croatian = rt::MakeCollation("hr_HR");
  const auto english = rt::MakeCollation("en_US");
  struct Case {
    const char* name;
    const rt::Collation& language;
    // The search tries this row itself before going on. From row 2, "c" finds "čarobnjak" in row 2
    // in English, while Croatian passes over it and wraps round to "Cavtat" in row 1.
    std::int32_t from;
    std::string typed;
    std::string title;
  };
  // The starting rows are chosen so that a wrong match would come first. With "d" from row 5 in
  // Croatian, "Džungla" in row 5 and "Đurđa" in row 6 are both passed over before "dune" in row 10
  // is found.
  const Case cases[] = {
      {"a capital finds a small letter", *croatian, 1, "Č", "čarobnjak"},
      {"hr: č is a letter of its own", *croatian, 2, "c", "Cavtat"},
      {"en: č is a c", *english, 2, "c", "čarobnjak"},
      {"hr: ć is not č", *croatian, 1, "ć", "Ćilim"},
      {"hr: dž is a letter of its own", *croatian, 5, "d", "dune"},
      {"hr: ...and found as one", *croatian, 1, "dž", "Džungla"},
      {"en: dž is a d and a ž", *english, 5, "d", "Džungla"},
      {"hr: lj is a letter of its own", *croatian, 1, "l", "lav"},
      {"en: lj is an l and a j", *english, 1, "l", "Ljubav"},
      {"hr: đ", *croatian, 1, "Đ", "Đurđa"},
      {"both: é is an e", *croatian, 1, "e", "Émile"},
      {"more letters narrow it", *english, 1, "dune m", "Dune Messiah"},
      {"past the last row it wraps round", *english, 12, "c", "Cavtat"},
      {"Greek", *english, 1, "ω", "Ωmega"},
      {"Cyrillic", *croatian, 1, "ж", "Жизнь"},
      {"Chinese", *english, 1, "三", "三国演义"},
      {"only the first column counts", *english, 1, "h", "(none)"},
      {"bytes that are not UTF-8", *english, 1, "\xff", "\xff broken"},
      {"nothing typed finds nothing", *english, 1, "", "(none)"},
      {"a start outside the rows starts at the first", *english, 99, "c", "Cavtat"},
  };
  const auto text = HeldRows(kTitles);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TitleOf(FindRowStartingWith(static_cast<std::int32_t>(kTitles.size()), text, c.from,
                                          c.typed, c.language)),
              c.title);
  }
}

// Titles sorted as the list shows them, either way: halving the rows finds what reading them all
// finds, reading a few rows only.
TEST(RowSearch, ASortedListFindsByHalvingWhatReadingEveryRowFinds) {
  // Capitals, accents and the two-letter Croatian letters are mixed, so the two languages sort and
  // match these words differently.
  const char* const words[] = {"Anna",  "Cavtat", "čarobnjak", "Ćilim", "Dune",   "Džungla",
                               "Đurđa", "lav",    "Ljubav",    "Nebo",  "Njegoš", "Šuma",
                               "Sova",  "zec",    "Žitnica",   "Émile", "emma",   "Ωmega"};
  // Some of these, such as "q" and "zz", start none of the words, so both ways of searching must
  // also agree on finding nothing.
  const char* const typed[] = {"a", "c", "č", "Ć", "d",  "dž", "đ", "l", "lj", "n",  "nj", "s",
                               "š", "z", "ž", "e", "em", "ω",  "b", "q", "zz", "žu", "ℤ"};
  for (const char* locale : {"hr_HR", "en_US"}) {
    const auto language = rt::MakeCollation(locale);
    std::vector<std::string> rows;
    for (int i = 0; i < 300; ++i) {
      // The 18 words repeat over 300 rows, so each one starts 16 or 17 of them. Halving can
      // therefore land in the middle of a run of matches and must still agree with the scan. The
      // number keeps the rows distinct.
      rows.push_back(std::string(words[i % std::size(words)]) + " " + std::to_string(i) + "\tx");
    }
    // Rows are ordered by the first column alone and by the same collation the search is given.
    // Halving depends on that: an order by bytes would put "Ćilim" after "zec" and send it to the
    // wrong half.
    std::sort(rows.begin(), rows.end(), [&](const std::string& a, const std::string& b) {
      return language->Compare(a.substr(0, a.find('\t')), b.substr(0, b.find('\t'))) < 0;
    });
    for (const RowOrder order : {RowOrder::Ascending, RowOrder::Descending}) {
      // The descending pass turns round the rows the ascending pass has just used, so the order of
      // this loop matters. The rows are built afresh for each locale.
      if (order == RowOrder::Descending) std::reverse(rows.begin(), rows.end());
      const auto count = static_cast<std::int32_t>(rows.size());
      std::int32_t reads = 0;
      const auto held = HeldRows(rows);
      // This wrapper counts every row the search asks for, which is how the test tells halving
      // from a scan.
      const auto text = [&](std::int32_t row) {
        ++reads;
        return held(row);
      };
      for (const char* start : typed) {
        // These starts cover both ends and the middle. From row 300, the last, a match elsewhere
        // can only be reached by wrapping round.
        for (const std::int32_t from : {1, 2, 57, 150, 299, 300}) {
          SCOPED_TRACE(std::string(locale) + (order == RowOrder::Ascending ? " up" : " down") +
                       " '" + start + "' from " + std::to_string(from));
          // With the order unknown the rows cannot be halved, so this result serves as the
          // yardstick. It reads through held rather than text, which keeps its reads out of the
          // count.
          const std::int32_t scanned =
              FindRowStartingWith(count, held, from, start, *language, RowOrder::Unknown);
          reads = 0;
          EXPECT_EQ(FindRowStartingWith(count, text, from, start, *language, order), scanned);
          // Nine halvings suffice because 300 lies between 256 and 512, the eighth and ninth
          // powers of two. The limit leaves a little room above that, far below the 300 reads a
          // scan may need.
          EXPECT_LE(reads, 12);  // 300 rows halve in 9 reads, then the row it starts from
        }
      }
    }
  }
}

TEST(RowSearch, ReadsNoFurtherThanTheRowItFinds) {
  std::vector<std::int32_t> read;
  const auto text = [&read](std::int32_t row) {
    // Keeping the row numbers rather than a count also shows the order of reading, and that the
    // search begins at row 3 itself.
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
    // Times are measured from the start of the test, not from the previous letter. Gaps of 200 ms
    // or less continue a search here, and gaps of 1300 ms or more begin a new one.
    int atMs;
    std::int32_t row;  // 0: none, the selection stays
  };
  // At 1200 ms the letters so far make "book 12", which moves the selection from row 2 to row 3.
  // At 4700 ms the "d" is added to the "x" before it, and no row starts with "xd", so "Dune" is
  // not found until the pause has passed.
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
  // The times are passed in rather than waited for, so the test runs at once and its result does
  // not depend on the speed of the machine.
  const auto start = TypedSearch::Clock::now();
  const auto text = HeldRows(rows);
  std::int32_t selected = 1;
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.name) + " '" + s.letter + "'");
    const std::int32_t row = search.Typed(s.letter, start + std::chrono::milliseconds(s.atMs),
                                          static_cast<std::int32_t>(rows.size()), text, selected);
    EXPECT_EQ(row, s.row);
    // A failed search leaves the selection alone. After "x" and "xd" it is still row 3, and the
    // new search for "D" goes on from there to row 5.
    if (row != 0) selected = row;
  }
}

}  // namespace
