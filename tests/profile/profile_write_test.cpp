// Writing entries: every other byte of the file kept, where new lines go, values that read back
// exactly, and writes that are refused.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "runtime/profile/profile.h"
#include "tests/support/new_file_lines.h"
#include "tests/support/temp_folder.h"

namespace {

// Checks profile writing byte for byte: a test lays down a file in a temporary folder, or starts
// without one, puts entries through rt::ProfilePut, flushes, and compares the raw bytes with the
// expected text. PutAndRead keeps the order put, flush, read, since the bytes are looked for on
// disk. GoogleTest builds a new fixture for each test, so tests share no file, while loops over a
// case table reuse one. The member folder must stay declared before file, whose initializer calls
// it.
class ProfileWrite : public testing::Test {
 protected:
  // Puts one entry and answers the file's bytes afterwards.
  std::string PutAndRead(const char* section, const char* entry, const char* value) {
    EXPECT_TRUE(rt::ProfilePut(section, entry, value, file));
    rt::ProfileFlush();
    return folder.Read("edit.ini");
  }

  TempFolder folder;
  std::string file = folder.Name("edit.ini");
};

// A file as people leave it: a byte-order mark, comments, odd spacing, blank lines, mixed line
// endings and no final line break.
const std::string kHandWritten =
    "\xEF\xBB\xBF; settings\r\n"
    "\r\n"
    "[First]\r\n"
    "  Name = old  \r\n"
    "; keep me\n"
    "other=1\r\n"
    "\r\n"
    "\r\n"
    "[Second]\r"
    "x=1\r"
    "NoEquals";

TEST_F(ProfileWrite, ChangesOnlyTheLineOfTheEntry) {
  folder.Write("edit.ini", kHandWritten);
  std::string expected = kHandWritten;
  // The 14 characters are the whole line without its break, so the CRLF stays. The put asks for
  // "name", yet the line keeps the file's spelling, "Name".
  expected.replace(expected.find("  Name = old  "), 14, "Name=new");
  EXPECT_EQ(PutAndRead("FIRST", "name", "new"), expected);
  EXPECT_EQ(rt::ProfileGet("First", "Name", "", file), "new");
}

TEST_F(ProfileWrite, WritingTheValueAnEntryAlreadyHoldsKeepsItsLine) {
  folder.Write("edit.ini", kHandWritten);
  // The line already reads as "old" once its blanks are trimmed; a rewrite would shorten it to
  // "Name=old" and fail here.
  EXPECT_EQ(PutAndRead("First", "Name", "old"), kHandWritten);
}

TEST_F(ProfileWrite, AddsAnEntryAfterTheLastNonBlankLineOfItsSection) {
  folder.Write("edit.ini", kHandWritten);
  std::string expected = kHandWritten;
  // The match starts at the first of the two blank lines, right behind "other=1\r\n", so the new
  // line lands above both.
  expected.insert(expected.find("\r\n\r\n[Second]"), "added=yes\r\n");
  EXPECT_EQ(PutAndRead("First", "added", "yes"), expected);
}

TEST_F(ProfileWrite, AddsToTheLastSectionEndingTheLastLineFirst) {
  folder.Write("edit.ini", kHandWritten);
  // The first CRLF ends "NoEquals"; without it the file would hold "NoEqualsy=2". CRLF is expected
  // even though this section's other lines end in a lone CR.
  EXPECT_EQ(PutAndRead("Second", "y", "2"), kHandWritten + "\r\ny=2\r\n");
}

TEST_F(ProfileWrite, AddsANewSectionAtTheEndAfterABlankLine) {
  folder.Write("edit.ini", kHandWritten);
  EXPECT_EQ(PutAndRead("Third", "z", "3"), kHandWritten + "\r\n\r\n[Third]\r\nz=3\r\n");
  EXPECT_EQ(rt::ProfileGet("Third", "z", "", file), "3");
  EXPECT_EQ(rt::ProfileGet("Second", "x", "", file), "1");
}

TEST_F(ProfileWrite, WritesTheFirstOfDuplicates) {
  folder.Write("edit.ini", "[S]\nk=1\nK=2\n[s]\nk=3\n");
  // Names match in any case, so "K=2" and the entry under "[s]" are duplicates too and must stay
  // as they are.
  EXPECT_EQ(PutAndRead("S", "k", "9"), "[S]\nk=9\nK=2\n[s]\nk=3\n");
}

TEST_F(ProfileWrite, ANewFileHoldsOnlyTheEntryAndLeavesNoTemporaryFile) {
  EXPECT_EQ(PutAndRead("__Dont_Touch_Me__", "Sectors", "0"),
            NewFileLines({"[__Dont_Touch_Me__]", "Sectors=0"}));
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& item : std::filesystem::directory_iterator(folder.path())) {
    ++files;
  }
  EXPECT_EQ(files, 1u);
}

