#include "runtime/display/input_order.h"

#include <utility>

#include "runtime/display/codes.h"

namespace rt::display {

void InputOrder::Report(Input input) {
  switch (input.kind) {
    case Input::Kind::Press:
    case Input::Kind::Key:
    case Input::Kind::Close:
    case Input::Kind::FocusLost:
    case Input::Kind::Hidden:
      SyncFocus();
      FlushTyped();
      break;
    case Input::Kind::NewSelection:
      SyncFocus();
      break;
    default:
      break;
  }
  inputs_.push_back(std::move(input));
}

void InputOrder::SyncFocus() {
  if (!takesInput_) return;
  const std::int32_t now = controls_.Focused();
  if (now == 0 || now == knownFocus_) return;
  FlushTyped();
  knownFocus_ = now;
  inputs_.push_back({.kind = Input::Kind::Focus, .control = now});
}

void InputOrder::FlushTyped() {
  for (Typed& typed : controls_.TakeAllTyped()) {
    inputs_.push_back(
        {.kind = Input::Kind::Type, .control = typed.control, .text = std::move(typed.text)});
  }
}

void InputOrder::FocusSet(std::int32_t control) {
  std::erase_if(inputs_, [](const Input& input) { return input.kind == Input::Kind::Focus; });
  knownFocus_ = control;
}

void InputOrder::Press(std::int32_t control, bool focuses) {
  SyncFocus();
  // The runtime takes a press as focusing its button too, unless it is a `skip` one; the screen
  // follows.
  if (focuses) {
    knownFocus_ = control;
    if (controls_.Focused() != control) controls_.Focus(control);
  }
  Report({.kind = Input::Kind::Press, .control = control});
}

void InputOrder::TextLeft(std::int32_t control) {
  SyncFocus();
  if (std::optional<std::string> typed = controls_.TakeTyped(control)) {
    Report({.kind = Input::Kind::Type, .control = control, .text = std::move(*typed)});
  }
}

void InputOrder::FocusedKey(std::int32_t key) {
  SyncFocus();
  Report({.kind = Input::Kind::Key, .control = knownFocus_, .key = key});
}

void InputOrder::RightDown(std::int32_t control) {
  rightPressed_ = control;
  Report({.kind = Input::Kind::Key, .control = control, .key = KeyMouseRight});
}

bool InputOrder::RightUp() {
  if (rightPressed_ == 0) return false;
  Report({.kind = Input::Kind::Key, .control = rightPressed_, .key = KeyMouseRightUp});
  rightPressed_ = 0;
  return true;
}

void InputOrder::KeyboardFocus(bool has) {
  const bool known = hasKeyboard_.has_value();
  if (known && *hasKeyboard_ == has) return;
  hasKeyboard_ = has;
  // The first news of the focus gained only sets the state; a loss, even as the first news (its
  // gain may have come during a window manager's grab), is reported, since a window can only
  // lose what it had.
  if (known || !has) Report({.kind = has ? Input::Kind::FocusGained : Input::Kind::FocusLost});
}

bool InputOrder::Minimise(bool minimised) {
  if (minimised == minimised_) return false;
  minimised_ = minimised;
  Report({.kind = minimised ? Input::Kind::Hidden : Input::Kind::Shown});
  return true;
}

}  // namespace rt::display
