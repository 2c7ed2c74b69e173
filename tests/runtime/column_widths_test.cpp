// How a list shares its width among its columns.

#include "runtime/display/column_widths.h"

#include <gtest/gtest.h>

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

}  // namespace
