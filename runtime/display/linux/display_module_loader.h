#pragma once
// Opens a display that is built as a module (runtime/display/display_module.h).

#include <memory>
#include <string>
#include <vector>

#include "runtime/display/display_driver.h"

namespace rt::display {

struct ModuleDisplay {
  // False, with the reason in `whyNot`, when the module is not there, does not load, or is of
  // another build. True once its factory ran: `driver` is then the display, or null (the reason
  // in `whyNot`) when the display found no window system.
  bool loaded = false;
  std::unique_ptr<DisplayDriver> driver;
};

// The module at `path`. A module that loaded stays loaded to the end of the process: its display's
// code lives in it.
ModuleDisplay OpenDisplayModule(const std::string& path, std::string* whyNot);

// Where the Qt display's module is looked for, in order: beside the program (the build tree),
// then the installed package's private library folder, found from the program's folder (the
// path from bin/ to it fixed when the program was built). Never the current folder or a place
// the environment names, which another user could fill. Empty where the program's own path is
// unknown.
std::vector<std::string> QtModulePlaces();

// The Qt display from the first of QtModulePlaces that holds a file.
ModuleDisplay OpenQtModule(std::string* whyNot);

}  // namespace rt::display
