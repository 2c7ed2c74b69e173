// Both programs on a headless Wayland compositor, where they choose the Qt display themselves:
// kavrin's buttons, pressed through the accessibility bus as a screen reader presses them, shape
// its window, checked pixel by pixel in the compositor's screenshot against our regions; and
// kavrin-records' controls are listed by the bus with the names their prompts give and the values
// they show.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/e2e/wayland_session.h"
#include "tools/xprobe/x_probe.h"
#include "winapi/winapi.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kPatience = 10s;

class Session : public e2e::WaylandSession {
 public:
  Session() : WaylandSession(DBUS_DAEMON, WESTON, WESTON_SCREENSHOOTER, ATSPI_TREE) {}
  // Neither an X server nor a display of ours is named: the program must choose Qt on Wayland
  // itself.
  std::unique_ptr<e2e::ChildProcess> StartProgram(const char* program) {
    return Start(program, {}, "program",
                 {{"DISPLAY", ""}, {"KAVRIN_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}});
  }
};

rt::Region PixelsAndRelease(HRGN handle) {
  std::optional<rt::Region> region = winapi::RegionPixels(handle);
  DeleteObject(handle);
  return region.value_or(rt::Region{});
}

TEST(ProgramsOnWayland, KavrinsButtonsShapeItsWindowAsOurRegionsSay) {
  Session session;
  ASSERT_TRUE(session.Ready());
  auto kavrin = session.StartProgram(KAVRIN_BINARY);
  const e2e::ToolRun elipsa = session.Do("kavrin", "Elipsa");
  ASSERT_EQ(elipsa.code, 0) << elipsa.output << "\nkavrin said: " << session.Output("program");
  // Outlined, the window has no frame: what shows is the outline alone, on the plain background.
  std::optional<rt::Rect> area;
  const auto differences = [&](const e2e::Screenshot& shot) -> std::size_t {
    area = e2e::PaintedBounds(shot, e2e::WaylandServer::kBackground);
    if (!area) return 1;
    // An elliptic region leaves out its bounding box's last column and row: the window is one
    // pixel wider and higher than what its ellipse paints.
    const std::int32_t w = area->right - area->left;
    const std::int32_t h = area->bottom - area->top;
    const auto want =
        xprobe::PixelsOf(PixelsAndRelease(CreateEllipticRgn(0, 0, w + 1, h + 1)), w, h);
    return e2e::Differences(e2e::PaintedPixels(shot, *area, e2e::WaylandServer::kBackground), want);
  };
  const fs::path shots = SCREENSHOTS;
  const auto shaped = session.ShotWhen([&](const auto& shot) { return differences(shot) == 0; },
                                       shots / "wayland-ellipse.png");
  ASSERT_TRUE(shaped && area) << "no window; kavrin said: " << session.Output("program");
  EXPECT_EQ(differences(*shaped), 0u)
      << "pixels outside our ellipse of the window's " << area->right - area->left << " x "
      << area->bottom - area->top << " pixels, or missing inside";
  const rt::Rect corner = *area;

  const e2e::ToolRun trokut = session.Do("kavrin", "Trokut");
  ASSERT_EQ(trokut.code, 0) << trokut.output;
  const POINT corners[] = {{0, 0}, {200, 0}, {100, 200}};
  const rt::Rect screen{0, 0, shaped->width, shaped->height};
  // Over the whole screen: nothing of the window shows outside the triangle.
  const auto triangle = xprobe::PixelsOf(
      e2e::Placed(PixelsAndRelease(CreatePolygonRgn(corners, 3, WINDING)), corner.left, corner.top),
      screen.right, screen.bottom);
  const auto painted = [&](const e2e::Screenshot& shot) {
    return e2e::PaintedPixels(shot, screen, e2e::WaylandServer::kBackground);
  };
  const auto cut = session.ShotWhen([&](const auto& shot) { return painted(shot) == triangle; },
                                    shots / "wayland-triangle.png");
  ASSERT_TRUE(cut);
  EXPECT_EQ(e2e::Differences(painted(*cut), triangle), 0u)
      << "pixels outside our triangle or missing inside it";
}

TEST(ProgramsOnWayland, RecordsControlsAreListedWithTheirNamesAndValues) {
  Session session;
  ASSERT_TRUE(session.Ready());
  auto records = session.StartProgram(RECORDS_BINARY);
  const e2e::ToolRun insert = session.Do("kavrin-records", "Insert");
  ASSERT_EQ(insert.code, 0) << insert.output << "\nit said: " << session.Output("program");
  std::string tree;
  const auto until = std::chrono::steady_clock::now() + kPatience;
  do {
    tree = session.Tree("kavrin-records").output;
    if (tree.find("text \"Title:\"") != std::string::npos) break;
    std::this_thread::sleep_for(100ms);
  } while (std::chrono::steady_clock::now() < until);
  // Each entry is named by the prompt before it, without its "&" mark; the genre list shows its
  // rows; the buttons carry their captions.
  for (const char* line :
       {"label \"Title:\"", "text \"Title:\" text=\"\"", "text \"Author:\"",
        "text \"Pages:\" text=\"\"", "tree \"Genre:\"", "table cell \"Fiction\"",
        "push button \"Save\" actions=Press", "push button \"Cancel\" actions=Press"}) {
    EXPECT_NE(tree.find(line), std::string::npos) << "no " << line << " in:\n" << tree;
  }
}

}  // namespace
