#pragma once
// Texts compared as the user's language compares them: the order a list sorts its rows in (in
// Croatian Č after C and before Ć, Đ after D, Š after S, Ž after Z, none of them after every plain
// letter), and the matching a find narrows a list with.
//
// A find compares base letters only, whatever the language: letter case and accents aside, so
// "car" finds "Čarobnjak" and "CAR" finds "čarapa" even where the language sorts č as a letter of
// its own, since people type without the marks they do not need to see. Sorting keeps the
// language's letters apart.
//
// One implementation per platform, chosen by the build: ICU's collators on Linux (the language's
// for sorting, the root collator at primary strength for finding), the system's on Windows
// (CompareStringEx for sorting, FindNLSStringEx ignoring case and diacritics for finding).
// A start compares whole letters as the language has them, letter case aside: in Croatian "č" and
// "lj" are letters of their own, in English "é" is an "e". Rows sorted by the language's order
// hold the texts with one start together, so a sorted list finds them by halving.
//
// Texts are UTF-8.

#include <memory>
#include <string>
#include <string_view>

namespace rt {

// Finds one text in others.
class TextFinder {
 public:
  virtual ~TextFinder() = default;
  // Whether `text` holds the finder's text (an empty one is in every text).
  virtual bool FoundIn(std::string_view text) const = 0;
};

// The texts that start with one text.
class TextStart {
 public:
  virtual ~TextStart() = default;
  // 0 when `text` starts so; less than 0 when it sorts before every text that does, more than 0
  // when after them all. Every text starts with an empty start.
  virtual int Place(std::string_view text) const = 0;
};

class Collation {
 public:
  virtual ~Collation() = default;
  // Which order this is: the platform's collator and the language ("icu72_hr_HR",
  // "win_hr-HR"), so that what was sorted by one order is known not to be sorted by another.
  virtual const std::string& Name() const = 0;
  // The language the order is of, as a BCP 47 tag of letters, digits and '-' ("hr-HR"; "und" for
  // the platform's default order); empty for an order of no language (bytes). A database server
  // that sorts by its own collations picks the one of this language.
  virtual const std::string& Language() const = 0;
  // Less than 0, 0 or more than 0 as `a` sorts before, with or after `b`. Only equal texts
  // compare equal: texts the language holds equal are ordered by their bytes.
  virtual int Compare(std::string_view a, std::string_view b) const = 0;
  // A finder of `part`, made once for many texts.
  virtual std::unique_ptr<TextFinder> Finder(std::string_view part) const = 0;
  // The texts that start with `start` as the language's letters go, made once for many texts.
  virtual std::unique_ptr<TextStart> Start(std::string_view start) const = 0;

  bool Contains(std::string_view text, std::string_view part) const {
    return Finder(part)->FoundIn(text);
  }
};

// The collation of `locale` ("hr_HR" or "hr-HR"); an empty one: the user's language (on Linux
// LC_ALL, LC_COLLATE or LANG, the first that is set; on Windows the user's locale). A language
// the platform does not know sorts in the platform's default order.
std::unique_ptr<Collation> MakeCollation(const std::string& locale = {});

// Ties of a language's comparison broken by bytes, as Compare answers.
inline int ByBytesWhenEqual(int language, std::string_view a, std::string_view b) {
  return language != 0 ? language : a.compare(b);
}

}  // namespace rt
