// The collation on Windows: the system's own, CompareStringEx in the user's locale for sorting,
// FindNLSStringEx in the invariant locale, ignoring case and diacritics, for finding, and both in
// the user's locale, ignoring case and diacritics as the language does, for starts.

#include <windows.h>

#include <utility>

#include "runtime/core/collation.h"

namespace rt {
namespace {

// Asks for the length first, then converts into a string of exactly that size. An empty text
// returns early because the system call takes a size of 0 as an error.
std::wstring Wide(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
  return wide;
}

// The size of -1 makes the system count the closing zero too: "hr-HR" gives 6, so the string holds
// 5 and the second call's zero lands on the string's own terminator. A length of 0 is a failure
// and 1 an empty text; both answer empty.
std::string Narrow(const wchar_t* text) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 1) return {};
  std::string narrow(static_cast<std::size_t>(length - 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), length, nullptr, nullptr);
  return narrow;
}

constexpr DWORD kFindFlags = FIND_FROMSTART | LINGUISTIC_IGNORECASE | LINGUISTIC_IGNOREDIACRITIC;

class SystemFinder final : public TextFinder {
 public:
  explicit SystemFinder(std::string_view part) : part_(Wide(part)) {}

  bool FoundIn(std::string_view text) const override {
    if (part_.empty()) return true;
    const std::wstring wide = Wide(text);
    // Answered here because the search call does not accept a source of length 0.
    if (wide.empty()) return false;
    // The call answers the position of the match, so 0 is a find at the very start; -1 means none
    // was found or the call failed.
    return FindNLSStringEx(LOCALE_NAME_INVARIANT, kFindFlags, wide.data(),
                           static_cast<int>(wide.size()), part_.data(),
                           static_cast<int>(part_.size()), nullptr, nullptr, nullptr, 0) >= 0;
  }

 private:
  std::wstring part_;
};

// Shared by both calls in Place, so a difference in case or accent that the match ignores does not
// count in the ordering either.
constexpr DWORD kLetterFlags = LINGUISTIC_IGNORECASE | LINGUISTIC_IGNOREDIACRITIC;

class SystemStart final : public TextStart {
 public:
  SystemStart(std::wstring locale, std::string_view start)
      : locale_(std::move(locale)), start_(Wide(start)) {}

  // Two steps: the system is first asked whether the text begins with the start, where position 0
  // means yes; only a text that does not is then compared whole, to tell which side of the
  // matching ones it lies on.
  int Place(std::string_view text) const override {
    if (start_.empty()) return 0;
    const std::wstring wide = Wide(text);
    const int length = static_cast<int>(start_.size());
    if (!wide.empty() && FindNLSStringEx(locale_.c_str(), FIND_STARTSWITH | kLetterFlags,
                                         wide.data(), static_cast<int>(wide.size()), start_.data(),
                                         length, nullptr, nullptr, nullptr, 0) == 0) {
      return 0;
    }
    const int result =
        CompareStringEx(locale_.c_str(), kLetterFlags, wide.data(), static_cast<int>(wide.size()),
                        start_.data(), length, nullptr, nullptr, 0);
    // A text the system holds equal to the start yet not starting with it: next to those that do.
    return result == CSTR_GREATER_THAN ? 1 : -1;
  }

 private:
  std::wstring locale_;
  std::wstring start_;
};

class SystemCollation final : public Collation {
 public:
  // Members are initialised in the order they are declared, so locale_ must stay declared before
  // name_ and tag_, which are built from it. "hr-HR" gives the name "win_hr-HR" and the tag
  // "hr-HR"; the invariant locale has an empty name and gives "win_invariant" and "und".
  explicit SystemCollation(std::wstring locale)
      : locale_(std::move(locale)),
        name_("win_" + (locale_.empty() ? std::string("invariant") : Narrow(locale_.c_str()))),
        tag_(locale_.empty() ? std::string("und") : Narrow(locale_.c_str())) {}

  const std::string& Name() const override { return name_; }
  const std::string& Language() const override { return tag_; }

  int Compare(std::string_view a, std::string_view b) const override {
    const std::wstring wideA = Wide(a), wideB = Wide(b);
    const int result =
        CompareStringEx(locale_.c_str(), 0, wideA.data(), static_cast<int>(wideA.size()),
                        wideB.data(), static_cast<int>(wideB.size()), nullptr, nullptr, 0);
    // CSTR_LESS_THAN, CSTR_EQUAL, CSTR_GREATER_THAN are 1, 2, 3; 0 is a failure.
    return ByBytesWhenEqual(result == 0 ? 0 : result - CSTR_EQUAL, a, b);
  }

  std::unique_ptr<TextFinder> Finder(std::string_view part) const override {
    return std::make_unique<SystemFinder>(part);
  }

  // The start gets its own copy of the locale name, so it does not depend on this collation
  // staying alive.
  std::unique_ptr<TextStart> Start(std::string_view start) const override {
    return std::make_unique<SystemStart>(locale_, start);
  }

 private:
  std::wstring locale_;
  std::string name_;
  std::string tag_;
};

}  // namespace

std::unique_ptr<Collation> MakeCollation(const std::string& locale) {
  std::wstring name = Wide(locale);
  // Windows names locales with a hyphen, so "hr_HR" must become "hr-HR" before the validity check
  // below.
  for (wchar_t& c : name) {
    if (c == L'_') c = L'-';
  }
  // The user's locale is asked for only when the caller named none; if that fails too, the name
  // stays empty and the invariant order is used.
  if (name.empty()) {
    wchar_t user[LOCALE_NAME_MAX_LENGTH] = {};
    if (GetUserDefaultLocaleName(user, LOCALE_NAME_MAX_LENGTH) > 0) name = user;
  }
  // A locale the system does not know sorts in the invariant order.
  if (!name.empty() && IsValidLocaleName(name.c_str()) == 0) name.clear();
  return std::make_unique<SystemCollation>(name.empty() ? std::wstring(LOCALE_NAME_INVARIANT)
                                                        : name);
}

}  // namespace rt
