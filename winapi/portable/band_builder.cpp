#include "winapi/portable/band_builder.h"

#include <utility>

namespace winapi {

void BandBuilder::AddRow(std::int32_t y, std::span<const Span> spans) {
  row_.clear();
  for (const Span& span : spans) {
    if (span.left >= span.right) continue;
    if (!row_.empty() && span.left <= row_.back().right) {
      if (span.right > row_.back().right) row_.back().right = span.right;
    } else {
      row_.push_back(span);
    }
  }
  if (row_.empty()) return;

  if (ExtendsLastBand(y)) {
    for (std::size_t i = bandStart_; i < region_.rects.size(); ++i) region_.rects[i].bottom = y + 1;
    return;
  }
  bandStart_ = region_.rects.size();
  for (const Span& span : row_) region_.rects.push_back({span.left, y, span.right, y + 1});
}

bool BandBuilder::ExtendsLastBand(std::int32_t y) const {
  const std::vector<rt::Rect>& rects = region_.rects;
  if (rects.empty() || rects.back().bottom != y) return false;
  if (rects.size() - bandStart_ != row_.size()) return false;
  for (std::size_t i = 0; i < row_.size(); ++i) {
    const rt::Rect& rect = rects[bandStart_ + i];
    if (rect.left != row_[i].left || rect.right != row_[i].right) return false;
  }
  return true;
}

rt::Region BandBuilder::Finish() && {
  return std::move(region_);
}

}  // namespace winapi
