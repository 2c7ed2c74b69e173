// Windows opened from another window's loop, as a window procedure opens a form: each loop keeps
// its own event, and an inner window that ends leaves the outer one as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/codes.h"
#include "runtime/gui/window_calls.h"
#include "window/requests.h"
#include "window_fixture.h"

namespace window_test {
namespace {

// A test controller that counts the close requests it was asked about.
class NestedController : public TestController {
 public:
  using TestController::TestController;
  int closeRequests = 0;
  Verdict OnCloseRequest() override {
    ++closeRequests;
    return WindowController::OnCloseRequest();
  }
};

// One window of a stack: pressing OK in it runs the next window, as its window procedure would.
struct Level {
  std::unique_ptr<rt::Window> window;
  std::unique_ptr<NestedController> controller;
  std::int32_t controlAfterInner = -1;  // CurrentControl() once the inner window has returned
  std::int32_t innerResponse = 0;
};

class NestedWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto driver = std::make_unique<rt::display::HeadlessDisplay>();
    display = driver.get();
    rt::display::UseDisplay(std::move(driver));
  }

  // Prepares windows "A", "B", ... each of whose OK runs the next; the last one's OK ends its
  // loop through its controller when `lastEndsItself` is set.
  void Stack(int depth, bool lastEndsItself = false) {
    levels.resize(static_cast<std::size_t>(depth));
    for (int i = depth - 1; i >= 0; --i) {
      const std::string caption(1, static_cast<char>('A' + i));
      rt::WindowDefinition definition = FormDefinition();
      definition.label = caption;
      definition.caption = caption;
      rt::AddWindowDefinition(definition);
      Level& level = levels[static_cast<std::size_t>(i)];
      level.window = rt::LoadWindow("window-test", caption);
      ASSERT_NE(level.window, nullptr);
      level.controller = std::make_unique<NestedController>(*level.window);
      const bool last = i == depth - 1;
      level.controller->onControl = [this, i, last, lastEndsItself](TestController&) {
        if (rt::CurrentEvent() != rt::EvAccepted || rt::CurrentControl() != kOk) return VerdictGo;
        if (last) return lastEndsItself ? VerdictFatal : VerdictGo;
        Level& self = levels[static_cast<std::size_t>(i)];
        self.innerResponse = levels[static_cast<std::size_t>(i) + 1].controller->Execute();
        self.controlAfterInner = rt::CurrentControl();
        return VerdictGo;
      };
    }
  }

  std::vector<std::int32_t> Events(const Level& level) const {
    std::vector<std::int32_t> events;
    for (const auto& s : level.controller->seen) events.push_back(s.event);
    return events;
  }

  rt::display::HeadlessDisplay* display = nullptr;
  std::vector<Level> levels;
};

TEST_F(NestedWindowsTest, AnInnerWindowThatEndsLeavesTheOuterOneOpenUntilItsOwnClose) {
  struct Row {
    const char* name;
    bool innerEndsItself;  // B ends through its controller (-1) rather than its close request
  };
  for (const Row& row :
       {Row{"closed by its close request", false}, Row{"ended by its controller", true}}) {
    SCOPED_TRACE(row.name);
    SetUp();
    levels.clear();
    Stack(2, row.innerEndsItself);
    display->In("A").Press(kOk);
    if (row.innerEndsItself) {
      display->In("B").Press(kOk);
    } else {
      display->In("B").Close();
    }
    display->In("A").Press(kCancel).Close();

    EXPECT_EQ(levels[0].controller->Execute(), ResponseCancelled);

    const Level& a = levels[0];
    const Level& b = levels[1];
    EXPECT_EQ(a.controlAfterInner, kOk);
    EXPECT_EQ(a.innerResponse, ResponseCancelled);
    ASSERT_EQ(Events(a), (std::vector<std::int32_t>{rt::EvOpenWindow, rt::EvAccepted,
                                                    rt::EvAccepted, rt::EvCloseWindow}));
    EXPECT_EQ(a.controller->seen[2].control, kCancel);
    EXPECT_EQ(a.controller->closeRequests, 1);
    EXPECT_EQ(b.controller->closeRequests, row.innerEndsItself ? 0 : 1);
    EXPECT_FALSE(a.window->IsOpen());
    EXPECT_FALSE(b.window->IsOpen());
    EXPECT_EQ(display->InputLeft(), 0u);
  }
}

