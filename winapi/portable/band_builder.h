#pragma once
// Builds a y-x banded region row by row, top to bottom.
//
// Each row comes as its spans of pixels, sorted by their left edge and not overlapping. Empty spans
// are dropped, touching ones joined, and a row with the same spans as the row just above it
// widens that row's band, so that every set of pixels gives one and the same region.

#include <cstdint>
#include <span>
#include <vector>

#include "runtime/gui/region.h"

namespace winapi {

struct Span {
  std::int32_t left = 0;
  std::int32_t right = 0;  // exclusive
};

class BandBuilder {
 public:
  // Room for `rects` rectangles, to spare the region's growth.
  explicit BandBuilder(std::size_t rects = 0) { region_.rects.reserve(rects); }

  // Rows must come in increasing y.
  void AddRow(std::int32_t y, std::span<const Span> spans);
  rt::Region Finish() &&;

 private:
  // Whether the row written from `rowStart` on repeats the last band and touches it.
  bool ExtendsLastBand(std::int32_t y, std::size_t rowStart) const;

  rt::Region region_;
  std::size_t bandStart_ = 0;  // index of the last band's first rectangle
};

}  // namespace winapi
