// kavrin-records: keeps a reading list in the user's data folder. No command line; exit code 0 on
// every path. The build links the display of its platform.

#include <iostream>

#include "program_icon.h"
#include "records/records_program.h"
#include "runtime/display/platform_display.h"

int main() {
  std::string whyNot;
  auto display = rt::display::OpenPlatformDisplay(&whyNot);
  if (!display) {
    std::cerr << "kavrin-records: cannot open a display: " << whyNot << '\n';
    return 0;
  }
  display->SetProgramIdentity(
      {.name = "kavrin-records",
       .iconPngs = {program_icon::kIconPngs.begin(), program_icon::kIconPngs.end()}});
  rt::display::UseDisplay(std::move(display));
  RecordsProgramEntry();
  return 0;
}
