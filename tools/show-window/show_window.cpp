// show-window LABEL [ROW...]: shows the program's window with this label on the platform's display,
// fills each of its lists with the rows given (columns '\t' apart), and prints the user's input,
// one line each, until the window is asked to close. For looking at the windows that the program
// prepares but seldom shows, on every platform the same way.

#include <iostream>
#include <string>
#include <vector>

#include "app/resources/window_definitions.h"
#include "runtime/display/platform_display.h"

namespace {

using rt::display::Input;

void Print(const Input& input) {
  switch (input.kind) {
    case Input::Kind::Press:
      std::cout << "press " << input.control;
      break;
    case Input::Kind::Key:
      std::cout << "key " << input.control << ' ' << input.key;
      break;
    case Input::Kind::Focus:
      std::cout << "focus " << input.control;
      break;
    case Input::Kind::Type:
      std::cout << "type " << input.control << ' ' << input.text;
      break;
    case Input::Kind::NewSelection:
      std::cout << "select " << input.control << ' ' << input.selection;
      break;
    case Input::Kind::Heading:
      std::cout << "heading " << input.control << ' ' << input.selection;
      break;
    case Input::Kind::Close:
      std::cout << "close";
      break;
    case Input::Kind::Resize:
      std::cout << "resize " << input.size.width << ' ' << input.size.height;
      break;
    case Input::Kind::FocusLost:
      std::cout << "focus-lost";
      break;
    case Input::Kind::FocusGained:
      std::cout << "focus-gained";
      break;
    case Input::Kind::Hidden:
      std::cout << "hidden";
      break;
    case Input::Kind::Shown:
      std::cout << "shown";
      break;
    case Input::Kind::GiveUp:
      std::cout << "give-up";
      break;
  }
  std::cout << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: show-window LABEL [ROW...]\nlabels:";
    for (const rt::WindowDefinition& window : ProgramWindows()) std::cerr << ' ' << window.label;
    std::cerr << '\n';
    return 2;
  }
  const std::string label = argv[1];
  const std::vector<std::string> rows(argv + 2, argv + argc);
  const std::vector<rt::WindowDefinition> windows = ProgramWindows();
  const rt::WindowDefinition* definition = nullptr;
  for (const rt::WindowDefinition& window : windows) {
    if (window.label == label) definition = &window;
  }
  if (definition == nullptr) {
    std::cerr << "show-window: the program has no window labelled \"" << label << "\"\n";
    return 2;
  }
  std::string whyNot;
  std::unique_ptr<rt::display::DisplayDriver> display = rt::display::OpenPlatformDisplay(&whyNot);
  if (!display) {
    std::cerr << "show-window: cannot open a display: " << whyNot << '\n';
    return 1;
  }
  const std::uintptr_t window = display->OpenWindow(*definition);
  for (const rt::ControlDefinition& control : definition->controls) {
    if (control.type == rt::CtlList) {
      display->SetListRows(window, control.number, static_cast<std::int32_t>(rows.size()),
                           rt::display::HeldRows(rows));
    }
  }
  std::cout << "open " << label << std::endl;
  for (;;) {
    const Input input = display->WaitInput(window);
    Print(input);
    if (input.kind == Input::Kind::Close || input.kind == Input::Kind::GiveUp) break;
  }
  display->CloseWindow(window);
  return 0;
}
