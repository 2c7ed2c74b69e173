/*
 * Runs a window manager as a child process whose home and XDG folders all lie in one scratch
 * folder, made before the process starts and removed after it ends.
 */
#include "tests/support/window_manager.h"

#include <stdlib.h>

#include <map>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;

WindowManager::WindowManager(const std::string& program, const std::string& display) {
  std::string pattern = (fs::temp_directory_path() / "kavrin-wm-XXXXXX").string();
  // mkdtemp writes the real name over the Xs in pattern. If it fails, folder_ stays empty: the
  // manager then uses the shared temporary folder as its home, and the destructor removes nothing.
  if (mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
  const fs::path home = folder_.empty() ? fs::temp_directory_path() : folder_;
  process_ = std::make_unique<ChildProcess>(
      program, std::vector<std::string>{},
      std::map<std::string, std::string>{{"DISPLAY", display},
                                         {"HOME", home.string()},
                                         {"XDG_CACHE_HOME", (home / "cache").string()},
                                         {"XDG_CONFIG_HOME", (home / "config").string()},
                                         {"XDG_DATA_HOME", (home / "data").string()},
                                         {"XDG_STATE_HOME", (home / "state").string()}},
      "/dev/null");
}

WindowManager::~WindowManager() {
  process_.reset();  // ends the manager before its files go
  if (!folder_.empty()) {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
}

}  // namespace e2e
