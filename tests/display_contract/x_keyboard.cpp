/*
 * Gives keys that carry no symbol to the requested keysyms, from the highest keycode down, over a
 * connection that closes on each return.
 */
#include "tests/display_contract/x_keyboard.h"

#include <X11/Xlib.h>

#include <memory>

namespace contract {

bool AddKeyboardLetters(const std::string& display, const std::vector<std::string>& keysyms) {
  const std::unique_ptr<Display, int (*)(Display*)> server(XOpenDisplay(display.c_str()),
                                                           XCloseDisplay);
  if (!server) return false;
  int lowest = 0;
  int highest = 0;
  XDisplayKeycodes(server.get(), &lowest, &highest);
  int perKey = 0;
  const std::unique_ptr<KeySym, int (*)(void*)> map(
      XGetKeyboardMapping(server.get(), static_cast<KeyCode>(lowest), highest - lowest + 1,
                          &perKey),
      XFree);
  auto next = keysyms.begin();
  for (int code = highest; code >= lowest && next != keysyms.end(); --code) {
    // The map is one flat array with perKey symbols for each keycode, starting at lowest: with
    // lowest 8 and perKey 7, keycode 10 begins at index 14.
    const KeySym* symbols = map.get() + static_cast<std::ptrdiff_t>(code - lowest) * perKey;
    bool free = true;
    for (int i = 0; i < perKey; ++i) free = free && symbols[i] == NoSymbol;
    if (!free) continue;
    KeySym letter = XStringToKeysym(next->c_str());
    if (letter == NoSymbol) return false;
    XChangeKeyboardMapping(server.get(), code, 1, &letter, 1);
    ++next;
  }
  // Waits until the server has handled the changes, so that a client started afterwards reads the
  // new mapping.
  XSync(server.get(), False);
  return next == keysyms.end();
}

}  // namespace contract
