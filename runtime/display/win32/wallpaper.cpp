#include "runtime/display/win32/wallpaper.h"

#include <cstring>
#include <vector>

namespace rt::display {
namespace {

constexpr std::size_t kFileHeader = 14;
constexpr std::size_t kInfoHeader = 40;

template <class T>
T Read(std::span<const std::uint8_t> bytes, std::size_t at) {
  T value{};
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

}  // namespace

bool BmpFits(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kFileHeader + kInfoHeader) return false;
  if (bytes[0] != 'B' || bytes[1] != 'M') return false;
  const auto pixelsAt = Read<std::uint32_t>(bytes, 10);
  const auto infoSize = Read<std::uint32_t>(bytes, 14);
  const auto width = Read<std::int32_t>(bytes, 18);
  const auto height = Read<std::int32_t>(bytes, 22);
  const auto bits = Read<std::uint16_t>(bytes, 28);
  const auto compression = Read<std::uint32_t>(bytes, 30);
  const auto colours = Read<std::uint32_t>(bytes, 46);
  if (infoSize < kInfoHeader || infoSize > bytes.size() - kFileHeader) return false;
  if (width <= 0 || width > 0x8000 || height == 0 || height < -0x8000 || height > 0x8000) {
    return false;
  }
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  if (compression != BI_RGB && compression != BI_BITFIELDS) return false;

  std::uint64_t palette = 0;
  if (bits <= 8) palette = 4ull * (colours != 0 ? colours : 1u << bits);
  if (compression == BI_BITFIELDS && infoSize == kInfoHeader) palette = 12;
  if (kFileHeader + infoSize + palette > pixelsAt) return false;

  const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
  const std::uint64_t rows = height < 0 ? -static_cast<std::int64_t>(height) : height;
  return pixelsAt <= bytes.size() && stride * rows <= bytes.size() - pixelsAt;
}

std::optional<Wallpaper> Wallpaper::FromBmp(std::span<const std::uint8_t> bytes) {
  if (!BmpFits(bytes)) return std::nullopt;
  // The headers and palette are copied so that BITMAPINFO is read from aligned memory.
  const auto pixelsAt = Read<std::uint32_t>(bytes, 10);
  std::vector<std::uint8_t> info(bytes.begin() + kFileHeader, bytes.begin() + pixelsAt);
  const auto* header = reinterpret_cast<const BITMAPINFO*>(info.data());

  Wallpaper wallpaper;
  ScreenContext screen;
  wallpaper.bitmap_.reset(CreateDIBitmap(screen.Get(), &header->bmiHeader, CBM_INIT,
                                         bytes.data() + pixelsAt, header, DIB_RGB_COLORS));
  if (!wallpaper.bitmap_) return std::nullopt;
  wallpaper.brush_.reset(CreatePatternBrush(wallpaper.bitmap_.get()));
  if (!wallpaper.brush_) return std::nullopt;
  return wallpaper;
}

}  // namespace rt::display
