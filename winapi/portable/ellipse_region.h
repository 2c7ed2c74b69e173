#pragma once
// The pixels of CreateEllipticRgn.

#include <optional>

#include "runtime/display/region.h"

namespace winapi {

// The ellipse inscribed in the rectangle, with the corners in either order; nullopt when the
// rectangle is too large to trace exactly.
std::optional<rt::Region> EllipseRegion(int left, int top, int right, int bottom);

}  // namespace winapi
