// Program registration, the version check, the process's end, message boxes and threads.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "runtime/core/threads.h"
#include "runtime/display/codes.h"
#include "runtime/display/headless/headless_display.h"
#include "runtime/gui/interaction.h"
#include "runtime/program/program.h"

namespace {

// Modules are registered as plain functions, so they can only report through a variable both they
// and the test can see. The test clears it first, so a repeated run in one process starts with an
// empty log.
std::vector<std::string> calls;
// A module is called with zero to start and, as recorded here, with any other value to stop.
void First(std::int32_t stop) {
  calls.push_back(stop == 0 ? "first start" : "first stop");
}
void Second(std::int32_t stop) {
  calls.push_back(stop == 0 ? "second start" : "second stop");
}
// The starting value is not zero, so the 0 expected after start-up can only come from the
// initialiser in the program's threadGlobals.
thread_local int global = 7;

TEST(ProgramTest, StartUpRunsTheModulesAndCloseDownStopsThem) {
  calls.clear();
  rt::Program program{.modules = {First, Second},
                      .threadGlobals = {{"global", [] { global = 0; }}}};
  rt::RuntimeStartUp(program, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"first start", "second start"}));
  EXPECT_EQ(global, 0);
  // Modules stop in reverse order: the log ends with the first module, and a size of four means
  // two more calls followed the two starts.
  rt::RuntimeCloseDown();
  EXPECT_EQ(calls.back(), "first stop");
  EXPECT_EQ(calls.size(), 4u);
}

TEST(ProgramTest, TheVersionCheckRefusesOnlyAnOlderRuntime) {
  // The version is shared by the whole process, so it is kept here and put back at the end for
  // later tests.
  const rt::RuntimeVersion real = rt::CurrentRuntimeVersion();
  struct Case {
    rt::RuntimeVersion runtime;
    bool accepted;
  };
  // The major number decides before the minor one. Against the required 261.2, 262.0 passes
  // although its minor number is lower, and 260.9 fails although its minor number is higher.
  const Case cases[] = {
      {{261, 2}, true}, {{261, 3}, true}, {{262, 0}, true}, {{261, 1}, false}, {{260, 9}, false}};
  for (const Case& c : cases) {
    rt::SetRuntimeVersion(c.runtime);
    EXPECT_EQ(rt::CheckRuntimeVersion(261, 2, 0) != 0, c.accepted)
        << c.runtime.major << "." << c.runtime.minor;
  }
  rt::SetRuntimeVersion(real);
}

TEST(ProgramTest, EndingTheProcessCanBeObserved) {
  std::vector<std::pair<std::int32_t, std::string>> ends;
  // The handler holds a reference to ends, so it must be reset before that vector goes out of
  // scope.
  rt::SetProcessEnd(
      [&](std::int32_t code, const std::string& text) { ends.emplace_back(code, text); });
  rt::HaltProgram(0, "File Usage Error");
  rt::ExitProgram(0);
  rt::ResetProcessEnd();
  EXPECT_EQ(ends,
            (std::vector<std::pair<std::int32_t, std::string>>{{0, "File Usage Error"}, {0, ""}}));
}

TEST(InteractionTest, MessageBoxesCarryTheirIconsAndAnswer) {
  auto owned = std::make_unique<rt::display::HeadlessDisplay>();
  // The reference is taken before ownership moves to the runtime. Moving the pointer leaves the
  // object where it is, so the test can go on asking it what it recorded.
  auto& display = *owned;
  rt::display::UseDisplay(std::move(owned));
  // One answer is supplied for two boxes: the first returns it, the second finds none and returns
  // 0.
  display.Answer(rt::ButtonNo);
  EXPECT_EQ(rt::IconQuestion, std::string("\xFF\x01\x03\x7F", 4));
  EXPECT_EQ(rt::IconExclamation, std::string("\xFF\x01\x04\x7F", 4));
  EXPECT_EQ(rt::ShowMessageBox("Sure?", "Title", rt::IconQuestion, 6, rt::ButtonYes), rt::ButtonNo);
  EXPECT_EQ(rt::ShowMessageBox("Note", "T", rt::IconExclamation, 1, 1), 0);  // closed unanswered
  ASSERT_EQ(display.MessageBoxes().size(), 2u);
  const auto& first = display.MessageBoxes()[0];
  EXPECT_EQ(first.text, "Sure?");
  EXPECT_EQ(first.caption, "Title");
  EXPECT_EQ(first.icon, rt::display::Image::Question);
  EXPECT_EQ(first.buttons, 6);
  EXPECT_EQ(first.defaultButton, rt::ButtonYes);
  EXPECT_EQ(display.MessageBoxes()[1].icon, rt::display::Image::Exclamation);

  rt::SetCursor(rt::CursorWait);
  rt::SetCursor();
  rt::Beep(150, 16);
  EXPECT_EQ(display.Cursors(), (std::vector<rt::display::Cursor>{rt::display::Cursor::Wait,
                                                                 rt::display::Cursor::Arrow}));
  EXPECT_EQ(display.Beeps(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{150, 16}}));
}

TEST(ThreadsTest, EachThreadHasItsOwnNumberAndScopes) {
  const std::int32_t mine = rt::ThreadNumber();
  EXPECT_EQ(rt::ThreadNumber(), mine);
  std::int32_t a = 0, b = 0, depth = -1;
  std::thread first([&] {
    a = rt::ThreadNumber();
    rt::BindScopePush(1);
    depth = rt::BindScopeDepth();
  });
  // Joining before the second thread starts fixes the order in which the numbers are given out,
  // which is what makes b equal to a + 1.
  first.join();
  std::thread second([&] { b = rt::ThreadNumber(); });
  second.join();
  EXPECT_NE(a, mine);
  EXPECT_EQ(b, a + 1);
  EXPECT_EQ(depth, 1);
  // The first thread pushed a scope and ended without popping it, yet this thread's depth is still
  // 0.
  EXPECT_EQ(rt::BindScopeDepth(), 0);
  rt::BindScopePop();  // popping an empty stack does nothing
  EXPECT_EQ(rt::BindScopeDepth(), 0);
}

}  // namespace
