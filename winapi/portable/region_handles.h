#pragma once
// The regions that the Create calls have made and that nobody has handed on yet, by handle.
//
// A region belongs to whoever holds its handle; TakeRegion moves it out and ends the handle.
// Handles are never reused within a run, so a stale or made-up handle finds nothing. RegionPixels
// (winapi_system.h) reads a region in place.

#include <optional>

#include "runtime/display/region.h"
#include "winapi/portable/winapi_system.h"

namespace winapi {

HRGN AdoptRegion(rt::Region region);
// Nullopt for a handle that is not a live region.
std::optional<rt::Region> TakeRegion(HRGN handle);

}  // namespace winapi
