/*
 * Defines the per-thread request and response variables, the routine that zeroes them for the
 * calling thread, and the initially empty error reporter.
 */
#include "window/program_globals.h"

thread_local std::uint8_t AppRequest = 0;
thread_local std::uint8_t AppResponse = 0;
thread_local std::int32_t AppVcrRequest = 0;

std::optional<ErrorReporter> AppErrors;

void ClearThreadGlobals() {
  AppRequest = 0;
  AppResponse = 0;
  AppVcrRequest = 0;
}

rt::ThreadGlobal ProgramThreadGlobals() {
  return {"AppRequest, AppResponse, AppVcrRequest", ClearThreadGlobals};
}
