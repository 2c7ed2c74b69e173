#pragma once
// The Windows region calls for systems other than Windows, with the names, types and results of
// the originals.
//
// A region handle belongs to whoever holds it until it is handed to SetWindowRgn, which passes it
// on to the display of the window, or released with DeleteObject. A call that cannot make its
// region answers a null handle. Coordinates are limited to +-2^27; beyond that a call fails.

#include <cstdint>
#include <optional>

#include "runtime/display/region.h"

struct HRGN__;
using HRGN = HRGN__*;
struct HWND__;
using HWND = HWND__*;  // the display's window handle, as PropWindowHandle reports it
using BOOL = int;

struct POINT {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// Fill modes of CreatePolygonRgn: ALTERNATE fills where a ray crosses the outline an odd number
// of times, WINDING where the outline winds around the pixel at all. Any other value fills as
// ALTERNATE does.
inline constexpr int ALTERNATE = 1;
inline constexpr int WINDING = 2;

// The ellipse inscribed in the rectangle; the corners may come in either order. As on Windows
// the ellipse leaves out the rectangle's last column and row.
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
// The polygon through `count` points, closed from the last back to the first. A negative count
// (or no points for a positive one) fails; fewer than three points make an empty region.
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
// Makes the region the window's outline, relative to its upper-left corner, and takes the region
// over in every case: the caller must not use or delete it again. A null region gives the window
// back its full rectangle. Answers 0 when the window or the region handle is not a live one.
int SetWindowRgn(HWND window, HRGN region, BOOL redraw);
// Releases a region that was never handed to SetWindowRgn. Answers 0 for a handle that is not a
// live region.
BOOL DeleteObject(HRGN region);

namespace winapi {

// The pixels of a region still held by its creator; nullopt for a handle that is not one.
std::optional<rt::Region> RegionPixels(HRGN region);

}  // namespace winapi
