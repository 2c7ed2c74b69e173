// The tests' own Qt form on a headless Wayland compositor, read and pressed through the
// accessibility bus as a screen reader does: the tree it is given, a press that outlines the
// window, the compositor's screenshot checked pixel by pixel against our region, the reader's
// answers when something is not there, and nothing left running or on disk afterwards.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include <dirent.h>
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
constexpr const char* kFormName = "kavrin-e2e-accessible-form";  // as it registers with the bus

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

struct ToolRun {
  std::optional<int> code;  // nullopt: it did not end in time
  std::string output;
};

std::map<std::string, std::string> Merged(std::map<std::string, std::string> a,
                                          const std::map<std::string, std::string>& b) {
  a.insert(b.begin(), b.end());
  return a;
}

// Scratch home, configuration and cache folders for a program, so that none writes to the
// user's.
class ScratchHome {
 public:
  ScratchHome() {
    std::string pattern = (fs::temp_directory_path() / "kavrin-home-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
  }
  ~ScratchHome() {
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
  }
  const fs::path& Folder() const { return folder_; }
  std::map<std::string, std::string> Environment() const {
    return {{"HOME", folder_.string()},
            {"XDG_CONFIG_HOME", (folder_ / "config").string()},
            {"XDG_CACHE_HOME", (folder_ / "cache").string()}};
  }

 private:
  fs::path folder_;
};

// The session: a bus with accessibility on, a compositor, a home; the form and the reader run in
// it.
class Session {
 public:
  Session() : bus_(DBUS_DAEMON), compositor_(WESTON, WESTON_SCREENSHOOTER) {}

  ::testing::AssertionResult Ready() {
    if (!bus_.Running()) return ::testing::AssertionFailure() << "the session bus did not start";
    if (!compositor_.Running()) {
      return ::testing::AssertionFailure()
             << "the compositor did not start; it said: " << compositor_.Log();
    }
    const ToolRun enabled = Tool({"--enable"});
    if (enabled.code != 0) {
      return ::testing::AssertionFailure() << "accessibility not enabled: " << enabled.output;
    }
    return ::testing::AssertionSuccess();
  }

  std::map<std::string, std::string> Environment() const {
    return Merged(Merged(bus_.ClientEnvironment(), compositor_.ClientEnvironment()),
                  home_.Environment());
  }

  std::unique_ptr<e2e::ChildProcess> StartForm() {
    return std::make_unique<e2e::ChildProcess>(FORM_PROGRAM, std::vector<std::string>{},
                                               Environment(),
                                               (home_.Folder() / "form.out").string());
  }
  std::string FormOutput() const { return ReadFile(home_.Folder() / "form.out"); }

  ToolRun Tool(const std::vector<std::string>& arguments) {
    const fs::path output = home_.Folder() / "tool.out";
    e2e::ChildProcess tool(ATSPI_TREE, arguments, Environment(), output.string());
    const auto code = tool.WaitExit(kPatience * 2);
    return {code, ReadFile(output)};
  }

  // Screenshots until one satisfies `wanted` (or patience runs out); answers the last one.
  std::optional<e2e::Screenshot> ShotWhen(const std::function<bool(const e2e::Screenshot&)>& wanted,
                                          const fs::path& keep = {}) {
    std::optional<e2e::Screenshot> shot;
    const auto until = std::chrono::steady_clock::now() + kPatience;
    do {
      shot = compositor_.Shoot(keep);
      if (shot && wanted(*shot)) break;
      std::this_thread::sleep_for(100ms);
    } while (std::chrono::steady_clock::now() < until);
    return shot;
  }

  std::vector<fs::path> Folders() const { return {bus_.Folder(), compositor_.Folder()}; }

 private:
  e2e::SessionBus bus_;
  e2e::WaylandServer compositor_;
  ScratchHome home_;
};

rt::Region Ellipse(std::int32_t width, std::int32_t height) {
  HRGN handle = CreateEllipticRgn(0, 0, width, height);
  std::optional<rt::Region> region = winapi::RegionPixels(handle);
  DeleteObject(handle);
  return region.value_or(rt::Region{});
}

// The region moved by (dx, dy).
rt::Region Placed(rt::Region region, std::int32_t dx, std::int32_t dy) {
  for (rt::Rect& r : region.rects) r = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
  return region;
}

std::size_t Differences(const std::vector<bool>& a, const std::vector<bool>& b) {
  std::size_t count = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) count += a[i] != b[i];
  return count;
}

TEST(FormOnWayland, TheBusListsEveryControlWithItsNameValueAndActions) {
  Session session;
  ASSERT_TRUE(session.Ready());
  auto form = session.StartForm();
  const ToolRun tree = session.Tool({"--wait", "10", kFormName});
  ASSERT_EQ(tree.code, 0) << tree.output << "\nthe form said: " << session.FormOutput();
  // The entries are named by the labels that point at them; the & marks are not part of a name.
  EXPECT_EQ(tree.output,
            "application \"kavrin-e2e-accessible-form\"\n"
            "  filler \"Form\"\n"
            "    label \"Name:\"\n"
            "    text \"Name:\" text=\"Ana\" actions=SetFocus\n"
            "    label \"City:\"\n"
            "    text \"City:\" text=\"Zagreb\" actions=SetFocus\n"
            "    push button \"Outline\" actions=Press,SetFocus\n");
}

