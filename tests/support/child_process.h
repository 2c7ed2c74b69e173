#pragma once
// A program a test starts as a process of its own, then watches, waits for or ends. One that is
// still running when the object goes is ended, so no test leaves processes behind. One of
// child_process_posix.cpp and child_process_windows.cpp is built.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

class ChildProcess {
 public:
  // Starts `program` with `arguments`; `environment` adds to or replaces the test's variables.
  // `output` (if not empty) receives the program's standard output and error. On Windows the
  // program keeps the test's environment and output: asked for another, it is not started.
  ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
               const std::map<std::string, std::string>& environment = {},
               const std::string& output = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Whether the program runs or has ended and not yet been waited for.
  bool Started() const { return handle_ != -1; }
  // The exit code once the program has ended by itself; nullopt if it is still running after
  // `patience`, or was ended by a signal (then `signalled` tells which).
  std::optional<int> WaitExit(std::chrono::milliseconds patience, int* signalled = nullptr);
  // Waits for the program to end and answers its exit code; -1 when it was ended by a signal or
  // killed, or never started.
  int Wait();
  // Ends the program at once, wherever it is, and waits for it.
  void Kill();

 private:
  std::intptr_t handle_ = -1;  // the process id or handle
  int exitCode_ = -1;
};

// A program in the folder of the running test program.
std::filesystem::path ProgramBeside(const std::string& name);

}  // namespace e2e
