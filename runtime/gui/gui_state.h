#pragma once
// The runtime's GUI state, shared by its window, event-loop and property code (not for programs).

#include <cstdint>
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

struct Loop {
  Window* window = nullptr;
  bool ended = false;
};

struct State {
  std::vector<WindowDefinition> definitions;
  std::vector<Window*> open;  // open windows, the last opened is the current one
  std::vector<Loop> loops;    // running event loops, innermost last
  std::vector<Registration> handlers;
  std::int32_t event = 0;
  std::int32_t control = 0;
  std::int32_t accepted = 0;
  std::int32_t key = 0;
};

State& Gui();
Window* CurrentWindow();
void CloseWindow(Window& window);

}  // namespace rt::gui
