#pragma once
// The system's file dialogs (GetOpenFileNameW and GetSaveFileNameW).

#include <string>

#include "runtime/display/display_driver.h"
#include "runtime/display/win32/win32_system.h"

namespace rt::display {

// Modal to `owner` (null: to no window); the chosen file's path in UTF-8, empty when the user
// chose none.
std::string RunSystemFileDialog(const FileChoiceRequest& request, HWND owner);

}  // namespace rt::display