TEST_F(NestedWindowsTest, ThreeWindowsDeepEachCloseOnlyItsOwnWindow) {
  Stack(3);
  display->In("A").Press(kOk).In("B").Press(kOk).In("C").Close().In("B").Close().In("A").Close();

  levels[0].controller->Execute();

  for (const Level& level : levels) {
    SCOPED_TRACE(level.window->Definition().caption);
    EXPECT_EQ(level.controller->closeRequests, 1);
    EXPECT_EQ(level.controller->seen.back().event, rt::EvCloseWindow);
    EXPECT_FALSE(level.window->IsOpen());
  }
  EXPECT_EQ(levels[0].controlAfterInner, kOk);
  EXPECT_EQ(levels[1].controlAfterInner, kOk);
  // Closed from the inside out.
  std::vector<std::string> closes;
  for (const auto& line : display->Log()) {
    if (line.rfind("close ", 0) == 0) closes.push_back(line);
  }
  EXPECT_EQ(closes, (std::vector<std::string>{"close C", "close B", "close A"}));
}

TEST_F(NestedWindowsTest, TheOuterWindowTakesNoInputWhileAnInnerOneRuns) {
  Stack(2);
  // The second press of A's OK arrives while B runs: it is blocked, not queued for later.
  display->In("A").Press(kOk).In("A").Press(kOk).In("B").Close().In("A").Close();

  levels[0].controller->Execute();

  EXPECT_EQ(Events(levels[0]),
            (std::vector<std::int32_t>{rt::EvOpenWindow, rt::EvAccepted, rt::EvCloseWindow}));
  const auto& log = display->Log();
  EXPECT_NE(std::find(log.begin(), log.end(), "blocked A"), log.end());
}

// An event handler that runs a loop of its own while the outer loop is being stepped.
struct HandlerLoop {
  rt::Window* inner = nullptr;
  std::vector<std::int32_t> innerEvents;
};

std::uint8_t RunInnerLoop(void* object) {
  auto& run = *static_cast<HandlerLoop*>(object);
  rt::OpenWindow(*run.inner);
  rt::EventLoopBegin();
  do {
    run.innerEvents.push_back(rt::CurrentEvent());
  } while (!rt::EventLoopStep(0));
  return 0;  // the outer loop still sees the event
}

TEST_F(NestedWindowsTest, AHandlerThatRunsALoopOfItsOwnLeavesTheOuterLoopIntact) {
  Stack(2);
  HandlerLoop run{levels[1].window.get(), {}};
  levels[0].controller->onControl = [](TestController&) { return VerdictGo; };
  levels[0].controller->afterOpen = [&run](TestController&) {
    rt::RegisterEventHandler(rt::EvAccepted, RunInnerLoop, &run);
  };
  display->In("A").Press(kCancel).In("B").Close().In("A").Close();

  levels[0].controller->Execute();

  EXPECT_EQ(run.innerEvents, (std::vector<std::int32_t>{rt::EvOpenWindow, rt::EvCloseWindow}));
  ASSERT_GE(levels[0].controller->seen.size(), 2u);
  EXPECT_EQ(levels[0].controller->seen[1].event, rt::EvAccepted);
  EXPECT_EQ(levels[0].controller->seen[1].control, kCancel);
  EXPECT_EQ(levels[0].controller->closeRequests, 1);
}

}  // namespace
}  // namespace window_test
