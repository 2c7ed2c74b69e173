#pragma once
// The program's connection to the X server, shared with FLTK: opened here so that a missing
// display is an answer rather than FLTK ending the process, and closed when the driver goes.
// Opening it also does what FLTK would have done had it opened the display (the keyboard's
// locale, the X fault handlers) and sets FLTK's options without its preference files.
//
// Everything that speaks Xlib directly lives behind this class, WindowShaper and the fault
// handlers (x_faults.h): Xlib's macros (None, Cursor, ...) must not meet the runtime's headers.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "runtime/display/screen_place.h"
#include "runtime/display/x11/x_window_id.h"

class Fl_Window;
struct _XDisplay;

namespace rt::display {

class XConnection {
 public:
  // Null, with the reason in `whyNot`, when $DISPLAY names no server that takes the connection
  // within a few seconds.
  static std::unique_ptr<XConnection> Open(std::string* whyNot);
  // Takes over an open display that FLTK has been given.
  explicit XConnection(_XDisplay* display) : display_(display) {}
  ~XConnection();
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;

  _XDisplay* Get() const { return display_; }
  static XWindowId IdOf(const Fl_Window& window);
  // True when a window manager runs on the default screen (it owns the WM_Sn selection).
  bool HasWindowManager() const;
  // Shows the window and waits until it is on the screen.
  void ShowAndWait(Fl_Window& window) const;
  // Gives a shown window the keyboard focus; for where no window manager would.
  void TakeFocus(const Fl_Window& window) const;
  void Bell(std::int32_t frequency, std::int32_t duration) const;
  void Flush() const;
  // Flushes and waits until the server has carried out every request sent so far.
  void Sync() const;

  // A window's keyboard focus changed as the user sees it (not inside the window, not a grab).
  struct FocusNews {
    XWindowId window = 0;
    bool gained = false;
  };
  static std::optional<FocusNews> FocusNewsOf(const void* xevent);
  // A window moved or changed size. The window manager's own word (a synthetic event) has the
  // window's place in root coordinates; the server's has the size, and a position relative to
  // the window's parent, which is the frame once the window manager has one round it.
  struct ConfigureNews {
    XWindowId window = 0;
    ScreenPlace place;
    bool fromWindowManager = false;
  };
  static std::optional<ConfigureNews> ConfigureNewsOf(const void* xevent);
  // Whether the window manager has the window maximised; asks it to maximise the window.
  bool IsMaximised(XWindowId window) const;
  void Maximise(XWindowId window) const;

 private:
  _XDisplay* display_ = nullptr;
};

}  // namespace rt::display
