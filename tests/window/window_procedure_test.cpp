// The window-procedure shell: a defined label runs its controller and releases everything; a label
// without a definition is reported and opens nothing.

#include "window/window_procedure.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "errors/error_reporter.h"
#include "tests/window/window_fixture.h"

namespace window_test {
namespace {

// Drives RunWindowProcedure on the headless display and judges it by its response, by the pointers
// left in Locals and by what the display logged. The factory passed in builds the controller from
// locals.window, so the procedure has to load the window before it calls the factory.
struct Locals {
  std::unique_ptr<rt::Window> window;
  std::unique_ptr<TestController> controller;
};

class WindowProcedureTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    reporter.Start();
  }
  void TearDown() override { reporter.Stop(); }

  ErrorReporter reporter;
  Locals locals;
  int made = 0;
};

TEST_F(WindowProcedureTest, ADefinedLabelRunsItsControllerAndReleasesTheWindow) {
  // Asked for ahead of the run, because the test gets no turn between the window's opening and the
  // procedure's return.
  display->Close();
  const auto response = RunWindowProcedure(locals, "window-test", "FORM", reporter, [&] {
    ++made;
    return std::make_unique<TestController>(*locals.window);
  });
  EXPECT_EQ(made, 1);
  EXPECT_EQ(response, ResponseCancelled);
  EXPECT_EQ(locals.window, nullptr);
  EXPECT_EQ(locals.controller, nullptr);
  const auto& log = display->Log();
  EXPECT_NE(std::find(log.begin(), log.end(), "open Form"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "close Form"), log.end());
  EXPECT_TRUE(display->MessageBoxes().empty());
}

TEST_F(WindowProcedureTest, ALabelWithoutADefinitionIsReportedAndOpensNothing) {
  struct Case {
    const char* name;
    const char* module;
    const char* label;
  };
  // FORM is defined under window-test only, so the second case shows that a matching label alone
  // is not enough.
  const Case cases[] = {
      {"unknown label", "window-test", "NOWHERE"},
      {"label of another module", "other-module", "FORM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases share one display and its boxes add up, so each case compares with its own
    // starting count.
    const auto boxesBefore = display->MessageBoxes().size();
    const auto response = RunWindowProcedure(locals, c.module, c.label, reporter, [&] {
      ++made;
      return std::make_unique<TestController>(*locals.window);
    });
    EXPECT_EQ(response, ResponseCancelled);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(locals.window, nullptr);
    EXPECT_TRUE(display->Windows().empty());
    // An assertion that ends the test here, since back() below needs at least one box.
    ASSERT_EQ(display->MessageBoxes().size(), boxesBefore + 1);
    const auto& box = display->MessageBoxes().back();
    EXPECT_EQ(box.caption, "Procedure not defined");
    EXPECT_NE(box.text.find(c.label), std::string::npos) << box.text;
    EXPECT_NE(box.text.find(c.module), std::string::npos) << box.text;
  }
}

}  // namespace
}  // namespace window_test
