// The wallpaper decoder: row order, palette, padding, and files it must refuse.

#include "runtime/display/bitmap_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/support/hostile_bmp_headers.h"

namespace {

using rt::display::DecodeBitmap;

// Builds small palette bitmaps in memory, decodes them and compares the resulting RGB rows with
// expected colours. The two writers put header numbers low byte first into a vector that must
// already be long enough. The fixture lays out headers, palette and pixels, and a test changes one
// header field at a time, so a different result comes from that field alone.
void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}
void Put16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<std::uint8_t>(value);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// A 3 x 2 picture with a 3-colour palette; rows are 3 bytes padded to 4.
struct Fixture {
  // Signed, because the sign carries the row order; the cast in Bytes keeps the bit pattern, so -2
  // is stored as FE FF FF FF.
  std::int32_t storedHeight = 2;
  std::uint16_t bitsPerPixel = 8;
  std::uint32_t compression = 0;
  // Changes only the count in the header: the file still holds three palette entries and the
  // pixels stay where they were.
  std::uint32_t coloursUsed = 3;

  std::vector<std::uint8_t> Bytes() const {
    // File header, info header and three palette entries of 4 bytes: 14 + 40 + 12 = 66. Two rows
    // of 4 bytes then make a file of 74.
    const std::size_t pixelsAt = 14 + 40 + 3 * 4;
    std::vector<std::uint8_t> bytes(pixelsAt + 2 * 4, 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put32(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
    Put32(bytes, 10, pixelsAt);
    Put32(bytes, 14, 40);
    Put32(bytes, 18, 3);
    Put32(bytes, 22, static_cast<std::uint32_t>(storedHeight));
    Put16(bytes, 26, 1);
    Put16(bytes, 28, bitsPerPixel);
    Put32(bytes, 30, compression);
    Put32(bytes, 46, coloursUsed);
    // Palette, blue-green-red-reserved: 0 red, 1 green, 2 blue.
    const std::uint8_t palette[] = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};
    std::copy(std::begin(palette), std::end(palette), bytes.begin() + 54);
    // First stored row 0,1,2 (+pad 9), second 2,2,1 (+pad 9).
    const std::uint8_t rows[] = {0, 1, 2, 9, 2, 2, 1, 9};
    // The padding value 9 lies past the palette, so a decoder that took padding for pixels would
    // give wrong colours instead of passing by luck.
    std::copy(std::begin(rows), std::end(rows), bytes.begin() + pixelsAt);
    return bytes;
  }
};

using Rgb = std::vector<std::uint8_t>;
const Rgb kRed{255, 0, 0};
const Rgb kGreen{0, 255, 0};
const Rgb kBlue{0, 0, 255};

// Rows lie one after another without padding, 3 bytes a pixel: at width 3, row 1 starts at byte 9.
Rgb Row(const rt::display::BitmapImage& image, int row) {
  auto begin = image.rgb.begin() + row * image.width * 3;
  return {begin, begin + image.width * 3};
}
Rgb Join(std::initializer_list<Rgb> pixels) {
  Rgb joined;
  for (const auto& p : pixels) joined.insert(joined.end(), p.begin(), p.end());
  return joined;
}

TEST(BitmapImage, BottomUpRowsArriveTopRowFirstThroughThePalette) {
  const auto bytes = Fixture{}.Bytes();
  const auto image = DecodeBitmap(bytes);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 3);
  EXPECT_EQ(image->height, 2);
  // The second stored row, 2,2,1, is the top one when the height is positive.
  EXPECT_EQ(Row(*image, 0), Join({kBlue, kBlue, kGreen}));
  EXPECT_EQ(Row(*image, 1), Join({kRed, kGreen, kBlue}));
}

TEST(BitmapImage, NegativeHeightMeansTopDown) {
  const auto bytes = Fixture{.storedHeight = -2}.Bytes();
  const auto image = DecodeBitmap(bytes);
  ASSERT_TRUE(image);
  EXPECT_EQ(Row(*image, 0), Join({kRed, kGreen, kBlue}));
}

TEST(BitmapImage, IndexPastThePaletteShowsBlack) {
  const auto bytes = Fixture{.coloursUsed = 2}.Bytes();
  const auto image = DecodeBitmap(bytes);
  ASSERT_TRUE(image);
  // The top row's indexes are 2,2,1. With two colours declared, index 2 is out of range although
  // its entry is still in the file, and index 1 stays green.
  EXPECT_EQ(Row(*image, 0), Join({{0, 0, 0}, {0, 0, 0}, kGreen}));
}

TEST(BitmapImage, RefusesWhatItCannotShow) {
  auto cut = Fixture{}.Bytes();
  // The byte lost is padding of the last row, so the file is refused even though all its pixel
  // values are present.
  cut.pop_back();
  const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
      {"truncated pixels", cut},
      {"24 bits per pixel", Fixture{.bitsPerPixel = 24}.Bytes()},
      {"run-length compressed", Fixture{.compression = 1}.Bytes()},
      {"empty", {}},
  };
  for (const auto& [name, bytes] : cases) EXPECT_FALSE(DecodeBitmap(bytes)) << name;
}

TEST(BitmapImage, RefusesHostileHeaders) {
  // A decoder that refused everything would pass the loop below; this rules that out.
  ASSERT_TRUE(DecodeBitmap(SmallBmp()));
  for (const HostileBmp& hostile : kHostileBmps) {
    EXPECT_FALSE(DecodeBitmap(hostile.Bytes())) << hostile.name;
  }
}

}  // namespace
