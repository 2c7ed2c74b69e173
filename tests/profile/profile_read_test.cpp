// Reading a hand-written profile file: names, values, comments, duplicates, line endings.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "runtime/profile/profile.h"
#include "tests/support/temp_folder.h"

namespace {

// The fallback for the lookups of the table; no line of the file has it as a value, so getting it
// back means that the entry was not found.
constexpr const char* kMissing = "(missing)";

// Written with "\n" between lines; the tests swap in other line endings.
const char* const kHandWritten[] = {
    "; comment=1",
    "top=before any section",
    "[Main]",
    "Plain=value",
    "  Spaced  =   padded value   ",
    "Double=\"  quoted  \"",
    "Single='x'",
    "Mismatch=\"x'",
    "Lone=\"",
    "Empty=",
    "Inner=a=\"b\"",
    "Tail=v ; not a comment",
    ";Hidden=1",
    "  ;AlsoHidden=1",
    "NoEquals",
    "dup=first",
    "DUP=second",
    "[ main ]",
    "Plain=from the second Main",
    "Only=in the second Main",
    "[Other]garbage after the bracket",
    "key=other",
    "[Open",
    "key=open",
};

std::string Join(const char* ending) {
  std::string bytes;
  for (const char* line : kHandWritten) bytes.append(line).append(ending);
  return bytes;
}

// One lookup and its answer. Section and entry go to ProfileGet as written, odd case and spaces
// included, so the rows also test how names are matched: "MAIN" has to find [Main].
struct ReadCase {
  const char* section;
  const char* entry;
  const char* expected;
};

// The answers are the system's own for this file (asked with tools/profile-probe).
const ReadCase kReadCases[] = {
    // section       entry            expected
    {"Main", "Plain", "value"},
    {"MAIN", "pLAIN", "value"},
    {"  Main ", " Plain  ", "value"},
    {"Main", "Spaced", "padded value"},
    {"Main", "Double", "  quoted  "},
    {"Main", "Single", "x"},
    {"Main", "Mismatch", "\"x'"},
    {"Main", "Lone", "\""},
    {"Main", "Empty", ""},
    {"Main", "Inner", "a=\"b\""},
    {"Main", "Tail", "v ; not a comment"},
    {"Main", "Hidden", kMissing},
    {"Main", ";Hidden", "1"},
    {"Main", "AlsoHidden", kMissing},
    {"Main", "NoEquals", kMissing},
    {"Main", "dup", "first"},
    {"Main", "Only", kMissing},
    {"Main", "key", kMissing},
    {"Other", "key", "other"},
    {"Open", "key", kMissing},
    {"", "top", "before any section"},
    {"Nowhere", "Plain", kMissing},
};

class ProfileRead : public testing::TestWithParam<const char*> {
 protected:
  TempFolder folder;
};

TEST_P(ProfileRead, FollowsTheRulesOfWindowsProfileFiles) {
  for (bool byteOrderMark : {false, true}) {
    const std::string file = folder.Name(byteOrderMark ? "mark.ini" : "plain.ini");
    folder.Write(std::filesystem::path(file).filename().string(),
                 (byteOrderMark ? "\xEF\xBB\xBF" : "") + Join(GetParam()));
    // The first match wins: of dup=first and DUP=second the answer is first, and Only is not found
    // because it stands in the second Main section. One pair of matching quotes is taken off,
    // which keeps the spaces inside Double, while the unequal quotes of Mismatch stay.
    for (const ReadCase& c : kReadCases) {
      EXPECT_EQ(rt::ProfileGet(c.section, c.entry, kMissing, file), c.expected)
          << "[" << c.section << "] " << c.entry << (byteOrderMark ? " after a mark" : "");
    }
  }
}

// The last ending puts a lone CR after each CRLF; the same table must hold, so the extra CR may
// not disturb the lines around it.
INSTANTIATE_TEST_SUITE_P(LineEndings, ProfileRead, testing::Values("\n", "\r\n", "\r", "\r\n\r"),
                         [](const auto& info) {
                           // The parameter is a char pointer, so it is copied to a string for ==
                           // to compare text and not addresses. GoogleTest takes only letters,
                           // digits and underscores in these names, so the endings are spelled
                           // out.
                           const std::string ending = info.param;
                           if (ending == "\n") return std::string("LF");
                           if (ending == "\r\n") return std::string("CRLF");
                           if (ending == "\r") return std::string("CR");
                           return std::string("CRLFCR");
                         });

TEST(ProfileReadMissing, AnswersTheFallbackAndCreatesNothing) {
  TempFolder folder;
  const std::string file = (folder.path() / "sub" / "none.ini").string();
  EXPECT_EQ(rt::ProfileGet("S", "e", "fallback", file), "fallback");
  EXPECT_EQ(rt::ProfileGet("S", "e", "fallback", ""), "fallback");
  // The fallback is treated as a value in the file would be: the spaces after it and its quotes
  // go.
  EXPECT_EQ(rt::ProfileGet("S", "e", "'fallback'  ", file), "fallback");
  rt::ProfileFlush();
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "sub"));
}

TEST(ProfileReadMissing, AFolderInPlaceOfTheFileReadsAsNoFile) {
  TempFolder folder;
  // The path exists, so finding something there is not enough; a folder has to give the fallback
  // as a missing file does.
  std::filesystem::create_directory(folder.path() / "dir.ini");
  EXPECT_EQ(rt::ProfileGet("S", "e", "fallback", folder.Name("dir.ini")), "fallback");
}

}  // namespace
