#pragma once
// A virtual X server of the test's own, on a display number the server picks itself
// (-displayfd), so that test runs side by side never share one.

#include <memory>
#include <string>

#include "tests/support/child_process.h"

namespace e2e {

class XvfbServer {
 public:
  // Starts the server (`program` is its path) and waits until it accepts connections.
  explicit XvfbServer(const std::string& program);
  bool Running() const { return !display_.empty(); }
  // Ends the server now; its clients lose their connections.
  void Stop();
  const std::string& Display() const { return display_; }  // e.g. ":12"

 private:
  std::unique_ptr<ChildProcess> server_;
  std::string display_;
};

}  // namespace e2e
