#pragma once
// A window's place on the screen, and keeping a remembered one usable.

#include <cstdint>

namespace rt::display {

// Where a window's outline is on the screen and how large it is, in the display's pixels.
struct ScreenPlace {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  friend bool operator==(const ScreenPlace&, const ScreenPlace&) = default;
};

// `wanted` made to fit `screen` (the part windows may take): a size that is no size (zero or
// negative) becomes `current`'s, one larger than the screen the screen's, and the window is moved
// until it is whole on the screen, so that a place another tool wrote, or one on a screen that is
// gone, never leaves the window out of reach.
ScreenPlace FitOnScreen(const ScreenPlace& wanted, const ScreenPlace& current,
                        const ScreenPlace& screen);

}  // namespace rt::display
