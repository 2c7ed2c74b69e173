#pragma once
// The stage of a display on X: a virtual X server of the stage's own with a window manager, and a
// user whose keys and clicks are synthetic X events (xdotool, through the XTest extension), who
// minimises and restores through the window manager and reads outlines back from the server.
// Every display that shows its windows on X shares it; each gives its own way to open.

#include <functional>
#include <memory>
#include <string>

#include "runtime/display/display_driver.h"
#include "tests/display_contract/stage.h"

namespace contract {

// Opens the display on $DISPLAY; null, with the reason in `whyNot`, when it cannot.
using OpenDisplay = std::function<std::unique_ptr<rt::display::DisplayDriver>(std::string* whyNot)>;

StageRow XStage(const char* name, OpenDisplay open);

}  // namespace contract
