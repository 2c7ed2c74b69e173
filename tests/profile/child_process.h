#pragma once
// A helper program that a test starts as a process of its own, then waits for or kills. One of
// child_process_posix.cpp and child_process_windows.cpp is built.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class ChildProcess {
 public:
  // Starts `program` with these arguments; Started() tells whether it did.
  ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  // A child that is still running is killed: no test leaves a process behind.
  ~ChildProcess();

  bool Started() const { return handle_ != -1; }
  // Waits for the child to end and answers its exit code; -1 when it was killed or never started.
  int Wait();
  // Ends the child at once, wherever it is, and waits for it.
  void Kill();

 private:
  std::intptr_t handle_ = -1;  // the process id or handle
  int exitCode_ = -1;
};

// A program in the folder of the running test program.
std::filesystem::path ProgramBeside(const std::string& name);
