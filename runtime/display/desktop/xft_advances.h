#pragma once
// The width Xft gives a text, read from FreeType's advances without rendering a glyph: Xft
// renders every glyph it measures (and hands it to the X server), though a window's first paint
// may never draw most of them. Needs the display to be open.

#include <optional>
#include <string_view>

namespace rt::display {

// The width in pixels that Xft's own measure gives the Latin-1 `text` in `xftFont` (an XftFont*),
// from the glyphs' advances as FreeType loads them with the load flags Xft takes from the font's
// pattern; none for a font whose glyphs Xft changes after loading them (emboldened, transformed,
// laid out vertically, of a fixed character width), which only Xft's measure answers for.
std::optional<int> XftAdvanceWidth(void* xftFont, std::string_view text);

// The same for FLTK's current font.
std::optional<int> CurrentFontAdvanceWidth(std::string_view text);

}  // namespace rt::display
