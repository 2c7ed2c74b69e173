// The contract every display keeps with the runtime, one test body run over each display: windows
// of every control kind, typing, Tab and Shift+Tab, Alt letters, selections in lists and sheets,
// minimising and restoring, a window that blocks the one behind it, and outlines read back from
// where the display put them. The user acts through the display's own road for input (stage.h).
//
// Every read of a window's input ends with a close request that the stage's user asks for after
// the acts, so that an input that never comes fails the case instead of hanging it.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "runtime/display/codes.h"
#include "runtime/display/column_widths.h"
#include "runtime/display/display_driver.h"
#include "tests/display_contract/contract_windows.h"
#include "tests/display_contract/stage.h"

namespace rt::display {
// Names the input in a failing check.
void PrintTo(const Input& input, std::ostream* out) {
  constexpr const char* kKinds[] = {"Press",   "Key",   "Focus",  "Type",      "NewSelection",
                                    "Heading", "Close", "Resize", "FocusLost", "FocusGained",
                                    "Hidden",  "Shown", "GiveUp"};
  *out << kKinds[static_cast<int>(input.kind)] << ' ' << input.control;
  if (input.kind == Input::Kind::Type) *out << " \"" << input.text << '"';
  if (input.kind == Input::Kind::NewSelection) *out << " row " << input.selection;
  if (input.kind == Input::Kind::Heading) *out << " column " << input.selection;
  if (input.kind == Input::Kind::Key) *out << " key " << input.key;
  if (input.kind == Input::Kind::Resize)
    *out << ' ' << input.size.width << 'x' << input.size.height;
}
}  // namespace rt::display

namespace {

using contract::Capability;
using contract::Key;
using rt::display::Input;
using Kind = rt::display::Input::Kind;

constexpr int kMostInputs = 200;  // more from a few acts is a display that repeats itself

// The same input as far as the contract names it: kind and control, and the text of a Type, the
// row of a NewSelection, the code of a Key and the size of a Resize.
bool Same(const Input& got, const Input& wanted) {
  if (got.kind != wanted.kind || got.control != wanted.control) return false;
  if (got.kind == Kind::Type) return got.text == wanted.text;
  if (got.kind == Kind::NewSelection || got.kind == Kind::Heading) {
    return got.selection == wanted.selection;
  }
  if (got.kind == Kind::Key) return got.key == wanted.key;
  if (got.kind == Kind::Resize) return got.size == wanted.size;
  return true;
}

std::string Listed(const std::vector<Input>& inputs) {
  std::string text;
  for (const Input& input : inputs) text += "\n  " + ::testing::PrintToString(input);
  return text.empty() ? " nothing" : text;
}

// `wanted` among `got` in this order; the display may report others between them (focus news, a
// resize as the window manager places the window).
::testing::AssertionResult Reported(const std::vector<Input>& got,
                                    const std::vector<Input>& wanted) {
  auto at = got.begin();
  for (const Input& one : wanted) {
    at = std::find_if(at, got.end(), [&](const Input& input) { return Same(input, one); });
    if (at == got.end()) {
      return ::testing::AssertionFailure() << "no " << ::testing::PrintToString(one)
                                           << " in order; the window reported:" << Listed(got);
    }
    ++at;
  }
  return ::testing::AssertionSuccess();
}

// No input of these kinds among `got`.
::testing::AssertionResult NoneOf(const std::vector<Input>& got, const std::vector<Kind>& kinds) {
  for (const Input& input : got) {
    if (std::find(kinds.begin(), kinds.end(), input.kind) != kinds.end()) {
      return ::testing::AssertionFailure() << "the window reported:" << Listed(got);
    }
  }
  return ::testing::AssertionSuccess();
}

// The pixels of a region inside an outline of this size, to compare regions whatever rectangles
// they are made of.
std::vector<bool> Pixels(const rt::Region& region, rt::display::Size size) {
  std::vector<bool> pixels(static_cast<std::size_t>(size.width) * size.height, false);
  for (const rt::Rect& r : region.rects) {
    for (std::int32_t y = std::max(r.top, 0); y < std::min(r.bottom, size.height); ++y) {
      for (std::int32_t x = std::max(r.left, 0); x < std::min(r.right, size.width); ++x) {
        pixels[static_cast<std::size_t>(y) * size.width + x] = true;
      }
    }
  }
  return pixels;
}

Input Typed(std::int32_t control, std::string text) {
  return {.kind = Kind::Type, .control = control, .text = std::move(text)};
}
Input Focused(std::int32_t control) {
  return {.kind = Kind::Focus, .control = control};
}
Input Pressed(std::int32_t control) {
  return {.kind = Kind::Press, .control = control};
}
Input Selected(std::int32_t control, std::int32_t selection) {
  return {.kind = Kind::NewSelection, .control = control, .selection = selection};
}
Input HeadingOf(std::int32_t control, std::int32_t column) {
  return {.kind = Kind::Heading, .control = control, .selection = column};
}
Input KeyIn(std::int32_t control, std::int32_t key) {
  return {.kind = Kind::Key, .control = control, .key = key};
}

// Three books, for a list to choose from.
std::string Book(std::int32_t row) {
  return "Book " + std::to_string(row) + "\t190" + std::to_string(row);
}

class DisplayContract : public ::testing::TestWithParam<contract::StageRow> {
 protected:
  void SetUp() override {
    std::string whyNot;
    stage_ = GetParam().make(&whyNot);
    ASSERT_NE(stage_, nullptr) << whyNot;
  }
  void TearDown() override {
    for (auto window = open_.rbegin(); window != open_.rend(); ++window) {
      Display().CloseWindow(*window);
    }
  }

