#pragma once
// The current window's place on the screen, as a program remembers it between runs.

#include "runtime/display/screen_place.h"

namespace rt {

using display::ScreenPlace;

// Where the current window's outline is on the screen, and its size, in the display's pixels;
// of a maximised window, where it goes when the user gives it back its own size.
ScreenPlace GetWindowPlace();
// Moves and sizes the current window. A place that would leave it out of reach (another tool's
// nonsense, a screen that is gone) is fitted to the screen first (display::FitOnScreen).
void SetWindowPlace(const ScreenPlace& wanted);
// Whether the current window is maximised; maximising it keeps its place as the one it goes back
// to.
bool WindowMaximised();
void MaximiseWindow();

}  // namespace rt
