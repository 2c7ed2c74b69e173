// A display module whose display finds no window system, built for the interface the build names.

#include "runtime/display/display_module.h"

extern "C" std::uint32_t kavrin_open_display_module(
    std::uint32_t interfaceVersion, std::unique_ptr<rt::display::DisplayDriver>* driver,
    std::string* whyNot) {
  if (interfaceVersion != rt::display::kDisplayInterface) return rt::display::kDisplayInterface;
  driver->reset();
  *whyNot = "the stand-in finds no window system";
  return rt::display::kDisplayInterface;
}
