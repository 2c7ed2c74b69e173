/*
 * Reduces regions to rows of spans so that tests can compare and check them. SamePixels passes
 * both sides through Pixels, so the same shape cut into different rectangles still counts as
 * equal. Banded instead takes the rectangles in their stored order and judges how they are cut,
 * not which pixels they hold, so a test of both needs both calls.
 */
#pragma once
// Checks on regions: the same pixels, and the banding every region must keep.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <span>
#include <sstream>
#include <utility>
#include <vector>

#include "runtime/display/region.h"

namespace region_checks {

using Row = std::vector<std::pair<std::int32_t, std::int32_t>>;  // spans [left, right), joined

// A region's pixels, row by row, whatever rectangles hold them.
inline std::map<std::int32_t, Row> Pixels(std::span<const rt::Rect> rects) {
  std::map<std::int32_t, Row> rows;
  for (const rt::Rect& rect : rects) {
    // Skipping rectangles without width keeps empty rows out of the map, so a row without pixels
    // is always a missing key and the maps can be compared directly.
    if (rect.left >= rect.right) continue;
    for (std::int32_t y = rect.top; y < rect.bottom; ++y)
      rows[y].emplace_back(rect.left, rect.right);
  }
  for (auto& [y, row] : rows) {
    // Sorted by left edge, the spans join in one pass: {0, 5}, {3, 7}, {5, 9} become {0, 9}. The
    // maximum below keeps an inner span, such as {2, 4} after {0, 9}, from shortening the joined
    // one.
    std::sort(row.begin(), row.end());
    Row joined;
    for (const auto& span : row) {
      if (!joined.empty() && span.first <= joined.back().second) {
        joined.back().second = std::max(joined.back().second, span.second);
      } else {
        joined.push_back(span);
      }
    }
    row = std::move(joined);
  }
  return rows;
}

inline std::string Describe(const Row& row) {
  std::ostringstream out;
  for (const auto& [left, right] : row) out << " [" << left << ", " << right << ")";
  return row.empty() ? " nothing" : out.str();
}

inline ::testing::AssertionResult SamePixels(const rt::Region& region,
                                             const std::vector<rt::Rect>& expected) {
  const auto got = Pixels(region.rects);
  const auto want = Pixels(expected);
  if (got == want) return ::testing::AssertionSuccess();
  // Walks both maps in step, taking the lower y of the two each time, so that a row present on one
  // side only is compared with an empty one. With rows 0 and 2 against 0 and 1, the second step is
  // y = 1, where the region holds nothing.
  for (auto g = got.begin(), w = want.begin(); g != got.end() || w != want.end();) {
    const std::int32_t y = g == got.end()    ? w->first
                           : w == want.end() ? g->first
                                             : std::min(g->first, w->first);
    const Row none;
    const Row& gotRow = g != got.end() && g->first == y ? g->second : none;
    const Row& wantRow = w != want.end() && w->first == y ? w->second : none;
    if (gotRow != wantRow) {
      return ::testing::AssertionFailure()
             << "row " << y << " holds" << Describe(gotRow) << ", expected" << Describe(wantRow);
    }
    if (g != got.end() && g->first == y) ++g;
    if (w != want.end() && w->first == y) ++w;
  }
  return ::testing::AssertionFailure();
}

// Bands run top to bottom without overlapping; within a band every rectangle has the band's top
// and bottom, holds pixels, and lies left of the next without touching it; two bands that meet
// differ, or they would be one.
inline ::testing::AssertionResult Banded(const rt::Region& region) {
  const rt::Rects& rects = region.rects;
  Row previousBand;
  std::int32_t previousBottom = 0;
  for (std::size_t start = 0; start < rects.size();) {
    std::size_t end = start;
    Row band;
    while (end < rects.size() && rects[end].top == rects[start].top) {
      const rt::Rect& rect = rects[end];
      if (rect.bottom != rects[start].bottom || rect.left >= rect.right ||
          rect.top >= rect.bottom) {
        return ::testing::AssertionFailure()
               << "rectangle " << end << " is empty or leaves its band";
      }
      // Equality counts as touching: {0, 5} followed by {5, 9} must be a single rectangle.
      if (!band.empty() && rect.left <= band.back().second) {
        return ::testing::AssertionFailure() << "rectangle " << end << " touches the one before";
      }
      band.emplace_back(rect.left, rect.right);
      ++end;
    }
    // The first band has none above it, and comparing it with the initial previousBottom of 0
    // would reject a region that starts at a negative row.
    if (start > 0 && rects[start].top < previousBottom) {
      return ::testing::AssertionFailure()
             << "band at rectangle " << start << " overlaps the one above";
    }
    // Equal spans are allowed across a gap: bands 0 to 1 and 2 to 3 may both hold {0, 5}, but
    // bands 0 to 1 and 1 to 2 may not.
    if (start > 0 && rects[start].top == previousBottom && band == previousBand) {
      return ::testing::AssertionFailure()
             << "band at rectangle " << start << " repeats the one above";
    }
    previousBand = std::move(band);
    previousBottom = rects[start].bottom;
    start = end;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace region_checks
