// Every control kind on each desktop display (FLTK and Qt), under a window manager on a virtual X
// server: keys from xdotool reach a small program of the tests' own (control_events_program), and
// the events its runtime delivers are read back from what it prints. Both displays must deliver
// the same events in the same order.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "tests/support/child_process.h"
#include "tests/support/window_manager.h"
#include "tests/support/xvfb_server.h"
#include "tools/xprobe/x_probe.h"

namespace {

using namespace std::chrono_literals;

// For the program to answer. A letter that finds its row only after wrapping round the list's
// 200,000 rows reads every one: instant unsanitized, 2 to 4 s in the sanitized build on a loaded
// machine (each row's text is allocated, and every allocation's whole stack unwound), and past
// 10 s with the whole sanitized suite running beside it.
constexpr auto kPatience = 30s;

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class ControlsOnX : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.Running()) << "Xvfb did not start";
    manager_ = std::make_unique<e2e::WindowManager>(OPENBOX, server_.Display());
    ASSERT_TRUE(probe_.WindowManagerManages(kPatience)) << "the window manager did not start";
    // The keys typed below that the virtual server's keyboard lacks, there before the program
    // reads the keyboard map.
    ASSERT_TRUE(probe_.AddKeys({"dead_macron", "Multi_key", "eacute", "EuroSign", "zcaron"}));
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');  // a parameterised test's name has one
    log_ = ::testing::TempDir() + "controls-" + std::to_string(getpid()) + "-" + name + ".log";
    // A UTF-8 locale that every Debian system has, whatever the test's own.
    program_ = std::make_unique<e2e::ChildProcess>(
        CONTROLS_PROGRAM, std::vector<std::string>{},
        std::map<std::string, std::string>{
            {"DISPLAY", server_.Display()}, {"KAVRIN_DISPLAY", GetParam()}, {"LC_ALL", "C.UTF-8"}},
        log_);
    const auto window = probe_.FindWindow("Controls", kPatience);
    ASSERT_TRUE(window) << "no window captioned \"Controls\"";
    window_ = *window;
    // The entry after the prompt has the focus once the window has the keyboard.
    ASSERT_TRUE(Shows({"ready", "focus 2"}));
  }
  // A failing check has shown what the log held; the file goes, even while the program still
  // writes to it.
  void TearDown() override { std::filesystem::remove(log_); }

  void Run(const std::string& xdotoolArguments) {
    const std::string command =
        "DISPLAY=" + server_.Display() + " " + XDOTOOL + " " + xdotoolArguments;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  void Keys(const std::string& keys) { Run("key --delay 40 " + keys); }

  // Waits until the program has printed `expected`, in this order, after what earlier calls
  // matched (other lines may come between them).
  ::testing::AssertionResult Shows(const std::vector<std::string>& expected) {
    std::vector<std::string> lines;
    const auto until = std::chrono::steady_clock::now() + kPatience;
    do {
      lines = Lines(log_);
      std::size_t at = seen_;
      std::size_t matched = 0;
      for (; at < lines.size() && matched < expected.size(); ++at) {
        if (lines[at] == expected[matched]) ++matched;
      }
      if (matched == expected.size()) {
        seen_ = at;
        return ::testing::AssertionSuccess();
      }
      std::this_thread::sleep_for(30ms);
    } while (std::chrono::steady_clock::now() < until);
    std::ostringstream printed;
    for (std::size_t i = seen_; i < lines.size(); ++i) printed << "\n  " << lines[i];
    return ::testing::AssertionFailure()
           << "the program printed, since the last check:" << printed.str();
  }

  e2e::XvfbServer server_{XVFB};
  std::unique_ptr<e2e::WindowManager> manager_;
  xprobe::XProbe probe_{server_.Display()};
  std::string log_;
  std::unique_ptr<e2e::ChildProcess> program_;
  xprobe::XWindowId window_ = 0;
  std::size_t seen_ = 0;
};

TEST_P(ControlsOnX, TextTypedIntoAnEntryIsReportedWhenItIsLeft) {
  Run("type --delay 40 Ada");
  Keys("Tab");
  EXPECT_TRUE(Shows({"accepted 2 Ada", "focus 4"}));
  // Back into it and out again without a change: nothing is accepted.
  Keys("shift+Tab Tab");
  EXPECT_TRUE(Shows({"focus 2", "focus 4"}));
  Keys("alt+q");
  EXPECT_TRUE(Shows({"accepted 12"}));
  const auto lines = Lines(log_);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "accepted 2 Ada"), 1) << "accepted once";
}

