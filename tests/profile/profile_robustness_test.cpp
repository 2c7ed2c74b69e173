// Files that people or accidents made: binary garbage, a line of megabytes, no line breaks.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "runtime/profile/profile.h"
#include "tests/support/new_file_lines.h"
#include "tests/support/temp_folder.h"

namespace {

// Bytes weighted towards the ones that mean something in a profile file.
std::string Garbage(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  // The length is given because the text holds a NUL byte, where a plain C string would end; 14
  // counts the three bytes of the UTF-8 mark one by one.
  const std::string meaningful("[]=;\"' \t\r\n\0\xEF\xBB\xBF", 14);
  std::string bytes(size, '\0');
  for (char& byte : bytes) {
    const auto pick = random();
    // About a third of the bytes come from the meaningful set. A pick of 45 divides by 3, and 45 /
    // 3 % 14 = 1 gives the closing bracket; a pick of 1000 does not, and 1000 >> 8 gives byte 3.
    byte = pick % 3 == 0 ? meaningful[pick / 3 % meaningful.size()] : static_cast<char>(pick >> 8);
  }
  return bytes;
}

TEST(ProfileRobustness, GarbageReadsAndAWriteKeepsEveryByteOfIt) {
  TempFolder folder;
  for (unsigned seed = 1; seed <= 20; ++seed) {
    const std::string garbage = Garbage(seed * 5000, seed);
    folder.Write("garbage.ini", garbage);
    const std::string file = folder.Name("garbage.ini");
    // The answers of these two reads are not checked, only that reading garbage returns.
    rt::ProfileGet("", "", "", file);
    rt::ProfileGet("a", "b", "", file);
    ASSERT_TRUE(rt::ProfilePut("kavrin test section", "entry", "value", file));
    rt::ProfileFlush();
    EXPECT_EQ(rt::ProfileGet("kavrin test section", "entry", "", file), "value");
    const std::string after = folder.Read("garbage.ini");
    // The garbage stays in front; at most a line ending is added to its last line.
    const std::string_view added = std::string_view(after).substr(garbage.size());
    EXPECT_EQ(after.substr(0, garbage.size()), garbage) << "seed " << seed;
    // The garbage mixes CR and LF, so the ending that the new lines get may differ from seed to
    // seed.
    EXPECT_TRUE(added.ends_with("[kavrin test section]\nentry=value\n") ||
                added.ends_with("[kavrin test section]\r\nentry=value\r\n") ||
                added.ends_with("[kavrin test section]\rentry=value\r"))
        << "seed " << seed;
  }
}

TEST(ProfileRobustness, ALineOfMegabytesReadsWhole) {
  TempFolder folder;
  const std::string huge(8 << 20, 'x');
  // Two lines of over 8 MiB each, one an entry and one without an equals sign. The last line has
  // no ending, and the rewrite must not add one.
  folder.Write("huge.ini", "[S]\nbig=" + huge + "\nno equals " + huge + "\nafter=1");
  const std::string file = folder.Name("huge.ini");
  EXPECT_EQ(rt::ProfileGet("S", "big", "", file), huge);
  EXPECT_EQ(rt::ProfileGet("S", "after", "", file), "1");
  ASSERT_TRUE(rt::ProfilePut("S", "after", "2", file));
  rt::ProfileFlush();
  EXPECT_EQ(folder.Read("huge.ini"), "[S]\nbig=" + huge + "\nno equals " + huge + "\nafter=2");
}

TEST(ProfileRobustness, AFileWithoutAnyLineBreak) {
  TempFolder folder;
  const std::string file = folder.Name("one.ini");
  // None of these has k in section S: text after the closing bracket is not an entry, and k=1
  // alone stands before any section.
  for (const char* bytes : {"", "\xEF\xBB\xBF", "[S]", "\xEF\xBB\xBF[S]k=1", "k=1", ";"}) {
    folder.Write("one.ini", bytes);
    rt::ProfileFlush();  // as the program does while it waits; the file is compared again
    EXPECT_EQ(rt::ProfileGet("S", "k", "none", file), "none") << bytes;
    ASSERT_TRUE(rt::ProfilePut("S", "k", "2", file));
    rt::ProfileFlush();
    EXPECT_EQ(rt::ProfileGet("S", "k", "none", file), "2") << bytes;
    EXPECT_TRUE(folder.Read("one.ini").starts_with(bytes)) << bytes;
  }
  folder.Write("one.ini", "\xEF\xBB\xBF[S]");
  ASSERT_TRUE(rt::ProfilePut("S", "k", "2", file));
  rt::ProfileFlush();
  // The mark stays in front and is not doubled. The file held no line ending of its own, so the
  // expected ones come from NewFileLines.
  EXPECT_EQ(folder.Read("one.ini"), "\xEF\xBB\xBF" + NewFileLines({"[S]", "k=2"}));
}

}  // namespace
