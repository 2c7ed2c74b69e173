// The region calls beyond the system's tables: shapes where the system's answer is not a sound
// one, the limits of the coordinates, and who holds a region.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <map>
#include <optional>
#include <vector>

#include "tests/winapi/region_checks.h"
#include "winapi/winapi.h"

namespace {

using region_checks::Banded;
using region_checks::Pixels;
using region_checks::SamePixels;

std::optional<rt::Region> Take(HRGN handle) {
  std::optional<rt::Region> region = winapi::RegionPixels(handle);
  DeleteObject(handle);
  return region;
}

TEST(EllipticRegion, WithoutWidthOrHeightIsEmpty) {
  struct Case {
    int left, top, right, bottom;
  };
  for (const Case& c : std::vector<Case>{
           {0, 0, 0, 0}, {0, 0, 0, 5}, {0, 0, 7, 0}, {3, 3, 3, 9}, {9, 3, -4, 3}, {-2, 8, -2, 1}}) {
    SCOPED_TRACE(testing::Message() << c.left << " " << c.top << " " << c.right << " " << c.bottom);
    const std::optional<rt::Region> region =
        Take(CreateEllipticRgn(c.left, c.top, c.right, c.bottom));
    ASSERT_TRUE(region.has_value());
    EXPECT_TRUE(region->Empty());
  }
}

// Where the system's trace of a tall, narrow ellipse stops short of the top, ours keeps the
// ellipse's full height: every row of its box holds pixels, centred, widest at the middle and
// never wider further out.
TEST(EllipticRegion, TallNarrowEllipsesKeepTheirFullHeight) {
  struct Case {
    int width, height;
  };
  for (const Case& c : std::vector<Case>{{3, 41}, {4, 100}, {5, 19}, {6, 1000}, {7, 300}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    const int left = 10, top = -20;
    const std::optional<rt::Region> region =
        Take(CreateEllipticRgn(left, top, left + c.width, top + c.height));
    ASSERT_TRUE(region.has_value());
    EXPECT_TRUE(Banded(*region));
    const auto rows = Pixels(region->rects);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.height - 1));
    ASSERT_EQ(rows.begin()->first, top);

    std::map<int, int> widestAt;  // twice the distance from the middle -> widest row there
    for (const auto& [y, spans] : rows) {
      ASSERT_EQ(spans.size(), 1u) << "row " << y;
      const auto [from, to] = spans.front();
      EXPECT_EQ(from - left, left + c.width - 1 - to) << "row " << y << " is not centred";
      const int distance = std::abs(2 * y - (2 * top + c.height - 2));
      widestAt[distance] = std::max(widestAt[distance], to - from);
    }
    EXPECT_EQ(widestAt.begin()->second, c.width - 1);
    for (auto inner = widestAt.begin(), outer = std::next(inner); outer != widestAt.end();
         ++inner, ++outer) {
      EXPECT_LE(outer->second, inner->second) << "at " << outer->first << " half-rows out";
    }
  }
}

TEST(EllipticRegion, LargeEllipsesStayBandedAndSymmetric) {
  const std::optional<rt::Region> region = Take(CreateEllipticRgn(-1000, -1500, 2001, 1500));
  ASSERT_TRUE(region.has_value());
  EXPECT_TRUE(Banded(*region));
  const auto rows = Pixels(region->rects);
  ASSERT_EQ(rows.size(), 2999u);  // rows -1500 .. 1498, about row -1
  for (const auto& [y, spans] : rows) {
    ASSERT_EQ(spans.size(), 1u) << "row " << y;
    EXPECT_EQ(spans.front().first + 1000, 2000 - spans.front().second) << "row " << y;
    EXPECT_EQ(spans, rows.at(-2 - y)) << "row " << y;
  }
  EXPECT_EQ(rows.at(-1).front(), std::make_pair(-1000, 2000));
}

TEST(RegionLimits, CoordinatesBeyondTwoToThe27thFail) {
  const int limit = 1 << 27;
  EXPECT_EQ(CreateEllipticRgn(0, 0, limit + 1, 10), nullptr);
  EXPECT_EQ(CreateEllipticRgn(-limit - 1, 0, 5, 10), nullptr);
  const POINT beyond[] = {{0, 0}, {10, 0}, {5, -limit - 1}};
  EXPECT_EQ(CreatePolygonRgn(beyond, 3, WINDING), nullptr);

  // At the limit itself the answer is exact: the crossings of row 1 are 2^27 / 3 from the ends,
  // rounded up.
  const POINT wide[] = {{-limit, 0}, {limit, 0}, {0, 3}};
  const std::optional<rt::Region> region = Take(CreatePolygonRgn(wide, 3, ALTERNATE));
  ASSERT_TRUE(region.has_value());
  const int third = limit / 3;  // 44739242.67, rounded down
  EXPECT_TRUE(SamePixels(*region, {{-limit, 0, limit, 1},
                                   {-limit + third + 1, 1, limit - third, 2},
                                   {-limit + 2 * third + 2, 2, limit - 2 * third - 1, 3}}));
}

TEST(RegionLimits, AnEllipseTooLargeToTraceExactlyFails) {
  EXPECT_EQ(CreateEllipticRgn(0, 0, 2'000'000, 2'000'000), nullptr);
}

TEST(PolygonRegion, BadCountsAndPointsFail) {
  const POINT points[] = {{0, 0}, {10, 0}, {5, 5}};
  EXPECT_EQ(CreatePolygonRgn(points, -1, WINDING), nullptr);
  EXPECT_EQ(CreatePolygonRgn(nullptr, 3, WINDING), nullptr);
  const std::optional<rt::Region> none = Take(CreatePolygonRgn(nullptr, 0, ALTERNATE));
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->Empty());
}

TEST(RegionHandles, ARegionIsHeldUntilDeletedOnce) {
  const HRGN first = CreateEllipticRgn(0, 0, 10, 10);
  const HRGN second = CreateEllipticRgn(0, 0, 10, 10);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_TRUE(winapi::RegionPixels(first).has_value());

  EXPECT_EQ(DeleteObject(first), 1);
  EXPECT_FALSE(winapi::RegionPixels(first).has_value());
  EXPECT_EQ(DeleteObject(first), 0);  // a stale handle finds nothing
  EXPECT_TRUE(winapi::RegionPixels(second).has_value());
  EXPECT_EQ(DeleteObject(second), 1);

  EXPECT_EQ(DeleteObject(nullptr), 0);
  EXPECT_FALSE(winapi::RegionPixels(nullptr).has_value());
}

}  // namespace
