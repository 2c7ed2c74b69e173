#pragma once
// Makes the desktop control of a definition's kind; null for a kind the desktop does not know.

#include <memory>

#include "runtime/display/desktop/desktop_control.h"

namespace rt::display {

std::unique_ptr<DesktopControl> MakeControl(const ControlDefinition& definition,
                                            const ControlPlace& place);

}  // namespace rt::display
