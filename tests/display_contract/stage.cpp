/*
 * Turns each capability into a fixed phrase, its reason in brackets chosen by capability alone,
 * not by the stage lacking it.
 */
#include "tests/display_contract/stage.h"

namespace contract {

const char* NameOf(Capability capability) {
  switch (capability) {
    case Capability::Keyboard:
      return "keyboard (its input names controls, not keys)";
    case Capability::ActsDuringBox:
      return "acts while a message box shows (its script waits while one does)";
    case Capability::Frame:
      return "frame to resize or minimise with (no seat to drag or click it)";
    case Capability::Headings:
      return "clicks on headings (a screen reader reaches a list's rows, not its headings)";
    case Capability::HeadingEdges:
      return "drags of a heading's edge (a screen reader reaches a list's rows, not its headings)";
  }
  // Reached only by a value outside the enumerators, such as a cast integer; callers still get a
  // printable string.
  return "?";
}

}  // namespace contract