TEST(FormOnWayland, APressThroughTheBusOutlinesTheWindowWithOurEllipse) {
  Session session;
  ASSERT_TRUE(session.Ready());
  auto form = session.StartForm();
  const fs::path shots = SCREENSHOTS;
  // The frameless window shows as a painted rectangle of its size on the plain background.
  const auto window = [](const e2e::Screenshot& shot) {
    const auto bounds = e2e::PaintedBounds(shot, e2e::WaylandServer::kBackground);
    return bounds && bounds->right - bounds->left == 300 && bounds->bottom - bounds->top == 200;
  };
  const auto before = session.ShotWhen(window, shots / "form-rectangle.png");
  ASSERT_TRUE(before && window(*before))
      << "no 300 x 200 window; the form said: " << session.FormOutput();
  const rt::Rect area = *e2e::PaintedBounds(*before, e2e::WaylandServer::kBackground);
  EXPECT_EQ(Differences(e2e::PaintedPixels(*before, area, e2e::WaylandServer::kBackground),
                        std::vector<bool>(300 * 200, true)),
            0u)
      << "the window left pixels of its rectangle unpainted";

  const ToolRun press = session.Tool({"--wait", "10", kFormName, "--do", "Outline", "Press"});
  ASSERT_EQ(press.code, 0) << press.output;
  // Checked over the whole screen: nothing of the window shows outside its outline either.
  const rt::Rect screen{0, 0, before->width, before->height};
  const auto ellipse =
      xprobe::PixelsOf(Placed(Ellipse(300, 200), area.left, area.top), screen.right, screen.bottom);
  const auto painted = [&](const e2e::Screenshot& shot) {
    return e2e::PaintedPixels(shot, screen, e2e::WaylandServer::kBackground);
  };
  const auto after =
      session.ShotWhen([&](const e2e::Screenshot& shot) { return painted(shot) == ellipse; },
                       shots / "form-ellipse.png");
  ASSERT_TRUE(after);
  EXPECT_EQ(Differences(painted(*after), ellipse), 0u)
      << "pixels painted outside the ellipse or left unpainted inside it; see "
      << (shots / "form-ellipse.png");
}

struct ReaderCase {
  const char* name;
  std::vector<std::string> arguments;
  int code;
  const char* says;  // part of what it prints
};
void PrintTo(const ReaderCase& c, std::ostream* out) {
  *out << c.name;
}

class ReaderAnswers : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderAnswers, WhatIsNotThereIsSaidWithItsExitCode) {
  Session session;
  ASSERT_TRUE(session.Ready());
  auto form = session.StartForm();
  ASSERT_EQ(session.Tool({"--wait", "10", kFormName}).code, 0) << "the form did not register";
  const ToolRun run = session.Tool(GetParam().arguments);
  EXPECT_EQ(run.code, GetParam().code) << run.output;
  EXPECT_NE(run.output.find(GetParam().says), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderAnswers,
    ::testing::Values(
        ReaderCase{
            "NoSuchProgram", {"--wait", "0.5", "no-such-program"}, 1, "no program no-such-program"},
        ReaderCase{
            "NoSuchObject", {kFormName, "--do", "Nothing", "Press"}, 1, "no object named Nothing"},
        ReaderCase{
            "NoSuchAction", {kFormName, "--do", "Outline", "Fly"}, 1, "Outline has no action Fly"},
        ReaderCase{"ActionWithoutObject", {kFormName, "--do", "Outline"}, 2, "usage:"},
        ReaderCase{"NoProgram", {"--wait", "1"}, 2, "usage:"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every process that names `folder` on its command line or in its environment.
std::vector<std::string> ProcessesUsing(const fs::path& folder) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string pid = entry.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    if (pid == std::to_string(getpid())) continue;
    const std::string command = ReadFile(entry.path() / "cmdline");
    if (command.find(folder.string()) != std::string::npos ||
        ReadFile(entry.path() / "environ").find(folder.string()) != std::string::npos) {
      found.push_back(pid + ": " + command);
    }
  }
  return found;
}

// The compositor, its shell, the session bus, the accessibility bus and its registry all end
// with the session, and their folders go.
TEST(FormOnWayland, NothingIsLeftRunningOrOnDiskAfterTheSession) {
  std::vector<fs::path> folders;
  {
    Session session;
    ASSERT_TRUE(session.Ready());
    folders = session.Folders();
    auto form = session.StartForm();
    ASSERT_EQ(session.Tool({"--wait", "10", kFormName}).code, 0);
  }
  for (const fs::path& folder : folders) {
    EXPECT_FALSE(fs::exists(folder)) << folder;
    std::vector<std::string> left;
    const auto until = std::chrono::steady_clock::now() + kPatience;
    do {
      left = ProcessesUsing(folder);
      if (left.empty()) break;
      std::this_thread::sleep_for(100ms);
    } while (std::chrono::steady_clock::now() < until);
    EXPECT_TRUE(left.empty()) << left.size() << " processes use " << folder << ", the first "
                              << left.front();
  }
}

}  // namespace
