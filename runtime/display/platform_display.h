#pragma once
// The display of the platform the program is built for. Each platform's driver defines it (the
// desktop driver on Linux, the Win32 driver on Windows), and the build links the one that fits.

#include <memory>
#include <string>

#include "runtime/display/display_driver.h"

namespace rt::display {

// Null, with the reason in `whyNot`, when no display can be opened.
std::unique_ptr<DisplayDriver> OpenPlatformDisplay(std::string* whyNot);

}  // namespace rt::display
