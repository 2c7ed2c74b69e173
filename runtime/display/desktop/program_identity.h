#pragma once
// The program's name and icon on the desktop: every window opened after UseProgramIdentity
// carries the name as its WM_CLASS and the icon as _NET_WM_ICON, where the window manager, the
// task bar and the desktop entry's StartupWMClass find them.

#include "runtime/display/display_driver.h"

namespace rt::display {

// An icon file that does not decode is left out; the windows show the others.
void UseProgramIdentity(const ProgramIdentity& identity);

}  // namespace rt::display
