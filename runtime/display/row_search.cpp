#include "runtime/display/row_search.h"

#include <algorithm>
#include <string>

namespace rt::display {
namespace {

// The next character of UTF-8 text at `at`, moving `at` past it; bytes that are not UTF-8 come
// out one at a time as themselves.
char32_t NextCharacter(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (lead < 0x80 || length == 1 || at + length > text.size()) {
    ++at;
    return lead;
  }
  char32_t c = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) {
      ++at;
      return lead;
    }
    c = (c << 6) | (next & 0x3F);
  }
  at += length;
  return c;
}

// The small letter of a capital in the Latin, Greek and Cyrillic alphabets; any other character
// as it is.
char32_t Small(char32_t c) {
  if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  // Latin Extended-A pairs its capitals and small letters, capital first, on even codes up to
  // U+0137 and from U+014A, on odd codes between them and from U+0179.
  if (c >= 0x100 && c <= 0x137) return c | 1;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) != 0 ? c + 1 : c;
  if (c >= 0x14A && c <= 0x177) return c | 1;
  if (c == 0x178) return 0xFF;
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  return c;
}

std::u32string Folded(std::string_view text) {
  std::u32string folded;
  for (std::size_t at = 0; at < text.size();) folded.push_back(Small(NextCharacter(text, at)));
  return folded;
}

// Whether the first column of a row starts with `wanted`; reads no more of it than it compares.
bool StartsWith(std::string_view row, const std::u32string& wanted) {
  std::size_t at = 0;
  for (const char32_t c : wanted) {
    if (at >= row.size() || row[at] == '\t' || Small(NextCharacter(row, at)) != c) return false;
  }
  return true;
}

}  // namespace

std::int32_t FindRowStartingWith(std::int32_t count, const RowText& text, std::int32_t from,
                                 std::string_view typed) {
  const std::u32string wanted = Folded(typed);
  if (wanted.empty() || count <= 0 || !text) return 0;
  if (from < 1 || from > count) from = 1;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t row = (from - 1 + i) % count + 1;
    if (StartsWith(text(row), wanted)) return row;
  }
  return 0;
}

std::int32_t TypedSearch::Typed(std::string_view letter, Clock::time_point now, std::int32_t count,
                                const RowText& text, std::int32_t selected) {
  if (letter.empty()) return 0;
  const bool goesOn = !typed_.empty() && now - last_ < kPause;
  typed_ = goesOn ? typed_ + std::string(letter) : std::string(letter);
  last_ = now;
  bool oneLetter = typed_.size() % letter.size() == 0;
  for (std::size_t at = 0; oneLetter && at < typed_.size(); at += letter.size()) {
    oneLetter = std::string_view(typed_).substr(at, letter.size()) == letter;
  }
  const std::int32_t from = goesOn && !oneLetter ? std::max(selected, 1) : selected + 1;
  return FindRowStartingWith(count, text, from, oneLetter ? letter : std::string_view(typed_));
}

}  // namespace rt::display
