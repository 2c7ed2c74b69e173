// Processes sharing one profile file, each a real process of its own (profile_writer): every
// process's writes survive the others' saves, a save killed at any moment leaves the file whole
// and, after the next save, nothing beside it, and a lock that is never let go fails the write
// instead of hanging it.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "runtime/profile/profile.h"
#include "runtime/profile/profile_platform.h"
#include "runtime/profile/profile_store.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace {

using e2e::ChildProcess;

std::filesystem::path Writer() {
  return e2e::ProgramBeside(KAVRIN_PROFILE_WRITER);
}

// The names in a folder other than `file`.
std::vector<std::string> OthersIn(const std::filesystem::path& folder, const std::string& file) {
  std::vector<std::string> others;
  for (const auto& item : std::filesystem::directory_iterator(folder)) {
    const std::string name = item.path().filename().string();
    if (name != file) others.push_back(name);
  }
  return others;
}

TEST(ProfileProcesses, ManyProcessesWritingOneFileLoseNothing) {
  constexpr int kProcesses = 6;
  constexpr int kEntries = 30;
  constexpr int kRounds = 10;
  TempFolder folder;
  const std::string file = folder.Name("shared.ini");
  std::vector<std::unique_ptr<ChildProcess>> writers;
  for (int id = 1; id <= kProcesses; ++id) {
    writers.push_back(std::make_unique<ChildProcess>(
        Writer(), std::vector<std::string>{"rounds", file, std::to_string(id),
                                           std::to_string(kEntries), std::to_string(kRounds)}));
    ASSERT_TRUE(writers.back()->Started()) << Writer();
  }
  for (auto& writer : writers) EXPECT_EQ(writer->Wait(), 0);

  const std::string last = std::to_string(kRounds);
  int lost = 0;
  for (int id = 1; id <= kProcesses; ++id) {
    for (int m = 1; m <= kEntries; ++m) {
      const std::string number = std::to_string(m);
      const std::string p = std::to_string(id);
      lost += rt::ProfileGet("Shared", "p" + p + "_" + number, "", file) != last;
      lost += rt::ProfileGet("Own" + p, "e" + number, "", file) != last;
    }
  }
  std::cout << kProcesses << " processes x " << 2 * kEntries << " entries x " << kRounds
            << " rounds: " << lost << " of " << kProcesses * 2 * kEntries << " entries lost\n";
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(OthersIn(folder.path(), "shared.ini"), std::vector<std::string>{});
}

constexpr int kChurnEntries = 16;
constexpr std::size_t kChurnLength = 4096;

// Whether the bytes are a file that the churning writer saved whole: its one section with every
// entry at its full length, each value one letter repeated, and nothing else.
bool Whole(std::string_view bytes) {
  const auto take = [&](std::string_view expected) {
    if (!bytes.starts_with(expected)) return false;
    bytes.remove_prefix(expected.size());
    return true;
  };
  if (!take("[S]\n")) return false;
  for (int m = 1; m <= kChurnEntries; ++m) {
    if (!take("e" + std::to_string(m) + "=") || bytes.size() < kChurnLength + 1) return false;
    const std::string value(kChurnLength, bytes[0]);
    if (bytes[0] < 'a' || bytes[0] > 'z' || !take(value + "\n")) return false;
  }
  return bytes.empty();
}

TEST(ProfileProcesses, KilledSavesLeaveTheFileWholeAndTheNextSaveLeavesOnlyTheFile) {
  constexpr int kKills = 300;
  TempFolder folder;
  TempFolder marks;  // apart, so that the profile's folder holds only what saves make
  const std::string file = folder.Name("kill.ini");
  std::string first = "[S]\n";
  for (int m = 1; m <= kChurnEntries; ++m) {
    first += "e" + std::to_string(m) + "=" + std::string(kChurnLength, 'a') + "\n";
  }
  folder.Write("kill.ini", first);
  ASSERT_TRUE(Whole(first));

  std::mt19937 random(std::random_device{}());
  int torn = 0;
  int leftBehind = 0;  // kills after which a temporary or lock file stood beside the profile
  for (int kill = 0; kill < kKills; ++kill) {
    const std::filesystem::path started = marks.path() / std::to_string(kill);
    ChildProcess writer(Writer(), {"churn", file, std::to_string(kChurnEntries),
                                   std::to_string(kChurnLength), started.string()});
    ASSERT_TRUE(writer.Started());
    for (int wait = 0; wait < 20'000 && !std::filesystem::exists(started); ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(std::filesystem::exists(started)) << "the writer never saved";
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 20'000));
    writer.Kill();
    torn += !Whole(folder.Read("kill.ini"));
    const std::vector<std::string> others = OthersIn(folder.path(), "kill.ini");
    for (const std::string& name : others) {
      EXPECT_TRUE(name == "kill.ini.tmp" || name == "kill.ini.lock") << name;
    }
    leftBehind += !others.empty();
  }
  ASSERT_TRUE(rt::ProfilePut("S", "e1", std::string(kChurnLength, 'z'), file));
  rt::ProfileFlush();
  const std::vector<std::string> after = OthersIn(folder.path(), "kill.ini");
  std::cout << kKills << " kills: " << torn << " torn files, " << leftBehind
            << " kills left a temporary or lock file, " << after.size()
            << " files left after the next save\n";
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(after, std::vector<std::string>{});
  EXPECT_TRUE(Whole(folder.Read("kill.ini")));
}

TEST(ProfileProcesses, ALockNeverLetGoFailsTheWriteAfterABoundedWait) {
  TempFolder folder;
  const std::string file = folder.Name("held.ini");
  folder.Write("held.ini", "[S]\nk=1\n");
  {
    // A lock of its own opening, as another process would hold it.
    const rt::ProfileSaveLock holder(rt::ProfileStore::LockFileOf(folder.path() / "held.ini"),
                                     std::chrono::milliseconds(0));
    ASSERT_TRUE(holder.Held());
    EXPECT_FALSE(rt::ProfilePut("S", "k", "2", file));
    EXPECT_EQ(folder.Read("held.ini"), "[S]\nk=1\n");
  }
  rt::ProfileFlush();
  ASSERT_TRUE(rt::ProfilePut("S", "k", "3", file));
  rt::ProfileFlush();
  EXPECT_EQ(folder.Read("held.ini"), "[S]\nk=3\n");
  EXPECT_EQ(OthersIn(folder.path(), "held.ini"), std::vector<std::string>{});
}

// Writes that leave the file as it is need no save, and so no lock: their flush succeeds while
// another process holds it, and another process's save meanwhile is not lost either.
TEST(ProfileProcesses, UnchangedWritesFlushWithoutTheLock) {
  TempFolder folder;
  const std::string file = folder.Name("same.ini");
  folder.Write("same.ini", "[S]\nk=1\n");
  ASSERT_TRUE(rt::ProfilePut("S", "k", "1", file));
  {
    const rt::ProfileSaveLock holder(rt::ProfileStore::LockFileOf(folder.path() / "same.ini"),
                                     std::chrono::milliseconds(0));
    ASSERT_TRUE(holder.Held());
    EXPECT_TRUE(rt::ProfileFlush());
  }
  ASSERT_TRUE(rt::ProfilePut("S", "k", "1", file));
  folder.Write("other.ini", "[S]\nk=2\n");
  std::filesystem::rename(folder.path() / "other.ini", folder.path() / "same.ini");
  EXPECT_TRUE(rt::ProfileFlush());
  EXPECT_EQ(folder.Read("same.ini"), "[S]\nk=1\n");
}

}  // namespace
