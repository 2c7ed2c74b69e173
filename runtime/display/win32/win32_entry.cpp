/*
 * A single-line edit control that scrolls sideways, given its text once its window exists.
 */
#include "runtime/display/win32/win32_entry.h"

namespace rt::display {

Win32Entry::Win32Entry(const ControlDefinition& definition, const ControlSetting& setting)
    : Win32Editable(definition, setting, ES_AUTOHSCROLL) {
  SetText(definition.text);
}

}  // namespace rt::display
