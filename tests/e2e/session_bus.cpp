/*
 * Runs a private bus daemon as a child process and learns its address through a pipe. The
 * constructor blocks until the address line ends or the wait gives up. If the folder or pipe can't
 * be made, it returns early with an empty address, which Running() reports as false.
 */
#include "tests/e2e/session_bus.h"

#include <poll.h>
#include <unistd.h>

namespace e2e {

namespace fs = std::filesystem;

SessionBus::SessionBus(const std::string& program) {
  std::string pattern = (fs::temp_directory_path() / "kavrin-bus-XXXXXX").string();
  // mkdtemp writes the folder's real name over the X's in place.
  if (mkdtemp(pattern.data()) == nullptr) return;
  folder_ = pattern;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return;
  // The daemon gets the pipe's write end by number, which holds because pipe() leaves its
  // descriptors open across exec.
  daemon_ = std::make_unique<ChildProcess>(
      program,
      std::vector<std::string>{"--session", "--nofork", "--nopidfile",
                               "--print-address=" + std::to_string(pipeEnds[1])},
      std::map<std::string, std::string>{{"HOME", folder_.string()},
                                         {"XDG_RUNTIME_DIR", folder_.string()},
                                         {"XDG_CACHE_HOME", (folder_ / "cache").string()},
                                         {"XDG_CONFIG_HOME", (folder_ / "config").string()},
                                         {"XDG_DATA_HOME", (folder_ / "data").string()},
                                         {"GSETTINGS_BACKEND", "memory"}},
      "/dev/null");
  // While this copy stayed open, a daemon that died would never bring end of file to the read
  // below.
  close(pipeEnds[1]);
  // The daemon writes its address once it takes clients.
  std::string address;
  pollfd ready{pipeEnds[0], POLLIN, 0};
  // The 10-second limit applies to each byte, not to the whole address.
  while (daemon_->Started() && poll(&ready, 1, 10000) > 0) {
    char c = 0;
    if (read(pipeEnds[0], &c, 1) != 1 || c == '\n') break;
    address += c;
  }
  close(pipeEnds[0]);
  address_ = address;
}

SessionBus::~SessionBus() {
  daemon_.reset();  // the services it started end with it: they lose their bus
  if (!folder_.empty()) {
    // With an error code, a failed removal doesn't throw filesystem_error out of the destructor,
    // which would end the test program.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
}

std::map<std::string, std::string> SessionBus::ClientEnvironment() const {
  return {{"DBUS_SESSION_BUS_ADDRESS", address_}};
}

}  // namespace e2e
