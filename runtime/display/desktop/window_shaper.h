#pragma once
// Applies window outlines as X bounding shapes. The Shape extension is looked for once; without
// it windows stay rectangular and every outline is ignored.

#include "runtime/display/desktop/x_connection.h"
#include "runtime/display/region.h"

namespace rt::display {

class WindowShaper {
 public:
  explicit WindowShaper(const XConnection& connection);

  bool Available() const { return available_; }
  // The region's rectangles become the window's bounding shape, replacing any earlier one; null
  // removes the shape, so the window is its full rectangle again.
  void Apply(XWindowId window, const Region* region) const;

 private:
  _XDisplay* display_ = nullptr;
  bool available_ = false;
};

}  // namespace rt::display
