#pragma once
// Registering a program with the runtime, and the program's start and end.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/display/window_definition.h"

namespace rt {

// A module's start/stop routine: 0 = start, any other value = stop.
using ModuleRoutine = void (*)(std::int32_t stop);

// A per-thread global as the program declares it: its name and how to clear the calling thread's
// copy (the storage itself is the program's thread_local variable).
struct ThreadGlobal {
  std::string name;
  void (*clear)();
};

struct Program {
  std::vector<ModuleRoutine> modules;  // start routines run in this order, stops in reverse
  std::vector<ThreadGlobal> threadGlobals;
  std::vector<WindowDefinition> windows;  // the program's stored window definitions
};

// Registers the program and runs every module's start routine.
void RuntimeStartUp(const Program& program, std::int32_t flags);
// Answers 0 when the runtime is older than the version the program asks for, else the runtime's
// version ((major << 16) | minor).
std::int32_t CheckRuntimeVersion(std::int32_t major, std::int32_t minor, std::int32_t flags);
void RuntimeInit();
void EnterMainCode();
// Runs every module's stop routine and releases what the runtime holds.
void RuntimeCloseDown();
// Ends the process with this exit code after the profile files are on disk. Returns only when a
// test has replaced the ending (SetProcessEnd).
void ExitProgram(std::int32_t code);
// Ends the program with this exit code; the text says why (shown on standard error). Profile
// writes reach the disk first. Returns only when a test has replaced the ending (SetProcessEnd).
void HaltProgram(std::int32_t code, const std::string& text);

// The runtime's own version, and a way for tests to make it another one.
struct RuntimeVersion {
  std::int32_t major = 261;
  std::int32_t minor = 2;
};
RuntimeVersion CurrentRuntimeVersion();
void SetRuntimeVersion(RuntimeVersion version);

// How the process ends (ExitProgram, HaltProgram). By default the process exits; tests install an
// observer instead, and the ending call then returns.
using ProcessEnd = std::function<void(std::int32_t code, const std::string& text)>;
void SetProcessEnd(ProcessEnd end);
void ResetProcessEnd();

}  // namespace rt
