#include "runtime/display/desktop/desktop_button.h"

#include <FL/Fl.H>

#include "runtime/display/desktop/mnemonic.h"

namespace rt::display {
namespace {

bool PlainKey() {
  return (Fl::event_state() & (FL_ALT | FL_CTRL | FL_META)) == 0;
}

// FLTK's symbol for one of the program's icons; empty when the name is not one of them.
std::string GlyphOf(const std::string& icon) {
  if (icon == "UpArrow") return "@8>";
  if (icon == "DownArrow") return "@2>";
  return {};
}

}  // namespace

DesktopButton::DesktopButton(const ControlDefinition& definition, const ControlPlace& place)
    : Fl_Button(place.x, place.y, place.w, place.h), DesktopControl(definition), host_(place.host) {
  labelfont(place.font.face);
  labelsize(place.font.size);
  callback(Clicked, this);
  when(FL_WHEN_RELEASE);
  ShowText();
}

void DesktopButton::ShowText() {
  const std::string glyph = GlyphOf(Definition().icon);
  std::string label = LabelOf(Text());
  // A glyph stands before the text, or alone; FLTK draws a leading "@..." word as a symbol.
  if (!glyph.empty()) label = label.empty() ? glyph : glyph + " " + label;
  copy_label(label.c_str());
  redraw();
}

void DesktopButton::Clicked(Fl_Widget*, void* data) {
  auto* button = static_cast<DesktopButton*>(data);
  button->host_->ControlPressed(button->Number());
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
        host_->ControlPressed(Number());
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
      host_->ControlPressed(Number());
      return 1;
    case FL_UNFOCUS:
      spaceDown_ = false;
      value(0);
      break;
    case FL_FOCUS:
      if (Definition().skip) return 0;
      break;
    case FL_SHORTCUT:
      return 0;  // the window matches Alt+letter against every control
    default:
      break;
  }
  return Fl_Button::handle(event);
}

}  // namespace rt::display
