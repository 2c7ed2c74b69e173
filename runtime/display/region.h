#pragma once
// A window outline as the display drivers receive it: a set of pixels held as y-x banded
// rectangles. Bands are sorted top to bottom; within a band every rectangle has the band's top and
// bottom and rectangles are sorted left to right and do not touch. Coordinates are relative to the
// upper-left corner of the window's outline; right and bottom are exclusive.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace rt {

struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;

  friend bool operator==(const Rect&, const Rect&) = default;
};

// Room for rectangles that leaves the ones it makes without arguments unset (resize, emplace_back
// with nothing to copy): for writers that set every rectangle themselves, so that a large region
// is not written twice. Rectangles made from a value are made as usual.
template <class T>
struct UnsetRoom : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UnsetRoom<U>;
  };
  UnsetRoom() = default;
  template <class U>
  UnsetRoom(const UnsetRoom<U>&) noexcept {}

  template <class U>
  void construct(U*) noexcept {}
  template <class U, class... Args>
  void construct(U* at, Args&&... args) {
    std::construct_at(at, std::forward<Args>(args)...);
  }
};

using Rects = std::vector<Rect, UnsetRoom<Rect>>;

struct Region {
  Rects rects;  // y-x banded, as above; empty = no pixels

  bool Empty() const { return rects.empty(); }
  friend bool operator==(const Region&, const Region&) = default;
};

}  // namespace rt
