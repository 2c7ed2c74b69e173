// The collation on Linux: ICU's collator of the user's language for sorting, the root collator's
// primary weights for finding (base letters only: case and accents carry secondary and tertiary
// weights, which a find leaves out), and the language's primary weights for starts (its letters,
// case aside).

// ICU is loaded at the first collation made (collation_icu_library.h); where it cannot be, texts
// are compared by their bytes, and the program says so once.

#include <unicode/uvernum.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <vector>

#include "runtime/core/collation.h"
#include "runtime/core/collation_bytes.h"
#include "runtime/core/collation_icu_library.h"

namespace rt {
namespace {

// The loaded calls: every ICU object below is made only once they are.
const IcuLibrary& Icu() {
  std::string unused;
  return *TheIcu(&unused);
}

struct CollatorCloser {
  void operator()(UCollator* collator) const { Icu().ucol_close(collator); }
};
using Collator = std::unique_ptr<UCollator, CollatorCloser>;

struct ElementsCloser {
  void operator()(UCollationElements* elements) const { Icu().ucol_closeElements(elements); }
};

std::u16string Utf16(std::string_view text) {
  std::u16string wide(text.size(), u'\0');
  std::int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  // A byte that is not UTF-8 reads as U+FFFD, so every text has a place in the order.
  Icu().u_strFromUTF8WithSub(wide.data(), static_cast<std::int32_t>(wide.size()), &length,
                             text.data(), static_cast<std::int32_t>(text.size()), 0xFFFD, nullptr,
                             &status);
  wide.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
  return wide;
}

// The primary weights of `text`'s collation elements, ignorables left out: the text as a find
// sees it.
std::u32string Primaries(const UCollator* root, std::string_view text) {
  std::u32string weights;
  const std::u16string wide = Utf16(text);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UCollationElements, ElementsCloser> elements(
      Icu().ucol_openElements(root, wide.data(), static_cast<std::int32_t>(wide.size()), &status));
  if (U_FAILURE(status)) return weights;
  for (;;) {
    const std::int32_t element = Icu().ucol_next(elements.get(), &status);
    if (element == UCOL_NULLORDER || U_FAILURE(status)) break;
    if (const auto primary = Icu().ucol_primaryOrder(element); primary != 0) {
      weights.push_back(static_cast<char32_t>(primary));
    }
  }
  return weights;
}

class IcuFinder final : public TextFinder {
 public:
  IcuFinder(const UCollator* root, std::string_view part)
      : root_(root), part_(Primaries(root, part)) {}

  bool FoundIn(std::string_view text) const override {
    return part_.empty() || Primaries(root_, text).find(part_) != std::u32string::npos;
  }

 private:
  const UCollator* root_;
  std::u32string part_;
};

// The first `most` bytes of `text`'s sort key by `collator` (set to primary strength: only the
// letters' primary weights), read no further into the text than they need; the whole key, less
// its closing zero, when `most` is 0.
std::string PrimaryKey(const UCollator* collator, std::string_view text, std::size_t most = 0) {
  UCharIterator characters;
  Icu().uiter_setUTF8(&characters, text.data(), static_cast<std::int32_t>(text.size()));
  std::uint32_t state[2] = {};
  std::string key;
  constexpr std::size_t kPart = 32;
  while (most == 0 || key.size() < most) {
    const std::size_t wanted = most == 0 ? kPart : std::min(kPart, most - key.size());
    const std::size_t had = key.size();
    key.resize(had + wanted);
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t got = Icu().ucol_nextSortKeyPart(
        collator, &characters, state, reinterpret_cast<std::uint8_t*>(key.data() + had),
        static_cast<std::int32_t>(wanted), &status);
    key.resize(had + (U_SUCCESS(status) ? static_cast<std::size_t>(got) : 0));
    if (U_FAILURE(status) || static_cast<std::size_t>(got) < wanted) break;
  }
  if (most == 0 && !key.empty() && key.back() == '\0') key.pop_back();
  return key;
}

// A start as ICU's own prefix bounds take it (ucol_getBound): the texts whose primary sort key
// begins with the start's.
class IcuStart final : public TextStart {
 public:
  IcuStart(const UCollator* primary, std::string_view start)
      : primary_(primary), key_(PrimaryKey(primary, start)) {}

