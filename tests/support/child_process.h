#pragma once
// A program the end-to-end tests start and watch; one that is still running when the object goes,
// or when the test process dies, is ended, so no test leaves processes behind.

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

class ChildProcess {
 public:
  // Starts `program` with `arguments`; `environment` adds to or replaces the test's variables.
  // `output` (if not empty) receives the program's standard output and error.
  ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
               const std::map<std::string, std::string>& environment,
               const std::string& output = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  // The exit code once the program has ended by itself; nullopt if it is still running after
  // `patience`, or was ended by a signal (then `signalled` tells which).
  std::optional<int> WaitExit(std::chrono::milliseconds patience, int* signalled = nullptr);

 private:
  pid_t pid_ = -1;
};

}  // namespace e2e