// The locale's compose table, not Xlib's plain C one (which knows neither sequence): a dead key
// and a Compose sequence, each making a character outside Latin-1.
TEST_P(ControlsOnX, DeadKeysAndComposeFollowTheUsersLocale) {
  Keys("dead_macron a Multi_key equal e Tab");
  EXPECT_TRUE(Shows({"accepted 2 \u0101\u20ac", "focus 4"}));
}

TEST_P(ControlsOnX, TypedTextReachesTheRuntimeBeforeAPressOrACloseThatFollows) {
  Run("type --delay 40 Bo");
  Keys("alt+s");  // the entry keeps the focus: only the press could carry the text
  EXPECT_TRUE(Shows({"accepted 2 Bo", "accepted 11", "accepted 2 Bo", "completed"}));
  Keys("alt+n BackSpace BackSpace");  // the press took the focus to the button: back to the entry
  ASSERT_TRUE(probe_.AskWindowManagerToClose(window_));
  EXPECT_TRUE(Shows({"accepted 2 ", "close held=0"}));
  Keys("alt+s");
  EXPECT_TRUE(Shows({"accepted 11", "rejected 2"})) << "the required entry is empty";
}

// The group's entry and text hold 5 bytes: a character that would not fit whole is not taken,
// and in the text a new line counts as one byte.
TEST_P(ControlsOnX, TypingStopsAtTheFieldsSizeInBytes) {
  Keys("alt+o");
  Run("type --delay 40 'abcd\u00e9f\u20ac'");
  Keys("Tab");
  EXPECT_TRUE(Shows({"focus 10", "accepted 10 abcdf", "focus 13"}));
  Run("type --delay 40 ab");
  Keys("Return");
  Run("type --delay 40 'c\u00e9d'");
  Keys("Tab");
  EXPECT_TRUE(Shows({"accepted 13 ab", "cd", "focus 11"}));
}

// A paste into a 5-byte entry is cut at the last character that fits, and a letter typed after
// it still fits (copied from the name entry, which has no limit, so that the program's own
// clipboard serves the paste).
TEST_P(ControlsOnX, APasteIsCutAtTheLastCharacterThatFits) {
  Run("type --delay 40 'ab\u017e\u017ecd'");
  Keys("ctrl+a ctrl+c alt+o ctrl+v x Tab");
  EXPECT_TRUE(
      Shows({"accepted 2 ab\u017e\u017ecd", "focus 10", "accepted 10 ab\u017ex", "focus 13"}));
}

TEST_P(ControlsOnX, TabFollowsControlOrderSkippingSkipControlsAndHiddenPages) {
  // 3 is a skip button, tab 1's page is empty, and 8 sits on the second page.
  Keys("Tab Tab Tab Tab Tab Tab Tab");
  EXPECT_TRUE(
      Shows({"focus 4", "focus 5", "focus 10", "focus 13", "focus 11", "focus 12", "focus 2"}));
  Keys("shift+Tab");
  EXPECT_TRUE(Shows({"focus 12"}));
  Keys("alt+c Tab");  // the second tab: its entry joins the order after the sheet
  EXPECT_TRUE(Shows({"focus 5", "selection 5 2", "focus 8"}));
}

TEST_P(ControlsOnX, AltLettersPressFocusAndSelect) {
  Keys("alt+o");  // a group: its first control
  EXPECT_TRUE(Shows({"focus 10"}));
  Keys("alt+n");  // a prompt: the control after it
  EXPECT_TRUE(Shows({"focus 2"}));
  Keys("alt+t Tab");  // a skip button is pressed and leaves the focus where it was
  EXPECT_TRUE(Shows({"accepted 3", "focus 4"}));
  Keys("alt+c alt+f");  // tabs by their letters
  EXPECT_TRUE(Shows({"focus 5", "selection 5 2", "selection 5 1"}));
}

TEST_P(ControlsOnX, ChoosingARowIsANewSelection) {
  Keys("Tab Down Down");
  EXPECT_TRUE(Shows({"focus 4", "selection 4 1", "selection 4 2"}));
  Keys("Up");
  EXPECT_TRUE(Shows({"selection 4 1"}));
}

