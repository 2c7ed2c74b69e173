/*
 * Starts the X server with a pipe's write end as its -displayfd and builds the display name from
 * the digits that come back; without digits, Running stays false.
 */
#include "tests/support/xvfb_server.h"

#include <poll.h>
#include <unistd.h>

#include <string>

namespace e2e {

XvfbServer::XvfbServer(const std::string& program) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return;
  server_ = std::make_unique<ChildProcess>(
      program,
      std::vector<std::string>{"-displayfd", std::to_string(pipeEnds[1]), "-screen", "0",
                               "1024x768x24", "-nolisten", "tcp", "-noreset"},
      std::map<std::string, std::string>{}, "/dev/null");
  // With the parent's copy closed, a server that exits early leaves the pipe without a writer, so
  // read returns 0 rather than the loop waiting out its ten seconds.
  close(pipeEnds[1]);
  // The server writes its display number once it is ready for clients.
  std::string number;
  pollfd ready{pipeEnds[0], POLLIN, 0};
  while (server_->Started() && poll(&ready, 1, 10000) > 0) {
    char c = 0;
    if (read(pipeEnds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(pipeEnds[0]);
  if (!number.empty()) display_ = ":" + number;
}

void XvfbServer::Stop() {
  server_.reset();
  display_.clear();
}

}  // namespace e2e
