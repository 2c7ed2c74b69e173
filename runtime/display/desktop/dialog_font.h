#pragma once
// The font a window is laid out in, and its dialog base units: a horizontal dialog unit is a
// quarter of the font's average character width, a vertical one an eighth of its height.
// Needs the display to be open.

#include <FL/Enumerations.H>

#include <cstdint>
#include <string>

namespace rt::display {

struct DialogFont {
  Fl_Font face = FL_HELVETICA;
  Fl_Fontsize size = 11;       // pixels
  std::int32_t charWidth = 0;  // average character width in pixels
  std::int32_t charHeight = 0;

  std::int32_t X(std::int32_t units) const;  // dialog units to pixels, rounded
  std::int32_t Y(std::int32_t units) const;
  // The pixel size of a text in this font, wrapped at `wrapWidth` (whole words where they fit).
  void Measure(const std::string& text, int wrapWidth, int& width, int& height) const;
};

// The named family at `points` where the system has it, else the system's fixed-pitch or
// sans-serif face at that size, as the family would be; an empty family or a size of 0 means "MS
// Sans Serif" 8, the program's system font.
DialogFont ChooseDialogFont(const std::string& family, std::int32_t points);

// The FLTK face of a family, in its plain style, registered at its first use. FLTK's face table is
// the process's, so the faces registered in it are kept for the process too.
Fl_Font FamilyFace(const std::string& family);

}  // namespace rt::display
