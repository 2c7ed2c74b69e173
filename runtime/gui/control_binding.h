#pragma once
// Controls bound to program variables (BindControl): what the runtime shows of a variable and how
// what the user enters reaches it (not for programs).

#include "runtime/gui/prepared_window.h"

namespace rt::gui {

// Shows the bound variable's value in the control: an entry's or text's text, a list's selected
// row (the first row whose first column is the value). Unbound controls are left alone.
void ShowBound(Window& window, Window::Control& control);
// Stores what the user typed into the bound variable, converted to its type, and shows the value
// the variable now holds, so a number entry that was given "12x" shows 12.
void StoreTyped(Window& window, Window::Control& control);
// Stores the first column of a list's selected row into the bound variable.
void StoreSelected(Window::Control& control);

}  // namespace rt::gui
