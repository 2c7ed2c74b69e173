#pragma once
// The program's name and icon on the desktop: every window opened after them carries the name as
// its WM_CLASS and the icon as _NET_WM_ICON, where the window manager, the task bar and the
// desktop entry's StartupWMClass find them. The icon comes as pixels (the build decodes its
// files), so that taking it costs the start no decoding.

#include "runtime/display/display_driver.h"

namespace rt::display {

void UseProgramIdentity(const ProgramIdentity& identity);

}  // namespace rt::display
