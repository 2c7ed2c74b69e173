/*
 * Turns rows of spans into rectangles, writing nothing for a row while it repeats the band above.
 * Each row takes BeginRow, its Adds, then EndRow, which flushes the last pending span.
 */
#include "winapi/portable/band_builder.h"

#include <algorithm>

namespace winapi {

void BandBuilder::BeginRow(std::int32_t y) {
  y_ = y;
  rowStart_ = region_.rects.size();
  // Only a band ending exactly at this row can be widened; a skipped y rules it out.
  matching_ = bandBottom_ == y && bandStart_ < rowStart_;
  matched_ = 0;
  pending_ = false;
}

void BandBuilder::Emit(std::int32_t left, std::int32_t right) {
  rt::Rects& rects = region_.rects;
  if (matching_) {
    const std::size_t above = bandStart_ + matched_;
    if (above < rowStart_ && rects[above].left == left && rects[above].right == right) {
      ++matched_;
      return;
    }
    StopMatching();
  }
  rects.push_back({left, y_, right, y_ + 1});
}

void BandBuilder::StopMatching() {
  rt::Rects& rects = region_.rects;
  matching_ = false;
  // Written before the span that differed, to keep left order: with 0-4 and 6-9 above, a row of
  // 0-4 and 7-9 copies 0-4 here.
  for (std::size_t i = bandStart_; i < bandStart_ + matched_; ++i) {
    rects.push_back({rects[i].left, y_, rects[i].right, y_ + 1});
  }
}

void BandBuilder::EndRow() {
  if (pending_) Emit(pendingLeft_, pendingRight_);
  rt::Rects& rects = region_.rects;
  if (matching_ && bandStart_ + matched_ == rowStart_) {
    // The row repeats the band above all through: the band grows by it.
    for (std::size_t i = bandStart_; i < rowStart_; ++i) rects[i].bottom = y_ + 1;
    bandBottom_ = y_ + 1;
    return;
  }
  if (matching_) StopMatching();  // the row holds fewer spans than the band above
  if (rects.size() == rowStart_) {
    CloseBand();
    return;
  }
  bandStart_ = rowStart_;
  bandBottom_ = y_ + 1;
}

}  // namespace winapi
