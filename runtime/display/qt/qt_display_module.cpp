// The Qt display's module entry point: the program opens libkavrin-display-qt.so only when the
// Qt display is the one chosen, so that a program on the desktop display never loads Qt.

#include "runtime/display/display_module.h"
#include "runtime/display/qt/open_qt_display.h"

extern "C" __attribute__((visibility("default"))) std::uint32_t kavrin_open_display_module(
    std::uint32_t interfaceVersion, std::unique_ptr<rt::display::DisplayDriver>* driver,
    std::string* whyNot) {
  if (interfaceVersion != rt::display::kDisplayInterface) return rt::display::kDisplayInterface;
  *driver = rt::display::OpenQtDisplay(whyNot);
  return rt::display::kDisplayInterface;
}
