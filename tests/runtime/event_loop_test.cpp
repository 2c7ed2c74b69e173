// The runtime's windows and event loop, driven through the headless display.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "runtime/display/codes.h"
#include "runtime/display/headless/headless_display.h"
#include "runtime/gui/prepared_window.h"
#include "runtime/gui/properties.h"
#include "runtime/gui/window_calls.h"

namespace {

using rt::display::HeadlessDisplay;

// Scripts what a user does into a headless display, runs a window's event loop over it and
// compares the events the program saw with an expected list. The fixture registers and loads one
// window; a test usually queues its input first, and Run then opens the window and steps the loop,
// noting each event before answering it. Some tests step the loop by hand to look at state between
// events. The runtime owns the display, so the tests script and inspect it through a plain
// pointer.
struct Seen {
  std::int32_t event;
  std::int32_t control;
  friend bool operator==(const Seen&, const Seen&) = default;
};

class EventLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The plain pointer has to be taken before the move, which leaves this unique_ptr null.
    auto display = std::make_unique<HeadlessDisplay>();
    display_ = display.get();
    rt::display::UseDisplay(std::move(display));
    rt::WindowDefinition definition{
        .module = "test", .label = "FORM", .caption = "Form", .width = 200, .height = 80};
    // The tests lean on these differences: 1 is required and starts empty, 2 already has a text, 3
    // is an ordinary button and 4 a button marked skip.
    definition.controls = {
        {.number = 1, .type = rt::CtlEntry, .text = "", .required = true},
        {.number = 2, .type = rt::CtlEntry, .text = "x"},
        {.number = 3, .type = rt::CtlButton, .text = "&Ok"},
        {.number = 4, .type = rt::CtlButton, .text = "Tool", .skip = true},
    };
    rt::AddWindowDefinition(definition);
    window_ = rt::LoadWindow("test", "FORM");
    ASSERT_NE(window_, nullptr);
  }

  // Runs the window's loop, answering each event with the instruction `answer` gives.
  std::vector<Seen> Run(std::int32_t (*answer)(const Seen&) = [](const Seen&) { return 0; }) {
    std::vector<Seen> seen;
    rt::OpenWindow(*window_);
    rt::EventLoopBegin();
    // An event is already current when EventLoopBegin returns, so the body runs before the first
    // step. The limit of 100 events keeps a loop that fails to end from hanging the test.
    do {
      seen.push_back({rt::CurrentEvent(), rt::CurrentControl()});
    } while (!rt::EventLoopStep(answer(seen.back())) && seen.size() < 100);
    return seen;
  }

  HeadlessDisplay* display_ = nullptr;
  std::unique_ptr<rt::Window> window_;
};

TEST_F(EventLoopTest, InputBecomesEventsAndCloseEndsTheLoop) {
  display_->Press(3).Focus(2).Resize(300, 120).LoseFocus().GainFocus().Close();
  const std::vector<Seen> expected = {
      {rt::EvOpenWindow, 0}, {rt::EvAccepted, 3},  {rt::EvSelected, 2},   {rt::EvSized, 0},
      {rt::EvLoseFocus, 0},  {rt::EvGainFocus, 0}, {rt::EvCloseWindow, 0}};
  EXPECT_EQ(Run(), expected);
  EXPECT_FALSE(window_->IsOpen());
  // The accepted control outlasts later events: it is still 3 after the five that followed the
  // press.
  EXPECT_EQ(rt::AcceptedControl(), 3);
  EXPECT_EQ(display_->Log().back(), "close Form");
}

TEST_F(EventLoopTest, SkippedCloseKeepsTheWindowAndAnExhaustedScriptGivesUp) {
  // Instruction 1 skips the default handling of every close request, so only giving up ends it.
  const auto seen = Run([](const Seen&) { return 1; });
  // Nothing was scripted, so the close request comes from the exhausted script itself. The answer
  // 1 refuses it, and the loop then ends without a second one.
  const std::vector<Seen> expected = {{rt::EvOpenWindow, 0}, {rt::EvCloseWindow, 0}};
  EXPECT_EQ(seen, expected);
  EXPECT_FALSE(window_->IsOpen());
}

TEST_F(EventLoopTest, InstructionMinusOneEndsTheLoopAtOnce) {
  display_->Press(3).Press(3);
  const auto seen = Run([](const Seen& s) { return s.event == rt::EvAccepted ? -1 : 0; });
  // The open event and the first press. The -1 given to that press closes the window with no
  // EvCloseWindow and leaves the second press unread in the script.
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_FALSE(window_->IsOpen());
  EXPECT_EQ(display_->InputLeft(), 1u);
}

TEST_F(EventLoopTest, SelectControlZeroAcceptsValueControlsThenCompletes) {
  display_->Type(1, "filled").Press(3);
  const auto seen = Run([](const Seen& s) {
    if (s.event == rt::EvAccepted && s.control == 3) rt::SelectControl(0);
    return 0;
  });
  // The first two accepts come from the typing and the press. SelectControl(0) then accepts the
  // entries 1 and 2 again, passes over the buttons and ends with EvCompleted; control 1 gets
  // through its required check only because it was filled.
  const std::vector<Seen> expected = {
      {rt::EvOpenWindow, 0}, {rt::EvAccepted, 1},  {rt::EvAccepted, 3},   {rt::EvAccepted, 1},
      {rt::EvAccepted, 2},   {rt::EvCompleted, 0}, {rt::EvCloseWindow, 0}};
  EXPECT_EQ(seen, expected);
}

