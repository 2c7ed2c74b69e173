#pragma once
// A push button as users expect one: a left click, Enter, or Space (on release) while it has the
// focus presses it; "&" in its text underlines the letter that Alt presses ("&&" shows one "&").
// The host hears of presses and focus; shortcuts are the host's to match (Matches).

#include <FL/Fl_Button.H>

#include <cstdint>
#include <string>

#include "runtime/display/desktop/button_host.h"

namespace rt::display {

class DesktopButton final : public Fl_Button {
 public:
  DesktopButton(int x, int y, int w, int h, std::int32_t number, ButtonHost& host);

  std::int32_t Number() const { return number_; }
  void SetText(const std::string& text);
  // True when the text marks `key` (a key code from FLTK) as this button's letter.
  bool Matches(int key) const;

  int handle(int event) override;

 private:
  static void Clicked(Fl_Widget* widget, void* data);

  std::int32_t number_ = 0;
  ButtonHost* host_ = nullptr;
  char letter_ = 0;         // the lower-case letter after "&", 0 = none
  bool spaceDown_ = false;  // Space is held; the press comes with its release
};

}  // namespace rt::display
