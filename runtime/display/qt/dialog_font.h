#pragma once
// The font a window is laid out in, and its dialog base units: a horizontal dialog unit is a
// quarter of the font's average character width, a vertical one an eighth of its height. Sizes
// are in Qt's device-independent pixels, so that a screen's scale enlarges the whole window.
// Needs the application to exist.

#include <QFont>

#include <cstdint>
#include <string>

namespace rt::display {

struct QtDialogFont {
  QFont font;
  std::int32_t charWidth = 0;  // average character width in pixels
  std::int32_t charHeight = 0;

  std::int32_t X(std::int32_t units) const;  // dialog units to pixels, rounded
  std::int32_t Y(std::int32_t units) const;
};

// The named family at `points` where the system has it, else the system's fixed-pitch or
// sans-serif face at that size, as the family would be; an empty family or a size of 0 means "MS
// Sans Serif" 8, the program's system font.
QtDialogFont ChooseQtDialogFont(const std::string& family, std::int32_t points);

}  // namespace rt::display
