// The Windows region calls, on our own regions.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "runtime/gui/window_calls.h"
#include "winapi/portable/ellipse_region.h"
#include "winapi/portable/polygon_region.h"
#include "winapi/portable/region_handles.h"
#include "winapi/portable/winapi_system.h"

namespace {

HRGN Handle(std::optional<rt::Region> region) {
  return region ? winapi::AdoptRegion(std::move(*region)) : nullptr;
}

}  // namespace

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  return Handle(winapi::EllipseRegion(left, top, right, bottom));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  if (count < 0 || (points == nullptr && count > 0)) return nullptr;
  return Handle(
      winapi::PolygonRegion(std::span(points, static_cast<std::size_t>(count)), fillMode));
}

int SetWindowRgn(HWND window, HRGN region, BOOL redraw) {
  // The region leaves the caller here, whatever the answer: it goes to the window's display, which
  // owns it from now on, or it is released when no open window has the handle.
  std::unique_ptr<rt::Region> outline;
  if (region != nullptr) {
    std::optional<rt::Region> taken = winapi::TakeRegion(region);
    if (!taken) return 0;
    outline = std::make_unique<rt::Region>(std::move(*taken));
  }
  return rt::SetWindowOutline(reinterpret_cast<std::uintptr_t>(window), std::move(outline),
                              redraw != 0)
             ? 1
             : 0;
}

BOOL DeleteObject(HRGN region) {
  return winapi::TakeRegion(region).has_value() ? 1 : 0;
}
