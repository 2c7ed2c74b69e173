// The platform display of a Linux program: the Qt or the desktop (FLTK) display, as
// ChooseDesktopDisplay decides from the environment.

#include <cstdlib>

#include "runtime/display/desktop/open_desktop_display.h"
#include "runtime/display/display_choice.h"
#include "runtime/display/platform_display.h"
#include "runtime/display/qt/open_qt_display.h"

namespace rt::display {

std::unique_ptr<DisplayDriver> OpenPlatformDisplay(std::string* whyNot) {
  const std::optional<DesktopDisplayKind> kind =
      ChooseDesktopDisplay(std::getenv("KAVRIN_DISPLAY"), std::getenv("WAYLAND_DISPLAY"), whyNot);
  if (!kind) return nullptr;
  return *kind == DesktopDisplayKind::Qt ? OpenQtDisplay(whyNot) : OpenDesktopDisplay(whyNot);
}

}  // namespace rt::display