  rt::display::DisplayDriver& Display() { return stage_->Display(); }
  contract::Stage& User() { return *stage_; }
  bool Can(Capability capability) const { return stage_->Can(capability); }
  std::string Lacks(Capability capability) const {
    return std::string(GetParam().name) + " display: no " + contract::NameOf(capability);
  }

  std::uintptr_t Open(const rt::WindowDefinition& definition) {
    const std::uintptr_t window = Display().OpenWindow(definition);
    EXPECT_NE(window, 0u) << definition.caption;
    open_.push_back(window);
    return window;
  }
  void Close(std::uintptr_t window) {
    open_.erase(std::find(open_.begin(), open_.end(), window));
    // As the runtime does: the window beneath takes input again before this one goes.
    Display().SetInputWindow(open_.empty() ? 0 : open_.back());
    Display().CloseWindow(window);
  }

  // What `window` reports of the user's acts so far, up to the close request that ends them.
  std::vector<Input> Inputs(std::uintptr_t window) {
    Display().SetInputWindow(window);  // as the runtime names the window whose loop waits
    User().AskToClose(window);
    std::vector<Input> inputs;
    while (inputs.size() < kMostInputs) {
      Input input = Display().WaitInput(window);
      if (input.kind == Kind::Close) return inputs;
      if (input.kind == Kind::GiveUp) {
        ADD_FAILURE() << "the window gave up before the close request";
        return inputs;
      }
      inputs.push_back(std::move(input));
    }
    ADD_FAILURE() << "no close request after " << kMostInputs << " inputs:" << Listed(inputs);
    return inputs;
  }

 private:
  std::unique_ptr<contract::Stage> stage_;
  std::vector<std::uintptr_t> open_;
};

#define REQUIRE(capability) \
  if (!Can(capability)) GTEST_SKIP() << Lacks(capability)

// The runtime's own calls on every kind of control show what they are asked to show; none of them
// is the user's input.
TEST_P(DisplayContract, EveryControlKindTakesTheRuntimesCallsWithoutReportingThem) {
  const rt::WindowDefinition form = contract::FormWindow();
  const std::uintptr_t window = Open(form);
  const rt::display::Size outline = Display().OutlineSize(window);
  EXPECT_GT(outline.width, form.width);  // dialog units are a quarter of a character
  EXPECT_GT(outline.height, form.height);

  for (const rt::ControlDefinition& control : form.controls) {
    Display().SetControlText(window, control.number, control.text + " set");
  }
  Display().SetTextLimit(window, contract::kShortEntry, 5);
  Display().SetTextLimit(window, contract::kNotes, 5);
  Display().SetCutMark(window, contract::kName, true);
  Display().SetCutMark(window, contract::kNotes, true);
  Display().SetListRows(window, contract::kBooks, 200'000, [](std::int32_t row) {
    return "Book " + std::to_string(row) + "\t" + std::to_string(1900 + row % 100);
  });
  Display().SetSelection(window, contract::kBooks, 3);
  Display().SetSelection(window, contract::kSheet, 2);
  Display().SetFocus(window, contract::kSecondTabEntry);
  Display().SetSelection(window, contract::kSheet, 1);
  Display().SetFocus(window, contract::kName);
  Display().Redraw(window, contract::kBooks);
  Display().Redraw(window, 0);

