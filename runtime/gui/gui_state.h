#pragma once
// The runtime's GUI state, shared by its window, event-loop and property code (not for programs).

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/gui/prepared_window.h"
#include "runtime/gui/window_calls.h"

namespace rt::gui {

struct Registration {
  std::int32_t event = 0;
  EventHandler handler = nullptr;
  void* object = nullptr;
  std::uintptr_t window = 0;
  std::int32_t thread = 0;
};

// What CurrentEvent, CurrentControl, AcceptedControl and KeyCode answer.
struct EventState {
  std::int32_t event = 0;
  std::int32_t control = 0;
  std::int32_t accepted = 0;
  std::int32_t key = 0;
  std::int32_t heading = 0;  // the column of the last EvHeadingPressed
};

// One running event loop. Each loop owns its event state, so a loop that runs inside another
// one's event (a window opened from a window procedure) leaves the outer loop's state alone.
struct Loop {
  Window* window = nullptr;
  bool ended = false;
  EventState current;
};

struct State {
  std::vector<WindowDefinition> definitions;
  std::vector<Window*> open;  // open windows, the last opened is the current one
  // Running event loops, innermost last. Held by pointer: a loop that begins inside a handler
  // must not move the loop that is being stepped.
  std::vector<std::unique_ptr<Loop>> loops;
  std::vector<Registration> handlers;
  EventState idle;  // the event state while no loop runs
};

State& Gui();
// The innermost loop's event state, or the idle one.
EventState& CurrentState();
Window* CurrentWindow();
void CloseWindow(Window& window);

}  // namespace rt::gui
