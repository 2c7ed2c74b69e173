// The file on disk: changes by another process seen between calls, gathered writes re-applied
// over such a change, and files or folders that cannot be written.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "runtime/core/error_state.h"
#include "runtime/profile/profile.h"
#include "runtime/profile/profile_store.h"
#include "tests/support/new_file_lines.h"
#include "tests/support/temp_folder.h"

namespace {

// Replaces the file as an editor saves it: a new file renamed over the old one.
void ReplaceFile(const TempFolder& folder, const std::string& name, const std::string& bytes) {
  folder.Write(name + ".new", bytes);
  std::filesystem::rename(folder.path() / (name + ".new"), folder.path() / name);
}

// The runtime flushes whenever the program waits; a file is compared with the disk at its first
// use after that, or once it has gone unchecked for a while.
void LetTimePass() {
  std::this_thread::sleep_for(rt::ProfileStore::kRecheckAfter * 2);
}

TEST(ProfileDisk, SeesAChangeMadeByAnotherProcess) {
  TempFolder folder;
  const std::string file = folder.Name("shared.ini");
  folder.Write("shared.ini", "[S]\nk=1\n");
  EXPECT_EQ(rt::ProfileGet("S", "k", "", file), "1");
  ReplaceFile(folder, "shared.ini", "[S]\nk=2\n");  // the same size
  rt::ProfileFlush();
  EXPECT_EQ(rt::ProfileGet("S", "k", "", file), "2");
  folder.Write("shared.ini", "[S]\nk=three\n");  // in place
  LetTimePass();
  EXPECT_EQ(rt::ProfileGet("S", "k", "", file), "three");
  std::filesystem::remove(file);
  rt::ProfileFlush();
  EXPECT_EQ(rt::ProfileGet("S", "k", "gone", file), "gone");
}

// A quick saver can leave a file of the same size and time, and the file system may give it the
// number of the file it replaced: the file that was read stays held, so its number is not reused.
TEST(ProfileDisk, SeesAReplacementOfTheSameSizeAndTime) {
  TempFolder folder;
  const std::string file = folder.Name("shared.ini");
  folder.Write("shared.ini", "[S]\nk=1\n");
  EXPECT_EQ(rt::ProfileGet("S", "k", "", file), "1");
  const auto time = std::filesystem::last_write_time(file);
  std::filesystem::remove(file);
  folder.Write("shared.ini", "[S]\nk=2\n");
  std::filesystem::last_write_time(file, time);
  rt::ProfileFlush();
  EXPECT_EQ(rt::ProfileGet("S", "k", "", file), "2");
}

TEST(ProfileDisk, GatheredWritesAreReappliedOverAnotherProcessChange) {
  TempFolder folder;
  const std::string file = folder.Name("shared.ini");
  folder.Write("shared.ini", "[Mine]\na=1\n");
  ASSERT_TRUE(rt::ProfilePut("Mine", "b", "2", file));
  ASSERT_TRUE(rt::ProfilePut("Mine", "c", "3", file));
  ReplaceFile(folder, "shared.ini", folder.Read("shared.ini") + "[Theirs]\nt=1\n");
  LetTimePass();
  EXPECT_EQ(rt::ProfileGet("Mine", "c", "", file), "3");
  EXPECT_EQ(rt::ProfileGet("Theirs", "t", "", file), "1");
  ASSERT_TRUE(rt::ProfilePut("Mine", "d", "4", file));
  // Changed again just before the flush: the flush must not write over it.
  ReplaceFile(folder, "shared.ini", folder.Read("shared.ini") + "[Late]\nl=1\n");
  rt::ProfileFlush();
  EXPECT_EQ(folder.Read("shared.ini"), "[Mine]\na=1\nb=2\nc=3\nd=4\n[Theirs]\nt=1\n[Late]\nl=1\n");
}

TEST(ProfileDisk, TheFirstWriteAfterAFlushStartsFromTheFileOnDisk) {
  TempFolder folder;
  const std::string file = folder.Name("shared.ini");
  ASSERT_TRUE(rt::ProfilePut("Mine", "a", "1", file));
  rt::ProfileFlush();
  ReplaceFile(folder, "shared.ini", "[Theirs]\nc=3\n");
  ASSERT_TRUE(rt::ProfilePut("Mine", "a", "2", file));
  EXPECT_EQ(rt::ProfileGet("Theirs", "c", "", file), "3");
  rt::ProfileFlush();
  EXPECT_EQ(folder.Read("shared.ini"), "[Theirs]\nc=3\n\n[Mine]\na=2\n");
}

// A list's count and its entries are written between two flushes: the disk holds either the old
// list or the new one, never a count without its entries.
TEST(ProfileDisk, TheWritesBetweenTwoFlushesReachTheDiskInOneSave) {
  TempFolder folder;
  const std::string file = folder.Name("list.ini");
  folder.Write("list.ini", "[L]\nn=0\n");
  ASSERT_TRUE(rt::ProfilePut("L", "n", "2", file));
  ASSERT_TRUE(rt::ProfilePut("L", "n_1", "a", file));
  ASSERT_TRUE(rt::ProfilePut("L", "n_2", "b", file));
  EXPECT_EQ(folder.Read("list.ini"), "[L]\nn=0\n");
  rt::ProfileFlush();
  EXPECT_EQ(folder.Read("list.ini"), "[L]\nn=2\nn_1=a\nn_2=b\n");
}

// A save that would put the same bytes on disk again is left out: the file is not replaced (a
// replaced file is a new file with a new time), yet the writes count as saved, and what another
// process saves later is still seen.
TEST(ProfileDisk, WritesThatLeaveTheFileAsItIsDoNotReplaceIt) {
  struct Case {
    const char* name;
    const char* before;  // the file as another process left it
    const char* saved;   // a value this process saves first, or null
  };
  const Case cases[] = {
      {"the value on disk", "[S]\nk=1\n", nullptr},
      {"the value spelled otherwise", "[S]\nk = \"1\" \n", nullptr},
      {"the value as this process saved it last", "[S]\nk=0\n", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string file = folder.Name("kept.ini");
    folder.Write("kept.ini", c.before);
    if (c.saved != nullptr) {
      ASSERT_TRUE(rt::ProfilePut("S", "k", c.saved, file));
      ASSERT_TRUE(rt::ProfileFlush());
    }
    const std::string bytes = folder.Read("kept.ini");
    const auto old = std::filesystem::last_write_time(file) - std::chrono::hours(1);
    std::filesystem::last_write_time(file, old);
    ASSERT_TRUE(rt::ProfilePut("S", "k", "1", file));
    EXPECT_TRUE(rt::ProfileFlush());
    EXPECT_EQ(std::filesystem::last_write_time(file), old);
    EXPECT_EQ(folder.Read("kept.ini"), bytes);
    ReplaceFile(folder, "kept.ini", bytes + "[T]\nt=2\n");
    ASSERT_TRUE(rt::ProfilePut("S", "k", "3", file));
    EXPECT_EQ(rt::ProfileGet("T", "t", "", file), "2");
    EXPECT_TRUE(rt::ProfileFlush());
    EXPECT_EQ(rt::ProfileGet("S", "k", "", file), "3");  // read back from the disk
    EXPECT_EQ(rt::ProfileGet("T", "t", "", file), "2");
  }
}

TEST(ProfileDisk, AnUnwritablePlaceFailsTheWriteAndLeavesNothingBehind) {
  TempFolder folder;
  folder.Write("plain", "not a folder");
  std::filesystem::create_directory(folder.path() / "dir.ini");
  const std::string inFile = (folder.path() / "plain" / "x.ini").string();
  const std::string isFolder = folder.Name("dir.ini");
  const std::string noFolder = (folder.path() / "missing" / "x.ini").string();
  for (const std::string& file : {inFile, isFolder, noFolder}) {
    rt::ClearRuntimeError();
    EXPECT_FALSE(rt::ProfilePut("S", "k", "v", file)) << file;
    EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNotSaved) << file;
    EXPECT_TRUE(rt::RuntimeErrorText().starts_with("cannot save " + file + ": ")) << file;
    EXPECT_FALSE(rt::ProfilePut("S", "k", "v", file)) << file;
    rt::ProfileFlush();
    EXPECT_EQ(rt::ProfileGet("S", "k", "none", file), "none") << file;
  }
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "missing"));
  EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "dir.ini"));
  EXPECT_EQ(folder.Read("plain"), "not a folder");
}

// A failed write is not tried again by every later write (each try reads the whole file back):
// the file's writes fail until the next flush, and then work once the place can be written.
TEST(ProfileDisk, AfterAFailedWriteTheFilesWritesFailUntilTheNextFlush) {
  TempFolder folder;
  const std::string file = (folder.path() / "later" / "x.ini").string();
  EXPECT_FALSE(rt::ProfilePut("S", "a", "1", file));
  std::filesystem::create_directory(folder.path() / "later");
  EXPECT_FALSE(rt::ProfilePut("S", "b", "2", file));
  EXPECT_EQ(rt::ProfileGet("S", "b", "none", file), "none");
  rt::ProfileFlush();
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(rt::ProfilePut("S", "c", "3", file));
  rt::ProfileFlush();
  EXPECT_EQ(folder.Read("later/x.ini"), NewFileLines({"[S]", "c=3"}));
}

}  // namespace
