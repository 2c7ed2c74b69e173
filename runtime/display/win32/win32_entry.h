#pragma once
// An entry: one line of text (EDIT).

#include "runtime/display/win32/win32_editable.h"

namespace rt::display {

class Win32Entry final : public Win32Editable {
 public:
  Win32Entry(const ControlDefinition& definition, const ControlSetting& setting);
};

}  // namespace rt::display
