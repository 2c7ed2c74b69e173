// What an edit inserts beyond an entry's limit in UTF-8 bytes: found by comparing the text before
// and after the edit, and cut where it would split a character.

#include "runtime/display/qt/typing_limit.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

using rt::display::ExcessOfEdit;

// The text the entry keeps: `after` without its excess.
QString Kept(const QString& before, const QString& after, std::int32_t limit) {
  const auto excess = ExcessOfEdit(before, after, limit);
  if (!excess) return after;
  QString kept = after;
  kept.remove(excess->from, excess->to - excess->from);
  return kept;
}

TEST(TypingLimit, WhatAnEditInsertsBeyondTheLimitGoesCutAtACharactersEnd) {
  struct Case {
    const char* name;
    QString before;
    QString after;
    std::int32_t limit;
    QString kept;
  };
  const QString e = QString::fromUtf8("\xC3\xA9");              // é, 2 bytes
  const QString euro = QString::fromUtf8("\xE2\x82\xAC");       // €, 3 bytes
  const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");  // 4 bytes, a surrogate pair
  const Case cases[] = {
      {"no limit", "abcd", "abcdef", 0, "abcdef"},
      {"fits exactly", "abcd", "abcde", 5, "abcde"},
      {"a letter past the limit", "abcde", "abcdef", 5, "abcde"},
      {"a character that would not fit whole", "abcd", "abcd" + e, 5, "abcd"},
      {"a paste cut at the last whole character", "ab", "ab" + e + e + "cd", 5, "ab" + e},
      {"inserted in the middle", "abcd", "ab" + euro + "cd", 6, "abcd"},
      {"over a selection, which it replaces", "abcdef", "ab" + euro + euro + "f", 6,
       "ab" + euro + "f"},
      {"a surrogate pair is not split", "a", "a" + smile + smile, 6, "a" + smile},
      // U+1F600 replaced by U+1F601: they share their first UTF-16 unit, not a character.
      {"a character sharing half its units with the one it replaces", "a" + smile,
       "a" + QString::fromUtf8("\xF0\x9F\x98\x81"), 4, "a"},
      {"the same letter again", "aa", "aaa", 2, "aa"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Kept(c.before, c.after, c.limit).toStdString(), c.kept.toStdString());
  }
}

}  // namespace
