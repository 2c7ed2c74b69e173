// A save that Windows refuses: another handle holds the file open without sharing its deletion,
// so the rename of the new file over it is refused (after the save's short wait for readers).

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "runtime/core/error_state.h"
#include "runtime/profile/profile.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(ProfileRefusedRename, AFlushThatCannotReplaceTheFileFailsAndTheNextOneSaves) {
  TempFolder folder;
  folder.Write("held.ini", "[S]\r\nk=old\r\n");
  const std::string file = folder.Name("held.ini");
  rt::ProfileFlush();
  const HANDLE held =
      CreateFileW((folder.path() / "held.ini").c_str(), GENERIC_READ,
                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(rt::ProfilePut("S", "k", "new", file));
  rt::ClearRuntimeError();
  EXPECT_FALSE(rt::ProfileFlush());
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrNotSaved);
  EXPECT_TRUE(rt::RuntimeErrorText().starts_with("cannot save " + file + ": "))
      << rt::RuntimeErrorText();
  CloseHandle(held);
  EXPECT_EQ(folder.Read("held.ini"), "[S]\r\nk=old\r\n");

  // The gathered write was kept: once the file may be replaced, the next flush saves it.
  EXPECT_TRUE(rt::ProfileFlush());
  EXPECT_EQ(folder.Read("held.ini"), "[S]\r\nk=new\r\n");
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& item : std::filesystem::directory_iterator(folder.path())) {
    ++files;
  }
  EXPECT_EQ(files, 1u);  // no temporary or lock file is left
}

}  // namespace
