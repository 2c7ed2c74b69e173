#include "runtime/core/text_cut.h"

namespace rt {
namespace {

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The bytes of the UTF-8 sequence this byte leads; 0 when it leads none.
std::size_t SequenceLength(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 0xF0 && byte <= 0xF7) return 4;
  if (byte >= 0xE0) return byte <= 0xEF ? 3 : 0;
  if (byte >= 0xC0) return 2;
  return 0;
}

}  // namespace

std::string_view CutLongText(std::string_view text, std::size_t most) {
  // A cut before a continuation byte splits the sequence its lead byte, at most three back, began.
  std::size_t lead = most;
  while (lead > 0 && most - lead < 3 && IsContinuation(text[lead])) --lead;
  const bool splits = IsContinuation(text[most]) && lead + SequenceLength(text[lead]) > most;
  return text.substr(0, splits ? lead : most);
}

}  // namespace rt
