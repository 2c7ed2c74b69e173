#pragma once
// The framework's program-wide objects and per-thread globals, the same for every program on it:
// window procedures hand requests and responses through them and raise through the reporter.

#include <cstdint>
#include <optional>

#include "errors/error_reporter.h"
#include "runtime/program/program.h"

// The request for the next window procedure, the response of the last one, and the pending
// record-navigation request. One copy per thread.
extern thread_local std::uint8_t AppRequest;
extern thread_local std::uint8_t AppResponse;
extern thread_local std::int32_t AppVcrRequest;

// The program's error reporter. Its storage exists, empty, from the start; the program's module
// routine constructs it, and the program's sequence (RunProgramSequence) starts and stops it.
extern std::optional<ErrorReporter> AppErrors;

// Clears the calling thread's copies of the per-thread globals.
void ClearThreadGlobals();
// The per-thread globals as the runtime is told of them.
rt::ThreadGlobal ProgramThreadGlobals();
