#pragma once
// The window manager that end-to-end tests run on their virtual X server. It keeps its home and
// XDG folders (its log, its session files) in a scratch folder of its own, which goes with it, so
// that a test run writes nothing into the user's home.

#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/child_process.h"

namespace e2e {

class WindowManager {
 public:
  // Starts `program` (its path) on `display`, e.g. ":12".
  WindowManager(const std::string& program, const std::string& display);
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

 private:
  std::filesystem::path folder_;
  std::unique_ptr<ChildProcess> process_;
};

}  // namespace e2e
