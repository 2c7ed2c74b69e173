/*
 * Gives end-to-end tests one scratch desktop to run programs in, read through the accessibility
 * bus and photograph. The constructor brings up the bus and the compositor and makes a home
 * folder; Ready() then tells whether that worked and turns accessibility on, so it belongs before
 * any Tree() or Do(). Programs and the reader tool share one merged environment, and their output
 * passes through files in the home folder. ShotWhen() polls the compositor for what the programs
 * paint.
 */
#include "tests/e2e/wayland_session.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

namespace e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr auto kPatience = 10s;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

}  // namespace

// A failed mkdtemp leaves home_ empty instead of throwing; Ready() reports it, and the destructor
// then has nothing to remove.
WaylandSession::WaylandSession(const std::string& busDaemon, const std::string& weston,
                               const std::string& screenshooter, const std::string& reader)
    : bus_(busDaemon), compositor_(weston, screenshooter), reader_(reader) {
  std::string pattern = (fs::temp_directory_path() / "kavrin-home-XXXXXX").string();
  if (mkdtemp(pattern.data()) != nullptr) home_ = pattern;
}

// The home goes first, while the servers still run, since members are destroyed after this body.
// Programs from Start() belong to the caller and should have ended by then, as their output files
// are in the home.
WaylandSession::~WaylandSession() {
  std::error_code ignored;
  if (!home_.empty()) fs::remove_all(home_, ignored);
}

::testing::AssertionResult WaylandSession::Ready() {
  if (home_.empty()) return ::testing::AssertionFailure() << "no scratch home folder";
  if (!bus_.Running()) return ::testing::AssertionFailure() << "the session bus did not start";
  if (!compositor_.Running()) {
    return ::testing::AssertionFailure()
           << "the compositor did not start; it said: " << compositor_.Log();
  }
  // The home was checked first because Reader() writes its output there. A reader that ran out of
  // time has no code, and an empty optional also differs from 0, so that counts as failure too.
  const ToolRun enabled = Reader({"--enable"});
  if (enabled.code != 0) {
    return ::testing::AssertionFailure() << "accessibility not turned on: " << enabled.output;
  }
  return ::testing::AssertionSuccess();
}

std::map<std::string, std::string> WaylandSession::Environment() const {
  // merge() adds only keys that are not there yet: on a clash the bus's value wins over the
  // compositor's, and both win over the home's.
  std::map<std::string, std::string> environment = bus_.ClientEnvironment();
  environment.merge(compositor_.ClientEnvironment());
  environment.merge(
      std::map<std::string, std::string>{{"HOME", home_.string()},
                                         {"XDG_CONFIG_HOME", (home_ / ".config").string()},
                                         {"XDG_CACHE_HOME", (home_ / ".cache").string()},
                                         {"XDG_DATA_HOME", (home_ / ".local" / "share").string()}});
  return environment;
}

std::unique_ptr<ChildProcess> WaylandSession::Start(
    const std::string& program, const std::vector<std::string>& arguments, const std::string& name,
    const std::map<std::string, std::string>& extra) {
  // Starting from `extra` lets the caller's values win: with QT_QPA_PLATFORM=offscreen in `extra`,
  // the compositor's "wayland" is not taken.
  std::map<std::string, std::string> environment = extra;
  environment.merge(Environment());
  return std::make_unique<ChildProcess>(program, arguments, environment,
                                        (home_ / (name + ".out")).string());
}

std::string WaylandSession::Output(const std::string& name) const {
  return ReadFile(home_ / (name + ".out"));
}

ToolRun WaylandSession::Reader(const std::vector<std::string>& arguments) const {
  const fs::path output = home_ / "reader.out";
  ChildProcess reader(reader_, arguments, Environment(), output.string());
  // Waits up to 20 s. The file is read either way, so a run that timed out still returns what it
  // had written. Calls share reader.out and must not overlap.
  const auto code = reader.WaitExit(kPatience * 2);
  return {code, ReadFile(output)};
}

ToolRun WaylandSession::Tree(const std::string& program) const {
  return Reader({"--wait", "10", program});
}

ToolRun WaylandSession::Do(const std::string& program, const std::string& object,
                           const std::string& action) const {
  return Reader({"--wait", "10", program, "--do", object, action});
}

std::optional<Screenshot> WaylandSession::ShotWhen(
    const std::function<bool(const Screenshot&)>& wanted, const fs::path& keep) const {
  std::optional<Screenshot> shot;
  const auto until = std::chrono::steady_clock::now() + kPatience;
  // The deadline is tested after each try, so at least one screenshot is attempted. A last shot
  // that never satisfied `wanted` is returned as well, so callers must check it themselves.
  do {
    shot = compositor_.Shoot(keep);
    if (shot && wanted(*shot)) break;
    std::this_thread::sleep_for(100ms);
  } while (std::chrono::steady_clock::now() < until);
  return shot;
}

std::vector<fs::path> WaylandSession::Folders() const {
  return {bus_.Folder(), compositor_.Folder(), home_};
}

// Works on its own copy: {10, 20, 30, 40} moved by (5, -5) becomes {15, 15, 35, 35}.
rt::Region Placed(rt::Region region, std::int32_t dx, std::int32_t dy) {
  for (rt::Rect& r : region.rects) r = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
  return region;
}

std::size_t Differences(const std::vector<bool>& a, const std::vector<bool>& b) {
  // Subtracts the smaller size from the larger, as unsigned values would wrap. Sets {1,0,1} and
  // {1,1} give 1 for the size and 1 for the second pixel: 2.
  std::size_t count = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) count += a[i] != b[i];
  return count;
}

}  // namespace e2e
