/*
 * Paints an ellipsis over the end of a text line, on a filled box so that the letters beneath do
 * not show through.
 */
#include "runtime/display/desktop/cut_mark.h"

#include <FL/fl_draw.H>

namespace rt::display {

void DrawCutMark(int right, int bottom, Fl_Color background, Fl_Color text, Fl_Font font,
                 Fl_Fontsize size) {
  static constexpr const char* kEllipsis = "\xE2\x80\xA6";
  // Set first, because the width, height and descent below are measured in the current font.
  fl_font(font, size);
  const int width = static_cast<int>(fl_width(kEllipsis)) + 4;
  const int height = fl_height();
  fl_color(background);
  fl_rectf(right - width, bottom - height, width, height);
  fl_color(text);
  fl_draw(kEllipsis, right - width + 2, bottom - fl_descent());
}

}  // namespace rt::display
