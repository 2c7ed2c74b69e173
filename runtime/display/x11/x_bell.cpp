#include "runtime/display/x11/x_bell.h"

#include <X11/Xlib.h>

#include <algorithm>

namespace rt::display {

void RingBell(_XDisplay* display, std::int32_t frequency, std::int32_t duration) {
  if (frequency <= 0 || duration <= 0) {
    XBell(display, 0);
    XFlush(display);
    return;
  }
  // Pitch and length are the server's settings: set them for this one bell, then put the
  // user's back.
  XKeyboardState saved{};
  XGetKeyboardControl(display, &saved);
  XKeyboardControl tone{};
  tone.bell_pitch = std::min(frequency, 20000);
  tone.bell_duration = std::min(duration, 10000);
  XChangeKeyboardControl(display, KBBellPitch | KBBellDuration, &tone);
  XBell(display, 0);
  XKeyboardControl back{};
  back.bell_pitch = static_cast<int>(saved.bell_pitch);
  back.bell_duration = static_cast<int>(saved.bell_duration);
  XChangeKeyboardControl(display, KBBellPitch | KBBellDuration, &back);
  XFlush(display);
}

}  // namespace rt::display
