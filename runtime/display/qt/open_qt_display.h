#pragma once
// Opens the Qt display, without its users needing Qt's headers.

#include <memory>
#include <string>

#include "runtime/display/display_driver.h"

namespace rt::display {

// Null, with the reason in `whyNot`, when neither a Wayland compositor nor an X server answers.
std::unique_ptr<DisplayDriver> OpenQtDisplay(std::string* whyNot);

}  // namespace rt::display
