#include "tests/e2e/wayland_server.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr auto kPatience = 10s;

// The desktop's plain background, no panel, and nothing that moves (a closed window goes at once,
// not fading over what shows after it) or locks; no on-screen keyboard either, as there is no
// seat to type with.
constexpr const char* kConfiguration =
    "[core]\n"
    "idle-time=0\n"
    "[shell]\n"
    "background-color=0xffff00ff\n"
    "panel-position=none\n"
    "locking=false\n"
    "animation=none\n"
    "startup-animation=none\n"
    "close-animation=none\n"
    "[input-method]\n"
    "path=\n";

// The folder's owner becomes `user`, and only that user may use it.
bool GiveTo(const fs::path& folder, const passwd& user) {
  return chown(folder.c_str(), user.pw_uid, user.pw_gid) == 0 && chmod(folder.c_str(), 0700) == 0;
}

}  // namespace

WaylandServer::WaylandServer(const std::string& weston, const std::string& screenshooter)
    : screenshooter_(screenshooter) {
  std::string pattern = (fs::temp_directory_path() / "kavrin-wayland-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return;
  folder_ = pattern;
  // Others may pass through to the compositor's socket, but list nothing.
  fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  for (const char* sub : {"compositor", "client", "shots"}) {
    fs::create_directory(folder_ / sub);
    fs::permissions(folder_ / sub, fs::perms::owner_all);
  }
  std::ofstream(folder_ / "weston.ini") << kConfiguration;

  std::vector<std::string> command{weston,
                                   "--backend=headless-backend.so",
                                   "--use-pixman",
                                   "--width=1024",
                                   "--height=768",
                                   "--socket=wayland-0",
                                   "--debug",  // lets weston-screenshooter take screenshots
                                   "--config=" + (folder_ / "weston.ini").string(),
                                   "--log=" + (folder_ / "compositor" / "log").string()};
  std::string program = weston;
  if (geteuid() == 0) {
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr || !GiveTo(folder_ / "compositor", *nobody)) return;
    // setpriv changes the user and then runs weston in its place; the death signal is set again
    // after the change, which clears it.
    command.insert(command.begin(), {"--reuid=" + std::to_string(nobody->pw_uid),
                                     "--regid=" + std::to_string(nobody->pw_gid), "--clear-groups",
                                     "--pdeathsig=TERM", "--"});
    program = "setpriv";
  } else {
    command.erase(command.begin());
  }
  compositor_ = std::make_unique<ChildProcess>(
      program, command,
      std::map<std::string, std::string>{{"XDG_RUNTIME_DIR", (folder_ / "compositor").string()},
                                         {"HOME", (folder_ / "compositor").string()}},
      "/dev/null");

  // Ready once a screenshot shows the desktop's background: the shell has painted it.
  const auto until = std::chrono::steady_clock::now() + kPatience;
  while (compositor_->Started() && std::chrono::steady_clock::now() < until) {
    if (fs::exists(folder_ / "compositor" / "wayland-0")) {
      running_ = true;
      const auto shot = Shoot();
      if (shot && !shot->pixels.empty() && shot->At(0, 0) == kBackground) return;
      running_ = false;
    }
    std::this_thread::sleep_for(50ms);
  }
}

WaylandServer::~WaylandServer() {
  compositor_.reset();  // asked to end first, so that it takes its socket away itself
  if (!folder_.empty()) {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
}

std::map<std::string, std::string> WaylandServer::ClientEnvironment() const {
  return {{"WAYLAND_DISPLAY", (folder_ / "compositor" / "wayland-0").string()},
          {"XDG_RUNTIME_DIR", (folder_ / "client").string()},
          {"QT_QPA_PLATFORM", "wayland"}};
}

std::optional<Screenshot> WaylandServer::Shoot(const fs::path& keep) const {
  if (!running_) return std::nullopt;
  const fs::path shots = folder_ / "shots";
  for (const auto& entry : fs::directory_iterator(shots)) fs::remove(entry.path());
  // The screenshooter writes its file into the folder it runs in.
  ChildProcess shooter("/bin/sh",
                       {"-c", "cd \"$1\" && exec \"$2\"", "sh", shots.string(), screenshooter_},
                       ClientEnvironment(), "/dev/null");
  if (shooter.WaitExit(kPatience) != 0) return std::nullopt;
  fs::path file;
  for (const auto& entry : fs::directory_iterator(shots)) file = entry.path();
  if (file.empty()) return std::nullopt;
  if (!keep.empty()) {
    fs::create_directories(keep.parent_path());
    fs::copy_file(file, keep, fs::copy_options::overwrite_existing);
  }
  return ReadScreenshot(file);
}

std::string WaylandServer::Log() const {
  std::ifstream in(folder_ / "compositor" / "log");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace e2e
