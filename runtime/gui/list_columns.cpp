/*
 * Reads and sets the column widths of a list in the window opened last, asking the display each
 * time and keeping no copy. Both directions share one lookup, so without an open window or such a
 * list a read answers empty and a write does nothing.
 */
#include "runtime/gui/list_columns.h"

#include "runtime/display/display_driver.h"
#include "runtime/gui/gui_state.h"

namespace rt {
namespace {

// The current window's list `control`; null when there is none.
const Window* WindowWithList(std::int32_t control) {
  Window* window = gui::CurrentWindow();
  if (window == nullptr) return nullptr;
  const Window::Control* list = window->FindControl(control);
  // Only a list has rows, so other kinds of control are turned away here.
  return list != nullptr && list->rows ? window : nullptr;
}

}  // namespace

std::vector<std::int32_t> GetColumnWidths(std::int32_t control) {
  const Window* window = WindowWithList(control);
  if (window == nullptr) return {};
  display::DisplayDriver& display = display::Display();
  if (!display.ColumnWidthsChosen(window->Handle(), control)) return {};
  return display.ColumnWidths(window->Handle(), control);
}

void SetColumnWidths(std::int32_t control, const std::vector<std::int32_t>& widths) {
  if (const Window* window = WindowWithList(control)) {
    display::Display().SetColumnWidths(window->Handle(), control, widths);
  }
}

}  // namespace rt
