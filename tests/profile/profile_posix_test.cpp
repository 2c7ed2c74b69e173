// Profile files on POSIX systems: where a file named without a folder lives (with the environment
// pointed at a temporary folder, so that the real home folder is never touched) and what a
// rewrite keeps of the file's permissions.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "runtime/profile/profile.h"
#include "tests/profile/temp_folder.h"

namespace {

// Sets or clears an environment variable for one test and puts it back afterwards.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(ProfilePlacement, ANameWithoutAFolderLivesInTheConfigurationFolder) {
  TempFolder folder;
  const auto config = folder.path() / "config";
  ScopedVariable xdg("XDG_CONFIG_HOME", config.c_str());
  EXPECT_EQ(rt::ProfileGet("S", "k", "none", "placed.INI"), "none");
  rt::ProfileFlush();
  EXPECT_FALSE(std::filesystem::exists(config));  // reading made nothing

  ASSERT_TRUE(rt::ProfilePut("S", "k", "v", "placed.INI"));
  rt::ProfileFlush();
  EXPECT_EQ(folder.Read("config/kavrin/placed.INI"), "[S]\nk=v\n");
  EXPECT_EQ(rt::ProfileGet("S", "k", "none", "placed.INI"), "v");
}

TEST(ProfilePlacement, WithoutXdgConfigHomeTheFolderIsUnderHome) {
  TempFolder folder;
  ScopedVariable home("HOME", folder.path().c_str());
  for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/is/ignored"}) {
    ScopedVariable variable("XDG_CONFIG_HOME", xdg);
    ASSERT_TRUE(rt::ProfilePut("S", "k", xdg == nullptr ? "unset" : xdg, "home.INI"));
    rt::ProfileFlush();
    EXPECT_EQ(rt::ProfileGet("S", "k", "", (folder.path() / ".config/kavrin/home.INI").string()),
              xdg == nullptr ? "unset" : xdg);
  }
  EXPECT_FALSE(std::filesystem::exists("relative"));
}

TEST(ProfilePlacement, AConfigurationFolderThatCannotBeMadeFailsTheWrite) {
  TempFolder folder;
  folder.Write("file", "x");
  ScopedVariable xdg("XDG_CONFIG_HOME", (folder.path() / "file").c_str());
  EXPECT_FALSE(rt::ProfilePut("S", "k", "v", "kavrin.INI"));
  rt::ProfileFlush();
  EXPECT_EQ(rt::ProfileGet("S", "k", "none", "kavrin.INI"), "none");
  EXPECT_EQ(folder.Read("file"), "x");
}

TEST(ProfilePlacement, NoHomeAndNoXdgMeansNoPlace) {
  ScopedVariable home("HOME", nullptr);
  ScopedVariable xdg("XDG_CONFIG_HOME", nullptr);
  EXPECT_FALSE(rt::ProfilePut("S", "k", "v", "kavrin.INI"));
  EXPECT_EQ(rt::ProfileGet("S", "k", "none", "kavrin.INI"), "none");
}

TEST(ProfilePermissions, ARewriteKeepsThem) {
  TempFolder folder;
  const std::string file = folder.Name("edit.ini");
  folder.Write("edit.ini", "[S]\nk=1\n");
  const auto chosen = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
  std::filesystem::permissions(file, chosen);
  ASSERT_TRUE(rt::ProfilePut("S", "k", "2", file));
  rt::ProfileFlush();
  EXPECT_EQ(folder.Read("edit.ini"), "[S]\nk=2\n");
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all, chosen);
}

}  // namespace
