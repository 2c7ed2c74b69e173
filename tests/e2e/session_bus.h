#pragma once
// A D-Bus session bus of the test's own, on which the accessibility bus starts on demand (its
// launcher and registry are services of the session bus), as in a desktop session. The bus and
// the services it starts keep their home, runtime and settings folders in a scratch folder that
// goes with it, and read no user settings (an in-memory settings store).

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "tests/support/child_process.h"

namespace e2e {

class SessionBus {
 public:
  // Starts the bus (`program` is dbus-daemon's path) and waits until it takes clients.
  explicit SessionBus(const std::string& program);
  ~SessionBus();
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;

  bool Running() const { return !address_.empty(); }
  // What a client's environment needs to use this bus: DBUS_SESSION_BUS_ADDRESS.
  std::map<std::string, std::string> ClientEnvironment() const;
  // The scratch folder that the bus and its services use as home and runtime folder.
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<ChildProcess> daemon_;
  std::string address_;
};

}  // namespace e2e
