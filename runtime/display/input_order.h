#pragma once
// What a desktop window reports of the user, in the order the user did it. A toolkit's window
// feeds it what its widgets saw; it queues Input for the runtime so that:
//   - text typed in a control comes before the focus moving away from it, and before any Press,
//     Key, Close, FocusLost or Hidden (a form's completion, and whatever redisplays the form when
//     the user comes back from another program, must see what was typed);
//   - a focus move is reported once, where the user moved it; a focus the runtime set drops the
//     moves it has not read yet (the one a toolkit makes to the first control when a window is
//     shown would otherwise tell it otherwise);
//   - a window that takes no input (another window's loop runs) reports no focus moves.
// It knows nothing of the toolkit: the window answers for its widgets through Controls
// (ToolkitControls, below, for a window that keeps its controls in a list).

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/display/display_driver.h"

namespace rt::display {

class InputOrder {
 public:
  struct Typed {
    std::int32_t control = 0;
    std::string text;
  };

  // The window's controls as the toolkit has them.
  class Controls {
   public:
    // The control whose widget holds the toolkit's keyboard focus; 0 when none does.
    virtual std::int32_t Focused() = 0;
    // Gives the toolkit's keyboard focus to `control`.
    virtual void Focus(std::int32_t control) = 0;
    // The text typed in `control` since it was last taken, taken now; none when unchanged.
    virtual std::optional<std::string> TakeTyped(std::int32_t control) = 0;
    // The same for every control, in control order.
    virtual std::vector<Typed> TakeAllTyped() = 0;

   protected:
    ~Controls() = default;
  };

  explicit InputOrder(Controls& controls) : controls_(controls) {}

  std::deque<Input>& Inputs() { return inputs_; }
  // The focused control as the runtime last heard of it.
  std::int32_t KnownFocus() const { return knownFocus_; }
  bool TakesInput() const { return takesInput_; }
  void TakeInput(bool takes) { takesInput_ = takes; }
  bool Minimised() const { return minimised_; }

  // Queues `input`, after the typing and the focus move that came before it.
  void Report(Input input);
  // Reports the focus where the user moved it, after the texts typed in the control left.
  void SyncFocus();
  // The runtime put the focus on `control`.
  void FocusSet(std::int32_t control);
  // Button `control` was pressed; one that `focuses` takes the focus too.
  void Press(std::int32_t control, bool focuses);
  // The user left `control` with its text changed.
  void TextLeft(std::int32_t control);
  // A key in the focused control that is the program's to use.
  void FocusedKey(std::int32_t key);
  // The right mouse button went down over `control`, or came up; RightUp is false when it went
  // down over none.
  void RightDown(std::int32_t control);
  bool RightUp();
  bool RightHeld() const { return rightPressed_ != 0; }
  // The window got (true) or lost the keyboard focus; a first news of a gain only sets the state.
  void KeyboardFocus(bool has);
  // The window was minimised (true) or is back on the screen; false when it already was so.
  bool Minimise(bool minimised);

 private:
  void FlushTyped();

  Controls& controls_;
  std::deque<Input> inputs_;
  std::int32_t knownFocus_ = 0;
  std::int32_t rightPressed_ = 0;    // the control the right mouse button went down over
  std::optional<bool> hasKeyboard_;  // unknown until the window system first says
  bool takesInput_ = true;
  bool minimised_ = false;
};

// A window's controls, kept in control order, for its InputOrder: `Control` has Number(),
// Focus() and TakeTypedText(); `focused` names the one that holds the toolkit's focus (or null).
template <typename Control>
class ToolkitControls final : public InputOrder::Controls {
 public:
  using List = std::vector<std::unique_ptr<Control>>;

  ToolkitControls(const List& list, std::function<Control*()> focused)
      : list_(list), focused_(std::move(focused)) {}

  std::int32_t Focused() override {
    const Control* focused = focused_();
    return focused == nullptr ? 0 : focused->Number();
  }
  void Focus(std::int32_t control) override {
    if (Control* c = Find(control)) c->Focus();
  }
  std::optional<std::string> TakeTyped(std::int32_t control) override {
    Control* c = Find(control);
    return c == nullptr ? std::nullopt : c->TakeTypedText();
  }
  std::vector<InputOrder::Typed> TakeAllTyped() override {
    std::vector<InputOrder::Typed> typed;
    for (const auto& control : list_) {
      if (std::optional<std::string> text = control->TakeTypedText()) {
        typed.push_back({.control = control->Number(), .text = std::move(*text)});
      }
    }
    return typed;
  }

 private:
  Control* Find(std::int32_t control) const {
    for (const auto& c : list_) {
      if (c->Number() == control) return c.get();
    }
    return nullptr;
  }

  const List& list_;
  std::function<Control*()> focused_;
};

}  // namespace rt::display
