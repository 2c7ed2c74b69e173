// Both programs on a headless Wayland compositor, where they choose the Qt display themselves:
// kavrin's buttons, pressed through the accessibility bus as a screen reader presses them, shape
// its window, checked pixel by pixel in the compositor's screenshot against our regions; and
// kavrin-records' controls are listed by the bus with the names their prompts give and the values
// they show.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "tests/e2e/screenshot.h"
#include "tests/e2e/session_bus.h"
#include "tests/e2e/wayland_server.h"
#include "tests/support/child_process.h"
#include "tools/xprobe/x_probe.h"
#include "winapi/winapi.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kPatience = 10s;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

class ProgramsOnWayland : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bus_.Running()) << "the session bus did not start";
    ASSERT_TRUE(compositor_.Running()) << "the compositor did not start: " << compositor_.Log();
    home_ = fs::temp_directory_path() / ("kavrin-wayland-e2e-" + std::to_string(getpid()));
    fs::remove_all(home_);
    fs::create_directories(home_);
    ASSERT_EQ(Reader({"--enable"}), 0) << ReadFile(home_ / "reader.out");
  }
  void TearDown() override { fs::remove_all(home_); }

  // The program's environment names no X server and no display of ours: it must choose Qt on
  // Wayland itself.
  std::map<std::string, std::string> Environment() const {
    std::map<std::string, std::string> environment = bus_.ClientEnvironment();
    for (const auto& [name, value] : compositor_.ClientEnvironment()) environment[name] = value;
    environment["QT_QPA_PLATFORM"] = "";
    environment["DISPLAY"] = "";
    environment["KAVRIN_DISPLAY"] = "";
    environment["HOME"] = home_.string();
    environment["XDG_CONFIG_HOME"] = (home_ / "config").string();
    environment["XDG_DATA_HOME"] = (home_ / "data").string();
    return environment;
  }
  std::unique_ptr<e2e::ChildProcess> Start(const char* program) {
    return std::make_unique<e2e::ChildProcess>(program, std::vector<std::string>{}, Environment(),
                                               (home_ / "program.out").string());
  }
  std::string ProgramOutput() const { return ReadFile(home_ / "program.out"); }

  // The accessibility reader's exit code (nullopt: it did not end); what it printed in Printed().
  std::optional<int> Reader(const std::vector<std::string>& arguments) {
    e2e::ChildProcess reader(ATSPI_TREE, arguments, Environment(), (home_ / "reader.out").string());
    return reader.WaitExit(kPatience * 2);
  }
  std::string Printed() const { return ReadFile(home_ / "reader.out"); }

  // Screenshots until one satisfies `wanted` (or patience runs out); answers the last one.
  std::optional<e2e::Screenshot> ShotWhen(const std::function<bool(const e2e::Screenshot&)>& wanted,
                                          const std::string& name) {
    std::optional<e2e::Screenshot> shot;
    const auto until = std::chrono::steady_clock::now() + kPatience;
    do {
      fs::create_directories(SCREENSHOTS);
      shot = compositor_.Shoot(fs::path(SCREENSHOTS) / ("wayland-" + name + ".png"));
      if (shot && wanted(*shot)) break;
      std::this_thread::sleep_for(100ms);
    } while (std::chrono::steady_clock::now() < until);
    return shot;
  }

  e2e::SessionBus bus_{DBUS_DAEMON};
  e2e::WaylandServer compositor_{WESTON, WESTON_SCREENSHOOTER};
  fs::path home_;
};

rt::Region PixelsAndRelease(HRGN handle) {
  std::optional<rt::Region> region = winapi::RegionPixels(handle);
  DeleteObject(handle);
  return region.value_or(rt::Region{});
}

rt::Region Placed(rt::Region region, std::int32_t dx, std::int32_t dy) {
  for (rt::Rect& r : region.rects) r = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
  return region;
}

std::size_t Differences(const std::vector<bool>& a, const std::vector<bool>& b) {
  std::size_t count = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) count += a[i] != b[i];
  return count;
}

TEST_F(ProgramsOnWayland, KavrinsButtonsShapeItsWindowAsOurRegionsSay) {
  auto kavrin = Start(KAVRIN_BINARY);
  ASSERT_EQ(Reader({"--wait", "10", "kavrin", "--do", "Elipsa", "Press"}), 0)
      << Printed() << "\nkavrin said: " << ProgramOutput();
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
    return Differences(e2e::PaintedPixels(shot, *area, e2e::WaylandServer::kBackground), want);
  };
  const auto shaped = ShotWhen([&](const auto& shot) { return differences(shot) == 0; }, "ellipse");
  ASSERT_TRUE(shaped && area) << "no window; kavrin said: " << ProgramOutput();
  EXPECT_EQ(differences(*shaped), 0u)
      << "pixels outside our ellipse of the window's " << area->right - area->left << " x "
      << area->bottom - area->top << " pixels, or missing inside; kavrin said: " << ProgramOutput();
  const rt::Rect corner = *area;

  ASSERT_EQ(Reader({"kavrin", "--do", "Trokut", "Press"}), 0) << Printed();
  const POINT corners[] = {{0, 0}, {200, 0}, {100, 200}};
  const rt::Rect screen{0, 0, shaped->width, shaped->height};
  // Over the whole screen: nothing of the window shows outside the triangle.
  const auto triangle = xprobe::PixelsOf(
      Placed(PixelsAndRelease(CreatePolygonRgn(corners, 3, WINDING)), corner.left, corner.top),
      screen.right, screen.bottom);
  const auto painted = [&](const e2e::Screenshot& shot) {
    return e2e::PaintedPixels(shot, screen, e2e::WaylandServer::kBackground);
  };
  const auto cut =
      ShotWhen([&](const auto& shot) { return painted(shot) == triangle; }, "triangle");
  ASSERT_TRUE(cut);
  EXPECT_EQ(Differences(painted(*cut), triangle), 0u) << "pixels outside our triangle or missing";
}

TEST_F(ProgramsOnWayland, RecordsControlsAreListedWithTheirNamesAndValues) {
  auto records = Start(RECORDS_BINARY);
  ASSERT_EQ(Reader({"--wait", "10", "kavrin-records", "--do", "Insert", "Press"}), 0)
      << Printed() << "\nthe program said: " << ProgramOutput();
  std::string tree;
  const auto until = std::chrono::steady_clock::now() + kPatience;
  do {
    ASSERT_EQ(Reader({"kavrin-records"}), 0) << Printed();
    tree = Printed();
    if (tree.find("\"New Book\"") != std::string::npos) break;
    std::this_thread::sleep_for(100ms);
  } while (std::chrono::steady_clock::now() < until);
  // Each entry is named by the prompt before it, without its "&" mark; the list shows its rows.
  for (const char* line : {"label \"Title:\"", "text \"Title:\" text=\"\"", "text \"Author:\"",
                           "text \"Pages:\" text=\"\"", "push button \"Save\" actions=Press",
                           "push button \"Cancel\" actions=Press"}) {
    EXPECT_NE(tree.find(line), std::string::npos) << "no " << line << " in:\n" << tree;
  }
  EXPECT_NE(tree.find("\"Fiction\""), std::string::npos) << "the genre list's rows:\n" << tree;
}

}  // namespace
