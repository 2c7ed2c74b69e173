/*
 * Checks what the error reporter shows, returns and halts on for a given message id, against a
 * fixture that records message boxes and halts instead of showing or ending anything. The first
 * tests raise built-in messages and compare whole boxes. Two reporter subclasses then look at the
 * dispatch behind them: one records which presentation methods run for each of the 256 levels, the
 * other replaces two of them to show that every level leading there follows. Errors to be quoted
 * are set before Raise(), which captures them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reporter_fixture.h"
#include "runtime/display/codes.h"

namespace {

using rt::display::Image;
using rt::display::MessageBoxRequest;

// Follows the message text only in boxes that end the program; the two leading spaces set it off
// from the message.
constexpr const char* kEndNotice = "  Press OK to end this application";

// Uses EXPECT rather than ASSERT, so one run reports every part of the box that differs.
void ExpectBox(const MessageBoxRequest& box, const std::string& text, const std::string& caption,
               Image icon, std::int32_t buttons, std::int32_t defaultButton) {
  EXPECT_EQ(box.text, text);
  EXPECT_EQ(box.caption, caption);
  EXPECT_EQ(box.icon, icon);
  EXPECT_EQ(box.buttons, buttons);
  EXPECT_EQ(box.defaultButton, defaultButton);
}

class PresentationTest : public ReporterFixture<> {
 protected:
  // The file name is the one that messages about a file quote, as in "File (orders.dat) could not
  // be opened."
  void SetUp() override {
    ReporterFixture::SetUp();
    reporter.SetFileName("orders.dat");
  }
};

TEST_F(PresentationTest, Raise8AsksYesOrNo) {
  struct Case {
    std::int32_t answer;
    Verdict verdict;
  };
  // 0: the box was closed without a button.
  const Case cases[] = {
      {rt::ButtonYes, VerdictGo}, {rt::ButtonNo, VerdictCancel}, {0, VerdictCancel}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    // For 0 no answer is queued, so the display answers as for a box closed without a button,
    // which must count as a refusal.
    if (c.answer != 0) display->Answer(c.answer);
    // Boxes pile up over the three rounds, so each round compares with the count before it.
    const auto shown = display->MessageBoxes().size();
    EXPECT_EQ(reporter.Raise(8), c.verdict);
    ASSERT_EQ(display->MessageBoxes().size(), shown + 1);
    ExpectBox(display->MessageBoxes().back(), "Are you sure you want to cancel?",
              "Changes will be lost!", Image::Question, rt::ButtonYes + rt::ButtonNo,
              rt::ButtonYes);
  }
  EXPECT_TRUE(halts.empty());
}

TEST_F(PresentationTest, Raise27InformsAndStops) {
  EXPECT_EQ(reporter.Raise(27), VerdictStop);
  ASSERT_EQ(display->MessageBoxes().size(), 1u);
  ExpectBox(display->MessageBoxes()[0], "orders.dat key file is invalid. Key must be rebuilt.",
            "Invalid Key", Image::Exclamation, rt::ButtonOk, rt::ButtonOk);
  EXPECT_TRUE(halts.empty());
}

// An id without a message of its own must still show something and stop, not pass silently.
TEST_F(PresentationTest, UnknownIdIsPresentedAsInvalidKey) {
  EXPECT_EQ(reporter.Raise(99), VerdictStop);
  ASSERT_EQ(display->MessageBoxes().size(), 1u);
  EXPECT_EQ(display->MessageBoxes()[0].caption, "Invalid Key");
}

TEST_F(PresentationTest, Raise39EndsTheProgram) {
  EXPECT_EQ(reporter.Raise(39), VerdictFatal);
  ASSERT_EQ(display->MessageBoxes().size(), 1u);
  ExpectBox(display->MessageBoxes()[0],
            std::string("Attempt to use file (orders.dat) before it was opened") + kEndNotice,
            "File Usage Error", Image::Exclamation, rt::ButtonOk, rt::ButtonOk);
  // The halt carries code 0 and the box's caption, not its text.
  EXPECT_EQ(halts, (std::vector<Halt>{{0, "File Usage Error"}}));
}

TEST_F(PresentationTest, Raise23ShowsTheCapturedErrorAndEndsTheProgram) {
  // Must come before Raise(), which captures the error at that moment; the text then quotes both
  // its name and its code, "File Not Found (2)".
  rt::SetRuntimeError(rt::ErrFileNotFound, "File Not Found");
  EXPECT_EQ(reporter.Raise(23), VerdictFatal);
  ASSERT_EQ(display->MessageBoxes().size(), 1u);
  ExpectBox(display->MessageBoxes()[0],
            std::string("File (orders.dat) could not be opened.  Error: File Not Found (2).") +
                kEndNotice,
            "File Access Error", Image::Exclamation, rt::ButtonOk, rt::ButtonOk);
  EXPECT_EQ(halts, (std::vector<Halt>{{0, "File Access Error"}}));
}

TEST_F(PresentationTest, ShowMessageUsesTheCallersButtonsAndAnswersThePress) {
  // The press comes back as it is, not turned into a verdict, while the caller's 70 and 64 reach
  // the box unchanged.
  for (const std::int32_t pressed : {rt::ButtonYes, rt::ButtonNo, rt::ButtonCancel}) {
    display->Answer(pressed);
    EXPECT_EQ(reporter.ShowMessage(35, 70, 64), pressed);
    ExpectBox(display->MessageBoxes().back(), "Do you want to save the changes to this record?",
              "Save Record", Image::Question, 70, 64);
  }
}

// Raise(4) captures "Access Denied (5)". The later "Invalid Key File" is not captured, because
// ShowMessage() only formats with what was saved, so both boxes carry the same text.
TEST_F(PresentationTest, ShowMessageQuotesTheLastCaptureNotTheCurrentError) {
  rt::SetRuntimeError(rt::ErrAccessDenied, "Access Denied");
  EXPECT_EQ(reporter.Raise(4), VerdictStop);
  rt::SetRuntimeError(rt::ErrInvalidKey, "Invalid Key File");
  reporter.ShowMessage(4, rt::ButtonOk, rt::ButtonOk);
  ASSERT_EQ(display->MessageBoxes().size(), 2u);
  const std::string text =
      "An error was experienced during the creation of a record. Error: Access Denied (5).";
  EXPECT_EQ(display->MessageBoxes()[0].text, text);
  EXPECT_EQ(display->MessageBoxes()[1].text, text);
  EXPECT_EQ(display->MessageBoxes()[1].icon, Image::Question);
}

// Records which presentations run, in order, and lets each do what it does.
class RecordingReporter : public ErrorReporter {
 public:
  // The base call is an argument, so it runs before Note() records the name. The order doesn't
  // matter here, as this presentation leads to no other.
  Verdict PassQuietly() override { return Note("PassQuietly", ErrorReporter::PassQuietly()); }
  Verdict EndProgram() override {
    calls.push_back("EndProgram");
    return ErrorReporter::EndProgram();
  }
  void InformUser() override {
    calls.push_back("InformUser");
    ErrorReporter::InformUser();
  }
  Verdict HandleOther() override {
    // Recorded before the base runs, because the base calls further presentations: the list then
    // reads from outermost to innermost, HandleOther, HandleProgramError, EndProgram.
    calls.push_back("HandleOther");
    return ErrorReporter::HandleOther();
  }
  Verdict HandleProgramError() override {
    calls.push_back("HandleProgramError");
    return ErrorReporter::HandleProgramError();
  }
  Verdict AskUser() override {
    calls.push_back("AskUser");
    return ErrorReporter::AskUser();
  }

  std::vector<std::string> calls;

 private:
  Verdict Note(const char* call, Verdict verdict) {
    calls.push_back(call);
    return verdict;
  }
};

// One level and what raising a message of that level must do: the presentations called, in order,
// the verdict, the box's icon and whether the program halts.
struct LevelCase {
  std::uint8_t level;
  std::vector<std::string> calls;
  Verdict verdict;
  Image box;  // Image::None: no box
  bool halts;
};

// The whole chain for a level without a presentation of its own: each method hands on to the next,
// and the last one ends the program.
const std::vector<std::string> kOther = {"HandleOther", "HandleProgramError", "EndProgram"};

std::vector<LevelCase> LevelCases() {
  std::vector<LevelCase> cases = {
      {0, {"PassQuietly"}, VerdictGo, Image::None, false},
      {1, {"AskUser"}, VerdictGo, Image::Question, false},
      {2, {"HandleProgramError", "EndProgram"}, VerdictFatal, Image::Exclamation, true},
      {3, {"EndProgram"}, VerdictFatal, Image::Exclamation, true},
      {4, {"AskUser"}, VerdictGo, Image::Question, false},
      {5, {"InformUser"}, VerdictStop, Image::Exclamation, false},
  };
  // Counts in an int, since a std::uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int level = 6; level <= 255; ++level) {
    cases.push_back(
        {static_cast<std::uint8_t>(level), kOther, VerdictFatal, Image::Exclamation, true});
  }
  return cases;
}

using LevelTest = ReporterFixture<RecordingReporter>;

TEST_F(LevelTest, EveryLevelHasItsPresentation) {
  for (const auto& c : LevelCases()) {
    SCOPED_TRACE(static_cast<int>(c.level));
    // One reporter serves all levels, so calls and halts from the level before must go first.
    reporter.calls.clear();
    halts.clear();
    // Each level gets an id of its own, 1000 to 1255, so a message loaded for another level can't
    // be raised by mistake.
    Load({{static_cast<std::uint16_t>(1000 + c.level), c.level, "Level", "Message."}});
    // Yes is what makes the asking levels, 1 and 4, come back as VerdictGo; the other boxes need
    // no answer queued.
    if (c.box == Image::Question) display->Answer(rt::ButtonYes);
    const auto shown = display->MessageBoxes().size();

    EXPECT_EQ(reporter.Raise(static_cast<std::uint16_t>(1000 + c.level)), c.verdict);
    EXPECT_EQ(reporter.calls, c.calls);
    if (c.box == Image::None) {
      EXPECT_EQ(display->MessageBoxes().size(), shown);
    } else {
      ASSERT_EQ(display->MessageBoxes().size(), shown + 1);
      EXPECT_EQ(display->MessageBoxes().back().icon, c.box);
      EXPECT_EQ(display->MessageBoxes().back().caption, "Level");
      EXPECT_EQ(display->MessageBoxes().back().text,
                c.halts ? std::string("Message.") + kEndNotice : "Message.");
    }
    // A halting level must add exactly one halt, and the others none.
    const auto expectedHalts = c.halts ? std::vector<Halt>{{0, "Level"}} : std::vector<Halt>{};
    EXPECT_EQ(halts, expectedHalts);
  }
}

// Replacing one presentation changes every level that reaches it.
class OwnPresentations : public ErrorReporter {
 public:
  // Doesn't call the base, so no box appears, and the fixed verdict shows that Raise() returns
  // what the override answers.
  Verdict AskUser() override {
    ++asked;
    return VerdictCancel;
  }
  // Returns VerdictStop where the base gives VerdictFatal, so a level that got past this override
  // would show in the verdict.
  Verdict EndProgram() override {
    ++ended;
    return VerdictStop;
  }
  int asked = 0;
  int ended = 0;
};

using OverrideTest = ReporterFixture<OwnPresentations>;

// Ids 1 and 4 reach AskUser. The other five reach EndProgram by different routes: 3 directly, 2
// through HandleProgramError, and 6, 200 and 255 through HandleOther first.
TEST_F(OverrideTest, OverriddenAskUserAndEndProgramServeTheirLevels) {
  Load({{1, VerdictAsk, "Ask", "?"},
        {2, VerdictProgram, "Program", "!"},
        {3, VerdictFatal, "Fatal", "!"},
        {4, VerdictCancel, "Cancel", "?"},
        {6, 6, "Six", "!"},
        {200, 200, "Two hundred", "!"},
        {255, 255, "Last", "!"}});
  EXPECT_EQ(reporter.Raise(1), VerdictCancel);
  EXPECT_EQ(reporter.Raise(4), VerdictCancel);
  EXPECT_EQ(reporter.asked, 2);
  for (const std::uint16_t id : {2, 3, 6, 200, 255}) {
    EXPECT_EQ(reporter.Raise(id), VerdictStop) << id;
  }
  EXPECT_EQ(reporter.ended, 5);
  // Boxes and halts come from the base methods that were replaced, so neither may appear.
  EXPECT_TRUE(display->MessageBoxes().empty());
  EXPECT_TRUE(halts.empty());
}

TEST_F(OverrideTest, DispatchDoesNotCaptureTheErrorState) {
  rt::SetRuntimeError(rt::ErrAccessDenied, "Access Denied");
  EXPECT_EQ(reporter.Dispatch(27), VerdictStop);
  // Still 0 after Dispatch() although an error was set: capturing belongs to Raise(), which saves
  // the code and the text below.
  EXPECT_EQ(reporter.SAVEERRORCODE, 0);
  rt::SetRuntimeError(rt::ErrAccessDenied, "Access Denied");
  EXPECT_EQ(reporter.Raise(27), VerdictStop);
  EXPECT_EQ(reporter.SAVEERRORCODE, rt::ErrAccessDenied);
  EXPECT_EQ(reporter.SAVEERROR, "Access Denied");
}

}  // namespace
