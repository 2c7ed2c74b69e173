// Child processes on POSIX systems: fork and exec, waitpid, SIGTERM and SIGKILL.

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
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

}  // namespace

ChildProcess::ChildProcess(const std::filesystem::path& program,
                           const std::vector<std::string>& arguments,
                           const std::map<std::string, std::string>& environment,
                           const std::string& output) {
  std::vector<std::string> words{program.string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  const pid_t pid = fork();
  if (pid > 0) handle_ = pid;
  if (pid != 0) return;
  // The child: only async-signal-safe work plus setenv before exec. It ends with the test even
  // when the test dies without running its destructors.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
  if (!output.empty()) {
    const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      dup2(fd, STDOUT_FILENO);
      dup2(fd, STDERR_FILENO);
      close(fd);
    }
  }
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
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
