#pragma once
// What a window hears from its controls. Focus moves and typed texts the window reads itself, so
// that it can report them in the order the runtime needs.

#include <cstdint>

namespace rt::display {

class ControlHost {
 public:
  // A button was pressed (click, Space, Enter).
  virtual void ControlPressed(std::int32_t number) = 0;
  // The user chose row or tab `selection` (from 1) of a list or sheet.
  virtual void SelectionChanged(std::int32_t number, std::int32_t selection) = 0;
  // The user did what the runtime knows as key code `key` in the control (a double-click).
  virtual void KeyPressed(std::int32_t number, std::int32_t key) = 0;
  // The user clicked column heading `column` (from 1) of a list.
  virtual void HeadingPressed(std::int32_t number, std::int32_t column) = 0;
  // The user changed the text of an entry that reports each change.
  virtual void TextChanged(std::int32_t number) = 0;

 protected:
  ~ControlHost() = default;
};

}  // namespace rt::display
