/*
 * The first Fill draws the bitmap into an offscreen pixmap, and each Fill paints with that pixmap
 * as the tile.
 */
#include "runtime/display/desktop/tiled_wallpaper.h"

#include <FL/Fl_Device.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <utility>

namespace rt::display {

// image_ borrows the buffer in pixels_, so pixels_ has to stay declared before it.
TiledWallpaper::TiledWallpaper(BitmapImage pixels)
    : pixels_(std::move(pixels)), image_(pixels_.rgb.data(), pixels_.width, pixels_.height) {}

TiledWallpaper::~TiledWallpaper() {
  if (pixmap_ != 0 && fl_display != nullptr) fl_delete_offscreen(pixmap_);
}

void TiledWallpaper::Fill(int width, int height) {
  if (pixmap_ == 0) {
    pixmap_ = fl_create_offscreen(pixels_.width, pixels_.height);
    fl_begin_offscreen(pixmap_);
    image_.draw(0, 0);
    fl_end_offscreen();
  }
  // A request carries sizes of 16 bits; no window is larger.
  constexpr int kLargest = 0xFFFF;
  XSetTile(fl_display, fl_gc, pixmap_);
  XSetTSOrigin(fl_display, fl_gc, 0, 0);
  XSetFillStyle(fl_display, fl_gc, FillTiled);
  XFillRectangle(fl_display, fl_window, fl_gc, 0, 0, std::min(width, kLargest),
                 std::min(height, kLargest));
  // FLTK shares this graphics context; left tiled, its later fills would show the wallpaper.
  XSetFillStyle(fl_display, fl_gc, FillSolid);
}

}  // namespace rt::display
