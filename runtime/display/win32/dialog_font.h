#pragma once
// The font a window is laid out in, and its dialog base units as Windows dialogs compute them: a
// horizontal dialog unit is a quarter of the font's average character width, a vertical one an
// eighth of its height.

#include <cstdint>
#include <string>

#include "runtime/display/win32/win32_handles.h"

namespace rt::display {

struct DialogFont {
  UniqueFont font;
  std::int32_t charWidth = 0;  // average character width in pixels
  std::int32_t charHeight = 0;

  std::int32_t X(std::int32_t units) const;  // dialog units to pixels, rounded
  std::int32_t Y(std::int32_t units) const;
};

// The named family at `points` where the system has it, else the system's message font face at
// that size; an empty family or a size of 0 means "MS Sans Serif" 8, the program's system font.
DialogFont ChooseDialogFont(const std::string& family, std::int32_t points);

}  // namespace rt::display
