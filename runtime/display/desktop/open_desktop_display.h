#pragma once
// Opens the desktop (FLTK) display on $DISPLAY, without its users needing FLTK's headers.

#include <memory>
#include <string>

#include "runtime/display/display_driver.h"

namespace rt::display {

// Null, with the reason in `whyNot`, when $DISPLAY names no X server that takes the connection.
std::unique_ptr<DisplayDriver> OpenDesktopDisplay(std::string* whyNot);

}  // namespace rt::display
