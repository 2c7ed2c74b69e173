#include "runtime/display/anchored_place.h"

#include <algorithm>

#include "runtime/display/window_definition.h"

namespace rt::display {
namespace {

// One direction: the start and extent of a control along it, given how much the window grew.
void Follow(int& start, int& extent, int grown, bool toStart, bool toEnd) {
  if (toStart && toEnd) {
    extent = std::max(0, extent + grown);
  } else if (toEnd) {
    start += grown;
  } else if (!toStart) {
    start += grown / 2;
  }
}

}  // namespace

PixelRect AnchoredPlace(const PixelRect& laidOut, int designedWidth, int designedHeight,
                        int nowWidth, int nowHeight, std::uint8_t anchors) {
  PixelRect place = laidOut;
  Follow(place.x, place.w, nowWidth - designedWidth, (anchors & AnchorLeft) != 0,
         (anchors & AnchorRight) != 0);
  Follow(place.y, place.h, nowHeight - designedHeight, (anchors & AnchorTop) != 0,
         (anchors & AnchorBottom) != 0);
  return place;
}

}  // namespace rt::display
