// Event handlers are kept per window by its handle, which is pointer-sized and which the system
// may give to a later window once the first has closed.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>

#include "runtime/display/codes.h"
#include "runtime/display/display_driver.h"
#include "runtime/gui/prepared_window.h"
#include "runtime/gui/window_calls.h"

namespace {

using rt::display::Input;

// A display that gives every window the same handle, one that a 32-bit number cannot hold on a
// 64-bit build, and reports a resize and a close request for each.
class OneHandleDisplay final : public rt::display::DisplayDriver {
 public:
  static constexpr std::uintptr_t kHandle = 0x80001000u;

  std::uintptr_t OpenWindow(const rt::WindowDefinition&) override {
    input_ = {{.kind = Input::Kind::Resize, .size = {50, 50}}, {.kind = Input::Kind::Close}};
    return kHandle;
  }
  rt::display::Size OutlineSize(std::uintptr_t) override { return {50, 50}; }
  Input WaitInput(std::uintptr_t) override {
    if (input_.empty()) return {};
    const Input next = input_.front();
    input_.pop_front();
    return next;
  }
  std::int32_t ShowMessageBox(const rt::display::MessageBoxRequest&) override { return 0; }

 private:
  std::deque<Input> input_;
};

int counted = 0;
std::uint8_t Count(void*) {
  ++counted;
  return 0;
}

// Opens a window and runs its loop to the close request; `opened` runs when it has opened.
void RunWindow(void (*opened)()) {
  std::unique_ptr<rt::Window> window = rt::LoadWindow("handlers", "W");
  ASSERT_NE(window, nullptr);
  rt::OpenWindow(*window);
  opened();
  rt::EventLoopBegin();
  int steps = 0;
  while (!rt::EventLoopStep(0) && ++steps < 10) {
  }
  rt::FreeWindow(window);
}

class EventHandlerTest : public testing::Test {
 protected:
  void SetUp() override {
    rt::display::UseDisplay(std::make_unique<OneHandleDisplay>());
    rt::AddWindowDefinition({.module = "handlers", .label = "W", .width = 40, .height = 40});
    counted = 0;
  }
};

TEST_F(EventHandlerTest, AWindowsHandleRemovesItsHandler) {
  RunWindow([] {
    rt::RegisterEventHandler(rt::EvSized, Count, nullptr);
    rt::UnregisterEventHandler(rt::EvSized, Count, nullptr, OneHandleDisplay::kHandle);
  });
  EXPECT_EQ(counted, 0);
}

TEST_F(EventHandlerTest, AClosedWindowsHandlersDoNotRunForALaterWindowWithItsHandle) {
  RunWindow([] { rt::RegisterEventHandler(rt::EvSized, Count, nullptr); });
  EXPECT_EQ(counted, 1);
  RunWindow([] {});
  EXPECT_EQ(counted, 1);
}

}  // namespace
