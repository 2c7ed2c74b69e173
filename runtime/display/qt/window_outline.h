#pragma once
// A window's outline as Qt takes it. The runtime's regions are in device pixels; Qt's masks are in
// its device-independent pixels, which a screen's scale multiplies. At a scale of 1 the two are
// the same and the mask is exact; at other scales each rectangle grows to the nearest whole
// pixels around it, so that nothing the region holds is cut off.

#include <QRegion>

#include "runtime/display/region.h"

namespace rt::display {

QRegion OutlineRegion(const Region& region, qreal devicePixelRatio);

}  // namespace rt::display
