// The event loop: posted events first, then the display's input, translated into events.

#include <algorithm>
#include <optional>

#include "runtime/core/before_waiting.h"
#include "runtime/core/threads.h"
#include "runtime/display/codes.h"
#include "runtime/display/display_driver.h"
#include "runtime/gui/control_binding.h"
#include "runtime/gui/gui_state.h"
#include "runtime/profile/profile.h"

namespace rt {
namespace {

using display::Input;

// What the loop makes current next. The zero defaults stand for no event and no control.
struct Delivered {
  std::int32_t event = 0;
  std::int32_t control = 0;
};

// The control types that take part in the completion walk of SelectControl(0).
bool HoldsValue(const Window::Control& control) {
  const auto type = control.definition.type;
  return type == CtlEntry || type == CtlText || type == CtlList;
}

// Only an empty text is rejected; a text of blanks counts as a value.
bool Rejects(const Window::Control& control) {
  return control.definition.required && control.text.empty();
}

// The completion walk that SelectControl(0) queued: the first rejected control ends it.
Delivered TakePosted(Window& window) {
  // Copied out because pop_front destroys the queued entry. The caller has checked that the queue
  // is not empty.
  Window::Posted posted = window.posted.front();
  window.posted.pop_front();
  if (posted.completing && posted.event == EvAccepted) {
    const Window::Control* control = window.FindControl(posted.control);
    if (control != nullptr && Rejects(*control)) {
      // Drops the rest of the walk, its closing EvCompleted included, so a rejected form never
      // reports completion. Entries posted without the flag keep their place in the queue.
      std::erase_if(window.posted, [](const Window::Posted& p) { return p.completing; });
      return {EvRejected, posted.control};
    }
  }
  return {posted.event, posted.control};
}

// Translates one piece of input; nullopt when it raises no event.
std::optional<Delivered> Translate(Window& window, gui::EventState& current, const Input& input) {
  switch (input.kind) {
    case Input::Kind::Press: {
      const Window::Control* control = window.FindControl(input.control);
      if (control == nullptr) return std::nullopt;
      // A `skip` control still raises its event, but FocusedControl goes on naming the control
      // that had the focus before.
      if (!control->definition.skip) window.focused = input.control;
      return Delivered{EvAccepted, input.control};
    }
    case Input::Kind::Key: {
      // Recorded before the alert check, so KeyCode gives the newest key even when that key raises
      // no event. The alert keys looked up are those of the focused control as the runtime knows
      // it, not of input.control.
      current.key = input.key;
      const Window::Control* control = window.FindControl(window.focused);
      if (control == nullptr) return std::nullopt;
      const bool alerted = std::any_of(control->alertKeys.begin(), control->alertKeys.end(),
                                       [&](const auto& slot) { return slot.second == input.key; });
      if (!alerted) return std::nullopt;
      return Delivered{EvAlertKey, window.focused};
    }
    case Input::Kind::Focus:
      if (window.FindControl(input.control) == nullptr) return std::nullopt;
      window.focused = input.control;
      return Delivered{EvSelected, input.control};
    case Input::Kind::Type: {
      Window::Control* control = window.FindControl(input.control);
      if (control == nullptr) return std::nullopt;
      control->text = input.text;
      // Newly typed text replaces what was marked as cut, so the mark goes both here and on the
      // display.
      if (control->cut) {
        control->cut = false;
        display::Display().SetCutMark(window.Handle(), input.control, false);
      }
      // The new text has to be in the control before this call, which stores it in the bound
      // variable. The event is delivered afterwards, so a program handling EvAccepted finds the
      // variable already set.
      gui::StoreTyped(window, *control);
      window.focused = input.control;
      return Delivered{EvAccepted, input.control};
    }
    case Input::Kind::NewSelection: {
      Window::Control* control = window.FindControl(input.control);
      if (control == nullptr) return std::nullopt;
      control->selection = input.selection;
      gui::StoreSelected(*control);
      return Delivered{EvNewSelection, input.control};
    }
    case Input::Kind::Heading:
      if (window.FindControl(input.control) == nullptr) return std::nullopt;
      current.heading = input.selection;
      return Delivered{EvHeadingPressed, input.control};
    case Input::Kind::Close:
      return Delivered{EvCloseWindow, 0};
    case Input::Kind::Resize:
      return Delivered{EvSized, 0};
    case Input::Kind::FocusLost:
      return Delivered{EvLoseFocus, 0};
    case Input::Kind::FocusGained:
      return Delivered{EvGainFocus, 0};
    case Input::Kind::Hidden:
      // The property stands from Hidden to Shown, and coming back removes it before asking for a
      // redraw. Neither input raises an event, so Next goes on waiting.
      window.properties[{0, PropRefreshHeld, 0}].assign(1, '1');
      return std::nullopt;
    case Input::Kind::Shown:
      window.properties.erase({0, PropRefreshHeld, 0});
      display::Display().Redraw(window.Handle(), 0);
      return std::nullopt;
    // Next deals with GiveUp before it translates anything.
    case Input::Kind::GiveUp:
      break;
  }
  return std::nullopt;
}

// Runs the registered handlers of the event; true when one of them consumed it.
bool Handled(const Window& window, std::int32_t event) {
  // Copied: a handler may unregister itself.
  const auto handlers = gui::Gui().handlers;
  // Handlers run in the order they were registered, and the first non-zero answer keeps the later
  // ones from running. A registration with window 0 applies to every window.
  for (const auto& r : handlers) {
    const bool forWindow = r.window == 0 || r.window == window.Handle();
    if (r.event == event && forWindow && r.handler(r.object) != 0) return true;
  }
  return false;
}

// The accepted control changes only with EvAccepted, so AcceptedControl still names the last
// accepted control while later events are current.
void Deliver(gui::Loop& loop, Delivered delivered) {
  loop.current.event = delivered.event;
  loop.current.control = delivered.control;
  if (delivered.event == EvAccepted) loop.current.accepted = delivered.control;
}

// Makes the loop's next event current, or ends the loop when no further event will come.
void Next(gui::Loop& loop) {
  Window& window = *loop.window;
  while (!loop.ended) {
    std::optional<Delivered> next;
    if (!window.posted.empty()) {
      // One entry is taken per pass, and the display is asked for input only once the queue is
      // empty. Events that a handler posts to this window are thus delivered before the user's
      // next input.
      next = TakePosted(window);
    } else {
      ProfileFlush();  // nothing gathered may wait on the user
      BeforeWaiting();
      // Only the window whose loop waits takes input.
      display::Display().SetInputWindow(window.Handle());
      const Input input = display::Display().WaitInput(window.Handle());
      if (input.kind == Input::Kind::GiveUp) {
        gui::CloseWindow(window);
        Deliver(loop, {});  // no event is current once the loop has ended
        return;
      }
      next = Translate(window, loop.current, input);
    }
    // A handler may run a loop of its own; `loop` stays where it is meanwhile.
    if (next && !Handled(window, next->event)) {
      Deliver(loop, *next);
      return;
    }
  }
}

}  // namespace

void EventLoopBegin() {
  auto& state = gui::Gui();
  Window* window = gui::CurrentWindow();
  auto loop = std::make_unique<gui::Loop>();
  loop->window = window;
  loop->ended = window == nullptr;  // a loop without a window has no event
  // The reference stays valid after the move and while nested loops are pushed, because the vector
  // holds pointers and the Loop itself does not move.
  gui::Loop& begun = *loop;
  state.loops.push_back(std::move(loop));
  if (window != nullptr) Next(begun);
}

// Answers true when the loop is over and false when another event is current. A negative
// instruction ends the loop at once, 0 ends it if the current event is a closing one, and a
// positive one goes on even then.
bool EventLoopStep(std::int32_t instruction) {
  auto& state = gui::Gui();
  if (state.loops.empty()) return true;
  gui::Loop& loop = *state.loops.back();
  auto finish = [&state, &loop] {
    // Holds the Loop alive until the lambda returns, since `loop` still refers to it after the
    // pop.
    std::unique_ptr<gui::Loop> ended = std::move(state.loops.back());
    state.loops.pop_back();
    // The outer loop, if any, is current again with the event it was handling; after the
    // outermost one the last event stays readable.
    if (state.loops.empty()) state.idle = loop.current;
    // The window may have been closed already, as Next does on GiveUp.
    if (loop.window != nullptr && loop.window->IsOpen()) gui::CloseWindow(*loop.window);
    return true;
  };
  if (loop.ended || instruction < 0) return finish();
  // This is the event the program has just handled. EvCloseWindow is therefore first delivered
  // like any other event, and only the step after it ends the loop, which lets the program pass a
  // positive instruction to keep the window open.
  const std::int32_t event = loop.current.event;
  if (instruction == 0 && (event == EvCloseWindow || event == EvCloseDown)) return finish();
  Next(loop);
  return loop.ended ? finish() : false;
}

std::int32_t CurrentEvent() {
  return gui::CurrentState().event;
}
std::int32_t CurrentControl() {
  return gui::CurrentState().control;
}
std::int32_t AcceptedControl() {
  return gui::CurrentState().accepted;
}
std::int32_t KeyCode() {
  return gui::CurrentState().key;
}
std::int32_t PressedHeading() {
  return gui::CurrentState().heading;
}
void SetKeyCode(std::int32_t code) {
  gui::CurrentState().key = code;
}

std::int32_t FocusedControl() {
  const Window* window = gui::CurrentWindow();
  return window == nullptr ? 0 : window->focused;
}

// A control's number moves the focus there at once, and an unknown number does nothing. 0 only
// queues the completion walk, which the event loop then takes entry by entry.
void SelectControl(std::int32_t control) {
  Window* window = gui::CurrentWindow();
  if (window == nullptr) return;
  if (control != 0) {
    if (window->FindControl(control) == nullptr) return;
    window->focused = control;
    display::Display().SetFocus(window->Handle(), control);
    return;
  }
  std::vector<std::int32_t> numbers;
  for (const auto& c : window->controls) {
    if (HoldsValue(c)) numbers.push_back(c.definition.number);
  }
  // The walk follows control numbers, not the order of definition. Controls 7, 2 and 5 are queued
  // as EvAccepted for 2, 5 and 7, then EvCompleted. If 5 is required and empty, the program gets
  // EvAccepted for 2, EvRejected for 5 and nothing more of the walk.
  std::sort(numbers.begin(), numbers.end());
  for (std::int32_t number : numbers) window->posted.push_back({EvAccepted, number, true});
  window->posted.push_back({EvCompleted, 0, true});
}

// 0 shows the bound values of all the window's controls. The values are brought up to date before
// the redraw is asked for.
void DisplayControl(std::int32_t control) {
  Window* window = gui::CurrentWindow();
  if (window == nullptr) return;
  for (auto& c : window->controls) {
    if (control == 0 || c.definition.number == control) gui::ShowBound(*window, c);
  }
  display::Display().Redraw(window->Handle(), control);
}

// Without a current window the event is dropped.
void PostEvent(std::int32_t event, std::int32_t control) {
  if (Window* window = gui::CurrentWindow()) window->posted.push_back({event, control});
}

// Registered without a current window, a handler gets window 0 and so hears the event from every
// window. Duplicates are not filtered out: a handler registered twice runs twice unless it
// consumes the event.
void RegisterEventHandler(std::int32_t event, EventHandler handler, void* object) {
  const Window* window = gui::CurrentWindow();
  gui::Gui().handlers.push_back(
      {event, handler, object, window == nullptr ? 0 : window->Handle(), ThreadNumber()});
}

// Removes every matching registration, duplicates included. Window 0 removes them for all windows,
// while a specific window leaves those registered under window 0 in place.
void UnregisterEventHandler(std::int32_t event, EventHandler handler, void* object,
                            std::uintptr_t window, std::int32_t /*thread*/,
                            std::int32_t /*firstControl*/, std::int32_t /*lastControl*/) {
  // Registrations are per window, not per control, so only the window narrows the removal.
  std::erase_if(gui::Gui().handlers, [&](const gui::Registration& r) {
    return r.event == event && r.handler == handler && r.object == object &&
           (window == 0 || r.window == window);
  });
}

}  // namespace rt
