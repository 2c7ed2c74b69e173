#include "winapi/portable/ellipse_region.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "winapi/portable/band_builder.h"
#include "winapi/portable/coordinate_range.h"

namespace winapi {
namespace {

// Like Windows, the region covers the pixel columns left .. right - 2 and the rows
// top .. bottom - 2: the ellipse leaves out the rectangle's last column and row. Across those
// pixels, a = the width - 1 and b = the height - 1 of the ellipse's pixel box.
//
// The outline is traced with an integer error term (the rasterising method published by
// A. Zingl, without its correction for thin ellipses, which Windows does not make) through one
// quadrant, from the middle row outwards. A row's inset from the box's sides is the column the
// trace stands on when it steps into that row. Answers the inset of every row it reaches, the
// middle row first; a row stepped into as the trace passes the middle column stays empty.
std::vector<std::int64_t> TraceInsets(std::int64_t a, std::int64_t b) {
  const std::int64_t oddRows = b & 1;  // an even number of rows has two middle rows
  std::int64_t dx = 4 * (1 - a) * b * b;
  std::int64_t dy = 4 * (oddRows + 1) * a * a;
  std::int64_t err = dx + dy + oddRows * a * a;
  std::int64_t x = 0;
  std::vector<std::int64_t> insets{0};
  for (;;) {
    const std::int64_t e2 = 2 * err;
    const bool nextRow = e2 <= dy;
    const bool nextColumn = e2 >= dx;
    if (nextRow) {
      dy += 8 * a * a;
      err += dy;
    }
    if (nextColumn) {
      dx += 8 * b * b;
      err += dx;
      ++x;
    }
    if (nextRow) insets.push_back(x);  // past the middle column this row's span is empty
    if (2 * x > a) break;
  }
  return insets;
}

// The trace's numbers stay below 12 (a + 1) (b + 1) (a + b + 2); 16 times that must fit.
bool TraceFits(std::int64_t a, std::int64_t b) {
  const long double bound = 16.0L * static_cast<long double>(a + 1) *
                            static_cast<long double>(b + 1) * static_cast<long double>(a + b + 2);
  return bound < 9.0e18L;
}

rt::Region Rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  if (left >= right || top >= bottom) return {};
  return rt::Region{{{left, top, right, bottom}}};
}

}  // namespace

std::optional<rt::Region> EllipseRegion(int left, int top, int right, int bottom) {
  if (!InCoordinateRange(left) || !InCoordinateRange(top) || !InCoordinateRange(right) ||
      !InCoordinateRange(bottom)) {
    return std::nullopt;
  }
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const std::int64_t width = std::int64_t{right} - left;
  const std::int64_t height = std::int64_t{bottom} - top;

  // An ellipse with no width or no height has no pixels. (Wine's answer here is a one-pixel line
  // just outside the rectangle, from the rule below.)
  if (width == 0 || height == 0) return rt::Region{};
  // Too narrow to trace: the pixel box itself, empty for a width or height of 1.
  if (width <= 2 || height <= 2) return Rectangle(left, top, right - 1, bottom - 1);

  const std::int64_t a = width - 2;
  const std::int64_t b = height - 2;
  if (!TraceFits(a, b)) return std::nullopt;
  std::vector<std::int64_t> insets = TraceInsets(a, b);
  // Rows on either side of the middle. When the trace passes the middle column before it reaches
  // the top (only very tall, narrow ellipses), the rows it left are given the middle column or
  // two, so that the ellipse keeps its full height; the system answers no reliable pixels there.
  const std::int64_t halfRows = b / 2;
  const std::int64_t middle = a / 2;
  if (static_cast<std::int64_t>(insets.size()) <= halfRows) {
    insets.back() = std::min(insets.back(), middle);
    insets.resize(halfRows + 1, middle);
  }
  insets.resize(halfRows + 1);  // never more rows than the box holds

  const std::int64_t lowerMiddle = top + (b + 1) / 2;
  const std::int64_t upperMiddle = lowerMiddle - (b & 1);
  BandBuilder bands;
  for (std::int64_t y = top; y <= bottom - 2; ++y) {
    const std::int64_t fromMiddle = y <= upperMiddle ? upperMiddle - y : y - lowerMiddle;
    const std::int64_t inset = insets[fromMiddle];
    const Span span{static_cast<std::int32_t>(left + inset),
                    static_cast<std::int32_t>(right - 1 - inset)};
    bands.AddRow(static_cast<std::int32_t>(y), {&span, 1});
  }
  return std::move(bands).Finish();
}

}  // namespace winapi
