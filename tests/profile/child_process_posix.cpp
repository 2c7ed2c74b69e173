// Child processes on POSIX systems: posix_spawn, waitpid and SIGKILL.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

#include "tests/profile/child_process.h"

// The constructor keeps the spawned child's process id in handle_, and Wait reaps the child once
// and resets handle_ to -1, so a later Wait or Kill cannot touch an id the system has since
// reused.
extern char** environ;

ChildProcess::ChildProcess(const std::filesystem::path& program,
                           const std::vector<std::string>& arguments) {
  std::vector<std::string> texts{program.string()};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // Pointers are taken only once texts is complete, as growing it could move the strings.
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, texts[0].c_str(), nullptr, nullptr, argv.data(), environ) == 0) {
    handle_ = pid;
  }
}

ChildProcess::~ChildProcess() {
  Kill();
}

int ChildProcess::Wait() {
  if (handle_ == -1) return exitCode_;
  int status = 0;
  // A signal handler can interrupt the wait, which is then started again.
  while (waitpid(static_cast<pid_t>(handle_), &status, 0) < 0 && errno == EINTR) {
  }
  handle_ = -1;
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return exitCode_;
}

void ChildProcess::Kill() {
  if (handle_ == -1) return;
  kill(static_cast<pid_t>(handle_), SIGKILL);
  Wait();
  // Hides the exit code of a child that ended before the signal.
  exitCode_ = -1;
}

std::filesystem::path ProgramBeside(const std::string& name) {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
}
