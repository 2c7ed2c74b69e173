#pragma once
// A sheet of tabs (a tab control). Its tabs are items of its window (see win32_tab.h); the user's
// choice of another tab is reported as a new selection of the sheet, from 1.

#include "runtime/display/win32/win32_control.h"

namespace rt::display {

class Win32Sheet final : public Win32Control {
 public:
  Win32Sheet(const ControlDefinition& definition, const ControlSetting& setting);

  bool TakesFocus() const override { return true; }
  bool HoldsControls() const override { return true; }
  void SetText(const std::string& /*text*/) override {}
  void SetSelection(std::int32_t selection) override;
  LRESULT Notify(NMHDR& header) override;
  HBRUSH Body() override;

 private:
  // The tab control as it paints itself, made once: its body is what its controls stand on.
  UniqueBitmap painted_;
  UniqueBrush body_;
};

}  // namespace rt::display
