#pragma once
// The program's own program-wide object, beside the framework's (window/program_globals.h).

#include <optional>

#include "settings/settings_file.h"
#include "window/program_globals.h"

// The program's settings file. Its storage exists, empty, from the start; MainModuleRoutine gives
// it its operations (constructs it), and the main sequence starts and stops it.
extern std::optional<SettingsFile> AppSettings;
