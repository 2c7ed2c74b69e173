// Window and control properties: the ones the runtime computes, and a store for the rest.

#include "runtime/gui/properties.h"

#include "runtime/display/codes.h"
#include "runtime/display/display_driver.h"
#include "runtime/gui/control_binding.h"
#include "runtime/gui/gui_state.h"

namespace rt {

// Properties held in the window or control, or known to the display, are answered from the
// switches. Any other property breaks out of its switch and is looked up in the window's store,
// while an unknown control answers an empty value before that.
Value GetProperty(std::int32_t target, std::int32_t property, std::int32_t index) {
  Window* window = gui::CurrentWindow();
  if (window == nullptr) return {};
  if (target == 0) {
    switch (property) {
      case PropText:
        return window->Definition().caption;
      case PropWidth:
        return display::Display().OutlineSize(window->Handle()).width;
      case PropHeight:
        return display::Display().OutlineSize(window->Handle()).height;
      case PropWindowHandle:
        return static_cast<std::int64_t>(window->Handle());
      default:
        break;
    }
  } else if (Window::Control* control = window->FindControl(target)) {
    switch (property) {
      case PropText:
        return control->text;
      case PropControlType:
        return control->definition.type;
      case PropSelected:
        return control->selection;
      case PropCut:
        return control->cut ? 1 : 0;
      case PropAlertKey: {
        // Here the index is the alert key's slot; find, unlike operator[], adds no entry for a
        // slot that was never set.
        auto slot = control->alertKeys.find(index);
        return slot == control->alertKeys.end() ? Value{} : Value{slot->second};
      }
      default:
        break;
    }
  } else {
    return {};
  }
  // Target, property and index together form the key, so the same property under another index is
  // a separate entry.
  auto stored = window->properties.find({target, property, index});
  return stored == window->properties.end() ? Value{} : Value{stored->second};
}

// Control properties with an effect of their own are handled first and return; whatever is left is
// kept as text in the window's store.
void SetProperty(std::int32_t target, std::int32_t property, std::int32_t index, Value value) {
  Window* window = gui::CurrentWindow();
  if (window == nullptr) return;
  if (target != 0) {
    Window::Control* control = window->FindControl(target);
    if (control == nullptr) return;
    if (property == PropAlertKey) {
      control->alertKeys[index] = static_cast<std::int32_t>(value.Number());
      return;
    }
    if (property == PropText) {
      control->text = value.Text();
      display::Display().SetControlText(window->Handle(), target, control->text);
      return;
    }
    if (property == PropSortedBy) {
      // The sign carries the direction: -3 marks column 3 with the last argument true, 3 marks it
      // with false. The signed text goes into the store, where GetProperty finds it.
      const auto column = static_cast<std::int32_t>(value.Number());
      window->properties[{target, property, index}] = value.Text();
      display::Display().SetSortMark(window->Handle(), target, column < 0 ? -column : column,
                                     column < 0);
      return;
    }
    if (property == PropCut) {
      // Any nonzero number counts as cut and reads back as 1.
      control->cut = value.Number() != 0;
      display::Display().SetCutMark(window->Handle(), target, control->cut);
      return;
    }
    if (property == PropSelected) {
      // StoreSelected is handed only the control, so the new selection has to be in it before that
      // call.
      control->selection = static_cast<std::int32_t>(value.Number());
      display::Display().SetSelection(window->Handle(), target, control->selection);
      gui::StoreSelected(*control);
      return;
    }
  }
  window->properties[{target, property, index}] = value.Text();
}

}  // namespace rt
