// Gathered writes are on disk whenever the program could stop being in charge: before it shows a
// message box, before it waits for the user, and before it ends, through a halt as well.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/display/codes.h"
#include "runtime/display/display_driver.h"
#include "runtime/gui/interaction.h"
#include "runtime/gui/prepared_window.h"
#include "runtime/gui/window_calls.h"
#include "runtime/profile/profile.h"
#include "runtime/program/program.h"
#include "tests/support/new_file_lines.h"
#include "tests/support/temp_folder.h"

namespace {

// A display that reads the profile file at the moment it is asked to show a box or to wait.
class FileReadingDisplay : public rt::display::DisplayDriver {
 public:
  FileReadingDisplay(const TempFolder& folder, std::vector<std::string>& seen)
      : folder_(folder), seen_(seen) {}

  std::uintptr_t OpenWindow(const rt::WindowDefinition&) override { return 1; }
  rt::display::Size OutlineSize(std::uintptr_t) override { return {100, 100}; }
  rt::display::Input WaitInput(std::uintptr_t) override {
    seen_.push_back(folder_.Read("gathered.ini"));
    return {};  // gives up: the loop ends
  }
  std::int32_t ShowMessageBox(const rt::display::MessageBoxRequest&) override {
    seen_.push_back(folder_.Read("gathered.ini"));
    return rt::ButtonOk;
  }

 private:
  const TempFolder& folder_;
  std::vector<std::string>& seen_;
};

class ProfileFlushPoints : public testing::Test {
 protected:
  void SetUp() override {
    rt::display::UseDisplay(std::make_unique<FileReadingDisplay>(folder, seen));
    rt::SetProcessEnd(
        [this](std::int32_t, const std::string&) { seen.push_back(folder.Read("gathered.ini")); });
    rt::ProfileFlush();
  }
  void TearDown() override {
    rt::ResetProcessEnd();
    rt::display::UseDisplay(nullptr);
  }

  // A first write, which goes to disk at once, and a second one that may be gathered.
  void WriteTwo(const char* value) {
    ASSERT_TRUE(rt::ProfilePut("S", "first", value, file));
    ASSERT_TRUE(rt::ProfilePut("S", "second", value, file));
  }
  static std::string Both(const std::string& value) {
    return NewFileLines({"[S]", "first=" + value, "second=" + value});
  }

  TempFolder folder;
  std::string file = folder.Name("gathered.ini");
  std::vector<std::string> seen;
};

TEST_F(ProfileFlushPoints, AMessageBoxSeesEveryWriteOnDisk) {
  WriteTwo("box");
  rt::ShowMessageBox("text", "caption", rt::IconExclamation, rt::ButtonOk, rt::ButtonOk);
  EXPECT_EQ(seen, std::vector<std::string>{Both("box")});
}

TEST_F(ProfileFlushPoints, WaitingForTheUserSeesEveryWriteOnDisk) {
  rt::AddWindowDefinition({.module = "flush", .label = "WAIT", .caption = "Wait"});
  const auto window = rt::LoadWindow("flush", "WAIT");
  ASSERT_NE(window, nullptr);
  rt::OpenWindow(*window);
  rt::EventLoopBegin();  // the opening event comes without a wait
  WriteTwo("wait");
  while (!rt::EventLoopStep(0)) {
  }
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), Both("wait"));
}

TEST_F(ProfileFlushPoints, TheProgramsEndSeesEveryWriteOnDisk) {
  WriteTwo("halt");
  rt::HaltProgram(0, "halted");
  WriteTwo("exit");
  rt::ExitProgram(0);
  EXPECT_EQ(seen, (std::vector<std::string>{Both("halt"), Both("exit")}));
}

}  // namespace
