#include "runtime/display/desktop/desktop_prompt.h"

#include <FL/Fl_Window.H>

#include "runtime/display/desktop/mnemonic.h"

namespace rt::display {

DesktopPrompt::DesktopPrompt(const ControlDefinition& definition, const ControlPlace& place)
    : Fl_Box(place.x, place.y, place.w, place.h), DesktopControl(definition) {
  box(FL_NO_BOX);
  labelfont(place.font.face);
  labelsize(place.font.size);
  align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
  set_flag(SHORTCUT_LABEL);
  ShowText();
}

void DesktopPrompt::ShowText() {
  copy_label(LabelOf(Text()).c_str());
  // Nothing of a prompt's own clears the old text: the window repaints what lies behind it.
  if (window() != nullptr) window()->damage(FL_DAMAGE_ALL, x(), y(), w(), h());
}

}  // namespace rt::display
