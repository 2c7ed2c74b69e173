#pragma once
// A prompt: a fixed label (STATIC). Alt with its letter moves the focus to the control after it.

#include "runtime/display/win32/win32_control.h"

namespace rt::display {

class Win32Prompt final : public Win32Control {
 public:
  Win32Prompt(const ControlDefinition& definition, const ControlSetting& setting);
  void LetterPressed() override;
};

}  // namespace rt::display
