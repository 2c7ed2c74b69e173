#include "runtime/display/x11/window_shaper.h"

#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace rt::display {
namespace {

constexpr std::int32_t kLow = std::numeric_limits<short>::min();
constexpr std::int32_t kHigh = std::numeric_limits<short>::max();

bool FitsProtocol(const Rect& r) {
  return r.left >= kLow && r.top >= kLow && r.right <= kHigh && r.bottom <= kHigh;
}

XRectangle ToX(const Rect& r) {
  return {static_cast<short>(r.left), static_cast<short>(r.top),
          static_cast<unsigned short>(r.right - r.left),
          static_cast<unsigned short>(r.bottom - r.top)};
}

}  // namespace

WindowShaper::WindowShaper(_XDisplay* display) : display_(display) {
  int eventBase = 0;
  int errorBase = 0;
  available_ = XShapeQueryExtension(display_, &eventBase, &errorBase) != 0;
}

void WindowShaper::Apply(XWindowId window, const Region* region) const {
  if (!available_) return;
  if (region == nullptr) {
    XShapeCombineMask(display_, window, ShapeBounding, 0, 0, None, ShapeSet);
    return;
  }
  // Rectangles go out as the region holds them, already y-x banded. The protocol carries 16-bit
  // coordinates: a region reaching past them is clipped, and clipping may merge bands, so the
  // server is then told the order is unknown.
  const bool fits = std::all_of(region->rects.begin(), region->rects.end(), FitsProtocol);
  std::vector<XRectangle> rects;
  rects.reserve(region->rects.size());
  for (Rect r : region->rects) {
    if (!fits) {
      r = {std::clamp(r.left, kLow, kHigh), std::clamp(r.top, kLow, kHigh),
           std::clamp(r.right, kLow, kHigh), std::clamp(r.bottom, kLow, kHigh)};
      if (r.right <= r.left || r.bottom <= r.top) continue;
    }
    rects.push_back(ToX(r));
  }
  XShapeCombineRectangles(display_, window, ShapeBounding, 0, 0, rects.data(),
                          static_cast<int>(rects.size()), ShapeSet, fits ? YXBanded : Unsorted);
}

void WindowShaper::Sync() const {
  XSync(display_, False);
}

}  // namespace rt::display
