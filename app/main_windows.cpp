// kavrin on Windows: no command line; exit code 0 on every path.

#include <iostream>

#include "app/main_sequence.h"
#include "runtime/display/win32/win32_display.h"

int main() {
  std::string whyNot;
  auto display = rt::display::OpenWin32Display(&whyNot);
  if (!display) {
    std::cerr << "kavrin: cannot open a display: " << whyNot << '\n';
    return 0;
  }
  rt::display::UseDisplay(std::move(display));
  ProgramEntry();
  return 0;
}
