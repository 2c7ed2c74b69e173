#pragma once
// The place a maximised window goes back to, kept from the window's configure events. The window
// manager keeps that place to itself; what a program on X learns is where the window manager
// says the window is (its synthetic configure events, in root coordinates) and the sizes the
// server gives the window (real configure events, whose position is relative to the frame and so
// says nothing of the place on the screen).

#include <deque>

#include "runtime/display/screen_place.h"

namespace rt::display {

class NormalPlaceKeeper {
 public:
  // The window is at `place` on the screen: the program put it there, or the window manager said
  // so.
  void Placed(const ScreenPlace& place);
  // A configure event: the window manager's own (synthetic, `fromWindowManager`) has the place
  // on the screen; the server's counts for its size only, the window keeping its place.
  void Configured(const ScreenPlace& event, bool fromWindowManager);
  // The place the window goes back to from `maximised`: the newest place of another size. While
  // the window manager maximises a window it is seen at the old place with the new size first;
  // that one is of the maximised size and never counts.
  ScreenPlace Of(const ScreenPlace& maximised) const;

 private:
  void Keep(const ScreenPlace& place);

  std::deque<ScreenPlace> kept_;  // the last few places, the newest last
};

}  // namespace rt::display
