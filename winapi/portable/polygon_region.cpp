#include "winapi/portable/polygon_region.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "winapi/portable/band_builder.h"
#include "winapi/portable/coordinate_range.h"

namespace winapi {
namespace {

// An edge that is not horizontal, from its upper end (x1, y1) to its lower end (x2, y2).
struct Edge {
  std::int64_t x1 = 0;
  std::int64_t y1 = 0;
  std::int64_t x2 = 0;
  std::int64_t y2 = 0;
  int winding = 0;  // +1 for an edge drawn downwards, -1 upwards
};

struct Crossing {
  std::int64_t x = 0;
  int winding = 0;
};

std::int64_t CeilDiv(std::int64_t n, std::int64_t d) {  // d > 0
  return n >= 0 ? (n + d - 1) / d : -(-n / d);
}

// As on Windows, row y meets the outline along the line y itself: an edge crosses the rows
// y1 .. y2 - 1, each at its exact x there rounded up, and a span runs from one crossing up to, not
// including, the next. A closed outline crosses every row between its top and bottom.
std::int64_t CrossingX(const Edge& edge, std::int64_t y) {
  return edge.x1 + CeilDiv((y - edge.y1) * (edge.x2 - edge.x1), edge.y2 - edge.y1);
}

std::vector<Edge> Edges(std::span<const POINT> points) {
  std::vector<Edge> edges;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const POINT& from = points[i];
    const POINT& to = points[(i + 1) % points.size()];
    if (from.y == to.y) continue;
    if (from.y < to.y) {
      edges.push_back({from.x, from.y, to.x, to.y, 1});
    } else {
      edges.push_back({to.x, to.y, from.x, from.y, -1});
    }
  }
  std::sort(edges.begin(), edges.end(), [](const Edge& p, const Edge& q) { return p.y1 < q.y1; });
  return edges;
}

void FillRow(std::vector<Crossing>& crossings, bool winding, std::vector<Span>& spans) {
  std::sort(crossings.begin(), crossings.end(),
            [](const Crossing& p, const Crossing& q) { return p.x < q.x; });
  spans.clear();
  int turns = 0;
  std::int64_t start = 0;
  for (std::size_t i = 0; i < crossings.size(); ++i) {
    const int before = turns;
    turns = winding ? turns + crossings[i].winding : (turns + 1) % 2;
    if (before == 0 && turns != 0) start = crossings[i].x;
    if (before != 0 && turns == 0) {
      spans.push_back(
          {static_cast<std::int32_t>(start), static_cast<std::int32_t>(crossings[i].x)});
    }
  }
}

}  // namespace

std::optional<rt::Region> PolygonRegion(std::span<const POINT> points, int fillMode) {
  for (const POINT& point : points) {
    if (!InCoordinateRange(point.x) || !InCoordinateRange(point.y)) return std::nullopt;
  }
  const std::vector<Edge> edges = Edges(points);
  if (edges.empty()) return rt::Region{};
  std::int64_t bottom = edges.front().y2;
  for (const Edge& edge : edges) bottom = std::max(bottom, edge.y2);

  const bool winding = fillMode == WINDING;
  BandBuilder bands;
  std::vector<const Edge*> active;
  std::vector<Crossing> crossings;
  std::vector<Span> spans;
  std::size_t next = 0;  // the first edge not yet active
  for (std::int64_t y = edges.front().y1; y < bottom; ++y) {
    std::erase_if(active, [y](const Edge* edge) { return edge->y2 <= y; });
    while (next < edges.size() && edges[next].y1 == y) active.push_back(&edges[next++]);
    crossings.clear();
    for (const Edge* edge : active) crossings.push_back({CrossingX(*edge, y), edge->winding});
    FillRow(crossings, winding, spans);
    bands.AddRow(static_cast<std::int32_t>(y), spans);
  }
  return std::move(bands).Finish();
}

}  // namespace winapi