  EXPECT_TRUE(NoneOf(Inputs(window), {Kind::Press, Kind::Type, Kind::NewSelection, Kind::Key}));
}

// Text typed into an entry is reported with the entry when the entry is left, here by the close
// request; typing stops at the entry's limit in bytes, short of a character that would not fit.
TEST_P(DisplayContract, TypedTextIsReportedAsFarAsTheEntryTakesIt) {
  struct Case {
    const char* name;
    std::int32_t limit;  // bytes; 0 = none
    const char* typed;
    const char* taken;
  };
  const Case cases[] = {
      {"no limit", 0, "Ada Lovelace", "Ada Lovelace"},
      {"letters past the limit", 5, "abcdefg", "abcde"},
      {"a character that would not fit whole", 5, "abcd\u00e9", "abcd"},
      {"characters of several bytes", 6, "\u017e\u20ac", "\u017e\u20ac"},
  };
  const std::uintptr_t window = Open(contract::FormWindow());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Display().SetControlText(window, contract::kName, "");
    Display().SetTextLimit(window, contract::kName, c.limit);
    Display().SetFocus(window, contract::kName);
    User().Type(window, contract::kName, c.typed);
    EXPECT_TRUE(Reported(Inputs(window), {Typed(contract::kName, c.taken)}));
  }
}

// Tab goes through the controls in their order, leaving out prompts, groups, panels, skip buttons
// and the pages of the tabs not selected, and wraps round; Shift+Tab goes back.
TEST_P(DisplayContract, TabAndShiftTabMoveTheFocusInControlOrder) {
  REQUIRE(Capability::Keyboard);
  const std::uintptr_t window = Open(contract::FormWindow());
  Display().SetFocus(window, contract::kName);
  User().Press(window, {Key::Tab, Key::Tab, Key::Tab, Key::Tab, Key::Tab, Key::Tab, Key::Tab});
  EXPECT_TRUE(Reported(Inputs(window), {Focused(contract::kBooks), Focused(contract::kSheet),
                                        Focused(contract::kShortEntry), Focused(contract::kNotes),
                                        Focused(contract::kSave), Focused(contract::kQuit),
                                        Focused(contract::kName)}));
  User().Press(window, {Key::ShiftTab, Key::ShiftTab});
  EXPECT_TRUE(Reported(Inputs(window), {Focused(contract::kQuit), Focused(contract::kSave)}));
}

// Alt with a control's marked letter: a prompt focuses the control after it, a group the first
// control inside it, a button is pressed, a tab is selected.
TEST_P(DisplayContract, AltWithAMarkedLetterActsOnItsControl) {
  REQUIRE(Capability::Keyboard);
  struct Case {
    const char* name;
    char letter;
    Input wanted;
  };
  const Case cases[] = {
      {"a group", 'o', Focused(contract::kShortEntry)},
      {"a prompt", 'n', Focused(contract::kName)},
      {"a button", 's', Pressed(contract::kSave)},
      {"a tab", 'c', Selected(contract::kSheet, 2)},
      {"the first tab again", 'f', Selected(contract::kSheet, 1)},
  };
  const std::uintptr_t window = Open(contract::FormWindow());
  Display().SetFocus(window, contract::kBooks);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    User().Alt(window, c.letter);
    EXPECT_TRUE(Reported(Inputs(window), {c.wanted}));
  }
}

TEST_P(DisplayContract, ChoosingARowOrATabIsANewSelection) {
  const std::uintptr_t window = Open(contract::FormWindow());
  Display().SetListRows(window, contract::kBooks, 3, Book);
  Display().SetFocus(window, contract::kBooks);
  User().SelectRow(window, contract::kBooks, 3);
  std::vector<Input> inputs = Inputs(window);
  EXPECT_TRUE(Reported(inputs, {Selected(contract::kBooks, 3)}));
  EXPECT_FALSE(Reported(inputs, {Selected(contract::kBooks, 3), Selected(contract::kBooks, 1)}))
      << "the list went back to its first row";

  Display().SetFocus(window, contract::kSheet);
  User().SelectTab(window, contract::kSheet, 2);
  EXPECT_TRUE(Reported(Inputs(window), {Selected(contract::kSheet, 2)}));
}

