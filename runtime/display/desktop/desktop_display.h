#pragma once
// The desktop display on X11: FLTK shows the windows, controls and message boxes; window outlines
// reach the X server as bounding shapes through the Shape extension.
//
// What it shows and does, as a checklist in the order of the driver interface:
//   [x] the program's identity: every window's WM_CLASS and _NET_WM_ICON (program_identity)
//   [x] text in every script: a character the chosen font lacks is drawn in a font that has it
//       (fallback_text)
//   [x] windows from definitions, in dialog units of their font; the wallpaper tiled; resizable
//   [x] controls of every kind, one file each, made by MakeControl (make_control.h):
//       [x] prompts          desktop_prompt   wrapped text; Alt+letter focuses the next control
//       [x] entries          desktop_entry    typing; required ones marked in a corner
//       [x] buttons          desktop_button   click, Space, Enter, Alt+letter; "UpArrow" and
//                                             "DownArrow" icons as arrow glyphs; `skip` ones
//                                             never take the focus
//       [x] groups           desktop_group    captioned frame; Alt+letter focuses inside it
//       [x] lists            desktop_list     '\t' columns, headings from the list's text
//       [x] texts            desktop_text     multi-line, scroll bars, wrapped
//       [x] sheets and tabs  desktop_sheet, desktop_tab   a tab's controls only while selected
//       [x] panels           desktop_panel
//   [x] input: Press, Key (F1-F12, right mouse button), Focus (Tab order in control order),
//       Type (on leaving, and before a Press, Close, FocusLost or Hidden), NewSelection, Close,
//       Resize, FocusLost/FocusGained, Hidden/Shown (minimised and back)
//   [x] the window's X id as its handle, its size in pixels as the outline size; its place on
//       the screen, moved and sized no smaller than its controls need; maximised (as the window
//       manager's _NET_WM_STATE has it), with the place it goes back to; the screens' work areas
//   [x] SetFocus, SetControlText (every kind), SetTextLimit (entries and texts, in bytes),
//       SetCutMark (entries and texts: an ellipsis at the end, a tooltip),
//       SetListRows, SetSelection, SetSortMark, ColumnWidths, SetColumnWidths (lists: the user
//       drags a heading's edge), Redraw
//   [x] outlines as shapes (rectangular windows where the server has no Shape extension)
//   [x] modal: the others ignore the user while the runtime names one window to take input;
//       message boxes are modal, over the window the runtime names
//   [x] file dialogs: FLTK's native file chooser (file_dialog), modal as message boxes are
//   [x] the busy cursor; the beep
//
// Everything runs on the thread that opened the display. While the program waits for input or a
// message box is up, FLTK keeps every window repainting.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "runtime/display/desktop/desktop_window.h"
#include "runtime/display/desktop/fallback_text.h"
#include "runtime/display/desktop/x_connection.h"
#include "runtime/display/display_driver.h"
#include "runtime/display/x11/normal_place_keeper.h"
#include "runtime/display/x11/window_shaper.h"

namespace rt::display {

class DesktopDisplay final : public DisplayDriver {
 public:
  explicit DesktopDisplay(std::unique_ptr<XConnection> connection);
  ~DesktopDisplay() override;
  DesktopDisplay(const DesktopDisplay&) = delete;
  DesktopDisplay& operator=(const DesktopDisplay&) = delete;

  void SetProgramIdentity(const ProgramIdentity& identity) override;
  std::uintptr_t OpenWindow(const WindowDefinition& definition) override;
  void CloseWindow(std::uintptr_t window) override;
  Size OutlineSize(std::uintptr_t window) override;
  ScreenPlace WindowPlace(std::uintptr_t window) override;
  void PlaceWindow(std::uintptr_t window, const ScreenPlace& place) override;
  ScreenPlace ScreenArea(const ScreenPlace& place) override;
  bool IsMaximised(std::uintptr_t window) override;
  ScreenPlace NormalPlace(std::uintptr_t window) override;
  void Maximise(std::uintptr_t window) override;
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
  std::vector<std::int32_t> ColumnWidths(std::uintptr_t window, std::int32_t control) override;
  void SetColumnWidths(std::uintptr_t window, std::int32_t control,
                       const std::vector<std::int32_t>& widths) override;
  bool ColumnWidthsChosen(std::uintptr_t window, std::int32_t control) override;
  void Redraw(std::uintptr_t window, std::int32_t control) override;
  void SetOutline(std::uintptr_t window, std::unique_ptr<Region> region) override;
  void SetInputWindow(std::uintptr_t window) override;
  Input WaitInput(std::uintptr_t window) override;
  std::int32_t ShowMessageBox(const MessageBoxRequest& request) override;
  std::string ChooseFile(const FileChoiceRequest& request) override;
  void Beep(std::int32_t frequency, std::int32_t duration) override;
  void SetCursor(Cursor cursor) override;

 private:
  static int SystemEvent(void* event, void* data);
  DesktopWindow* Find(std::uintptr_t window);
  // A window moved or changed size: its place, as the window manager says it, is kept as one
  // it may go back to from maximised.
  void KeepPlace(const XConnection::ConfigureNews& news);

  std::unique_ptr<XConnection> connection_;
  FallbackText text_;  // every text drawn with the fonts that have its characters
  std::optional<WindowShaper> shaper_;  // made at the first outline
  std::map<std::uintptr_t, std::unique_ptr<DesktopWindow>> windows_;  // by X window id
  Cursor cursor_ = Cursor::Arrow;
  std::uintptr_t inputWindow_ = 0;  // as the runtime last named it
  // Where each window goes back to from maximised, which the window manager keeps to itself.
  std::map<std::uintptr_t, NormalPlaceKeeper> normalPlaces_;
};

}  // namespace rt::display
