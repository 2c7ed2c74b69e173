#pragma once
// Text in every script: GDI draws a text in the font selected into the device context and a bar
// for each character that font lacks, as the list view drew "č" in "MS Sans Serif". Uniscribe
// falls back on a font that has the character, as the system's edit controls do; text drawn here
// goes through it.

#include <string>

#include "runtime/display/win32/win32_system.h"

namespace rt::display {

// Draws `text` on one line in the context's font and text colour, left-aligned at `left` and
// centred in `place` from top to bottom, clipped to `place`.
void DrawFallbackText(HDC dc, const std::wstring& text, int left, const RECT& place);
// The width in pixels that DrawFallbackText gives `text`.
int FallbackTextWidth(HDC dc, const std::wstring& text);

}  // namespace rt::display