  int Place(std::string_view text) const override {
    if (key_.empty()) return 0;
    const std::string key = PrimaryKey(primary_, text, key_.size());
    const int order = std::memcmp(key.data(), key_.data(), std::min(key.size(), key_.size()));
    if (order != 0) return order;
    return key.size() < key_.size() ? -1 : 0;
  }

 private:
  const UCollator* primary_;
  std::string key_;
};

// The language the user chose for sorting: the locale's name without its code set and modifier.
std::string UserLocale() {
  for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    std::string locale(value);
    locale = locale.substr(0, locale.find_first_of(".@"));
    return locale == "C" || locale == "POSIX" ? std::string{} : locale;
  }
  return {};
}

std::string NameOf(const UCollator* collator) {
  UErrorCode status = U_ZERO_ERROR;
  const char* actual = Icu().ucol_getLocaleByType(collator, ULOC_ACTUAL_LOCALE, &status);
  std::string locale = U_SUCCESS(status) && actual != nullptr && *actual != '\0' ? actual : "root";
  for (char& c : locale) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!plain) c = '_';
  }
  return "icu" + std::to_string(U_ICU_VERSION_MAJOR_NUM) + "_" + locale;
}

// `locale` ("hr_HR") as a tag ("hr-HR"), only of letters, digits and '-'; "und" for none.
std::string TagOf(const std::string& locale) {
  std::string tag;
  for (const char c : locale) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (plain || c == '_' || c == '-') tag += plain ? c : '-';
  }
  return tag.empty() ? "und" : tag;
}

class IcuCollation final : public Collation {
 public:
  IcuCollation(Collator language, Collator letters, Collator root, std::string tag)
      : language_(std::move(language)),
        letters_(std::move(letters)),
        root_(std::move(root)),
        name_(NameOf(language_.get())),
        tag_(std::move(tag)) {
    Icu().ucol_setStrength(letters_.get(), UCOL_PRIMARY);
  }

  const std::string& Name() const override { return name_; }
  const std::string& Language() const override { return tag_; }

  int Compare(std::string_view a, std::string_view b) const override {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result =
        Icu().ucol_strcollUTF8(language_.get(), a.data(), static_cast<std::int32_t>(a.size()),
                               b.data(), static_cast<std::int32_t>(b.size()), &status);
    return ByBytesWhenEqual(U_SUCCESS(status) ? static_cast<int>(result) : 0, a, b);
  }

  std::unique_ptr<TextFinder> Finder(std::string_view part) const override {
    return std::make_unique<IcuFinder>(root_.get(), part);
  }

  std::unique_ptr<TextStart> Start(std::string_view start) const override {
    return std::make_unique<IcuStart>(letters_.get(), start);
  }

 private:
  Collator language_;
  Collator letters_;  // the language's, at primary strength
  Collator root_;
  std::string name_;
  std::string tag_;
};

Collator Open(const std::string& locale) {
  UErrorCode status = U_ZERO_ERROR;
  Collator collator(Icu().ucol_open(locale.c_str(), &status));
  if (U_FAILURE(status)) {
    status = U_ZERO_ERROR;
    collator.reset(Icu().ucol_open("", &status));
  }
  return collator;
}

}  // namespace

std::unique_ptr<Collation> MakeCollation(const std::string& locale) {
  std::string whyNot;
  if (TheIcu(&whyNot) == nullptr) {
    static const bool said = [&] {
      std::cerr << "kavrin: texts sort and match by their character codes, not by the language: "
                << "ICU cannot be loaded (" << whyNot << ")\n";
      return true;
    }();
    static_cast<void>(said);
    return MakeByteCollation();
  }
  std::string wanted = locale.empty() ? UserLocale() : locale;
  for (char& c : wanted) {
    if (c == '-') c = '_';
  }
  return std::make_unique<IcuCollation>(Open(wanted), Open(wanted), Open(""), TagOf(wanted));
}

}  // namespace rt
