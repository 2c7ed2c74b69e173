#include "window/program_shell.h"

#include "files/file_module.h"
#include "window/program_globals.h"

void RunProgram(const rt::Program& program, void (*sequence)()) {
  if (!rt::display::HasDisplay()) {
    rt::HaltProgram(0, "no display");
    return;  // reached only when a test observes the ending
  }
  rt::RuntimeStartUp(program, 0);
  if (rt::CheckRuntimeVersion(261, 2, 0) == 0) {
    rt::ExitProgram(0);
    return;  // reached only when a test observes the ending
  }
  sequence();
  rt::RuntimeCloseDown();
  rt::ExitProgram(0);
}

void RunProgramSequence(void (*work)()) {
  rt::EnterMainCode();
  AppErrors->Start();
  // The file module names the procedures that use a file through the program's reporter.
  FileUseLog.ERRS = &*AppErrors;
  work();
  FileUseLog.ERRS = nullptr;
  AppErrors->Stop();
}
