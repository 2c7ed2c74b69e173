#include "winapi/portable/band_builder.h"

#include <algorithm>
#include <utility>

namespace winapi {

void BandBuilder::AddRow(std::int32_t y, std::span<const Span> spans) {
  // The row goes straight into the region as one-row rectangles, joined as they come; when it
  // repeats the band just above, it is taken back out and that band grows by the row instead.
  std::vector<rt::Rect>& rects = region_.rects;
  const std::size_t rowStart = rects.size();
  rects.resize(rowStart + spans.size());
  rt::Rect* const first = rects.data() + rowStart;
  rt::Rect* out = first;
  for (const Span& span : spans) {
    if (span.left >= span.right) continue;
    if (out != first && span.left <= out[-1].right) {
      out[-1].right = std::max(out[-1].right, span.right);
      continue;
    }
    out->left = span.left;
    out->top = y;
    out->right = span.right;
    out->bottom = y + 1;
    ++out;
  }
  rects.resize(rowStart + static_cast<std::size_t>(out - first));
  if (rects.size() == rowStart) return;
  if (ExtendsLastBand(y, rowStart)) {
    for (std::size_t i = bandStart_; i < rowStart; ++i) rects[i].bottom = y + 1;
    rects.resize(rowStart);
    return;
  }
  bandStart_ = rowStart;
}

bool BandBuilder::ExtendsLastBand(std::int32_t y, std::size_t rowStart) const {
  const std::vector<rt::Rect>& rects = region_.rects;
  if (rowStart == 0 || rects[rowStart - 1].bottom != y) return false;
  if (rowStart - bandStart_ != rects.size() - rowStart) return false;
  return std::equal(rects.begin() + static_cast<std::ptrdiff_t>(bandStart_),
                    rects.begin() + static_cast<std::ptrdiff_t>(rowStart),
                    rects.begin() + static_cast<std::ptrdiff_t>(rowStart),
                    [](const rt::Rect& above, const rt::Rect& row) {
                      return above.left == row.left && above.right == row.right;
                    });
}

rt::Region BandBuilder::Finish() && {
  return std::move(region_);
}

}  // namespace winapi
