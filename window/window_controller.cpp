// The window controller's lifecycle, event dispatch and refresh.

#include "window/window_controller.h"

#include "runtime/core/threads.h"
#include "runtime/display/codes.h"
#include "runtime/display/window_definition.h"
#include "runtime/gui/interaction.h"
#include "runtime/gui/properties.h"
#include "runtime/gui/window_calls.h"
#include "window/browse_handler.h"
#include "window/file_drop_handler.h"
#include "window/queue_walk.h"
#include "window/requests.h"
#include "window/resize_handler.h"
#include "window/toolbar_dispatcher.h"
#include "window/translator_handler.h"

// Teardown runs even when Setup refuses, and RESPONSE is read only after it. A window that set no
// response reports ResponseCancelled (2), so the caller does not receive 0.
std::int32_t WindowController::Execute() {
  if (Setup() == VerdictGo) Interact();
  Teardown();
  return RESPONSE != 0 ? RESPONSE : std::int32_t{ResponseCancelled};
}

std::int32_t WindowController::ExecuteChild() {
  return ResponseCancelled;
}

Verdict WindowController::Setup() {
  // RequestCompletion decides by this copy, so a later change of REQUEST does not alter how the
  // window completes.
  ORIGINALREQUEST = REQUEST;
  BROWSES = rt::QueueNew<BrowseRecord>();
  BUTTONS = rt::QueueNew<ButtonRecord>();
  FILEDROPS = rt::QueueNew<FileDropRecord>();
  // Paired with the BindScopePop in Teardown. BROWSES is created before this push, and Teardown
  // uses it as the sign that Setup ran.
  rt::BindScopePush(1);
  // A right-button press that opened the window must not reach the new window as well.
  if (rt::KeyCode() == rt::KeyMouseRight || rt::KeyCode() == rt::KeyMouseRightUp) {
    rt::SetKeyCode(0);
  }
  INSERTACTION = 2;
  DELETEACTION = 2;
  CHANGEACTION = 1;
  CANCELACTION = 3;
  AUTOTOOLBAR = 1;
  AUTOREFRESH = 1;
  return VerdictGo;
}

void WindowController::Interact() {
  if (DEAD) return;
  LASTINSERTEDPOSITION.clear();
  rt::EventLoopBegin();
  for (;;) {
    const Verdict v = OnEvent();
    // VerdictFatal becomes -1, VerdictStop 1 and any other verdict 0. The verdict does not end the
    // loop by itself: Interact returns when EventLoopStep answers true.
    const std::int32_t instruction = v == VerdictFatal ? -1 : v == VerdictStop ? 1 : 0;
    if (rt::EventLoopStep(instruction)) return;
  }
}

Verdict WindowController::Teardown() {
  // BROWSES is null before Setup and again after the disposal below, so a second call, or a call
  // without Setup, stops here and does not pop a binding scope it never pushed.
  if (DEAD || !BROWSES) return VerdictStop;
  WalkQueue(BROWSES.get(), [](BrowseRecord& r) { r.BROWSE->Release(); });
  rt::QueueDispose(BROWSES);
  if (FILEDROPS) {
    WalkQueue(FILEDROPS.get(), [](FileDropRecord& r) { r.FILEDROP->Release(); });
    rt::QueueDispose(FILEDROPS);
  }
  rt::QueueDispose(BUTTONS);
  rt::QueueDispose(HISTORY);
  DiscardSnapshots();
  if (TOOLBAR != nullptr) TOOLBAR->Stop();
  if (RESIZE != nullptr) RESIZE->Release();
  DEAD = 1;
  rt::BindScopePop();
  return VerdictGo;
}

