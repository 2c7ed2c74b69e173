// kavrin-records: keeps a reading list, in a SQLite file of the user's data folder or on a
// PostgreSQL server: --database=LOCATION names either (books_on_disk.h). Exit code 0 on every path.
// The build links the display of its platform.

#include <iostream>
#include <string_view>

#include "program_icon.h"
#include "records/records_program.h"
#include "window/program_shell.h"

int main(int argc, char** argv) {
  constexpr std::string_view kDatabase = "--database=";
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.starts_with(kDatabase)) {
      SetRecordsDatabase(std::string(argument.substr(kDatabase.size())));
    } else {
      // Not echoed: a mistyped option could hold a password.
      std::cerr << "kavrin-records: argument " << i << " is not --database=LOCATION; ignored\n";
    }
  }
  return RunOnPlatformDisplay(
      {.name = "kavrin-records",
       .icons = {program_icon::kIcons.begin(), program_icon::kIcons.end()}},
      RecordsProgramEntry);
}
