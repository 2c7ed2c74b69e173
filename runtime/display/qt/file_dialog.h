#pragma once
// The file dialog of the Qt display: Qt's, which is the desktop's own where the platform gives one.

#include <string>

#include "runtime/display/display_driver.h"

class QWidget;

namespace rt::display {

// Modal over `owner` (null: over no window); the chosen file's path in UTF-8, empty when the user
// chose none.
std::string RunQtFileDialog(const FileChoiceRequest& request, QWidget* owner);

}  // namespace rt::display
