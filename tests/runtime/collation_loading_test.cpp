// ICU loaded at the first collation, and the order by bytes that stands in where it cannot be.

#include <gtest/gtest.h>
#include <unicode/uvernum.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/core/collation_bytes.h"
#include "runtime/core/collation_icu_library.h"

namespace {

TEST(CollationLoadingTest, AMissingLibraryOrCallIsNamed) {
  const struct {
    const char* name;
    const char* library;
    const char* said;  // in the reason given
  } cases[] = {
      // name              library                      said
      {"no such library", "libkavrin-no-such.so.1", "libkavrin-no-such.so.1"},
      // A library without ICU's calls: the first call looked up, by its versioned name.
      {"no such call", "libc.so.6", "u_strFromUTF8WithSub_" U_ICU_VERSION_SHORT},
  };
  for (const auto& c : cases) {
    std::string whyNot;
    EXPECT_FALSE(rt::LoadIcu(c.library, &whyNot).has_value()) << c.name;
    EXPECT_NE(whyNot.find(c.said), std::string::npos) << c.name << ": " << whyNot;
  }
}

TEST(CollationLoadingTest, TheBuildsIcuLoadsWithEveryCall) {
  std::string whyNot;
  const rt::IcuLibrary* icu = rt::TheIcu(&whyNot);
  ASSERT_NE(icu, nullptr) << whyNot;
  EXPECT_EQ(icu, rt::TheIcu(&whyNot));  // loaded once
#define KAVRIN_ICU_LOADED(name) EXPECT_NE(icu->name, nullptr) << #name;
  KAVRIN_ICU_CALLS(KAVRIN_ICU_LOADED)
#undef KAVRIN_ICU_LOADED
}

TEST(CollationLoadingTest, ByteOrderSortsFindsAndStartsAlike) {
  const auto bytes = rt::MakeByteCollation();
  std::vector<std::string> texts = {"ab", "Zagreb", "a", "", "Čakovec", "abc", "B", "aB", "b"};
  std::sort(texts.begin(), texts.end(),
            [&](const std::string& x, const std::string& y) { return bytes->Compare(x, y) < 0; });
  EXPECT_EQ(texts,
            (std::vector<std::string>{"", "B", "Zagreb", "a", "aB", "ab", "abc", "b", "Čakovec"}));
  // Each start's texts are one run of the sorted texts, with those before and after it placed so.
  for (const char* start : {"", "a", "ab", "abcd", "B", "\xC4", "zz"}) {
    const auto place = bytes->Start(start);
    std::vector<int> signs;
    for (const std::string& text : texts) {
      const int order = place->Place(text);
      signs.push_back(order < 0 ? -1 : order > 0 ? 1 : 0);
      EXPECT_EQ(order == 0, text.rfind(start, 0) == 0) << start << " / " << text;
    }
    EXPECT_TRUE(std::is_sorted(signs.begin(), signs.end())) << start;
  }
  const struct {
    const char* text;
    const char* part;
    bool found;
  } finds[] = {
      {"Harry Potter", "POT", true},
      {"Čakovec", "Čak", true},
      {"Čakovec", "čak", false},  // only ASCII letters' case is left aside
      {"Čakovec", "cak", false},  // no language to say č is a c
      {"Oz", "", true},
      {"", "a", false},
  };
  for (const auto& f : finds) {
    EXPECT_EQ(bytes->Contains(f.text, f.part), f.found) << f.text << " / " << f.part;
  }
  EXPECT_EQ(bytes->Name(), "bytes");
}

}  // namespace
