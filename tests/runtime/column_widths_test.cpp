// How a list shares its width among its columns.

#include "runtime/display/column_widths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

struct Case {
  const char* name;
  std::vector<int> wanted;  // every column, the last included
  std::vector<int> least;   // the headings
  int available;
  // The last column is left out because it takes what remains. With 500 available and texts of
  // 5000, 60 and 70, the first gets 500 - 60 - 70 = 370; a single column therefore gives an empty
  // result.
  std::vector<int> widths;  // every column but the last
};

TEST(ColumnWidths, NoTextPushesTheOtherColumnsOutOfSight) {
  const Case cases[] = {
      {"everything fits: each column as wide as its text",
       {100, 60, 50},
       {40, 50, 50},
       400,
       {100, 60}},
      {"a very long title leaves the later columns their room",
       {5000, 60, 70},
       {40, 55, 60},
       500,
       {370, 60}},
      {"a long middle column is narrowed, the first kept",
       {100, 5000, 70},
       {40, 55, 60},
       500,
       {100, 330}},
      {"too narrow for every heading: each keeps its heading",
       {5000, 60, 70},
       {40, 55, 60},
       100,
       {40, 55}},
      {"a column narrower than its heading is not widened",
       {30, 20, 70},
       {40, 55, 60},
       500,
       {30, 20}},
      {"one column takes it all", {5000}, {40}, 500, {}},
  };
  for (const Case& c : cases) {
    // `least` limits how far a column is narrowed, not how wide it must be: a text of 30 under a
    // heading of 40 stays 30, while 5000 squeezed into too little room stops at 40.
    EXPECT_EQ(rt::display::FitColumnWidths(c.wanted, c.least, c.available), c.widths) << c.name;
  }
}

// Widths from outside (a profile another tool wrote) are a wish: each kept within the bounds, and
// a count that is not the columns but the last refused whole.
TEST(ColumnWidths, WishedWidthsAreKeptWithinBoundsAndAWrongCountIsRefused) {
  using rt::display::kLeastColumnWidth;
  using rt::display::kMostColumnWidth;
  struct Wish {
    const char* name;
    std::vector<std::int32_t> wished;
    std::size_t columns;
    std::optional<std::vector<int>> kept;
  };
  const Wish wishes[] = {
      {"one per column but the last", {120, 200, 80}, 4, std::vector<int>{120, 200, 80}},
      {"below nothing and beyond any screen",
       {-7, 0, 1 << 30},
       4,
       std::vector<int>{kLeastColumnWidth, kLeastColumnWidth, kMostColumnWidth}},
      {"one for every column, the last too", {120, 200, 80, 60}, 4, std::nullopt},
      {"too few", {120}, 4, std::nullopt},
      {"a list of one column takes none", {}, 1, std::vector<int>{}},
      {"a list of no columns takes nothing", {}, 0, std::nullopt},
  };
  for (const Wish& w : wishes) {
    EXPECT_EQ(rt::display::WishedColumnWidths(w.wished, w.columns), w.kept) << w.name;
  }
}

}  // namespace
