#pragma once
// The mark of an entry or text that shows a value cut to fit its field (the file holds it whole):
// an ellipsis at the end of the control's text area, on the control's own background, so that the
// text looks as if it went on. It is drawn while the text is still the one the runtime set.

#include <FL/Enumerations.H>

namespace rt::display {

// What the marked control's tooltip says.
inline constexpr const char* kCutTooltip =
    "Shown cut to fit: the file holds more. Kept as it is unless you change it.";

// Draws the mark at the right end of the text line that ends at `bottom`, inside `right`.
void DrawCutMark(int right, int bottom, Fl_Color background, Fl_Color text, Fl_Font font,
                 Fl_Fontsize size);

}  // namespace rt::display
