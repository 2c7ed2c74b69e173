#include "runtime/display/qt/window_system.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <xcb/xcb.h>

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace rt::display {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// True when a local stream socket at `path` takes a connection.
bool Answers(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.data(), path.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

bool CompositorAnswers(const std::string& display) {
  if (display.empty()) return false;
  if (display.front() == '/') return Answers(display);
  const std::string runtime = Environment("XDG_RUNTIME_DIR");
  return !runtime.empty() && Answers(runtime + "/" + display);
}

// A server refuses a connection for a moment while it starts, and while it has as many clients as
// it takes (255 for Xvfb and Xorg): a start asks again for a while before it gives up, as the
// desktop display does.
bool XServerAnswers(const std::string& display) {
  using Clock = std::chrono::steady_clock;
  constexpr auto kPatience = std::chrono::seconds(3);
  constexpr auto kAskAgainAfter = std::chrono::milliseconds(50);
  if (display.empty()) return false;
  const auto until = Clock::now() + kPatience;
  for (;;) {
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    const bool answered = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (answered) return true;
    if (Clock::now() >= until) return false;
    std::this_thread::sleep_for(kAskAgainAfter);
  }
}

}  // namespace

std::optional<std::string> ReachableWindowSystem(std::string* whyNot) {
  if (const std::string asked = Environment("QT_QPA_PLATFORM"); !asked.empty()) return asked;
  const std::string wayland = Environment("WAYLAND_DISPLAY");
  if (CompositorAnswers(wayland)) return "wayland";
  const std::string x = Environment("DISPLAY");
  if (XServerAnswers(x)) return "xcb";
  if (whyNot != nullptr) {
    *whyNot = wayland.empty() && x.empty()
                  ? "neither WAYLAND_DISPLAY nor DISPLAY is set"
                  : "no Wayland compositor or X server answers (WAYLAND_DISPLAY=\"" + wayland +
                        "\", DISPLAY=\"" + x + "\")";
  }
  return std::nullopt;
}

}  // namespace rt::display
