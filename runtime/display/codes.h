#pragma once
// The runtime's codes for events, properties, buttons and keys.

#include <cstdint>

namespace rt {

enum Event : std::int32_t {
  EvAccepted = 1,
  EvNewSelection = 2,
  EvAlertKey = 15,
  EvRejected = 26,
  EvSelected = 257,
  EvCloseWindow = 513,
  EvCloseDown = 514,
  EvOpenWindow = 515,
  EvLoseFocus = 517,
  EvGainFocus = 518,
  EvCompleted = 549,
  EvSized = 561,
  EvHeadingPressed = 600,  // a column heading of a list was clicked (PressedHeading says which)
};

enum Property : std::int32_t {
  PropText = 31744,  // a window's caption, a control's text
  PropControlType = 31745,
  PropWidth = 31748,  // of a window: its outline in device pixels
  PropHeight = 31749,
  PropSelected = 31850,      // of a list: its selected row; of a sheet: its selected tab (from 1)
  PropWindowHandle = 31894,  // the system's handle of the window
  PropRefreshHeld = 31898,   // set while the window's redraws are held back (e.g. minimised)
  // Of an entry or text: set while it shows a value cut to fit its variable, which the file holds
  // whole. The display marks the control; the user's typing into it clears the mark, since the
  // typed value is then the one that is written.
  PropCut = 31902,
  // Of a list: the column (from 1) whose heading is marked as the one the rows are sorted by,
  // negative when they go the other way (down); 0 = none.
  PropSortedBy = 31903,
  PropAlertKey = 32006,  // indexed: the key in one of a control's alert slots (1 to 255)
};

enum Button : std::int32_t {
  ButtonOk = 1,
  ButtonYes = 2,
  ButtonNo = 4,
  ButtonCancel = 64,
};

// Key codes, the system's virtual-key numbers. A mouse button's release carries KeyReleased on top
// of its press code. Displays report what the focused control leaves of Enter, Escape and Delete,
// the function keys and the right mouse button pressed in a control, and a double-click on a
// list's row.
enum KeyCode : std::int32_t {
  KeyMouseRight = 2,
  KeyEnter = 13,
  KeyEscape = 27,
  KeyDelete = 46,
  KeyF1 = 112,  // F1 to F12 are 112 to 123
  KeyF12 = 123,
  KeyReleased = 128,
  KeyMouseRightUp = KeyMouseRight | KeyReleased,  // 130
  KeyMouseLeftTwice = 257,                        // a double-click: 256 on the left button's 1
};

}  // namespace rt
