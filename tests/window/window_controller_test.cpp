// The window controller driven through whole windows on the headless display.

#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/core/threads.h"
#include "runtime/display/codes.h"
#include "runtime/gui/interaction.h"
#include "runtime/gui/properties.h"
#include "window/requests.h"
#include "window/resize_handler.h"
#include "window/toolbar_dispatcher.h"
#include "window/toolbar_target.h"
#include "window_fixture.h"

namespace window_test {
namespace {

TEST_F(WindowTest, ExecuteRunsAWindowAndAnswersCancelledAfterAClose) {
  RecordingBrowse browse(trace, "B");
  // The hook adds its browse to BROWSES from inside Execute, because the queue belongs to the
  // controller's own Setup and is gone again after Teardown.
  controller->afterOpen = [&](TestController& c) {
    c.FIRSTFIELD = kCity;
    c.BROWSES->buffer.BROWSE = &browse;
    rt::QueueAdd(*c.BROWSES);
  };
  // Taken before Execute so that the check at the end shows that each bind scope opened on the way
  // was closed again.
  const std::int32_t depth = rt::BindScopeDepth();
  display->Press(kOk).Resize(400, 300).Resize(500, 300).Close().Press(kOk);

  EXPECT_EQ(controller->Execute(), ResponseCancelled);

  EXPECT_EQ(controller->seen, (std::vector<Seen>{{rt::EvOpenWindow, 0, VerdictGo},
                                                 {rt::EvAccepted, kOk, VerdictGo},
                                                 {rt::EvSized, 0, VerdictGo},
                                                 {rt::EvSized, 0, VerdictGo},
                                                 {rt::EvCloseWindow, 0, VerdictGo}}));
  // Opening refreshes once; the first EvSized only notes that it was seen, the second refreshes.
  EXPECT_EQ(display->Redraws(), (std::vector<std::int32_t>{0, 0}));
  // The one focus change is the move to FIRSTFIELD; neither the resizes nor the close add another.
  EXPECT_EQ(display->FocusChanges(), std::vector<std::int32_t>{kCity});
  EXPECT_EQ(controller->INITED, 3);
  EXPECT_EQ(display->InputLeft(), 1u);  // the loop ended with the close
  EXPECT_FALSE(window->IsOpen());
  // Setup's settings, then Teardown's release.
  EXPECT_EQ(controller->INSERTACTION, 2);
  EXPECT_EQ(controller->DELETEACTION, 2);
  EXPECT_EQ(controller->CHANGEACTION, 1);
  EXPECT_EQ(controller->CANCELACTION, 3);
  EXPECT_EQ(controller->AUTOREFRESH, 1);
  EXPECT_EQ(controller->AUTOTOOLBAR, 1);
  EXPECT_EQ(controller->DEAD, 1);
  EXPECT_EQ(controller->BROWSES, nullptr);
  EXPECT_EQ(controller->BUTTONS, nullptr);
  EXPECT_EQ(controller->FILEDROPS, nullptr);
  EXPECT_EQ(rt::BindScopeDepth(), depth);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "B.Release"), 1);
}

TEST_F(WindowTest, ExecuteAnswersTheResponseOfAConcludingButton) {
  controller->afterOpen = [](TestController& c) {
    // The queue is searched in order for the accepted control: kCancel does not match, the first
    // kOk record does, and its ResponseDone becomes the result of Execute.
    c.BUTTONS->buffer = {kCancel, ResponseCancelled};
    rt::QueueAdd(*c.BUTTONS);
    c.BUTTONS->buffer = {kOk, ResponseDone};
    rt::QueueAdd(*c.BUTTONS);
    c.BUTTONS->buffer = {kOk, ResponseCancelled};  // later records are not looked at
    rt::QueueAdd(*c.BUTTONS);
  };
  display->Press(kOk);
  EXPECT_EQ(controller->Execute(), ResponseDone);
  // Concluding shows up as VerdictStop for the press. The window still gets its EvCloseWindow
  // afterwards, and the response already chosen survives it.
  EXPECT_EQ(controller->seen, (std::vector<Seen>{{rt::EvOpenWindow, 0, VerdictGo},
                                                 {rt::EvAccepted, kOk, VerdictStop},
                                                 {rt::EvCloseWindow, 0, VerdictGo}}));
}

