#pragma once
// The display-driver interface: what the runtime asks of a display and what a display reports.
//
// A driver shows windows laid out from their definitions (every control type of
// runtime/display/window_definition.h, controls inside the control named as their parent, a tab's
// controls only while its tab is selected), reports user input as Input values,
// shows modal message boxes and file dialogs, applies window outlines, and beeps and sets the
// cursor. It knows nothing of the framework above the runtime. Operations that a display cannot
// carry out do nothing by default. A program names itself to the display before its first window
// opens.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/display/region.h"
#include "runtime/display/row_text.h"
#include "runtime/display/screen_place.h"
#include "runtime/display/window_definition.h"

namespace rt::display {

// The runtime's standard images, as message boxes and the cursor receive them.
enum class Image { None, Question, Exclamation };
enum class Cursor { Arrow, Wait };

struct Size {
  std::int32_t width = 0;
  std::int32_t height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// One piece of user input, as the display reports it to the runtime.
struct Input {
  enum class Kind {
    Press,         // a button was pressed (click, Space, Enter, Alt+letter)
    Key,           // a key was pressed in the focused control; `key` holds its code
    Focus,         // the user moved the focus to `control` (Tab, Shift+Tab, a click)
    Type,          // the user changed the text of entry `control` to `text` and left it (or, for
                   // an `immediate` entry, changed it)
    NewSelection,  // the user selected row or tab `selection` of `control` (a list, a sheet)
    Heading,       // the user clicked column heading `selection` (from 1) of list `control`
    Close,         // the user or the window manager asks the window to close
    Resize,        // the outline now has `size`
    FocusLost,     // the window lost the keyboard focus
    FocusGained,   // the window got the keyboard focus
    Hidden,        // the window was minimised: nothing of it is on screen
    Shown,         // the window is on screen again after Hidden
    GiveUp,        // no further input will come: the runtime ends the event loop
  };
  Kind kind = Kind::GiveUp;
  std::int32_t control = 0;
  std::int32_t key = 0;
  std::string text;
  Size size;
  std::int32_t selection = 0;  // NewSelection: the row of a list or the tab of a sheet, from 1
};

// One size of a program's icon: four bytes a pixel (red, green, blue, alpha), row by row.
struct IconImage {
  std::int32_t width = 0;
  std::int32_t height = 0;
  const std::uint8_t* rgba = nullptr;  // width * height * 4 bytes
};

// Who the program is, for the desktop: the name its windows carry as their class (the desktop
// entry's StartupWMClass matches it), and its icon in several sizes, smallest first, whose pixels
// must outlive the display. The Win32 display takes neither: a Windows program's icon is its icon
// resource 1, which the window class carries.
struct ProgramIdentity {
  std::string name;
  std::vector<IconImage> icons;
};

struct MessageBoxRequest {
  std::string text;
  std::string caption;
  Image icon = Image::None;
  std::int32_t buttons = 0;  // a sum of the runtime's button values
  std::int32_t defaultButton = 0;
  std::uintptr_t owner = 0;  // the window the box is modal to (the runtime's current one); 0 = none
};

// A file for the user to choose in the platform's own dialog: one to read (Open) or one to write
// (Save, which asks before a file that exists is written over).
struct FileChoiceRequest {
  enum class Purpose { Open, Save };
  Purpose purpose = Purpose::Open;
  std::string caption;
  std::string kind;       // what the files are, as the dialog's filter names them ("CSV files")
  std::string pattern;    // the names they have ("*.csv")
  std::string suggested;  // Save: the file name offered; empty = none
  std::string folder;     // the folder the dialog opens in (UTF-8); empty = the platform's choice
  std::uintptr_t owner = 0;  // the window the dialog is modal to; 0 = none
};

class DisplayDriver {
 public:
  virtual ~DisplayDriver() = default;

  virtual void SetProgramIdentity(const ProgramIdentity& /*identity*/) {}

