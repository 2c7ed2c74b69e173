// UTF-16 files: written in the encoding they have, with every unit the write does not change.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "runtime/profile/profile.h"
#include "tests/support/temp_folder.h"

namespace {

// The file's bytes: a byte-order mark and the code units in its byte order, written as given (so
// that a lone surrogate can be), and a last odd byte if any.
std::string Utf16(std::u16string_view units, bool bigEndian, std::string_view oddByte = {}) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t unit : units) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes.append(1, bigEndian ? high : low).append(1, bigEndian ? low : high);
  }
  return bytes.append(oddByte);
}

struct Utf16Case {
  const char* name;
  bool bigEndian;
  std::u16string before;
  const char* section;
  const char* entry;
  const char* value;
  std::u16string after;
  std::string oddByte;  // after the text, before and after the write
};

const Utf16Case kCases[] = {
    {"an entry changed, comments, blanks and line ends kept", false,
     u"; note\r\n\r\n[S]\rk = old \n\n[T]\r\nx=1\r\n", "S", "k", "new",
     u"; note\r\n\r\n[S]\rk=new\n\n[T]\r\nx=1\r\n", ""},
    {"a section added at the end", false, u"[S]\r\nk=v", "T", "\u00fc", "\u00df \u20ac",
     u"[S]\r\nk=v\r\n\r\n[T]\r\n\u00fc=\u00df \u20ac\r\n", ""},
    {"a character outside the basic plane", false, u"[S]\n", "S", "k", "\U0001F600",
     u"[S]\nk=\U0001F600\n", ""},
    {"unpaired surrogates kept", false, u"[S]\r\nh=\xD800x\r\nl=\xDC00\r\n", "S", "n", "1",
     u"[S]\r\nh=\xD800x\r\nl=\xDC00\r\nn=1\r\n", ""},
    {"an odd last byte kept last", false, u"[S]\r\nk=v\r\n", "S", "n", "1",
     u"[S]\r\nk=v\r\nn=1\r\n", "A"},
    {"big-endian", true, u"[S]\r\nk=v\r\n", "S", "k", "w", u"[S]\r\nk=w\r\n", ""},
};

TEST(ProfileUtf16, AWriteKeepsTheEncodingAndEveryOtherUnit) {
  TempFolder folder;
  const std::string file = folder.Name("wide.ini");
  for (const Utf16Case& c : kCases) {
    SCOPED_TRACE(c.name);
    folder.Write("wide.ini", Utf16(c.before, c.bigEndian, c.oddByte));
    rt::ProfileFlush();
    ASSERT_TRUE(rt::ProfilePut(c.section, c.entry, c.value, file));
    rt::ProfileFlush();
    EXPECT_EQ(folder.Read("wide.ini"), Utf16(c.after, c.bigEndian, c.oddByte));
    EXPECT_EQ(rt::ProfileGet(c.section, c.entry, "", file), c.value);
  }
}

TEST(ProfileUtf16, RefusesTextsThatAreNoUtf8) {
  TempFolder folder;
  const std::string file = folder.Name("wide.ini");
  const std::string before = Utf16(u"[S]\r\nk=v\r\n", false);
  folder.Write("wide.ini", before);
  // A stray byte, a cut sequence, an overlong form, an encoded surrogate, and a byte that leads no
  // sequence followed by three that would pass for one's (it read back as another character).
  for (const char* text : {"\xFF", "\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF8\x90\x80\x80"}) {
    EXPECT_FALSE(rt::ProfilePut("S", "k", text, file)) << "value";
    EXPECT_FALSE(rt::ProfilePut("S", text, "v", file)) << "entry";
    EXPECT_FALSE(rt::ProfilePut(text, "k", "v", file)) << "section";
  }
  rt::ProfileFlush();
  EXPECT_EQ(folder.Read("wide.ini"), before);
  EXPECT_EQ(rt::ProfileGet("S", "k", "", file), "v");
}

}  // namespace
