#include "runtime/display/screen_place.h"

#include <algorithm>

namespace rt::display {
namespace {

// One direction: the size kept to the screen's, the start moved until the window is whole on it.
void Fit(std::int32_t& start, std::int32_t& size, std::int32_t current, std::int32_t screenStart,
         std::int32_t screenSize) {
  if (size <= 0) size = current;
  size = std::clamp(size, 1, std::max(screenSize, 1));
  // In 64 bits: a start another tool wrote may be near the end of the range.
  const std::int64_t last = std::int64_t{screenStart} + screenSize - size;
  start = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(start, screenStart, std::max<std::int64_t>(last, screenStart)));
}

}  // namespace

ScreenPlace FitOnScreen(const ScreenPlace& wanted, const ScreenPlace& current,
                        const ScreenPlace& screen) {
  ScreenPlace place = wanted;
  Fit(place.x, place.width, current.width, screen.x, screen.width);
  Fit(place.y, place.height, current.height, screen.y, screen.height);
  return place;
}

}  // namespace rt::display
