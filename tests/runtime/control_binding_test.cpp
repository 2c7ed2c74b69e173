// Controls bound to program variables, list rows and selections, and held refreshes, driven
// through the headless display.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "runtime/core/error_state.h"
#include "runtime/display/codes.h"
#include "runtime/display/headless/headless_display.h"
#include "runtime/gui/prepared_window.h"
#include "runtime/gui/properties.h"
#include "runtime/gui/window_calls.h"

namespace {

using rt::display::HeadlessDisplay;

enum : std::int32_t { kName = 1, kCount = 2, kKind = 3, kSheet = 4, kBooks = 5 };

class ControlBindingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto display = std::make_unique<HeadlessDisplay>();
    display_ = display.get();
    rt::display::UseDisplay(std::move(display));
    rt::WindowDefinition definition{
        .module = "test", .label = "BOUND", .caption = "Bound", .width = 200, .height = 80};
    definition.controls = {
        {.number = kName, .type = rt::CtlEntry},
        {.number = kCount, .type = rt::CtlEntry},
        {.number = kKind, .type = rt::CtlList},
        {.number = kSheet, .type = rt::CtlSheet},
        {.number = kBooks, .type = rt::CtlList, .height = 80},  // 10 rows on screen
    };
    rt::AddWindowDefinition(definition);
    window_ = rt::LoadWindow("test", "BOUND");
    ASSERT_NE(window_, nullptr);
    rt::OpenWindow(*window_);
  }

  // Runs the loop, calling `each` at every event.
  void Run(const std::function<void()>& each = [] {}) {
    rt::EventLoopBegin();
    do {
      each();
    } while (!rt::EventLoopStep(0));
  }

  bool Logged(const std::string& line) const {
    const auto& log = display_->Log();
    return std::find(log.begin(), log.end(), line) != log.end();
  }

  HeadlessDisplay* display_ = nullptr;
  std::unique_ptr<rt::Window> window_;
  char name_[8] = "Ana    ";
  std::int32_t count_ = 7;
  char kind_[8] = "Work   ";
};

TEST_F(ControlBindingTest, BoundControlsShowTheirVariablesAndStoreWhatIsTyped) {
  rt::BindControl(kName, rt::RefOf(name_));
  rt::BindControl(kCount, rt::RefOf(count_));
  EXPECT_TRUE(Logged("text 1 Ana"));  // a fixed text shows without its padding
  EXPECT_TRUE(Logged("text 2 7"));

  display_->Type(kName, "Bojan").Type(kCount, "12x");
  std::vector<std::string> seen;
  Run([&] {
    if (rt::CurrentEvent() == rt::EvAccepted) {
      seen.push_back(std::string(name_, sizeof name_) + "|" + std::to_string(count_));
    }
  });

  // Each variable holds its value before the control's event arrives; a number entry shows the
  // number it stored.
  EXPECT_EQ(seen, (std::vector<std::string>{"Bojan   |7", "Bojan   |12"}));
  EXPECT_TRUE(Logged("text 2 12"));
}

