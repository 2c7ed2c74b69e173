/*
 * Remembers a window's last few distinct places in a short queue and searches it backwards for one
 * whose size differs from the maximised one.
 */
#include "runtime/display/x11/normal_place_keeper.h"

#include <algorithm>

namespace rt::display {

void NormalPlaceKeeper::Placed(const ScreenPlace& place) {
  Keep(place);
}

void NormalPlaceKeeper::Configured(const ScreenPlace& event, bool fromWindowManager) {
  if (fromWindowManager) {
    Keep(event);
    return;
  }
  if (kept_.empty()) return;  // nowhere yet: the window manager will say where
  // With 640x480 at 100,50 kept, a server event of 800x600 at 0,0 is kept as 800x600 at 100,50.
  Keep({kept_.back().x, kept_.back().y, event.width, event.height});
}

ScreenPlace NormalPlaceKeeper::Of(const ScreenPlace& maximised) const {
  const auto normal = std::find_if(kept_.rbegin(), kept_.rend(), [&](const ScreenPlace& place) {
    return place.width != maximised.width || place.height != maximised.height;
  });
  // When no other size is kept, the answer is `maximised` itself.
  return normal == kept_.rend() ? maximised : *normal;
}

void NormalPlaceKeeper::Keep(const ScreenPlace& place) {
  constexpr std::size_t kKept = 4;
  if (!kept_.empty() && kept_.back() == place) return;
  kept_.push_back(place);
  if (kept_.size() > kKept) kept_.pop_front();
}

}  // namespace rt::display
