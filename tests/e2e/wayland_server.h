#pragma once
// A headless Wayland compositor of the test's own (weston's headless backend, drawing with its
// software renderer so that screenshots hold what clients painted), in a scratch folder that goes
// with it. Run as root, the compositor runs as the unprivileged user "nobody", since compositors
// refuse or misbehave as root; its clients still run as the test's user.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "tests/e2e/screenshot.h"
#include "tests/support/child_process.h"

namespace e2e {

class WaylandServer {
 public:
  // Nothing but this colour where no window is: the desktop's plain background.
  static constexpr std::uint32_t kBackground = 0xff00ff;

  // Starts the compositor (`weston` is its path) with one output of 1024 x 768 and waits until
  // it takes clients and shows its background; `screenshooter` is the client that takes
  // screenshots (weston-screenshooter).
  WaylandServer(const std::string& weston, const std::string& screenshooter);
  ~WaylandServer();
  WaylandServer(const WaylandServer&) = delete;
  WaylandServer& operator=(const WaylandServer&) = delete;

  bool Running() const { return running_; }
  // What a client's environment needs to show on this compositor: WAYLAND_DISPLAY (the
  // socket's full path), an XDG_RUNTIME_DIR of its own, and Qt's choice of its Wayland plugin.
  std::map<std::string, std::string> ClientEnvironment() const;
  // The output as it is now; nullopt if no screenshot could be taken. `keep` (if not empty)
  // receives the PNG file as the compositor wrote it.
  std::optional<Screenshot> Shoot(const std::filesystem::path& keep = {}) const;
  // The compositor's log, for a test's failure message.
  std::string Log() const;
  // The scratch folder that the compositor, its clients' runtime folder and its screenshots
  // live in; it goes with the compositor.
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  std::filesystem::path folder_;  // compositor/ (its runtime folder), client/, shots/
  std::string screenshooter_;
  std::unique_ptr<ChildProcess> compositor_;
  bool running_ = false;
};

}  // namespace e2e
