#pragma once
// A push button (BUTTON): a click, Space or Enter while it has the focus, or Alt with its letter
// presses it. A button whose definition names an arrow icon shows the arrow instead of its text.
// The focused button is the default push button, as in dialogs.

#include "runtime/display/win32/win32_control.h"

namespace rt::display {

class Win32Button final : public Win32Control {
 public:
  Win32Button(const ControlDefinition& definition, const ControlSetting& setting);

  bool TakesFocus() const override { return true; }
  bool IsPushButton() const override { return true; }
  void LetterPressed() override;
  void SetDefault(bool isDefault) override;
  void Command(int notification) override;

 private:
  UniqueBitmap glyph_;  // the button shows it while it lives
};

}  // namespace rt::display
