// A save that finds no room is never silent: run in a child process whose files may not grow past
// a few kilobytes (RLIMIT_FSIZE, with SIGXFSZ ignored, so a write past it fails as a write to a
// full disk does), and where the system lets it, on a small memory file system mounted in a mount
// namespace of the child's own; its standard error is caught in a file.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "runtime/core/error_state.h"
#include "runtime/profile/profile.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr rlim_t kRoom = 4096;

void LimitFileSize(rlim_t size) {
  const rlimit limit{size, RLIM_INFINITY};
  setrlimit(RLIMIT_FSIZE, &limit);
}

// The child's steps, each written down as "<step>=<answer>" for the parent to compare.
void SaveWithoutRoom(const std::string& file, const std::string& big, std::ofstream& out) {
  const auto failedAsSaid = [&] {
    return rt::RuntimeErrorCode() == rt::ErrNotSaved &&
           rt::RuntimeErrorText() ==
               "cannot save " + file + ": " + std::generic_category().message(EFBIG);
  };
  out << "put=" << rt::ProfilePut("S", "k", big, file);
  out << " flush=" << rt::ProfileFlush() << " said=" << failedAsSaid();
  rt::ClearRuntimeError();
  // The writes that could not be saved are tried again first, and fail this one at once.
  out << " put2=" << rt::ProfilePut("S", "j", "1", file) << " said=" << failedAsSaid();
  out << " flush2=" << rt::ProfileFlush();
  // Room again: the gathered writes reach the disk.
  LimitFileSize(RLIM_INFINITY);
  out << " flush3=" << rt::ProfileFlush();
  // No room again: a new run of failures is said again.
  LimitFileSize(kRoom);
  out << " put4=" << rt::ProfilePut("S", "k", big + "y", file);
  out << " flush4=" << rt::ProfileFlush() << '\n';
}

std::size_t FilesIn(const std::filesystem::path& folder) {
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& item : std::filesystem::directory_iterator(folder)) ++files;
  return files;
}

bool WriteText(const char* file, const std::string& text) {
  std::ofstream out(file);
  return static_cast<bool>(out << text);
}

// Makes the child the only one to see the mounts it makes: as root, or else as root of a user
// namespace of its own that maps its own user.
bool EnterMountNamespace() {
  const uid_t user = getuid();
  const gid_t group = getgid();
  if (unshare(CLONE_NEWNS) != 0) {
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    if (!WriteText("/proc/self/setgroups", "deny") ||
        !WriteText("/proc/self/uid_map", "0 " + std::to_string(user) + " 1") ||
        !WriteText("/proc/self/gid_map", "0 " + std::to_string(group) + " 1")) {
      return false;
    }
  }
  return mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

TEST(ProfileNoRoom, OnAFullFileSystemTheFlushFailsWithTheSystemsReason) {
  TempFolder folder;
  TempFolder caught;
  const std::string file = folder.Name("full.ini");
  rt::ProfileFlush();
  std::fflush(nullptr);

  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    std::ofstream out(caught.path() / "steps");
    dup2(open((caught.path() / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    if (!EnterMountNamespace() ||
        mount("kavrin-test", folder.path().c_str(), "tmpfs", 0, "size=16k") != 0) {
      out << "no mount namespace\n";
      out.close();
      std::_Exit(0);
    }
    folder.Write("full.ini", "[S]\nk=old\n");
    out << "put=" << rt::ProfilePut("S", "k", std::string(64 << 10, 'x'), file);
    out << " flush=" << rt::ProfileFlush();
    out << " said="
        << (rt::RuntimeErrorText() ==
            "cannot save " + file + ": " + std::generic_category().message(ENOSPC));
    out << " kept=" << (folder.Read("full.ini") == "[S]\nk=old\n");
    out << " files=" << FilesIn(folder.path()) << '\n';
    out.close();
    std::exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string steps = caught.Read("steps");
  if (steps == "no mount namespace\n")
    GTEST_SKIP() << "the system lets no test mount a file system";
  EXPECT_EQ(steps, "put=1 flush=0 said=1 kept=1 files=1\n");
  EXPECT_EQ(caught.Read("stderr"),
            "kavrin: cannot save " + file + ": " + std::generic_category().message(ENOSPC) + "\n");
}

TEST(ProfileNoRoom, AFailedSaveFailsTheFlushSetsTheErrorAndIsSaidOnceAndTheFileStaysWhole) {
  TempFolder folder;
  TempFolder caught;
  const std::string file = folder.Name("full.ini");
  folder.Write("full.ini", "[S]\nk=old\n");
  const std::string big(2 * kRoom, 'x');
  rt::ProfileFlush();  // nothing of this process is left for the child to save
  std::fflush(nullptr);

  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    std::ofstream out(caught.path() / "steps");
    dup2(open((caught.path() / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    signal(SIGXFSZ, SIG_IGN);
    LimitFileSize(kRoom);
    SaveWithoutRoom(file, big, out);
    out.close();
    std::exit(0);  // as the program ends: its last flush fails too, and is not said again
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(caught.Read("steps"),
            "put=1 flush=0 said=1 put2=0 said=1 flush2=0 flush3=1 put4=1 flush4=0\n");
  const std::string said =
      "kavrin: cannot save " + file + ": " + std::generic_category().message(EFBIG) + "\n";
  EXPECT_EQ(caught.Read("stderr"), said + said);
  // The save that had room holds the first value; the one after it never reached the file.
  EXPECT_EQ(folder.Read("full.ini"), "[S]\nk=" + big + "\n");
  EXPECT_EQ(FilesIn(folder.path()), 1u);  // no temporary or lock file is left
}

}  // namespace
