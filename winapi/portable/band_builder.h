#pragma once
// Builds a y-x banded region row by row, top to bottom.
//
// A row comes as its spans of pixels, sorted by their left edge and not overlapping. Empty spans
// are dropped, touching ones joined, and a row with the same spans as the row just above it
// widens that row's band, so that every set of pixels gives one and the same region.
//
// Spans go straight into the region: while a row repeats the band above, each span is only
// compared with the band's rectangle below it, and the row is written out from the first span
// that differs.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/display/region.h"

namespace winapi {

class BandBuilder {
 public:
  // Room for `rects` rectangles, to spare the region's growth.
  explicit BandBuilder(std::size_t rects = 0) { region_.rects.reserve(rects); }

  // Rows must come in increasing y.
  void BeginRow(std::int32_t y);
  void Add(std::int32_t left, std::int32_t right) {  // right is exclusive
    if (left >= right) return;
    if (pending_ && left <= pendingRight_) {
      pendingRight_ = std::max(pendingRight_, right);
      return;
    }
    if (pending_) Emit(pendingLeft_, pendingRight_);
    pending_ = true;
    pendingLeft_ = left;
    pendingRight_ = right;
  }
  void EndRow();

  // A whole row of one span; the same as BeginRow, Add and EndRow, for outlines crossed by two
  // edges, the common case, where it is most of the cost.
  void AddRow(std::int32_t y, std::int32_t left, std::int32_t right) {
    rt::Rects& rects = region_.rects;
    if (left >= right) {
      CloseBand();
      return;
    }
    if (bandBottom_ == y && bandStart_ + 1 == rects.size() && rects.back().left == left &&
        rects.back().right == right) {
      rects.back().bottom = y + 1;
      bandBottom_ = y + 1;
      return;
    }
    bandStart_ = rects.size();
    rects.push_back({left, y, right, y + 1});
    bandBottom_ = y + 1;
  }

  rt::Region Finish() && { return std::move(region_); }

 private:
  // The band above ends: the next row starts a band of its own.
  void CloseBand() {
    bandStart_ = region_.rects.size();
    bandBottom_ = kNoBand;
  }
  // One joined span of the current row.
  void Emit(std::int32_t left, std::int32_t right);
  // Copies the spans of the row that matched the band above into a band of the row's own.
  void StopMatching();

  // No row's y: the bottom of the last band after an empty row, when there is none to widen.
  static constexpr std::int64_t kNoBand = INT64_MIN;

  rt::Region region_;
  // The last band: its rectangles run from bandStart_ to the end, its rows up to bandBottom_
  // (exclusive).
  std::size_t bandStart_ = 0;
  std::int64_t bandBottom_ = kNoBand;
  // The row being added.
  std::int32_t y_ = 0;
  bool matching_ = false;     // whether every span so far repeats the band above
  std::size_t matched_ = 0;   // how many of the band's rectangles it has repeated
  std::size_t rowStart_ = 0;  // where the row's own rectangles begin once it stops matching
  bool pending_ = false;      // whether a span waits to be joined with the next
  std::int32_t pendingLeft_ = 0;
  std::int32_t pendingRight_ = 0;
};

}  // namespace winapi
