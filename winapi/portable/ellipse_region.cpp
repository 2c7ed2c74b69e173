#include "winapi/portable/ellipse_region.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "winapi/portable/coordinate_range.h"

namespace winapi {
namespace {

// Like Windows, the region covers the pixel columns left .. right - 2 and the rows
// top .. bottom - 2: the ellipse leaves out the rectangle's last column and row. Across those
// pixels, a = the width - 1 and b = the height - 1 of the ellipse's pixel box.

// Rows of equal inset from the box's sides, from the middle row outwards: run k stands
// runs[k].inset pixels in and holds the rows up to runs[k].end (exclusive, counted from the middle
// row). Each run's two numbers stand side by side, so that one load takes two runs.
struct InsetRun {
  std::int32_t inset;
  std::int32_t end;
};

struct InsetRuns {
  explicit InsetRuns(std::size_t rows) : runs(std::make_unique_for_overwrite<InsetRun[]>(rows)) {}

  // Row `row` and those between it and the last run have `inset`.
  void Put(std::size_t row, std::int32_t inset) {
    if (runs[count - 1].inset != inset) runs[count++].inset = inset;
    runs[count - 1].end = static_cast<std::int32_t>(row + 1);
  }

  std::unique_ptr<InsetRun[]> runs;
  std::size_t count = 0;
};

// The outline is traced with an integer error term (the rasterising method published by
// A. Zingl, without its correction for thin ellipses, which Windows does not make) through one
// quadrant, from the middle row outwards, up to `rows` rows. A row's inset is the column the trace
// stands on when it steps into that row. Fills `runs` with the rows it reaches, the middle row
// first, and answers how many it reached; a row stepped into as the trace passes the middle
// column holds a column beyond the middle.
//
// Each step moves a row (when 2 err <= dy), a column (when 2 err >= dx), or both. The trace goes
// in two parts, each a loop around the steps it takes most, so that its branches go the same way
// nearly every time and such a step costs a few instructions (a fifth less time than one loop
// deciding both at every step):
// - while the outline is steeper than 45 degrees (dy < -dx), column by column: the rows it steps
//   up without moving a column (2 err < dx, and then 2 err < dy too), then the step that moves
//   the column;
// - beyond, row by row: the columns it steps along without moving a row (2 err > dy, and then
//   2 err >= dx, or the trace would stand still), then the step that moves the row.
// dx and dy are multiples of 4, so their halves are exact.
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
  InsetRun* const out = runs.runs.get();
  std::size_t run = 0;
  std::int64_t inset = 0;  // the last run's
  out[0] = {0, 1};
  while (row < rows && dy < -dx) {
    const std::int64_t halfDx = dx >> 1;
    const std::size_t from = row;
    while (err < halfDx && row < rows) {
      dy += rowStep;
      err += dy;
      ++row;
    }
    if (row != from) {  // those rows stand x in
      if (x != inset) {
        out[++run].inset = static_cast<std::int32_t>(x);
        inset = x;
      }
      out[run].end = static_cast<std::int32_t>(row);
      if (row == rows) break;
    }
    const bool nextRow = 2 * err <= dy;
    if (nextRow) {
      dy += rowStep;
      err += dy;
    }
    dx += columnStep;
    err += dx;
    ++x;
    if (nextRow) {  // a new run: x has just moved
      out[++run] = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(++row)};
      inset = x;
    }
    if (x > lastColumn) break;
  }
  while (row < rows && x <= lastColumn) {
    const std::int64_t halfDy = dy >> 1;
    while (err > halfDy) {
      dx += columnStep;
      err += dx;
      ++x;
      if (x > lastColumn) break;
    }
    if (x > lastColumn) break;
    const bool nextColumn = 2 * err >= dx;
    dy += rowStep;
    err += dy;
    if (nextColumn) {
      dx += columnStep;
      err += dx;
      ++x;
    }
    if (x != inset) {
      out[++run].inset = static_cast<std::int32_t>(x);
      inset = x;
    }
    out[run].end = static_cast<std::int32_t>(++row);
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

// Four lanes of 32 bits: a rectangle, or two runs.
using Lanes = std::int32_t __attribute__((vector_size(16)));

// The region from the runs of rows from the middle row down (`lowerMiddle` and on); the rows
// above mirror them, sharing the middle row when the number of rows is odd. Each run makes a band
// below the middle and its mirror image above, written straight into the region's rectangles,
// which are made unset (rt::Rects): zeroing them first, or writing them elsewhere and copying
// them in, was a fifth of a call for a screen-sized ellipse.
rt::Region Bands(std::int32_t left, std::int32_t right, std::int32_t lowerMiddle,
                 std::int32_t twoMiddleRows, const InsetRuns& runs) {
  const InsetRun* const run = runs.runs.get();
  // Row y below the middle mirrors to row `mirror` - y above it.
  const std::int32_t mirror = 2 * lowerMiddle - twoMiddleRows;
  const std::size_t count = 2 * runs.count - 1;
  rt::Region region;
  region.rects.resize(count);  // left unset: every rectangle is written below
  rt::Rect* const rects = region.rects.data();
  rt::Rect* const middleBand = rects + (runs.count - 1);
  *middleBand = {left + run[0].inset, mirror - lowerMiddle - run[0].end + 1,
                 right - 1 - run[0].inset, lowerMiddle + run[0].end};
  // Band k comes from runs k - 1 and k, read in one load as (inset, end, inset, end). Below the
  // middle it is (left + inset k, end k - 1, right - 1 - inset k, end k) from the lower middle
  // row, and above it the mirror image, whose top comes from end k and bottom from end k - 1:
  // each is one shuffle of the pair, some lanes negated and a base added. A lane is negated as
  // (v ^ -1) + 1, the + 1 taken into the base. One 16-byte store a rectangle, instead of four,
  // halved the bands' time.
  const Lanes belowBase{left, lowerMiddle, right, lowerMiddle};
  const Lanes belowFlip{0, 0, -1, 0};
  const std::int32_t mirrorBase = mirror - lowerMiddle + 2;
  const Lanes aboveBase{left, mirrorBase, right, mirrorBase};
  const Lanes aboveFlip{0, -1, -1, -1};
  for (std::size_t k = 1; k < runs.count; ++k) {
    Lanes pair;
    std::memcpy(&pair, run + k - 1, sizeof pair);
    const Lanes below = (__builtin_shufflevector(pair, pair, 2, 1, 2, 3) ^ belowFlip) + belowBase;
    const Lanes above = (__builtin_shufflevector(pair, pair, 2, 3, 2, 1) ^ aboveFlip) + aboveBase;
    std::memcpy(static_cast<void*>(middleBand + k), &below, sizeof below);
    std::memcpy(static_cast<void*>(middleBand - k), &above, sizeof above);
  }
  return region;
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
    if (runs.runs[runs.count - 1].inset > middle) {
      --runs.count;
      runs.Put(reached - 1, middle);
    }
    runs.Put(rows - 1, middle);
  } else if (2 * runs.runs[runs.count - 1].inset > a) {
    --runs.count;  // the top row, stepped into beyond the middle column, stays empty
  }
  return Bands(left, right, static_cast<std::int32_t>(top + (b + 1) / 2),
               static_cast<std::int32_t>(b & 1), runs);
}

}  // namespace winapi
