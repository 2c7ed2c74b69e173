#include "winapi/portable/ellipse_region.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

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
// trace stands on when it steps into that row. Fills insets[0 ..] with the inset of every row it
// reaches, the middle row first, up to insets.size() rows, and answers how many it reached; a row
// stepped into as the trace passes the middle column stays empty.
//
// Each step is taken without branches: whether the trace moves a row, a column or both changes
// from step to step in no pattern a processor could predict.
std::size_t TraceInsets(std::int64_t a, std::int64_t b, std::span<std::int32_t> insets) {
  const std::int64_t oddRows = b & 1;  // an even number of rows has two middle rows
  const std::int64_t rowStep = 8 * a * a;
  const std::int64_t columnStep = 8 * b * b;
  std::int64_t dx = 4 * (1 - a) * b * b;
  std::int64_t dy = 4 * (oddRows + 1) * a * a;
  std::int64_t err = dx + dy + oddRows * a * a;
  std::int64_t x = 0;
  std::size_t row = 1;
  const std::int64_t lastColumn = a / 2;  // the trace ends once it passes the middle column
  insets[0] = 0;
  while (row < insets.size()) {
    const std::int64_t e2 = 2 * err;
    const bool nextRow = e2 <= dy;
    const bool nextColumn = e2 >= dx;
    if (nextRow) {
      dy += rowStep;
      err += dy;
    }
    if (nextColumn) {
      dx += columnStep;
      err += dx;
      ++x;
    }
    insets[row] = static_cast<std::int32_t>(x);  // kept only when the trace moved a row
    row += nextRow;
    if (x > lastColumn) break;
  }
  return std::min(row, insets.size());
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

// The region from the insets of the rows from the middle row down (`lowerMiddle` and on); the rows
// above mirror them, sharing the middle row when the number of rows is odd. Rows of equal inset
// make one band. The runs of equal insets are found first, without branches, so that the
// rectangles can be written straight into a region of the exact size.
rt::Region Bands(std::int32_t left, std::int32_t right, std::int32_t lowerMiddle,
                 std::int32_t twoMiddleRows, std::span<std::int32_t> insets,
                 std::span<std::int32_t> ends) {
  // insets[k] and ends[k] become the inset and the end row of run k (rows from the middle).
  std::size_t run = 0;
  std::int32_t previous = insets[0];
  ends[0] = 1;
  for (std::size_t i = 1; i < insets.size(); ++i) {
    const std::int32_t inset = insets[i];
    run += inset != previous;
    previous = inset;
    insets[run] = inset;
    ends[run] = static_cast<std::int32_t>(i + 1);
  }
  const std::size_t runs = run + 1;

  // Row y below the middle mirrors to row `mirror` - y above it. Each run below the middle and its
  // mirror image are written together, field by field: building the rectangles whole and
  // appending them costs more than the trace does.
  const std::int32_t mirror = 2 * lowerMiddle - twoMiddleRows;
  std::vector<rt::Rect> rects(2 * runs - 1);
  rt::Rect* const middleBand = rects.data() + (runs - 1);
  const auto set = [](rt::Rect& rect, std::int32_t left, std::int32_t top, std::int32_t right,
                      std::int32_t bottom) {
    rect.left = left;
    rect.top = top;
    rect.right = right;
    rect.bottom = bottom;
  };
  set(*middleBand, left + insets[0], mirror - lowerMiddle - ends[0] + 1, right - 1 - insets[0],
      lowerMiddle + ends[0]);
  for (std::size_t k = 1; k < runs; ++k) {
    const std::int32_t from = left + insets[k];
    const std::int32_t to = right - 1 - insets[k];
    const std::int32_t top = lowerMiddle + ends[k - 1];
    const std::int32_t bottom = lowerMiddle + ends[k];
    set(middleBand[k], from, top, to, bottom);
    set(*(middleBand - k), from, mirror - bottom + 1, to, mirror - top + 1);
  }
  return rt::Region{std::move(rects)};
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
  // Rows on either side of the middle. When the trace passes the middle column before it reaches
  // the top (only very tall, narrow ellipses), the rows it left are given the middle column or
  // two, so that the ellipse keeps its full height; the system answers no reliable pixels there.
  const std::int64_t halfRows = b / 2;
  const std::int64_t middle = a / 2;
  // One allocation holds the insets of the rows and, after them, the runs' ends.
  const auto rows = static_cast<std::size_t>(halfRows + 1);
  const auto work = std::make_unique_for_overwrite<std::int32_t[]>(2 * rows);
  const std::span<std::int32_t> insets(work.get(), rows);
  const std::size_t reached = TraceInsets(a, b, insets);
  if (reached < rows) {
    insets[reached - 1] =
        static_cast<std::int32_t>(std::min<std::int64_t>(insets[reached - 1], middle));
    std::fill(insets.begin() + static_cast<std::ptrdiff_t>(reached), insets.end(), middle);
  }
  // Insets only grow outwards; rows whose span would be empty (2 inset > a) are the outermost.
  const auto filled = std::partition_point(insets.begin(), insets.end(),
                                           [a](std::int32_t inset) { return 2 * inset <= a; });
  const auto filledRows = static_cast<std::size_t>(filled - insets.begin());
  return Bands(left, right, static_cast<std::int32_t>(top + (b + 1) / 2),
               static_cast<std::int32_t>(b & 1), insets.first(filledRows),
               std::span(work.get() + rows, filledRows));
}

}  // namespace winapi
