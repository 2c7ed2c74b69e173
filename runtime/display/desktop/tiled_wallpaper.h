#pragma once
// A window's wallpaper as the X server tiles it: the image goes to the server once, as a pixmap,
// and a repaint covers the window with one tiled fill, however large the window is. Drawing the
// tiles one by one cost a request each: 60,000 for a window 40,000 pixels square, seconds of work
// before the program could answer its user again.

#include <FL/Fl_Image.H>

#include "runtime/display/bitmap_image.h"

namespace rt::display {

class TiledWallpaper {
 public:
  explicit TiledWallpaper(BitmapImage pixels);
  ~TiledWallpaper();
  TiledWallpaper(const TiledWallpaper&) = delete;
  TiledWallpaper& operator=(const TiledWallpaper&) = delete;

  // Covers the area from the corner to (width, height) of what FLTK is drawing now (a window or
  // its back buffer), within the current clip; the first tile sits in the corner.
  void Fill(int width, int height);

 private:
  BitmapImage pixels_;
  Fl_RGB_Image image_;        // draws from pixels_
  unsigned long pixmap_ = 0;  // the image on the server, made at the first fill
};

}  // namespace rt::display
