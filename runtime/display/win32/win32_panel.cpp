/*
 * Makes a static window with an empty caption, whatever text its definition carries.
 */
#include "runtime/display/win32/win32_panel.h"

namespace rt::display {

Win32Panel::Win32Panel(const ControlDefinition& definition, const ControlSetting& setting)
    : Win32Control(definition, setting) {
  Create(L"STATIC", L"", WS_VISIBLE | SS_LEFT | SS_NOPREFIX);
}

}  // namespace rt::display
