/*
 * Builds a window's live control state from its definition, with a row store for lists only, finds
 * controls by number in a linear scan, and closes a window that is still open when it is
 * destroyed.
 */
#include "runtime/gui/prepared_window.h"

#include <algorithm>

#include "runtime/gui/gui_state.h"

namespace rt {

Window::Window(WindowDefinition definition) : definition_(std::move(definition)) {
  for (const auto& control : definition_.controls) {
    controls.push_back({.definition = control, .text = control.text});
    if (control.type == CtlList) controls.back().rows = std::make_unique<ListRows>();
  }
}

Window::~Window() {
  if (IsOpen()) gui::CloseWindow(*this);
}

Window::Control* Window::FindControl(std::int32_t number) {
  auto found = std::find_if(controls.begin(), controls.end(),
                            [number](const Control& c) { return c.definition.number == number; });
  return found == controls.end() ? nullptr : &*found;
}

}  // namespace rt
