#pragma once
// A panel: a plain area in the window's background colour that holds other controls.

#include <QFrame>

#include "runtime/display/qt/qt_control.h"

namespace rt::display {

class QtPanel final : public QFrame, public QtControl {
 public:
  QtPanel(const ControlDefinition& definition, const QtControlPlace& place);

  QWidget& Widget() override { return *this; }
  QWidget* Holder() override { return this; }

 private:
  void ShowText() override {}
};

}  // namespace rt::display
