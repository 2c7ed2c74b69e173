#include "runtime/display/desktop/desktop_panel.h"

#include <FL/Fl.H>

namespace rt::display {

DesktopPanel::DesktopPanel(const ControlDefinition& definition, const ControlPlace& place)
    : Fl_Group(place.x, place.y, place.w, place.h), DesktopControl(definition) {
  end();
  box(FL_FLAT_BOX);
  resizable(nullptr);
}

int DesktopPanel::handle(int event) {
  // Keys the controls inside leave are the window's (Tab order, Alt letters).
  if (event == FL_KEYBOARD) return 0;
  return Fl_Group::handle(event);
}

}  // namespace rt::display