TEST_P(ControlsOnX, TheListsKeysMoveThroughAllItsRows) {
  Keys("Tab End");
  EXPECT_TRUE(Shows({"focus 4", "selection 4 200000"}));
  Keys("Up Home");
  EXPECT_TRUE(Shows({"selection 4 199999", "selection 4 1"}));
  // A page down moves by a screenful less one row, and a page up comes back.
  Keys("Next");
  EXPECT_TRUE(Shows({"selection 4 5"}));  // the list shows five rows
  Keys("Prior");
  EXPECT_TRUE(Shows({"selection 4 1"}));
  // Letters typed in quick succession choose the next row whose title starts with them; after a
  // pause a letter starts a new search, after the selection and wrapping round after the last row;
  // one letter typed again goes on to the next row with it.
  constexpr auto kPause = 1200ms;  // longer than the list waits for a further letter
  Keys("u");
  EXPECT_TRUE(Shows({"selection 4 3"}));
  std::this_thread::sleep_for(kPause);
  Run("type --delay 40 'book 12'");
  EXPECT_TRUE(Shows({"selection 4 4", "selection 4 10", "selection 4 12"}));
  std::this_thread::sleep_for(kPause);
  Keys("E");
  EXPECT_TRUE(Shows({"selection 4 2"}));
  std::this_thread::sleep_for(kPause);
  Keys("b b");
  EXPECT_TRUE(Shows({"selection 4 4", "selection 4 5"}));
}

TEST_P(ControlsOnX, FunctionKeysAndTheRightButtonReachAControlsAlertKeys) {
  Keys("F1");
  EXPECT_TRUE(Shows({"alert 2 112"}));
  // The right button over the list (its upper-left part) focuses it and raises its alert key.
  Run("mousemove --window " + std::to_string(window_) + " 30 70 click 3");
  EXPECT_TRUE(Shows({"focus 4", "alert 4 2"}));
}

// Enter, Escape and Delete that the focused control leaves, and a double-click on a list's row,
// reach its alert keys; what was typed reaches the runtime first.
TEST_P(ControlsOnX, KeysTheControlsLeaveReachTheirAlertKeys) {
  Run("type --delay 40 Ab");
  Keys("Escape");
  EXPECT_TRUE(Shows({"accepted 2 Ab", "alert 2 27"}));
  Keys("Tab Down Return Delete");
  EXPECT_TRUE(Shows({"focus 4", "selection 4 1", "alert 4 13", "alert 4 46"}));
  // The second row (the first is at the list's top, below its headings) clicked twice.
  Run("mousemove --window " + std::to_string(window_) + " 30 70 click --repeat 2 --delay 80 1");
  EXPECT_TRUE(Shows({"alert 4 257"}));
}

TEST_P(ControlsOnX, AMinimisedWindowHoldsItsRefreshesUntilItIsBack) {
  // Asks the window manager again until it has done it: a request made while it is still busy
  // with the new window can be dropped.
  auto untilViewable = [this](bool viewable, const std::string& request) {
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (probe_.Viewable(window_) != viewable && std::chrono::steady_clock::now() < until) {
      Run(request + " " + std::to_string(window_));
      for (int i = 0; i < 20 && probe_.Viewable(window_) != viewable; ++i) {
        std::this_thread::sleep_for(50ms);
      }
    }
    return probe_.Viewable(window_) == viewable;
  };
  Run("type --delay 40 Min");
  ASSERT_TRUE(untilViewable(false, "windowminimize"));
  // What was typed was taken when the window went, before anything else happens to it.
  EXPECT_TRUE(Shows({"accepted 2 Min"}));
  // A close request still reaches a minimised window, and shows what the runtime holds.
  ASSERT_TRUE(probe_.SendCloseRequest(window_));
  EXPECT_TRUE(Shows({"close held=1"}));
  ASSERT_TRUE(untilViewable(true, "windowmap"));
  ASSERT_TRUE(probe_.SendCloseRequest(window_));
  EXPECT_TRUE(Shows({"close held=0"}));
}

INSTANTIATE_TEST_SUITE_P(Displays, ControlsOnX, ::testing::Values("fltk", "qt"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
