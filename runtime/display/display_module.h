#pragma once
// A display built as a module of its own (a shared library the program opens only when it is the
// display chosen): the one entry point such a module exports, and the interface it is built for.
//
// The module's calls into the runtime resolve against the program that opens it, so the module
// and the program share one copy of the runtime's state. They must therefore be built from the
// same interface: the build gives both a fingerprint of the display's and the core's headers
// (KAVRIN_DISPLAY_INTERFACE), and a module whose fingerprint differs is refused before any C++
// object crosses between them.

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/display/display_driver.h"

namespace rt::display {

inline constexpr std::uint32_t kDisplayInterface = KAVRIN_DISPLAY_INTERFACE;

}  // namespace rt::display

// The module's factory. It answers the interface it was built for; only when that equals
// `interfaceVersion` does it touch `driver` and `whyNot`: it opens its display into *driver, or
// leaves it null with the reason in *whyNot.
extern "C" std::uint32_t kavrin_open_display_module(
    std::uint32_t interfaceVersion, std::unique_ptr<rt::display::DisplayDriver>* driver,
    std::string* whyNot);

namespace rt::display {

inline constexpr const char* kDisplayModuleFactory = "kavrin_open_display_module";
using DisplayModuleFactory = decltype(&kavrin_open_display_module);

}  // namespace rt::display
