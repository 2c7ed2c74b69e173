// kavrin: no command line; exit code 0 on every path. The build links the display of its platform.

#include <iostream>

#include "app/main_sequence.h"
#include "program_icon.h"
#include "runtime/display/platform_display.h"

int main() {
  std::string whyNot;
  auto display = rt::display::OpenPlatformDisplay(&whyNot);
  if (!display) {
    std::cerr << "kavrin: cannot open a display: " << whyNot << '\n';
    return 0;
  }
  display->SetProgramIdentity(
      {.name = "kavrin",
       .iconPngs = {program_icon::kIconPngs.begin(), program_icon::kIconPngs.end()}});
  rt::display::UseDisplay(std::move(display));
  ProgramEntry();
  return 0;
}
