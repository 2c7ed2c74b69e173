#pragma once
// The mark of an entry or text that shows a value cut to fit its field (the file holds it whole):
// an ellipsis at the end of the control's text area, on the control's own background, so that the
// text looks as if it went on. It is drawn while the text is still the one the runtime set.

#include <FL/Enumerations.H>

#include "runtime/display/cut_tooltip.h"

namespace rt::display {

// Draws the mark at the right end of the text line that ends at `bottom`, inside `right`.
void DrawCutMark(int right, int bottom, Fl_Color background, Fl_Color text, Fl_Font font,
                 Fl_Fontsize size);

}  // namespace rt::display
