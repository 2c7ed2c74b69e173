// BMP layouts: where the parts of files that tell the truth lie, and no layout for files whose
// headers lie.

#include "runtime/display/bmp_layout.h"

#include <gtest/gtest.h>

#include "tests/support/hostile_bmp_headers.h"

namespace {

using rt::display::ReadBmpLayout;

// Reads the layout of small bitmaps whose headers are patched one way per case, and compares each
// field with the expected one. Every case is sized so that its pixels end exactly at the end of
// the file, which lets the same loop also show that one byte fewer is refused. A second test
// covers headers that lie and files too short to hold one.
TEST(BmpLayout, PartsOfHonestFiles) {
  struct Case {
    const char* name;
    // Each patch is an offset, a value and the number of bytes it takes.
    std::vector<BmpPatch> patches;  // over SmallBmp
    std::size_t size;               // of the file, cut or grown to it
    rt::display::BmpLayout layout;
  };
  // clang-format off
  const Case cases[] = {
      {"8 bits, bottom-up",          {},                                      70,
       {.width = 4, .height = 2, .bitsPerPixel = 8, .colourTableAt = 54, .colours = 2,
        .pixelsAt = 62, .stride = 4}},
      {"8 bits, top-down",           {{22, static_cast<std::uint32_t>(-2), 4}}, 70,
       {.width = 4, .height = 2, .topDown = true, .bitsPerPixel = 8, .colourTableAt = 54,
        .colours = 2, .pixelsAt = 62, .stride = 4}},
      {"1 bit, colours from depth",  {{28, 1, 2}, {46, 0, 4}},                70,
       {.width = 4, .height = 2, .bitsPerPixel = 1, .colourTableAt = 54, .colours = 2,
        .pixelsAt = 62, .stride = 4}},
      {"16 bits with masks",         {{28, 16, 2}, {30, 3, 4}, {46, 0, 4}, {10, 66, 4}}, 82,
       {.width = 4, .height = 2, .bitsPerPixel = 16, .compression = rt::display::kBmpBitFields,
        .colourTableAt = 66, .colours = 0, .pixelsAt = 66, .stride = 8}},
      {"24 bits, rows padded",       {{28, 24, 2}, {46, 0, 4}, {10, 54, 4}, {18, 3, 4}}, 78,
       {.width = 3, .height = 2, .bitsPerPixel = 24, .colourTableAt = 54, .colours = 0,
        .pixelsAt = 54, .stride = 12}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto bytes = SmallBmp();
    for (const BmpPatch& patch : c.patches) Patch(bytes, patch);
    // The size is where the pixels start plus stride times height. With 24 bits, 3 pixels take 9
    // bytes, padded to 12, so 54 + 2 * 12 = 78; with 16 bits, 12 bytes of masks move the pixels to
    // 66, and 66 + 2 * 8 = 82.
    bytes.resize(c.size);
    const auto layout = ReadBmpLayout(bytes);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->width, c.layout.width);
    EXPECT_EQ(layout->height, c.layout.height);
    EXPECT_EQ(layout->topDown, c.layout.topDown);
    EXPECT_EQ(layout->bitsPerPixel, c.layout.bitsPerPixel);
    EXPECT_EQ(layout->compression, c.layout.compression);
    EXPECT_EQ(layout->colourTableAt, c.layout.colourTableAt);
    EXPECT_EQ(layout->colours, c.layout.colours);
    EXPECT_EQ(layout->pixelsAt, c.layout.pixelsAt);
    EXPECT_EQ(layout->stride, c.layout.stride);
    // One byte fewer and the last row no longer fits.
    bytes.pop_back();
    EXPECT_FALSE(ReadBmpLayout(bytes));
  }
}

TEST(BmpLayout, NoLayoutForHostileHeaders) {
  for (const HostileBmp& hostile : kHostileBmps) {
    EXPECT_FALSE(ReadBmpLayout(hostile.Bytes())) << hostile.name;
  }
  const auto bytes = SmallBmp();
  // The two headers take 14 + 40 = 54 bytes, so 53 is one short.
  EXPECT_FALSE(ReadBmpLayout(std::span(bytes).first(53))) << "cut inside the header";
  EXPECT_FALSE(ReadBmpLayout({})) << "empty";
}

}  // namespace
