#include "runtime/display/desktop/desktop_button.h"

#include <FL/Fl.H>

#include <cctype>

namespace rt::display {
namespace {

char MarkedLetter(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
  }
  return 0;
}

bool PlainKey() {
  return (Fl::event_state() & (FL_ALT | FL_CTRL | FL_META)) == 0;
}

}  // namespace

DesktopButton::DesktopButton(int x, int y, int w, int h, std::int32_t number, ButtonHost& host)
    : Fl_Button(x, y, w, h), number_(number), host_(&host) {
  callback(Clicked, this);
  when(FL_WHEN_RELEASE);
}

void DesktopButton::SetText(const std::string& text) {
  // "@" would start one of FLTK's symbols; doubled it shows as itself.
  std::string shown;
  for (char c : text) {
    if (c == '@') shown += c;
    shown += c;
  }
  copy_label(shown.c_str());
  letter_ = MarkedLetter(text);
  redraw();
}

bool DesktopButton::Matches(int key) const {
  return letter_ != 0 && key < 0x100 && std::tolower(key) == letter_;
}

void DesktopButton::Clicked(Fl_Widget*, void* data) {
  auto* button = static_cast<DesktopButton*>(data);
  button->host_->ButtonPressed(button->number_);
}

int DesktopButton::handle(int event) {
  switch (event) {
    case FL_PUSH:
    case FL_DRAG:
    case FL_RELEASE:
      // Only the left button presses a push button.
      if (Fl::event_button() != FL_LEFT_MOUSE) return 0;
      break;
    case FL_KEYBOARD: {
      const int key = Fl::event_key();
      if (!PlainKey()) return 0;
      if (key == FL_Enter || key == FL_KP_Enter) {
        host_->ButtonPressed(number_);
        return 1;
      }
      if (key == ' ') {
        spaceDown_ = true;
        value(1);
        return 1;
      }
      return 0;
    }
    case FL_KEYUP:
      if (Fl::event_key() != ' ' || !spaceDown_) return 0;
      spaceDown_ = false;
      value(0);
      host_->ButtonPressed(number_);
      return 1;
    case FL_UNFOCUS:
      spaceDown_ = false;
      value(0);
      break;
    case FL_FOCUS:
      if (Fl_Button::handle(event) == 0) return 0;
      host_->ButtonFocused(number_);
      return 1;
    case FL_SHORTCUT:
      return 0;  // the host matches Alt+letter against every button
    default:
      break;
  }
  return Fl_Button::handle(event);
}

}  // namespace rt::display
