#pragma once
// A window's wallpaper: a Windows BMP file's bytes made a device bitmap once, and a pattern brush
// from it that tiles it wherever it fills.

#include <cstdint>
#include <optional>
#include <span>

#include "runtime/display/win32/win32_handles.h"

namespace rt::display {

class Wallpaper {
 public:
  // Nullopt when the bytes have no BMP layout (runtime/display/bmp_layout.h), so the system never
  // reads past them.
  static std::optional<Wallpaper> FromBmp(std::span<const std::uint8_t> bytes);

  HBRUSH Brush() const { return brush_.get(); }

 private:
  UniqueBitmap bitmap_;  // the brush was made from it; it lives as long as the brush
  UniqueBrush brush_;
};

}  // namespace rt::display
