// The place a maximised window goes back to, from the configure events a window on X is sent,
// replayed as the window manager sends them.

#include "runtime/display/x11/normal_place_keeper.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using rt::display::NormalPlaceKeeper;
using rt::display::ScreenPlace;

// One replayed event. The rows give the server's events at 0, 0, whatever the window's place on
// the screen, while the window manager's carry screen positions.
struct Configure {
  ScreenPlace event;
  bool fromWindowManager;
};

// Left, top, width and height, in that order.
constexpr ScreenPlace kShown{232, 205, 560, 357};  // where the program put the window
constexpr ScreenPlace kMaximised{0, 19, 1024, 749};
constexpr bool kServer = false;
constexpr bool kWindowManager = true;

// Each row ends maximised and names the place expected back. An event from the server can change
// the remembered size but not the position: 600 by 400 at 0, 0 after kShown gives 232, 205, 600,
// 400. A position from the window manager does not count when it comes with the maximised size, as
// 231, 204 in the second row shows.
TEST(NormalPlace, IsWhereTheWindowManagerLastHadTheWindowBeforeItWasMaximised) {
  const struct {
    const char* name;
    std::vector<Configure> events;
    ScreenPlace normal;
  } cases[] = {
      {"maximised: the frame is at the corner with the old size first",
       {{{0, 0, 560, 357}, kServer}, {{0, 0, 1024, 749}, kServer}, {kMaximised, kWindowManager}},
       kShown},
      {"maximised: the new size at the old place first",
       {{{0, 0, 1024, 749}, kServer},
        {{231, 204, 1024, 749}, kWindowManager},
        {kMaximised, kWindowManager}},
       kShown},
      {"moved by the user, then maximised",
       {{{300, 250, 560, 357}, kWindowManager},
        {{0, 0, 1024, 749}, kServer},
        {kMaximised, kWindowManager}},
       {300, 250, 560, 357}},
      {"made larger by the user without a word from the window manager, then maximised",
       {{{0, 0, 600, 400}, kServer}, {{0, 0, 1024, 749}, kServer}, {kMaximised, kWindowManager}},
       {232, 205, 600, 400}},
      {"maximised, back to normal elsewhere, maximised again",
       {{kMaximised, kWindowManager},
        {{40, 50, 560, 357}, kWindowManager},
        {{0, 0, 1024, 749}, kServer},
        {kMaximised, kWindowManager}},
       {40, 50, 560, 357}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new keeper for each row, so that no place is carried over from the row before.
    NormalPlaceKeeper normal;
    // The starting place comes from the program, not from an event; the first two rows expect
    // exactly this back.
    normal.Placed(kShown);
    for (const Configure& configure : c.events) {
      normal.Configured(configure.event, configure.fromWindowManager);
    }
    EXPECT_EQ(normal.Of(kMaximised), c.normal);
  }
}

// Placed is not called here, so the server's size has no position to go with it, and the maximised
// place itself is the answer.
TEST(NormalPlace, AWindowNeverSeenAnywhereElseGoesBackToWhereItIs) {
  NormalPlaceKeeper normal;
  normal.Configured({0, 0, 1024, 749}, kServer);  // a size with no place yet
  normal.Configured(kMaximised, kWindowManager);
  EXPECT_EQ(normal.Of(kMaximised), kMaximised);
}

}  // namespace
