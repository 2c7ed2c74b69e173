// Text in every script on a real X server: a character the chosen font lacks is drawn, and
// measured, as the font the system falls back on draws it, not as the chosen font's box.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/display/desktop/dialog_font.h"
#include "runtime/display/desktop/open_desktop_display.h"
#include "tests/support/xvfb_server.h"

// Last: Xlib's macros (None, Cursor, ...) must not meet the headers above.
#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

namespace {

constexpr Fl_Fontsize kSize = 20;
constexpr int kWidth = 120;
constexpr int kHeight = 40;

std::vector<std::string> Lines(const std::string& command) {
  std::vector<std::string> lines;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
      std::string text(line);
      if (!text.empty() && text.back() == '\n') text.pop_back();
      lines.push_back(text);
    }
    pclose(pipe);
  }
  return lines;
}

// The family of the face the system falls back on from its sans-serif face for character `hex`,
// as its own tools say: the first of the faces fc-match sorts for "sans" that fc-list says has it.
// Faces are told apart by file and index: one file may hold several faces, and the faces of one
// family need not have the same characters.
std::string FallbackFamily(const std::string& hex) {
  const auto having = Lines("fc-list -f '%{file}:%{index}\\n' ':charset=" + hex + "'");
  const std::set<std::string> has(having.begin(), having.end());
  for (const std::string& line :
       Lines("fc-match -s -f '%{file}:%{index}\\t%{family[0]}\\n' sans")) {
    const std::size_t tab = line.find('\t');
    if (tab != std::string::npos && has.count(line.substr(0, tab)) != 0) {
      return line.substr(tab + 1);
    }
  }
  return {};
}

class FallbackTextOnX : public ::testing::Test {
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

  // The pixels of `text` drawn black on white in `face`.
  static std::vector<unsigned char> Drawn(Fl_Font face, const std::string& text) {
    Fl_Offscreen pixmap = fl_create_offscreen(kWidth, kHeight);
    fl_begin_offscreen(pixmap);
    fl_color(FL_WHITE);
    fl_rectf(0, 0, kWidth, kHeight);
    fl_color(FL_BLACK);
    fl_font(face, kSize);
    fl_draw(text.c_str(), 4, kHeight - 10);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(kWidth * kHeight * 3));
    fl_read_image(pixels.data(), 0, 0, kWidth, kHeight);
    fl_end_offscreen();
    fl_delete_offscreen(pixmap);
    return pixels;
  }
  static double Width(Fl_Font face, const std::string& text) {
    fl_font(face, kSize);
    return fl_width(text.c_str());
  }

  static std::unique_ptr<e2e::XvfbServer> server_;
  static std::unique_ptr<rt::display::DisplayDriver> display_;
};

std::unique_ptr<e2e::XvfbServer> FallbackTextOnX::server_;
std::unique_ptr<rt::display::DisplayDriver> FallbackTextOnX::display_;

TEST_F(FallbackTextOnX, ACharacterTheFontLacksIsDrawnAndMeasuredInTheFontThatHasIt) {
  struct Case {
    const char* name;
    const char* hex;        // the character the chosen face lacks
    std::string character;  // as UTF-8
  };
  const Case cases[] = {
      {"a CJK ideograph", "65e5", "\u65e5"},
      {"an emoji", "1f4da", "\U0001F4DA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string family = FallbackFamily(c.hex);
    ASSERT_FALSE(family.empty()) << "no font of the system has U+" << c.hex;
    const Fl_Font fallback = rt::display::FamilyFace(family);
    const auto drawn = Drawn(FL_HELVETICA, c.character);
    EXPECT_EQ(drawn, Drawn(fallback, c.character));
    EXPECT_NE(drawn, Drawn(FL_HELVETICA, " ")) << "nothing was drawn";
    // Within a Latin text, the runs are measured in their own fonts.
    const double letters = Width(FL_HELVETICA, "ab");
    EXPECT_DOUBLE_EQ(Width(FL_HELVETICA, "a" + c.character + "b"),
                     letters + Width(fallback, c.character));
  }
}

}  // namespace
