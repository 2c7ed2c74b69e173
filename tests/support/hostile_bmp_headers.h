#pragma once
// BMP files whose headers lie: a small valid file with header fields overwritten, each row named.
// Every BMP reader of the tree must refuse all of them without reading outside the bytes.

#include <cstddef>
#include <cstdint>
#include <vector>

struct BmpPatch {
  std::size_t at;
  std::uint32_t value;
  int size;  // bytes written, little-endian
};

inline void Patch(std::vector<std::uint8_t>& bytes, const BmpPatch& patch) {
  for (int i = 0; i < patch.size; ++i) {
    bytes[patch.at + i] = static_cast<std::uint8_t>(patch.value >> (8 * i));
  }
}

// A 4 x 2 picture, 8 bits per pixel, two palette colours (black, red), rows of 4 bytes: 70 bytes.
inline std::vector<std::uint8_t> SmallBmp() {
  std::vector<std::uint8_t> bytes(14 + 40 + 2 * 4 + 2 * 4, 0);
  const BmpPatch fields[] = {
      {0, 'B', 1},   {1, 'M', 1}, {2, 70, 4}, {10, 62, 4},  // mark, size, pixels
      {14, 40, 4},   {18, 4, 4},  {22, 2, 4}, {26, 1, 2},   // header, width, height, planes
      {28, 8, 2},    {46, 2, 4},                            // bits per pixel, colours used
      {60, 0xFF, 1}, {62, 1, 1},                            // red; the first pixel is red
  };
  for (const BmpPatch& field : fields) Patch(bytes, field);
  return bytes;
}

struct HostileBmp {
  const char* name;
  std::vector<BmpPatch> patches;

  std::vector<std::uint8_t> Bytes() const {
    auto bytes = SmallBmp();
    for (const BmpPatch& patch : patches) Patch(bytes, patch);
    return bytes;
  }
};

// clang-format off
inline const HostileBmp kHostileBmps[] = {
    {"no BM mark",                            {{0, 'X', 1}}},
    {"height -2^31",                          {{22, 0x80000000u, 4}}},
    {"height 2^31 - 1",                       {{22, 0x7FFFFFFFu, 4}}},
    {"height zero",                           {{22, 0, 4}}},
    {"height past the largest, top-down",     {{22, static_cast<std::uint32_t>(-(1 << 14) - 1), 4}}},
    {"width -1",                              {{18, 0xFFFFFFFFu, 4}}},
    {"width zero",                            {{18, 0, 4}}},
    {"width past the largest",                {{18, (1 << 14) + 1, 4}}},
    {"row size past 32 bits",                 {{18, 0x40000000u, 4}, {28, 32, 2}}},
    {"rows past the end",                     {{22, 1 << 14, 4}}},
    {"pixels past the end",                   {{10, 0xFFFFFFF0u, 4}}},
    {"pixels inside the header",              {{10, 20, 4}}},
    {"pixels over the palette",               {{10, 14 + 40 + 4, 4}}},
    {"header past the end",                   {{14, 0xFFFFFFF0u, 4}}},
    {"header shorter than 40 bytes",          {{14, 12, 4}}},
    {"more colours than 8 bits hold",         {{46, 257, 4}}},
    {"palette larger than the file",          {{46, 200, 4}}},
    {"24-bit colour table wrapping 32 bits",  {{18, 1, 4}, {28, 24, 2}, {46, 0x40000000u, 4}}},
    {"8 bits with bit-field masks",           {{30, 3, 4}}},
    {"run-length compressed",                 {{30, 1, 4}}},
    {"two planes",                            {{26, 2, 2}}},
    {"7 bits per pixel",                      {{28, 7, 2}}},
    {"0 bits per pixel",                      {{28, 0, 2}}},
};
// clang-format on
