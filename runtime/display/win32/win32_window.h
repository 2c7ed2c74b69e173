#pragma once
// A top-level window laid out from its definition: caption, frame and close button, resizable;
// the wallpaper tiled behind the controls; one Win32Control per control of the definition (see
// make_control.cpp), all in dialog units of the window's font. The controls keep their places
// when the window is resized. What the user does is queued as Input for the runtime:
//   Press        a click, Space or Enter on the focused button, Alt with a button's letter
//   Key          F1-F12 or the right mouse button (press and release) in a control; Enter and
//                Escape that no control takes (the dialog manager's IDOK and IDCANCEL), for the
//                focused control; a list's Delete and double-click
//   Focus        Tab, Shift+Tab, Alt with a prompt's or group's letter, or a click moved the focus
//   Type         an entry or text is left with other text than the runtime knows; also just
//                before a Press, Key, Close, FocusLost or Hidden that follows the change
//   NewSelection another row of a list, another tab of a sheet (a click, keys, a tab's letter)
//   Close        the close button, Alt+F4 or the system menu's Close (WM_CLOSE)
//   Resize       the outline (the window's rectangle, frame and caption included) has a new size
//   FocusLost / FocusGained   the window was deactivated or activated again
//   Hidden / Shown            the window was minimised, and is back
// Tab and Shift+Tab go through the controls in definition order, leaving out `skip` controls and
// those not on screen. The focused button is the default push button, as in dialogs, so that the
// dialog manager's Enter presses it.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/display_driver.h"
#include "runtime/display/win32/dialog_font.h"
#include "runtime/display/win32/wallpaper.h"
#include "runtime/display/win32/win32_control.h"
#include "runtime/display/win32/win32_handles.h"
#include "runtime/display/window_definition.h"

namespace rt::display {

class Win32Window final : private Win32ControlHost {
 public:
  // `cursor` is the display's cursor choice, read whenever the pointer moves over the window.
  // `owner` is the window it opens over, null for none: it stays above its owner.
  Win32Window(const WindowDefinition& definition, const Cursor* cursor, HWND owner);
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
  // Its outline's place on the screen and size; Place moves and sizes it so, no smaller than its
  // controls need.
  ScreenPlace Place() const;
  void Place(const ScreenPlace& place);
  void FocusControl(std::int32_t control);
  void SetControlText(std::int32_t control, const std::string& text);
  void SetTextLimit(std::int32_t control, std::int32_t bytes);
  void SetCutMark(std::int32_t control, bool cut);
  void SetListRows(std::int32_t control, std::int32_t count, const RowText& text);
  void SetSelection(std::int32_t control, std::int32_t selection);
  void SetSortMark(std::int32_t control, std::int32_t column, bool down);
  std::vector<std::int32_t> ColumnWidths(std::int32_t control);
  void SetColumnWidths(std::int32_t control, const std::vector<std::int32_t>& widths);
  bool ColumnWidthsChosen(std::int32_t control);
  void RedrawControl(std::int32_t control);
  // Keys the window handles before the dialog manager: Alt with a letter, Tab and Shift+Tab.
  // True when the message was taken.
  bool Intercept(const MSG& message);

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT Handle(UINT message, WPARAM w, LPARAM l);

  // Win32ControlHost
  void Report(Input input) override;
  void Pressed(std::int32_t number) override;
  void Focused(std::int32_t number) override;
  void FocusAfter(std::int32_t number) override;
  void FocusInside(std::int32_t number) override;
  void TabSelected(std::int32_t sheet, std::int32_t tab) override;
  HBRUSH BackgroundFor(HWND control, HDC dc) override;

  Win32Control* Find(std::int32_t number) const;
  Win32Control* ControlOf(HWND window) const;
  Win32Control* Parent(const Win32Control& control) const;
  bool Inside(const Win32Control& control, std::int32_t holder) const;
  bool OnScreen(const Win32Control& control) const;
  bool Focusable(const Win32Control& control) const;
  void MakeControls(const WindowDefinition& definition);
  void StackHolders();  // frames, areas and sheets below the controls they hold
  void ShowSelectedTabs();
  void FocusByUser(Win32Control& control);
  void MoveFocus(bool forward);
  bool PressLetter(wchar_t letter);
  void ReportTyping();
  void KeyboardFocus(bool has);
  void Sized(WPARAM how);
  // Puts every control where its anchors say for the window's present client size.
  void PlaceControls();

  DialogFont font_;
  std::int32_t points_ = 0;
  std::optional<Wallpaper> wallpaper_;
  const Cursor* cursor_;
  SIZE minimum_{};   // the smallest outline that shows every control
  SIZE designed_{};  // the client area's size as the definition gives it
  UniqueWindow window_;
  // In definition order; destroyed before the window, which would destroy their windows too.
  std::vector<std::unique_ptr<Win32Control>> controls_;
  std::deque<Input> inputs_;
  std::int32_t knownFocus_ = 0;      // the focused control as the runtime last heard of it
  std::optional<bool> hasKeyboard_;  // unknown until the window is first activated
  Size reported_;                    // the outline size the runtime knows
  bool open_ = false;                // set once the window is shown; resizes before are layout
  bool minimised_ = false;
};

}  // namespace rt::display
