// The tests' own Qt form on a headless Wayland compositor, read and pressed through the
// accessibility bus as a screen reader does: the tree it is given, a press that outlines the
// window, the compositor's screenshot checked pixel by pixel against our region, the reader's
// answers when something is not there, and nothing left running or on disk afterwards.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "tests/e2e/wayland_session.h"
#include "tools/xprobe/x_probe.h"
#include "winapi/winapi.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kPatience = 10s;
constexpr const char* kFormName = "kavrin-e2e-accessible-form";  // as it registers with the bus

class Session : public e2e::WaylandSession {
 public:
  Session() : WaylandSession(DBUS_DAEMON, WESTON, WESTON_SCREENSHOOTER, ATSPI_TREE) {}
  std::unique_ptr<e2e::ChildProcess> StartForm() { return Start(FORM_PROGRAM, {}, "form"); }
};

rt::Region Ellipse(std::int32_t width, std::int32_t height) {
  HRGN handle = CreateEllipticRgn(0, 0, width, height);
  std::optional<rt::Region> region = winapi::RegionPixels(handle);
  DeleteObject(handle);
  return region.value_or(rt::Region{});
}

TEST(FormOnWayland, TheBusListsEveryControlWithItsNameValueAndActions) {
  Session session;
  ASSERT_TRUE(session.Ready());
  auto form = session.StartForm();
  const e2e::ToolRun tree = session.Tree(kFormName);
  ASSERT_EQ(tree.code, 0) << tree.output << "\nthe form said: " << session.Output("form");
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
  constexpr auto kBackground = e2e::WaylandServer::kBackground;
  // The frameless window shows as a painted rectangle of its size on the plain background.
  const auto window = [](const e2e::Screenshot& shot) {
    const auto bounds = e2e::PaintedBounds(shot, kBackground);
    return bounds && bounds->right - bounds->left == 300 && bounds->bottom - bounds->top == 200;
  };
  const auto before = session.ShotWhen(window, shots / "form-rectangle.png");
  ASSERT_TRUE(before && window(*before))
      << "no 300 x 200 window; the form said: " << session.Output("form");
  const rt::Rect area = *e2e::PaintedBounds(*before, kBackground);
  EXPECT_EQ(e2e::Differences(e2e::PaintedPixels(*before, area, kBackground),
                             std::vector<bool>(300 * 200, true)),
            0u)
      << "the window left pixels of its rectangle unpainted";

  const e2e::ToolRun press = session.Do(kFormName, "Outline");
  ASSERT_EQ(press.code, 0) << press.output;
  // Checked over the whole screen: nothing of the window shows outside its outline either.
  const rt::Rect screen{0, 0, before->width, before->height};
  const auto ellipse = xprobe::PixelsOf(e2e::Placed(Ellipse(300, 200), area.left, area.top),
                                        screen.right, screen.bottom);
  const auto painted = [&](const e2e::Screenshot& shot) {
    return e2e::PaintedPixels(shot, screen, kBackground);
  };
  const auto after =
      session.ShotWhen([&](const e2e::Screenshot& shot) { return painted(shot) == ellipse; },
                       shots / "form-ellipse.png");
  ASSERT_TRUE(after);
  EXPECT_EQ(e2e::Differences(painted(*after), ellipse), 0u)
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

TEST_P(ReaderAnswers, SaysWhatItFoundWithItsExitCode) {
  Session session;
  ASSERT_TRUE(session.Ready());
  auto form = session.StartForm();
  ASSERT_EQ(session.Tree(kFormName).code, 0) << "the form did not register";
  const e2e::ToolRun run = session.Reader(GetParam().arguments);
  EXPECT_EQ(run.code, GetParam().code) << run.output;
  EXPECT_NE(run.output.find(GetParam().says), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderAnswers,
    ::testing::Values(
        ReaderCase{"ListsTheProgramsRegistered", {"--list"}, 0, "kavrin-e2e-accessible-form\n"},
        ReaderCase{
            "NoSuchProgram", {"--wait", "0.5", "no-such-program"}, 1, "no program no-such-program"},
        ReaderCase{
            "NoSuchObject", {kFormName, "--do", "Nothing", "Press"}, 1, "no object named Nothing"},
        ReaderCase{
            "NoSuchAction", {kFormName, "--do", "Outline", "Fly"}, 1, "Outline has no action Fly"},
        ReaderCase{"ActionWithoutObject", {kFormName, "--do", "Outline"}, 2, "usage:"},
        ReaderCase{"NoProgram", {"--wait", "1"}, 2, "usage:"}),
    [](const auto& info) { return std::string(info.param.name); });

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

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
    ASSERT_EQ(session.Tree(kFormName).code, 0);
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
