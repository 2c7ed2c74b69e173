#pragma once
// The display on the Windows API: real top-level windows with the system's controls, message
// boxes, cursor and beeps.
//
// What it shows and does, as a checklist in the order of the driver interface:
//   [x] windows from definitions, in dialog units of their font ("MS Sans Serif" 8 where the
//       system has it); the wallpaper tiled; resizable
//   [x] controls of every kind, one file each, made by MakeControl (make_control.h), all children
//       of the window at window-relative places:
//       [x] prompts          win32_prompt   STATIC; Alt+letter focuses the next control
//       [x] entries          win32_entry    EDIT; required ones tinted
//       [x] buttons          win32_button   click, Space, Enter, Alt+letter; "UpArrow" and
//                                           "DownArrow" icons as drawn arrows; a click on a
//                                           `skip` one leaves the focus where it was
//       [x] groups           win32_group    BS_GROUPBOX; Alt+letter focuses inside it
//       [x] lists            win32_list     report-style list view; '\t' columns, headings from
//                                           the list's text
//       [x] texts            win32_text     EDIT, ES_MULTILINE, a vertical scroll bar
//       [x] sheets and tabs  win32_sheet, win32_tab   a tab control; a tab's controls only while
//                                           it is selected, on the sheet's own body
//       [x] panels           win32_panel
//   [x] input: Press, Key (F1-F12, right mouse button), Focus (Tab order in control order),
//       Type (on leaving, and before a Press, Close, FocusLost or Hidden), NewSelection, Close,
//       Resize, FocusLost/FocusGained, Hidden/Shown (minimised and back)
//   [x] the HWND as the window's handle, its window rectangle (frame and caption included) as
//       the outline; its place on the screen, moved and sized; maximised, with the place it goes
//       back to; the monitors' work areas
//   [x] SetFocus, SetControlText (every kind), SetTextLimit (entries and texts, in bytes),
//       SetCutMark (entries and texts: an ellipsis painted at the end),
//       SetListRows, SetSelection, SetSortMark, ColumnWidths, SetColumnWidths (lists: the user
//       drags a heading's edge), Redraw
//   [x] outlines as window regions
//   [x] modal: while the runtime names one window to take input, the program's others are
//       disabled; a window opened from another's loop is owned by it; message boxes are modal to
//       the window the runtime names
//   [x] file dialogs: the system's (file_dialog), modal to the window the runtime names
//   [x] the busy cursor; beeps
//
// Keys: Alt with a letter and Tab are handled before the dialog manager (IsDialogMessage),
// which does the rest: Space and Enter on buttons, Enter's default button, arrows.
//
// Outlines: on Windows the program's region calls are the system's own, so SetWindowRgn reaches
// the window without passing the runtime. SetOutline still applies a region handed to the
// runtime (as a system region built from its rectangles), and a null one gives the window back
// its full rectangle.
//
// Message boxes: the system offers fixed button sets (see message_box_buttons.h). Closing a box
// whose set has Cancel answers Cancel, and closing an OK box answers OK, as the system reports
// them; a box without either cannot be closed.
//
// Everything runs on the thread that opened the display. While the program waits for input or a
// message box is up, the system keeps every window repainting.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/display_driver.h"
#include "runtime/display/win32/win32_window.h"

namespace rt::display {

class Win32Display final : public DisplayDriver {
 public:
  Win32Display();
  ~Win32Display() override;
  Win32Display(const Win32Display&) = delete;
  Win32Display& operator=(const Win32Display&) = delete;

  std::uintptr_t OpenWindow(const WindowDefinition& definition) override;
  void CloseWindow(std::uintptr_t window) override;
  Size OutlineSize(std::uintptr_t window) override;
  ScreenPlace WindowPlace(std::uintptr_t window) override;
  void PlaceWindow(std::uintptr_t window, const ScreenPlace& place) override;
  ScreenPlace ScreenArea(const ScreenPlace& place) override;
  bool IsMaximised(std::uintptr_t window) override;
  ScreenPlace NormalPlace(std::uintptr_t window) override;
  void Maximise(std::uintptr_t window) override;
  std::vector<std::int32_t> ColumnWidths(std::uintptr_t window, std::int32_t control) override;
  void SetColumnWidths(std::uintptr_t window, std::int32_t control,
                       const std::vector<std::int32_t>& widths) override;
  bool ColumnWidthsChosen(std::uintptr_t window, std::int32_t control) override;
  void SetFocus(std::uintptr_t window, std::int32_t control) override;
  void SetControlText(std::uintptr_t window, std::int32_t control,
                      const std::string& text) override;
  void SetTextLimit(std::uintptr_t window, std::int32_t control, std::int32_t bytes) override;
  void SetCutMark(std::uintptr_t window, std::int32_t control, bool cut) override;
  void SetListRows(std::uintptr_t window, std::int32_t control, std::int32_t count,
                   const RowText& text) override;
  void SetSelection(std::uintptr_t window, std::int32_t control, std::int32_t selection) override;
  void SetSortMark(std::uintptr_t window, std::int32_t control, std::int32_t column,
                   bool down) override;
  void Redraw(std::uintptr_t window, std::int32_t control) override;
  void SetOutline(std::uintptr_t window, std::unique_ptr<Region> region) override;
  void SetInputWindow(std::uintptr_t window) override;
  Input WaitInput(std::uintptr_t window) override;
  std::int32_t ShowMessageBox(const MessageBoxRequest& request) override;
  std::string ChooseFile(const FileChoiceRequest& request) override;
  void Beep(std::int32_t frequency, std::int32_t duration) override;
  void SetCursor(Cursor cursor) override;

 private:
  Win32Window* Find(std::uintptr_t window);
  Win32Window* FindRoot(HWND window);

  std::vector<std::unique_ptr<Win32Window>> windows_;  // in the order they were opened
  Cursor cursor_ = Cursor::Arrow;
};

// OpenPlatformDisplay (runtime/display/platform_display.h) opens the Windows display; it fails
// when its window class cannot be registered.

}  // namespace rt::display
