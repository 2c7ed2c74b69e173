/*
 * Moves values between program variables and the controls bound to them, as text in both
 * directions. ShowBound carries variable to control, while StoreTyped and StoreSelected carry
 * control to variable, and unbound controls pass through untouched. Conversion is left to Assign,
 * so StoreTyped reads the variable back to learn what it really holds.
 */
#include "runtime/gui/control_binding.h"

#include <algorithm>
#include <string>

#include "runtime/display/display_driver.h"

namespace rt::gui {
namespace {

bool Bound(const Window::Control& control) {
  return control.variable.address != nullptr;
}

// The variable's value as text: trailing blanks of a fixed text are not part of it.
std::string TextOf(const TypedRef& variable) {
  // A negative size counts as 0. The 64 extra bytes leave room for text longer than the variable's
  // size, and the zero fill supplies the terminator searched for below.
  std::string text(static_cast<std::size_t>(std::max(variable.size, 0)) + 64, '\0');
  Assign(CStringRef(text.data(), static_cast<std::int32_t>(text.size())), variable);
  text.resize(text.find('\0'));
  // For an all-blank text the search gives npos, and npos + 1 wraps to 0, so everything is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

void Store(const TypedRef& variable, std::string text) {
  Assign(variable, CStringRef(text.data(), static_cast<std::int32_t>(text.size() + 1)));
}

std::string FirstColumn(const std::string& row) {
  // A row without a tab is its own first column, since substr then takes the whole row.
  return row.substr(0, row.find('\t'));
}

}  // namespace

void ShowBound(Window& window, Window::Control& control) {
  if (!Bound(control)) return;
  const std::string value = TextOf(control.variable);
  if (control.rows) {
    control.selection = control.rows->Find(value);
    display::Display().SetSelection(window.Handle(), control.definition.number, control.selection);
    return;
  }
  control.text = value;
  display::Display().SetControlText(window.Handle(), control.definition.number, control.text);
}

void StoreTyped(Window& window, Window::Control& control) {
  if (!Bound(control)) return;
  Store(control.variable, control.text);
  const std::string held = TextOf(control.variable);
  // The value read back has no trailing blanks, so typing "ab " also counts as a difference and
  // the control is reset to "ab".
  if (held == control.text) return;
  control.text = held;
  display::Display().SetControlText(window.Handle(), control.definition.number, control.text);
}

void StoreSelected(Window::Control& control) {
  if (!Bound(control) || !control.rows) return;
  Store(control.variable, FirstColumn(control.rows->Text(control.selection)));
}

}  // namespace rt::gui
