#pragma once
// How a profile file's bytes hold its text. A file that starts with a UTF-16 byte-order mark holds
// UTF-16 in that byte order, as the system's wide profile calls write it; any other file holds
// bytes, taken as they are (a UTF-8 mark is kept in front of them). The text of a UTF-16 file is
// handled as UTF-8, and turning it back gives the very bytes it came from: a surrogate without its
// pair becomes the three bytes UTF-8 would give its number, and an odd last byte is kept aside.

#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

enum class ProfileEncoding : std::uint8_t { Bytes, Utf8Marked, Utf16Le, Utf16Be };

// The encoding that the file's first bytes announce.
ProfileEncoding ProfileEncodingOf(std::string_view bytes);

// The byte-order mark that starts a file of this encoding (empty for Bytes).
std::string_view ProfileMark(ProfileEncoding encoding);

bool IsUtf16(ProfileEncoding encoding);

// UTF-16 code units in the byte order of `encoding` as UTF-8. An odd last byte is left out.
std::string Utf16ToUtf8(std::string_view units, ProfileEncoding encoding);

// UTF-8 (and the three-byte form of a lone surrogate that Utf16ToUtf8 makes) as UTF-16 code units
// in the byte order of `encoding`. Only for texts that IsUtf8 accepts or that Utf16ToUtf8 made.
std::string Utf8ToUtf16(std::string_view text, ProfileEncoding encoding);

// Whether the text is well-formed UTF-8, so that a UTF-16 file can hold it and give it back.
bool IsUtf8(std::string_view text);

}  // namespace rt