// An entry takes no more bytes than its variable holds, never half a UTF-8 character: the display
// is told the limit when the entry is bound, and the headless user's typing stops there.
TEST_F(ControlBindingTest, AnEntryTakesNoMoreThanItsVariableHolds) {
  char fixed[5] = {};
  char terminated[6] = {};
  struct Case {
    const char* name;
    rt::TypedRef variable;
    const char* typed;
    const char* limit;  // the display's log line
    const char* taken;
  };
  const Case cases[] = {
      {"a fixed text holds its size", rt::RefOf(fixed), "abcdefg", "limit 1 5", "abcde"},
      {"a zero-terminated text one less", rt::CStringRef(terminated, 6), "abcdefg", "limit 1 5",
       "abcde"},
      {"a two-byte letter across the limit stays out", rt::RefOf(fixed), "abcd\xC5\xBE",
       "limit 1 5", "abcd"},
      {"a four-byte character fits whole", rt::RefOf(fixed),
       "a\xF0\x9F\x98\x80"
       "b",
       "limit 1 5", "a\xF0\x9F\x98\x80"},
      {"a number has no text limit", rt::RefOf(count_), "123456789", "limit 1 0", "123456789"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rt::BindControl(kName, c.variable);
    EXPECT_TRUE(Logged(c.limit));
    display_->Type(kName, c.typed);
    std::string atEvent;
    Run([&] {
      if (rt::CurrentEvent() == rt::EvAccepted)
        atEvent = rt::GetProperty(kName, rt::PropText).Text();
    });
    EXPECT_EQ(atEvent, c.taken);
    rt::OpenWindow(*window_);
  }
}

TEST_F(ControlBindingTest, DisplayControlShowsWhatTheProgramPutIntoTheVariable) {
  rt::BindControl(kCount, rt::RefOf(count_));
  count_ = 42;
  rt::DisplayControl(kCount);
  EXPECT_EQ(rt::GetProperty(kCount, rt::PropText).Text(), "42");
  EXPECT_TRUE(Logged("text 2 42"));
}

TEST_F(ControlBindingTest, ABoundListSelectsTheVariablesRowAndStoresTheChosenOne) {
  rt::BindControl(kKind, rt::RefOf(kind_));
  rt::SetListRows(kKind, {"Family\tclose", "Friend\tnear", "Work\toffice"});
  EXPECT_TRUE(Logged("rows 3 3"));
  EXPECT_EQ(rt::GetProperty(kKind, rt::PropSelected).Number(), 3);

  display_->NewSelection(kKind, 2);
  std::int32_t selectedAtEvent = 0;
  Run([&] {
    if (rt::CurrentEvent() == rt::EvNewSelection) {
      selectedAtEvent =
          static_cast<std::int32_t>(rt::GetProperty(kKind, rt::PropSelected).Number());
      EXPECT_EQ(std::string(kind_, sizeof kind_), "Friend  ");  // the first column only
    }
  });
  EXPECT_EQ(selectedAtEvent, 2);
}

TEST_F(ControlBindingTest, NewRowsClearTheSelectionOfAnUnboundList) {
  rt::SetListRows(kKind, {"a", "b"});
  rt::SetProperty(kKind, rt::PropSelected, 0, std::int64_t{2});
  EXPECT_TRUE(Logged("select 3 2"));
  rt::SetListRows(kKind, {"c"});
  EXPECT_EQ(rt::GetProperty(kKind, rt::PropSelected).Number(), 0);
}

TEST_F(ControlBindingTest, AListOfManyRowsAsksOnlyForTheRowsItShows) {
  std::vector<std::int32_t> asked;
  rt::SetListRows(kBooks, 1'000'000, [&asked](std::int32_t row) {
    asked.push_back(row);
    return "Book " + std::to_string(row) + "\t" + std::to_string(1900 + row % 100);
  });
  const HeadlessDisplay::ShownList* list = display_->List("Bound", kBooks);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->count, 1'000'000);
  EXPECT_EQ(list->rows.front(), "Book 1\t1901");
  EXPECT_EQ(asked, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

  // Selecting a row far down shows the screenful that ends with it, and reads only that.
  asked.clear();
  rt::SetProperty(kBooks, rt::PropSelected, 0, std::int64_t{500'000});
  EXPECT_EQ(list->top, 499'991);
  EXPECT_EQ(list->rows.back(), "Book 500000\t1900");
  EXPECT_EQ(asked.size(), 10u);
  EXPECT_EQ(asked.front(), 499'991);

  // Rows painted again come from what the runtime kept; new rows are asked for anew.
  asked.clear();
  rt::DisplayControl(kBooks);
  EXPECT_TRUE(asked.empty());
  rt::SetListRows(kBooks, 3, [&asked](std::int32_t row) {
    asked.push_back(row);
    return std::string(1, static_cast<char>('a' + row - 1));
  });
  EXPECT_EQ(list->rows, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(asked, (std::vector<std::int32_t>{1, 2, 3}));
}

// The program's function may read a file as the list paints (inside a wait or a message box):
// what the program's own last operation left in the error state is still there afterwards.
TEST_F(ControlBindingTest, RowsReadAsTheListPaintsLeaveTheErrorStateAlone) {
  rt::SetFileError("11", "database disk image is malformed");
  rt::SetListRows(kBooks, 50, [](std::int32_t row) {
    row % 2 == 0 ? rt::ClearRuntimeError() : rt::SetRuntimeError(rt::ErrNoRecord);
    return std::to_string(row);
  });
  ASSERT_EQ(display_->List("Bound", kBooks)->rows.size(), 10u);
  EXPECT_EQ(rt::RuntimeErrorCode(), rt::ErrDriver);
  EXPECT_EQ(rt::FileErrorCode(), "11");
  EXPECT_EQ(rt::FileErrorText(), "database disk image is malformed");
}

TEST_F(ControlBindingTest, ASheetKnowsItsSelectedTab) {
  display_->NewSelection(kSheet, 2);
  Run();
  EXPECT_EQ(window_->FindControl(kSheet)->selection, 2);
}

TEST_F(ControlBindingTest, AMinimisedWindowHoldsItsRefreshesUntilItIsShownAgain) {
  display_->Minimise().Press(kName).Restore().Press(kName);
  std::vector<std::int64_t> held;
  Run([&] {
    if (rt::CurrentEvent() == rt::EvAccepted) {
      held.push_back(rt::GetProperty(0, rt::PropRefreshHeld).Number());
    }
  });
  EXPECT_EQ(held, (std::vector<std::int64_t>{1, 0}));
  EXPECT_EQ(display_->Redraws(), std::vector<std::int32_t>{0});  // shown again: redrawn
}

}  // namespace
