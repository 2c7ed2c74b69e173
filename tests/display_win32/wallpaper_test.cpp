// Wallpaper bytes whose parts do not fit are refused before the system reads them.

#include <gtest/gtest.h>

#include "runtime/display/win32/wallpaper.h"
#include "tests/support/hostile_bmp_headers.h"

namespace {

TEST(Wallpaper, ABmpThatFitsBecomesABrush) {
  const auto wallpaper = rt::display::Wallpaper::FromBmp(SmallBmp());
  ASSERT_TRUE(wallpaper.has_value());
  EXPECT_NE(wallpaper->Brush(), nullptr);
}

TEST(Wallpaper, HostileHeadersAreRefusedBeforeTheSystemReadsThem) {
  for (const HostileBmp& hostile : kHostileBmps) {
    EXPECT_FALSE(rt::display::Wallpaper::FromBmp(hostile.Bytes()).has_value()) << hostile.name;
  }
  auto cut = SmallBmp();
  cut.pop_back();
  EXPECT_FALSE(rt::display::Wallpaper::FromBmp(cut).has_value()) << "cut short";
  EXPECT_FALSE(rt::display::Wallpaper::FromBmp({}).has_value()) << "empty";
}

}  // namespace
