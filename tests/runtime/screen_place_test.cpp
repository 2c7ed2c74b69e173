// A remembered window place made to fit the screen.

#include "runtime/display/screen_place.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using rt::display::FitOnScreen;
using rt::display::ScreenPlace;

TEST(ScreenPlace, ARememberedPlaceIsKeptWholeOnTheScreen) {
  // The fields are left, top, width and height, so this area ends at 1280 across and 800 down. A
  // window of 600 by 400 can start no further than 680, 400, where the case off to the right and
  // below lands.
  constexpr ScreenPlace kScreen{0, 24, 1280, 776};  // below a panel 24 pixels high
  // Only the size is taken from here in these cases, when the wanted width or height is zero or
  // negative.
  constexpr ScreenPlace kCurrent{100, 100, 480, 331};
  // At this value left plus width no longer fits in 32 bits, so the extreme cases also check the
  // arithmetic.
  constexpr std::int32_t kHuge = std::numeric_limits<std::int32_t>::max();
  const struct {
    const char* name;
    ScreenPlace wanted;
    ScreenPlace place;
  } cases[] = {
      {"on the screen: kept as it is", {200, 150, 600, 400}, {200, 150, 600, 400}},
      {"off to the right and below: moved back", {5000, 3000, 600, 400}, {680, 400, 600, 400}},
      {"off to the left and above: moved to the corner", {-900, -50, 600, 400}, {0, 24, 600, 400}},
      {"under the panel: moved below it", {10, 0, 600, 400}, {10, 24, 600, 400}},
      {"larger than the screen: the screen's size", {0, 0, 99999, 99999}, {0, 24, 1280, 776}},
      {"negative or no size: the current size", {50, 60, -400, 0}, {50, 60, 480, 331}},
      {"the largest numbers there are", {kHuge, kHuge, kHuge, kHuge}, {0, 24, 1280, 776}},
      {"the smallest numbers there are",
       {-kHuge - 1, -kHuge - 1, -kHuge - 1, -kHuge - 1},
       {0, 24, 480, 331}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FitOnScreen(c.wanted, kCurrent, kScreen), c.place);
  }
}

}  // namespace
