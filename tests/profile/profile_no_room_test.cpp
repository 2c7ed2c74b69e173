// A save that finds no room is never silent: run in a child process whose files may not grow past
// a few kilobytes (RLIMIT_FSIZE, with SIGXFSZ ignored, so a write past it fails as a write to a
// full disk does), with its standard error caught in a file.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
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

#include "runtime/core/error_state.h"
#include "runtime/profile/profile.h"
#include "tests/profile/temp_folder.h"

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
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& item : std::filesystem::directory_iterator(folder.path())) {
    ++files;
  }
  EXPECT_EQ(files, 1u);  // no temporary or lock file is left
}

}  // namespace
