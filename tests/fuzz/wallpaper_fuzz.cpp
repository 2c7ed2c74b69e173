// The wallpaper decoder and the BMP layout both display drivers read files through: any bytes
// either have no layout or one whose parts all lie inside them, and a decoded picture has the
// layout's size.
//
// Input: the file's bytes.

#include <cstddef>
#include <cstdint>
#include <span>

#include "runtime/display/bmp_layout.h"
#include "runtime/display/bitmap_image.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rt::display;
  const std::span<const std::uint8_t> bytes(data, size);
  const auto layout = ReadBmpLayout(bytes);
  if (layout) {
    Require(layout->width >= 1 && layout->width <= kBmpLargestSide);
    Require(layout->height >= 1 && layout->height <= kBmpLargestSide);
    Require(layout->stride % 4 == 0 &&
            layout->stride * 8 >= static_cast<std::size_t>(layout->width) * layout->bitsPerPixel);
    Require(layout->colourTableAt + layout->colours * 4 <= layout->pixelsAt);
    Require(layout->pixelsAt <= size &&
            layout->stride * static_cast<std::size_t>(layout->height) <= size - layout->pixelsAt);
  }
  const auto image = DecodeBitmap(bytes);
  if (image) {
    Require(layout && layout->bitsPerPixel == 8);
    Require(image->width == layout->width && image->height == layout->height);
    Require(image->rgb.size() == static_cast<std::size_t>(image->width) * image->height * 3);
  }
  return 0;
}
