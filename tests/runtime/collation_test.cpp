// Texts compared as a language compares them, through the platform's own collator; the rows are
// what the platform answers (ICU on Linux, the system's calls under Wine), asked once by hand and
// kept.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/core/collation.h"

namespace {

std::vector<std::string> Sorted(const rt::Collation& collation, std::vector<std::string> texts) {
  std::sort(texts.begin(), texts.end(), [&](const std::string& a, const std::string& b) {
    return collation.Compare(a, b) < 0;
  });
  return texts;
}

const std::vector<std::string> kPlaces = {"Žminj",     "Zagreb",  "Šibenik", "Split",  "Đakovo",
                                          "Dubrovnik", "Ćuprija", "Čakovec", "Cavtat", "Bjelovar"};

TEST(CollationTest, CroatianSortsItsLettersInTheirPlaces) {
  const auto croatian = rt::MakeCollation("hr_HR");
  EXPECT_EQ(Sorted(*croatian, kPlaces),
            (std::vector<std::string>{"Bjelovar", "Cavtat", "Čakovec", "Ćuprija", "Dubrovnik",
                                      "Đakovo", "Split", "Šibenik", "Zagreb", "Žminj"}));
}

TEST(CollationTest, EnglishSortsMarkedLettersWithTheirBaseLetters) {
  const auto english = rt::MakeCollation("en_US");
  // Not after Z: Č is a C with a mark, so Čakovec comes before Cavtat (k before v).
  EXPECT_EQ(Sorted(*english, kPlaces),
            (std::vector<std::string>{"Bjelovar", "Čakovec", "Cavtat", "Ćuprija", "Đakovo",
                                      "Dubrovnik", "Šibenik", "Split", "Zagreb", "Žminj"}));
}

TEST(CollationTest, OnlyEqualTextsCompareEqual) {
  const auto collation = rt::MakeCollation("en_US");
  const struct {
    const char* name;
    const char* a;
    const char* b;
  } cases[] = {
      // name                     a           b
      {"letter case", "book", "Book"},
      {"an accent", "resume", "résumé"},
      {"composed and not", "\xC3\xA9", "e\xCC\x81"},  // é as one code point and as e + accent
      {"not UTF-8", "\xFF", "\xFE"},
  };
  for (const auto& c : cases) {
    EXPECT_NE(collation->Compare(c.a, c.b), 0) << c.name;
    EXPECT_EQ(collation->Compare(c.a, c.b), -collation->Compare(c.b, c.a)) << c.name;
    EXPECT_EQ(collation->Compare(c.a, c.a), 0) << c.name;
  }
}

TEST(CollationTest, FindingLeavesCaseAndAccentsAside) {
  const auto croatian = rt::MakeCollation("hr_HR");
  const struct {
    const char* name;
    const char* text;
    const char* part;
    bool found;
  } cases[] = {
      // name                          text                 part        found
      {"without the caron", "Čarobnjak iz Oza", "car", true},
      {"in capitals", "Čarobnjak iz Oza", "ČAROB", true},
      {"a caron the text lacks", "Carina", "čar", true},
      {"in the middle, with a space", "Harry Potter", "y p", true},
      {"d with a stroke", "Đakovo", "dako", true},
      {"another letter", "Čarobnjak", "cer", false},
      {"longer than the text", "Oz", "Ozma", false},
      {"nothing to find", "Oz", "", true},
      {"in nothing", "", "a", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(croatian->Contains(c.text, c.part), c.found) << c.name;
  }
}

TEST(CollationTest, NamesSayWhoseOrderItIs) {
  const auto croatian = rt::MakeCollation("hr_HR");
  const auto english = rt::MakeCollation("en-US");
  EXPECT_NE(croatian->Name(), english->Name());
  EXPECT_EQ(croatian->Name(), rt::MakeCollation("hr-HR")->Name());
  // A name is an SQL identifier's worth of plain characters.
  EXPECT_EQ(croatian->Name().find_first_not_of(
                "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-"),
            std::string::npos);
}

}  // namespace
