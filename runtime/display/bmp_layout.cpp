/*
 * Reads the fixed header fields of a BMP file and works out where its colour table and pixel rows
 * lie, giving up at the first value that does not fit. The checks build on each other: the length
 * check comes before any field is read, and the header size, sides and depth are bounded before
 * the table's end and the row size are computed from them.
 */
#include "runtime/display/bmp_layout.h"

namespace rt::display {
namespace {

constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint64_t kMaskBytes = 12;  // red, green and blue masks after a 40-byte header

std::uint32_t Read32(std::span<const std::uint8_t> bytes, std::size_t at) {
  // The bytes are little-endian. The top byte is widened to unsigned before its shift, since a
  // byte of 128 or more would reach the sign bit of an int. The caller must make sure that four
  // bytes lie at `at`.
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}
std::uint16_t Read16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

bool KnownDepth(std::uint16_t bits, std::uint32_t compression) {
  if (compression == kBmpBitFields) return bits == 16 || bits == 32;
  if (compression != kBmpUncompressed) return false;
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

}  // namespace

std::optional<BmpLayout> ReadBmpLayout(std::span<const std::uint8_t> bytes) {
  // These 54 bytes cover every fixed read below; the last one ends at byte 49.
  if (bytes.size() < kBmpFileHeaderSize + kInfoHeaderSize) return std::nullopt;
  if (bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
  // Every sum below is taken in 64 bits from 32-bit fields, so none can wrap.
  const std::uint64_t size = bytes.size();
  const std::uint64_t pixelsAt = Read32(bytes, 10);
  const std::uint64_t infoSize = Read32(bytes, 14);
  const auto width = static_cast<std::int32_t>(Read32(bytes, 18));
  // Widened before the sign is taken off: -2^31 has no positive 32-bit counterpart.
  const std::int64_t storedHeight = static_cast<std::int32_t>(Read32(bytes, 22));
  const std::uint16_t planes = Read16(bytes, 26);
  const std::uint16_t bits = Read16(bytes, 28);
  const std::uint32_t compression = Read32(bytes, 30);
  const std::uint64_t coloursUsed = Read32(bytes, 46);

  // The subtraction cannot wrap, because at least 54 bytes are present.
  if (infoSize < kInfoHeaderSize || infoSize > size - kBmpFileHeaderSize) return std::nullopt;
  const std::int64_t height = storedHeight < 0 ? -storedHeight : storedHeight;
  if (width <= 0 || width > kBmpLargestSide || height == 0 || height > kBmpLargestSide) {
    return std::nullopt;
  }
  if (planes != 1 || !KnownDepth(bits, compression)) return std::nullopt;

  // One entry per value a pixel can have: 2 at 1 bit, 16 at 4 bits, 256 at 8 bits. Deeper pixels
  // need no table.
  const std::uint64_t depthColours = bits <= 8 ? 1u << bits : 0;
  if (bits <= 8 && coloursUsed > depthColours) return std::nullopt;
  // A stored count of 0 means the full table for the depth. A deeper image may still carry a
  // table, whose stated length is then counted.
  const std::uint64_t colours = coloursUsed != 0 ? coloursUsed : depthColours;
  // The masks follow the header only when it has exactly 40 bytes; with a longer one nothing is
  // added.
  const std::uint64_t masks =
      compression == kBmpBitFields && infoSize == kInfoHeaderSize ? kMaskBytes : 0;
  const std::uint64_t colourTableAt = kBmpFileHeaderSize + infoSize + masks;
  // With 8 bits, a 40-byte header and a full table, the table starts at 54 and takes 1024 bytes,
  // so pixels may start at 1078 or later.
  if (colourTableAt + colours * 4 > pixelsAt) return std::nullopt;

  // Rounds the row's bits up to whole 32-bit units: 3 pixels of 24 bits are 72 bits, (72 + 31) /
  // 32 = 3 units, 12 bytes.
  const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
  // The start is checked first, so that size - pixelsAt cannot wrap.
  if (pixelsAt > size || stride * static_cast<std::uint64_t>(height) > size - pixelsAt) {
    return std::nullopt;
  }
  // Every offset now lies inside the bytes, so it fits a std::size_t.
  return BmpLayout{.width = width,
                   .height = static_cast<std::int32_t>(height),
                   .topDown = storedHeight < 0,
                   .bitsPerPixel = bits,
                   .compression = compression,
                   .colourTableAt = static_cast<std::size_t>(colourTableAt),
                   .colours = static_cast<std::size_t>(colours),
                   .pixelsAt = static_cast<std::size_t>(pixelsAt),
                   .stride = static_cast<std::size_t>(stride)};
}

}  // namespace rt::display