// An event passes the window level first, then its kind, then the control, and last the browses
// and file drops. A verdict other than VerdictGo from the first two stages returns at once: a
// button that concludes the window gives VerdictStop from OnAccepted, and no AfterEvent follows.
Verdict WindowController::OnEvent() {
  Verdict v = VerdictGo;
  if (rt::CurrentControl() == 0) {
    v = OnWindowEvent();
    if (v != VerdictGo) return v;
  }
  switch (rt::CurrentEvent()) {
    case rt::EvAccepted:
      v = OnAccepted();
      break;
    case rt::EvRejected:
      v = OnRejected();
      break;
    case rt::EvSelected:
      v = OnSelected();
      break;
    case rt::EvNewSelection:
      v = OnNewSelection();
      break;
    case rt::EvAlertKey:
      if (HISTORYKEY != 0 && rt::KeyCode() == HISTORYKEY) RecallField(rt::FocusedControl());
      break;
    default:
      break;
  }
  if (v != VerdictGo) return v;
  // The control's own verdict is returned, but only after the handlers have seen the event.
  if (rt::CurrentControl() != 0) v = OnControlEvent();
  WalkQueue(BROWSES.get(), [](BrowseRecord& r) { r.BROWSE->AfterEvent(); });
  WalkQueue(FILEDROPS.get(), [](FileDropRecord& r) { r.FILEDROP->AfterEvent(); });
  if (AUTOREFRESH) {
    // Refresh walks BROWSES inside this walk, which works because WalkQueue reads by position up
    // to a count taken beforehand. The inner walks reuse the buffer that r refers to, so r must
    // not be used after the call. Each browse that still asks when its turn comes causes a refresh
    // of its own.
    WalkQueue(BROWSES.get(), [this](BrowseRecord& r) {
      if (r.BROWSE->WantsRefresh() != 0) Refresh(0);
    });
  }
  return v;
}

// INITED holds two independent bits: 1 once OpenActions has run, 2 once the first EvSized has
// passed. Whichever of EvOpenWindow and EvGainFocus arrives first does the opening work, and a
// later EvGainFocus only refreshes. An opened and laid out window therefore has INITED at 3.
Verdict WindowController::OnWindowEvent() {
  switch (rt::CurrentEvent()) {
    case rt::EvOpenWindow:
      if ((INITED & 1) == 0) OpenActions();
      if (FIRSTFIELD != 0) rt::SelectControl(FIRSTFIELD);
      return VerdictGo;
    case rt::EvLoseFocus:
      // Only noted here; the next Refresh that is not held back uses it up, such as the one made
      // when the focus returns.
      if (RESETONGAINFOCUS) FORCEDRESET = 1;
      return VerdictGo;
    case rt::EvGainFocus:
      if ((INITED & 1) != 0) {
        Refresh(0);
      } else {
        OpenActions();
      }
      return VerdictGo;
    case rt::EvSized:
      // The first EvSized comes from the window being laid out, not from the user.
      if ((INITED & 2) != 0) {
        Refresh(0);
      } else {
        INITED |= 2;
      }
      return VerdictGo;
    case rt::EvCompleted:
      return OnCompleted();
    case rt::EvCloseWindow:
    case rt::EvCloseDown:
      return OnCloseRequest();
    default:
      return VerdictGo;
  }
}

Verdict WindowController::OnAccepted() {
  const std::int32_t accepted = rt::AcceptedControl();
  if (TOOLBAR != nullptr) {
    // The toolbar goes before the buttons, so a navigation request its target may set is already
    // there when Conclude clears it for a cancelled window.
    TOOLBAR->RouteAccepted(VCRREQUEST, this);
    if (accepted == kToolbarHistoryControl) RecallField(rt::FocusedControl());
  }
  bool concluded = false;
  WalkQueue(BUTTONS.get(), [&](ButtonRecord& r) {
    if (r.CONTROL != accepted) return false;
    Conclude(r.ACTION);
    concluded = true;
    return true;
  });
  if (concluded) return VerdictStop;
  // Reached only when no button record matched, so a control that is both a button record and
  // OKCONTROL concludes the window without requesting completion.
  if (OKCONTROL != 0 && OKCONTROL == accepted) RequestCompletion();
  return VerdictGo;
}

