#pragma once
// A compositor's screenshot as the tests compare it with a window's outline: which pixels a
// window painted over the desktop's plain background.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "runtime/display/region.h"

namespace e2e {

// 0xRRGGBB pixels, row by row.
struct Screenshot {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t At(std::int32_t x, std::int32_t y) const {
    return pixels[static_cast<std::size_t>(y) * width + x];
  }
};

// The PNG file's pixels; nullopt when it cannot be read.
std::optional<Screenshot> ReadScreenshot(const std::filesystem::path& png);

// The smallest rectangle holding every pixel that is not `background`; nullopt when none is.
std::optional<rt::Rect> PaintedBounds(const Screenshot& shot, std::uint32_t background);

// For each pixel of `area`, row by row, whether it is not `background`: the region a window
// painted there, in the form xprobe::PixelsOf gives a region's pixels.
std::vector<bool> PaintedPixels(const Screenshot& shot, const rt::Rect& area,
                                std::uint32_t background);

}  // namespace e2e
