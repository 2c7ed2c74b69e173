#pragma once
// A one-line entry. What the user types stays here until the window takes it (TakeTypedText):
// when the entry is left, and before a press or close that follows; an `immediate` entry tells
// the window of each change at once. Typing stops at the entry's limit in bytes, and a paste is
// cut there; a read-only one takes no typing. A value set while the entry has the focus leaves the
// cursor after it. A required entry shows a small mark in its
// upper-right corner; one that shows a value cut to fit, an ellipsis at its end.

#include <FL/Fl_Input.H>

#include "runtime/display/desktop/desktop_control.h"

namespace rt::display {

class DesktopEntry final : public Fl_Input, public DesktopControl {
 public:
  DesktopEntry(const ControlDefinition& definition, const ControlPlace& place);

  Fl_Widget& Widget() override { return *this; }
  bool TakesFocus() const override { return true; }
  void SetLimit(std::int32_t bytes) override { limit_ = bytes; }
  void SetCutMark(bool cut) override;
  std::optional<std::string> TakeTypedText() override;

  int handle(int event) override;
  void draw() override;

 private:
  void ShowText() override;

  static void Changed(Fl_Widget* widget, void* data);

  ControlHost* host_ = nullptr;
  std::string reported_;  // the value as the runtime last knows it
  std::int32_t limit_ = 0;
  bool cut_ = false;
};

}  // namespace rt::display
