// The band builder under the polygon region: rows compared with the band above span by span, and
// written out from the first span that differs, must still give the one banded form of the pixels.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/display/region.h"
#include "winapi/portable/band_builder.h"

namespace {

// Spans are half-open, [left, right), and row y reaches down to y + 1, so {0, 5} alone at row 0
// gives the rectangle {0, 0, 5, 1}. With single set, only the first span is passed on.
struct Row {
  std::int32_t y;
  std::vector<std::pair<std::int32_t, std::int32_t>> spans;
  bool single = false;  // added through AddRow, the one-span path
};

// The rectangles in expected are compared in order: bands from top to bottom, and from left to
// right within a band.
struct Case {
  const char* name;
  std::vector<Row> rows;
  rt::Rects expected;
};

// Rows go in from top to bottom. A band grows only while the next row lies directly below it and
// has the same spans once touching ones are joined and empty ones dropped: {0, 5}, {5, 9}
// continues a band of {0, 9}, but rows -3 and -1 stay apart because row -2 is missing.
TEST(BandBuilder, GivesTheOneBandedFormOfEachRowSequence) {
  // clang-format off
  const std::vector<Case> cases = {
    {"a repeated row widens the band",
     {{0, {{0, 5}, {7, 9}}}, {1, {{0, 5}, {7, 9}}}},
     {{0, 0, 5, 2}, {7, 0, 9, 2}}},
    {"a row that differs in its last span",
     {{0, {{0, 5}, {7, 9}}}, {1, {{0, 5}, {7, 10}}}},
     {{0, 0, 5, 1}, {7, 0, 9, 1}, {0, 1, 5, 2}, {7, 1, 10, 2}}},
    {"a row with fewer spans than the band above",
     {{0, {{0, 5}, {7, 9}}}, {1, {{0, 5}}}},
     {{0, 0, 5, 1}, {7, 0, 9, 1}, {0, 1, 5, 2}}},
    {"a row with more spans than the band above",
     {{0, {{0, 5}}}, {1, {{0, 5}, {7, 9}}}},
     {{0, 0, 5, 1}, {0, 1, 5, 2}, {7, 1, 9, 2}}},
    {"touching spans are joined before the comparison",
     {{0, {{0, 9}}}, {1, {{0, 5}, {5, 9}}}},
     {{0, 0, 9, 2}}},
    {"empty spans are dropped",
     {{0, {{0, 5}, {6, 6}, {7, 9}}}, {1, {{0, 5}, {7, 9}}}},
     {{0, 0, 5, 2}, {7, 0, 9, 2}}},
    {"an empty row ends the band",
     {{0, {{0, 5}}}, {1, {}}, {2, {{0, 5}}}},
     {{0, 0, 5, 1}, {0, 2, 5, 3}}},
    {"a skipped row ends the band",
     {{-3, {{0, 5}}}, {-1, {{0, 5}}}},
     {{0, -3, 5, -2}, {0, -1, 5, 0}}},
    {"one-span rows and general rows join one band",
     {{0, {{0, 5}}, true}, {1, {{0, 5}}}, {2, {{0, 5}}, true}},
     {{0, 0, 5, 3}}},
    {"a one-span row like the last span of a band of two",
     {{0, {{0, 2}, {3, 5}}}, {1, {{3, 5}}, true}, {2, {{3, 5}}}},
     {{0, 0, 2, 1}, {3, 0, 5, 1}, {3, 1, 5, 3}}},
    {"an empty one-span row ends the band",
     {{0, {{0, 5}}, true}, {1, {{4, 4}}, true}, {2, {{0, 5}}, true}},
     {{0, 0, 5, 1}, {0, 2, 5, 3}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own builder, because Finish is called on an rvalue and no band may carry
    // over into the next case.
    winapi::BandBuilder bands;
    for (const Row& row : c.rows) {
      if (row.single) {
        // front() needs a span to exist, so an empty row on this path is written {4, 4}, while the
        // general path also takes a row with no spans.
        bands.AddRow(row.y, row.spans.front().first, row.spans.front().second);
        continue;
      }
      bands.BeginRow(row.y);
      for (const auto& [left, right] : row.spans) bands.Add(left, right);
      bands.EndRow();
    }
    EXPECT_EQ(std::move(bands).Finish().rects, c.expected);
  }
}

}  // namespace
