// The platform display of a Linux program: the Qt or the desktop (FLTK) display, as
// ChooseDesktopDisplay decides from the environment. The Qt display is a module of its own,
// loaded only when it is the one chosen: a program on the desktop display never loads Qt.

#include <cstdlib>
#include <iostream>

#include "runtime/display/desktop/open_desktop_display.h"
#include "runtime/display/display_choice.h"
#include "runtime/display/linux/display_module_loader.h"
#include "runtime/display/platform_display.h"

namespace rt::display {
namespace {

// The Qt display, or where its module cannot be loaded, the desktop display on X (said in one
// line), else none.
std::unique_ptr<DisplayDriver> OpenQtOrFallBack(std::string* whyNot) {
  std::string notLoaded;
  ModuleDisplay qt = OpenQtModule(&notLoaded);
  if (qt.loaded) {
    if (!qt.driver) *whyNot = notLoaded;
    return std::move(qt.driver);
  }
  const char* x = std::getenv("DISPLAY");
  if (x == nullptr || *x == '\0') {
    *whyNot = "the Qt display cannot be loaded: " + notLoaded;
    return nullptr;
  }
  std::cerr << "kavrin: the Qt display cannot be loaded (" << notLoaded
            << "); showing the FLTK display instead\n";
  return OpenDesktopDisplay(whyNot);
}

}  // namespace

std::unique_ptr<DisplayDriver> OpenPlatformDisplay(std::string* whyNot) {
  const std::optional<DesktopDisplayKind> kind =
      ChooseDesktopDisplay(std::getenv("KAVRIN_DISPLAY"), std::getenv("WAYLAND_DISPLAY"), whyNot);
  if (!kind) return nullptr;
  return *kind == DesktopDisplayKind::Qt ? OpenQtOrFallBack(whyNot) : OpenDesktopDisplay(whyNot);
}

}  // namespace rt::display
