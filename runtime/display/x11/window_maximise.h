#pragma once
// A window maximised or not, as the window manager keeps it in the window's _NET_WM_STATE (the
// desktop's window-manager hints), for the displays on X whose toolkit has no call of its own.

#include "runtime/display/x11/x_window_id.h"

struct _XDisplay;

namespace rt::display {

// True when the window manager has the window maximised both ways.
bool IsMaximisedOnX(_XDisplay* display, XWindowId window);
// Asks the window manager to maximise the shown window both ways.
void MaximiseOnX(_XDisplay* display, XWindowId window);

}  // namespace rt::display
