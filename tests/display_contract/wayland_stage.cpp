// The Qt display on a headless Wayland compositor of the stage's own. The compositor has no seat,
// so the user acts as a screen reader's user does, through the accessibility bus
// (kavrin-atspi-tree): text written into the entry that holds the window's focus, buttons pressed
// by name, rows and tabs chosen in the list or sheet that holds it. Outlines are read back from the
// compositor's screenshots, at the place the compositor gives the window in its scene graph.
//
// The display runs in this process and answers the bus only from Qt's event loop, that is inside
// its own calls: the user's acts run on a thread of their own, waiting for the reader while the
// test's thread waits in the display. Without a seat no window is ever active, so the bus names no
// object focused; the stage finds the object that holds the window's focus from Qt's
// accessibility in the process, and hands the reader its path.

#include <gtest/gtest.h>
#include <QAccessible>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iostream>
#include <mutex>
#include <regex>
#include <sstream>
#include <thread>

#include "runtime/display/qt/open_qt_display.h"
#include "tests/display_contract/stage.h"
#include "tests/e2e/wayland_session.h"

namespace contract {
namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 10s;
const std::filesystem::path kShots = SCREENSHOTS;

// The session and the display, opened once for the test program, as the X stage does.
struct Session {
  bool Open(std::string* whyNot) {
    const ::testing::AssertionResult ready = session.Ready();
    if (!ready) {
      *whyNot = ready.message();
      return false;
    }
    for (const auto& [name, value] : session.Environment()) setenv(name.c_str(), value.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "wayland", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    display = rt::display::OpenQtDisplay(whyNot);
    if (display == nullptr) return false;
    display->SetProgramIdentity({.name = "kavrin-contract"});
    program = QCoreApplication::applicationName().toStdString();
    ::testing::AddGlobalTestEnvironment(new Closer(*this));
    return true;
  }
  struct Closer final : ::testing::Environment {
    explicit Closer(Session& session) : session_(session) {}
    void TearDown() override { session_.display.reset(); }
    Session& session_;
  };

  e2e::WaylandSession session{DBUS_DAEMON, WESTON, WESTON_SCREENSHOOTER, ATSPI_TREE};
  std::unique_ptr<rt::display::DisplayDriver> display;
  std::string program;  // the name the display registers with the accessibility bus
};

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// A control's name as the reader hears it: its caption without the marks of its Alt letter.
std::string Heard(const std::string& caption) {
  std::string name;
  for (char c : caption) {
    if (c != '&') name += c;
  }
  return name;
}

// The user's acts, in the order asked, on a thread of their own: each waits for the reader,
// which waits for the display, and the display answers the bus only while the test's thread is in
// one of its calls, as it is under the runtime (WaitInput, chiefly).
class User {
 public:
  User() : thread_([this] { Run(); }) {}
  ~User() {
    {
      std::lock_guard lock(mutex_);
      ending_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  void Then(std::function<void()> act) {
    {
      std::lock_guard lock(mutex_);
      acts_.push_back(std::move(act));
    }
    wake_.notify_one();
  }

 private:
  void Run() {
    for (;;) {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return ending_ || !acts_.empty(); });
      if (acts_.empty()) return;
      std::function<void()> act = std::move(acts_.front());
      acts_.pop_front();
      lock.unlock();
      if (!ending_) act();  // once the stage goes, what is left is dropped
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> acts_;
  std::atomic<bool> ending_ = false;
  std::thread thread_;
};

class WaylandStage final : public Stage {
 public:
  explicit WaylandStage(Session& session) : session_(session) {}

  rt::display::DisplayDriver& Display() override { return *session_.display; }
  // No seat: no keys, no frame to drag or minimise; a reader reaches rows and tabs but not a
  // list's headings.
  bool Can(Capability /*capability*/) const override { return false; }

  void Type(std::uintptr_t window, std::int32_t /*control*/, const std::string& text) override {
    Read({"--type", FocusPath(window), text});
  }
  void Press(std::uintptr_t /*window*/, const std::vector<Key>& /*keys*/) override {}
  void Alt(std::uintptr_t /*window*/, char /*letter*/) override {}
  void Click(std::uintptr_t /*window*/, const rt::WindowDefinition& definition,
             std::int32_t control) override {
    for (const rt::ControlDefinition& one : definition.controls) {
      if (one.number == control) {
        Read({"--do", Heard(one.text), "Press"});
        // Qt's Press animates the click: the button is clicked a tenth of a second later.
        user_.Then([] { std::this_thread::sleep_for(250ms); });
        return;
      }
    }
    ADD_FAILURE() << "no control " << control << " in " << definition.caption;
  }
  void ClickHeading(std::uintptr_t /*window*/, const rt::WindowDefinition& /*definition*/,
                    std::int32_t /*control*/) override {}
  void DragHeadingEdge(std::uintptr_t /*window*/, const rt::WindowDefinition& /*definition*/,
                       std::int32_t /*control*/, std::int32_t /*by*/) override {}
  void SelectRow(std::uintptr_t window, std::int32_t /*control*/, std::int32_t row) override {
    Read({"--choose", FocusPath(window), std::to_string(row)});
  }
  void SelectTab(std::uintptr_t window, std::int32_t /*control*/, std::int32_t tab) override {
    Read({"--choose", FocusPath(window), std::to_string(tab)});
  }
  void Resize(std::uintptr_t /*window*/, rt::display::Size /*size*/) override {}
  void Minimise(std::uintptr_t /*window*/) override {}
  void Restore(std::uintptr_t /*window*/) override {}
  // What the compositor's close request comes to in Qt: a close event on the window. A client
  // cannot ask the compositor for it, and no seat presses the frame's close button.
  void AskToClose(std::uintptr_t window) override {
    QWidget* shown = QWidget::find(static_cast<WId>(window));
    ASSERT_NE(shown, nullptr) << "no window " << window;
    user_.Then([handle = QPointer<QWindow>(shown->windowHandle())] {
      if (handle) QCoreApplication::postEvent(handle, new QCloseEvent);
    });
  }
  void DuringBox(const std::string& /*caption*/, std::uintptr_t /*window*/,
                 const rt::WindowDefinition& /*definition*/, std::int32_t /*control*/) override {}
  std::string DoneWithBox() override { return {}; }

  // Screenshots of the window's place, the display's events pumped between them, until two in a
  // row agree.
  std::optional<rt::Region> Outline(std::uintptr_t window) override {
    QWidget* shown = QWidget::find(static_cast<WId>(window));
    if (shown == nullptr) {
      ADD_FAILURE() << "no window " << window;
      return std::nullopt;
    }
    const rt::display::Size size = Display().OutlineSize(window);
    const std::string caption = shown->windowTitle().toStdString();
    std::vector<bool> last;
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < until) {
      Pump(100ms);
      const std::optional<rt::Rect> place = Place(caption, size);
      const auto shot = session_.session.ShotWhen([](const auto&) { return true; },
                                                  kShots / "contract-wayland-outline.png");
      if (!place || !shot) continue;
      std::vector<bool> painted =
          e2e::PaintedPixels(*shot, *place, e2e::WaylandServer::kBackground);
      if (painted != last) {
        last = std::move(painted);
        continue;
      }
      if (std::find(last.begin(), last.end(), false) == last.end()) return std::nullopt;
      return RegionOf(last, size);
    }
    ADD_FAILURE() << "the window " << caption << " did not settle on the screen";
    return std::nullopt;
  }

 private:
  // The path of child indexes, from the program's object, to the object of the widget that holds
  // the window's focus, as the bus lists the program's objects.
  static std::string FocusPath(std::uintptr_t window) {
    QWidget* shown = QWidget::find(static_cast<WId>(window));
    QWidget* focus = shown == nullptr ? nullptr : shown->focusWidget();
    QAccessibleInterface* object = QAccessible::queryAccessibleInterface(focus);
    if (object == nullptr) {
      ADD_FAILURE() << "nothing holds the focus of window " << window;
      return "/";
    }
    std::string path;
    for (QAccessibleInterface* parent = object->parent(); parent != nullptr;
         object = parent, parent = parent->parent()) {
      path = "/" + std::to_string(parent->indexOfChild(object)) + path;
    }
    return path;
  }

  // As the display waits between its calls, where the program would be busy or waiting: what it
  // painted reaches the compositor. There is no user input to take meanwhile.
  static void Pump(std::chrono::milliseconds time) {
    const auto until = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < until) {
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    }
  }

