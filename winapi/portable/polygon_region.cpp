#include "winapi/portable/polygon_region.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "winapi/portable/band_builder.h"
#include "winapi/portable/coordinate_range.h"

namespace winapi {
namespace {

// As on Windows, row y meets the outline along the line y itself: an edge from its upper end
// (x1, y1) to its lower end (x2, y2) crosses the rows y1 .. y2 - 1, each at its exact x there
// rounded up, and a span runs from one crossing up to, not including, the next. A closed outline
// crosses every row between its top and bottom.
//
// An edge that is not horizontal, stepped from row to row without a division:
// x = x1 + ceil((y - y1) (x2 - x1) / (y2 - y1)) is kept with its remainder
// (x - x1) (y2 - y1) - (y - y1) (x2 - x1), which stays in [0, y2 - y1).
struct Edge {
  std::int64_t top = 0;     // y1
  std::int64_t bottom = 0;  // y2
  std::int64_t x = 0;       // where it crosses the current row
  std::int64_t remainder = 0;
  std::int64_t height = 0;         // y2 - y1
  std::int64_t step = 0;           // floor((x2 - x1) / (y2 - y1))
  std::int64_t stepRemainder = 0;  // (x2 - x1) - step (y2 - y1), in [0, y2 - y1)
  int winding = 0;                 // +1 for an edge drawn downwards, -1 upwards

  // Without a branch: whether the remainder wraps follows no pattern a processor could predict.
  void NextRow() {
    x += step;
    remainder -= stepRemainder;
    const std::int64_t wrapped = remainder >> 63;  // -1 when it went below 0, else 0
    remainder += height & wrapped;
    x -= wrapped;
  }
};

Edge MakeEdge(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, int winding) {
  const std::int64_t height = y2 - y1;
  const std::int64_t width = x2 - x1;
  std::int64_t step = width / height;
  if (step * height > width) --step;  // rounded down, also for a negative width
  return {y1, y2, x1, 0, height, step, width - step * height, winding};
}

// The edges by their top row.
std::vector<Edge> Edges(std::span<const POINT> points) {
  std::vector<Edge> edges;
  edges.reserve(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    const POINT& from = points[i];
    const POINT& to = points[i + 1 == points.size() ? 0 : i + 1];
    if (from.y == to.y) continue;
    edges.push_back(from.y < to.y ? MakeEdge(from.x, from.y, to.x, to.y, 1)
                                  : MakeEdge(to.x, to.y, from.x, from.y, -1));
  }
  // Edges that start on the same row may come in any order: each row sorts them by crossing.
  std::sort(edges.begin(), edges.end(), [](const Edge& p, const Edge& q) { return p.top < q.top; });
  return edges;
}

// The spans of a row whose edges are sorted by their crossings; each edge then steps on to the
// next row. A row crosses a closed outline an even number of times, so that alternate filling
// takes the crossings in pairs.
template <bool kWinding>
void FillRow(std::int32_t y, std::span<Edge> active, BandBuilder& bands) {
  bands.BeginRow(y);
  if constexpr (kWinding) {
    int turns = 0;
    std::int64_t start = 0;
    for (Edge& edge : active) {
      const int before = turns;
      turns += edge.winding;
      if (before == 0) start = edge.x;
      if (turns == 0)
        bands.Add(static_cast<std::int32_t>(start), static_cast<std::int32_t>(edge.x));
      edge.NextRow();
    }
  } else {
    for (std::size_t i = 0; i + 1 < active.size(); i += 2) {
      Edge& from = active[i];
      Edge& to = active[i + 1];
      bands.Add(static_cast<std::int32_t>(from.x), static_cast<std::int32_t>(to.x));
      from.NextRow();
      to.NextRow();
    }
  }
  bands.EndRow();
}

// The rows from y up to `end` crossed by two edges only, which then bound the one span of each
// row whatever the fill mode, since a closed outline winds one way down and the other way up.
void FillPairRows(std::int64_t y, std::int64_t end, Edge& first, Edge& second, BandBuilder& bands) {
  for (; y < end; ++y) {
    bands.AddRow(static_cast<std::int32_t>(y),
                 static_cast<std::int32_t>(std::min(first.x, second.x)),
                 static_cast<std::int32_t>(std::max(first.x, second.x)));
    first.NextRow();
    second.NextRow();
  }
}

// Edges sorted by x stay nearly sorted from row to row: they change places only where they
// cross, so an insertion sort costs one comparison an edge.
void SortByCrossing(std::vector<Edge>& active) {
  for (std::size_t i = 1; i < active.size(); ++i) {
    if (active[i - 1].x <= active[i].x) continue;
    Edge edge = active[i];
    std::size_t j = i;
    for (; j > 0 && active[j - 1].x > edge.x; --j) active[j] = active[j - 1];
    active[j] = edge;
  }
}

}  // namespace

std::optional<rt::Region> PolygonRegion(std::span<const POINT> points, int fillMode) {
  for (const POINT& point : points) {
    if (!InCoordinateRange(point.x) || !InCoordinateRange(point.y)) return std::nullopt;
  }
  const std::vector<Edge> edges = Edges(points);
  if (edges.empty()) return rt::Region{};
  std::int64_t bottom = edges.front().bottom;
  std::int64_t crossings = 0;
  for (const Edge& edge : edges) {
    bottom = std::max(bottom, edge.bottom);
    crossings += edge.height;
  }
  const std::int64_t top = edges.front().top;

  const auto fill = fillMode == WINDING ? FillRow<true> : FillRow<false>;
  // Each span of a row takes two of its crossings, so the region holds at most half as many
  // rectangles as the edges cross rows: room for that many at once spares the region growing,
  // step by step, through ever larger blocks that the allocator takes from the system and gives
  // back at every call.
  BandBuilder bands(static_cast<std::size_t>(std::min<std::int64_t>(crossings / 2, 1 << 16)));
  std::vector<Edge> active;
  active.reserve(edges.size());
  std::size_t next = 0;            // the first edge not yet active
  std::int64_t firstEnd = bottom;  // the first row that an active edge no longer crosses
  for (std::int64_t y = top; y < bottom;) {
    if (y == firstEnd) {
      std::erase_if(active, [y](const Edge& edge) { return edge.bottom <= y; });
      firstEnd = bottom;
      for (const Edge& edge : active) firstEnd = std::min(firstEnd, edge.bottom);
    }
    for (; next < edges.size() && edges[next].top == y; ++next) {
      active.push_back(edges[next]);
      firstEnd = std::min(firstEnd, edges[next].bottom);
    }
    if (active.size() == 2) {
      // Until the next edge starts or one of the two ends.
      const std::int64_t end = next < edges.size() ? std::min(firstEnd, edges[next].top) : firstEnd;
      FillPairRows(y, end, active[0], active[1], bands);
      y = end;
      continue;
    }
    SortByCrossing(active);
    fill(static_cast<std::int32_t>(y), active, bands);
    ++y;
  }
  return std::move(bands).Finish();
}

}  // namespace winapi
