/*
 * Tells a profile file's encoding by its first bytes and converts text between UTF-16 code units
 * and UTF-8, in both directions. Both directions work one code point at a time: AppendUtf8 writes
 * the UTF-8 side, while NextCode reads it for Utf8ToUtf16 and IsUtf8. NextCode lets surrogate
 * numbers through so that a lone one survives the round trip, and IsUtf8 refuses them itself.
 * Nothing here keeps state, and marks are neither skipped nor added by the conversions.
 */
#include "runtime/profile/profile_encoding.h"

namespace rt {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

bool IsSurrogate(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDFFF;
}

void AppendUtf8(std::string& text, char32_t code) {
  const auto byte = [&text](char32_t bits) { text.push_back(static_cast<char>(bits)); };
  if (code < 0x80) {
    byte(code);
  } else if (code < 0x800) {
    // The lead byte takes the bits above the low six: U+00E9 gives C3, then A9.
    byte(0xC0 | code >> 6);
    byte(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    byte(0xE0 | code >> 12);
    byte(0x80 | (code >> 6 & 0x3F));
    byte(0x80 | (code & 0x3F));
  } else {
    byte(0xF0 | code >> 18);
    byte(0x80 | (code >> 12 & 0x3F));
    byte(0x80 | (code >> 6 & 0x3F));
    byte(0x80 | (code & 0x3F));
  }
}

// The code point that starts `text` and its length in bytes, or a length of 0 when the bytes are
// no UTF-8 sequence. Surrogate numbers pass; overlong forms and numbers past U+10FFFF do not.
std::pair<char32_t, std::size_t> NextCode(std::string_view text) {
  // The text must not be empty; both callers loop only while bytes remain.
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return {lead, 1};
  // F8 to FF lead no sequence: read as four-byte leads they would pass for other characters.
  const std::size_t size = lead >= 0xF8   ? 0
                           : lead >= 0xF0 ? 4
                           : lead >= 0xE0 ? 3
                           : lead >= 0xC0 ? 2
                                          : 0;
  if (size == 0 || size > text.size()) return {0, 0};
  // Keeps the lead's payload bits: five for a size of 2, four for 3, three for 4.
  char32_t code = lead & (0x7F >> size);
  for (std::size_t i = 1; i < size; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return {0, 0};
    code = code << 6 | (next & 0x3F);
  }
  // Indexed by size, the least code that needs that many bytes: C0 80 decodes to 0, below 0x80,
  // and is refused.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[size] || code > 0x10FFFF) return {0, 0};
  return {code, size};
}

}  // namespace

ProfileEncoding ProfileEncodingOf(std::string_view bytes) {
  if (bytes.starts_with(kUtf16LeMark)) return ProfileEncoding::Utf16Le;
  if (bytes.starts_with(kUtf16BeMark)) return ProfileEncoding::Utf16Be;
  if (bytes.starts_with(kUtf8Mark)) return ProfileEncoding::Utf8Marked;
  return ProfileEncoding::Bytes;
}

std::string_view ProfileMark(ProfileEncoding encoding) {
  switch (encoding) {
    case ProfileEncoding::Utf8Marked:
      return kUtf8Mark;
    case ProfileEncoding::Utf16Le:
      return kUtf16LeMark;
    case ProfileEncoding::Utf16Be:
      return kUtf16BeMark;
    case ProfileEncoding::Bytes:
      break;
  }
  return {};
}

bool IsUtf16(ProfileEncoding encoding) {
  return encoding == ProfileEncoding::Utf16Le || encoding == ProfileEncoding::Utf16Be;
}

std::string Utf16ToUtf8(std::string_view units, ProfileEncoding encoding) {
  const bool bigEndian = encoding == ProfileEncoding::Utf16Be;
  const std::size_t count = units.size() / 2;
  const auto unit = [&](std::size_t i) -> char32_t {
    const auto first = static_cast<unsigned char>(units[2 * i]);
    const auto second = static_cast<unsigned char>(units[2 * i + 1]);
    return bigEndian ? first << 8 | second : second << 8 | first;
  };
  std::string text;
  text.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const char32_t high = unit(i);
    // A high surrogate pairs only with a low one right after it; otherwise the next unit is left
    // for its own turn.
    if (high >= 0xD800 && high <= 0xDBFF && i + 1 < count) {
      const char32_t low = unit(i + 1);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600.
        AppendUtf8(text, 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00));
        ++i;
        continue;
      }
    }
    AppendUtf8(text, high);
  }
  return text;
}

std::string Utf8ToUtf16(std::string_view text, ProfileEncoding encoding) {
  const bool bigEndian = encoding == ProfileEncoding::Utf16Be;
  std::string units;
  // Enough for any text, since no sequence yields more than two bytes for each of its own.
  units.reserve(text.size() * 2);
  const auto append = [&](char32_t unit) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    units.append(1, bigEndian ? high : low).append(1, bigEndian ? low : high);
  };
  while (!text.empty()) {
    auto [code, size] = NextCode(text);
    if (size == 0) {
      // Not made by Utf16ToUtf8 nor accepted by IsUtf8: the byte stands for its own number.
      code = static_cast<unsigned char>(text[0]);
      size = 1;
    }
    text.remove_prefix(size);
    if (code < 0x10000) {
      append(code);
    } else {
      // U+1F600 less 0x10000 is 0xF600: its top ten bits give D83D, its low ten DE00.
      append(0xD800 + ((code - 0x10000) >> 10));
      append(0xDC00 + ((code - 0x10000) & 0x3FF));
    }
  }
  return units;
}

bool IsUtf8(std::string_view text) {
  while (!text.empty()) {
    const auto [code, size] = NextCode(text);
    // A high surrogate's three bytes followed by a low one's would become a pair in UTF-16 and
    // read back as one four-byte character.
    if (size == 0 || IsSurrogate(code)) return false;
    text.remove_prefix(size);
  }
  return true;
}

}  // namespace rt
