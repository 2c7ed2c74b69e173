#pragma once
// The Qt display: Qt 6 Widgets show the windows, controls and message boxes, on Wayland (where it
// is the display for the session) or on X. Screen readers reach every control through Qt's
// accessibility bridge, and the screen's scale enlarges every window.
//
// What it shows and does, as a checklist in the order of the driver interface:
//   [x] the program's identity: every window's class (X) or application id (Wayland), and icon
//   [x] windows from definitions, in dialog units of their font; the wallpaper tiled; resizable
//   [x] controls of every kind, one file each, made by MakeQtControl (make_control.h):
//       [x] prompts          qt_prompt   wrapped text; Alt+letter focuses the next control, whose
//                                        accessible name it gives
//       [x] entries          qt_entry    typing; required ones marked in a corner
//       [x] buttons          qt_button   click, Space, Enter, Alt+letter; "UpArrow" and
//                                        "DownArrow" icons as the style's arrows; `skip` ones
//                                        never take the focus
//       [x] groups           qt_group    captioned frame; Alt+letter focuses inside it
//       [x] lists            qt_list     '\t' columns, headings from the list's text; rows read
//                                        as they are painted (list_rows_model)
//       [x] texts            qt_text     multi-line, scroll bars, wrapped
//       [x] sheets and tabs  qt_sheet, qt_tab   a tab's controls only while selected
//       [x] panels           qt_panel
//   [x] input: Press, Key (F1-F12, right mouse button), Focus (Tab order in control order),
//       Type (on leaving, and before a Press, Close, FocusLost or Hidden), NewSelection, Close,
//       Resize, FocusLost/FocusGained, Hidden/Shown (minimised and back)
//   [x] the window's system id as its handle, its size in device pixels as the outline size; its
//       place on the screen (on X), moved and sized; maximised, with the place it goes back to;
//       the screens' available areas
//   [x] SetFocus, SetControlText (every kind), SetTextLimit (entries and texts, in bytes),
//       SetCutMark (entries and texts: an ellipsis at the end, a tooltip),
//       SetListRows, SetSelection, SetSortMark, ColumnWidths, SetColumnWidths (lists: the user
//       drags a heading's edge), Redraw
//   [x] outlines: X shapes on X, in device pixels (x11/window_shaper, shared with the desktop
//       display); on Wayland a translucent window painted inside its outline, its input region
//       the outline
//   [x] modal: the others ignore the user while the runtime names one window to take input;
//       message boxes are modal, over the window the runtime names
//   [x] file dialogs: Qt's (file_dialog), modal as message boxes are
//   [x] the busy cursor; the beep (on X at the program's pitch and length; Wayland has no bell)
//
// Everything runs on the thread that opened the display. Qt's events are handled only while the
// program waits for input (WaitInput pumps them) or a message box is up, as the desktop display
// pumps FLTK's.

#include <QApplication>

struct _XDisplay;

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "runtime/display/display_driver.h"
#include "runtime/display/qt/qt_window.h"
#include "runtime/display/x11/window_shaper.h"

namespace rt::display {

class QtDisplay final : public DisplayDriver {
 public:
  // Shows windows on `platform`, Qt's name of a window system that answers (window_system.h).
  explicit QtDisplay(const std::string& platform);
  ~QtDisplay() override;
  QtDisplay(const QtDisplay&) = delete;
  QtDisplay& operator=(const QtDisplay&) = delete;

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
  class UserEvents;  // hands the windows their user events before their widgets
  QtWindow* Find(std::uintptr_t window);
  QtWindow* WindowOf(QObject* object);

  // Qt keeps the arguments it is given for the application's life.
  struct Arguments {
    explicit Arguments(std::string windowSystem);
    std::string program;
    std::string option = "-platform";
    std::string platform;
    char* argv[4] = {program.data(), option.data(), platform.data(), nullptr};
    int argc = 3;
  };

  Arguments arguments_;
  std::unique_ptr<QApplication> application_;
  std::unique_ptr<UserEvents> userEvents_;
  std::map<std::uintptr_t, std::unique_ptr<QtWindow>> windows_;  // by system id
  // On X the outlines go to the server as shapes in its own pixels, whatever the screen's scale.
  std::unique_ptr<WindowShaper> shaper_;
  _XDisplay* xDisplay_ = nullptr;  // Qt's connection to the X server; null on Wayland
  bool painted_ = false;  // the window system takes no shapes: windows paint their outlines
  bool busy_ = false;     // the wait cursor is on
  std::uintptr_t inputWindow_ = 0;  // as the runtime last named it
};

}  // namespace rt::display
