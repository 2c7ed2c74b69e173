// Window definitions and the windows prepared from them.

#include <algorithm>

#include "runtime/core/error_state.h"
#include "runtime/display/codes.h"
#include "runtime/display/display_driver.h"
#include "runtime/gui/control_binding.h"
#include "runtime/gui/gui_state.h"

namespace rt {
namespace gui {

State& Gui() {
  // Built on the first call, so code that runs during static initialisation can already use it.
  static State state;
  return state;
}

EventState& CurrentState() {
  auto& state = Gui();
  // The reference belongs to one loop, so fetch it again after a loop begins or ends instead of
  // keeping it.
  return state.loops.empty() ? state.idle : state.loops.back()->current;
}

namespace {

// The window of the innermost loop that runs on once `closing` has gone; 0 when none does.
std::uintptr_t InputWindowAfter(const State& state, const Window& closing) {
  for (auto loop = state.loops.rbegin(); loop != state.loops.rend(); ++loop) {
    const Window* window = (*loop)->window;
    if (window != nullptr && window != &closing && window->IsOpen()) return window->Handle();
  }
  return 0;
}

}  // namespace

Window* CurrentWindow() {
  auto& open = Gui().open;
  return open.empty() ? nullptr : open.back();
}

void CloseWindow(Window& window) {
  auto& state = Gui();
  const std::uintptr_t handle = window.Handle();
  // Before the window goes, input goes to the window whose loop runs on, so that the system hands
  // the activation to that window and not to another program.
  display::Display().SetInputWindow(InputWindowAfter(state, window));
  display::Display().CloseWindow(handle);
  window.Closed();
  window.posted.clear();
  std::erase(state.open, &window);
  // The window may be on its way out (FreeWindow), so its loops forget it.
  for (auto& loop : state.loops) {
    if (loop->window == &window) {
      loop->window = nullptr;
      loop->ended = true;
    }
  }
  std::erase_if(state.handlers, [handle](const Registration& r) { return r.window == handle; });
}

}  // namespace gui

void AddWindowDefinition(WindowDefinition definition) {
  auto& definitions = gui::Gui().definitions;
  auto same = std::find_if(definitions.begin(), definitions.end(), [&](const auto& d) {
    return d.module == definition.module && d.label == definition.label;
  });
  // A second definition with the same module and label replaces the first in its place, so
  // LoadWindow finds one match at most.
  if (same != definitions.end()) {
    *same = std::move(definition);
  } else {
    definitions.push_back(std::move(definition));
  }
}

std::unique_ptr<Window> LoadWindow(std::string_view module, std::string_view label) {
  for (const auto& definition : gui::Gui().definitions) {
    if (definition.module == module && definition.label == label) {
      ClearRuntimeError();
      // The window takes its own copy, so replacing the definition later does not change it. The
      // wallpaper is a span, however: its bytes are shared and must outlive the window.
      return std::make_unique<Window>(definition);
    }
  }
  SetRuntimeError(ErrNoRecord);
  return nullptr;
}

void OpenWindow(Window& window) {
  if (window.IsOpen()) return;
  window.Opened(display::Display().OpenWindow(window.Definition()));
  // The window becomes the current one here, and its handle is already set by then.
  gui::Gui().open.push_back(&window);
  window.posted.push_back({EvOpenWindow, 0});
}

void FreeWindow(std::unique_ptr<Window>& window) {
  // The destructor closes an open window, and the caller's pointer is null afterwards.
  window.reset();
}

bool SetWindowOutline(std::uintptr_t handle, std::unique_ptr<Region> region, bool /*redraw*/) {
  // Drivers repaint the window whenever its outline changes, so redraw needs no work of its own.
  const auto& open = gui::Gui().open;
  const bool known = std::any_of(open.begin(), open.end(),
                                 [handle](const Window* w) { return w->Handle() == handle; });
  // The region was passed by value, so on this path it is freed with the parameter.
  if (!known) return false;
  display::Display().SetOutline(handle, std::move(region));
  return true;
}

void BindControl(std::int32_t control, TypedRef variable) {
  Window* window = gui::CurrentWindow();
  if (window == nullptr) return;
  if (Window::Control* c = window->FindControl(control)) {
    c->variable = variable;
    if (c->definition.type == CtlEntry || c->definition.type == CtlText) {
      // The user can type no more than the variable holds.
      display::Display().SetTextLimit(window->Handle(), control, TextCapacity(variable));
    }
    gui::ShowBound(*window, *c);
  }
}

void SetListRows(std::int32_t control, std::int32_t count, ListRowText text) {
  Window* window = gui::CurrentWindow();
  if (window == nullptr) return;
  Window::Control* c = window->FindControl(control);
  // Only lists have a row store, so calls for other controls are ignored.
  if (c == nullptr || !c->rows) return;
  // Must precede the display call: it empties the cache and settles the count. A count of -3, or a
  // missing text function, becomes 0, which is why Count() is passed on below and not the
  // argument.
  c->rows->Set(count, std::move(text));
  c->selection = 0;
  ListRows* rows = c->rows.get();  // lives as long as the window, which the display's list does not
  display::Display().SetListRows(window->Handle(), control, rows->Count(),
                                 [rows](std::int32_t row) { return rows->Text(row); });
  gui::ShowBound(*window, *c);
}

void SetListRows(std::int32_t control, std::vector<std::string> rows) {
  // Taken before the vector is moved from, when its size can no longer be relied on.
  const auto count = static_cast<std::int32_t>(rows.size());
  SetListRows(control, count, display::HeldRows(std::move(rows)));
}

}  // namespace rt
