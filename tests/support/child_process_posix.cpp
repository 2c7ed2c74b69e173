// Child processes on POSIX systems: fork and exec, waitpid, SIGTERM and SIGKILL.

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "tests/support/child_process.h"

namespace e2e {
namespace {

// The exit code of a status waitpid gave; -1 for a signal, which goes to `signalled` if asked.
int ExitCodeOf(int status, int* signalled) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (signalled != nullptr && WIFSIGNALED(status)) *signalled = WTERMSIG(status);
  return -1;
}

// The strings as the null-ended array of pointers that exec takes; they must outlive it.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& one : strings) pointers.push_back(one.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ChildProcess::ChildProcess(const std::filesystem::path& program,
                           const std::vector<std::string>& arguments,
                           const std::map<std::string, std::string>& environment,
                           const std::string& output) {
  // Everything the child needs is made before the fork: with other threads running (a display's,
  // a test's own), the child may do only async-signal-safe work, and an allocation there may wait
  // for ever on a lock that another thread held at the fork.
  std::vector<std::string> words{program.string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  // NAME=value: this process's environment with `environment` over it.
  std::vector<std::string> settings;
  for (char** setting = environ; *setting != nullptr; ++setting) {
    const std::string_view one(*setting);
    const std::string name(one.substr(0, one.find('=')));
    if (!environment.contains(name)) settings.emplace_back(one);
  }
  for (const auto& [name, value] : environment) settings.push_back(name + "=" + value);
  const std::vector<char*> argv = Pointers(words);
  const std::vector<char*> envp = Pointers(settings);
  const pid_t pid = fork();
  if (pid > 0) handle_ = pid;
  if (pid != 0) return;
  // The child ends with the test even when the test dies without running its destructors.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (!output.empty()) {
    const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      dup2(fd, STDOUT_FILENO);
      dup2(fd, STDERR_FILENO);
      close(fd);
    }
  }
  execvpe(argv[0], argv.data(), envp.data());
  _exit(127);
}

ChildProcess::~ChildProcess() {
  if (handle_ == -1) return;
  // Asked first, so that a server can take its socket and lock file away.
  kill(static_cast<pid_t>(handle_), SIGTERM);
  if (!WaitExit(std::chrono::seconds(2)) && handle_ != -1) Kill();
}

std::optional<int> ChildProcess::WaitExit(std::chrono::milliseconds patience, int* signalled) {
  if (handle_ == -1) return std::nullopt;
  const auto until = std::chrono::steady_clock::now() + patience;
  for (;;) {
    int status = 0;
    if (waitpid(static_cast<pid_t>(handle_), &status, WNOHANG) == handle_) {
      handle_ = -1;
      exitCode_ = ExitCodeOf(status, signalled);
      if (!WIFEXITED(status)) return std::nullopt;
      return exitCode_;
    }
    if (std::chrono::steady_clock::now() >= until) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

int ChildProcess::Wait() {
  if (handle_ == -1) return exitCode_;
  int status = 0;
  while (waitpid(static_cast<pid_t>(handle_), &status, 0) < 0 && errno == EINTR) {
  }
  handle_ = -1;
  exitCode_ = ExitCodeOf(status, nullptr);
  return exitCode_;
}

void ChildProcess::Kill() {
  if (handle_ == -1) return;
  kill(static_cast<pid_t>(handle_), SIGKILL);
  Wait();
  exitCode_ = -1;
}

std::filesystem::path ProgramBeside(const std::string& name) {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
}

}  // namespace e2e
