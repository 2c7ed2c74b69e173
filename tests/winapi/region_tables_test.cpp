// Our region calls against the system's own regions for the same arguments (region_cases.h,
// written by tools/region-probe from the system's answers).

#include <gtest/gtest.h>

#include <optional>

#include "tests/winapi/region_cases.h"
#include "tests/winapi/region_checks.h"
#include "winapi/winapi.h"

namespace {

using region_checks::Banded;
using region_checks::SamePixels;

// Reads the region back and releases it.
std::optional<rt::Region> Take(HRGN handle) {
  std::optional<rt::Region> region = winapi::RegionPixels(handle);
  DeleteObject(handle);
  return region;
}

TEST(RegionTables, EllipsesHoldTheSystemsPixels) {
  for (const auto& c : region_cases::kEllipses) {
    SCOPED_TRACE(c.name);
    const std::optional<rt::Region> region =
        Take(CreateEllipticRgn(c.left, c.top, c.right, c.bottom));
    ASSERT_TRUE(region.has_value());
    EXPECT_TRUE(SamePixels(*region, c.expected));
    EXPECT_TRUE(Banded(*region));
  }
}

TEST(RegionTables, PolygonsHoldTheSystemsPixelsInBothFillModes) {
  for (const auto& c : region_cases::kPolygons) {
    SCOPED_TRACE(c.name);
    const std::optional<rt::Region> region =
        Take(CreatePolygonRgn(c.points.data(), static_cast<int>(c.points.size()), c.fillMode));
    ASSERT_TRUE(region.has_value());
    EXPECT_TRUE(SamePixels(*region, c.expected));
    EXPECT_TRUE(Banded(*region));
  }
}

}  // namespace
