#pragma once
// A push button as users expect one: a left click, Enter, or Space (on release) while it has the
// focus presses it; "&" in its text underlines the letter that Alt presses. An icon the program
// names ("UpArrow", "DownArrow") is drawn as the toolkit's arrow glyph. A `skip` button never takes
// the focus, so pressing it leaves the focus where it was.

#include <FL/Fl_Button.H>

#include "runtime/display/desktop/desktop_control.h"

namespace rt::display {

class DesktopButton final : public Fl_Button, public DesktopControl {
 public:
  DesktopButton(const ControlDefinition& definition, const ControlPlace& place);

  Fl_Widget& Widget() override { return *this; }
  bool TakesFocus() const override { return !Definition().skip; }

  int handle(int event) override;

 private:
  static void Clicked(Fl_Widget* widget, void* data);
  void ShowText() override;

  ControlHost* host_ = nullptr;
  bool spaceDown_ = false;  // Space is held; the press comes with its release
};

}  // namespace rt::display
