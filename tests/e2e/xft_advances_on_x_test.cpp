// Widths read from FreeType's advances against Xft's own measure, on a real X server: the dialog
// units of every window rest on them, so they must come out the same to the pixel.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "runtime/display/desktop/open_desktop_display.h"
#include "runtime/display/desktop/xft_advances.h"
#include "tests/support/xvfb_server.h"

// Last: Xlib's macros (None, Cursor, ...) must not meet the headers above.
#define FL_INTERNALS
#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xft/Xft.h>

namespace {

constexpr const char* kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

class XftAdvancesOnX : public ::testing::Test {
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

  static std::unique_ptr<e2e::XvfbServer> server_;
  static std::unique_ptr<rt::display::DisplayDriver> display_;
};

std::unique_ptr<e2e::XvfbServer> XftAdvancesOnX::server_;
std::unique_ptr<rt::display::DisplayDriver> XftAdvancesOnX::display_;

TEST_F(XftAdvancesOnX, EveryFaceOfFltkAtEverySizeMeasuresAsXftMeasures) {
  for (Fl_Font face = FL_HELVETICA; face <= FL_ZAPF_DINGBATS; ++face) {
    for (Fl_Fontsize size = 8; size <= 24; ++size) {
      fl_font(face, size);
      const std::optional<int> advances = rt::display::CurrentFontAdvanceWidth(kLetters);
      // FLTK's faces are plain ones: none is left to Xft's measure.
      ASSERT_TRUE(advances.has_value()) << "face " << face << " at " << size << " px";
      EXPECT_EQ(*advances, fl_width(kLetters)) << "face " << face << " at " << size << " px";
    }
  }
}

// The sans-serif face as each rendering setting a user's fontconfig may give loads its glyphs.
TEST_F(XftAdvancesOnX, EachRenderingSettingMeasuresAsXftMeasures) {
  fl_font(FL_HELVETICA, 12);
  const auto* sans = static_cast<const XftFont*>(fl_xftfont);
  ASSERT_NE(sans, nullptr);
  struct Setting {
    const char* name;
    const char* object;
    int value;  // a number, or a boolean for the boolean objects
    bool boolean;
  };
  const Setting settings[] = {
      {"no hinting", FC_HINTING, FcFalse, true},
      {"hint style none", FC_HINT_STYLE, FC_HINT_NONE, false},
      {"hint style slight", FC_HINT_STYLE, FC_HINT_SLIGHT, false},
      {"hint style medium", FC_HINT_STYLE, FC_HINT_MEDIUM, false},
      {"hint style full", FC_HINT_STYLE, FC_HINT_FULL, false},
      {"not antialiased", FC_ANTIALIAS, FcFalse, true},
      {"subpixel RGB", FC_RGBA, FC_RGBA_RGB, false},
      {"subpixel vertical", FC_RGBA, FC_RGBA_VBGR, false},
      {"autohinted", FC_AUTOHINT, FcTrue, true},
      {"embedded bitmaps", FC_EMBEDDED_BITMAP, FcTrue, true},
  };
  for (const Setting& setting : settings) {
    for (int size = 8; size <= 24; ++size) {
      FcPattern* pattern = FcPatternDuplicate(sans->pattern);
      FcPatternDel(pattern, setting.object);
      FcPatternDel(pattern, FC_PIXEL_SIZE);
      if (setting.boolean) {
        FcPatternAddBool(pattern, setting.object, setting.value);
      } else {
        FcPatternAddInteger(pattern, setting.object, setting.value);
      }
      FcPatternAddDouble(pattern, FC_PIXEL_SIZE, size);
      XftFont* font = XftFontOpenPattern(fl_display, pattern);  // takes the pattern
      ASSERT_NE(font, nullptr) << setting.name;
      XGlyphInfo extents{};
      XftTextExtents8(fl_display, font, reinterpret_cast<const FcChar8*>(kLetters), 52, &extents);
      const std::optional<int> advances = rt::display::XftAdvanceWidth(font, kLetters);
      ASSERT_TRUE(advances.has_value()) << setting.name;
      EXPECT_EQ(*advances, extents.xOff) << setting.name << " at " << size << " px";
      XftFontClose(fl_display, font);
    }
  }
}

// Fonts whose glyphs Xft changes after loading them are left to its measure.
TEST_F(XftAdvancesOnX, AReshapedFontIsLeftToXft) {
  fl_font(FL_HELVETICA, 12);
  const auto* sans = static_cast<const XftFont*>(fl_xftfont);
  ASSERT_NE(sans, nullptr);
  FcPattern* pattern = FcPatternDuplicate(sans->pattern);
  FcPatternDel(pattern, FC_EMBOLDEN);
  FcPatternAddBool(pattern, FC_EMBOLDEN, FcTrue);
  XftFont* bold = XftFontOpenPattern(fl_display, pattern);
  ASSERT_NE(bold, nullptr);
  EXPECT_FALSE(rt::display::XftAdvanceWidth(bold, kLetters).has_value());
  XftFontClose(fl_display, bold);
}

}  // namespace
