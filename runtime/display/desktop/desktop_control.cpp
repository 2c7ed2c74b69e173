/*
 * Gives the keyboard focus to whichever widget the concrete control supplies.
 */
#include "runtime/display/desktop/desktop_control.h"

#include <FL/Fl_Widget.H>

namespace rt::display {

void DesktopControl::Focus() {
  Widget().take_focus();
}

}  // namespace rt::display
