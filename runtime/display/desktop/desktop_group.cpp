#include "runtime/display/desktop/desktop_group.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include "runtime/display/desktop/mnemonic.h"

namespace rt::display {

DesktopGroup::DesktopGroup(const ControlDefinition& definition, const ControlPlace& place)
    : Fl_Group(place.x, place.y, place.w, place.h), DesktopControl(definition), font_(place.font) {
  end();
  box(FL_NO_BOX);
  labelfont(font_.face);
  labelsize(font_.size);
  set_flag(SHORTCUT_LABEL);
  // Inside: the group draws its caption itself, where the frame leaves room for it.
  align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE);
  resizable(nullptr);
  ShowText();
}

void DesktopGroup::ShowText() {
  copy_label(LabelOf(Text()).c_str());
  redraw();
}

void DesktopGroup::draw() {
  if ((damage() & ~FL_DAMAGE_CHILD) != 0) {
    // The frame runs through the middle of the caption's line; the caption sits on a patch of
    // the background colour, broken into the frame's top edge.
    const int captionHeight = font_.charHeight;
    const int frameTop = y() + captionHeight / 2;
    fl_draw_box(FL_ENGRAVED_FRAME, x(), frameTop, w(), h() - (frameTop - y()), color());
    if (label() != nullptr && *label() != '\0') {
      fl_font(font_.face, font_.size);
      int width = 0;
      int height = 0;
      measure_label(width, height);
      const int left = x() + font_.charWidth;
      fl_rectf(left - 2, y(), width + 4, captionHeight, color());
      draw_label(left, y(), width, captionHeight, FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
    }
  }
  draw_children();
}

int DesktopGroup::handle(int event) {
  // Keys the controls inside leave are the window's (Tab order, Alt letters).
  if (event == FL_KEYBOARD) return 0;
  return Fl_Group::handle(event);
}

}  // namespace rt::display
