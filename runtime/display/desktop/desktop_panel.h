#pragma once
// A panel: a plain area in the window's colour that holds other controls.

#include <FL/Fl_Group.H>

#include "runtime/display/desktop/desktop_control.h"

namespace rt::display {

class DesktopPanel final : public Fl_Group, public DesktopControl {
 public:
  DesktopPanel(const ControlDefinition& definition, const ControlPlace& place);

  Fl_Widget& Widget() override { return *this; }
  Fl_Group* Holder() override { return this; }

  int handle(int event) override;

 private:
  void ShowText() override {}  // a panel shows no text
};

}  // namespace rt::display
