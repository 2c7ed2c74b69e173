// kavrin: no command line; exit code 0 on every path. The build links the display of its platform.

#include "app/main_sequence.h"
#include "program_icon.h"
#include "window/program_shell.h"

int main() {
  return RunOnPlatformDisplay(
      {.name = "kavrin",
       .icons = {program_icon::kIcons.begin(), program_icon::kIcons.end()}},
      ProgramEntry);
}
