#include "runtime/display/desktop/desktop_tab.h"

#include <FL/Fl.H>

namespace rt::display {

DesktopTab::DesktopTab(const ControlDefinition& definition, const ControlPlace& place)
    : Fl_Group(place.x, place.y, place.w, place.h), DesktopControl(definition) {
  end();
  box(FL_NO_BOX);
  resizable(nullptr);
  hide();  // until its sheet selects it
}

void DesktopTab::ShowText() {
  // The caption is the sheet's to draw.
  if (parent() != nullptr) parent()->redraw();
}

int DesktopTab::handle(int event) {
  if (event == FL_KEYBOARD) return 0;
  return Fl_Group::handle(event);
}

}  // namespace rt::display
