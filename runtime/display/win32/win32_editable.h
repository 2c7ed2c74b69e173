#pragma once
// What entries and multi-line texts share (EDIT controls): the text the runtime knows, and the
// Type report when the user leaves the control with other text, or presses a button or closes
// the window after changing it. A required one is tinted, a quiet mark that it must be filled.

#include <string>

#include "runtime/display/win32/win32_control.h"

namespace rt::display {

class Win32Editable : public Win32Control {
 public:
  bool TakesFocus() const override { return true; }
  void SetText(const std::string& text) override;
  void ReportTyping() override;
  HBRUSH EditBackground(HDC dc) override;

 protected:
  // Made empty: the kind's constructor sets the definition's text, as its Shown gives it.
  Win32Editable(const ControlDefinition& definition, const ControlSetting& setting, DWORD style);

  // The runtime's text as the control shows it, and back.
  virtual std::wstring Shown(const std::string& text) const;
  virtual std::string Typed(const std::wstring& shown) const;

 private:
  std::string known_;  // the text as the runtime last set or heard it
  UniqueBrush requiredTint_;
};

}  // namespace rt::display
