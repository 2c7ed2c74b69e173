/*
 * Turns an 8-bit palette BMP into RGB bytes, top row first. ReadBmpLayout finds and checks the
 * file's parts, and DecodeBitmap then copies pixel by pixel through the palette.
 */
#include "runtime/display/bitmap_image.h"

#include "runtime/display/bmp_layout.h"

namespace rt::display {

std::optional<BitmapImage> DecodeBitmap(std::span<const std::uint8_t> file) {
  const std::optional<BmpLayout> layout = ReadBmpLayout(file);
  if (!layout || layout->bitsPerPixel != 8 || layout->compression != kBmpUncompressed) {
    return std::nullopt;
  }
  const std::size_t width = static_cast<std::size_t>(layout->width);
  const std::size_t height = static_cast<std::size_t>(layout->height);
  // Bounds are not checked again from here on: the subspans rely on ReadBmpLayout having placed
  // the palette and rows inside the file.
  const auto palette = file.subspan(layout->colourTableAt, layout->colours * 4);

  BitmapImage image{layout->width, layout->height, {}};
  image.rgb.resize(width * height * 3);
  std::uint8_t* target = image.rgb.data();
  for (std::size_t row = 0; row < height; ++row) {
    // Stored bottom-up with height 3, row 0 of the image is stored row 2.
    const std::size_t stored = layout->topDown ? row : height - 1 - row;
    // Takes width bytes of each stride, which leaves out the row's padding.
    for (std::uint8_t index : file.subspan(layout->pixelsAt + layout->stride * stored, width)) {
      // Palette entries are blue, green, red, reserved; an index past the palette shows black.
      const bool known = index < layout->colours;
      const std::size_t entry = index * std::size_t{4};
      *target++ = known ? palette[entry + 2] : 0;
      *target++ = known ? palette[entry + 1] : 0;
      *target++ = known ? palette[entry] : 0;
    }
  }
  return image;
}

}  // namespace rt::display
