#pragma once
// The program-wide objects and the per-thread globals.

#include <cstdint>
#include <optional>

#include "errors/error_reporter.h"
#include "settings/settings_file.h"

// The request for the next window procedure, the response of the last one, and the pending
// record-navigation request. One copy per thread.
extern thread_local std::uint8_t AppRequest;
extern thread_local std::uint8_t AppResponse;
extern thread_local std::int32_t AppVcrRequest;

// The program's error reporter and settings file. Their storage exists, empty, from the start;
// MainModuleRoutine gives them their operations (constructs them), and the main sequence starts
// and stops them.
extern std::optional<ErrorReporter> AppErrors;
extern std::optional<SettingsFile> AppSettings;

// Clears the calling thread's copies of the per-thread globals.
void ClearThreadGlobals();
