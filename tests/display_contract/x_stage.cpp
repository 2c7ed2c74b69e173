#include "tests/display_contract/x_stage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <thread>

#include "tests/display_contract/x_keyboard.h"
#include "tests/support/child_process.h"
#include "tests/support/window_manager.h"
#include "tests/support/xvfb_server.h"
#include "tools/xprobe/x_probe.h"

namespace contract {
namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 10s;

const char* KeyName(Key key) {
  switch (key) {
    case Key::Tab:
      return "Tab";
    case Key::ShiftTab:
      return "shift+Tab";
    case Key::Down:
      return "Down";
    case Key::Right:
      return "Right";
    case Key::Enter:
      return "Return";
    case Key::Escape:
      return "Escape";
    case Key::Delete:
      return "Delete";
    case Key::F1:
      return "F1";
  }
  return "";
}

// The server, its window manager and the display, opened once for the test program: FLTK keeps
// state of the display it opened first (its cursors among them), so a process opens one display
// only, as a program does. Each case closes the windows it opened.
struct Session {
  bool Open(const OpenDisplay& open, std::string* whyNot) {
    if (!server.Running()) return Fail(whyNot, "Xvfb did not start");
    manager = std::make_unique<e2e::WindowManager>(OPENBOX, server.Display());
    probe = std::make_unique<xprobe::XProbe>(server.Display());
    if (!probe->WindowManagerManages(kPatience)) {
      return Fail(whyNot, "the window manager did not start");
    }
    if (!AddKeyboardLetters(server.Display(), {"eacute", "zcaron", "EuroSign"})) {
      return Fail(whyNot, "the keyboard took no further letters");
    }
    // The display opens $DISPLAY; the keyboard follows a UTF-8 locale that every system has.
    setenv("DISPLAY", server.Display().c_str(), 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    display = open(whyNot);
    if (display == nullptr) return false;
    // The display closes when the tests end, before the process does: a toolkit's own static
    // objects may go before this session's at the process's end.
    ::testing::AddGlobalTestEnvironment(new Closer(*this));
    return true;
  }
  struct Closer final : ::testing::Environment {
    explicit Closer(Session& session) : session_(session) {}
    void TearDown() override { session_.display.reset(); }
    Session& session_;
  };
  static bool Fail(std::string* whyNot, const char* why) {
    *whyNot = why;
    return false;
  }

  e2e::XvfbServer server{XVFB};
  std::unique_ptr<e2e::WindowManager> manager;
  std::unique_ptr<xprobe::XProbe> probe;
  std::unique_ptr<rt::display::DisplayDriver> display;
};

class XUserStage final : public Stage {
 public:
  explicit XUserStage(Session& session) : session_(session) {}
  ~XUserStage() override { DoneWithBox(); }

  rt::display::DisplayDriver& Display() override { return *session_.display; }
  bool Can(Capability /*capability*/) const override { return true; }

  void Type(std::uintptr_t window, std::int32_t /*control*/, const std::string& text) override {
    Run(window, {"type", "--delay", "40", text});
  }
  void Press(std::uintptr_t window, const std::vector<Key>& keys) override {
    std::vector<std::string> arguments = {"key", "--delay", "40"};
    for (Key key : keys) arguments.push_back(KeyName(key));
    Run(window, arguments);
  }
  void Alt(std::uintptr_t window, char letter) override {
    Run(window, {"key", std::string("alt+") + letter});
  }
  void Click(std::uintptr_t window, const rt::WindowDefinition& definition,
             std::int32_t control) override {
    Xdotool(ClickOn(window, definition, control));
  }
  // Just inside the list's upper-left corner, where its first heading is.
  void ClickHeading(std::uintptr_t window, const rt::WindowDefinition& definition,
                    std::int32_t control) override {
    const rt::display::Size size = Display().OutlineSize(window);
    for (const rt::ControlDefinition& one : definition.controls) {
      if (one.number != control) continue;
      const std::int32_t x = one.left * size.width / definition.width + 8;
      const std::int32_t y = one.top * size.height / definition.height + 6;
      Xdotool({"mousemove", "--window", std::to_string(window), std::to_string(x),
               std::to_string(y), "click", "1"});
      return;
    }
    ADD_FAILURE() << "no control " << control << " in " << definition.caption;
  }
  // From the edge where the list's first column ends (the list's frame, if any, a pixel or two
  // before its headings), in steps, as a hand drags.
  void DragHeadingEdge(std::uintptr_t window, const rt::WindowDefinition& definition,
                       std::int32_t control, std::int32_t by) override {
    const rt::display::Size size = Display().OutlineSize(window);
    const std::vector<std::int32_t> widths = Display().ColumnWidths(window, control);
    for (const rt::ControlDefinition& one : definition.controls) {
      if (one.number != control || widths.empty()) continue;
      const std::int32_t x = one.left * size.width / definition.width + widths.front() + 1;
      const std::int32_t y = one.top * size.height / definition.height + 6;
      const auto at = [&](std::int32_t dx) {
        return std::vector<std::string>{"mousemove", "--window", std::to_string(window),
                                        std::to_string(x + dx), std::to_string(y)};
      };
      std::vector<std::string> drag = at(0);
      for (const auto& step : {std::vector<std::string>{"sleep", "0.2", "mousedown", "1"},
                               at(by / 2),
                               {"sleep", "0.1"},
                               at(by),
                               {"sleep", "0.1", "mouseup", "1"}}) {
        drag.insert(drag.end(), step.begin(), step.end());
      }
      Xdotool(drag);
      return;
    }
    ADD_FAILURE() << "no edge between headings in list " << control << " of " << definition.caption;
  }
  void SelectRow(std::uintptr_t window, std::int32_t /*control*/, std::int32_t row) override {
    Press(window, std::vector<Key>(row, Key::Down));
  }
  void SelectTab(std::uintptr_t window, std::int32_t /*control*/, std::int32_t tab) override {
    Press(window, std::vector<Key>(tab - 1, Key::Right));
  }
  void Resize(std::uintptr_t window, rt::display::Size size) override {
    Xdotool({"windowsize", "--sync", std::to_string(window), std::to_string(size.width),
             std::to_string(size.height)});
  }
  void Minimise(std::uintptr_t window) override {
    Xdotool({"windowminimize", "--sync", std::to_string(window)});
  }
  void Restore(std::uintptr_t window) override {
    Xdotool({"windowactivate", "--sync", std::to_string(window)});
  }
  void AskToClose(std::uintptr_t window) override {
    EXPECT_TRUE(session_.probe->SendCloseRequest(window));
  }

