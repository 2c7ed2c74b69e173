// Which display a Linux program opens, from its environment.

#include "runtime/display/display_choice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using rt::display::ChooseDesktopDisplay;
using rt::display::DesktopDisplayKind;

// Runs ChooseDesktopDisplay over pairs of environment values, handed in as plain arguments so that
// the test does not depend on the session it runs in. A non-empty ask decides alone; without one,
// a non-empty Wayland value gives Qt and anything else Fltk. An ask is matched by exact case, so
// "QT" gets no display even in a Wayland session.
TEST(DisplayChoice, TheAskedDisplayElseQtInAWaylandSessionElseFltk) {
  struct Case {
    const char* name;
    const char* asked;    // KAVRIN_DISPLAY
    const char* wayland;  // WAYLAND_DISPLAY
    std::optional<DesktopDisplayKind> chosen;
  };
  const Case cases[] = {
      {"X session", nullptr, nullptr, DesktopDisplayKind::Fltk},
      {"Wayland session", nullptr, "wayland-0", DesktopDisplayKind::Qt},
      {"Wayland set but empty", nullptr, "", DesktopDisplayKind::Fltk},
      {"empty ask is no ask", "", "wayland-0", DesktopDisplayKind::Qt},
      {"Qt asked on X", "qt", nullptr, DesktopDisplayKind::Qt},
      {"FLTK asked on Wayland", "fltk", "wayland-0", DesktopDisplayKind::Fltk},
      {"misspelt", "QT", "wayland-0", std::nullopt},
      {"unknown", "gtk", nullptr, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string whyNot;
    EXPECT_EQ(ChooseDesktopDisplay(c.asked, c.wayland, &whyNot), c.chosen);
    if (!c.chosen) {
      // Both refused rows ask for something, so c.asked is not null here and can be searched for.
      EXPECT_NE(whyNot.find(c.asked), std::string::npos) << whyNot;
    }
  }
}

}  // namespace
