#pragma once
// Windows, the event loop and controls.
//
// A program registers its window definitions (RuntimeStartUp, or AddWindowDefinition), prepares
// one with LoadWindow, shows it with OpenWindow and runs its event loop:
//
//   EventLoopBegin();                       // the first event is now current
//   do { ... CurrentEvent() ... } while (!EventLoopStep(instruction));
//
// EventLoopStep finishes the current event (-1 ends the loop, 1 skips the runtime's default
// handling, 0 keeps it: for EvCloseWindow and EvCloseDown the window closes) and waits for the
// next; it answers true once the loop has ended. The window closes when its loop ends.
//
// Loops nest: a window opened while another window's loop handles an event (a form opened from a
// list) runs a loop of its own. Each loop has its own current event, control, accepted control and
// key code; when the inner loop ends, the outer loop's are again those of the event it was
// handling, and the inner window's close never reaches the outer loop. The inner window is modal:
// while its loop runs, the program's other windows take no input (the displays block them, as a
// dialog blocks its parent), and input for them is not kept for later.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/typed_ref.h"
#include "runtime/display/region.h"
#include "runtime/display/window_definition.h"
#include "runtime/gui/list_rows.h"

namespace rt {

class Window;  // a prepared window; see window.h

void AddWindowDefinition(WindowDefinition definition);

// Answers null (and sets ErrNoRecord) when no definition has this module and label.
std::unique_ptr<Window> LoadWindow(std::string_view module, std::string_view label);
void OpenWindow(Window& window);
// Releases the window, closing it first if it is open. Releasing null does nothing.
void FreeWindow(std::unique_ptr<Window>& window);

// Hands a region to the display of the open window with this system handle, as its outline; the
// display owns it from then on. Null gives the window back its full rectangle. Answers false when
// no open window has the handle.
bool SetWindowOutline(std::uintptr_t handle, std::unique_ptr<Region> region, bool redraw);

void EventLoopBegin();
bool EventLoopStep(std::int32_t instruction);

std::int32_t CurrentEvent();
std::int32_t CurrentControl();   // 0 = the window itself
std::int32_t AcceptedControl();  // the control of the last EvAccepted
std::int32_t FocusedControl();
std::int32_t KeyCode();
std::int32_t PressedHeading();  // the column (from 1) of the last EvHeadingPressed
void SetKeyCode(std::int32_t code);

// Gives the focus to a control. 0 accepts every value control in number order (an EvAccepted for
// each, or EvRejected for the first that rejects its value) and then posts EvCompleted if none was
// rejected.
void SelectControl(std::int32_t control);
// Redraws a control, 0 = all of them.
void DisplayControl(std::int32_t control);
// Binds a control of the current window to a program variable, which must outlive the window.
// The control shows the variable's value when it is bound and at every DisplayControl of it; what
// the user types into an entry or text, or the row chosen in a list (its first column), is stored
// into the variable, converted to its type, before the control's event arrives. An entry or text
// bound to a text variable takes no more bytes than the variable holds (TextCapacity).
void BindControl(std::int32_t control, TypedRef variable);
// The rows of a list of the current window: `count` rows whose texts `text` gives (row from 1,
// columns '\t' apart). The list asks for the rows it shows as it paints them, also while the
// program waits for input, so a list of many rows costs what its rows on screen cost; `text` must
// keep working until the list's rows are set again or its window closes. The selection
// (PropSelected) goes back to none, or for a bound list to the row that shows the variable.
void SetListRows(std::int32_t control, std::int32_t count, ListRowText text);
// The same for rows the program holds already.
void SetListRows(std::int32_t control, std::vector<std::string> rows);
// Queues an event for the current window; control 0 = the window itself.
void PostEvent(std::int32_t event, std::int32_t control);

// Event handlers run when their event arrives for the current window, before the event loop sees
// it; a nonzero answer consumes the event. A handler registered while a window is current is that
// window's, and goes when the window closes (the system may give its handle to a later window);
// one registered while none is current runs for every window.
using EventHandler = std::uint8_t (*)(void* object);
void RegisterEventHandler(std::int32_t event, EventHandler handler, void* object);
// window (a window's handle, PropWindowHandle), thread, firstControl, lastControl narrow the
// registration that is removed; 0 = any.
void UnregisterEventHandler(std::int32_t event, EventHandler handler, void* object,
                            std::uintptr_t window = 0, std::int32_t thread = 1,
                            std::int32_t firstControl = 0, std::int32_t lastControl = 0);

}  // namespace rt
