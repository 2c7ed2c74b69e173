#pragma once
// A top-level window laid out from its definition: caption, frame and close button, resizable;
// the wallpaper tiled behind the controls; BUTTON controls, all in dialog units of the window's
// font. The controls keep their places when the window is resized. What the user does is queued
// as Input for the runtime:
//   Press      a click, Space or Enter on the focused button, Alt with a button's letter
//   Focus      Tab, Shift+Tab or a click moved the focus to another button
//   Close      the close button, Alt+F4 or the system menu's Close (WM_CLOSE)
//   Resize     the outline (the window's rectangle, frame and caption included) has a new size
//   FocusLost / FocusGained   the window was deactivated or activated again
// The focused button is the default push button, as in dialogs, so that the dialog manager's
// Enter presses it.

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "runtime/display/display_driver.h"
#include "runtime/display/win32/dialog_font.h"
#include "runtime/display/win32/wallpaper.h"
#include "runtime/display/win32/win32_handles.h"
#include "runtime/gui/window_definition.h"

namespace rt::display {

class Win32Window {
 public:
  // `cursor` is the display's cursor choice, read whenever the pointer moves over the window.
  Win32Window(const WindowDefinition& definition, const Cursor* cursor);
  ~Win32Window();
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  // The window class every window of the display belongs to; registered once per display.
  static const wchar_t* ClassName();
  static bool RegisterWindowClass();
  static void UnregisterWindowClass();

  HWND Handle() const { return window_.get(); }
  bool Alive() const { return window_ && IsWindow(window_.get()); }
  std::deque<Input>& Inputs() { return inputs_; }
  Size Outline() const;
  void FocusControl(std::int32_t control);
  void SetControlText(std::int32_t control, const std::string& text);
  void RedrawControl(std::int32_t control);
  // Alt with a letter: presses the button whose text marks it; false when none does. Handled
  // before the dialog manager, which would report the press as a focus move first.
  bool PressLetter(wchar_t letter);

 private:
  struct Button {
    std::int32_t number = 0;
    wchar_t letter = 0;  // the letter after "&", lower case; 0 for none
    UniqueWindow window;
  };

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT Handle(UINT message, WPARAM w, LPARAM l);
  void Command(int id, int notification);
  void Pressed(std::int32_t number);
  void Focused(std::int32_t number);
  void KeyboardFocus(bool has);
  void Sized();
  HWND ButtonWindow(std::int32_t control) const;
  void Report(Input input) { inputs_.push_back(std::move(input)); }

  DialogFont font_;
  std::optional<Wallpaper> wallpaper_;
  const Cursor* cursor_;
  SIZE minimum_{};  // the smallest outline that shows every control
  UniqueWindow window_;
  std::vector<Button> buttons_;  // destroyed before the window, which would destroy them too
  std::deque<Input> inputs_;
  std::int32_t knownFocus_ = 0;      // the focused control as the runtime last heard of it
  std::optional<bool> hasKeyboard_;  // unknown until the window is first activated
  Size reported_;                    // the outline size the runtime knows
  bool open_ = false;                // set once the window is shown; resizes before are layout
};

}  // namespace rt::display
