#pragma once
// A captioned group (BUTTON, BS_GROUPBOX): a frame around other controls. Alt with its letter
// moves the focus to the first control inside it.

#include "runtime/display/win32/win32_control.h"

namespace rt::display {

class Win32Group final : public Win32Control {
 public:
  Win32Group(const ControlDefinition& definition, const ControlSetting& setting);

  bool HoldsControls() const override { return true; }
  void LetterPressed() override;

 protected:
  std::optional<LRESULT> Message(UINT message, WPARAM w, LPARAM l) override;
};

}  // namespace rt::display
