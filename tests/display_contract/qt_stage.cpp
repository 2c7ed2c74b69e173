// The Qt display, on the X server of the stage for displays on X.

#include <cstdlib>

#include "runtime/display/qt/open_qt_display.h"
#include "tests/display_contract/x_stage.h"

namespace contract {

StageRow TheStage() {
  return XStage("Qt", [](std::string* whyNot) {
    // On the stage's X server, even where the tests run in a Wayland session.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    return rt::display::OpenQtDisplay(whyNot);
  });
}

}  // namespace contract
