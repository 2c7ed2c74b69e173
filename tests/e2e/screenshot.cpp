/*
 * Turns a PNG into plain 0xRRGGBB numbers and compares them with one background colour. Both
 * queries scan row by row and match exactly, so a pixel one shade off the background counts as
 * painted.
 */
#include "tests/e2e/screenshot.h"

#include <QImage>
#include <algorithm>

namespace e2e {

std::optional<Screenshot> ReadScreenshot(const std::filesystem::path& png) {
  QImage image;
  if (!image.load(QString::fromStdString(png.string()))) return std::nullopt;
  // RGB32 gives each pixel one 32-bit word, which the cast below relies on; its top byte is 0xff,
  // so the mask drops it.
  image = image.convertToFormat(QImage::Format_RGB32);
  Screenshot shot{image.width(), image.height(), {}};
  shot.pixels.reserve(static_cast<std::size_t>(shot.width) * shot.height);
  for (std::int32_t y = 0; y < shot.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
    for (std::int32_t x = 0; x < shot.width; ++x) shot.pixels.push_back(row[x] & 0xffffff);
  }
  return shot;
}

std::optional<rt::Rect> PaintedBounds(const Screenshot& shot, std::uint32_t background) {
  std::optional<rt::Rect> bounds;
  for (std::int32_t y = 0; y < shot.height; ++y) {
    for (std::int32_t x = 0; x < shot.width; ++x) {
      if (shot.At(x, y) == background) continue;
      // Right and bottom are exclusive: a lone pixel at (3, 2) gives 3, 2, 4, 3. Rows come in
      // rising order, so top never changes again.
      if (!bounds) bounds = rt::Rect{x, y, x + 1, y + 1};
      bounds->left = std::min(bounds->left, x);
      bounds->right = std::max(bounds->right, x + 1);
      bounds->bottom = y + 1;
    }
  }
  return bounds;
}

std::vector<bool> PaintedPixels(const Screenshot& shot, const rt::Rect& area,
                                std::uint32_t background) {
  std::vector<bool> painted;
  for (std::int32_t y = area.top; y < area.bottom; ++y) {
    for (std::int32_t x = area.left; x < area.right; ++x) {
      // At() checks no range; a pixel outside the shot counts as unpainted but keeps its place in
      // the result.
      const bool inside = x >= 0 && y >= 0 && x < shot.width && y < shot.height;
      painted.push_back(inside && shot.At(x, y) != background);
    }
  }
  return painted;
}

}  // namespace e2e
