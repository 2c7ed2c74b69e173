#pragma once
// A prompt: a fixed text, wrapped at its width, over the window's background. Alt with its letter
// moves the focus to the control after it (the window does that).

#include <FL/Fl_Box.H>

#include "runtime/display/desktop/desktop_control.h"

namespace rt::display {

class DesktopPrompt final : public Fl_Box, public DesktopControl {
 public:
  DesktopPrompt(const ControlDefinition& definition, const ControlPlace& place);

  Fl_Widget& Widget() override { return *this; }

 private:
  void ShowText() override;
};

}  // namespace rt::display
