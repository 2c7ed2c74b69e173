#pragma once
// The display on the Windows API: real top-level windows with BUTTON controls, the system's
// message boxes, cursor and beeps.
//
// Implements: windows from definitions in dialog units of their font ("MS Sans Serif" 8 where the
// system has it), the wallpaper tiled, push buttons; input through the dialog manager
// (IsDialogMessage: Tab, Shift+Tab, Space and Enter, Alt with a button's letter) plus clicks,
// close requests, resizes, and the window's activation lost and regained; the HWND as the
// window's handle and its window rectangle, frame and caption included, as its outline; modal
// message boxes; the busy cursor; beeps. Not shown: controls other than push buttons.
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
  void SetFocus(std::uintptr_t window, std::int32_t control) override;
  void SetControlText(std::uintptr_t window, std::int32_t control,
                      const std::string& text) override;
  void SetListRows(std::uintptr_t window, std::int32_t control,
                   const std::vector<std::string>& rows) override;
  void SetSelection(std::uintptr_t window, std::int32_t control, std::int32_t selection) override;
  void Redraw(std::uintptr_t window, std::int32_t control) override;
  void SetOutline(std::uintptr_t window, std::unique_ptr<Region> region) override;
  Input WaitInput(std::uintptr_t window) override;
  std::int32_t ShowMessageBox(const MessageBoxRequest& request) override;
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