// A click on a list's column heading is reported with the heading's column, and chooses no row.
TEST_P(DisplayContract, AClickOnAHeadingIsReportedWithItsColumn) {
  REQUIRE(Capability::Headings);
  const std::uintptr_t window = Open(contract::FormWindow());
  Display().SetListRows(window, contract::kBooks, 3, Book);
  User().ClickHeading(window, contract::FormWindow(), contract::kBooks);
  const std::vector<Input> inputs = Inputs(window);
  EXPECT_TRUE(Reported(inputs, {HeadingOf(contract::kBooks, 1)}));
  EXPECT_TRUE(NoneOf(inputs, {Kind::NewSelection})) << "the click chose a row";
}

// A list's widths, set, are read back within bounds (a wrong count changes nothing) and kept over
// new rows, which no longer fit the columns to their texts.
TEST_P(DisplayContract, ColumnWidthsSetAreReadBackAndKeptOverNewRows) {
  const std::uintptr_t window = Open(contract::FormWindow());
  Display().SetListRows(window, contract::kBooks, 3, Book);
  const std::vector<std::int32_t> fitted = Display().ColumnWidths(window, contract::kBooks);
  ASSERT_EQ(fitted.size(), 1u) << "two columns: one width but the last";
  EXPECT_GE(fitted[0], rt::display::kLeastColumnWidth);
  EXPECT_FALSE(Display().ColumnWidthsChosen(window, contract::kBooks));
  const std::vector<std::int32_t> wished = {fitted[0] + 37};
  Display().SetColumnWidths(window, contract::kBooks, wished);
  EXPECT_EQ(Display().ColumnWidths(window, contract::kBooks), wished);
  EXPECT_TRUE(Display().ColumnWidthsChosen(window, contract::kBooks));
  Display().SetColumnWidths(window, contract::kBooks, {90, 90});
  EXPECT_EQ(Display().ColumnWidths(window, contract::kBooks), wished) << "a wrong count";
  Display().SetListRows(window, contract::kBooks, 1, [](std::int32_t) {
    return std::string("A title far longer than the column is wide, by many letters\t1901");
  });
  EXPECT_EQ(Display().ColumnWidths(window, contract::kBooks), wished) << "new rows";
  Display().SetColumnWidths(window, contract::kBooks, {-3});
  EXPECT_EQ(Display().ColumnWidths(window, contract::kBooks),
            std::vector<std::int32_t>{rt::display::kLeastColumnWidth});
}

// The user drags the edge between two headings: the column takes the width dragged to, keeps it
// over new rows, and no heading is clicked.
TEST_P(DisplayContract, AHeadingsEdgeDraggedGivesItsColumnTheWidthDraggedTo) {
  REQUIRE(Capability::HeadingEdges);
  const std::uintptr_t window = Open(contract::FormWindow());
  Display().SetListRows(window, contract::kBooks, 3, Book);
  const std::vector<std::int32_t> before = Display().ColumnWidths(window, contract::kBooks);
  ASSERT_EQ(before.size(), 1u);
  EXPECT_FALSE(Display().ColumnWidthsChosen(window, contract::kBooks));
  User().DragHeadingEdge(window, contract::FormWindow(), contract::kBooks, 40);
  const std::vector<Input> inputs = Inputs(window);
  EXPECT_TRUE(NoneOf(inputs, {Kind::Heading, Kind::NewSelection})) << "the drag clicked";
  const std::vector<std::int32_t> dragged = Display().ColumnWidths(window, contract::kBooks);
  ASSERT_EQ(dragged.size(), 1u);
  EXPECT_NEAR(dragged[0], before[0] + 40, 2) << "from " << before[0];
  EXPECT_TRUE(Display().ColumnWidthsChosen(window, contract::kBooks));
  Display().SetListRows(window, contract::kBooks, 2, Book);
  EXPECT_EQ(Display().ColumnWidths(window, contract::kBooks), dragged) << "new rows";
}

// An immediate entry reports each change as it is typed, not only once it is left.
TEST_P(DisplayContract, AnImmediateEntryReportsEachChangeAsItIsTyped) {
  REQUIRE(Capability::Keyboard);  // the letters typed one by one
  rt::WindowDefinition definition = contract::FormWindow();
  definition.controls[1].immediate = true;  // the name
  const std::uintptr_t window = Open(definition);
  Display().SetFocus(window, contract::kName);
  User().Type(window, contract::kName, "abc");
  EXPECT_TRUE(Reported(Inputs(window), {Typed(contract::kName, "a"), Typed(contract::kName, "ab"),
                                        Typed(contract::kName, "abc")}));
}

