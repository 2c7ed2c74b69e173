// The desktop display, on the X server of the stage for displays on X.

#include "runtime/display/desktop/open_desktop_display.h"
#include "tests/display_contract/x_stage.h"

namespace contract {

StageRow TheStage() {
  return XStage("Desktop", rt::display::OpenDesktopDisplay);
}

}  // namespace contract
