// kavrin-records: keeps a reading list in the user's data folder. No command line; exit code 0 on
// every path. The build links the display of its platform.

#include "program_icon.h"
#include "records/records_program.h"
#include "window/program_shell.h"

int main() {
  return RunOnPlatformDisplay(
      {.name = "kavrin-records",
       .iconPngs = {program_icon::kIconPngs.begin(), program_icon::kIconPngs.end()}},
      RecordsProgramEntry);
}
