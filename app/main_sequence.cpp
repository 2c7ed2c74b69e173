#include "app/main_sequence.h"

#include "app/main_window.h"
#include "app/module_routines.h"
#include "app/program_globals.h"
#include "app/resources/window_definitions.h"
#include "files/file_module.h"

namespace {

// The program's hooks; this program needs none of them to do anything.
void FirstStartHook() {}
void SecondStartHook() {}
void StopHook() {}

}  // namespace

rt::Program KavrinProgram() {
  return {.modules = {MainModuleRoutine, FileModuleRoutine, EditInPlaceModuleRoutine},
          .threadGlobals = {{"AppRequest, AppResponse, AppVcrRequest", ClearThreadGlobals}},
          .windows = ProgramWindows()};
}

void ProgramEntry() {
  rt::RuntimeStartUp(KavrinProgram(), 0);
  if (rt::CheckRuntimeVersion(261, 2, 0) == 0) {
    rt::ExitProgram(0);
    return;  // reached only when a test observes the ending
  }
  MainSequence();
  rt::RuntimeCloseDown();
  rt::ExitProgram(0);
}

void MainSequence() {
  rt::EnterMainCode();
  AppErrors->Start();
  // The file module names the procedures that use a file through the program's reporter.
  FileUseLog.ERRS = &*AppErrors;
  AppSettings->Start("kavrin.INI");
  RunStartHooks();
  MainWindowProc();
  AppSettings->OnShutdown();
  AppSettings->Stop();
  RunStopHooks();
  FileUseLog.ERRS = nullptr;
  AppErrors->Stop();
}

void RunStartHooks() {
  FirstStartHook();
  SecondStartHook();
}

void RunStopHooks() {
  StopHook();
}
