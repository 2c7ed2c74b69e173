// Registering a program, its module routines, the version check and the process's end.

#include "runtime/program/program.h"

#include <cstdlib>
#include <iostream>

#include "runtime/display/display_driver.h"
#include "runtime/gui/window_calls.h"
#include "runtime/profile/profile.h"
#include "runtime/program/process_end.h"

namespace rt {
namespace {

// Keeps one process-wide record of the registered program, the version the runtime reports and the
// callback that can stand in for the process's end. RuntimeStartUp fills the module list that
// RuntimeCloseDown later walks; before any start-up that list is empty and close-down does
// nothing. Ending the process is a separate step: ExitProgram saves the profile files but runs no
// stop routine.
struct Registered {
  Program program;
  RuntimeVersion version;
  ProcessEnd end;
};

Registered& State() {
  static Registered state;
  return state;
}

}  // namespace

void RuntimeStartUp(const Program& program, std::int32_t /*flags*/) {
  auto& state = State();
  state.program = program;
  // Definitions are added and globals cleared before the modules start, so a start routine already
  // finds both in place.
  for (const auto& definition : program.windows) AddWindowDefinition(definition);
  for (const auto& global : program.threadGlobals) global.clear();
  for (ModuleRoutine routine : program.modules) routine(0);
}

std::int32_t CheckRuntimeVersion(std::int32_t major, std::int32_t minor, std::int32_t /*flags*/) {
  const RuntimeVersion have = State().version;
  const bool older = have.major < major || (have.major == major && have.minor < minor);
  // At 261.2, asking for 261.3 gives 0, while asking for 260.9 gives (261 << 16) | 2 = 17104898.
  return older ? 0 : (have.major << 16) | have.minor;
}

void RuntimeInit() {}
void EnterMainCode() {}

void RuntimeCloseDown() {
  // The modules end in the reverse of their start order.
  const auto& modules = State().program.modules;
  for (auto routine = modules.rbegin(); routine != modules.rend(); ++routine) (*routine)(1);
}

void ExitProgram(std::int32_t code) {
  EndProcess(code, {});
}

void HaltProgram(std::int32_t code, const std::string& text) {
  if (!text.empty()) std::cerr << "kavrin: " << text << '\n';
  EndProcess(code, text);
}

RuntimeVersion CurrentRuntimeVersion() {
  return State().version;
}
void SetRuntimeVersion(RuntimeVersion version) {
  State().version = version;
}

void SetProcessEnd(ProcessEnd end) {
  State().end = std::move(end);
}
void ResetProcessEnd() {
  State().end = nullptr;
}

void EndProcess(std::int32_t code, const std::string& text) {
  ProfileFlush();
  if (State().end) {
    State().end(code, text);
    return;
  }
  // The display goes now, while the toolkit it draws with is whole: the static objects of a
  // process go at its end in an order of their own, and a toolkit's may go before the display's.
  display::UseDisplay(nullptr);
  std::exit(code);
}

}  // namespace rt
