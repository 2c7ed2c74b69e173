#pragma once
// Where a control goes when its window is resized, by the edges it is anchored to.

#include <cstdint>

namespace rt::display {

struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// `laidOut` is the control's place in a window of `designed` size (both in the display's pixels);
// the answer is its place in a window of `now` size, by `anchors` (a sum of rt::Anchor). A
// window smaller than designed moves and shrinks its controls the same way, but no control gets
// a negative size.
PixelRect AnchoredPlace(const PixelRect& laidOut, int designedWidth, int designedHeight,
                        int nowWidth, int nowHeight, std::uint8_t anchors);

}  // namespace rt::display