// The two file texts are std::string because one case holds a NUL byte, where a plain C string
// would end.
struct PlacedCase {
  const char* name;
  std::string before;
  const char* section;
  const char* entry;
  std::string after;  // the file after writing "2" to the entry
};

// In the last two cases a lone CR and a lone LF would meet and read as one CRLF, swallowing the
// blank line; the line written between them therefore ends in CRLF.
const PlacedCase kPlacedCases[] = {
    {"section \"\": after its last entry, before blank lines", "top=1\n\n[S]\nk=v\n", "", "new",
     "top=1\nnew=2\n\n[S]\nk=v\n"},
    {"section \"\": at the start when it has no entries", "[S]\nk=v\n", "", "new",
     "new=2\n[S]\nk=v\n"},
    {"section \"\": after a byte-order mark", "\xEF\xBB\xBF[S]\n", "", "new",
     "\xEF\xBB\xBFnew=2\n[S]\n"},
    {"section \"\": its entry, not the one of the same name below", "top=1\n[S]\ntop=x\n", " ",
     "top", "top=2\n[S]\ntop=x\n"},
    {"section \"\": an empty file", "", "", "new", NewFileLines({"new=2"})},
    {"a name without a value gets one in its own line", "[S]\n  k  \nm=1\n", "S", "k",
     "[S]\nk=2\nm=1\n"},
    {"a line with [ and no ] is no header", "[S]\n[open\n", "open", "k",
     "[S]\n[open\n\n[open]\nk=2\n"},
    {"a NUL byte stays in the file", std::string("[S]\nk=a\0b\nj=1\n", 13), "S", "j",
     std::string("[S]\nk=a\0b\nj=2\n", 13)},
    {"a CR file: a new entry before a blank LF line ends in CRLF", "[S]\rk=1\n\n[T]\rx=1\r", "S",
     "new", "[S]\rk=1\nnew=2\r\n\n[T]\rx=1\r"},
    {"an LF file: a blank line after a lone CR ends in CRLF", "[S]\nk=1\r", "T", "x",
     "[S]\nk=1\r\r\n[T]\nx=2\n"},
};

TEST_F(ProfileWrite, PlacesANewEntryAndKeepsEveryLine) {
  for (const PlacedCase& c : kPlacedCases) {
    SCOPED_TRACE(c.name);
    folder.Write("edit.ini", c.before);
    // The line above replaces the file directly, not through the profile calls, so a flush
    // separates the previous case from the put that must start from these bytes.
    rt::ProfileFlush();
    EXPECT_EQ(PutAndRead(c.section, c.entry, "2"), c.after);
    EXPECT_EQ(rt::ProfileGet(c.section, c.entry, "", file), "2");
  }
}

struct ValueCase {
  const char* value;
  const char* line;  // how the entry's line is written
};

const ValueCase kValueCases[] = {
    // value            line in the file
    {"plain", "v=plain"},
    {"", "v="},
    {" lead", "v=\" lead\""},
    {"trail\t", "v=\"trail\t\""},
    {"\"both\"", "v=\"\"both\"\""},
    {"'both'", "v=\"'both'\""},
    {"\"", "v=\""},
    {"\"one'", "v=\"one'"},
    {"in \"the\" middle", "v=in \"the\" middle"},
    {"a=b;c", "v=a=b;c"},
    {"; x", "v=; x"},
    {"[x]", "v=[x]"},
    {"\"\"", "v=\"\"\"\""},
    // Control characters other than the breaks are written as they are, in short texts and in
    // texts read eight characters at a time.
    {"x\x01\ty", "v=x\x01\ty"},
    {"a\tb\x01c\x0b\x0c\x0ed\x0ee", "v=a\tb\x01c\x0b\x0c\x0ed\x0ee"},
};

TEST_F(ProfileWrite, EveryValueReadsBackAsWritten) {
  for (const ValueCase& c : kValueCases) {
    const std::string bytes = PutAndRead("S", "v", c.value);
    EXPECT_EQ(bytes, NewFileLines({"[S]", c.line})) << c.value;
    // The default differs from every value in the table, so the empty value is told apart from an
    // entry that was not found.
    EXPECT_EQ(rt::ProfileGet("S", "v", "(missing)", file), c.value);
  }
}

TEST_F(ProfileWrite, NamesAreWrittenTrimmed) {
  EXPECT_EQ(PutAndRead("  S  ", " k ", "v"), NewFileLines({"[S]", "k=v"}));
}

struct RefusedCase {
  std::string section;
  std::string entry;
  std::string value;
};