  // The reader acting on this program, once the acts before are done. What it cannot do is
  // told, not failed: the case finds out what came of it (a list that takes no focus is not
  // reached, and the display reports no choice).
  void Read(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"--wait", "5", session_.program});
    user_.Then([this, arguments] {
      const std::filesystem::path output = session_.session.Home() / "stage-reader.out";
      e2e::ChildProcess reader(ATSPI_TREE, arguments, session_.session.Environment(),
                               output.string());
      if (reader.WaitExit(kPatience) != 0) {
        std::cout << "kavrin-atspi-tree " << arguments[3] << ": " << ReadFile(output);
      }
    });
  }

  // Where the compositor shows the window captioned `caption`: the first view of a top-level
  // window of that title in its scene graph, `size` from its corner.
  std::optional<rt::Rect> Place(const std::string& caption, rt::display::Size size) {
    const std::filesystem::path output = session_.session.Home() / "scene-graph.out";
    e2e::ChildProcess debug(WESTON_DEBUG, {"scene-graph"}, session_.session.Environment(),
                            output.string());
    if (debug.WaitExit(kPatience) != 0) return std::nullopt;
    const std::string scene = ReadFile(output);
    const std::regex view("top-level window '" +
                          std::regex_replace(caption, std::regex(R"([^\w ])"), R"(\$&)") +
                          "'[^\n]*\n\\s*position: \\((-?\\d+), (-?\\d+)\\)");
    std::smatch found;
    if (!std::regex_search(scene, found, view)) return std::nullopt;
    const std::int32_t x = std::stoi(found[1]);
    const std::int32_t y = std::stoi(found[2]);
    return rt::Rect{x, y, x + size.width, y + size.height};
  }

  // The painted pixels as a region: one rectangle for each run of them in a row.
  static rt::Region RegionOf(const std::vector<bool>& pixels, rt::display::Size size) {
    rt::Region region;
    for (std::int32_t y = 0; y < size.height; ++y) {
      for (std::int32_t x = 0; x < size.width;) {
        const auto at = [&](std::int32_t column) {
          return pixels[static_cast<std::size_t>(y) * size.width + column];
        };
        if (!at(x)) {
          ++x;
          continue;
        }
        const std::int32_t start = x;
        while (x < size.width && at(x)) ++x;
        region.rects.push_back({start, y, x, y + 1});
      }
    }
    return region;
  }

  Session& session_;
  User user_;  // last, so that its thread ends first
};

}  // namespace

StageRow TheStage() {
  return {"Wayland", [](std::string* whyNot) -> std::unique_ptr<Stage> {
            static Session session;
            static const bool opened = session.Open(whyNot);
            if (!opened) return nullptr;
            return std::make_unique<WaylandStage>(session);
          }};
}

}  // namespace contract
