// Profile files on POSIX systems: where a file named without a folder lives (with the environment
// pointed at a temporary folder, so that the real home folder is never touched) and what a
// rewrite keeps of the file's permissions.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "runtime/profile/profile.h"
#include "tests/support/temp_folder.h"

namespace {

// Sets or clears an environment variable for one test and puts it back afterwards.
class ScopedVariable {
 public:
  // Keeps only the pointer to the name, so the name must outlive the object; the tests here pass
  // literals. A null value clears the variable, while any other string, even an empty one, is set
  // as it stands.
  ScopedVariable(const char* name, const char* value) : name_(name) {
    // The old value is copied before the change, because a later setenv or unsetenv may invalidate
    // what getenv returned. A variable that was not set leaves old_ without a value, and the
    // destructor then unsets it again.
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
    // The write used the bare name; reading by full path shows that it landed under
    // .config/kavrin. The rounds share this file and each writes its own value, so in the last one
    // k must have changed to relative/is/ignored.
    EXPECT_EQ(rt::ProfileGet("S", "k", "", (folder.path() / ".config/kavrin/home.INI").string()),
              xdg == nullptr ? "unset" : xdg);
  }
  EXPECT_FALSE(std::filesystem::exists("relative"));
}

TEST(ProfilePlacement, AConfigurationFolderThatCannotBeMadeFailsTheWrite) {
  TempFolder folder;
  folder.Write("file", "x");
  // The variable names a regular file, so no folder can be made below it. The write is refused at
  // once, not at the flush, and the read that follows shows that the refused value was not kept in
  // memory either.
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
  // Read and write for the owner alone, 0600, is narrower than the 0644 a new file gets under the
  // common umask 022, so a save that put a fresh file in place without copying the permissions
  // would fail the last check.
  const auto chosen = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
  std::filesystem::permissions(file, chosen);
  ASSERT_TRUE(rt::ProfilePut("S", "k", "2", file));
  rt::ProfileFlush();
  EXPECT_EQ(folder.Read("edit.ini"), "[S]\nk=2\n");
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all, chosen);
}

}  // namespace

namespace {

TEST(ProfileLink, ASaveGoesThroughTheLinkAndTheLinkStays) {
  TempFolder folder;
  std::filesystem::create_directory(folder.path() / "real");
  folder.Write("real/target.ini", "[S]\nk=1\n");
  const auto link = folder.path() / "link.ini";
  std::filesystem::create_symlink("real/target.ini", link);  // relative to the link's folder
  // The second round starts from the link as the first save left it: had that save replaced the
  // link with a plain file, target.ini would still hold 2.
  for (const char* value : {"2", "3"}) {
    ASSERT_TRUE(rt::ProfilePut("S", "k", value, link.string()));
    rt::ProfileFlush();
    EXPECT_EQ(folder.Read("real/target.ini"), std::string("[S]\nk=") + value + "\n");
  }
  EXPECT_EQ(std::filesystem::read_symlink(link), "real/target.ini");
  // The temporary file and the lock were in the target's folder, and are gone.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path() / "real"), {}), 1);
  // The two names are the folder real and link.ini; ahead.ini is made only after this count.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);

  // A link to a file not made yet makes the file and stays a link.
  const auto ahead = folder.path() / "ahead.ini";
  std::filesystem::create_symlink(folder.path() / "real" / "new.ini", ahead);
  ASSERT_TRUE(rt::ProfilePut("S", "k", "v", ahead.string()));
  rt::ProfileFlush();
  EXPECT_TRUE(std::filesystem::is_symlink(ahead));
  EXPECT_EQ(folder.Read("real/new.ini"), "[S]\nk=v\n");
}

TEST(ProfileLink, ALinkWhoseTargetCannotBeWrittenIsRefusedAndLeftAlone) {
  TempFolder folder;
  std::filesystem::create_directory(folder.path() / "a folder");
  std::filesystem::create_symlink("loop2.ini", folder.path() / "loop1.ini");
  std::filesystem::create_symlink("loop1.ini", folder.path() / "loop2.ini");
  const struct {
    const char* name;
    const char* link;
    const char* target;
  } cases[] = {
      {"into a missing folder", "missing.ini", "no such folder/x.ini"},
      {"to a folder", "folder.ini", "a folder"},
      {"a loop of links", "loop1.ini", "loop2.ini"},
  };
  for (const auto& row : cases) {
    const auto link = folder.path() / row.link;
    // symlink_status looks at the link itself, where following loop1.ini would never reach a file.
    // The two loop links exist already, and making one again would throw, so only the first two
    // rows create theirs here.
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(link))) {
      std::filesystem::create_symlink(row.target, link);
    }
    EXPECT_FALSE(rt::ProfilePut("S", "k", "v", link.string())) << row.name;
    rt::ProfileFlush();
    EXPECT_EQ(std::filesystem::read_symlink(link), row.target) << row.name;
  }
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "no such folder"));
  EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "a folder"));
  // The five names are a folder, loop1.ini, loop2.ini, missing.ini and folder.ini; a temporary or
  // lock file left by a refused write would raise the count.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 5);
}

}  // namespace
