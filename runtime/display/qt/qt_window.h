#pragma once
// A top-level window laid out from its definition: caption, wallpaper tiled behind the controls,
// and every control kind (made by MakeQtControl), all in dialog units of the window's font. A
// control placed inside another one is a child of its holder's widget. The window is resizable;
// each control follows the edges it is anchored to. What the user does is queued as Input for the
// runtime, as the desktop display queues it:
//   Press         a click, Space or Enter on the focused button, Alt with a button's letter
//   Focus         Tab and Shift+Tab (control order, leaving out `skip` controls), a click, Alt with
//                 a prompt's letter (the control after it) or a group's (the first inside it)
//   Type          an entry or text is left with changed text, and before any Press, Close,
//                 FocusLost or Hidden
//   NewSelection  a list's row or a sheet's tab was chosen (Alt with a tab's letter too)
//   Key           F1 to F12 in the focused control; Enter, Escape and Delete that it leaves; the
//                 right mouse button pressed and released over a control (which takes the focus
//                 first, where it can); a double-click on a list's row
//   Close         the close button, Alt+F4, or the window manager's close request
//   Resize        the window has a new size (the outline's size, in device pixels)
//   FocusLost / FocusGained   the window lost or regained the keyboard focus
//   Hidden / Shown            the window was minimised / is back on the screen
// Keys and the right button reach the window before its controls (the display hands it every
// user event of its widgets: TakeUserEvent). A window told that it takes no input (another
// window's loop runs) ignores the user.
//
// Its outline: on X the display gives the server the window's shape itself (in the server's
// pixels), and a window only masks itself where the display cannot. Where the window system has
// no shapes (Wayland) the window is translucent, paints its background only inside the outline, and
// the mask limits where it takes input; while outlined it has no frame of its own (the toolkit
// draws a Wayland window's caption itself), so that the outline is all the user sees of it.

#include <QPixmap>
#include <QPoint>
#include <QRegion>
#include <QWidget>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/anchored_place.h"
#include "runtime/display/control_host.h"
#include "runtime/display/display_driver.h"
#include "runtime/display/input_order.h"
#include "runtime/display/qt/dialog_font.h"
#include "runtime/display/qt/qt_control.h"
#include "runtime/display/window_definition.h"

class QKeyEvent;
class QMouseEvent;

namespace rt::display {

class QtWindow final : public QWidget, public ControlHost {
 public:
  // `painted` windows paint their outline themselves (the window system takes no shapes).
  QtWindow(const WindowDefinition& definition, const QtDialogFont& font, bool painted);
  ~QtWindow() override;

  std::deque<Input>& Inputs() { return order_.Inputs(); }
  // The outline's size in device pixels.
  Size OutlineSize() const;
  // Its frame's place on the screen and its outline's size, in device pixels; Place moves and
  // sizes it so (Qt keeps it no smaller than its controls need). Wayland tells a window nothing
  // of its place, nor lets it choose one: there only the size counts.
  ScreenPlace Place() const;
  void Place(const ScreenPlace& place);
  // Where the frame goes when the window is not maximised, and its outline's size then.
  ScreenPlace NormalPlace() const;
  std::vector<std::int32_t> ColumnWidths(std::int32_t control);
  void SetColumnWidths(std::int32_t control, const std::vector<std::int32_t>& widths);
  bool ColumnWidthsChosen(std::int32_t control);
  void FocusControl(std::int32_t control);
  void SetControlText(std::int32_t control, const std::string& text);
  void SetTextLimit(std::int32_t control, std::int32_t bytes);
  void SetCutMark(std::int32_t control, bool cut);
  void SetListRows(std::int32_t control, std::int32_t count, const RowText& text);
  void SetSelection(std::int32_t control, std::int32_t selection);
  void SetSortMark(std::int32_t control, std::int32_t column, bool down);
  void RedrawControl(std::int32_t control);
  void SetOutline(const Region* region);
  // False while another window's loop runs: this one then ignores the user.
  void TakeInput(bool takes);
  // A user event for `target`, one of this window's widgets, before the widget has it; true when
  // the window took it (the widget then never sees it).
  bool TakeUserEvent(QWidget* target, QEvent* event);
  // The keyboard focus moved inside the program.
  void FocusMoved() { order_.SyncFocus(); }

  // ControlHost
  void ControlPressed(std::int32_t number) override;
  void SelectionChanged(std::int32_t number, std::int32_t selection) override;
  void KeyPressed(std::int32_t number, std::int32_t key) override;
  void HeadingPressed(std::int32_t number, std::int32_t column) override;
  void TextChanged(std::int32_t number) override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // The keys the focused control left: Enter, Escape and Delete are the program's to use.
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QtControl* Find(std::int32_t control);
  // The innermost control whose widget is or holds `widget`; null when none does.
  QtControl* Holding(const QWidget* widget);
  // The control that holds the keyboard focus; null when none does.
  QtControl* FocusedControl();
  static bool Reachable(QtControl& control);
  // Focuses the first reachable control from `index` on (control order) that `accept` allows.
  template <typename Accept>
  bool FocusFirst(std::size_t index, Accept accept);
  void MoveFocus(bool backward);
  void FocusAtStart();
  bool TakeKey(QKeyEvent& key);
  bool AltLetter(int key);
  bool CtrlTab(bool backward);
  bool RightButton(QWidget* target, QMouseEvent& mouse);
  void NameFromPrompts();
  void KeyboardFocus(bool has);
  // Where the window paints its outline, an outlined window has no frame (as on Windows, the
  // outline cuts away the caption); without an outline the frame comes back.
  void Reframe(bool framed);
  // Where the window paints its outline, its controls paint only inside it too (a top-level
  // window's mask clips no child there).
  void ClipControls();
  // Puts every control where its anchors say for the window's present size.
  void PlaceControls();

  QPixmap wallpaper_;
  std::vector<std::unique_ptr<QtControl>> controls_;  // in control order
  std::vector<PixelRect> places_;  // each control's place in the window of its designed size
  int designedWidth_ = 0;
  int designedHeight_ = 0;
  std::optional<QRegion> outline_;  // in Qt's pixels; none = the whole window
  // How far the frame reaches above and left of the outline while the window is not maximised
  // (a maximised window's frame may be thinner): what NormalPlace takes off Qt's normal geometry.
  QPoint normalFrame_;
  ToolkitControls<QtControl> orderControls_{controls_, [this] { return FocusedControl(); }};
  InputOrder order_{orderControls_};
  bool painted_ = false;
  bool reframing_ = false;  // the window is made again with or without its frame
};

}  // namespace rt::display
