// Apart from the rest of the shell, so that only a program's entry point needs the platform's
// display linked in; tests link the framework without one.

#include <iostream>

#include "runtime/display/platform_display.h"
#include "window/program_shell.h"

int RunOnPlatformDisplay(const rt::display::ProgramIdentity& identity, void (*entry)()) {
  std::string whyNot;
  auto display = rt::display::OpenPlatformDisplay(&whyNot);
  if (!display) {
    std::cerr << identity.name << ": cannot open a display: " << whyNot << '\n';
    return 0;
  }
  display->SetProgramIdentity(identity);
  rt::display::UseDisplay(std::move(display));
  entry();
  // The display closes before the process ends, while the toolkit it draws with is whole.
  rt::display::UseDisplay(nullptr);
  return 0;
}
