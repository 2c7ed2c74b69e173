#pragma once
// One tab of a sheet: its caption is drawn on the sheet's strip, and the controls placed inside it
// fill the sheet's page while the tab is selected (the sheet shows and hides it).

#include <FL/Fl_Group.H>

#include "runtime/display/desktop/desktop_control.h"

namespace rt::display {

class DesktopTab final : public Fl_Group, public DesktopControl {
 public:
  DesktopTab(const ControlDefinition& definition, const ControlPlace& place);

  Fl_Widget& Widget() override { return *this; }
  Fl_Group* Holder() override { return this; }

  int handle(int event) override;

 private:
  void ShowText() override;
};

}  // namespace rt::display
