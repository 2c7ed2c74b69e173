#pragma once
// Applies window outlines as X bounding shapes, in the server's pixels, for every display on X
// (the desktop display's connection, or the one Qt opened). The Shape extension is looked for
// once; without it windows stay rectangular and every outline is ignored.

#include "runtime/display/region.h"
#include "runtime/display/x11/x_window_id.h"

struct _XDisplay;

namespace rt::display {

class WindowShaper {
 public:
  explicit WindowShaper(_XDisplay* display);

  bool Available() const { return available_; }
  // The region's rectangles become the window's bounding shape, replacing any earlier one; null
  // removes the shape, so the window is its full rectangle again.
  void Apply(XWindowId window, const Region* region) const;
  // Waits until the server has carried out every request sent so far (one round trip), so that
  // whoever reads a window's shape next sees the one applied.
  void Sync() const;

 private:
  _XDisplay* display_ = nullptr;
  bool available_ = false;
};

}  // namespace rt::display
