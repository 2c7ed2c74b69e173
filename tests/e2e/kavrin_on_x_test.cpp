// The real program on a virtual X server, bare and under a window manager: its window found by
// caption, keys from xdotool, the outline read back from the server, the close request, the
// profile file it leaves (and no other file), X faults and a server that goes away.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include <unistd.h>

#include "tests/support/child_process.h"
#include "tests/support/window_manager.h"
#include "tests/support/xvfb_server.h"
#include "tools/xprobe/x_probe.h"
#include "winapi/winapi.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kPatience = 10s;    // for the program to start or the server to answer
constexpr auto kCloseWithin = 5s;  // a close request ends the process this soon

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Every file and folder under `folder`, relative to it.
std::set<std::string> Tree(const fs::path& folder) {
  std::set<std::string> paths;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    paths.insert(fs::relative(entry.path(), folder).string());
  }
  return paths;
}

// The regions that the program's two buttons make, from the same region calls it uses.
rt::Region PixelsAndRelease(HRGN handle) {
  std::optional<rt::Region> region = winapi::RegionPixels(handle);
  DeleteObject(handle);
  return region.value_or(rt::Region{});
}
rt::Region Ellipse(std::int32_t width, std::int32_t height) {
  return PixelsAndRelease(CreateEllipticRgn(0, 0, width, height));
}
rt::Region Triangle() {
  const POINT corners[] = {{0, 0}, {200, 0}, {100, 200}};
  return PixelsAndRelease(CreatePolygonRgn(corners, 3, WINDING));
}

struct Desktop {
  const char* name;
  bool windowManager;       // a window manager runs: it places, frames and focuses the window
  const char* display;      // the program's display (KAVRIN_DISPLAY): "fltk" or "qt"
  const char* scale = "1";  // the screen's scale as Qt takes it (QT_SCALE_FACTOR)
};
void PrintTo(const Desktop& desktop, std::ostream* out) {
  *out << desktop.name;
}

