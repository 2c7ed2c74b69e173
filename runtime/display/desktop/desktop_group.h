#pragma once
// A captioned group: an etched frame with its caption in the upper-left corner, holding the
// controls placed inside it. Alt with its letter moves the focus to the first of them (the window
// does that).

#include <FL/Fl_Group.H>

#include "runtime/display/desktop/desktop_control.h"

namespace rt::display {

class DesktopGroup final : public Fl_Group, public DesktopControl {
 public:
  DesktopGroup(const ControlDefinition& definition, const ControlPlace& place);

  Fl_Widget& Widget() override { return *this; }
  Fl_Group* Holder() override { return this; }

  int handle(int event) override;
  void draw() override;

 private:
  void ShowText() override;

  DialogFont font_;
};

}  // namespace rt::display
