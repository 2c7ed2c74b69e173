/*
 * Tests how ExpandMessage fills the placeholders of the current entry's message from the
 * reporter's fields. A test sets those fields, directly or through CaptureRuntimeErrors, makes an
 * entry current with SelectEntry, and then compares the expanded text. The last two tests call
 * ReplaceAll alone, which replaces a placeholder in any letter case and holds the text below a
 * given length.
 */
#include <gtest/gtest.h>

#include <string>

#include "reporter_fixture.h"

namespace {

class ExpansionTest : public ReporterFixture<> {
 protected:
  // Expands `message` as the current entry, through a one-row table of its own.
  std::string Expand(const std::string& message) {
    // Each call appends another row with id 1000, and SelectEntry takes the last one loaded, so
    // repeated calls in one test work. A second call does give %Previous an earlier definition to
    // find.
    Load({{1000, VerdictStop, "Test", message}});
    reporter.SelectEntry(1000);
    return reporter.ExpandMessage();
  }

  void GiveContext() {
    reporter.SetFileName("orders.dat");
    reporter.SAVEFILEERRORCODE = "E7";
    reporter.SAVEFILEERROR = "Disk full";
    reporter.SAVEERRORCODE = 5;
    reporter.SAVEERROR = "Access Denied";
    reporter.MESSAGETEXT = "extra";
    reporter.FIELDNAME = "CUS:Name";
    reporter.TrackProcedure("MainWindow", 0);
  }
};

TEST_F(ExpansionTest, EveryPlaceholderInAnyLetterCase) {
  GiveContext();
  struct Case {
    const char* message;
    const char* expanded;
  };
  // The run of joined names shows that longer names are not spoiled by shorter ones: had %File
  // been filled first, %FileError would read orders.datError. A name needs no end mark, so %Files
  // gives orders.dats.
  const Case cases[] = {
      {"No placeholders here.", "No placeholders here."},
      {"%File / %FILE / %file", "orders.dat / orders.dat / orders.dat"},
      {"[%FileErrorCode] [%fileerrorcode]", "[E7] [E7]"},
      {"[%FileError] [%FILEERROR]", "[Disk full] [Disk full]"},
      {"[%ErrorCode] [%ERRORCODE]", "[5] [5]"},
      {"[%ErrorText] [%errortext]", "[Access Denied (5)] [Access Denied (5)]"},
      {"[%Error] [%eRRoR]", "[Access Denied] [Access Denied]"},
      {"[%Message]", "[extra]"},
      {"[%Field] [%FIELD]", "[CUS:Name] [CUS:Name]"},
      {"[%Procedure]", "[MainWindow]"},
      {"%File%FileError%FileErrorCode%Error%ErrorCode%ErrorText",
       "orders.datDisk fullE7Access Denied5Access Denied (5)"},
      {"%Files %Errors %Fields", "orders.dats Access Denieds CUS:Names"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Expand(c.message), c.expanded) << c.message;
  }
}

// For code 90 the text comes from the file driver's fields, as SAVEFILEERROR (SAVEFILEERRORCODE);
// for the other codes tested it is SAVEERROR (SAVEERRORCODE).
TEST_F(ExpansionTest, ErrorTextQuotesTheDriverForCode90) {
  rt::SetFileError("E42", "Disk on fire   ");
  reporter.CaptureRuntimeErrors();
  EXPECT_EQ(reporter.SAVEERRORCODE, 90);
  EXPECT_EQ(Expand("Error: %ErrorText."), "Error: Disk on fire (E42).");

  rt::SetRuntimeError(2, "File Not Found  ");
  reporter.CaptureRuntimeErrors();
  EXPECT_EQ(Expand("Error: %ErrorText."), "Error: File Not Found (2).");

  rt::ClearRuntimeError();
  reporter.CaptureRuntimeErrors();
  EXPECT_EQ(reporter.SAVEERROR, "");
  // The message has no space after the colon: the one in the result comes from joining an empty
  // text with (0).
  EXPECT_EQ(Expand("Error:%ErrorText."), "Error: (0).");
}

TEST_F(ExpansionTest, CaptureTrimsAndCutsTheErrorTexts) {
  rt::SetRuntimeError(7, std::string(300, 'r'));
  reporter.CaptureRuntimeErrors();
  EXPECT_EQ(reporter.SAVEERRORCODE, 7);
  EXPECT_EQ(reporter.SAVEERROR, std::string(254, 'r'));

  rt::SetFileError(std::string(260, 'c') + "  ", "text  ");
  reporter.CaptureRuntimeErrors();
  EXPECT_EQ(reporter.SAVEFILEERRORCODE, std::string(254, 'c'));
  EXPECT_EQ(reporter.SAVEFILEERROR, "text");
}

// Each step works on what the steps before it left: a placeholder brought in by an earlier
// replacement is filled by a later step, never by an earlier one.
TEST_F(ExpansionTest, StepsRunInTheirOrderOnEachOthersResults) {
  // %File turns into %Field, which the field step then turns into name. The %File that %Message
  // brings in arrives after the file step and stays.
  reporter.SetFileName("%Field");
  reporter.FIELDNAME = "name";
  reporter.MESSAGETEXT = "%File";
  EXPECT_EQ(Expand("%File / %Message"), "name / %File");
}

TEST_F(ExpansionTest, AReplacementHoldingItsOwnPlaceholderEnds) {
  reporter.FIELDNAME = "%field";
  EXPECT_EQ(Expand("[%Field] [%FIELD]"), "[%field] [%field]");
}

TEST_F(ExpansionTest, EmptyContextMakesPlaceholdersVanish) {
  EXPECT_EQ(Expand("a%Fieldb%Procedurec%Messaged%Filee"), "abcde");
}

TEST_F(ExpansionTest, ResultIsCutTo1999Characters) {
  reporter.MESSAGETEXT = std::string(254, 'm');
  std::string message;
  // 31 names of 8 characters make 248, which fits a row's one-byte length, and would expand to 31
  // * 254 = 7,874 characters.
  for (int i = 0; i < 31; ++i) message += "%Message";
  const auto expanded = Expand(message);
  EXPECT_EQ(expanded, std::string(1999, 'm'));
}

// FIELDNAME and MESSAGETEXT are fields of 255 bytes: a longer text that a caller left there is
// quoted as the field would hold it.
TEST_F(ExpansionTest, FieldNameAndMessageTextQuoteAtMost254Characters) {
  reporter.FIELDNAME = std::string(300, 'f');
  reporter.MESSAGETEXT = std::string(255, 'm');
  EXPECT_EQ(Expand("%Field|%Message"), std::string(254, 'f') + "|" + std::string(254, 'm'));
}

TEST_F(ExpansionTest, NoCutEndsInsideAUtf8Character) {
  const std::string e = "\xC3\xA9";  // two bytes
  // 253 bytes plus a two-byte character make 255, one over the 254 kept. Cutting at 254 would
  // leave half of the character, so it goes whole and 253 remain.
  reporter.FIELDNAME = std::string(253, 'f') + e;
  reporter.MESSAGETEXT = std::string(253, 'm') + e;
  reporter.SetFileName(std::string(253, 'n') + e);
  rt::SetRuntimeError(7, std::string(253, 'r') + e);
  reporter.CaptureRuntimeErrors();
  EXPECT_EQ(reporter.FILENAME, std::string(253, 'n'));
  EXPECT_EQ(reporter.SAVEERROR, std::string(253, 'r'));
  EXPECT_EQ(Expand("%Field|%Message"), std::string(253, 'f') + "|" + std::string(253, 'm'));

  // The working buffer holds 1,999 bytes: the character that would straddle its end goes.
  const auto times = [](const std::string& text, int n) {
    std::string repeated;
    while (n-- > 0) repeated += text;
    return repeated;
  };
  // 126 characters are 252 bytes, within the field; eight such texts make 2,016. The limit of
  // 1,999 is odd and would split a character, which leaves 999 characters in 1,998 bytes.
  reporter.MESSAGETEXT = times(e, 126);
  const auto expanded = Expand(times("%Message", 8));
  EXPECT_EQ(expanded.size(), 1998u);
  EXPECT_TRUE(expanded == times(e, 999));
}

TEST_F(ExpansionTest, PreviousQuotesTheEarlierDefinitionAsStored) {
  reporter.SetFileName("orders.dat");
  Load({{8, VerdictAsk, "Really?", "Think again. %Previous"},
        {27, VerdictStop, "Key", "Before: %Previous"}});

  reporter.SelectEntry(8);
  EXPECT_EQ(reporter.ExpandMessage(), "Think again. Are you sure you want to cancel?");
  // Reading the earlier row goes through the same queue, so the new row has to be current again
  // afterwards: its title is still to be shown.
  EXPECT_EQ(rt::QueuePointer(*reporter.ERRORS), 41);
  EXPECT_EQ(reporter.ERRORS->buffer.TITLE, "Really?");

  // The quoted message's placeholders stay as written.
  reporter.SelectEntry(27);
  EXPECT_EQ(reporter.ExpandMessage(), "Before: %File key file is invalid. Key must be rebuilt.");
  EXPECT_EQ(rt::QueuePointer(*reporter.ERRORS), 42);
  EXPECT_EQ(reporter.ERRORS->buffer.TITLE, "Key");
}

TEST_F(ExpansionTest, PreviousOfAnIdDefinedOnceIsEmpty) {
  EXPECT_EQ(Expand("<%Previous>"), "<>");
  EXPECT_EQ(reporter.ERRORS->buffer.ID, 1000);
}

TEST_F(ExpansionTest, PreviousRunsOnlyForTheExactSpellingThenReplacesEveryCase) {
  // B holds the exact spelling, so both of its placeholders are replaced. A holds only capitals,
  // so its text stays as it is although the built-in id 8 precedes it.
  Load({{8, VerdictAsk, "A", "%PREVIOUS only"}, {8, VerdictAsk, "B", "%Previous and %PREVIOUS"}});
  reporter.SelectEntry(8);
  EXPECT_EQ(reporter.ExpandMessage(), "%PREVIOUS only and %PREVIOUS only");
  EXPECT_EQ(reporter.ERRORS->buffer.TITLE, "B");

  EXPECT_EQ(reporter.FindEntry(8, 41), VerdictGo);
  EXPECT_EQ(reporter.ExpandMessage(), "%PREVIOUS only");
  EXPECT_EQ(reporter.ERRORS->buffer.TITLE, "A");
}

// B quotes A as stored. The %Previous that A brings in is not filled in turn, so the built-in id 8
// is never quoted.
TEST_F(ExpansionTest, PreviousQuotingPreviousEnds) {
  Load({{8, VerdictAsk, "A", "x %Previous"}, {8, VerdictAsk, "B", "%Previous!"}});
  reporter.SelectEntry(8);
  EXPECT_EQ(reporter.ExpandMessage(), "x %Previous!");
}

TEST(ReplaceAll, ReplacesEveryOccurrenceWhateverItsCase) {
  struct Case {
    const char* text;
    const char* replacement;
    const char* placeholder;
    const char* result;
  };
  const Case cases[] = {
      {"no match", "x", "%File", "no match"},
      {"%File and %file and %FILE", "f", "%File", "f and f and f"},
      {"%X%X%x", "ab", "%X", "ababab"},
      {"a %X b", "", "%X", "a  b"},
      {"Keep Case %x", "MiXeD", "%X", "Keep Case MiXeD"},
      {"%Field and %field", "[%FIELD]", "%Field", "[%FIELD] and [%FIELD]"},
      {"%Field", "%Field%Field", "%Field", "%Field%Field"},
      {"%%XX", "%", "%X", "%%X"},  // only text after an insertion is searched again
      {"unchanged", "x", "", "unchanged"},
  };
  for (const auto& c : cases) {
    std::string buffer = c.text;
    ReplaceAll(2000, buffer, c.replacement, c.placeholder);
    EXPECT_EQ(buffer, c.result) << c.text << " / " << c.replacement << " / " << c.placeholder;
  }
}

TEST(ReplaceAll, HoldsTheLimitAfterEveryReplacement) {
  // The limit counts one place more than the text may hold: with 10, abc0123456789def is cut to
  // nine characters.
  std::string buffer = "abc%Xdef";
  ReplaceAll(10, buffer, "0123456789", "%X");
  EXPECT_EQ(buffer, "abc012345");

  // A replacement that keeps its own placeholder, many times over, still ends within the limit.
  std::string many;
  for (int i = 0; i < 250; ++i) many += "%x.";
  // Each replacement turns 3 characters into 9. The 750 at the start pass 1,999 at the 209th (750
  // + 6 * 209 = 2,004), and from there each one pushes the tail off the end.
  ReplaceAll(2000, many, "<%X%X%X>", "%X");
  std::string expected;
  for (int i = 0; i < 250; ++i) expected += "<%X%X%X>.";
  // 222 whole units fill 1,998 characters; the 223rd was cut to its "%" before its turn came.
  EXPECT_EQ(many, expected.substr(0, 1998) + "%");

  std::string tiny = "%X";
  ReplaceAll(1, tiny, "long", "%X");
  EXPECT_EQ(tiny, "");
}

}  // namespace
