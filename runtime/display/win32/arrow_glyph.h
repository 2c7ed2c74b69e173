#pragma once
// The program's arrow icons ("UpArrow", "DownArrow") drawn as bitmaps for buttons: a filled
// triangle in the button text's colour on the button face, sized to the font.

#include <string>

#include "runtime/display/win32/win32_handles.h"

namespace rt::display {

// Null when the name is no arrow the display draws.
UniqueBitmap DrawArrowGlyph(const std::string& icon, int size);

}  // namespace rt::display
