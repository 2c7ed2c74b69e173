// Where a control goes when its window is resized.

#include "runtime/display/anchored_place.h"

#include <gtest/gtest.h>

#include "runtime/display/window_definition.h"

namespace {

using rt::display::AnchoredPlace;
using rt::display::PixelRect;

// Works out a control's rectangle anew for a window whose size differs from the designed one. The
// table pairs held edges and a current window size with the expected rectangle, and one loop
// compares them, the laid-out rectangle and designed size staying fixed.
struct Case {
  const char* name;
  std::uint8_t anchors;
  int nowWidth;
  int nowHeight;
  PixelRect place;
};

// A control at (10, 20) of 100 x 50 in a window designed 300 x 200.
constexpr PixelRect kLaidOut{10, 20, 100, 50};

TEST(AnchoredPlace, ControlsFollowTheEdgesTheyAreHeldTo) {
  constexpr std::uint8_t kAll = rt::AnchorLeft | rt::AnchorTop | rt::AnchorRight | rt::AnchorBottom;
  // At 500 x 400 the window has gained 200 each way. Held to left and right, the width grows from
  // 100 to 300; held to neither, x moves by half the gain, from 10 to 110. At 100 x 100 the width
  // would be 100 - 200, so it stops at 0.
  const Case cases[] = {
      {"the designed size leaves every control in place", kAll, 300, 200, {10, 20, 100, 50}},
      {"held to the top left: stays", rt::AnchorLeft | rt::AnchorTop, 500, 400, {10, 20, 100, 50}},
      {"held to all edges: fills what the window gained", kAll, 500, 400, {10, 20, 300, 250}},
      {"a button at the bottom right moves with that corner",
       rt::AnchorRight | rt::AnchorBottom,
       500,
       400,
       {210, 220, 100, 50}},
      {"a row of buttons along the bottom: moves down, keeps its width",
       rt::AnchorLeft | rt::AnchorBottom,
       500,
       400,
       {10, 220, 100, 50}},
      {"a find field stretches across, stays at the top",
       rt::AnchorLeft | rt::AnchorTop | rt::AnchorRight,
       500,
       400,
       {10, 20, 300, 50}},
      {"held to no edge: stays in the middle", 0, 500, 400, {110, 120, 100, 50}},
      {"smaller than designed: a stretched control never goes below nothing",
       kAll,
       100,
       100,
       {10, 20, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AnchoredPlace(kLaidOut, 300, 200, c.nowWidth, c.nowHeight, c.anchors), c.place);
  }
}

}  // namespace