// What the loop does with the verdict OnEvent answers for a control's event.
struct InstructionRow {
  const char* name;
  Verdict verdict;
  bool loopEnds;  // the next scripted press is never seen
};

class VerdictInstructionTest : public WindowTest,
                               public ::testing::WithParamInterface<InstructionRow> {};

TEST_P(VerdictInstructionTest, ControlEventVerdictBecomesTheLoopInstruction) {
  const InstructionRow row = GetParam();
  // Just the press of kOk gets the row's verdict. The press of kCancel is answered with VerdictGo,
  // so it serves purely as evidence that the loop was still running.
  controller->onControl = [&row](TestController&) {
    return rt::CurrentControl() == kOk ? row.verdict : VerdictGo;
  };
  display->Press(kOk).Press(kCancel);
  controller->Execute();
  const auto events = Events();
  // Two EvAccepted events mean that both presses arrived; one means that the loop ended after kOk.
  const bool sawCancel = std::count(events.begin(), events.end(), rt::EvAccepted) == 2;
  EXPECT_EQ(!sawCancel, row.loopEnds);
  EXPECT_FALSE(window->IsOpen());
}

// For a control's event VerdictFatal alone among these ends the loop. VerdictCancel and
// VerdictStop let it go on to the next press.
INSTANTIATE_TEST_SUITE_P(Rows, VerdictInstructionTest,
                         ::testing::Values(InstructionRow{"Go", VerdictGo, false},
                                           InstructionRow{"Ask", VerdictAsk, false},
                                           InstructionRow{"Program", VerdictProgram, false},
                                           InstructionRow{"Fatal", VerdictFatal, true},
                                           InstructionRow{"Cancel", VerdictCancel, false},
                                           InstructionRow{"Stop", VerdictStop, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class CloseVerdictTest : public WindowTest, public ::testing::WithParamInterface<InstructionRow> {};

TEST_P(CloseVerdictTest, OnlyStopKeepsTheWindowOpenOnAClose) {
  const InstructionRow row = GetParam();
  bool first = true;
  controller->onWindow = [&](TestController& c) {
    // The row's verdict is used for the first close only. The exhausted script closes the window
    // again, and answering VerdictStop to that close too would keep refusing to end the loop.
    if (rt::CurrentEvent() == rt::EvCloseWindow && first) {
      first = false;
      return row.verdict;
    }
    // The qualified name calls the base version directly, without virtual dispatch.
    return c.WindowController::OnWindowEvent();
  };
  display->Close().Press(kOk);
  controller->Execute();
  // Kept open, the window sees the press; the exhausted script then closes it.
  EXPECT_EQ(display->InputLeft() == 0, !row.loopEnds) << row.name;
}

// The reverse of the control rows: VerdictStop is what keeps this loop alive, and VerdictCancel
// does not prevent the close.
INSTANTIATE_TEST_SUITE_P(Rows, CloseVerdictTest,
                         ::testing::Values(InstructionRow{"Go", VerdictGo, true},
                                           InstructionRow{"Ask", VerdictAsk, true},
                                           InstructionRow{"Fatal", VerdictFatal, true},
                                           InstructionRow{"Cancel", VerdictCancel, true},
                                           InstructionRow{"Stop", VerdictStop, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, HandlersSeeEveryEventAfterTheController) {
  RecordingBrowse first(trace, "A");
  RecordingBrowse second(trace, "B");
  RecordingFileDrop drop(trace);
  // A nonzero wants makes the browse ask for a refresh after each event it is shown, which is what
  // multiplies the refreshes in the expected trace.
  first.wants = 1;
  second.wants = 1;
  controller->afterOpen = [&](TestController& c) {
    // Queue order decides call order: A comes before B in each group of the trace, and the file
    // drop follows the browses.
    for (auto* b : {&first, &second}) {
      c.BROWSES->buffer.BROWSE = b;
      rt::QueueAdd(*c.BROWSES);
    }
    c.FILEDROPS->buffer.FILEDROP = &drop;
    rt::QueueAdd(*c.FILEDROPS);
  };
  // A control event answered with a nonzero verdict is still seen by the handlers.
  controller->onControl = [](TestController&) { return VerdictCancel; };
  display->Press(kOk);
  controller->onWindow = [](TestController& c) {
    // A window event answered nonzero is not seen by them.
    return rt::CurrentEvent() == rt::EvCloseWindow ? VerdictAsk
                                                   : c.WindowController::OnWindowEvent();
  };
  controller->Execute();

  ASSERT_GE(controller->seen.size(), 2u);
  EXPECT_EQ(controller->seen[1], (Seen{rt::EvAccepted, kOk, VerdictCancel}));
  // The events before the press: the open (OpenActions' refresh, then the handlers).
  const Trace refresh = {"A.Rebuild 0", "B.Rebuild 0", "A.Redraw", "B.Redraw", "drop.Rebuild 0"};
  Trace expected;
  // Appends a group to the expected trace, so that the sequence below reads in the order in which
  // the calls happen.
  auto add = [&expected](const Trace& t) { expected.insert(expected.end(), t.begin(), t.end()); };
  const Trace afterEvent = {"A.AfterEvent", "B.AfterEvent", "drop.AfterEvent"};
  // Two browses asking for a refresh after one event cause two refreshes.
  auto perEvent = [&] {
    add(afterEvent);
    add({"A.WantsRefresh"});
    add(refresh);
    add({"B.WantsRefresh"});
    add(refresh);
  };
  // Keys are armed once, before the opening refresh.
  add({"A.ArmKeys", "B.ArmKeys"});
  add(refresh);  // EvOpenWindow
  perEvent();
  perEvent();  // EvAccepted
  // EvCloseWindow was answered nonzero and ended the loop unseen by the handlers.
  add({"A.Release", "B.Release", "drop.Release"});
  // The whole trace is compared, so an extra or misplaced call fails as well: 2 lines for the
  // keys, 5 for the opening refresh, 15 for each of the two events and 3 for the releases make 40.
  EXPECT_EQ(trace, expected);
}

// The window reports focus before it reports being open: EvGainFocus, then EvOpenWindow.
std::uint8_t ReportFocusFirst(void* object) {
  // Unregistering comes first, with the same event, function and object as the registration.
  // Otherwise the EvOpenWindow posted below would land here again and be replaced without end.
  rt::UnregisterEventHandler(rt::EvOpenWindow, ReportFocusFirst, object);
  rt::PostEvent(rt::EvGainFocus, 0);
  rt::PostEvent(rt::EvOpenWindow, 0);
  // A nonzero answer consumes the original EvOpenWindow, so the controller sees just the two
  // posted events, focus first.
  return 1;
}

TEST_F(WindowTest, GainFocusBeforeOpenRunsTheOpeningWorkOnce) {
  RecordingTranslator translator(trace);
  controller->TRANSLATOR = &translator;
  // The handler is registered once the window is open but before its EvOpenWindow is delivered,
  // which lets it intercept that event.
  controller->afterOpen = [](TestController& c) {
    c.FIRSTFIELD = kName;
    rt::RegisterEventHandler(rt::EvOpenWindow, ReportFocusFirst, nullptr);
  };
  controller->Execute();
  EXPECT_EQ(Events(),
            (std::vector<std::int32_t>{rt::EvGainFocus, rt::EvOpenWindow, rt::EvCloseWindow}));
  // EvGainFocus and EvOpenWindow both reach the controller, yet the translation, the refresh and
  // the move to FIRSTFIELD each appear once. Whichever event comes first does the opening work,
  // and the second must not repeat it.
  EXPECT_EQ(trace, Trace{"ApplyTranslation 0"});
  EXPECT_EQ(display->Redraws(), std::vector<std::int32_t>{0});  // OpenActions' refresh only
  EXPECT_EQ(display->FocusChanges(), std::vector<std::int32_t>{kName});
}

std::vector<std::string> Matching(const Trace& trace, const std::string& prefix) {
  std::vector<std::string> found;
  for (const auto& line : trace) {
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // prefix test that does not scan the rest. The order of the trace is kept.
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
  }
  return found;
}

TEST_F(WindowTest, RefreshWaitsWhileRedrawsAreHeldAndAddsAPendingForcedReset) {
  RecordingBrowse browse(trace, "A");
  controller->afterOpen = [&](TestController& c) {
    c.RESETONGAINFOCUS = 1;
    c.BROWSES->buffer.BROWSE = &browse;
    rt::QueueAdd(*c.BROWSES);
  };
  std::uint8_t pendingWhileHeld = 0;
  std::size_t redrawsWhileHeld = 0;
  controller->onControl = [&](TestController& c) {
    if (rt::CurrentControl() != kList) return VerdictGo;
    // The hold is in force for the first Refresh and lifted before the second, so both cases are
    // seen within one event.
    rt::SetProperty(0, rt::PropRefreshHeld, 0, std::int64_t{1});
    // Opening has already redrawn the window, so the difference is measured rather than the total.
    const std::size_t before = display->Redraws().size();
    c.Refresh(1);
    redrawsWhileHeld = display->Redraws().size() - before;
    // Read at once, because the second Refresh uses up the pending reset.
    pendingWhileHeld = c.FORCEDRESET;
    rt::SetProperty(0, rt::PropRefreshHeld, 0, std::int64_t{0});
    c.Refresh(1);  // forced, and the reset still pending: 2
    return VerdictGo;
  };
  display->LoseFocus().Press(kList).LoseFocus().GainFocus();
  controller->Execute();
  EXPECT_EQ(pendingWhileHeld, 1);
  EXPECT_EQ(redrawsWhileHeld, 0u);
  // Opening rebuilds with 0. The held Refresh(1) rebuilds nothing and leaves 1 pending, the next
  // Refresh(1) adds that to its own 1 and rebuilds with 2, and regaining the focus with
  // RESETONGAINFOCUS set rebuilds with 1.
  EXPECT_EQ(Matching(trace, "A.Rebuild"),
            (std::vector<std::string>{"A.Rebuild 0", "A.Rebuild 2", "A.Rebuild 1"}));
  EXPECT_EQ(controller->FORCEDRESET, 0);
}

struct CompletionRow {
  const char* name;
  std::uint8_t request;
  std::vector<std::int32_t> controlsAccepted;  // after the OK control, before EvCompleted
};

class CompletionTest : public WindowTest, public ::testing::WithParamInterface<CompletionRow> {};

TEST_P(CompletionTest, TheOkControlRequestsCompletion) {
  const CompletionRow& row = GetParam();
  // Set before Execute, since the request decides what pressing the OK control leads to.
  controller->REQUEST = row.request;
  controller->afterOpen = [](TestController& c) { c.OKCONTROL = kOk; };
  display->Press(kOk);
  controller->Execute();
  // The press of kOk comes first, then the controls the row names, in that order, and EvCompleted
  // after all of them. Comparing the full list also rules out controls accepted twice.
  std::vector<Seen> expected = {{rt::EvOpenWindow, 0, VerdictGo}, {rt::EvAccepted, kOk, VerdictGo}};
  for (std::int32_t control : row.controlsAccepted) {
    expected.push_back({rt::EvAccepted, control, VerdictGo});
  }
  expected.push_back({rt::EvCompleted, 0, VerdictGo});
  expected.push_back({rt::EvCloseWindow, 0, VerdictGo});
  EXPECT_EQ(controller->seen, expected);
}

// Inserting and changing pass through the window's entry controls before completing. Deleting, or
// having no request, completes straight after kOk.
INSTANTIATE_TEST_SUITE_P(
    Rows, CompletionTest,
    ::testing::Values(CompletionRow{"NoRequest", 0, {}}, CompletionRow{"Delete", RequestDelete, {}},
                      CompletionRow{"Insert", RequestInsert, {kName, kCity, kList}},
                      CompletionRow{"Change", RequestChange, {kName, kCity, kList}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, ARejectedControlBeepsAndTakesTheFocusBack) {
  // The requirement is put on the window's own control before Execute, so it already holds when
  // the OK control starts the checks.
  window->FindControl(kCity)->definition.required = true;  // and left empty
  controller->REQUEST = RequestChange;
  controller->afterOpen = [](TestController& c) { c.OKCONTROL = kOk; };
  display->Press(kOk);
  controller->Execute();
  // kName passes and kCity is refused, which stops the sequence: kList is not tried and no
  // EvCompleted follows. The window stays open until the script runs out.
  EXPECT_EQ(controller->seen, (std::vector<Seen>{{rt::EvOpenWindow, 0, VerdictGo},
                                                 {rt::EvAccepted, kOk, VerdictGo},
                                                 {rt::EvAccepted, kName, VerdictGo},
                                                 {rt::EvRejected, kCity, VerdictGo},
                                                 {rt::EvCloseWindow, 0, VerdictGo}}));
  EXPECT_EQ(display->Beeps(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{150, 16}}));
  // The 0 comes from the opening refresh; the rejection redraws the one control concerned.
  EXPECT_EQ(display->Redraws(), (std::vector<std::int32_t>{0, kCity}));
  EXPECT_EQ(display->FocusChanges(), std::vector<std::int32_t>{kCity});
}

TEST_F(WindowTest, AConcludingButtonWinsOverTheOkControl) {
  controller->afterOpen = [](TestController& c) {
    c.OKCONTROL = kOk;
    // kOk is both the OK control and a concluding button. The button's response is taken and the
    // completion sequence does not start, hence no EvCompleted below.
    c.BUTTONS->buffer = {kOk, ResponseDone};
    rt::QueueAdd(*c.BUTTONS);
  };
  display->Press(kOk);
  EXPECT_EQ(controller->Execute(), ResponseDone);
  const auto events = Events();
  EXPECT_EQ(std::count(events.begin(), events.end(), rt::EvCompleted), 0);
}

// A toolbar target that records what is routed to it and answers ClaimsToolbar with the fixed
// value from its constructor.
class CountingTarget : public ToolbarTarget {
 public:
  explicit CountingTarget(std::uint8_t claims) : claims_(claims) {}
  void Notify() override {}
  void Activate() override { ++activated; }
  std::uint8_t ClaimsToolbar() override { return claims_; }
  void HandleAccepted(std::int32_t* request, WindowController* controller) override {
    // The accepted control is read during the call, since it describes the event being handled and
    // would be different later.
    routed.push_back({request, controller, rt::AcceptedControl()});
  }
  struct Routed {
    std::int32_t* request;
    WindowController* controller;
    std::int32_t control;
    // Compares the pointers by address, so a match shows that the controller passed on its own
    // VCRREQUEST and itself.
    friend bool operator==(const Routed&, const Routed&) = default;
  };
  std::vector<Routed> routed;
  int activated = 0;

 private:
  std::uint8_t claims_;
};

// Conclude drops a pending navigation request when it cancels a window with a toolbar.
struct ConcludeRow {
  const char* name;
  bool toolbar;
  std::uint8_t response;
  // Either 7, the value set before the window ran, or 0 when the request was dropped.
  std::int32_t requestAfter;
};

class ConcludeTest : public WindowTest, public ::testing::WithParamInterface<ConcludeRow> {};

TEST_P(ConcludeTest, CancellingWithAToolbarDropsTheNavigationRequest) {
  const ConcludeRow& row = GetParam();
  // Declared in the test so that it outlives the window and its LIST can still be examined after
  // Execute.
  ToolbarDispatcher toolbar;
  std::int32_t navigation = 7;
  controller->afterOpen = [&](TestController& c) {
    c.VCRREQUEST = &navigation;
    if (row.toolbar) c.AttachToolbar(&toolbar);
    // The same control is pressed in each row and just its response differs, so the
    // DoneWithToolbar row shows that the response, not the control, decides whether the request is
    // dropped.
    c.BUTTONS->buffer = {kCancel, row.response};
    rt::QueueAdd(*c.BUTTONS);
  };
  display->Press(kCancel);
  EXPECT_EQ(controller->Execute(), row.response);
  EXPECT_EQ(navigation, row.requestAfter);
  EXPECT_EQ(toolbar.LIST, nullptr);  // stopped by Teardown, or never started
}

// Dropping takes both conditions: a toolbar with ResponseDone keeps the 7, and so does
// ResponseCancelled without a toolbar.
INSTANTIATE_TEST_SUITE_P(
    Rows, ConcludeTest,
    ::testing::Values(ConcludeRow{"CancelledWithToolbar", true, ResponseCancelled, 0},
                      ConcludeRow{"CancelledWithoutToolbar", false, ResponseCancelled, 7},
                      ConcludeRow{"DoneWithToolbar", true, ResponseDone, 7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, AcceptedControlsGoToTheCurrentToolbarTarget) {
  ToolbarDispatcher toolbar;
  // The first target claims the toolbar and the second does not, so a switch from second to first
  // can only come from asking for the claim.
  CountingTarget first(1);
  CountingTarget second(0);
  std::int32_t navigation = 0;
  RecordingBrowse browse(trace, "A");
  controller->afterOpen = [&](TestController& c) {
    c.VCRREQUEST = &navigation;
    // Has to come before the records are added, because the dispatcher has no LIST until it is
    // attached.
    c.AttachToolbar(&toolbar);
    c.BROWSES->buffer.BROWSE = &browse;
    rt::QueueAdd(*c.BROWSES);
    for (auto [id, target] : {std::pair{1, &first}, std::pair{2, &second}}) {
      toolbar.LIST->buffer = {id, target};
      rt::QueueAdd(*toolbar.LIST);
    }
  };
  // The last target added is current; a new selection on the sheet makes the claimant current
  // (and refreshes); one on the list does neither.
  display->Press(kOk).NewSelection(kList).NewSelection(kSheet).Press(kCancel);
  controller->Execute();
  using Routed = CountingTarget::Routed;
  // kOk is pressed while second is current, as the last one added. The selection on kSheet then
  // hands over to first, which receives kCancel. The selections themselves are routed to neither
  // target.
  EXPECT_EQ(second.routed, (std::vector<Routed>{{&navigation, controller.get(), kOk}}));
  EXPECT_EQ(first.routed, (std::vector<Routed>{{&navigation, controller.get(), kCancel}}));
  EXPECT_EQ(first.activated + second.activated, 0);
  EXPECT_EQ(Matching(trace, "A.Rebuild").size(), 2u);  // the open, the sheet
}

// The toolbar's history button recalls the focused control's history, and then is still an
// ordinary control for BUTTONS; without a toolbar it recalls nothing.
class HistoryButtonTest : public WindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HistoryButtonTest, RecallsOnlyWithAToolbar) {
  const bool withToolbar = GetParam();
  ToolbarDispatcher toolbar;
  // Four characters without a terminator, which is why the check below builds its string with an
  // explicit length.
  char value[4] = {'n', 'o', 'w', ' '};
  char copy[4] = {'o', 'l', 'd', ' '};
  controller->afterOpen = [&](TestController& c) {
    if (withToolbar) c.AttachToolbar(&toolbar);
    c.BUTTONS->buffer = {kHistoryButton, ResponseDone};
    rt::QueueAdd(*c.BUTTONS);
    // The toolbar's button reports its press without taking the focus from the entry.
    rt::SelectControl(kName);
    rt::PostEvent(rt::EvAccepted, kHistoryButton);
  };
  controller->HISTORY = rt::QueueNew<HistoryRecord>();
  // Ties kName to its current value and to the older copy. Recalling writes the copy over the
  // value, so "now " turns into "old ".
  controller->HISTORY->buffer = {rt::RefOf(value), rt::RefOf(copy), kName, 0};
  rt::QueueAdd(*controller->HISTORY);
  // The result is ResponseDone with and without a toolbar: recalling does not use up the press,
  // and the BUTTONS record still concludes the window.
  EXPECT_EQ(controller->Execute(), ResponseDone);
  EXPECT_EQ(std::string(value, 4), withToolbar ? "old " : "now ");
}

INSTANTIATE_TEST_SUITE_P(Rows, HistoryButtonTest, ::testing::Bool());

class CountingResize : public ResizeHandler {
 public:
  std::uint8_t OnSizeEvent() override {
    ++calls;
    return 1;  // consumed: the controller does not see the event
  }
  int calls = 0;
};

TEST_F(WindowTest, AResizeHandlerIsReleasedFromItsEventAndItsQueues) {
  CountingResize resize;
  // The queues are created here but handed over with the handler: Release disposes of them and
  // leaves both pointers null.
  resize.PLACES = rt::QueueNew<ResizePlaceRecord>();
  resize.RULES = rt::QueueNew<ResizeRuleRecord>();
  controller->RESIZE = &resize;
  controller->afterOpen = [&resize](TestController&) {
    // The handler itself is the registered object, so ResizeCallback can pass the event on to its
    // OnSizeEvent.
    rt::RegisterEventHandler(rt::EvSized, ResizeCallback, &resize);
  };
  controller->onControl = [](TestController& c) {
    // Released from within the running loop, between the two resizes, to show that the
    // registration ends at once and not just at teardown.
    if (rt::CurrentControl() == kList) c.RESIZE->Release();
    return VerdictGo;
  };
  display->Resize(300, 200).Press(kList).Resize(320, 200);
  controller->Execute();
  // The first resize is consumed by the handler and hidden from the controller. After the release
  // the second goes to the controller instead, so each of them counts one.
  EXPECT_EQ(resize.calls, 1);
  const auto events = Events();
  EXPECT_EQ(std::count(events.begin(), events.end(), rt::EvSized), 1);
  EXPECT_EQ(resize.PLACES, nullptr);
  EXPECT_EQ(resize.RULES, nullptr);
}

TEST_F(WindowTest, TeardownReleasesOnceAndNotBeforeSetup) {
  RecordingBrowse browse(trace, "A");
  WindowController c;
  // Filled before Setup so that the refused Teardown has something it could wrongly release.
  c.HISTORY = rt::QueueNew<HistoryRecord>();
  EXPECT_EQ(c.Teardown(), VerdictStop);  // Setup never ran
  EXPECT_NE(c.HISTORY, nullptr);
  EXPECT_EQ(c.DEAD, 0);

  const std::int32_t depth = rt::BindScopeDepth();
  ASSERT_EQ(c.Setup(), VerdictGo);
  // Setup opens one bind scope and the successful Teardown closes it. A controller that is set up
  // but not torn down would leave the depth one too high.
  EXPECT_EQ(rt::BindScopeDepth(), depth + 1);
  c.BROWSES->buffer.BROWSE = &browse;
  rt::QueueAdd(*c.BROWSES);
  EXPECT_EQ(c.Teardown(), VerdictGo);
  // The second call finds DEAD set and answers VerdictStop, so the browse is released once even
  // though Teardown ran twice.
  EXPECT_EQ(c.Teardown(), VerdictStop);
  EXPECT_EQ(trace, Trace{"A.Release"});
  EXPECT_EQ(c.HISTORY, nullptr);
  EXPECT_EQ(c.DEAD, 1);
  EXPECT_EQ(rt::BindScopeDepth(), depth);

  c.Interact();  // a dead controller runs no loop
  EXPECT_TRUE(display->Log().empty());
}

TEST_F(WindowTest, SetupClearsTheRightMouseButtonKeyCodes) {
  using Codes = std::pair<std::int32_t, std::int32_t>;
  // The two right-button codes become 0, while 3 stands for the codes that Setup must leave alone.
  for (auto [before, after] :
       {Codes{rt::KeyMouseRight, 0}, Codes{rt::KeyMouseRightUp, 0}, Codes{3, 3}}) {
    rt::SetKeyCode(before);
    WindowController c;
    c.Setup();
    EXPECT_EQ(rt::KeyCode(), after) << before;
    // Needed in each round to close the bind scope that Setup opened.
    c.Teardown();
  }
  // The key code is runtime-wide state and would otherwise stay at 3 for the tests that follow.
  rt::SetKeyCode(0);
}

// A specialisation whose Setup gives up after the base one.
class RefusingController : public WindowController {
 public:
  Verdict Setup() override {
    // The base Setup runs in full before the refusal, so there are queues and a bind scope for
    // Teardown to release.
    WindowController::Setup();
    RESPONSE = response;
    return VerdictStop;
  }
  std::uint8_t response = 0;
};

TEST_F(WindowTest, ASetupThatGivesUpSkipsTheLoopButNotTheTeardown) {
  for (std::uint8_t response : {std::uint8_t{0}, std::uint8_t{ResponseDone}}) {
    RefusingController c;
    c.response = response;
    // A response of 0 means that none was chosen and is reported as ResponseCancelled;
    // ResponseDone is passed through unchanged.
    EXPECT_EQ(c.Execute(), response == 0 ? std::int32_t{ResponseCancelled} : response);
    EXPECT_EQ(c.DEAD, 1);
  }
  // The display saw nothing at all, so the refusal took effect before a window was opened.
  EXPECT_TRUE(display->Log().empty());
}

}  // namespace
}  // namespace window_test
