/*
 * Checks how a display module is opened from a path, where the Qt module is looked for, and what a
 * caller is told when no display can be had. The module cases take their files from paths fixed at
 * build time and compare the loader's result and reason with a table. The other tests ask for the
 * search places, then open the platform display under a changed environment and expect those same
 * places in the reason.
 */
#include "runtime/display/linux/display_module_loader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "runtime/display/platform_display.h"

namespace rt::display {
namespace {

struct ModuleCase {
  const char* name;
  std::string path;
  // Separate from having a driver: the ThisBuild row is loaded and still opens no display.
  bool loaded;
  std::string reason;  // a part of the reason given
};

class DisplayModule : public testing::TestWithParam<ModuleCase> {};

TEST_P(DisplayModule, IsOpenedOnlyWhenItIsOfThisBuild) {
  const ModuleCase& c = GetParam();
  std::string whyNot;
  const ModuleDisplay opened = OpenDisplayModule(c.path, &whyNot);
  EXPECT_EQ(opened.loaded, c.loaded);
  // Holds for all four rows, so only `loaded` and the reason tell a module that was accepted from
  // one that was refused.
  EXPECT_EQ(opened.driver, nullptr);
  EXPECT_NE(whyNot.find(c.reason), std::string::npos) << whyNot;
}

INSTANTIATE_TEST_SUITE_P(
    Modules, DisplayModule,
    testing::Values(
        ModuleCase{"ThisBuild", THIS_BUILD_MODULE, true, "the stand-in finds no window system"},
        ModuleCase{"AnotherBuild", OTHER_BUILD_MODULE, false,
                   std::string(OTHER_BUILD_MODULE) + " is a display module of another build"},
        ModuleCase{"NoFactory", NOT_A_DISPLAY_MODULE, false,
                   "is no display module (it has no kavrin_open_display_module)"},
        ModuleCase{"Missing", "/nonexistent/libkavrin-display-qt.so", false,
                   "/nonexistent/libkavrin-display-qt.so"}),
    [](const testing::TestParamInfo<ModuleCase>& info) { return std::string(info.param.name); });

// Sets an environment variable for one test, and puts back what was there.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    // Copied into a string, because the pointer from getenv may no longer be good once the
    // variable is changed.
    if (const char* old = std::getenv(name)) old_ = old;
    // A null value removes the variable for the test instead of setting it to empty.
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  // An empty `old_` means the variable was not set before, so it is removed again; one that was
  // set to an empty string is put back as such.
  ~ScopedEnvironment() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(QtModule, IsLookedForBesideTheProgramAndInThePackagesLibraryFolderOnly) {
  // The link names the running program itself, so the expected folder does not depend on the
  // working directory.
  const std::string folder = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
  const std::vector<std::string> places = QtModulePlaces();
  // Stops the test here on another count, since the lines below index both places.
  ASSERT_EQ(places.size(), 2u);
  EXPECT_EQ(places[0], folder + "/libkavrin-display-qt.so");
  const std::filesystem::path installed(places[1]);
  EXPECT_EQ(installed.filename(), "libkavrin-display-qt.so");
  EXPECT_EQ(installed.parent_path().filename(), "kavrin");
  EXPECT_TRUE(installed.is_absolute());
}

TEST(QtModule, MissingWithoutAnXServerMeansNoDisplayWithTheReason) {
  // No module sits beside this test program, and no X server is named to fall back on.
  const ScopedEnvironment asked("KAVRIN_DISPLAY", "qt");
  const ScopedEnvironment x("DISPLAY", nullptr);
  std::string whyNot;
  EXPECT_EQ(OpenPlatformDisplay(&whyNot), nullptr);
  // Searching backwards from position 0 can match only at the start, so the reason has to begin
  // with these words.
  EXPECT_EQ(whyNot.rfind("the Qt display cannot be loaded: there is no libkavrin-display-qt.so", 0),
            0u)
      << whyNot;
  for (const std::string& place : QtModulePlaces()) {
    EXPECT_NE(whyNot.find(place), std::string::npos) << whyNot;
  }
}

}  // namespace
}  // namespace rt::display
