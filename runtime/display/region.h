#pragma once
// A window outline as the display drivers receive it: a set of pixels held as y-x banded
// rectangles. Bands are sorted top to bottom; within a band every rectangle has the band's top and
// bottom and rectangles are sorted left to right and do not touch. Coordinates are relative to the
// upper-left corner of the window's outline; right and bottom are exclusive.

#include <cstdint>
#include <vector>

namespace rt {

struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;

  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Region {
  std::vector<Rect> rects;  // y-x banded, as above; empty = no pixels

  bool Empty() const { return rects.empty(); }
  friend bool operator==(const Region&, const Region&) = default;
};

}  // namespace rt
