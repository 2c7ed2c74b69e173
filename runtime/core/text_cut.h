#pragma once
// Cutting texts to fit fixed fields.

#include <cstddef>
#include <string_view>

namespace rt {

// CutText of a text longer than `most`.
std::string_view CutLongText(std::string_view text, std::size_t most);

// The longest start of `text` that holds at most `most` bytes and does not end inside a UTF-8
// sequence: how every text is cut to fit a field. Bytes that form no sequence (texts in a
// single-byte code page) are cut where they stand. Inline, as nearly every text fits.
inline std::string_view CutText(std::string_view text, std::size_t most) {
  return text.size() <= most ? text : CutLongText(text, most);
}

}  // namespace rt
