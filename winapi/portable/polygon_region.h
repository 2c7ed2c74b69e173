#pragma once
// The pixels of CreatePolygonRgn.

#include <optional>
#include <span>

#include "runtime/display/region.h"
#include "winapi/portable/winapi_system.h"

namespace winapi {

// The polygon through the points, closed from the last back to the first, filled by `fillMode`
// (WINDING, or anything else for ALTERNATE); nullopt when a point lies outside the coordinates the
// calls accept.
std::optional<rt::Region> PolygonRegion(std::span<const POINT> points, int fillMode);

}  // namespace winapi
