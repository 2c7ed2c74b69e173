#include "runtime/display/qt/window_outline.h"

#include <QRect>
#include <QVector>

#include <cmath>

namespace rt::display {

QRegion OutlineRegion(const Region& region, qreal devicePixelRatio) {
  const qreal scale = devicePixelRatio > 0 ? devicePixelRatio : 1;
  if (scale != 1) {
    // Rounded outwards the rectangles may overlap, which only a union of them takes.
    QRegion outline;
    for (const Rect& r : region.rects) {
      const int left = static_cast<int>(std::floor(r.left / scale));
      const int top = static_cast<int>(std::floor(r.top / scale));
      outline += QRect(left, top, static_cast<int>(std::ceil(r.right / scale)) - left,
                       static_cast<int>(std::ceil(r.bottom / scale)) - top);
    }
    return outline;
  }
  // Already y-x banded and apart, as Qt's regions hold them: taken as they are.
  QVector<QRect> rects;
  rects.reserve(static_cast<qsizetype>(region.rects.size()));
  for (const Rect& r : region.rects) {
    rects.push_back(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
  }
  QRegion outline;
  outline.setRects(rects.constData(), static_cast<int>(rects.size()));
  return outline;
}

}  // namespace rt::display