class KavrinOnX : public ::testing::TestWithParam<Desktop> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Running()) << "Xvfb did not start";
    if (GetParam().windowManager) {
      manager_ = std::make_unique<e2e::WindowManager>(OPENBOX, server_.Display());
      xprobe::XProbe probe(server_.Display());
      ASSERT_TRUE(probe.WindowManagerManages(kPatience)) << "the window manager did not start";
    }
    config_ = fs::temp_directory_path() / ("kavrin-e2e-" + std::to_string(getpid()) + "-" +
                                           std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::remove_all(config_);
    fs::create_directories(Home());
  }
  void TearDown() override { fs::remove_all(config_); }

  // The program's home folder, fresh for each test, with its configuration folder inside.
  fs::path Home() const { return config_ / "home"; }
  fs::path ProfilePath() const { return Home() / ".config" / "kavrin" / "kavrin.INI"; }
  std::string Output() const { return ReadFile(config_ / "kavrin.out"); }

  std::unique_ptr<e2e::ChildProcess> StartKavrin() {
    return std::make_unique<e2e::ChildProcess>(
        binary_.string(), std::vector<std::string>{},
        std::map<std::string, std::string>{{"DISPLAY", server_.Display()},
                                           {"KAVRIN_DISPLAY", GetParam().display},
                                           {"QT_SCALE_FACTOR", GetParam().scale},
                                           {"HOME", Home().string()},
                                           {"XDG_CONFIG_HOME", (Home() / ".config").string()}},
        (config_ / "kavrin.out").string());
  }

  void Run(const std::string& xdotoolArguments) {
    const std::string command =
        "DISPLAY=" + server_.Display() + " " + XDOTOOL + " " + xdotoolArguments;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  void Keys(const std::string& keys) { Run("key --delay 50 " + keys); }

  // Waits until the window's bounding shape holds exactly the pixels of `expected` (nullopt: the
  // window is not shaped, or shaped to its full rectangle).
  ::testing::AssertionResult OutlineBecomes(xprobe::XProbe& probe, xprobe::XWindowId window,
                                            const std::optional<rt::Region>& expected) {
    const rt::Rect frame = probe.Geometry(window);
    const std::int32_t w = frame.right - frame.left;
    const std::int32_t h = frame.bottom - frame.top;
    const rt::Region full{{{0, 0, w, h}}};
    const auto want = xprobe::PixelsOf(expected.value_or(full), w, h);
    std::optional<rt::Region> shape;
    const auto until = std::chrono::steady_clock::now() + kPatience;
    do {
      shape = probe.BoundingShape(window);
      if (xprobe::PixelsOf(shape.value_or(full), w, h) == want) {
        return ::testing::AssertionSuccess();
      }
      std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < until);
    return ::testing::AssertionFailure()
           << "the shape holds " << (shape ? shape->rects.size() : 0) << " rectangles"
           << (shape ? "" : " (not shaped)") << ", not the expected region";
  }

  // Runs the program until its window is up and focused; answers the window.
  xprobe::XWindowId OpenedWindow(xprobe::XProbe& probe) {
    const auto window = probe.FindWindow("Caption", kPatience);
    EXPECT_TRUE(window) << "no window captioned \"Caption\"; the program said: " << Output();
    if (!window) return 0;
    // Without a window manager the program must take the keyboard focus itself.
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (probe.FocusedWindow() != *window && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(probe.FocusedWindow(), *window) << "the window did not take the keyboard focus";
    return *window;
  }

  void CloseAndExpectExitZero(xprobe::XProbe& probe, xprobe::XWindowId window,
                              e2e::ChildProcess& kavrin) {
    // Under a window manager the close is asked of the manager, which sends its request.
    ASSERT_TRUE(GetParam().windowManager ? probe.AskWindowManagerToClose(window)
                                         : probe.SendCloseRequest(window));
    int signal = 0;
    const auto code = kavrin.WaitExit(kCloseWithin, &signal);
    ASSERT_TRUE(code) << (signal != 0 ? "ended by signal " + std::to_string(signal)
                                      : std::string("still running after the close request"));
    EXPECT_EQ(*code, 0) << "the program said: " << Output();
  }

  // The buttons shape the window (pixel for pixel, as the server holds the shape), a resize
  // reaches the program, and a close request ends the run.
  void ButtonsShapeTheWindowAndACloseEndsTheRun() {
    auto kavrin = StartKavrin();
    xprobe::XProbe probe(server_.Display());
    ASSERT_TRUE(probe.Connected());
    const xprobe::XWindowId window = OpenedWindow(probe);
    ASSERT_NE(window, 0u);
    const rt::Rect frame = probe.Geometry(window);
    const std::int32_t width = frame.right - frame.left;
    const std::int32_t height = frame.bottom - frame.top;

    EXPECT_TRUE(OutlineBecomes(probe, window, std::nullopt)) << "at first: the full rectangle";
    Keys("space");  // "Elipsa" has the focus when the window opens
    EXPECT_TRUE(OutlineBecomes(probe, window, Ellipse(width, height))) << "after Elipsa";
    Keys("Tab space");
    EXPECT_TRUE(OutlineBecomes(probe, window, Triangle())) << "after Trokut";

    // A resize reaches the program: "Elipsa" then shapes the window to its new size.
    Run("windowsize " + std::to_string(window) + " 300 200");
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (probe.Geometry(window).right - probe.Geometry(window).left != 300 &&
           std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(20ms);
    }
    Keys("shift+Tab space");
    EXPECT_TRUE(OutlineBecomes(probe, window, Ellipse(300, 200))) << "after a resize and Elipsa";

    CloseAndExpectExitZero(probe, window, *kavrin);
    EXPECT_EQ(ReadFile(ProfilePath()), "[__Dont_Touch_Me__]\nSectors=0\n");
  }

  e2e::XvfbServer server_{XVFB};
  std::unique_ptr<e2e::WindowManager> manager_;  // ends before the server does
  fs::path binary_ = KAVRIN_BINARY;
  fs::path config_;
};

TEST_P(KavrinOnX, ButtonsShapeTheWindowAndACloseRequestEndsTheRun) {
  ButtonsShapeTheWindowAndACloseEndsTheRun();
}

// On a screen that Qt scales by 2 the outline is still exact in the server's pixels: the regions
// are in device pixels, whatever the screen's scale.
class KavrinOnAScaledScreen : public KavrinOnX {};
TEST_P(KavrinOnAScaledScreen, TheOutlineIsExactInTheScreensPixels) {
  ButtonsShapeTheWindowAndACloseEndsTheRun();
}
INSTANTIATE_TEST_SUITE_P(Desktops, KavrinOnAScaledScreen,
                         ::testing::Values(Desktop{"QtOpenbox", true, "qt", "2"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(KavrinOnX, ASecondRunKeepsAHandWrittenProfile) {
  {
    auto first = StartKavrin();
    xprobe::XProbe probe(server_.Display());
    const xprobe::XWindowId window = OpenedWindow(probe);
    ASSERT_NE(window, 0u);
    CloseAndExpectExitZero(probe, window, *first);
  }
  ASSERT_TRUE(fs::exists(ProfilePath()));
  const std::string handWritten =
      "; kavrin's settings, edited by hand\r\n"
      "[Window]\r\n"
      "Left = 120   \r\n"
      "; keep this\r\n"
      "\r\n"
      "[__Dont_Touch_Me__]\r\n"
      "Sectors=0\r\n"
      "[Other]\r\n"
      "Name=\"  spaced  \"\r\n";
  std::ofstream(ProfilePath(), std::ios::binary) << handWritten;

  auto second = StartKavrin();
  xprobe::XProbe probe(server_.Display());
  const xprobe::XWindowId window = OpenedWindow(probe);
  ASSERT_NE(window, 0u);
  CloseAndExpectExitZero(probe, window, *second);
  EXPECT_EQ(ReadFile(ProfilePath()), handWritten);
}

// The desktop entry's StartupWMClass names the class; the icon is the program's, at every size.
TEST_P(KavrinOnX, TheWindowCarriesTheProgramsClassAndIcon) {
  auto kavrin = StartKavrin();
  xprobe::XProbe probe(server_.Display());
  const xprobe::XWindowId window = OpenedWindow(probe);
  ASSERT_NE(window, 0u);
  EXPECT_EQ(probe.WmClass(window), "kavrin,Kavrin");
  EXPECT_EQ(probe.IconSizes(window),
            (std::vector<std::string>{"16x16", "32x32", "48x48", "64x64", "128x128"}));
  CloseAndExpectExitZero(probe, window, *kavrin);
}

TEST_P(KavrinOnX, ARunWritesNoFileButItsProfile) {
  auto kavrin = StartKavrin();
  xprobe::XProbe probe(server_.Display());
  const xprobe::XWindowId window = OpenedWindow(probe);
  ASSERT_NE(window, 0u);
  Keys("space Tab space");  // both buttons: an outline, a repaint, the focus moving
  CloseAndExpectExitZero(probe, window, *kavrin);
  EXPECT_EQ(Tree(Home()),
            (std::set<std::string>{".config", ".config/kavrin", ".config/kavrin/kavrin.INI"}));
}

// Another client resizes the window beyond what the server can buffer: the desktop display's
// double buffer fails, and every drawing call after it, and the program says so once and goes on.
// The Qt display draws on the client's side and has no buffer on the server to lose: it says
// nothing, and goes on as well.
TEST_P(KavrinOnX, AnXFaultIsReportedOnceAndTheRunGoesOn) {
  const bool serverBuffer = std::string(GetParam().display) == "fltk";
  auto kavrin = StartKavrin();
  xprobe::XProbe probe(server_.Display());
  const xprobe::XWindowId window = OpenedWindow(probe);
  ASSERT_NE(window, 0u);
  const std::string report = "kavrin: the X server refused request";
  const std::size_t reports = serverBuffer ? 1 : 0;
  Run("windowsize " + std::to_string(window) + " 40000 40000");
  const auto until = std::chrono::steady_clock::now() + (serverBuffer ? kPatience : 1s);
  while (Occurrences(Output(), report) == 0 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(50ms);
  }
  ASSERT_EQ(Occurrences(Output(), report), reports) << "the program said: " << Output();
  EXPECT_FALSE(kavrin->WaitExit(500ms)) << "the fault ended the run";
  Keys("space");  // a repaint and an outline at the new size
  CloseAndExpectExitZero(probe, window, *kavrin);
  EXPECT_EQ(Occurrences(Output(), report), reports) << "the program said: " << Output();
  EXPECT_EQ(ReadFile(ProfilePath()), "[__Dont_Touch_Me__]\nSectors=0\n");
}

// The close request comes the moment the window shows, before the program has run its loop or
// taken the focus: it must wait for the loop, never be dropped. Over many starts, since only some
// land in the gap.
TEST_P(KavrinOnX, ACloseRequestAsSoonAsTheWindowShowsEndsTheRun) {
  const int starts = std::getenv("KAVRIN_EARLY_CLOSE_STARTS") != nullptr
                         ? std::atoi(std::getenv("KAVRIN_EARLY_CLOSE_STARTS"))
                         : 10;
  int lost = 0;
  for (int start = 0; start < starts; ++start) {
    auto kavrin = StartKavrin();
    xprobe::XProbe probe(server_.Display());
    const auto window = probe.FindWindow("Caption", kPatience);
    ASSERT_TRUE(window) << "start " << start << ": no window; the program said: " << Output();
    ASSERT_TRUE(GetParam().windowManager ? probe.AskWindowManagerToClose(*window)
                                         : probe.SendCloseRequest(*window));
    int signal = 0;
    const auto code = kavrin->WaitExit(kCloseWithin, &signal);
    if (!code) {
      ++lost;
      std::cerr << "start " << start << ": still running after the close request\n";
      continue;
    }
    EXPECT_EQ(*code, 0) << "the program said: " << Output();
  }
  EXPECT_EQ(lost, 0) << "of " << starts << " starts";
}

// A server with as many clients as it takes refuses the next one until another leaves: the
// program waits for room rather than giving up its start.
TEST_P(KavrinOnX, AStartWaitsForRoomOnAFullServer) {
  std::vector<std::unique_ptr<xprobe::XProbe>> clients;
  for (int i = 0; i < 1000; ++i) {
    auto client = std::make_unique<xprobe::XProbe>(server_.Display());
    if (!client->Connected()) break;
    clients.push_back(std::move(client));
  }
  ASSERT_LT(clients.size(), 1000u) << "the server took every client";
  auto kavrin = StartKavrin();
  std::this_thread::sleep_for(500ms);
  EXPECT_FALSE(kavrin->WaitExit(0ms)) << "the program gave up; it said: " << Output();
  clients.clear();
  xprobe::XProbe probe(server_.Display());
  const xprobe::XWindowId window = OpenedWindow(probe);
  ASSERT_NE(window, 0u);
  CloseAndExpectExitZero(probe, window, *kavrin);
}

TEST_P(KavrinOnX, ALostServerEndsTheRunWithExitCodeZero) {
  auto kavrin = StartKavrin();
  {
    xprobe::XProbe probe(server_.Display());  // gone before the server, as it cannot outlive it
    ASSERT_NE(OpenedWindow(probe), 0u);
  }
  manager_.reset();
  server_.Stop();
  int signal = 0;
  const auto code = kavrin->WaitExit(kCloseWithin, &signal);
  ASSERT_TRUE(code) << (signal != 0 ? "ended by signal " + std::to_string(signal)
                                    : std::string("still running after the server went"));
  EXPECT_EQ(*code, 0);
  EXPECT_EQ(Occurrences(Output(), "kavrin: the connection to the X server was lost"), 1u)
      << "the program said: " << Output();
}

// The program asked for the Qt display, run from a folder of its own: without the Qt display's
// module beside it, or with a module of another build there. It says so in one line and shows its
// window on the FLTK display.
class KavrinWithoutItsQtModule : public KavrinOnX {
 protected:
  void SetUp() override {
    KavrinOnX::SetUp();
    fs::create_directories(config_ / "bin");
    binary_ = config_ / "bin" / "kavrin";
    fs::copy_file(KAVRIN_BINARY, binary_);
  }

  void ShowsTheFltkDisplaySaying(const std::string& reason) {
    auto kavrin = StartKavrin();
    xprobe::XProbe probe(server_.Display());
    const xprobe::XWindowId window = OpenedWindow(probe);
    ASSERT_NE(window, 0u);
    Keys("space");  // "Elipsa": the FLTK display shapes the window as ever
    const rt::Rect frame = probe.Geometry(window);
    EXPECT_TRUE(
        OutlineBecomes(probe, window, Ellipse(frame.right - frame.left, frame.bottom - frame.top)));
    CloseAndExpectExitZero(probe, window, *kavrin);
    // Said once, in one line (a sanitizer's report may follow it).
    const std::string said = Output();
    const std::string opening = "kavrin: the Qt display cannot be loaded (";
    ASSERT_EQ(Occurrences(said, opening), 1u) << said;
    const std::size_t start = said.find(opening);
    const std::string line = said.substr(start, said.find('\n', start) - start);
    EXPECT_TRUE(line.ends_with("); showing the FLTK display instead")) << line;
    EXPECT_NE(line.find(reason), std::string::npos) << line;
  }
};

TEST_P(KavrinWithoutItsQtModule, NoModuleMeansTheFltkDisplay) {
  ShowsTheFltkDisplaySaying("there is no libkavrin-display-qt.so (looked for " +
                            (config_ / "bin" / "libkavrin-display-qt.so").string());
}

TEST_P(KavrinWithoutItsQtModule, AModuleOfAnotherBuildIsRefused) {
  const fs::path beside = config_ / "bin" / "libkavrin-display-qt.so";
  fs::copy_file(OTHER_BUILD_MODULE, beside);
  ShowsTheFltkDisplaySaying(beside.string() + " is a display module of another build");
}

INSTANTIATE_TEST_SUITE_P(Desktops, KavrinWithoutItsQtModule,
                         ::testing::Values(Desktop{"Bare", false, "qt"}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Desktops, KavrinOnX,
                         ::testing::Values(Desktop{"Bare", false, "fltk"},
                                           Desktop{"Openbox", true, "fltk"},
                                           Desktop{"QtBare", false, "qt"},
                                           Desktop{"QtOpenbox", true, "qt"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
