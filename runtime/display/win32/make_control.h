#pragma once
// The one switch that knows which class shows which control kind.

#include <memory>

#include "runtime/display/win32/win32_control.h"

namespace rt::display {

// Makes the control of this definition's kind; null for a kind the display does not know.
std::unique_ptr<Win32Control> MakeControl(const ControlDefinition& definition,
                                          const ControlSetting& setting);

}  // namespace rt::display
