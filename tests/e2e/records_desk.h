#pragma once
// One desk of the records program's end-to-end tests: a virtual X server with a window manager, a
// home folder of the desk's own, and the records program started there, which a test drives with
// the keyboard (xdotool) and watches through the X server.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/window_manager.h"
#include "tests/support/xvfb_server.h"
#include "tools/xprobe/x_probe.h"

namespace e2e {

// The programs a desk runs, as the test's build found them, and where its screenshots go.
struct DeskPrograms {
  std::string records;
  std::string xvfb;
  std::string xdotool;
  std::string openbox;
  std::filesystem::path screenshots;
};

inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// A command's standard output (the tests read the books back with the database's own tool).
inline std::string Output(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char chunk[4096];
    for (std::size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, n);
    pclose(pipe);
  }
  return output;
}

class RecordsDesk {
 public:
  static constexpr std::chrono::seconds kPatience{10};    // for a window to appear
  static constexpr std::chrono::seconds kCloseWithin{5};  // a close request ends the program

  // `name` begins every failure's message (none for a test's only desk); `home` is made.
  RecordsDesk(DeskPrograms programs, std::string name, std::filesystem::path home)
      : programs_(std::move(programs)), name_(std::move(name)), home_(std::move(home)) {
    std::filesystem::create_directories(home_);
  }

  // Whether the server runs and its window manager manages windows.
  ::testing::AssertionResult Ready() {
    if (!server_.Running()) return ::testing::AssertionFailure() << Who() << "Xvfb did not start";
    manager_ = std::make_unique<WindowManager>(programs_.openbox, server_.Display());
    if (!probe_.Connected() || !probe_.WindowManagerManages(kPatience)) {
      return ::testing::AssertionFailure() << Who() << "the window manager did not start";
    }
    return ::testing::AssertionSuccess();
  }

  // The records program on this desk, its data and settings in the desk's home (its HOME too, so
  // that what a toolkit's file dialog keeps, GTK's recently used files, stays there), what it says
  // in Said(); `environment` adds to (or overrides) what the desk sets.
  std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& arguments = {},
                                      const std::map<std::string, std::string>& environment = {}) {
    std::map<std::string, std::string> variables{{"DISPLAY", server_.Display()},
                                                 {"HOME", home_.string()},
                                                 {"XDG_DATA_HOME", (home_ / "data").string()},
                                                 {"XDG_CONFIG_HOME", (home_ / "config").string()}};
    for (const auto& [name, value] : environment) variables[name] = value;
    return std::make_unique<ChildProcess>(programs_.records, arguments, variables,
                                          (home_ / "records.out").string());
  }
  std::string Said() const { return ReadWholeFile(home_ / "records.out"); }

  void Xdotool(const std::string& arguments) {
    const std::string command =
        "DISPLAY=" + server_.Display() + " " + programs_.xdotool + " " + arguments;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  void Keys(const std::string& keys) { Xdotool("key --delay 60 " + keys); }
  // Types `text` (no single quotes) into the field that Alt+`letter` reaches, over what it held.
  void Field(char letter, const std::string& text) {
    Keys(std::string("alt+") + letter + " End shift+Home BackSpace");
    Xdotool("type --delay 30 '" + text + "'");
  }

  // Waits for the window with this caption to be up and to hold the keyboard focus.
  xprobe::XWindowId Opened(const std::string& caption) {
    using namespace std::chrono_literals;
    const auto window = probe_.FindWindow(caption, kPatience);
    EXPECT_TRUE(window) << Who() << "no window captioned \"" << caption
                        << "\"; the program said: " << Said();
    if (!window) return 0;
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (probe_.FocusedWindow() != *window && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(probe_.FocusedWindow(), *window)
        << Who() << caption << " did not take the keyboard focus";
    std::this_thread::sleep_for(200ms);  // let it draw
    return *window;
  }
  ::testing::AssertionResult Closed(const std::string& caption) {
    using namespace std::chrono_literals;
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (probe_.FindWindow(caption, 0ms)) {
      if (std::chrono::steady_clock::now() >= until) {
        return ::testing::AssertionFailure() << Who() << caption << " is still open";
      }
      std::this_thread::sleep_for(50ms);
    }
    return ::testing::AssertionSuccess();
  }

  // The window with the window manager's frame and a little of the desktop, as <file>.png.
  void Screenshot(xprobe::XWindowId window, const std::string& file) {
    const rt::Rect r = probe_.Geometry(window);
    constexpr int kMargin = 24;
    std::filesystem::create_directories(programs_.screenshots);
    const std::string command = "DISPLAY=" + server_.Display() + " import -window root -crop " +
                                std::to_string(r.right - r.left + 2 * kMargin) + "x" +
                                std::to_string(r.bottom - r.top + 2 * kMargin) + "+" +
                                std::to_string(r.left - kMargin) + "+" +
                                std::to_string(r.top - kMargin) + " +repage '" +
                                (programs_.screenshots / (file + ".png")).string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
  }

  // The program ends with exit code 0: by itself, or once `window` is closed on request.
  void ExpectExitZero(ChildProcess& records, xprobe::XWindowId window = 0) {
    if (window != 0) {
      ASSERT_TRUE(probe_.AskWindowManagerToClose(window)) << Who();
    }
    int signal = 0;
    const auto code = records.WaitExit(kCloseWithin, &signal);
    ASSERT_TRUE(code) << Who()
                      << (signal != 0 ? "ended by signal " + std::to_string(signal)
                                      : std::string("still running"));
    EXPECT_EQ(*code, 0) << Who();
  }

 protected:
  std::string Who() const { return name_.empty() ? std::string() : name_ + ": "; }

  DeskPrograms programs_;
  std::string name_;
  std::filesystem::path home_;
  XvfbServer server_{programs_.xvfb};
  xprobe::XProbe probe_{server_.Display()};
  std::unique_ptr<WindowManager> manager_;  // ends before the server does
};

// Whether what `read` answers becomes `expected` within a desk's patience, asked again every
// 100 ms; else what it answered last, after `holder` ("the file holds").
template <class Read>
::testing::AssertionResult Becomes(Read read, const std::string& expected,
                                   const std::string& holder) {
  using namespace std::chrono_literals;
  std::string answer;
  const auto until = std::chrono::steady_clock::now() + RecordsDesk::kPatience;
  do {
    answer = read();
    if (answer == expected) return ::testing::AssertionSuccess();
    std::this_thread::sleep_for(100ms);
  } while (std::chrono::steady_clock::now() < until);
  return ::testing::AssertionFailure() << holder << ":\n" << answer;
}

}  // namespace e2e
