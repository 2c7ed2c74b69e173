/*
 * Reads and changes where the current window stands on the screen and whether it is maximised,
 * through the display. With no window open, reads answer a default place or false and changes do
 * nothing.
 */
#include "runtime/gui/window_place.h"

#include "runtime/display/display_driver.h"
#include "runtime/gui/gui_state.h"

namespace rt {

ScreenPlace GetWindowPlace() {
  const Window* current = gui::CurrentWindow();
  if (current == nullptr) return {};
  return display::Display().NormalPlace(current->Handle());
}

void SetWindowPlace(const ScreenPlace& wanted) {
  const Window* current = gui::CurrentWindow();
  if (current == nullptr) return;
  display::DisplayDriver& display = display::Display();
  const ScreenPlace now = display.WindowPlace(current->Handle());
  // Within bounds first, so that finding the screen it belongs to does no sums that overflow.
  constexpr ScreenPlace kAnyScreen{-(1 << 28), -(1 << 28), 1 << 29, 1 << 29};
  // Two fits: the first brings the place within -268435456 to 268435456 on both axes, and only
  // that bounded place is used to choose the screen for the second.
  const ScreenPlace bounded = display::FitOnScreen(wanted, now, kAnyScreen);
  display.PlaceWindow(current->Handle(),
                      display::FitOnScreen(bounded, now, display.ScreenArea(bounded)));
}

bool WindowMaximised() {
  const Window* current = gui::CurrentWindow();
  return current != nullptr && display::Display().IsMaximised(current->Handle());
}

void MaximiseWindow() {
  if (const Window* current = gui::CurrentWindow()) display::Display().Maximise(current->Handle());
}

}  // namespace rt
