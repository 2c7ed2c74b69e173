#pragma once
// The records program's program-wide objects and per-thread globals.

#include <cstdint>
#include <optional>

#include "errors/error_reporter.h"

// The request for the next window procedure, the response of the last one, and the pending
// record-navigation request. One copy per thread.
extern thread_local std::uint8_t AppRequest;
extern thread_local std::uint8_t AppResponse;
extern thread_local std::int32_t AppVcrRequest;

// The program's error reporter: constructed by the module routine, started by the main sequence.
extern std::optional<ErrorReporter> AppErrors;

// Clears the calling thread's copies of the per-thread globals.
void ClearThreadGlobals();
