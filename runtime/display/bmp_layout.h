#pragma once
// Where the parts of a Windows BMP file lie: its headers read and checked against its bytes, so
// that a decoder (or the system, given the bytes) reads only inside them. Both display drivers'
// wallpaper code takes a file only through here.
//
// Taken: a "BM" file with an information header of 40 bytes or more, one plane, 1, 4, 8, 16, 24 or
// 32 bits per pixel, uncompressed (or 16 and 32 bits with bit-field masks), sides of 1 to
// kBmpLargestSide pixels (a negative height stores the rows top-down), a colour table no longer
// than the pixel depth allows, and the masks, the colour table and every padded row inside the
// bytes. Anything else has no layout.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace rt::display {

// A wallpaper tile, not a photograph. It also keeps width * height * 3 within 32 bits.
inline constexpr std::int32_t kBmpLargestSide = 1 << 14;

// The file header before the information header.
inline constexpr std::size_t kBmpFileHeaderSize = 14;

enum BmpCompression : std::uint32_t { kBmpUncompressed = 0, kBmpBitFields = 3 };

struct BmpLayout {
  std::int32_t width = 0;
  std::int32_t height = 0;  // rows, always positive
  bool topDown = false;     // the first stored row is the top one
  std::uint16_t bitsPerPixel = 0;
  std::uint32_t compression = kBmpUncompressed;
  std::size_t colourTableAt = 0;  // after the header and any masks
  std::size_t colours = 0;        // entries of 4 bytes: blue, green, red, reserved
  std::size_t pixelsAt = 0;
  std::size_t stride = 0;  // bytes per stored row, padded to 4
};

std::optional<BmpLayout> ReadBmpLayout(std::span<const std::uint8_t> bytes);

}  // namespace rt::display
