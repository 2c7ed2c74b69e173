// Which window takes input is the runtime's decision: it names the window whose loop waits and,
// before a window closes, the window whose loop runs on; a message box is modal to the window
// opened last.

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/codes.h"
#include "runtime/display/display_driver.h"
#include "runtime/gui/interaction.h"
#include "runtime/gui/prepared_window.h"
#include "runtime/gui/window_calls.h"

namespace {

using rt::display::Input;

// Writes down, by caption, what the runtime asks about input; every window is pressed once on
// button 1, then asked to close.
class RecordingDisplay final : public rt::display::DisplayDriver {
 public:
  std::vector<std::string> log;

  std::uintptr_t OpenWindow(const rt::WindowDefinition& definition) override {
    captions_[next_] = definition.caption;
    inputs_[next_] = {{.kind = Input::Kind::Press, .control = 1}, {.kind = Input::Kind::Close}};
    return next_++;
  }
  void CloseWindow(std::uintptr_t window) override { log.push_back("close " + Caption(window)); }
  rt::display::Size OutlineSize(std::uintptr_t) override { return {10, 10}; }
  void SetInputWindow(std::uintptr_t window) override { log.push_back("input " + Caption(window)); }
  Input WaitInput(std::uintptr_t window) override {
    auto& inputs = inputs_[window];
    if (inputs.empty()) return {.kind = Input::Kind::GiveUp};
    const Input next = inputs.front();
    inputs.pop_front();
    return next;
  }
  std::int32_t ShowMessageBox(const rt::display::MessageBoxRequest& request) override {
    log.push_back("box over " + Caption(request.owner));
    return 0;
  }

 private:
  std::string Caption(std::uintptr_t window) { return window == 0 ? "none" : captions_.at(window); }
  std::uintptr_t next_ = 0x100;
  std::map<std::uintptr_t, std::string> captions_;
  std::map<std::uintptr_t, std::deque<Input>> inputs_;
};

// Runs the window's loop to its end; `accepted` runs for each press of a button in it.
void RunLoop(rt::Window& window, void (*accepted)()) {
  rt::OpenWindow(window);
  rt::EventLoopBegin();
  int steps = 0;
  do {
    if (rt::CurrentEvent() == rt::EvAccepted) accepted();
  } while (!rt::EventLoopStep(0) && ++steps < 20);
}

std::unique_ptr<rt::Window> Load(const char* label) {
  return rt::LoadWindow("input", label);
}

TEST(InputWindowTest, TheRuntimeNamesTheWindowThatTakesInputAndTheOwnerOfEachBox) {
  auto display = std::make_unique<RecordingDisplay>();
  RecordingDisplay& recorded = *display;
  rt::display::UseDisplay(std::move(display));
  const rt::ControlDefinition button{.number = 1, .type = rt::CtlButton, .text = "Go"};
  for (const char* label : {"Outer", "Inner"}) {
    rt::AddWindowDefinition({.module = "input",
                             .label = label,
                             .caption = label,
                             .width = 40,
                             .height = 40,
                             .controls = {button}});
  }

  rt::ShowMessageBox("before any window", "", {}, rt::ButtonOk, rt::ButtonOk);
  std::unique_ptr<rt::Window> outer = Load("Outer");
  ASSERT_NE(outer, nullptr);
  RunLoop(*outer, [] {
    std::unique_ptr<rt::Window> inner = Load("Inner");
    ASSERT_NE(inner, nullptr);
    rt::OpenWindow(*inner);
    rt::ShowMessageBox("inner opened", "", {}, rt::ButtonOk, rt::ButtonOk);
    RunLoop(*inner, [] {});
    rt::ShowMessageBox("inner closed", "", {}, rt::ButtonOk, rt::ButtonOk);
  });

  EXPECT_EQ(recorded.log, (std::vector<std::string>{
                              "box over none",
                              "input Outer",  // its loop waits: the press
                              "box over Inner",
                              "input Inner",  // the press
                              "input Inner",  // the close request
                              "input Outer",  // before the inner window goes
                              "close Inner",
                              "box over Outer",
                              "input Outer",  // the close request
                              "input none",   // no loop runs on
                              "close Outer",
                          }));
}

}  // namespace
