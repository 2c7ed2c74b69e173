// A small program of the end-to-end tests: one window with a control of every kind on the desktop
// display, run through the runtime's own event loop. It prints each event the runtime delivers,
// one line each, so that a test can check what a user's keys and clicks came to:
//   focus N | accepted N [TEXT] | selection N ROW | alert N KEY | close held=0|1
//   completed | rejected N | lose-focus | gain-focus | sized
// A close request is logged and refused (so that one can be sent while the window is minimised);
// "&Save" completes the form; "&Quit" ends the run. The group's entry and text are bound to fixed
// texts of 5 bytes, so that typing stops there. The list holds 200,000 books, or as many as the
// one argument says (a screen reader's tree of a large list is long to read).

#include <charconv>
#include <cstring>
#include <iostream>
#include <string>

#include "runtime/display/codes.h"
#include "runtime/display/platform_display.h"
#include "runtime/gui/prepared_window.h"
#include "runtime/gui/properties.h"
#include "runtime/gui/window_calls.h"

namespace {

constexpr std::int32_t kName = 2;
constexpr std::int32_t kToolbar = 3;
constexpr std::int32_t kBooks = 4;
constexpr std::int32_t kSave = 11;
constexpr std::int32_t kQuit = 12;
constexpr std::int32_t kBookCount = 200'000;
constexpr std::int32_t kShortEntry = 10;
constexpr std::int32_t kShortText = 13;

char shortEntryValue[5] = {' ', ' ', ' ', ' ', ' '};
char shortTextValue[5] = {' ', ' ', ' ', ' ', ' '};

rt::WindowDefinition FormWindow() {
  using rt::ControlDefinition;
  auto control = [](std::int32_t number, std::int32_t type, const char* text, std::int32_t left,
                    std::int32_t top, std::int32_t width, std::int32_t height,
                    std::int32_t parent = 0) {
    return ControlDefinition{.number = number,
                             .type = type,
                             .text = text,
                             .left = left,
                             .top = top,
                             .width = width,
                             .height = height,
                             .parent = parent};
  };
  rt::WindowDefinition window{.module = "e2e",
                              .label = "FORM",
                              .caption = "Controls",
                              .font = "MS Sans Serif",
                              .fontSize = 8,
                              .width = 260,
                              .height = 190};
  window.controls = {
      control(1, rt::CtlPrompt, "&Name:", 6, 8, 40, 10),
      control(kName, rt::CtlEntry, "", 50, 6, 100, 12),
      control(kToolbar, rt::CtlButton, "&Toolbar", 160, 6, 50, 14),
      control(kBooks, rt::CtlList, "Title\tYear", 6, 24, 120, 60),
      control(5, rt::CtlSheet, "", 132, 24, 122, 60),
      control(6, rt::CtlTab, "&First", 0, 0, 0, 0, 5),
      control(7, rt::CtlTab, "Se&cond", 0, 0, 0, 0, 5),
      control(8, rt::CtlEntry, "", 140, 50, 100, 12, 7),
      control(9, rt::CtlGroup, "&Options", 6, 90, 248, 40),
      control(kShortEntry, rt::CtlEntry, "", 14, 106, 100, 12, 9),
      control(kShortText, rt::CtlText, "", 120, 104, 128, 22, 9),
      control(kSave, rt::CtlButton, "&Save", 150, 170, 50, 14),
      control(kQuit, rt::CtlButton, "&Quit", 204, 170, 50, 14),
  };
  window.controls[1].required = true;
  window.controls[2].skip = true;
  return window;
}

std::string Held() {
  return rt::GetProperty(0, rt::PropRefreshHeld).Text().empty() ? "0" : "1";
}

// Logs the current event; answers the instruction for EventLoopStep.
std::int32_t Log() {
  const std::int32_t control = rt::CurrentControl();
  const std::string number = std::to_string(control);
  switch (rt::CurrentEvent()) {
    case rt::EvSelected:
      std::cout << "focus " << number;
      break;
    case rt::EvAccepted:
      std::cout << "accepted " << number;
      if (rt::GetProperty(control, rt::PropControlType).Number() != rt::CtlButton) {
        std::cout << ' ' << rt::GetProperty(control, rt::PropText).Text();
      }
      break;
    case rt::EvNewSelection:
      std::cout << "selection " << number << ' '
                << rt::GetProperty(control, rt::PropSelected).Text();
      break;
    case rt::EvAlertKey:
      std::cout << "alert " << number << ' ' << rt::KeyCode();
      break;
    case rt::EvCloseWindow:
      std::cout << "close held=" << Held() << std::endl;
      return 1;  // refused: only Quit ends the run
    case rt::EvCompleted:
      std::cout << "completed";
      break;
    case rt::EvRejected:
      std::cout << "rejected " << number;
      break;
    case rt::EvLoseFocus:
      std::cout << "lose-focus";
      break;
    case rt::EvGainFocus:
      std::cout << "gain-focus";
      break;
    case rt::EvSized:
      std::cout << "sized";
      break;
    default:
      std::cout << "event " << rt::CurrentEvent() << ' ' << number;
      break;
  }
  std::cout << std::endl;
  if (rt::CurrentEvent() != rt::EvAccepted) return 0;
  if (control == kSave) rt::SelectControl(0);
  return control == kQuit ? -1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::int32_t books = kBookCount;
  if (argc == 2) {
    const auto [end, error] = std::from_chars(argv[1], argv[1] + std::strlen(argv[1]), books);
    if (error != std::errc() || *end != '\0' || books < 3) {
      std::cerr << "usage: kavrin-e2e-controls [BOOKS, at least 3]\n";
      return 1;
    }
  }
  std::string whyNot;
  auto display = rt::display::OpenPlatformDisplay(&whyNot);
  if (!display) {
    std::cerr << "cannot open a display: " << whyNot << '\n';
    return 1;
  }
  rt::display::UseDisplay(std::move(display));
  rt::AddWindowDefinition(FormWindow());
  std::unique_ptr<rt::Window> window = rt::LoadWindow("e2e", "FORM");
  rt::OpenWindow(*window);
  // Three named books, then as many as a large file holds: the list asks for the rows it shows.
  rt::SetListRows(kBooks, books, [](std::int32_t row) -> std::string {
    constexpr const char* kNamed[] = {"Dune\t1965", "Emma\t1815", "Ulysses\t1922"};
    if (row <= 3) return kNamed[row - 1];
    return "Book " + std::to_string(row) + "\t" + std::to_string(1900 + row % 100);
  });
  rt::BindControl(kShortEntry, rt::RefOf(shortEntryValue));
  rt::BindControl(kShortText, rt::RefOf(shortTextValue));
  rt::SetProperty(kName, rt::PropAlertKey, 1, rt::KeyF1);
  rt::SetProperty(kName, rt::PropAlertKey, 2, rt::KeyEscape);
  rt::SetProperty(kBooks, rt::PropAlertKey, 1, rt::KeyMouseRight);
  rt::SetProperty(kBooks, rt::PropAlertKey, 2, rt::KeyEnter);
  rt::SetProperty(kBooks, rt::PropAlertKey, 3, rt::KeyDelete);
  rt::SetProperty(kBooks, rt::PropAlertKey, 4, rt::KeyMouseLeftTwice);
  std::cout << "ready" << std::endl;
  rt::EventLoopBegin();
  do {
  } while (!rt::EventLoopStep(Log()));
  rt::FreeWindow(window);
  return 0;
}
