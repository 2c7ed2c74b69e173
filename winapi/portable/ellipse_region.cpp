#include "winapi/portable/ellipse_region.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "winapi/portable/coordinate_range.h"

namespace winapi {
namespace {

// Like Windows, the region covers the pixel columns left .. right - 2 and the rows
// top .. bottom - 2: the ellipse leaves out the rectangle's last column and row. Across those
// pixels, a = the width - 1 and b = the height - 1 of the ellipse's pixel box.

// Rows of equal inset from the box's sides, from the middle row outwards: run k holds the rows up
// to ends[k] (exclusive, counted from the middle row) and stands insets[k] pixels in.
struct InsetRuns {
  explicit InsetRuns(std::size_t rows)
      : storage(std::make_unique_for_overwrite<std::int32_t[]>(2 * rows)),
        insets(storage.get()),
        ends(storage.get() + rows) {}

  // Row `row` and those between it and the last run have `inset`.
  void Put(std::size_t row, std::int32_t inset) {
    if (insets[count - 1] != inset) insets[count++] = inset;
    ends[count - 1] = static_cast<std::int32_t>(row + 1);
  }

  std::unique_ptr<std::int32_t[]> storage;  // one allocation: the insets, then the ends
  std::int32_t* insets;
  std::int32_t* ends;
  std::size_t count = 0;
};

// The outline is traced with an integer error term (the rasterising method published by
// A. Zingl, without its correction for thin ellipses, which Windows does not make) through one
// quadrant, from the middle row outwards, up to `rows` rows. A row's inset is the column the trace
// stands on when it steps into that row. Fills `runs` with the rows it reaches, the middle row
// first, and answers how many it reached; a row stepped into as the trace passes the middle
// column holds a column beyond the middle.
//
// Near the middle row nearly every step moves a row, further out nearly every step a column, so
// the steps' branches mostly go the way they went before (a branch-free step measured slower).
// The runs are kept inside those branches as the trace goes, in locals, which costs less than a
// second pass over the rows.
std::size_t TraceInsets(std::int64_t a, std::int64_t b, std::size_t rows, InsetRuns& runs) {
  const std::int64_t oddRows = b & 1;  // an even number of rows has two middle rows
  const std::int64_t rowStep = 8 * a * a;
  const std::int64_t columnStep = 8 * b * b;
  std::int64_t dx = 4 * (1 - a) * b * b;
  std::int64_t dy = 4 * (oddRows + 1) * a * a;
  std::int64_t err = dx + dy + oddRows * a * a;
  std::int64_t x = 0;
  std::size_t row = 1;                    // the row the next row step goes into
  const std::int64_t lastColumn = a / 2;  // the trace ends once it passes the middle column
  std::int32_t* const insets = runs.insets;
  std::int32_t* const ends = runs.ends;
  std::size_t run = 0;
  std::int64_t inset = 0;  // the last run's
  insets[0] = 0;
  ends[0] = 1;
  while (row < rows) {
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
    if (nextRow) {
      if (x != inset) {
        insets[++run] = static_cast<std::int32_t>(x);
        inset = x;
      }
      ends[run] = static_cast<std::int32_t>(++row);
    }
    if (x > lastColumn) break;
  }
  runs.count = run + 1;
  return row;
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

// The region from the runs of rows from the middle row down (`lowerMiddle` and on); the rows
// above mirror them, sharing the middle row when the number of rows is odd. Each run makes a band
// below the middle and its mirror image above, written into room of the exact size that the
// region then copies. A region made that size at once would set every rectangle to zero before it
// was written; the room stands on the stack for the ellipses of screen-sized windows, which spares
// an allocation too. Together that was a tenth of a call.
rt::Region Bands(std::int32_t left, std::int32_t right, std::int32_t lowerMiddle,
                 std::int32_t twoMiddleRows, const InsetRuns& runs) {
  const std::int32_t* const insets = runs.insets;
  const std::int32_t* const ends = runs.ends;
  // Row y below the middle mirrors to row `mirror` - y above it. Each run below the middle and its
  // mirror image are written together, field by field: building the rectangles whole and
  // appending them costs more than the trace does.
  const std::int32_t mirror = 2 * lowerMiddle - twoMiddleRows;
  const std::size_t count = 2 * runs.count - 1;
  // Every rectangle is written before it is read: the room is left uninitialised.
  constexpr std::size_t kOnStack = 2048;
  alignas(rt::Rect) std::byte onStack[kOnStack * sizeof(rt::Rect)];
  std::unique_ptr<rt::Rect[]> onHeap;
  rt::Rect* const rects = count <= kOnStack ? reinterpret_cast<rt::Rect*>(onStack)
                                            : (onHeap = std::make_unique<rt::Rect[]>(count)).get();
  rt::Rect* const middleBand = rects + (runs.count - 1);
  const auto set = [](rt::Rect& rect, std::int32_t left, std::int32_t top, std::int32_t right,
                      std::int32_t bottom) {
    rect.left = left;
    rect.top = top;
    rect.right = right;
    rect.bottom = bottom;
  };
  set(*middleBand, left + insets[0], mirror - lowerMiddle - ends[0] + 1, right - 1 - insets[0],
      lowerMiddle + ends[0]);
  for (std::size_t k = 1; k < runs.count; ++k) {
    const std::int32_t from = left + insets[k];
    const std::int32_t to = right - 1 - insets[k];
    const std::int32_t top = lowerMiddle + ends[k - 1];
    const std::int32_t bottom = lowerMiddle + ends[k];
    set(middleBand[k], from, top, to, bottom);
    set(*(middleBand - k), from, mirror - bottom + 1, to, mirror - top + 1);
  }
  return rt::Region{std::vector<rt::Rect>(rects, rects + count)};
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
  const auto rows = static_cast<std::size_t>(b / 2 + 1);  // the middle row and those above it
  const auto middle = static_cast<std::int32_t>(a / 2);
  InsetRuns runs(rows);
  const std::size_t reached = TraceInsets(a, b, rows, runs);
  if (reached < rows) {
    // The trace passed the middle column before it reached the top (only very tall, narrow
    // ellipses): the rows it left, and the one it passed the middle column on, are given the
    // middle column or two, so that the ellipse keeps its full height; the system answers no
    // reliable pixels there.
    if (runs.insets[runs.count - 1] > middle) {
      --runs.count;
      runs.Put(reached - 1, middle);
    }
    runs.Put(rows - 1, middle);
  } else if (2 * runs.insets[runs.count - 1] > a) {
    --runs.count;  // the top row, stepped into beyond the middle column, stays empty
  }
  return Bands(left, right, static_cast<std::int32_t>(top + (b + 1) / 2),
               static_cast<std::int32_t>(b & 1), runs);
}

}  // namespace winapi
