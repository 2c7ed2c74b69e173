#include "tests/display_contract/stage.h"

namespace contract {

const char* NameOf(Capability capability) {
  switch (capability) {
    case Capability::Keyboard:
      return "keyboard (its input names controls, not keys)";
    case Capability::ActsDuringBox:
      return "acts while a message box shows (its script waits while one does)";
  }
  return "?";
}

}  // namespace contract
