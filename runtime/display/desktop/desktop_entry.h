#pragma once
// A one-line entry. What the user types stays here until the window takes it (TakeTypedText):
// when the entry is left, and before a press or close that follows. A required entry shows a
// small mark in its upper-right corner.

#include <FL/Fl_Input.H>

#include "runtime/display/desktop/desktop_control.h"

namespace rt::display {

class DesktopEntry final : public Fl_Input, public DesktopControl {
 public:
  DesktopEntry(const ControlDefinition& definition, const ControlPlace& place);

  Fl_Widget& Widget() override { return *this; }
  bool TakesFocus() const override { return true; }
  std::optional<std::string> TakeTypedText() override;

  void draw() override;

 private:
  void ShowText() override;

  std::string reported_;  // the value as the runtime last knows it
};

}  // namespace rt::display