// An accepted "k=v" with value "v" would give the line "k=v=v", which reads back as entry "k". The
// byte-order marks matter in section "", whose entries can become the first line of the file.
const RefusedCase kRefused[] = {
    // section                 entry                    value
    {"S", "k", "line\nbreak"},
    {"S", "k", "carriage\rreturn"},
    {"S", "k", std::string("nul\0byte", 8)},
    {"S\n[T]", "k", "v"},
    {"S\r", "k", "v"},
    {std::string("S\0", 2), "k", "v"},
    {"S", "k\nx", "v"},
    {"S", std::string("k\0", 2), "v"},
    {"S", "k=v", "v"},
    // A line that starts with '[' and holds a ']' is a header, whatever blanks come first.
    {"S", "[T]", "v"},
    {"S", "\x1A[T]", "v"},
    {"S", " \t[T", "a]"},
    {"S", "[T", "\"]\""},
    {"", "\xEF\xBB\xBFk", "v"},      // would be read as a UTF-8 file's mark
    {"", "\x1A\xEF\xBB\xBFk", "v"},  // ... once the blank before it is trimmed
    {"", "\xFF\xFEk", "v"},          // ... as a UTF-16 file's, and the file read as UTF-16
    {" ", "\xFE\xFFk", "v"},
};

TEST_F(ProfileWrite, RefusesWhatCouldAddLines) {
  const std::string before = "[S]\nk=old\n";
  folder.Write("edit.ini", before);
  const std::string missing = folder.Name("never.ini");
  for (const RefusedCase& c : kRefused) {
    EXPECT_FALSE(rt::ProfilePut(c.section, c.entry, c.value, file)) << c.section << "|" << c.entry;
    // A refusal must also come before a file is created, which the exists check below confirms.
    EXPECT_FALSE(rt::ProfilePut(c.section, c.entry, c.value, missing));
  }
  // Flushing brings any wrongly accepted write to disk, where the comparison would show it.
  rt::ProfileFlush();
  EXPECT_EQ(folder.Read("edit.ini"), before);
  EXPECT_EQ(rt::ProfileGet("S", "k", "", file), "old");
  EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(ProfileWrite, GatheredWritesAreOnDiskAfterAFlush) {
  for (int i = 1; i <= 5; ++i) {
    ASSERT_TRUE(rt::ProfilePut("S", "e" + std::to_string(i), std::to_string(i), file));
  }
  rt::ProfileFlush();
  EXPECT_EQ(folder.Read("edit.ini"), NewFileLines({"[S]", "e1=1", "e2=2", "e3=3", "e4=4", "e5=5"}));
}

// A save writes its bytes in pieces: a file of many of them, and a line longer than one, arrive
// whole and in order.
TEST_F(ProfileWrite, AFileOfManyWritePiecesIsSavedWhole) {
  std::string expected = NewFileLines({"[S]"});
  for (int i = 0; i < 8000; ++i) {
    const std::string entry = "e" + std::to_string(i);
    const std::string value = i == 4000 ? std::string(200000, 'L') : "value " + std::to_string(i);
    ASSERT_TRUE(rt::ProfilePut("S", entry, value, file));
    expected += NewFileLines({entry + "=" + value});
  }
  rt::ProfileFlush();
  EXPECT_TRUE(folder.Read("edit.ini") == expected);
}

// Each rewrite of a line leaves its old text unused; once the unused texts are dropped, every line
// must still hold its own.
TEST_F(ProfileWrite, ManyRewritesBetweenFlushesKeepEveryLineItsText) {
  folder.Write("edit.ini", "[S]\nfirst=1\n");
  ASSERT_TRUE(rt::ProfilePut("S", "kept", "written once", file));
  for (int round = 0; round < 1000; ++round) {
    const std::string value = std::to_string(round) + std::string(100, 'x');
    ASSERT_TRUE(rt::ProfilePut("S", "changing", value, file));
    // Three sections take turns, so their last rounds are 999, 997 and 998 for New 0, New 1 and
    // New 2, as expected below.
    ASSERT_TRUE(rt::ProfilePut("New " + std::to_string(round % 3), "k", value, file));
  }
  const std::string last = "999" + std::string(100, 'x');
  // Asked before the flush, so the value must be right while writes are still gathered.
  EXPECT_EQ(rt::ProfileGet("S", "kept", "", file), "written once");
  rt::ProfileFlush();
  EXPECT_EQ(folder.Read("edit.ini"), "[S]\nfirst=1\nkept=written once\nchanging=" + last +
                                         "\n\n[New 0]\nk=" + "999" + std::string(100, 'x') +
                                         "\n\n[New 1]\nk=997" + std::string(100, 'x') +
                                         "\n\n[New 2]\nk=998" + std::string(100, 'x') + "\n");
}

}  // namespace
