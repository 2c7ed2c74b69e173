#pragma once
// What a window that holds desktop buttons hears from them.

#include <cstdint>

namespace rt::display {

class ButtonHost {
 public:
  virtual void ButtonPressed(std::int32_t number) = 0;
  // The button took the keyboard focus (a click, Tab, Shift+Tab, or the host's own request).
  virtual void ButtonFocused(std::int32_t number) = 0;

 protected:
  ~ButtonHost() = default;
};

}  // namespace rt::display
