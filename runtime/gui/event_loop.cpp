// The event loop: posted events first, then the display's input, translated into events.

#include <algorithm>
#include <optional>

#include "runtime/core/threads.h"
#include "runtime/display/display_driver.h"
#include "runtime/gui/codes.h"
#include "runtime/gui/gui_state.h"
#include "runtime/profile/profile.h"

namespace rt {
namespace {

using display::Input;

struct Delivered {
  std::int32_t event = 0;
  std::int32_t control = 0;
};

bool HoldsValue(const Window::Control& control) {
  const auto type = control.definition.type;
  return type == CtlEntry || type == CtlText || type == CtlList;
}

bool Rejects(const Window::Control& control) {
  return control.definition.required && control.text.empty();
}

// The completion walk that SelectControl(0) queued: the first rejected control ends it.
Delivered TakePosted(Window& window) {
  Window::Posted posted = window.posted.front();
  window.posted.pop_front();
  if (posted.completing && posted.event == EvAccepted) {
    const Window::Control* control = window.FindControl(posted.control);
    if (control != nullptr && Rejects(*control)) {
      std::erase_if(window.posted, [](const Window::Posted& p) { return p.completing; });
      return {EvRejected, posted.control};
    }
  }
  return {posted.event, posted.control};
}

// Translates one piece of input; nullopt when it raises no event.
std::optional<Delivered> Translate(Window& window, const Input& input) {
  switch (input.kind) {
    case Input::Kind::Press: {
      const Window::Control* control = window.FindControl(input.control);
      if (control == nullptr) return std::nullopt;
      if (!control->definition.skip) window.focused = input.control;
      return Delivered{EvAccepted, input.control};
    }
    case Input::Kind::Key: {
      gui::Gui().key = input.key;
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
      window.focused = input.control;
      return Delivered{EvAccepted, input.control};
    }
    case Input::Kind::NewSelection:
      if (window.FindControl(input.control) == nullptr) return std::nullopt;
      return Delivered{EvNewSelection, input.control};
    case Input::Kind::Close:
      return Delivered{EvCloseWindow, 0};
    case Input::Kind::Resize:
      return Delivered{EvSized, 0};
    case Input::Kind::FocusLost:
      return Delivered{EvLoseFocus, 0};
    case Input::Kind::FocusGained:
      return Delivered{EvGainFocus, 0};
    case Input::Kind::Hidden:
      window.properties[{0, PropRefreshHeld, 0}].assign(1, '1');
      return std::nullopt;
    case Input::Kind::Shown:
      window.properties.erase({0, PropRefreshHeld, 0});
      display::Display().Redraw(window.Handle(), 0);
      return std::nullopt;
    case Input::Kind::GiveUp:
      break;
  }
  return std::nullopt;
}

// Runs the registered handlers of the event; true when one of them consumed it.
bool Handled(const Window& window, std::int32_t event) {
  // Copied: a handler may unregister itself.
  const auto handlers = gui::Gui().handlers;
  for (const auto& r : handlers) {
    const bool forWindow = r.window == 0 || r.window == window.Handle();
    if (r.event == event && forWindow && r.handler(r.object) != 0) return true;
  }
  return false;
}

void Deliver(Delivered delivered) {
  auto& state = gui::Gui();
  state.event = delivered.event;
  state.control = delivered.control;
  if (delivered.event == EvAccepted) state.accepted = delivered.control;
}

// Makes the loop's next event current, or ends the loop when no further event will come.
void Next(gui::Loop& loop) {
  Window& window = *loop.window;
  while (!loop.ended) {
    std::optional<Delivered> next;
    if (!window.posted.empty()) {
      next = TakePosted(window);
    } else {
      ProfileFlush();  // nothing gathered may wait on the user
      const Input input = display::Display().WaitInput(window.Handle());
      if (input.kind == Input::Kind::GiveUp) {
        gui::CloseWindow(window);
        Deliver({});  // no event is current once the loop has ended
        return;
      }
      next = Translate(window, input);
    }
    if (next && !Handled(window, next->event)) {
      Deliver(*next);
      return;
    }
  }
}

}  // namespace

void EventLoopBegin() {
  auto& state = gui::Gui();
  Window* window = gui::CurrentWindow();
  state.loops.push_back({window, window == nullptr});
  if (window != nullptr) {
    Next(state.loops.back());
  } else {
    Deliver({});  // a loop without a window has no event
  }
}

bool EventLoopStep(std::int32_t instruction) {
  auto& state = gui::Gui();
  if (state.loops.empty()) return true;
  auto finish = [&state] {
    gui::Loop loop = state.loops.back();
    state.loops.pop_back();
    if (loop.window != nullptr && loop.window->IsOpen()) gui::CloseWindow(*loop.window);
    return true;
  };
  gui::Loop& loop = state.loops.back();
  if (loop.ended || instruction < 0) return finish();
  if (instruction == 0 && (state.event == EvCloseWindow || state.event == EvCloseDown)) {
    return finish();
  }
  Next(loop);
  return loop.ended ? finish() : false;
}

std::int32_t CurrentEvent() {
  return gui::Gui().event;
}
std::int32_t CurrentControl() {
  return gui::Gui().control;
}
std::int32_t AcceptedControl() {
  return gui::Gui().accepted;
}
std::int32_t KeyCode() {
  return gui::Gui().key;
}
void SetKeyCode(std::int32_t code) {
  gui::Gui().key = code;
}

std::int32_t FocusedControl() {
  const Window* window = gui::CurrentWindow();
  return window == nullptr ? 0 : window->focused;
}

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
  std::sort(numbers.begin(), numbers.end());
  for (std::int32_t number : numbers) window->posted.push_back({EvAccepted, number, true});
  window->posted.push_back({EvCompleted, 0, true});
}

void DisplayControl(std::int32_t control) {
  if (const Window* window = gui::CurrentWindow()) {
    display::Display().Redraw(window->Handle(), control);
  }
}

void PostEvent(std::int32_t event, std::int32_t control) {
  if (Window* window = gui::CurrentWindow()) window->posted.push_back({event, control});
}

void RegisterEventHandler(std::int32_t event, EventHandler handler, void* object) {
  const Window* window = gui::CurrentWindow();
  gui::Gui().handlers.push_back(
      {event, handler, object, window == nullptr ? 0 : window->Handle(), ThreadNumber()});
}

void UnregisterEventHandler(std::int32_t event, EventHandler handler, void* object,
                            std::int32_t window, std::int32_t /*thread*/,
                            std::int32_t /*firstControl*/, std::int32_t /*lastControl*/) {
  // Registrations are per window, not per control, so only the window narrows the removal.
  std::erase_if(gui::Gui().handlers, [&](const gui::Registration& r) {
    return r.event == event && r.handler == handler && r.object == object &&
           (window == 0 || r.window == static_cast<std::uintptr_t>(window));
  });
}

}  // namespace rt