// Enter, Escape and Delete that the focused control leaves, and the function keys, are reported
// as keys of that control, after what was typed before them.
TEST_P(DisplayContract, KeysTheFocusedControlLeavesAreReportedAfterTheTyping) {
  REQUIRE(Capability::Keyboard);
  struct Case {
    const char* name;
    std::int32_t control;
    const char* typed;  // first, into the entry
    std::vector<Key> keys;
    std::vector<Input> wanted;
  };
  const Case cases[] = {
      {"Escape after typing",
       contract::kName,
       "Ab",
       {Key::Escape},
       {Typed(contract::kName, "Ab"), KeyIn(contract::kName, rt::KeyEscape)}},
      {"F1 in an entry", contract::kName, "", {Key::F1}, {KeyIn(contract::kName, rt::KeyF1)}},
      {"Enter on a row",
       contract::kBooks,
       "",
       {Key::Down, Key::Enter},
       {Selected(contract::kBooks, 1), KeyIn(contract::kBooks, rt::KeyEnter)}},
      {"Delete on a row",
       contract::kBooks,
       "",
       {Key::Delete},
       {KeyIn(contract::kBooks, rt::KeyDelete)}},
  };
  const std::uintptr_t window = Open(contract::FormWindow());
  Display().SetListRows(window, contract::kBooks, 3, Book);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Display().SetFocus(window, c.control);
    if (*c.typed != '\0') User().Type(window, c.control, c.typed);
    User().Press(window, c.keys);
    EXPECT_TRUE(Reported(Inputs(window), c.wanted));
  }
}

// A read-only entry or text takes no typing and a read-only list no choice: none reports one.
TEST_P(DisplayContract, ReadOnlyControlsTakeNoTypingNorChoice) {
  rt::WindowDefinition form = contract::FormWindow();
  for (rt::ControlDefinition& control : form.controls) {
    control.readOnly = control.number == contract::kName || control.number == contract::kNotes ||
                       control.number == contract::kBooks;
  }
  const std::uintptr_t window = Open(form);
  Display().SetControlText(window, contract::kName, "Fixed");
  Display().SetListRows(window, contract::kBooks, 3, Book);
  Display().SetFocus(window, contract::kName);
  User().Type(window, contract::kName, "xy");
  Display().SetFocus(window, contract::kNotes);
  User().Type(window, contract::kNotes, "zw");
  Display().SetFocus(window, contract::kBooks);
  User().SelectRow(window, contract::kBooks, 2);
  EXPECT_TRUE(NoneOf(Inputs(window), {Kind::Type, Kind::NewSelection}));
}

// A resize reports the outline's new size, which the display then answers as the window's.
TEST_P(DisplayContract, AResizeReportsTheNewOutline) {
  REQUIRE(Capability::Frame);
  const std::uintptr_t window = Open(contract::FormWindow());
  const rt::display::Size before = Display().OutlineSize(window);
  const rt::display::Size after{before.width + 120, before.height + 80};
  User().Resize(window, after);
  EXPECT_TRUE(Reported(Inputs(window), {{.kind = Kind::Resize, .size = after}}));
  EXPECT_EQ(Display().OutlineSize(window), after);
}

