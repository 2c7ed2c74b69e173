#pragma once
// A top-level window laid out from its definition: caption, wallpaper tiled behind the controls,
// and every control kind (made by MakeControl), all in dialog units of the window's font. A
// control placed inside another one sits in its holder's group, its position still relative to
// the window. The window is resizable; each control follows the edges it is anchored to. What the
// user does is queued as Input for the runtime:
//   Press         a click, Space or Enter on the focused button, Alt with a button's letter
//   Focus         Tab and Shift+Tab (control order, leaving out `skip` controls), a click, Alt with
//                 a prompt's letter (the control after it) or a group's (the first inside it)
//   Type          an entry or text is left with changed text, and before any Press, Key, Close,
//                 FocusLost or Hidden
//   NewSelection  a list's row or a sheet's tab was chosen (Alt with a tab's letter too)
//   Key           F1 to F12 in the focused control, and Enter, Escape and Delete where it leaves
//                 them; the right mouse button pressed and released over a control (which takes
//                 the focus first, where it can); a double-click on a list's row
//   Close         the close button, Alt+F4, or the window manager's close request
//   Resize        the window has a new size (the outline's size)
//   FocusLost / FocusGained   the window lost or regained the keyboard focus
//   Hidden / Shown            the window was minimised / is back on the screen
// A window told that it takes no input (another window's loop runs) ignores the user.

#include <FL/Fl_Double_Window.H>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/anchored_place.h"
#include "runtime/display/control_host.h"
#include "runtime/display/desktop/desktop_control.h"
#include "runtime/display/desktop/dialog_font.h"
#include "runtime/display/desktop/tiled_wallpaper.h"
#include "runtime/display/display_driver.h"
#include "runtime/display/input_order.h"
#include "runtime/display/window_definition.h"

namespace rt::display {

class DesktopWindow final : public Fl_Double_Window, public ControlHost {
 public:
  DesktopWindow(const WindowDefinition& definition, const DialogFont& font);
  ~DesktopWindow() override;

  std::deque<Input>& Inputs() { return order_.Inputs(); }
  // The smallest size that shows every control.
  Size Least() const { return least_; }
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
  // The window got (true) or lost the keyboard focus; a first news of a gain only sets the state.
  void KeyboardFocus(bool has) { order_.KeyboardFocus(has); }
  // False while another window's loop runs: this one then ignores the user.
  void TakeInput(bool takes) { order_.TakeInput(takes); }
  // Makes every window that takes no input drop the user's events, keys included, which FLTK
  // hands the focused widget before its window sees them. Once per process, before any event.
  static void DropInputOfBlockedWindows();

  // ControlHost
  void ControlPressed(std::int32_t number) override;
  void SelectionChanged(std::int32_t number, std::int32_t selection) override;
  void KeyPressed(std::int32_t number, std::int32_t key) override;
  void HeadingPressed(std::int32_t number, std::int32_t column) override;
  void TextChanged(std::int32_t number) override;

  int handle(int event) override;
  void draw() override;
  void resize(int x, int y, int w, int h) override;

 private:
  static void CloseAsked(Fl_Widget* widget, void* data);
  DesktopControl* Find(std::int32_t control);
  // The innermost control whose widget is or holds `widget`; null when none does.
  DesktopControl* Holding(const Fl_Widget* widget);
  // The control that holds the keyboard focus; null when none does.
  DesktopControl* FocusedControl();
  DesktopControl* At(int x, int y);
  static bool Reachable(DesktopControl& control);
  // Focuses the first reachable control from `index` on (control order) that `accept` allows.
  template <typename Accept>
  bool FocusFirst(std::size_t index, Accept accept);
  void MoveFocus(bool backward);
  void FocusAtStart();
  bool AltLetter(int key);
  bool RightButton(int event);
  // Puts every control where its anchors say for the window's present size.
  void PlaceControls();

  std::unique_ptr<TiledWallpaper> wallpaper_;
  std::vector<std::unique_ptr<DesktopControl>> controls_;  // in control order
  std::vector<PixelRect> places_;  // each control's place in the window of its designed size
  int designedWidth_ = 0;
  int designedHeight_ = 0;
  Size least_;
  ToolkitControls<DesktopControl> orderControls_{controls_, [this] { return FocusedControl(); }};
  InputOrder order_{orderControls_};
};

}  // namespace rt::display
