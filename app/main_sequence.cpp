/*
 * Gives the runtime the program's description, then runs the main window between the settings
 * file's start and stop, with empty hooks around the window.
 */
#include "app/main_sequence.h"

#include "app/main_window.h"
#include "app/module_routines.h"
#include "app/program_globals.h"
#include "app/resources/window_definitions.h"
#include "files/file_module.h"
#include "window/program_shell.h"

namespace {

// The program's hooks; this program needs none of them to do anything.
void FirstStartHook() {}
void SecondStartHook() {}
void StopHook() {}

}  // namespace

rt::Program KavrinProgram() {
  return {.modules = {MainModuleRoutine, FileModuleRoutine, EditInPlaceModuleRoutine},
          .threadGlobals = {ProgramThreadGlobals()},
          .windows = ProgramWindows()};
}

void ProgramEntry() {
  RunProgram(KavrinProgram(), MainSequence);
}

void MainSequence() {
  RunProgramSequence([] {
    // AppSettings is empty until MainModuleRoutine emplaces it, so the module routines must have
    // run before this dereference.
    AppSettings->Start("kavrin.INI");
    RunStartHooks();
    MainWindowProc();
    AppSettings->OnShutdown();
    AppSettings->Stop();
    RunStopHooks();
  });
}

void RunStartHooks() {
  FirstStartHook();
  SecondStartHook();
}

void RunStopHooks() {
  StopHook();
}
