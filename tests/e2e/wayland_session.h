#pragma once
// A desktop session of the test's own, as a screen reader's user has one on Wayland: a session
// bus with the accessibility bus turned on, a headless compositor, and scratch home folders.
// Programs run in it and are read and pressed through the accessibility bus by
// kavrin-atspi-tree, since the compositor has no seat to type or click with.

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/display/region.h"
#include "tests/support/child_process.h"
#include "tests/e2e/screenshot.h"
#include "tests/e2e/session_bus.h"
#include "tests/e2e/wayland_server.h"

namespace e2e {

struct ToolRun {
  std::optional<int> code;  // nullopt: it did not end in time
  std::string output;
};

class WaylandSession {
 public:
  // The paths of dbus-daemon, weston, weston-screenshooter and kavrin-atspi-tree.
  WaylandSession(const std::string& busDaemon, const std::string& weston,
                 const std::string& screenshooter, const std::string& reader);
  ~WaylandSession();
  WaylandSession(const WaylandSession&) = delete;
  WaylandSession& operator=(const WaylandSession&) = delete;

  // Both servers run and accessibility is on; otherwise what failed.
  ::testing::AssertionResult Ready();

  // The home folder, fresh for the session: HOME, with XDG_CONFIG_HOME, XDG_CACHE_HOME and
  // XDG_DATA_HOME inside it.
  const std::filesystem::path& Home() const { return home_; }
  // What a program needs in its environment to run in the session.
  std::map<std::string, std::string> Environment() const;
  // Starts `program` in the session, `extra` added to its environment; its standard output and
  // error go to Output(`name`).
  std::unique_ptr<ChildProcess> Start(const std::string& program,
                                      const std::vector<std::string>& arguments,
                                      const std::string& name,
                                      const std::map<std::string, std::string>& extra = {});
  std::string Output(const std::string& name) const;

  // kavrin-atspi-tree with `arguments`, run in the session.
  ToolRun Reader(const std::vector<std::string>& arguments) const;
  // The tree of the program registered as `program`, once it shows a window.
  ToolRun Tree(const std::string& program) const;
  // Does `action` on the first object named `object` in `program`.
  ToolRun Do(const std::string& program, const std::string& object,
             const std::string& action = "Press") const;

  // Screenshots until one satisfies `wanted` or patience runs out; answers the last one taken.
  // `keep` (if not empty) receives each as a PNG file.
  std::optional<Screenshot> ShotWhen(const std::function<bool(const Screenshot&)>& wanted,
                                     const std::filesystem::path& keep = {}) const;

  // The scratch folders of the servers and the home, which go with the session.
  std::vector<std::filesystem::path> Folders() const;

 private:
  SessionBus bus_;
  WaylandServer compositor_;
  std::string reader_;
  std::filesystem::path home_;
};

// The region moved by (dx, dy).
rt::Region Placed(rt::Region region, std::int32_t dx, std::int32_t dy);
// How many pixels differ between two pixel sets of the same area (a size difference counts too).
std::size_t Differences(const std::vector<bool>& a, const std::vector<bool>& b);

}  // namespace e2e
