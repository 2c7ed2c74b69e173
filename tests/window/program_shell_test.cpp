// The program shell: a program that chose no display says so and runs nothing.

#include "window/program_shell.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

int startedModules = 0;
int ranSequences = 0;

TEST(ProgramShellTest, AProgramWithoutADisplaySaysSoAndEndsAtOnceWithExitCodeZero) {
  // Removes any display an earlier test installed, since the setting outlives a test.
  rt::display::UseDisplay(nullptr);
  std::vector<std::pair<std::int32_t, std::string>> endings;
  // Records the ending instead of letting it end the test process. The callback holds a reference
  // to the local list, so it has to be reset before this test returns.
  rt::SetProcessEnd(
      [&](std::int32_t code, const std::string& text) { endings.emplace_back(code, text); });
  rt::Program program;
  // Counts only calls with stop equal to 0.
  program.modules.push_back([](std::int32_t stop) { startedModules += stop == 0 ? 1 : 0; });

  ::testing::internal::CaptureStderr();
  RunProgram(program, [] { ++ranSequences; });
  const std::string said = ::testing::internal::GetCapturedStderr();
  rt::ResetProcessEnd();

  EXPECT_EQ(endings, (std::vector<std::pair<std::int32_t, std::string>>{{0, "no display"}}));
  EXPECT_EQ(said, "kavrin: no display\n");
  EXPECT_EQ(startedModules, 0);
  EXPECT_EQ(ranSequences, 0);
}

}  // namespace
