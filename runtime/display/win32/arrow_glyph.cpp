#include "runtime/display/win32/arrow_glyph.h"

#include <array>

namespace rt::display {

UniqueBitmap DrawArrowGlyph(const std::string& icon, int size) {
  const bool up = icon == "UpArrow";
  if (!up && icon != "DownArrow") return nullptr;
  if (size < 3) size = 3;
  const int height = (size + 1) / 2;  // an arrow half as high as it is wide
  ScreenContext screen;
  UniqueBitmap bitmap(CreateCompatibleBitmap(screen.Get(), size, height));
  if (!bitmap) return nullptr;
  BitmapCanvas canvas(screen.Get(), bitmap.get());
  const RECT all{0, 0, size, height};
  FillRect(canvas.Get(), &all, GetSysColorBrush(COLOR_BTNFACE));
  const int tip = up ? 0 : height - 1;
  const int base = up ? height - 1 : 0;
  const std::array<POINT, 3> corners{{{0, base}, {size - 1, base}, {(size - 1) / 2, tip}}};
  const HGDIOBJ brush = SelectObject(canvas.Get(), GetSysColorBrush(COLOR_BTNTEXT));
  const HGDIOBJ pen = SelectObject(canvas.Get(), GetStockObject(NULL_PEN));
  // A null pen leaves out the right and bottom edges: the polygon is drawn one pixel larger.
  std::array<POINT, 3> filled = corners;
  for (POINT& p : filled) {
    if (p.x == size - 1) ++p.x;
    if (p.y == height - 1) ++p.y;
  }
  Polygon(canvas.Get(), filled.data(), static_cast<int>(filled.size()));
  SelectObject(canvas.Get(), pen);
  SelectObject(canvas.Get(), brush);
  return bitmap;
}

}  // namespace rt::display
