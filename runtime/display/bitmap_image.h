#pragma once
// Decodes the window wallpaper: a Windows BMP file of 8 bits per pixel through a palette,
// uncompressed, whose parts lie inside its bytes (see runtime/display/bmp_layout.h). Rows are
// stored bottom-up (a negative height means top-down) and padded to 4 bytes. Anything else, or a
// file cut short, decodes to nothing.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace rt::display {

struct BitmapImage {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> rgb;  // width * height pixels, top row first, 3 bytes each
};

std::optional<BitmapImage> DecodeBitmap(std::span<const std::uint8_t> file);

}  // namespace rt::display
