#pragma once
// One tab of a sheet: an item of the sheet's tab control, with no window of its own. The controls
// inside it are on screen only while it is selected; Alt with its letter selects it.

#include "runtime/display/win32/win32_control.h"

namespace rt::display {

class Win32Tab final : public Win32Control {
 public:
  Win32Tab(const ControlDefinition& definition, const ControlSetting& setting);

  bool ShowsInside() const override;
  void LetterPressed() override;
  void SetText(const std::string& text) override;

 private:
  bool Selected() const;

  HWND sheet_ = nullptr;  // the parent's tab control; null when the parent is no sheet
  int index_ = -1;        // the item's place among the sheet's tabs, from 0
};

}  // namespace rt::display
