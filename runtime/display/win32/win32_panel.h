#pragma once
// A panel: a plain area that holds other controls (STATIC, no text of its own), painted like the
// window behind it.

#include "runtime/display/win32/win32_control.h"

namespace rt::display {

class Win32Panel final : public Win32Control {
 public:
  Win32Panel(const ControlDefinition& definition, const ControlSetting& setting);

  bool HoldsControls() const override { return true; }
  void SetText(const std::string& /*text*/) override {}
};

}  // namespace rt::display