TEST_F(EventLoopTest, ARejectedControlStopsTheCompletion) {
  // Control 1 is required and empty.
  const auto seen = Run([](const Seen& s) {
    if (s.event == rt::EvOpenWindow) rt::SelectControl(0);
    return 0;
  });
  // The pass ends at the first rejection: control 2 gets no accept and EvCompleted does not come.
  const std::vector<Seen> expected = {
      {rt::EvOpenWindow, 0}, {rt::EvRejected, 1}, {rt::EvCloseWindow, 0}};
  EXPECT_EQ(seen, expected);
}

TEST_F(EventLoopTest, PostedEventsComeBeforeInputInOrder) {
  display_->Press(3);
  const auto seen = Run([](const Seen& s) {
    if (s.event == rt::EvOpenWindow) {
      rt::PostEvent(rt::EvAccepted, 2);
      rt::PostEvent(rt::EvCompleted, 0);
    }
    return 0;
  });
  // The press was scripted before the loop began, yet both events posted during the open event
  // overtake it.
  const std::vector<Seen> expected = {{rt::EvOpenWindow, 0},
                                      {rt::EvAccepted, 2},
                                      {rt::EvCompleted, 0},
                                      {rt::EvAccepted, 3},
                                      {rt::EvCloseWindow, 0}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(rt::AcceptedControl(), 3);
}

TEST_F(EventLoopTest, AlertKeysRaiseEventsOnlyInTheirControl) {
  display_->Key(77).Focus(2).Key(77).Key(78);
  const auto seen = Run([](const Seen& s) {
    if (s.event == rt::EvOpenWindow) rt::SetProperty(2, rt::PropAlertKey, 255, 77);
    return 0;
  });
  // Of three keys one raises an event: the first 77 comes before the focus is in control 2, and 78
  // is no alert key there.
  const std::vector<Seen> expected = {
      {rt::EvOpenWindow, 0}, {rt::EvSelected, 2}, {rt::EvAlertKey, 2}, {rt::EvCloseWindow, 0}};
  EXPECT_EQ(seen, expected);
  // The key code follows the last key even though that key raised no event.
  EXPECT_EQ(rt::KeyCode(), 78);
}

// Counts its calls through the pointer given at registration. Returning 1 consumes the event, so
// the program's loop does not see it.
std::uint8_t ConsumeSized(void* count) {
  ++*static_cast<int*>(count);
  return 1;
}

TEST_F(EventLoopTest, HandlersSeeTheirEventFirstAndCanConsumeIt) {
  // Static because Run takes a plain function pointer, and a lambda that captures does not convert
  // to one. The assignment below resets it when the test is repeated in one process.
  static int calls = 0;
  calls = 0;
  display_->Resize(10, 10).Resize(20, 20);
  const auto seen = Run([](const Seen& s) {
    if (s.event == rt::EvOpenWindow) rt::RegisterEventHandler(rt::EvSized, ConsumeSized, &calls);
    return 0;
  });
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(seen.size(), 2u);  // open and close: both resizes were consumed

  calls = 0;
  window_ = rt::LoadWindow("test", "FORM");
  display_->Resize(10, 10);
  const auto again = Run([](const Seen& s) {
    if (s.event == rt::EvOpenWindow) {
      rt::RegisterEventHandler(rt::EvSized, ConsumeSized, &calls);
      // Event, function and argument repeat those of the registration. Both calls happen during
      // the open event, before the resize is read, so the handler does not get to run.
      rt::UnregisterEventHandler(rt::EvSized, ConsumeSized, &calls, 0, 1, 0, 0);
    }
    return 0;
  });
  EXPECT_EQ(calls, 0);
  // Open, resize and close: with its handler removed the resize reaches the program again.
  EXPECT_EQ(again.size(), 3u);
}

TEST_F(EventLoopTest, PropertiesOfTheWindowAndItsControls) {
  display_->Resize(400, 250);
  rt::OpenWindow(*window_);
  // 200 x 80 dialog units in the headless display's nominal 6 x 13 font.
  EXPECT_EQ(rt::GetProperty(0, rt::PropWidth).Number(), 300);
  // Horizontal dialog units are quarters of the font's width and vertical ones eighths of its
  // height: 200 * 6 / 4 = 300 and 80 * 13 / 8 = 130. The scripted resize is still unread, so it
  // does not show yet.
  EXPECT_EQ(rt::GetProperty(0, rt::PropHeight).Number(), 130);
  EXPECT_EQ(rt::GetProperty(0, rt::PropWindowHandle).Number(),
            static_cast<std::int64_t>(window_->Handle()));
  EXPECT_EQ(rt::GetProperty(3, rt::PropControlType).Number(), rt::CtlButton);
  EXPECT_EQ(rt::GetProperty(0, rt::PropText).Text(), "Form");
  EXPECT_FALSE(rt::GetProperty(0, rt::PropRefreshHeld).IsSet());
  rt::SetProperty(0, rt::PropRefreshHeld, 0, 1);
  EXPECT_TRUE(rt::GetProperty(0, rt::PropRefreshHeld).IsSet());
  // A control the window does not have answers with an empty text instead of failing.
  EXPECT_EQ(rt::GetProperty(99, rt::PropControlType).Text(), "");

  rt::EventLoopBegin();
  EXPECT_FALSE(rt::EventLoopStep(0));  // now the resize is current
  EXPECT_EQ(rt::CurrentEvent(), rt::EvSized);
  EXPECT_EQ(rt::GetProperty(0, rt::PropWidth).Number(), 400);
  EXPECT_EQ(rt::GetProperty(0, rt::PropHeight).Number(), 250);
  rt::FreeWindow(window_);
  EXPECT_EQ(window_, nullptr);
  EXPECT_TRUE(rt::EventLoopStep(0));  // the loop's window is gone
}

TEST_F(EventLoopTest, FocusAndRedrawsReachTheDisplay) {
  rt::OpenWindow(*window_);
  rt::SelectControl(2);
  rt::SelectControl(42);  // no such control: nothing happens
  rt::DisplayControl(0);
  rt::DisplayControl(3);
  EXPECT_EQ(rt::FocusedControl(), 2);
  // Only one change although two were asked for: the call for control 42 left no trace.
  EXPECT_EQ(display_->FocusChanges(), std::vector<std::int32_t>{2});
  EXPECT_EQ(display_->Redraws(), (std::vector<std::int32_t>{0, 3}));
}

TEST_F(EventLoopTest, PressingAButtonFocusesItUnlessItIsSkipped) {
  display_->Focus(2).Press(4).Press(3);
  std::vector<std::int32_t> focused;
  rt::OpenWindow(*window_);
  rt::EventLoopBegin();
  do {
    if (rt::CurrentEvent() == rt::EvAccepted) focused.push_back(rt::FocusedControl());
  } while (!rt::EventLoopStep(0));
  // Pressing 4 leaves the focus at 2, since that button is marked skip; pressing 3 moves it before
  // the accept arrives.
  EXPECT_EQ(focused, (std::vector<std::int32_t>{2, 3}));
}

TEST_F(EventLoopTest, ALoopThatEndsAtOnceLeavesNoEventCurrent) {
  display_->Press(3);
  Run();                 // leaves EvCloseWindow current
  rt::EventLoopBegin();  // no window is open
  // Beginning a loop clears the event left over from the previous one, so a program cannot mistake
  // the old close for a new one.
  EXPECT_EQ(rt::CurrentEvent(), 0);
  EXPECT_TRUE(rt::EventLoopStep(0));

  window_ = rt::LoadWindow("test", "FORM");
  display_->GiveUp();
  rt::OpenWindow(*window_);
  rt::EventLoopBegin();
  EXPECT_EQ(rt::CurrentEvent(), rt::EvOpenWindow);
  // The open event is current first; this step meets the scripted giving up, ends the loop and
  // leaves no event behind.
  EXPECT_TRUE(rt::EventLoopStep(0));
  EXPECT_EQ(rt::CurrentEvent(), 0);
}

TEST_F(EventLoopTest, UnknownDefinitionsLoadNothing) {
  // Module and label must both match, and each call gets just one of them right.
  EXPECT_EQ(rt::LoadWindow("test", "NOPE"), nullptr);
  EXPECT_EQ(rt::LoadWindow("other", "FORM"), nullptr);
}

TEST_F(EventLoopTest, ALongRunKeepsOnlyTheLastOutlinesAndLogLines) {
  rt::OpenWindow(*window_);
  // Ten more than the display keeps, so the oldest ten outlines drop out while OutlineCount still
  // counts them.
  const std::size_t applied = HeadlessDisplay::kKeptOutlines + 10;
  for (std::size_t i = 0; i < applied; ++i) {
    auto region = std::make_unique<rt::Region>();
    // Each outline is one unit wider than the one before, so its right edge tells its place in the
    // sequence and the last one's equals `applied`.
    region->rects.push_back({0, 0, static_cast<std::int32_t>(i) + 1, 1});
    ASSERT_TRUE(rt::SetWindowOutline(window_->Handle(), std::move(region), true));
  }
  for (std::size_t i = 0; i < HeadlessDisplay::kKeptLines; ++i) rt::DisplayControl(1);

  const auto& outlines = display_->Outlines(window_->Handle());
  EXPECT_EQ(display_->OutlineCount(window_->Handle()), applied);
  ASSERT_EQ(outlines.size(), HeadlessDisplay::kKeptOutlines);
  EXPECT_EQ(outlines.back()->rects.front().right, static_cast<std::int32_t>(applied));
  EXPECT_EQ(display_->Log().size(), HeadlessDisplay::kKeptLines);
  EXPECT_EQ(display_->Log().front(), "redraw 1");  // the outlines' lines are gone
}

}  // namespace
