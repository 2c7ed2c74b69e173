/*
 * Reads and requests a window's maximised state through _NET_WM_STATE. The query reads the
 * window's list of atoms from the server, while the request goes out as a message that the window
 * manager acts on in its own time. A query made right after a request may therefore still answer
 * false.
 */
#include "runtime/display/x11/window_maximise.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace rt::display {
namespace {

constexpr long kAddState = 1;  // _NET_WM_STATE_ADD

struct Atoms {
  explicit Atoms(Display* display)
      : state(XInternAtom(display, "_NET_WM_STATE", False)),
        vertical(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False)),
        horizontal(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False)) {}
  Atom state;
  Atom vertical;
  Atom horizontal;
};

}  // namespace

bool IsMaximisedOnX(_XDisplay* display, XWindowId window) {
  const Atoms atoms(display);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // Reads at most 64 atoms of the list. A window without the property also gives Success, but with
  // format 0, so neither flag gets set below.
  if (XGetWindowProperty(display, window, atoms.state, 0, 64, False, XA_ATOM, &type, &format,
                         &count, &after, &data) != Success ||
      data == nullptr) {
    return false;
  }
  bool vertical = false;
  bool horizontal = false;
  if (format == 32) {
    // Format 32 properties come as longs, whatever their size on the wire.
    const auto* states = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count; ++i) {
      vertical = vertical || states[i] == atoms.vertical;
      horizontal = horizontal || states[i] == atoms.horizontal;
    }
  }
  XFree(data);
  return vertical && horizontal;
}

void MaximiseOnX(_XDisplay* display, XWindowId window) {
  const Atoms atoms(display);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = atoms.state;
  event.xclient.format = 32;
  event.xclient.data.l[0] = kAddState;
  // Both directions travel in one message, so the window manager gets them as a single change.
  event.xclient.data.l[1] = static_cast<long>(atoms.vertical);
  event.xclient.data.l[2] = static_cast<long>(atoms.horizontal);
  event.xclient.data.l[3] = 1;  // asked by a normal program
  // Window managers listen on the root window with these two masks, so the message goes there and
  // names the window inside the event.
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display);
}

}  // namespace rt::display
