// The ellipse region against a plain reference: the outline traced one step at a time through one
// quadrant, every row's span noted, and the rows joined into bands afterwards. The fast code
// (pieces traced side by side, runs of rows, bands written by lanes) must give the very same
// rectangles for every box: all small ones, thin and negative ones, and many large ones.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "runtime/display/region.h"
#include "winapi/portable/ellipse_region.h"

namespace {

struct Span {
  std::int32_t left, right;
};

// Each row's inset from the box's sides, from the middle row outwards, as the trace steps into it;
// rows it never reaches (very tall, narrow ellipses), and the one it passes the middle column on,
// take the middle column. The top row, reached beyond the middle column, is empty: -1.
std::vector<std::int64_t> ReferenceInsets(std::int64_t a, std::int64_t b) {
  const std::size_t rows = static_cast<std::size_t>(b / 2 + 1);
  const std::int64_t middle = a / 2;
  std::vector<std::int64_t> insets(rows, middle);
  const std::int64_t odd = b & 1;
  std::int64_t dx = 4 * (1 - a) * b * b, dy = 4 * (odd + 1) * a * a;
  std::int64_t err = dx + dy + odd * a * a;
  std::int64_t x = 0;
  std::size_t row = 1;
  insets[0] = 0;
  while (row < rows) {
    const std::int64_t e2 = 2 * err;
    const bool nextRow = e2 <= dy, nextColumn = e2 >= dx;
    if (nextRow) err += dy += 8 * a * a;
    if (nextColumn) {
      err += dx += 8 * b * b;
      ++x;
    }
    if (nextRow) insets[row++] = x;
    if (x > middle) break;
  }
  if (row < rows) {
    insets[row - 1] = std::min(insets[row - 1], middle);
  } else if (2 * insets[rows - 1] > a) {
    insets[rows - 1] = -1;
  }
  return insets;
}

std::vector<rt::Rect> ReferenceEllipse(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  std::vector<std::pair<std::int32_t, Span>> rows;  // y, span; top to bottom
  if (right - left > 2 && bottom - top > 2) {
    const std::int64_t a = right - left - 2, b = bottom - top - 2;
    const std::vector<std::int64_t> insets = ReferenceInsets(a, b);
    // Pixel rows top .. top + b; the middle row, or the two middle rows, have inset 0.
    for (std::int64_t y = 0; y <= b; ++y) {
      const std::int64_t fromMiddle = std::max(2 * y - b, b - 2 * y) / 2;
      const std::int64_t inset = insets[static_cast<std::size_t>(fromMiddle)];
      if (inset < 0) continue;
      rows.push_back({static_cast<std::int32_t>(top + y),
                      {static_cast<std::int32_t>(left + inset),
                       static_cast<std::int32_t>(right - 1 - inset)}});
    }
  } else if (right - left > 1 && bottom - top > 1) {
    for (int y = top; y < bottom - 1; ++y) rows.push_back({y, {left, right - 1}});
  }
  std::vector<rt::Rect> bands;
  for (const auto& [y, span] : rows) {
    if (!bands.empty() && bands.back().bottom == y && bands.back().left == span.left &&
        bands.back().right == span.right) {
      ++bands.back().bottom;
    } else {
      bands.push_back({span.left, y, span.right, y + 1});
    }
  }
  return bands;
}

struct Box {
  int left, top, right, bottom;
};

std::string Describe(const Box& box) {
  std::ostringstream out;
  out << "(" << box.left << ", " << box.top << ", " << box.right << ", " << box.bottom << ")";
  return out.str();
}

// Every box that gives other rectangles than the reference's, up to a few.
std::vector<std::string> Differences(const std::vector<Box>& boxes) {
  std::vector<std::string> found;
  for (const Box& box : boxes) {
    const std::optional<rt::Region> region =
        winapi::EllipseRegion(box.left, box.top, box.right, box.bottom);
    const std::vector<rt::Rect> expected =
        ReferenceEllipse(box.left, box.top, box.right, box.bottom);
    if (!region ||
        !std::equal(region->rects.begin(), region->rects.end(), expected.begin(), expected.end())) {
      found.push_back(Describe(box));
      if (found.size() == 5) break;
    }
  }
  return found;
}

TEST(EllipseReference, EverySmallBoxGivesTheReferenceBands) {
  std::vector<Box> boxes;
  for (int width = 0; width <= 260; ++width) {
    for (int height = 0; height <= 260; ++height) boxes.push_back({-7, 13, width - 7, 13 + height});
  }
  // Corners in the other order, and boxes straddling the origin.
  for (int width = 0; width <= 40; ++width) {
    for (int height = 0; height <= 40; ++height) {
      boxes.push_back({width, height, 0, 0});
      boxes.push_back({-width / 2, 5, width - width / 2, 5 - height});
    }
  }
  EXPECT_EQ(Differences(boxes), std::vector<std::string>{});
}

TEST(EllipseReference, ThinAndLargeBoxesGiveTheReferenceBands) {
  std::vector<Box> boxes{{0, 0, 1920, 1080}, {0, 0, 1000, 1000},
                         {0, 0, 455, 238},   {-30000, -20000, 30000, 20000},
                         {0, 0, 3, 100000},  {0, 0, 100000, 3}};
  for (int side = 1; side <= 8; ++side) {
    for (int length = 1; length <= 3000; length += 7) {
      boxes.push_back({0, 0, side, length});
      boxes.push_back({0, 0, length, side});
    }
  }
  std::mt19937 random(18);
  for (int k = 0; k < 3000; ++k) {
    const int left = static_cast<int>(random() % 20001) - 10000;
    const int top = static_cast<int>(random() % 20001) - 10000;
    const int width = static_cast<int>(random() % 5000), height = static_cast<int>(random() % 5000);
    boxes.push_back({left, top, left + width, top + height});
  }
  EXPECT_EQ(Differences(boxes), std::vector<std::string>{});
}

}  // namespace
