#pragma once
// The file dialog of FLTK's native file chooser: the desktop's own where FLTK finds one, FLTK's
// file chooser otherwise.

#include <string>

#include "runtime/display/display_driver.h"

namespace rt::display {

// Modal; the chosen file's path in UTF-8, empty when the user chose none.
std::string RunFileDialog(const FileChoiceRequest& request);

}  // namespace rt::display