Verdict WindowController::OnRejected() {
  rt::Beep(150, 16);
  rt::DisplayControl(rt::CurrentControl());
  rt::SelectControl(rt::CurrentControl());
  return VerdictGo;
}

Verdict WindowController::OnNewSelection() {
  // Only a sheet matters here. The refresh comes before Retarget(0), so the targets are asked for
  // their claims after the browses have had their chance to rebuild for the new tab.
  if (rt::GetProperty(rt::CurrentControl(), rt::PropControlType).Number() == rt::CtlSheet) {
    Refresh(0);
    if (AUTOTOOLBAR && TOOLBAR != nullptr) TOOLBAR->Retarget(0);
  }
  return VerdictGo;
}

Verdict WindowController::OnSelected() {
  return VerdictGo;
}

Verdict WindowController::OnControlEvent() {
  return VerdictGo;
}

void WindowController::Conclude(std::uint8_t response) {
  RESPONSE = response;
  // The close is posted instead of carried out here, so OnCloseRequest handles it as it does any
  // other close, with RESPONSE already set.
  rt::PostEvent(rt::EvCloseWindow, 0);
  // A cancelled window drops the record navigation that was to follow it.
  if (response == ResponseCancelled && TOOLBAR != nullptr && VCRREQUEST != nullptr) {
    *VCRREQUEST = 0;
  }
}

void WindowController::RequestCompletion() {
  if (ORIGINALREQUEST == RequestInsert || ORIGINALREQUEST == RequestChange) {
    rt::SelectControl(0);
  } else {
    rt::PostEvent(rt::EvCompleted, 0);
  }
}

void WindowController::OpenActions() {
  if (TRANSLATOR != nullptr) TRANSLATOR->ApplyTranslation(0);
  Refresh(0);
  INITED |= 1;
}

void WindowController::Refresh(std::uint8_t force) {
  // While the window holds its redraws back, a pending forced refresh waits for the next call.
  if (rt::GetProperty(0, rt::PropRefreshHeld).IsSet()) return;
  // A pending reset adds one to the strength asked for: Refresh(0) rebuilds with 1 and Refresh(1)
  // with 2. FORCEDRESET is cleared straight after, so it strengthens a single refresh.
  const auto f = static_cast<std::uint8_t>(force + FORCEDRESET);
  FORCEDRESET = 0;
  WalkQueue(BROWSES.get(), [f](BrowseRecord& r) { r.BROWSE->Rebuild(f); });
  WalkQueue(BROWSES.get(), [](BrowseRecord& r) { r.BROWSE->Redraw(); });
  WalkQueue(FILEDROPS.get(), [f](FileDropRecord& r) { r.FILEDROP->Rebuild(f); });
  rt::DisplayControl(0);
}

void WindowController::ArmAlerts() {
  WalkQueue(BROWSES.get(), [](BrowseRecord& r) { r.BROWSE->ArmKeys(); });
  // OnEvent compares the alerted key with HISTORYKEY to recall a field, so HISTORYKEY must be set
  // before this runs. Without a HISTORY queue the walk does nothing.
  WalkQueue(HISTORY.get(), [this](HistoryRecord& r) {
    rt::SetProperty(r.CONTROLNO, rt::PropAlertKey, 255, HISTORYKEY);
  });
}

void WindowController::SyncBuffers() {
  WalkQueue(BROWSES.get(), [](BrowseRecord& r) { r.BROWSE->SyncBuffer(); });
}

// The dispatcher must not be null, and the controller does not own it: Teardown stops it but does
// not delete it. Start gives it a new, empty list, so targets have to be registered after this
// call.
void WindowController::AttachToolbar(ToolbarDispatcher* dispatcher) {
  TOOLBAR = dispatcher;
  dispatcher->Start();
}
