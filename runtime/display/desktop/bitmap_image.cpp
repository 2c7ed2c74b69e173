/*
 * Decodes a BMP held in memory into RGB bytes, top row first. It takes uncompressed images of 8
 * bits a pixel with a palette, and gives nullopt for the rest. DecodeBitmap checks the headers and
 * then the sizes they claim against the bytes at hand, so the copying loop has just the palette
 * index left to check.
 */
#include "runtime/display/desktop/bitmap_image.h"

#include <cstdlib>

namespace rt::display {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::int32_t kLargestSide = 1 << 14;  // a wallpaper tile, not a photograph

std::uint32_t Read32(std::span<const std::uint8_t> bytes, std::size_t at) {
  // Little-endian: 36 04 00 00 gives 0x436, or 1078. The top byte is cast before its shift because
  // a byte promotes to signed int, where 0x80 and above would reach the sign bit.
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}
std::uint16_t Read16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

}  // namespace

std::optional<BitmapImage> DecodeBitmap(std::span<const std::uint8_t> file) {
  if (file.size() < kFileHeaderSize + kInfoHeaderSize) return std::nullopt;
  if (file[0] != 'B' || file[1] != 'M') return std::nullopt;
  const std::size_t pixelsAt = Read32(file, 10);
  const auto info = file.subspan(kFileHeaderSize);
  if (Read32(info, 0) != kInfoHeaderSize) return std::nullopt;
  const auto width = static_cast<std::int32_t>(Read32(info, 4));
  const auto storedHeight = static_cast<std::int32_t>(Read32(info, 8));
  // A positive height means the bottom row is stored first, a negative one the top row.
  const bool bottomUp = storedHeight > 0;
  const std::int32_t height = std::abs(storedHeight);
  if (Read16(info, 12) != 1 || Read16(info, 14) != 8 || Read32(info, 16) != 0) return std::nullopt;
  if (width <= 0 || width > kLargestSide || height <= 0 || height > kLargestSide) {
    return std::nullopt;
  }
  // Zero stands for the full palette; an index is one byte, so no more than 256 entries can be
  // reached.
  std::size_t colours = Read32(info, 32);
  if (colours == 0 || colours > 256) colours = 256;

  const std::size_t paletteAt = kFileHeaderSize + kInfoHeaderSize;
  // Stored rows are padded to a multiple of four bytes: a width of 5 takes 8.
  const std::size_t stride = (static_cast<std::size_t>(width) + 3) / 4 * 4;
  // The subtraction is unsigned and would wrap if the pixels began past the end, so that test
  // comes before it. The last row needs its padding too.
  if (file.size() < paletteAt + colours * 4 || pixelsAt < paletteAt + colours * 4 ||
      file.size() < pixelsAt ||
      (file.size() - pixelsAt) / stride < static_cast<std::size_t>(height)) {
    return std::nullopt;
  }

  BitmapImage image{width, height, {}};
  image.rgb.resize(static_cast<std::size_t>(width) * height * 3);
  for (std::int32_t row = 0; row < height; ++row) {
    // In a bottom-up image of height 3, row 0 is read from stored row 2.
    const std::int32_t stored = bottomUp ? height - 1 - row : row;
    const auto source = file.subspan(pixelsAt + stride * stored, width);
    std::uint8_t* target = image.rgb.data() + static_cast<std::size_t>(row) * width * 3;
    for (std::uint8_t index : source) {
      // Palette entries are blue, green, red, reserved; an index past the palette shows black.
      const bool known = index < colours;
      const std::size_t entry = paletteAt + index * 4u;
      *target++ = known ? file[entry + 2] : 0;
      *target++ = known ? file[entry + 1] : 0;
      *target++ = known ? file[entry] : 0;
    }
  }
  return image;
}

}  // namespace rt::display
