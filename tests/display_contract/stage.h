#pragma once
// A display under test and a user at it. The user acts through the display's own road for input
// (the headless display's script, synthetic X events, the system's input messages, a screen
// reader's calls on the accessibility bus) and reads back what the display applied where the
// system keeps it. Each display has one stage, and one test program runs the contract's cases
// over it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/display/display_driver.h"

namespace contract {

// What a stage's user can do beyond the acts every display takes. A case that needs a capability
// that a stage lacks is skipped, naming it.
enum class Capability {
  Keyboard,       // keys (Press, Alt)
  ActsDuringBox,  // acts while a message box shows
  Frame,          // acts on the window's frame (Resize, Minimise, Restore)
  Headings,       // clicks on a list's column headings (ClickHeading)
  HeadingEdges,   // drags the edge between two headings (DragHeadingEdge)
};
const char* NameOf(Capability capability);

enum class Key { Tab, ShiftTab, Down, Right, Enter, Escape, Delete, F1 };

class Stage {
 public:
  virtual ~Stage() = default;

  virtual rt::display::DisplayDriver& Display() = 0;
  virtual bool Can(Capability capability) const = 0;

  // The user's acts on `window`, which is open. They reach the display in the order asked, each
  // by the time the display waits in the next WaitInput at the latest, and before the close
  // request that AskToClose asks for after them; the next WaitInput of the window that takes one
  // reports it. (A user who acts through a screen reader waits for the display's answer, which
  // the display gives only inside its calls.)
  //
  // Types `text` into entry `control`, which has the focus.
  virtual void Type(std::uintptr_t window, std::int32_t control, const std::string& text) = 0;
  // Presses keys in the window, which has the keyboard focus. [Keyboard]
  virtual void Press(std::uintptr_t window, const std::vector<Key>& keys) = 0;
  // Alt with `letter`. [Keyboard]
  virtual void Alt(std::uintptr_t window, char letter) = 0;
  // Clicks button `control`, laid out in `window` from `definition`.
  virtual void Click(std::uintptr_t window, const rt::WindowDefinition& definition,
                     std::int32_t control) = 0;
  // Clicks the first column heading of list `control`, laid out in `window` from `definition`.
  virtual void ClickHeading(std::uintptr_t window, const rt::WindowDefinition& definition,
                            std::int32_t control) = 0;
  // Drags the right edge of the first column heading of list `control` (which has more than one
  // column), laid out in `window` from `definition`, `by` pixels to the right. [HeadingEdges]
  virtual void DragHeadingEdge(std::uintptr_t window, const rt::WindowDefinition& definition,
                               std::int32_t control, std::int32_t by) = 0;
  // Moves the selection of list `control`, which has the focus and no row selected, down to row
  // `row` (from 1).
  virtual void SelectRow(std::uintptr_t window, std::int32_t control, std::int32_t row) = 0;
  // Moves the selection of sheet `control`, which has the focus and its first tab selected, to
  // tab `tab` (from 1).
  virtual void SelectTab(std::uintptr_t window, std::int32_t control, std::int32_t tab) = 0;
  // Drags the window's frame to make its outline `size` pixels.
  virtual void Resize(std::uintptr_t window, rt::display::Size size) = 0;
  virtual void Minimise(std::uintptr_t window) = 0;
  virtual void Restore(std::uintptr_t window) = 0;
  // The close request of the window's frame or window manager.
  virtual void AskToClose(std::uintptr_t window) = 0;
  // While the next message box, captioned `caption`, shows: clicks button `control` of `window`
  // behind it (as Click does), then presses Enter in the box. DoneWithBox waits for these acts
  // and answers what went wrong on the way, empty when nothing did. [ActsDuringBox]
  virtual void DuringBox(const std::string& caption, std::uintptr_t window,
                         const rt::WindowDefinition& definition, std::int32_t control) = 0;
  virtual std::string DoneWithBox() = 0;

  // The outline the window has on the screen; nullopt = its full rectangle.
  virtual std::optional<rt::Region> Outline(std::uintptr_t window) = 0;
};

struct StageRow {
  const char* name;
  // A new stage with a display of its own; null, with the reason in `whyNot`, when the display
  // cannot be opened here.
  std::function<std::unique_ptr<Stage>(std::string* whyNot)> make;
};

inline void PrintTo(const StageRow& row, std::ostream* out) {
  *out << row.name;
}

// The stage of the display that this test program runs over, defined by its stage file.
StageRow TheStage();

}  // namespace contract