  // The box's acts run on a thread of their own with a connection of their own, while the
  // display's thread waits in the box. Should Enter not end the box, its close request does, so
  // that the case fails rather than hangs.
  void DuringBox(const std::string& caption, std::uintptr_t window,
                 const rt::WindowDefinition& definition, std::int32_t control) override {
    boxActs_ = std::thread([this, caption, click = ClickOn(window, definition, control)] {
      xprobe::XProbe probe(session_.server.Display());
      const auto box = probe.FindWindow(caption, kPatience);
      if (!box) {
        boxTrouble_ = "no box captioned " + caption;
        return;
      }
      if (!RunXdotool(click)) boxTrouble_ = "xdotool did not click";
      if (!Await([&] { return probe.FocusedWindow() == *box; })) {
        boxTrouble_ = "the box does not have the keyboard";
      }
      RunXdotool({"key", "Return"});
      if (!Await([&] { return !probe.Viewable(*box); })) {
        boxTrouble_ = "Enter did not end the box";
        probe.SendCloseRequest(*box);
      }
    });
  }
  std::string DoneWithBox() override {
    if (boxActs_.joinable()) boxActs_.join();
    return boxTrouble_;
  }

  std::optional<rt::Region> Outline(std::uintptr_t window) override {
    return session_.probe->BoundingShape(window);
  }

 private:
  // True once `done` answers true, asking every few milliseconds; false after kPatience.
  template <typename Done>
  static bool Await(Done done) {
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (!done()) {
      if (std::chrono::steady_clock::now() >= until) return false;
      std::this_thread::sleep_for(20ms);
    }
    return true;
  }
  // Keys go where the keyboard focus is, as the user's do: first to the window.
  void Run(std::uintptr_t window, const std::vector<std::string>& arguments) {
    EXPECT_TRUE(Await([&] { return session_.probe->FocusedWindow() == window; }))
        << "the window does not have the keyboard";
    Xdotool(arguments);
  }
  // At the middle of the control, placed by the window's size in pixels over its size in dialog
  // units.
  std::vector<std::string> ClickOn(std::uintptr_t window, const rt::WindowDefinition& definition,
                                   std::int32_t control) {
    const rt::display::Size size = Display().OutlineSize(window);
    for (const rt::ControlDefinition& one : definition.controls) {
      if (one.number != control) continue;
      const std::int32_t x = (2 * one.left + one.width) * size.width / (2 * definition.width);
      const std::int32_t y = (2 * one.top + one.height) * size.height / (2 * definition.height);
      return {"mousemove", "--window", std::to_string(window), std::to_string(x), std::to_string(y),
              "click",     "1"};
    }
    ADD_FAILURE() << "no control " << control << " in " << definition.caption;
    return {"sleep", "0"};
  }
  bool RunXdotool(const std::vector<std::string>& arguments) {
    e2e::ChildProcess xdotool(XDOTOOL, arguments, {{"DISPLAY", session_.server.Display()}});
    return xdotool.WaitExit(kPatience) == 0;
  }
  void Xdotool(const std::vector<std::string>& arguments) {
    EXPECT_TRUE(RunXdotool(arguments)) << "xdotool " << arguments.front();
  }

  Session& session_;
  std::thread boxActs_;
  std::string boxTrouble_;  // written by the box's acts, read once they are done
};

}  // namespace

StageRow XStage(const char* name, OpenDisplay open) {
  return {name, [open](std::string* whyNot) -> std::unique_ptr<Stage> {
            static Session session;
            static const bool opened = session.Open(open, whyNot);
            if (!opened) return nullptr;
            return std::make_unique<XUserStage>(session);
          }};
}

}  // namespace contract