  // Shows a window and answers its system handle (nonzero), the value of PropWindowHandle.
  virtual std::uintptr_t OpenWindow(const WindowDefinition& definition) = 0;
  virtual void CloseWindow(std::uintptr_t /*window*/) {}
  // The size of the window's outline in device pixels.
  virtual Size OutlineSize(std::uintptr_t window) = 0;
  // Where the window's outline is on the screen, and its size.
  virtual ScreenPlace WindowPlace(std::uintptr_t window) {
    const Size size = OutlineSize(window);
    return {0, 0, size.width, size.height};
  }
  // Moves and sizes the window's outline to `place`, which the runtime has fitted to the screen.
  virtual void PlaceWindow(std::uintptr_t /*window*/, const ScreenPlace& /*place*/) {}
  // Whether the window is maximised; its place then is the maximised one, and NormalPlace says
  // where it goes when the user gives it back its own size.
  virtual bool IsMaximised(std::uintptr_t /*window*/) { return false; }
  virtual ScreenPlace NormalPlace(std::uintptr_t window) { return WindowPlace(window); }
  // Maximises the window, keeping its place as the one it goes back to.
  virtual void Maximise(std::uintptr_t /*window*/) {}
  // The part of the screen that windows may take (without panels and task bars), of the screen
  // that holds `place` or is nearest to it.
  virtual ScreenPlace ScreenArea(const ScreenPlace& /*place*/) { return {0, 0, 1 << 30, 1 << 30}; }
  virtual void SetFocus(std::uintptr_t /*window*/, std::int32_t /*control*/) {}
  virtual void SetControlText(std::uintptr_t /*window*/, std::int32_t /*control*/,
                              const std::string& /*text*/) {}
  // A list now has `count` rows; `text` gives row `row`'s text (from 1), its columns separated by
  // '\t' (a list's text holds its column headings the same way, empty = no headings). A list asks
  // `text` only for the rows it shows, each time it paints them, so that its cost is that of its
  // rows on screen whatever the count; `text` works until the list's rows are set again or its
  // window closes.
  virtual void SetListRows(std::uintptr_t /*window*/, std::int32_t /*control*/,
                           std::int32_t /*count*/, const RowText& /*text*/) {}
  // Marks heading `column` (from 1; 0 = none) of a list as the one its rows are sorted by, going
  // up or, `down`, the other way.
  virtual void SetSortMark(std::uintptr_t /*window*/, std::int32_t /*control*/,
                           std::int32_t /*column*/, bool /*down*/) {}
  // The widths in the display's pixels of a list's columns but the last, which takes what is left
  // of the list. Until the user drags a heading's edge or the widths are set, the list fits them to
  // its texts (column_widths.h); after that it keeps them, whatever rows it is given, until its
  // headings change. Setting takes one width per column but the last, each kept within
  // ColumnWidthWithin's bounds; any other count is ignored.
  virtual std::vector<std::int32_t> ColumnWidths(std::uintptr_t /*window*/,
                                                 std::int32_t /*control*/) {
    return {};
  }
  virtual void SetColumnWidths(std::uintptr_t /*window*/, std::int32_t /*control*/,
                               const std::vector<std::int32_t>& /*widths*/) {}
  // True once the list keeps its widths (the user dragged an edge, or they were set); false while
  // it fits them to its texts.
  virtual bool ColumnWidthsChosen(std::uintptr_t /*window*/, std::int32_t /*control*/) {
    return false;
  }
  // Selects row `selection` of a list or tab `selection` of a sheet, from 1; 0 = none.
  virtual void SetSelection(std::uintptr_t /*window*/, std::int32_t /*control*/,
                            std::int32_t /*selection*/) {}
  // The most bytes of UTF-8 text that entry or text `control` takes from the user; 0 = no limit.
  // At the limit typing stops, and a paste is cut where it would split a character (FitTyped).
  virtual void SetTextLimit(std::uintptr_t /*window*/, std::int32_t /*control*/,
                            std::int32_t /*bytes*/) {}
  // Marks entry or text `control` as showing a value cut to fit (PropCut), or takes the mark away.
  virtual void SetCutMark(std::uintptr_t /*window*/, std::int32_t /*control*/, bool /*cut*/) {}
  // Redraws one control, or every control for 0.
  virtual void Redraw(std::uintptr_t /*window*/, std::int32_t /*control*/) {}
  // Makes `region` the window's outline; null gives back the full rectangle.
  virtual void SetOutline(std::uintptr_t /*window*/, std::unique_ptr<Region> /*region*/) {}

  // The window that takes the user's input; the program's other windows are blocked, as a modal
  // dialog blocks its parent. The runtime decides: before each WaitInput it names the window whose
  // loop waits, and as a window closes the window whose loop runs innermost then, or 0 when no
  // loop runs (every window takes input). A window opened later takes input until the next call.
  virtual void SetInputWindow(std::uintptr_t /*window*/) {}
  // Waits for the next input for the window.
  virtual Input WaitInput(std::uintptr_t window) = 0;

  // Modal; answers the value of the button pressed, 0 when the box was closed without one.
  virtual std::int32_t ShowMessageBox(const MessageBoxRequest& request) = 0;
  // Modal; answers the chosen file's path in UTF-8, empty when the user chose none.
  virtual std::string ChooseFile(const FileChoiceRequest& /*request*/) { return {}; }
  virtual void Beep(std::int32_t /*frequency*/, std::int32_t /*duration*/) {}
  virtual void SetCursor(Cursor /*cursor*/) {}
};

// The longest start of `text` that takes at most `room` bytes and ends on a character's end: what
// an entry at its limit takes of what the user typed or pasted.
std::string_view FitTyped(std::string_view text, std::int32_t room);

// The display the runtime uses; programs and tests choose it before the first window opens.
void UseDisplay(std::unique_ptr<DisplayDriver> driver);
bool HasDisplay();
// The chosen display; without one it says so on the standard error and aborts.
DisplayDriver& Display();

}  // namespace rt::display
