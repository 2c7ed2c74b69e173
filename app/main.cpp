// kavrin: no command line; exit code 0 on every path. The build links the display of its platform.

#include "app/main_sequence.h"
#include "program_icon.h"
#include "window/program_shell.h"

int main() {
  return RunOnPlatformDisplay(
      {.name = "kavrin",
       .iconPngs = {program_icon::kIconPngs.begin(), program_icon::kIconPngs.end()}},
      ProgramEntry);
}
