// Wallpaper bytes whose parts do not fit are refused before the system reads them.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "runtime/display/win32/wallpaper.h"

namespace {

// A 2 x 2 BMP with 8 bits a pixel and a palette of two colours.
std::vector<std::uint8_t> SmallBmp() {
  std::vector<std::uint8_t> bytes(14 + 40 + 8 + 8, 0);
  auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(&bytes[at], &v, 4); };
  auto put16 = [&](std::size_t at, std::uint16_t v) { std::memcpy(&bytes[at], &v, 2); };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put32(2, static_cast<std::uint32_t>(bytes.size()));
  put32(10, 14 + 40 + 8);
  put32(14, 40);
  put32(18, 2);
  put32(22, 2);
  put16(26, 1);
  put16(28, 8);
  put32(46, 2);
  bytes[14 + 40 + 4 + 2] = 0xFF;  // the second colour is red
  bytes[14 + 40 + 8] = 1;
  return bytes;
}

TEST(Wallpaper, ABmpThatFitsBecomesABrush) {
  const auto bytes = SmallBmp();
  ASSERT_TRUE(rt::display::BmpFits(bytes));
  const auto wallpaper = rt::display::Wallpaper::FromBmp(bytes);
  ASSERT_TRUE(wallpaper.has_value());
  EXPECT_NE(wallpaper->Brush(), nullptr);
}

TEST(Wallpaper, PartsOutsideTheBytesAreRefused) {
  struct Case {
    const char* name;
    std::size_t at;
    std::uint32_t value;
    int width;  // bytes written at `at`
  };
  const Case cases[] = {
      {"not a BMP", 0, 'X', 1},
      {"pixels beyond the end", 10, 1000, 4},
      {"rows beyond the end", 22, 3, 4},
      {"palette over the pixels", 46, 200, 4},
      {"header beyond the end", 14, 4000, 4},
      {"no width", 18, 0, 4},
      {"compressed", 30, 1, 4},  // BI_RLE8
      {"odd pixel size", 28, 7, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto bytes = SmallBmp();
    std::memcpy(&bytes[c.at], &c.value, c.width);
    EXPECT_FALSE(rt::display::BmpFits(bytes));
    EXPECT_FALSE(rt::display::Wallpaper::FromBmp(bytes).has_value());
  }
  auto cut = SmallBmp();
  cut.resize(cut.size() - 1);
  EXPECT_FALSE(rt::display::BmpFits(cut));
  EXPECT_FALSE(rt::display::BmpFits({}));
}

}  // namespace