// Maximised, the window takes more of the screen and keeps the place it had, where it goes back
// to. The window manager may take a moment: the window's input is read until it has.
TEST_P(DisplayContract, AMaximisedWindowKeepsThePlaceItGoesBackTo) {
  REQUIRE(Capability::Frame);
  const std::uintptr_t window = Open(contract::FormWindow());
  const rt::display::ScreenPlace before = Display().WindowPlace(window);
  EXPECT_FALSE(Display().IsMaximised(window));
  EXPECT_EQ(Display().NormalPlace(window), before);
  Display().Maximise(window);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  const auto larger = [&] {
    return Display().IsMaximised(window) && Display().OutlineSize(window).width > before.width;
  };
  while (!larger() && std::chrono::steady_clock::now() < until) {
    Inputs(window);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(Display().IsMaximised(window));
  EXPECT_GT(Display().OutlineSize(window).width, before.width);
  EXPECT_EQ(Display().NormalPlace(window), before);
}

// Minimised, the window reports that nothing of it shows, after the text typed before; restored,
// that it shows again.
TEST_P(DisplayContract, MinimisingAndRestoringAreReported) {
  REQUIRE(Capability::Frame);
  const std::uintptr_t window = Open(contract::FormWindow());
  Display().SetFocus(window, contract::kName);
  User().Type(window, contract::kName, "Bo");
  User().Minimise(window);
  EXPECT_TRUE(Reported(Inputs(window), {Typed(contract::kName, "Bo"), {.kind = Kind::Hidden}}));
  User().Restore(window);
  EXPECT_TRUE(Reported(Inputs(window), {{.kind = Kind::Shown}}));
}

// While a window in front waits for input, a click on the window behind it, text typed into its
// entry and a row chosen in its list are lost, not kept for later; once the window in front is
// gone, the same click presses the button behind.
TEST_P(DisplayContract, AWindowInFrontBlocksTheWindowBehind) {
  const rt::WindowDefinition behindDefinition = contract::BehindWindow();
  const std::uintptr_t behind = Open(behindDefinition);
  Display().SetFocus(behind, contract::kBehindEntry);
  const std::uintptr_t front = Open(contract::FrontWindow());
  Display().SetFocus(front, 1);

  User().Click(behind, behindDefinition, 1);
  User().Type(behind, contract::kBehindEntry, "lost");
  Display().SetListRows(behind, contract::kBehindList, 3, Book);
  Display().SetFocus(behind, contract::kBehindList);
  User().SelectRow(behind, contract::kBehindList, 2);
  const std::vector<Kind> lost = {Kind::Press, Kind::Type, Kind::NewSelection};
  EXPECT_TRUE(NoneOf(Inputs(front), lost));
  Close(front);
  EXPECT_TRUE(NoneOf(Inputs(behind), lost));

  User().Click(behind, behindDefinition, 1);
  EXPECT_TRUE(Reported(Inputs(behind), {Pressed(1)}));
}

// A message box blocks the window behind it: a click there while the box shows is lost, and the
// box answers the button that Enter presses, its default.
TEST_P(DisplayContract, AMessageBoxBlocksTheWindowBehind) {
  REQUIRE(Capability::ActsDuringBox);
  REQUIRE(Capability::Keyboard);  // Enter in the box
  const rt::WindowDefinition behindDefinition = contract::BehindWindow();
  const std::uintptr_t behind = Open(behindDefinition);
  User().DuringBox("Question", behind, behindDefinition, 1);
  const std::int32_t answer = Display().ShowMessageBox({.text = "Carry on?",
                                                        .caption = "Question",
                                                        .icon = rt::display::Image::Question,
                                                        .buttons = rt::ButtonYes | rt::ButtonNo,
                                                        .defaultButton = rt::ButtonNo,
                                                        .owner = behind});
  EXPECT_EQ(User().DoneWithBox(), "");
  EXPECT_EQ(answer, rt::ButtonNo);
  EXPECT_TRUE(NoneOf(Inputs(behind), {Kind::Press}));
}

// The outline the display applies is the one the runtime gave, pixel for pixel, wherever the
// display keeps it; a null one gives the full rectangle back.
TEST_P(DisplayContract, TheOutlineShownIsTheOneGiven) {
  const std::uintptr_t window = Open(contract::FormWindow());
  const rt::display::Size size = Display().OutlineSize(window);
  // A stepped triangle and a rectangle with a hole, in bands as the region calls make them.
  struct Case {
    const char* name;
    rt::Region region;
  };
  const Case cases[] = {
      {"steps", {{{0, 0, 200, 40}, {0, 40, 150, 80}, {0, 80, 100, 120}, {0, 120, 50, 160}}}},
      {"a hole", {{{10, 10, 110, 30}, {10, 30, 30, 60}, {90, 30, 110, 60}, {10, 60, 110, 80}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Display().SetOutline(window, std::make_unique<rt::Region>(c.region));
    const std::optional<rt::Region> shown = User().Outline(window);
    ASSERT_TRUE(shown.has_value()) << "the window has no outline but its rectangle";
    EXPECT_EQ(Pixels(*shown, size), Pixels(c.region, size));
  }
  Display().SetOutline(window, nullptr);
  EXPECT_EQ(User().Outline(window), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Display, DisplayContract, ::testing::Values(contract::TheStage()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
