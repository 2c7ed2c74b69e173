/*
 * Builds a tiling brush from a BMP file's bytes: a device bitmap from the pixels, then a pattern
 * brush from the bitmap. Failure to read the layout or make either object gives nullopt.
 */
#include "runtime/display/win32/wallpaper.h"

#include <vector>

#include "runtime/display/bmp_layout.h"

namespace rt::display {

std::optional<Wallpaper> Wallpaper::FromBmp(std::span<const std::uint8_t> bytes) {
  const std::optional<BmpLayout> layout = ReadBmpLayout(bytes);
  if (!layout) return std::nullopt;
  // The headers, masks and colour table are copied so that BITMAPINFO is read from aligned memory.
  std::vector<std::uint8_t> info(bytes.begin() + kBmpFileHeaderSize,
                                 bytes.begin() + layout->pixelsAt);
  const auto* header = reinterpret_cast<const BITMAPINFO*>(info.data());

  Wallpaper wallpaper;
  ScreenContext screen;
  // The header serves twice: first for the bitmap's size, then, because of CBM_INIT, to describe
  // the pixels that fill it.
  wallpaper.bitmap_.reset(CreateDIBitmap(screen.Get(), &header->bmiHeader, CBM_INIT,
                                         bytes.data() + layout->pixelsAt, header, DIB_RGB_COLORS));
  if (!wallpaper.bitmap_) return std::nullopt;
  wallpaper.brush_.reset(CreatePatternBrush(wallpaper.bitmap_.get()));
  if (!wallpaper.brush_) return std::nullopt;
  return wallpaper;
}

}  // namespace rt::display
