// A window's wallpaper on a real X server: tiled from the window's corner, pixel for pixel, and
// a repaint that asks the server for as much work in a large window as in a small one.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "runtime/display/desktop/open_desktop_display.h"
#include "tests/support/hostile_bmp_headers.h"
#include "tests/support/xvfb_server.h"

// Last: Xlib's macros (None, Cursor, ...) must not meet the headers above.
#include <FL/Fl.H>
#include <FL/x.H>

namespace {

using rt::display::DisplayDriver;

// A 4 x 2 tile, black but for two red pixels: (0, 1) and (3, 0).
std::vector<std::uint8_t> Tile() {
  auto bytes = SmallBmp();
  Patch(bytes, {69, 1, 1});
  return bytes;
}
bool RedInTile(int x, int y) {
  return (x % 4 == 0 && y % 2 == 1) || (x % 4 == 3 && y % 2 == 0);
}

class WallpaperOnX : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = std::make_unique<e2e::XvfbServer>(XVFB);
    ASSERT_TRUE(server_->Running()) << "Xvfb did not start";
    setenv("DISPLAY", server_->Display().c_str(), 1);
    std::string whyNot;
    display_ = rt::display::OpenDesktopDisplay(&whyNot);
    ASSERT_NE(display_, nullptr) << whyNot;
  }
  static void TearDownTestSuite() {
    display_.reset();  // before its server goes
    server_.reset();
  }

  // Opens a window of this size in dialog units with the tile as its wallpaper.
  std::uintptr_t Open(std::int32_t width, std::int32_t height) {
    definition_ = {.caption = "Wallpaper", .width = width, .height = height, .wallpaper = tile_};
    const std::uintptr_t window = display_->OpenWindow(definition_);
    // Until the server has told of the window's first exposure, FLTK draws nothing in it.
    for (int i = 0; i < 100 && Fl::damage() != 0; ++i) {
      XSync(fl_display, False);
      Fl::wait(0.01);
    }
    return window;
  }

  // The requests that a whole repaint of the window sends to the server.
  static unsigned long RepaintRequests(std::uintptr_t window) {
    display_->Redraw(window, 0);
    const unsigned long before = XNextRequest(fl_display);
    Fl::flush();
    const unsigned long sent = XNextRequest(fl_display) - before;
    XSync(fl_display, False);
    return sent;
  }

  static std::unique_ptr<e2e::XvfbServer> server_;
  static std::unique_ptr<DisplayDriver> display_;
  std::vector<std::uint8_t> tile_ = Tile();
  rt::WindowDefinition definition_;
};

std::unique_ptr<e2e::XvfbServer> WallpaperOnX::server_;
std::unique_ptr<DisplayDriver> WallpaperOnX::display_;

TEST_F(WallpaperOnX, TilesTheWindowFromItsCorner) {
  const std::uintptr_t window = Open(300, 200);
  ASSERT_NE(window, 0u);
  RepaintRequests(window);
  const rt::display::Size size = display_->OutlineSize(window);
  XImage* image = XGetImage(fl_display, window, 0, 0, size.width, size.height, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  int wrong = 0;
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      const unsigned long want = RedInTile(x, y) ? image->red_mask : 0;
      if (XGetPixel(image, x, y) != want && ++wrong <= 5) {
        ADD_FAILURE() << "pixel " << x << "," << y << " is 0x" << std::hex
                      << XGetPixel(image, x, y);
      }
    }
  }
  XDestroyImage(image);
  EXPECT_EQ(wrong, 0) << "of " << size.width << " x " << size.height << " pixels";
  display_->CloseWindow(window);
}

// Drawn tile by tile, the large window cost 92,000 requests and the small one 84; with the
// program's own wallpaper a window 40,000 pixels square cost 60,000, seconds of work before the
// program answered its user again.
TEST_F(WallpaperOnX, ARepaintCostsAsManyRequestsWhateverTheSize) {
  const std::uintptr_t small = Open(20, 10);
  ASSERT_NE(small, 0u);
  RepaintRequests(small);  // the first repaint also sends the tile
  const unsigned long smallCost = RepaintRequests(small);
  display_->CloseWindow(small);

  const std::uintptr_t large = Open(600, 400);
  ASSERT_NE(large, 0u);
  RepaintRequests(large);
  const rt::display::Size size = display_->OutlineSize(large);
  EXPECT_GT(size.width * size.height, 500'000);
  EXPECT_EQ(RepaintRequests(large), smallCost);
  display_->CloseWindow(large);
}

}  // namespace
