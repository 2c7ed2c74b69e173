#pragma once
// Shared by the window tests: a form definition on the headless display, handlers that write what
// the controller asked of them into one trace, and a controller that opens its window as a window
// procedure's specialisation does and records every event with the verdict OnEvent gave it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/headless/headless_display.h"
#include "runtime/gui/prepared_window.h"
#include "runtime/gui/window_calls.h"
#include "window/browse_handler.h"
#include "window/file_drop_handler.h"
#include "window/translator_handler.h"
#include "window/window_controller.h"

namespace window_test {

// Control numbers of the test form.
enum : std::int32_t {
  kName = 1,    // entry
  kCity = 2,    // entry
  kOk = 3,      // button
  kCancel = 4,  // button
  kSheet = 5,   // a sheet of tabs
  kList = 6,    // a list
  kHistoryButton = kToolbarHistoryControl,
};

using Trace = std::vector<std::string>;

class RecordingBrowse : public BrowseHandler {
 public:
  RecordingBrowse(Trace& trace, std::string name) : trace_(trace), name_(std::move(name)) {}
  std::uint8_t wants = 0;  // what WantsRefresh answers

  std::uint8_t WantsRefresh() override {
    Note("WantsRefresh");
    return wants;
  }
  void Release() override { Note("Release"); }
  void Rebuild(std::uint8_t force) override { Note("Rebuild " + std::to_string(force)); }
  void ArmKeys() override { Note("ArmKeys"); }
  void AfterEvent() override { Note("AfterEvent"); }
  void SyncBuffer() override { Note("SyncBuffer"); }
  void Redraw() override { Note("Redraw"); }

 private:
  void Note(const std::string& what) { trace_.push_back(name_ + "." + what); }
  Trace& trace_;
  std::string name_;
};

class RecordingFileDrop : public FileDropHandler {
 public:
  explicit RecordingFileDrop(Trace& trace) : trace_(trace) {}
  void Release() override { trace_.push_back("drop.Release"); }
  void Rebuild(std::uint8_t force) override {
    trace_.push_back("drop.Rebuild " + std::to_string(force));
  }
  void AfterEvent() override { trace_.push_back("drop.AfterEvent"); }

 private:
  Trace& trace_;
};

class RecordingTranslator : public TranslatorHandler {
 public:
  explicit RecordingTranslator(Trace& trace) : trace_(trace) {}
  void ApplyTranslation(std::int32_t what) override {
    trace_.push_back("ApplyTranslation " + std::to_string(what));
  }

 private:
  Trace& trace_;
};

struct Seen {
  std::int32_t event;
  std::int32_t control;
  Verdict verdict;
  friend bool operator==(const Seen&, const Seen&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Seen& s) {
  return out << "{" << s.event << ", " << s.control << ", " << int{s.verdict} << "}";
}

// Opens its window in Setup after the base Setup, as a window procedure's specialisation does.
// Tests configure it through the hooks.
class TestController : public WindowController {
 public:
  explicit TestController(rt::Window& window) : window_(window) {}

  std::function<void(TestController&)> beforeOpen;    // after the base Setup
  std::function<void(TestController&)> afterOpen;     // after OpenWindow, before ArmAlerts
  std::function<Verdict(TestController&)> onControl;  // OnControlEvent's answer
  std::function<Verdict(TestController&)> onWindow;   // replaces the base OnWindowEvent
  std::vector<Seen> seen;

  Verdict Setup() override {
    const Verdict v = WindowController::Setup();
    if (v != VerdictGo) return v;
    if (beforeOpen) beforeOpen(*this);
    rt::OpenWindow(window_);
    OPENED = 1;
    if (afterOpen) afterOpen(*this);
    ArmAlerts();
    return v;
  }
  Verdict OnEvent() override {
    const std::int32_t event = rt::CurrentEvent();
    const std::int32_t control = rt::CurrentControl();
    const Verdict v = WindowController::OnEvent();
    seen.push_back({event, control, v});
    return v;
  }
  Verdict OnControlEvent() override { return onControl ? onControl(*this) : VerdictGo; }
  Verdict OnWindowEvent() override {
    return onWindow ? onWindow(*this) : WindowController::OnWindowEvent();
  }

 private:
  rt::Window& window_;
};

inline rt::WindowDefinition FormDefinition() {
  rt::WindowDefinition definition{
      .module = "window-test", .label = "FORM", .caption = "Form", .width = 200, .height = 100};
  definition.controls = {
      {.number = kName, .type = rt::CtlEntry},
      {.number = kCity, .type = rt::CtlEntry},
      {.number = kOk, .type = rt::CtlButton, .text = "&OK"},
      {.number = kCancel, .type = rt::CtlButton, .text = "&Cancel"},
      {.number = kSheet, .type = rt::CtlSheet},
      {.number = kList, .type = rt::CtlList},
      {.number = kHistoryButton, .type = rt::CtlButton, .text = "History"},
  };
  return definition;
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto driver = std::make_unique<rt::display::HeadlessDisplay>();
    display = driver.get();
    rt::display::UseDisplay(std::move(driver));
    rt::AddWindowDefinition(FormDefinition());
    window = rt::LoadWindow("window-test", "FORM");
    ASSERT_NE(window, nullptr);
    controller = std::make_unique<TestController>(*window);
  }

  std::vector<std::int32_t> Events() const {
    std::vector<std::int32_t> events;
    for (const auto& s : controller->seen) events.push_back(s.event);
    return events;
  }

  rt::display::HeadlessDisplay* display = nullptr;
  std::unique_ptr<rt::Window> window;
  std::unique_ptr<TestController> controller;
  Trace trace;
};

}  // namespace window_test
