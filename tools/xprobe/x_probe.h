#pragma once
// What the end-to-end tests and ./run ask of the X server about a program's window: find it by
// its caption, read its size, focus, bounding shape, class and icons, and send it the window
// manager's close request (a WM_DELETE_WINDOW client message); and keys for the keyboard.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/region.h"

struct _XDisplay;

namespace xprobe {

using XWindowId = unsigned long;

class XProbe {
 public:
  // Connects to `display` (e.g. ":5"); Connected() tells whether that worked.
  explicit XProbe(const std::string& display);
  ~XProbe();
  XProbe(const XProbe&) = delete;
  XProbe& operator=(const XProbe&) = delete;

  bool Connected() const { return display_ != nullptr; }
  // The mapped top-level client window with this caption, waiting up to `patience` for it. It
  // looks again every few milliseconds, so that a test can act the moment the window shows.
  std::optional<XWindowId> FindWindow(const std::string& caption,
                                      std::chrono::milliseconds patience);
  rt::Rect Geometry(XWindowId window);  // left, top (on the screen), right, bottom
  XWindowId FocusedWindow();
  // True while the window is on the screen (mapped, and so are its ancestors).
  bool Viewable(XWindowId window);
  // The window's bounding shape as the server holds it; nullopt when the window is not shaped.
  std::optional<rt::Region> BoundingShape(XWindowId window);
  // The window's WM_CLASS as "instance,class"; empty when it has none.
  std::string WmClass(XWindowId window);
  // The sizes of the icons in the window's _NET_WM_ICON, as "WIDTHxHEIGHT" in their order.
  std::vector<std::string> IconSizes(XWindowId window);
  // The window manager's close request (WM_DELETE_WINDOW), sent as a window manager sends it.
  bool SendCloseRequest(XWindowId window);
  // Asks the running window manager to close the window (_NET_CLOSE_WINDOW), as a taskbar does;
  // the manager then sends its close request.
  bool AskWindowManagerToClose(XWindowId window);
  // Asks the window manager to maximise the window (_NET_WM_STATE), as a double-click on its
  // title bar does; and whether the manager has it maximised.
  void AskWindowManagerToMaximise(XWindowId window);
  bool Maximised(XWindowId window);
  // True once a window manager has taken a window of the probe's own into its care (framed it):
  // from then on it manages new windows, where merely owning its selection comes earlier.
  bool WindowManagerManages(std::chrono::milliseconds patience);
  // Shows a plain top-level window of the probe's own with this caption, as another program's
  // window that the user may switch to; it stays until the probe goes.
  XWindowId ShowOwnWindow(const std::string& caption);
  // Puts each keysym (by its name, as "zcaron") on a key of its own that held none, as a keyboard
  // layout with these keys has them, so that xdotool presses that key. For a keysym the keyboard
  // lacks, xdotool binds a spare key for one press and takes it back at once; a toolkit that reads
  // the keyboard map when told that it changed may read it only after that and miss the character.
  // False when a name is unknown or too few keys are free.
  bool AddKeys(const std::vector<std::string>& keysyms);

 private:
  _XDisplay* display_ = nullptr;
};

// The pixels of a region, for comparing regions whatever their rectangles.
std::vector<bool> PixelsOf(const rt::Region& region, std::int32_t width, std::int32_t height);

}  // namespace xprobe
